#pragma once

#include "hojas/hojas.h"

#include <QByteArray>
#include <QString>

namespace Hojas {

// The CSV text of an imported file: UTF-8 (a malformed sequence reads as U+FFFD), a leading
// byte-order mark skipped, a first line "sep=X" naming the delimiter, otherwise the
// delimiter found among ",", ";", tab and "|"; RFC 4180 quotes; CR, LF or CR LF end a row.
// Only rows with at least one non-empty field are kept; every field is text.
namespace LectorCsv {

// Throws ErrorDemasiadoGrande past the file bounds.
Filas leer(const QByteArray &bytes);
Filas leerTexto(QStringView texto);
// The delimiter chosen for a text that names none.
QString detectarDelimitador(QStringView texto);

} // namespace LectorCsv
} // namespace Hojas
