#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

class QHBoxLayout;
class QPushButton;
class QWidget;

// The two buttons at the foot of a confirmation dialog: the way back (white, outlined)
// and the action (filled, greyed while disabled).
namespace BotonesDialogo {

QPushButton *volver(const QString &texto, const QString &nombre, QWidget *parent);
QPushButton *accion(const QString &texto, const QString &nombre, const QColor &fondo, QWidget *parent,
                    const QIcon &icono = {});

// The foot row: both buttons at the right, the way back first.
QHBoxLayout *pie(QPushButton *volver, QPushButton *accion);

} // namespace BotonesDialogo
