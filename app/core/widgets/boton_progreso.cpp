/*
 * While busy, a timer advances m_angle and asks for a repaint, and paintEvent draws the ring over
 * the normal button. Leaving the busy state puts back m_text, the label given to the constructor.
 */
#include "widgets/boton_progreso.h"

#include <QPainter>
#include <QTimer>

BotonProgreso::BotonProgreso(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
    , m_text(text)
{
    m_timer = new QTimer(this);
    m_timer->setInterval(16);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // 12 degrees every 16 ms makes a full turn in 30 ticks, about half a second.
        m_angle = (m_angle + 12) % 360;
        update();
    });
}

void BotonProgreso::setBusy(bool busy)
{
    m_busy = busy;
    setEnabled(!busy);
    setText(busy ? QString() : m_text);
    if (busy)
        m_timer->start();
    else
        m_timer->stop();
    update();
}

void BotonProgreso::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    if (!m_busy)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::white, 2.2);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const QRectF ring(width() / 2.0 - 11, height() / 2.0 - 11, 22, 22);
    // drawArc takes sixteenths of a degree, counter-clockwise when positive, so the negated start
    // angle spins this three-quarter arc clockwise.
    painter.drawArc(ring, -m_angle * 16, 270 * 16);
}
