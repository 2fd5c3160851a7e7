/*
 * Builds menu cards and arranges them in two columns. rejilla calls tarjeta for each item with its
 * position, which becomes part of the card's object name. tarjeta puts the icon, a badge or arrow,
 * the title and the subtitle on a Pulsable that receives the item's action. pintarInsignia sets
 * the text and colours of a badge together, so the same label can be painted again.
 */
#include "widgets/menu_tarjetas.h"

#include "theme/app_theme.h"
#include "widgets/pulsable.h"
#include "widgets/texto_cortado.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace MenuTarjetas {

void pintarInsignia(QLabel *pill, const QString &texto, const std::optional<QColor> &color)
{
    pill->setText(texto);
    // Without a colour the badge is dark green on pale green. With one, the text takes it and the
    // background is the same colour at alpha 30 of 255, about 12 %.
    const QColor tinta = color.value_or(QColor(0x15, 0x80, 0x3D));
    const QColor fondo =
        color ? QColor(tinta.red(), tinta.green(), tinta.blue(), 30) : QColor(0xDC, 0xFC, 0xE7);
    pill->setProperty("color", tinta.name());
    pill->setStyleSheet(u"color: %1; background: %2; border-radius: 9px; padding: 2px 8px; border: none;"_s.arg(
        tinta.name(), fondo.name(QColor::HexArgb)));
}

QWidget *tarjeta(const TarjetaMenu &item, int indice, bool flecha, QWidget *parent)
{
    auto *card = new Pulsable(item.accion, parent);
    card->setObjectName(u"tarjetaMenu%1"_s.arg(indice));
    card->setProperty("titulo", item.titulo);
    card->setProperty("insignia", item.insignia.value_or(QString()));
    card->setCursor(Qt::PointingHandCursor);
    card->setFixedHeight(kAltoTarjeta);
    card->setMinimumWidth(0);
    // Ignored, with a minimum width of 0, keeps a long title from widening its column; the grid
    // alone decides the width.
    card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // QLabel is also a QFrame, so without the object name in the selector the labels inside would
    // get the border and white background too. The name must therefore be set before this line.
    card->setStyleSheet(u"QFrame#%1 { background: white; border: 1px solid %2; border-radius: 16px; }"
                        "QFrame#%1:hover { border-color: %3; }"_s.arg(card->objectName(), AppTheme::lineaFina().name(),
                                                                      item.acento.name()));
    auto *v = new QVBoxLayout(card);
    v->setContentsMargins(14, 14, 14, 12);
    v->setSpacing(4);
    auto *arriba = new QHBoxLayout;
    arriba->addWidget(Iconos::baldosa(item.icono, 24, item.acento, 44, 12, card), 0, Qt::AlignTop);
    arriba->addStretch();
    // The badge and the arrow share the top right corner and the badge wins: the arrow appears
    // only when `flecha` is set and the item has no badge.
    if (item.insignia) {
        auto *pill = new QLabel(card);
        pill->setObjectName(u"insigniaMenu"_s);
        pill->setFont(AppTheme::fuente(11, 700));
        pintarInsignia(pill, *item.insignia, item.colorInsignia);
        arriba->addWidget(pill, 0, Qt::AlignTop);
    } else if (flecha) {
        QLabel *ir = Iconos::etiqueta(Icono::Adelante, 18, AppTheme::textoSecundario(), card);
        ir->setObjectName(u"flechaMenu"_s);
        arriba->addWidget(ir, 0, Qt::AlignTop);
    }
    v->addLayout(arriba);
    // Takes up the spare height of the fixed-size card, which keeps the texts at the bottom.
    v->addStretch();
    auto *titulo = new TextoCortado(item.titulo, 2, card);
    titulo->setObjectName(u"tituloMenu"_s);
    titulo->setFont(AppTheme::fuente(15, 800));
    titulo->setStyleSheet(
        u"color: %1; border: none; background: transparent;"_s.arg(AppTheme::textoPrincipal().name()));
    v->addWidget(titulo);
    auto *subtitulo = new TextoCortado(item.subtitulo, 2, card);
    subtitulo->setObjectName(u"subtituloMenu"_s);
    subtitulo->setFont(AppTheme::fuente(12, 500));
    subtitulo->setStyleSheet(
        u"color: %1; border: none; background: transparent;"_s.arg(AppTheme::textoSecundario().name()));
    v->addWidget(subtitulo);
    titulo->ajustar();
    subtitulo->ajustar();
    return card;
}

QGridLayout *rejilla(const QList<TarjetaMenu> &items, bool flecha, QWidget *parent)
{
    // Created without a parent: the caller has to install it, while the cards already belong to
    // `parent`.
    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(kSeparacion);
    grid->setVerticalSpacing(kSeparacion);
    // Fills row by row: item 3 goes to row 1, column 1. An odd count leaves the last cell on the
    // right empty.
    for (int i = 0; i < items.size(); ++i)
        grid->addWidget(tarjeta(items.at(i), i, flecha, parent), i / 2, i % 2);
    // Equal stretch shares the width evenly, which the cards need because their own width hints
    // are ignored.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    return grid;
}

} // namespace MenuTarjetas
