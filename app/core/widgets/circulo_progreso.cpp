/*
 * Draws a turning arc whose angle comes from a looping animation, and builds a page with that arc
 * in its middle. Each animation step stores the angle and asks for a repaint, and paintEvent only
 * reads the stored value. The show and hide events start and stop the animation.
 */
#include "widgets/circulo_progreso.h"

#include "theme/app_theme.h"

#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

CirculoProgreso::CirculoProgreso(int diametro, QWidget *parent) : QWidget(parent), m_diametro(diametro)
{
    setFixedSize(diametro, diametro);
    m_giro = new QVariantAnimation(this);
    m_giro->setStartValue(0);
    // 360 draws the same picture as 0, so the endless loop restarts without a visible jump.
    m_giro->setEndValue(360);
    m_giro->setDuration(1000);
    m_giro->setLoopCount(-1);
    connect(m_giro, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_angulo = value.toInt();
        update();
    });
}

void CirculoProgreso::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A tenth of the diameter, never under 3: 36 gives 3.6 and 20 gives 3. The area is inset by
    // half of it because the pen is centred on the path and its outer half would be cut at the
    // widget's edge.
    const double trazo = qMax(3.0, m_diametro / 10.0);
    const QRectF area = QRectF(rect()).adjusted(trazo / 2, trazo / 2, -trazo / 2, -trazo / 2);
    QPen pen(AppTheme::primario(), trazo, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    // Three quarters of a circle, turning clockwise.
    painter.drawArc(area, (90 - m_angulo) * 16, 270 * 16);
}

void CirculoProgreso::showEvent(QShowEvent *event)
{
    // Turns only while it can be seen, so a hidden indicator costs nothing.
    m_giro->start();
    QWidget::showEvent(event);
}

void CirculoProgreso::hideEvent(QHideEvent *event)
{
    m_giro->stop();
    QWidget::hideEvent(event);
}

QWidget *paginaCargando(QWidget *parent, const QString &nombre)
{
    auto *pagina = new QWidget(parent);
    auto *columna = new QVBoxLayout(pagina);
    auto *circulo = new CirculoProgreso(36, pagina);
    circulo->setObjectName(nombre);
    columna->addWidget(circulo, 0, Qt::AlignCenter);
    return pagina;
}
