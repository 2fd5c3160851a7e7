#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

// The small pieces the sale screen's catalogue and cart share.
namespace PosEstilo {

inline const QColor kAmbar{0xD9, 0x77, 0x06};

QLabel *texto(const QString &t, double size, int weight, const QColor &color, QWidget *parent);

} // namespace PosEstilo
