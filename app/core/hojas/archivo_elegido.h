#pragma once

#include <QByteArray>
#include <QString>

namespace Hojas {

// The bytes of a file the user chose, within the bounds of a file from outside. Throws
// ErrorDemasiadoGrande, or ErrorHoja with the user's sentence when it cannot be opened or
// read (the system's own words go to the log).
QByteArray leerArchivoElegido(const QString &ruta);

} // namespace Hojas
