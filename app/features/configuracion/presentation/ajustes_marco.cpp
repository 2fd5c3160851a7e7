/*
 * Builds the repeated visual pieces of the settings page and the row that rearranges itself by
 * width. The builder functions keep no state: each hands back a new widget owned by the parent it
 * was given. FilaAdaptable does keep state, the arrangement in force, so that it acts only when a
 * resize crosses its threshold.
 */
#include "features/configuracion/presentation/ajustes_marco.h"

#include "theme/app_theme.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace AjustesMarco {

QLabel *icono(const QString &nombre, int size, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(u"icono_"_s + nombre);
    label->setPixmap(Iconos::pixmapPorNombre(nombre, size, color));
    label->setFixedSize(size, size);
    label->setStyleSheet(u"background: transparent; border: none;"_s);
    return label;
}

QWidget *encabezadoSeccion(const QString &nombreIcono, const QString &titulo, const QString &subtitulo,
                           QWidget *parent)
{
    auto *caja = new QWidget(parent);
    caja->setObjectName(u"encabezadoSeccion"_s);
    auto *fila = new QHBoxLayout(caja);
    fila->setContentsMargins(0, 12, 0, 2);
    fila->setSpacing(12);
    auto *cuadro = new QLabel(caja);
    cuadro->setFixedSize(40, 40);
    cuadro->setAlignment(Qt::AlignCenter);
    cuadro->setPixmap(Iconos::pixmapPorNombre(nombreIcono, 22, AppTheme::primario()));
    cuadro->setStyleSheet(u"background: %1; border-radius: 10px;"_s.arg(AppTheme::verdeClaro().name()));
    fila->addWidget(cuadro, 0, Qt::AlignTop);
    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    auto *t = etiquetaTexto(titulo, 18, 800, AppTheme::textoPrincipal(), caja, true);
    t->setObjectName(u"tituloSeccion"_s);
    textos->addWidget(t);
    textos->addWidget(etiquetaTexto(subtitulo, 13, 500, AppTheme::textoSecundario(), caja, true));
    fila->addLayout(textos, 1);
    return caja;
}

QFrame *tarjeta(QWidget *parent, const QString &nombre)
{
    auto *frame = new QFrame(parent);
    const QString id = nombre.isEmpty() ? u"tarjetaAjustes"_s : nombre;
    // The style below selects by this name, so the border stays on the card and does not spread to
    // the widgets inside it. Renaming the card afterwards would lose its look.
    frame->setObjectName(id);
    // The faint shadow is a darker lower edge: a blur effect repaints the whole card
    // off-screen on every paint, which made the page slow to show.
    frame->setStyleSheet(u"QFrame#%1 { background: white; border: 1px solid %2; border-bottom: 2px solid %3; "
                         "border-radius: 16px; }"_s.arg(id, AppTheme::lineaFina().name(), QColor(0xD6, 0xDA, 0xDF).name()));
    return frame;
}

void vaciar(QLayout *capa)
{
    // takeAt returns null once the layout is empty, which ends the loop. Deleting an item does not
    // delete its widget, so the widget is hidden at once and deleted later.
    while (QLayoutItem *item = capa->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

QLabel *insignia(const QString &texto, const QColor &color, const QColor &fondo, QWidget *parent)
{
    auto *label = etiquetaTexto(texto, 10, 800, color, parent);
    // The background is written with its alpha, so a translucent tint stays translucent; the text
    // colour is written without it.
    label->setStyleSheet(u"color: %1; background: %2; border-radius: 6px; padding: 2px 7px;"_s.arg(
        color.name(), fondo.name(QColor::HexArgb)));
    label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    return label;
}

} // namespace AjustesMarco

FilaAdaptable::FilaAdaptable(int umbral, QWidget *parent)
    : QWidget(parent), m_umbral(umbral), m_caja(new QBoxLayout(QBoxLayout::LeftToRight, this))
{
    m_caja->setContentsMargins(0, 0, 0, 0);
    m_caja->setSpacing(12);
}

void FilaAdaptable::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool enFila = event->size().width() >= m_umbral;
    // The first resize always passes. A row that starts wide already matches m_enFila, and without
    // m_primera its callback would not run. With a threshold of 500, a width of 500 is a row and
    // 499 a column.
    if (enFila == m_enFila && !m_primera)
        return;
    m_primera = false;
    m_enFila = enFila;
    m_caja->setDirection(enFila ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (m_alCambiar)
        m_alCambiar(enFila);
}
