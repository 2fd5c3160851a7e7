#pragma once

#include "widgets/iconos.h"

#include <QColor>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

// The small pieces the cash dialogs share: their colours, text labels, framed boxes and
// flat buttons.
namespace CajaEstilo {

QColor verde();  // an entry, a square drawer, success
QColor rojo();   // a withdrawal, a short drawer, an error
QColor azul();   // money over
QColor ambar();  // a warning that blocks nothing

QLabel *texto(const QString &texto, double size, int weight, const QColor &color, QWidget *parent,
              const QString &nombre = {});
// A framed box: `fondo` inside, `borde` around, rounded.
QFrame *caja(const QString &nombre, const QColor &fondo, const QColor &borde, QWidget *parent, int radio = 12);
// A compact button: `fondo` filled (or white with a border when `fondo` is white).
QPushButton *boton(Icono icono, const QString &texto, const QString &nombre, const QColor &fondo, const QColor &tinta,
                   QWidget *parent, int alto = 40);
// Takes a row out of a list being rebuilt. The row may hold the button whose click is
// rebuilding the list, so it is deleted only once control is back in the event loop.
void descartar(QWidget *fila);
// The dialog's round close button (object name "btnCerrar").
QPushButton *botonCerrar(QWidget *parent);

} // namespace CajaEstilo
