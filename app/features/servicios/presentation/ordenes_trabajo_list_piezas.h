#pragma once

#include "widgets/iconos.h"

#include <QColor>
#include <QString>

class QPushButton;
class QWidget;

// The small pieces the order list's cards and its sections share.
namespace ListaOrdenes {

QPushButton *botonContorno(const QString &texto, Icono icono, const QColor &color, QWidget *parent);
void avisarError(QWidget *pantalla, const QString &texto);

} // namespace ListaOrdenes
