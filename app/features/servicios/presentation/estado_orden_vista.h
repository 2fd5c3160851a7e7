#pragma once

#include "widgets/iconos.h"

#include <QColor>
#include <QString>

// How an order's state is shown on the order list: its name, colour and icon. A state is
// compared in lower case, a missing one is "recepcion"; an unknown one shows itself in
// upper case, in grey.
namespace EstadoOrdenVista {

struct Vista {
    QString nombre;
    QColor color;
    Icono icono = Icono::Portapapeles;
};

Vista de(const QString &estado);

} // namespace EstadoOrdenVista
