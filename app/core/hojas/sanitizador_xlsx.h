#pragma once

#include <QByteArray>

namespace Hojas {

// Repairs an XLSX package before it is read: relationship targets made relative to "xl/",
// the "x:" prefix dropped, built-in number formats the file redefines deleted and the
// accounting formats turned into a plain number format. Bytes in, a new package out with
// the same entry names in the same order; on any problem (no ZIP, a damaged entry, an
// XML part that is not UTF-8, a package past the bounds) the input comes back unchanged.
QByteArray sanitizarExcelBytes(const QByteArray &bytes);

} // namespace Hojas
