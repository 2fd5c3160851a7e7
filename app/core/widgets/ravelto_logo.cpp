/*
 * Draws the logo from two polygons given as fractions of a box, so it scales to any size without
 * an image file. The widget only fixes its size and passes its box and background choice to the
 * painter class.
 */
#include "widgets/ravelto_logo.h"

#include "theme/app_theme.h"

#include <QPainter>
#include <QPolygonF>

void _RaveltoLogoPainter::paint(QPainter &canvas, const QRectF &box) const
{
    const double w = box.width();
    const double h = box.height();
    // Maps fractions to the box: in a 100x90 box at the origin, (0.20, 0.48) becomes (20, 43.2).
    const auto at = [&box, w, h](double x, double y) { return QPointF(box.left() + x * w, box.top() + y * h); };

    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing);
    canvas.setPen(Qt::NoPen);
    canvas.setBrush(m_onDark ? QColor(Qt::white) : AppTheme::primario());
    canvas.drawPolygon(QPolygonF{at(0.20, 0.48), at(0.45, 0.10), at(0.45, 0.58), at(0.20, 0.96)});
    canvas.setBrush(m_onDark ? AppTheme::menta() : AppTheme::verdeMedio());
    canvas.drawPolygon(QPolygonF{at(0.52, 0.04), at(0.77, 0.42), at(0.52, 0.90)});
    canvas.restore();
}

RaveltoLogo::RaveltoLogo(double size, bool onDark, QWidget *parent)
    : QWidget(parent)
    , m_size(size)
    , m_onDark(onDark)
{
    setObjectName(QStringLiteral("raveltoLogo"));
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TranslucentBackground);
}

QSize RaveltoLogo::sizeHint() const
{
    // The widget needs whole pixels, so size 24 gives 24x22, while painting keeps the exact height
    // of 21.6.
    return QSize(qRound(m_size), qRound(m_size * 0.9));
}

void RaveltoLogo::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    _RaveltoLogoPainter(m_onDark).paint(painter, QRectF(0, 0, m_size, m_size * 0.9));
}
