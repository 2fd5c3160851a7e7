#include "widgets/pulsable.h"

#include <QMouseEvent>

Pulsable::Pulsable(std::function<void()> accion, QWidget *parent) : QFrame(parent), m_accion(std::move(accion))
{
    setCursor(Qt::PointingHandCursor);
}

void Pulsable::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    // The action may delete this frame (a sheet closing): nothing runs after it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_accion)
        m_accion();
}
