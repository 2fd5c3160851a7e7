/*
 * Keeps the full text and, on each resize, shows a version cut to the new width, fixing the
 * label's height to the resulting lines.
 */
#include "widgets/texto_cortado.h"

#include "widgets/texto_lineas.h"

#include <QResizeEvent>

TextoCortado::TextoCortado(const QString &texto, int lineas, QWidget *parent)
    : QLabel(parent), m_texto(texto), m_lineas(lineas)
{
    setWordWrap(false);
    // Ignored horizontally, so a long text doesn't force its layout to be wider.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void TextoCortado::ajustar()
{
    const QString cortado = textoEnLineas(m_texto, font(), qMax(40, width()), m_lineas);
    setText(cortado);
    setFixedHeight(QFontMetrics(font()).lineSpacing() * int(cortado.count(u'\n') + 1));
}

void TextoCortado::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    ajustar();
}
