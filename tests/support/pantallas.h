#pragma once

// For tests that draw screens (they link the screens' target): the packaged fonts and the
// theme, loaded as the program loads them, so labels measure and PNGs look as in use.

#include "widgets/aplicar_tema.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>

inline void prepararPantallas(const QString &carpetaDatos)
{
    const QDir fonts(carpetaDatos + QStringLiteral("/fonts"));
    for (const QString &file : fonts.entryList({QStringLiteral("*.otf"), QStringLiteral("*.ttf")}))
        QFontDatabase::addApplicationFont(fonts.filePath(file));
    aplicarTema(qApp);
}
