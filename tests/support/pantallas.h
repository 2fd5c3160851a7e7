#pragma once

// For tests that draw screens (they link the screens' target): the packaged fonts and the
// theme, loaded as the program loads them, so labels measure and PNGs look as in use.

#include "widgets/aplicar_tema.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QEvent>

inline void prepararPantallas(const QString &carpetaDatos)
{
    const QDir fonts(carpetaDatos + QStringLiteral("/fonts"));
    for (const QString &file : fonts.entryList({QStringLiteral("*.otf"), QStringLiteral("*.ttf")}))
        QFontDatabase::addApplicationFont(fonts.filePath(file));
    aplicarTema(qApp);
}

// Lets a screen settle after a tap or a load: the posted work runs and the widgets it
// dropped are deleted, over a few turns of the event loop.
inline void asentar(int vueltas = 3)
{
    for (int i = 0; i < vueltas; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}
