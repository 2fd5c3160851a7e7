/*
 * Builds styled Qt widgets for the cash dialogs and returns each one to the caller, with ownership
 * resting on the Qt parent passed in. Most colours come from AppTheme and are written into style
 * sheets as text when the widget is made. Two helpers serve widgets already in use: one avoids
 * setting an identical sheet again, the other retires a row whose own signal may still be running.
 */
#include "features/tienda_pos/presentation/caja_estilo.h"

#include "theme/app_theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace CajaEstilo {

namespace {
// Answers both size hints with constants, where QScrollArea would work out its preferred size from
// the widget inside. The real size therefore has to come from the surrounding layout.
class PaginaCaja final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override { return {360, 240}; }
    QSize minimumSizeHint() const override { return {120, 80}; }
};
} // namespace

QScrollArea *pagina(QWidget *parent)
{
    auto *scroll = new PaginaCaja(parent);
    // The content follows the viewport's width, so wrapped labels reflow when the dialog narrows.
    // With the horizontal bar switched off, content that kept its own width could not be scrolled
    // sideways.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return scroll;
}

QWidget *paginaConPie(QScrollArea *pagina, QWidget *pie, QWidget *parent)
{
    auto *conjunto = new QWidget(parent);
    auto *columna = new QVBoxLayout(conjunto);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(10);
    pagina->setParent(conjunto);
    columna->addWidget(pagina, 1);
    auto *fila = new QHBoxLayout;
    // The 6 px on the right match the right margin that the movement dialog gives its page
    // columns, so the button ends where the fields end.
    fila->setContentsMargins(0, 0, 6, 0);
    fila->addWidget(pie);
    columna->addLayout(fila);
    return conjunto;
}

QColor verde()
{
    return AppTheme::secundario();
}

QColor rojo()
{
    return AppTheme::error();
}

QColor azul()
{
    return QColor(0x25, 0x63, 0xEB);
}

QColor ambar()
{
    return QColor(0xD9, 0x77, 0x06);
}

QLabel *texto(const QString &t, double size, int weight, const QColor &color, QWidget *parent, const QString &nombre,
              bool ajustar)
{
    auto *label = new QLabel(t, parent);
    // Names and notes typed by users reach these labels. Plain text shows something like <b> as it
    // was typed instead of letting QLabel detect it as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(AppTheme::fuente(size, weight));
    // The theme already paints labels in the main text colour; a sheet of their own costs
    // a parse and a polish each, which a dialog of many labels feels on opening.
    if (color != AppTheme::textoPrincipal())
        label->setStyleSheet(u"color: %1;"_s.arg(color.name()));
    label->setWordWrap(ajustar);
    if (!nombre.isEmpty())
        label->setObjectName(nombre);
    return label;
}

QFrame *caja(const QString &nombre, const QColor &fondo, const QColor &borde, QWidget *parent, int radio)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(nombre);
    // The #name selector keeps the border off the labels and frames placed inside, which a bare
    // QFrame rule would also match, since QLabel is a QFrame. HexArgb keeps the alpha of
    // translucent colours.
    frame->setStyleSheet(u"QFrame#%1 { background: %2; border: 1px solid %3; border-radius: %4px; }"_s.arg(
        nombre, fondo.name(QColor::HexArgb), borde.name(QColor::HexArgb), QString::number(radio)));
    return frame;
}

QFrame *barraSegmentos(const QString &nombre, const QList<QPushButton *> &botones, QWidget *parent)
{
    QFrame *barra = caja(nombre, AppTheme::superficieSuave(), AppTheme::superficieSuave(), parent);
    auto *fila = new QHBoxLayout(barra);
    fila->setContentsMargins(4, 4, 4, 4);
    fila->setSpacing(4);
    for (QPushButton *b : botones) {
        b->setCursor(Qt::PointingHandCursor);
        fila->addWidget(b, 1);
    }
    return barra;
}

QPushButton *boton(Icono icono, const QString &t, const QString &nombre, const QColor &fondo, const QColor &tinta,
                   QWidget *parent, int alto)
{
    auto *b = new QPushButton(Iconos::icon(icono, 18, tinta), t, parent);
    b->setObjectName(nombre);
    b->setCursor(Qt::PointingHandCursor);
    // A white button takes the thin line colour as its border so that its edge shows on a white
    // panel. With another fill, the border repeats the fill and disappears into it.
    const QString borde = fondo == QColor(Qt::white) ? AppTheme::lineaFina().name() : fondo.name();
    b->setStyleSheet(u"QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 10px; "
                     "min-height: %4px; min-width: 0px; padding: 0px 12px; font-size: 13px; font-weight: 700; }"
                     "QPushButton:hover { background: %5; }"
                     "QPushButton:disabled { background: %6; color: %7; border-color: %6; }"_s.arg(
                         fondo.name(), tinta.name(), borde, QString::number(alto), fondo.darker(106).name(),
                         AppTheme::superficieSuave().name(), AppTheme::textoSugerencia().name()));
    return b;
}

void ponerEstilo(QWidget *w, const QString &css)
{
    if (w->styleSheet() != css)
        w->setStyleSheet(css);
}

void descartar(QWidget *fila)
{
    // Null is accepted because a layout item that holds a spacer or a nested layout has no widget
    // to hand over.
    if (!fila)
        return;
    // deleteLater leaves the row in place until the event loop runs, so it is hidden now to vanish
    // from the rebuilt list at once.
    fila->hide();
    // Nameless until it goes, so nothing looks it up as a live row meanwhile (re-parenting
    // it instead would cost more than building it).
    fila->setObjectName(QString());
    // findChildren descends through all levels, so labels and buttons deep inside the row lose
    // their names too. A findChild by name then reaches the replacement row's widgets, not these.
    for (QObject *hijo : fila->findChildren<QObject *>())
        hijo->setObjectName(QString());
    fila->deleteLater();
}

QPushButton *botonCerrar(QWidget *parent)
{
    auto *b = new QPushButton(Iconos::icon(Icono::Cerrar, 20, AppTheme::textoSecundario()), QString(), parent);
    b->setObjectName(u"btnCerrar"_s);
    b->setToolTip(u"Cerrar"_s);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedSize(36, 36);
    // The 18 px radius is half of the 36 px side, which makes the square button a circle; the two
    // must change together.
    b->setStyleSheet(
        u"QPushButton { background: %1; border: none; border-radius: 18px; min-height: 36px; max-height: 36px; "
        "min-width: 36px; max-width: 36px; padding: 0px; } QPushButton:hover { background: %2; }"_s.arg(
            AppTheme::superficieSuave().name(), AppTheme::lineaFina().name()));
    return b;
}

} // namespace CajaEstilo
