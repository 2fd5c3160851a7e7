#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

// The one look of the program: colours by role, the Inter type styles and the shapes
// of the standard components. Screens take their colours from here, never their own copies.
class AppTheme {
public:
    // Palette by role
    static QColor primario() { return QColor(0x0B, 0x46, 0x33); }
    static QColor sobrePrimario() { return Qt::white; }
    static QColor secundario() { return QColor(0x10, 0x7C, 0x41); }
    static QColor error() { return QColor(0xEF, 0x44, 0x44); }
    static QColor superficie() { return Qt::white; }
    static QColor fondoPagina() { return QColor(0xF8, 0xFA, 0xF9); }
    static QColor textoPrincipal() { return QColor(0x11, 0x18, 0x27); }
    static QColor textoSecundario() { return QColor(0x6B, 0x72, 0x80); }
    static QColor textoSugerencia() { return QColor(0x9C, 0xA3, 0xAF); }
    static QColor lineaFina() { return QColor(0xE5, 0xE7, 0xEB); }
    // Brand accents used by the logo and the start screen
    static QColor menta() { return QColor(0x98, 0xD4, 0xB7); }
    static QColor verdeMedio() { return QColor(0x15, 0x80, 0x55); }
    static QColor verdeClaro() { return QColor(0xEB, 0xF5, 0xF0); }
    // Soft shades behind hovered entries and icon wells
    static QColor resaltado() { return QColor(0xF3, 0xF6, 0xF5); }
    static QColor superficieSuave() { return QColor(0xF3, 0xF4, 0xF6); }

    static constexpr auto kFamilia = "Inter";
    static constexpr auto kFamiliaIconos = "Material Icons";

    enum class Estilo { DisplayLarge, TitleLarge, TitleMedium, BodyLarge, BodyMedium, LabelLarge };

    // Inter at a pixel size, a weight (100-900) and a letter spacing in pixels.
    static QFont fuente(double size, int weight = 400, double letterSpacing = 0.0);
    static QFont fuente(Estilo estilo);
    static QColor colorDe(Estilo estilo);

    static QPalette palette();
    // The component shapes, as one application style sheet.
    static QString styleSheet();
    // "color: #rrggbb; font: ..." for a label of a given look, for screens that set their own.
    static QString css(double size, int weight, const QColor &color, double letterSpacing = 0.0);
};
