/*
 * Breaks a text into lines with Qt's own text layout and joins them with newlines; a width or line
 * limit of zero or less returns it unchanged.
 */
#include "widgets/texto_lineas.h"

#include <QFontMetrics>
#include <QTextLayout>

QString textoEnLineas(const QString &text, const QFont &font, int width, int maxLines)
{
    if (width <= 0 || maxLines <= 0)
        return text;
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // The last allowed line takes all the remaining text, and gets an ellipsis only if that
        // doesn't fit.
        if (int(lines.size()) == maxLines - 1) {
            const QString rest = text.mid(line.textStart());
            lines << QFontMetrics(font).elidedText(rest.simplified(), Qt::ElideRight, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines.join(QLatin1Char('\n'));
}
