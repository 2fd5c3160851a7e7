#pragma once

#include <QList>
#include <QRectF>
#include <QString>

// Code 128 through zint: code sets A, B and C, the shortest encoding, not GS1.
namespace Pdf::Codigo128 {

struct Simbolo {
    QList<QRectF> barras; // in modules, from the symbol's top left
    double ancho = 0.0;   // modules
    double alto = 0.0;
};

// Throws ErrorDocumento when the text is empty or holds what Code 128 cannot.
Simbolo codificar(const QString &texto);

} // namespace Pdf::Codigo128
