#include "widgets/badge_compatibilidad.h"

#include "theme/app_theme.h"
#include "utils/producto_search_helper.h"
#include "widgets/texto_lineas.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

EtiquetaBadge::EtiquetaBadge(const BadgeCompatibilidad &badge, QWidget *parent)
    : QLabel(parent)
    , m_texto(badge.texto)
    , m_maxLineas(badge.maxLineas)
    , m_alturaLinea(qMax(1, int(std::lround(badge.tamanoFuente * badge.alturaLinea))))
{
    setObjectName(u"badgeCompatibilidad"_s);
    setFont(AppTheme::fuente(badge.tamanoFuente, badge.peso));
    // The widget's own sheet, so the application's QLabel colour does not override it.
    setStyleSheet(u"color: %1; background: transparent; border: none;"_s.arg(badge.color.name()));
    setToolTip(m_texto);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    ajustar();
}

QString EtiquetaBadge::lineasPara(int width) const
{
    return textoEnLineas(m_texto, font(), width - contentsMargins().left() - contentsMargins().right(), m_maxLineas);
}

int EtiquetaBadge::heightForWidth(int width) const
{
    const int lineas = int(lineasPara(width).count(u'\n')) + 1;
    return lineas * m_alturaLinea + contentsMargins().top() + contentsMargins().bottom();
}

QSize EtiquetaBadge::sizeHint() const
{
    // Wide enough for one line; a narrower layout wraps it.
    const int ancho = QFontMetrics(font()).horizontalAdvance(m_texto) + contentsMargins().left()
                      + contentsMargins().right() + 1;
    return {ancho, heightForWidth(ancho)};
}

QSize EtiquetaBadge::minimumSizeHint() const
{
    return {0, m_alturaLinea + contentsMargins().top() + contentsMargins().bottom()};
}

void EtiquetaBadge::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    ajustar();
}

void EtiquetaBadge::ajustar()
{
    // Before the first layout there is no width: show the whole text on one line.
    const QString lineas = width() > 0 ? lineasPara(width()) : m_texto;
    if (lineas != text()) {
        setText(lineas);
        updateGeometry();
    }
}

void EtiquetaBadge::paintEvent(QPaintEvent *)
{
    // Drawn line by line so every line box has the badge's height, not the font's own.
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    const QRect area = contentsRect();
    int y = area.top();
    for (const QString &linea : text().split(u'\n')) {
        painter.drawText(QRect(area.left(), y, area.width(), m_alturaLinea), Qt::AlignLeft | Qt::AlignVCenter, linea);
        y += m_alturaLinea;
    }
}

EtiquetaBadge *buildBadge(const QString &compatibilidad, double tamanoFuente,
                          const std::optional<QColor> &activeColor, QWidget *parent)
{
    return new EtiquetaBadge(ProductoSearchHelper::badge(compatibilidad, tamanoFuente, activeColor), parent);
}
