#pragma once

#include <QColor>
#include <QString>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QWidget;

// The small pieces the parts search sheet's tabs and its choice of price share.
namespace PiezasHoja {

inline const QColor kVerdeTienda(0x15, 0x80, 0x3D);
inline const QColor kAmbarProveedor(0xD9, 0x77, 0x06);
inline const QColor kRojoSinStock(0xDC, 0x26, 0x26);

// The default decimal form of a number: always with a decimal part (5 → "5.0").
QString decimalHoja(double valor);
QPushButton *botonHoja(const QString &texto, const QColor &fondo, const QColor &letra, QWidget *parent);
QLabel *chipHoja(const QString &texto, const QColor &fondo, const QColor &letra, QWidget *parent);
QScrollArea *desplazableHoja(QWidget *contenido, QWidget *parent);
// A row of chips that may be cut at the card's edge but never widens the card.
QWidget *filaRecortableHoja(QHBoxLayout *fila, QWidget *parent);

} // namespace PiezasHoja
