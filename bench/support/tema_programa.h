#pragma once

// The program's fonts and theme while a screen benchmark runs, so pages measure and paint
// as they do in use (style sheets and Inter shaping are much of a page's cost). Needs
// RAVELTO_DATA_DIR and the app_fonts target.

#include "widgets/aplicar_tema.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QPalette>

struct TemaDelPrograma {
    TemaDelPrograma()
    {
        const QDir fuentes(QStringLiteral(RAVELTO_DATA_DIR "/fonts"));
        for (const QString &archivo : fuentes.entryList({QStringLiteral("*.otf"), QStringLiteral("*.ttf")}))
            QFontDatabase::addApplicationFont(fuentes.filePath(archivo));
        aplicarTema(qApp);
    }
    ~TemaDelPrograma()
    {
        qApp->setStyleSheet({});
        QApplication::setPalette(m_paleta);
        QApplication::setFont(m_fuente);
    }
    TemaDelPrograma(const TemaDelPrograma &) = delete;
    TemaDelPrograma &operator=(const TemaDelPrograma &) = delete;

    QPalette m_paleta = QApplication::palette();
    QFont m_fuente = QApplication::font();
};
