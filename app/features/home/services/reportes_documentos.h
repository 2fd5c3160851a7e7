#pragma once

#include "database/reportes/reportes_types.h"
#include "database/row.h"

#include <QByteArray>
#include <QDate>
#include <QString>

// The letter PDFs of the reports and the receivables reminder, from the figures a screen
// holds. Each PDF throws Pdf::ErrorDocumento when it cannot be drawn.
namespace ReportesDocumentos {

QString trabajoBalance(const QString &periodo); // "Reporte_Ravelto_<period>.pdf"
inline constexpr auto kTrabajoCaja = "Reporte_Caja_Gastos.pdf";
inline constexpr auto kTrabajoCobranza = "Reporte_Cuentas_Por_Cobrar.pdf";

QByteArray pdfBalance(const BalanceReporte &balance, const QString &tipoNegocio, const QString &periodo,
                      const QDate &hoy);

// `filtro` as the screen holds it ("todos", "entrada", "salida").
QByteArray pdfCaja(const Rows &movimientos, const TotalesCaja &totales, const QString &negocio,
                   const QString &periodo, const QString &filtro, const QDate &hoy);

QByteArray pdfCobranza(const OrdenesPorCobrar &ordenes, const ResumenCobranza &resumen, const QString &negocio, const QDate &hoy);

// The heading's business name: the settings row's, "Ravelto" when the row has none.
QString negocioDelReporte(const Row &configuracion);

// The payment reminder of one order, greeting in the shop's name.
QString mensajeRecordatorio(const OrdenPorCobrar &orden, const QString &negocio);

} // namespace ReportesDocumentos
