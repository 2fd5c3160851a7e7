#pragma once

#include "database/row.h"

#include <QByteArray>

// The 58 mm receipt of a credit payment: one page as wide as the paper, as long as its
// content, with the promissory note for what is still owed. Built from a payment map (the
// booking's answer or a stored `creditos_abonos` row), so a reprint shows the stored figures.
namespace ComprobanteAbono {

double anchoPagina(); // 58 mm in points
double margen();      // 2 mm in points

// Throws Pdf::ErrorDocumento when the document cannot be drawn.
QByteArray pdf(const Row &abono);

} // namespace ComprobanteAbono
