#pragma once

#include "hojas/hojas.h"
#include "hojas/lector_xlsx.h"

#include <QByteArray>
#include <QString>

#include <stop_token>

namespace Hojas {

// The one way a workbook from outside is opened: the sanitised bytes first, and the bytes
// as read when the reader refuses those, so a file opens alike wherever it is read.
LibroXlsx abrirLibro(const QByteArray &bytes, std::stop_token parar = {});

// The rows of a workbook's first sheet that has any: blank rows (every cell empty after
// trimming) dropped; no later sheet is read, even when all its rows were dropped.
Filas filasDeLibro(const QByteArray &bytes, std::stop_token parar = {});

// A chosen file by its name: extension "csv" (in any case) is read as CSV, anything else
// as a workbook. The kept rows, in file order; cells as read (not trimmed).
Filas leerArchivo(const QString &nombreArchivo, const QByteArray &bytes, std::stop_token parar = {});

// Whether the name's extension (after its last point, in lower case) is "csv".
bool esCsv(const QString &nombreArchivo);

} // namespace Hojas
