#pragma once

#include "widgets/iconos.h"

#include <QColor>
#include <QPixmap>
#include <QString>

class QLabel;
class QLayout;
class QPushButton;
class QWidget;

// The small pieces the order form's sections share.
namespace OrdenServicioFormEstilo {

inline const QColor kFormaMorado{0x7C, 0x3A, 0xED};
inline const QColor kFormaAmbar{0xD9, 0x77, 0x06};
inline const QColor kFormaAzul{0x25, 0x63, 0xEB};
inline const QColor kFormaRojoFondo{0xFE, 0xE2, 0xE2};
inline const QColor kFormaRojoTexto{0x99, 0x1B, 0x1B};
inline const QColor kFormaVerdeFondo{0xDC, 0xFC, 0xE7};
inline const QColor kFormaVerdeTexto{0x16, 0x65, 0x34};

// A label coloured by its own sheet.
QLabel *formaTexto(const QString &text, double size, int weight, const QColor &color, QWidget *parent,
                   bool wrap = true);
// A label coloured by its palette, not a style sheet of its own: an order's line rows hold
// many labels and must open at once.
QLabel *formaTextoFila(const QString &text, double size, int weight, const QColor &color, QWidget *parent,
                       bool wrap = true);
QPushButton *formaBotonPequeno(const QString &text, Icono icono, const QString &nombre, QWidget *parent);
void formaVaciar(QLayout *layout);
// The kind icon of a line on its tinted tile, drawn once for all the rows of that kind.
QPixmap formaBaldosaFila(Icono icono, const QColor &color);
QLabel *formaTextoCampo(const QString &text, QWidget *parent);

} // namespace OrdenServicioFormEstilo
