/*
 * Turns the colour roles and the type styles into what Qt consumes: fonts, a palette, an
 * application style sheet and inline CSS for single labels. The palette and the style sheet draw
 * on the same role functions, but the sheet also spells out some shades of its own, such as hover
 * and pressed, which do not follow a change of role colour. Nothing here keeps state, so each call
 * builds its result anew.
 */
#include "theme/app_theme.h"

using namespace Qt::Literals::StringLiterals;

// Qt takes whole pixels above zero, so the size is rounded and held at 1 or more: 12.5 gives 13
// and 0.3 gives 1. A spacing of zero leaves the font's default untouched.
QFont AppTheme::fuente(double size, int weight, double letterSpacing)
{
    QFont font(QString::fromLatin1(kFamilia));
    font.setPixelSize(qMax(1, qRound(size)));
    font.setWeight(QFont::Weight(weight));
    if (letterSpacing != 0.0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

QFont AppTheme::fuente(Estilo estilo)
{
    switch (estilo) {
    case Estilo::DisplayLarge: return fuente(28, 700, -0.5);
    case Estilo::TitleLarge: return fuente(20, 700, -0.3);
    case Estilo::TitleMedium: return fuente(16, 600);
    case Estilo::BodyLarge: return fuente(15, 400);
    case Estilo::BodyMedium: return fuente(13, 400);
    case Estilo::LabelLarge: return fuente(14, 600);
    }
    // Reached only by a value outside the enum; each named style returns above.
    return fuente(14);
}

// Goes with fuente(Estilo): BodyMedium is the one style drawn in the secondary text colour.
QColor AppTheme::colorDe(Estilo estilo)
{
    return estilo == Estilo::BodyMedium ? textoSecundario() : textoPrincipal();
}

// Serves what is painted from the palette rather than from the style sheet, so a role changed in
// one should be compared with the other.
QPalette AppTheme::palette()
{
    QPalette p;
    p.setColor(QPalette::Window, fondoPagina());
    p.setColor(QPalette::WindowText, textoPrincipal());
    p.setColor(QPalette::Base, superficie());
    p.setColor(QPalette::AlternateBase, fondoPagina());
    p.setColor(QPalette::Text, textoPrincipal());
    p.setColor(QPalette::PlaceholderText, textoSugerencia());
    p.setColor(QPalette::Button, superficie());
    p.setColor(QPalette::ButtonText, textoPrincipal());
    p.setColor(QPalette::Highlight, primario());
    p.setColor(QPalette::HighlightedText, sobrePrimario());
    p.setColor(QPalette::Link, primario());
    // Tooltips are inverted, light text on the dark text colour, as in the style sheet's QToolTip
    // rule.
    p.setColor(QPalette::ToolTipBase, textoPrincipal());
    p.setColor(QPalette::ToolTipText, Qt::white);
    // setColor without a group writes the active, inactive and disabled groups together, so these
    // three must come after the general calls or they would be overwritten.
    p.setColor(QPalette::Disabled, QPalette::Text, textoSugerencia());
    p.setColor(QPalette::Disabled, QPalette::ButtonText, textoSugerencia());
    p.setColor(QPalette::Disabled, QPalette::WindowText, textoSugerencia());
    return p;
}

QString AppTheme::css(double size, int weight, const QColor &color, double letterSpacing)
{
    // HexArgb puts the alpha first, so a translucent colour keeps its transparency. The opaque
    // main text colour at 14 px and weight 600 gives "color: #ff111827; font-family: 'Inter';
    // font-size: 14px; font-weight: 600;".
    QString text = u"color: %1; font-family: '%2'; font-size: %3px; font-weight: %4;"_s.arg(
        color.name(QColor::HexArgb), QString::fromLatin1(kFamilia)).arg(size).arg(weight);
    if (letterSpacing != 0.0)
        text += u" letter-spacing: %1px;"_s.arg(letterSpacing);
    return text;
}

// Selectors in brackets match dynamic properties such as `variante`, `error` and `tarjeta`. Qt
// does not re-evaluate them by itself when a property changes on a widget already styled; it has
// to be unpolished and polished again.
QString AppTheme::styleSheet()
{
    const QString primary = primario().name();
    const QString hairline = lineaFina().name();
    const QString main = textoPrincipal().name();
    // %1 is the primary colour, %2 the hairline, %3 the main text and %4 the page, in the order of
    // the final arg call. On focus the border grows from 1 to 2 px while the padding loses 1 (1 +
    // 15 = 2 + 14), so the text does not shift. Among equally specific rules the later one wins:
    // without its own :focus rule, a focused field in error would fall back to the 1 px border and
    // shrink.
    return uR"(
* { font-family: "Inter"; }
QWidget#pagina, QScrollArea#pagina > QWidget > QWidget { background: %4; }
QPushButton {
    background: %1; color: white; border: none; border-radius: 24px;
    min-height: 48px; min-width: 64px; padding: 0px 20px; font-size: 15px; font-weight: 600;
}
QPushButton:hover { background: #0E5A41; }
QPushButton:pressed { background: #083626; }
QPushButton:disabled { background: #6E948A; color: #F1F5F4; }
QPushButton[variante="outlined"] {
    background: white; color: %1; border: 1px solid %2;
}
QPushButton[variante="outlined"]:hover { background: #F3F7F5; }
QPushButton[variante="texto"] {
    background: transparent; color: %1; border: none; min-height: 36px; padding: 0px 12px;
}
QPushButton[variante="texto"]:hover { background: #EEF4F1; }
QLineEdit, QTextEdit, QPlainTextEdit, QSpinBox, QDoubleSpinBox, QComboBox, QDateEdit {
    background: white; color: %3; border: 1px solid %2; border-radius: 14px;
    padding: 15px 16px; font-size: 14px; selection-background-color: %1;
}
QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus, QComboBox:focus {
    border: 2px solid %1; padding: 14px 15px;
}
/* The drop-down drawn inside the rounded field: the platform's own leaves a square edge. */
QComboBox::drop-down {
    subcontrol-origin: padding; subcontrol-position: center right; width: 36px;
    border: none; background: transparent;
}
QComboBox::down-arrow { image: url(:/tema/flecha_abajo.png); width: 20px; height: 20px; }
/* A search field is kept at 42-44 px: the form fields' padding would cut its text. */
QLineEdit[variante="busqueda"] { padding-top: 0px; padding-bottom: 0px; }
QLineEdit[variante="busqueda"]:focus { padding-top: 0px; padding-bottom: 0px; }
QLineEdit[error="true"] { border: 1px solid #EF4444; }
QLineEdit[error="true"]:focus { border: 2px solid #EF4444; }
QFrame[tarjeta="true"] { background: white; border: 1px solid %2; border-radius: 18px; }
QLabel { color: %3; }
QToolTip { color: white; background: %3; border: none; padding: 6px; }
QScrollArea { border: none; background: transparent; }
QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }
QScrollBar::handle:vertical { background: #C9D1CD; border-radius: 4px; min-height: 32px; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }
QScrollBar:horizontal { background: transparent; height: 10px; margin: 2px; }
QScrollBar::handle:horizontal { background: #C9D1CD; border-radius: 4px; min-width: 32px; }
QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0px; }
QDialog { background: white; }
QProgressBar { border: none; background: %2; border-radius: 3px; height: 6px; }
QProgressBar::chunk { background: %1; border-radius: 3px; }
)"_s.arg(primary, hairline, main, fondoPagina().name());
}
