#pragma once

#include <QFont>
#include <QString>

// `text` wrapped at `width` into at most `maxLines` lines, the last one cut with an ellipsis.
QString textoEnLineas(const QString &text, const QFont &font, int width, int maxLines);
