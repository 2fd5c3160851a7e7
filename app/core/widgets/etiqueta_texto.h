#pragma once

#include "theme/app_theme.h"

#include <QColor>
#include <QLabel>
#include <QString>

// A borderless, transparent label in the theme's font: the plain texts of cards and dialogs.
inline QLabel *etiquetaTexto(const QString &texto, double size, int weight, const QColor &color, QWidget *parent,
                             bool ajustar = false)
{
    auto *label = new QLabel(texto, parent);
    label->setWordWrap(ajustar);
    label->setFont(AppTheme::fuente(size, weight));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;").arg(color.name()));
    return label;
}
