#include "widgets/etiqueta_elidida.h"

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
