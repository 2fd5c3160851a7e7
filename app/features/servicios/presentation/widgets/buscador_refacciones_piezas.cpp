/*
 * Builds the styled buttons, chips, scroll areas and clipped rows, plus one number format, out of
 * plain Qt widgets. Each widget function hands back a widget parented to what the caller passes,
 * and nothing is remembered between calls.
 */
#include "buscador_refacciones_piezas.h"

#include "theme/app_theme.h"
#include "widgets/etiqueta_texto.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

using namespace Qt::Literals::StringLiterals;

namespace PiezasHoja {

QString decimalHoja(double valor)
{
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 gives "0.3". Whole numbers
    // come out bare, so 5 becomes "5.0" below, while exponent text such as "1e+20" is left as it
    // is.
    QString texto = QString::number(valor, 'g', 15);
    if (!texto.contains(u'.') && !texto.contains(u'e'))
        texto += u".0"_s;
    return texto;
}

QPushButton *botonHoja(const QString &texto, const QColor &fondo, const QColor &letra, QWidget *parent)
{
    auto *b = new QPushButton(texto, parent);
    b->setCursor(Qt::PointingHandCursor);
    b->setFont(AppTheme::fuente(13, 700));
    // A white button needs a visible edge and takes the fine line colour; other backgrounds use
    // their own colour as border, which keeps both kinds the same size.
    b->setStyleSheet(
        u"QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 10px; "
        "min-height: 40px; padding: 0px 14px; } QPushButton:hover, QPushButton:pressed { background: %4; }"_s.arg(
            fondo.name(), letra.name(), fondo == Qt::white ? AppTheme::lineaFina().name() : fondo.name(),
            fondo.darker(106).name()));
    return b;
}

QLabel *chipHoja(const QString &texto, const QColor &fondo, const QColor &letra, QWidget *parent)
{
    auto *l = etiquetaTexto(texto, 11, 700, letra, parent);
    l->setStyleSheet(
        u"color: %1; background: %2; border-radius: 8px; padding: 2px 8px;"_s.arg(letra.name(), fondo.name()));
    return l;
}

QScrollArea *desplazableHoja(QWidget *contenido, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(u"QScrollArea { background: transparent; border: none; }"_s);
    scroll->viewport()->setStyleSheet(u"background: transparent;"_s);
    // The rule below selects by object name so that it does not cascade to the content's children;
    // an unnamed content therefore gets a name first.
    contenido->setObjectName(contenido->objectName().isEmpty() ? u"contenidoDesplazable"_s : contenido->objectName());
    contenido->setStyleSheet(u"QWidget#%1 { background: transparent; }"_s.arg(contenido->objectName()));
    contenido->setParent(scroll);
    scroll->setWidget(contenido);
    return scroll;
}

QWidget *filaRecortableHoja(QHBoxLayout *fila, QWidget *parent)
{
    auto *w = new QWidget(parent);
    // Ignored drops the row's width hint and its minimum from the parent layout's sums, so long
    // chips are cut instead of pushing the card wider.
    w->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    w->setMinimumWidth(0);
    fila->setContentsMargins(0, 0, 0, 0);
    w->setLayout(fila);
    return w;
}

} // namespace PiezasHoja
