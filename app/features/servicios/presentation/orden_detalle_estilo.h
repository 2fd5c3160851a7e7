#pragma once

#include "widgets/iconos.h"

#include <QColor>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The small pieces the order detail's cards share.
namespace OrdenDetalleEstilo {

// A white bordered card with its column.
QFrame *tarjeta(const QString &nombre, QWidget *parent, QVBoxLayout **columna);
// A wrapped label (the detail's texts may be long: names, notes, descriptions).
QLabel *texto(const QString &texto, double size, int weight, const QColor &color, QWidget *parent,
              const QString &nombre = {});
// A one-line label.
QLabel *linea(const QString &texto, double size, int weight, const QColor &color, QWidget *parent,
              const QString &nombre = {});
// An icon of the Material font by its name ("hourglass_top").
QLabel *icono(const QString &nombre, int size, const QColor &color, QWidget *parent);
// A small rounded chip.
QLabel *chip(const QString &texto, const QColor &fondo, const QColor &tinta, QWidget *parent,
             const QString &nombre = {});
// A flat text button with an icon, in `color`.
QPushButton *botonTexto(Icono icono, const QString &texto, const QString &nombre, const QColor &color,
                        QWidget *parent);
// A round icon button with a tooltip.
QToolButton *botonIcono(Icono icono, const QString &tooltip, const QString &nombre, const QColor &color,
                        QWidget *parent, int size = 22);
// A filled (or, with `contorno`, outlined) action button.
QPushButton *botonAccion(Icono icono, const QString &texto, const QString &nombre, const QColor &color,
                         bool contorno, QWidget *parent);

inline QColor verdeWhatsApp() { return QColor(0x25, 0xD3, 0x66); }
inline QColor morado() { return QColor(0x7C, 0x3A, 0xED); }
inline QColor ambar() { return QColor(0xD9, 0x77, 0x06); }
inline QColor verdeDinero() { return QColor(0x15, 0x80, 0x3D); }

} // namespace OrdenDetalleEstilo
