#pragma once

#include "widgets/iconos.h"

#include <QColor>
#include <QList>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QWidget;

// The small pieces the cash dialogs share: their colours, text labels, framed boxes and
// flat buttons.
namespace CajaEstilo {

QColor verde(); // an entry, a square drawer, success
QColor rojo();  // a withdrawal, a short drawer, an error
QColor azul();  // money over
QColor ambar(); // a warning that blocks nothing

// One line unless `ajustar`: a wrapped label measures its text again at every layout.
QLabel *texto(const QString &texto, double size, int weight, const QColor &color, QWidget *parent,
              const QString &nombre = {}, bool ajustar = false);
// A framed box: `fondo` inside, `borde` around, rounded.
QFrame *caja(const QString &nombre, const QColor &fondo, const QColor &borde, QWidget *parent, int radio = 12);
// The dialogs' segment bar on the soft surface: the buttons side by side, equal widths.
QFrame *barraSegmentos(const QString &nombre, const QList<QPushButton *> &botones, QWidget *parent);
// A compact button: `fondo` filled (or white with a border when `fondo` is white).
QPushButton *boton(Icono icono, const QString &texto, const QString &nombre, const QColor &fondo, const QColor &tinta,
                   QWidget *parent, int alto = 40);
// A vertical scroll page whose own size asks nothing of its content: the dialog's panel
// is sized by the window, and measuring every label of a hidden or long page for it
// would double the work of opening.
QScrollArea *pagina(QWidget *parent);
// A page that scrolls with its main button below it, always in sight: the page and the
// foot of `pie` (reparented), lined up with the page's text beside its scroll bar.
QWidget *paginaConPie(QScrollArea *pagina, QWidget *pie, QWidget *parent);
// Sets a sheet only when it changes: each new sheet is parsed and the widget polished again.
void ponerEstilo(QWidget *w, const QString &css);
// Takes a row out of a list being rebuilt. The row may hold the button whose click is
// rebuilding the list, so it is deleted only once control is back in the event loop.
void descartar(QWidget *fila);
// The dialog's round close button (object name "btnCerrar").
QPushButton *botonCerrar(QWidget *parent);

} // namespace CajaEstilo
