#include "widgets/etiqueta_elidida.h"

#include <QFontMetricsF>

#include <cmath>

EtiquetaElidida::EtiquetaElidida(const QString &text, QWidget *parent)
    : QLabel(parent)
    , m_texto(text)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setToolTip(text);
    ajustar();
}

void EtiquetaElidida::setTextoCompleto(const QString &text)
{
    m_texto = text;
    setToolTip(text);
    ajustar();
}

QSize EtiquetaElidida::sizeHint() const
{
    // What the whole text needs, not the cut one shown now, so the label grows back.
    const QMargins margins = contentsMargins();
    // Rounded up, so the whole text is never cut by a fraction of a pixel.
    const int ancho = int(std::ceil(QFontMetricsF(font()).horizontalAdvance(m_texto))) + 1;
    return QSize(ancho + margins.left() + margins.right() + 2 * margin(),
                 QLabel::sizeHint().height());
}

QSize EtiquetaElidida::minimumSizeHint() const
{
    return QSize(0, QLabel::minimumSizeHint().height());
}

void EtiquetaElidida::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    ajustar();
}

void EtiquetaElidida::ajustar()
{
    const int available = width() - contentsMargins().left() - contentsMargins().right();
    setText(available > 0 ? fontMetrics().elidedText(m_texto, Qt::ElideRight, available) : m_texto);
}
