#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

class QPushButton;
class QWidget;

// The two buttons at the foot of a confirmation dialog: the way back (white, outlined)
// and the action (filled, greyed while disabled).
namespace BotonesDialogo {

QPushButton *volver(const QString &texto, const QString &nombre, QWidget *parent);
QPushButton *accion(const QString &texto, const QString &nombre, const QColor &fondo, QWidget *parent,
                    const QIcon &icono = {});

} // namespace BotonesDialogo
