#pragma once

#include "hojas/hojas.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <stop_token>

class QObject;

namespace Hojas {

// The bytes of a file the user chose, within the bounds of a file from outside. Throws
// ErrorDemasiadoGrande, or ErrorHoja with the user's sentence when it cannot be opened or
// read (the system's own words go to the log).
QByteArray leerArchivoElegido(const QString &ruta);

// What a read of a chosen file gave: its rows (leerArchivo), or the user's sentence of its
// failure; `vacio` for a file of no bytes, which is not read.
struct LecturaElegida {
    Filas filas;
    std::optional<QString> error;
    bool vacio = false;
};
// Reads the chosen file on a pool thread; `listo` runs on the UI thread while `contexto`
// lives, and not at all once `parar` was asked to stop.
void leerElegidoEnSegundoPlano(const QString &ruta, std::stop_token parar, QObject *contexto,
                               std::function<void(const LecturaElegida &)> listo);

} // namespace Hojas
