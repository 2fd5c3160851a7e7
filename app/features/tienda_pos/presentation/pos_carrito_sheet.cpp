/*
 * Shows the cart as a sheet over the sales screen and passes the user's actions back to that
 * screen. The constructor builds the fixed parts once, and refrescar fills them from the screen's
 * state, making a new card for each line. The sheet keeps no cart data: the buttons call the
 * screen with a line's index, and the amounts are read again at the next refrescar. Because cards
 * hold only an index, they must be rebuilt whenever lines are added, removed or reordered.
 * Emptying the cart or going on to payment closes the sheet.
 */
#include "features/tienda_pos/presentation/pos_carrito_sheet.h"

#include "database/ventas/venta_totales.h"
#include "features/tienda_pos/presentation/pos_screen.h"
#include "theme/app_theme.h"
#include "utils/conteo_texto.h"
#include "utils/dinero.h"
#include "utils/formato_mx.h"
#include "widgets/iconos.h"
#include "widgets/texto_lineas.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {
QLabel *hojaTexto(const QString &t, double size, int weight, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(t, parent);
    label->setFont(AppTheme::fuente(size, weight));
    label->setStyleSheet(u"color: %1; background: transparent; border: none;"_s.arg(color.name()));
    return label;
}

// Amounts stay whole centavos up to this point and become pesos only for display, so 12550 is
// formatted as 125.50.
QString hojaPesos(qint64 centavos)
{
    return FormatoMx::moneda(Dinero::aPesos(centavos));
}

// A description in at most two lines, the second cut with an ellipsis.
class EtiquetaDosLineas : public QLabel {
public:
    // The whole text is kept twice: in m_texto as the source for each new wrapping, and in a
    // property that can be read from outside while the label shows a cut version. The Ignored
    // policy stops a long description from forcing the card wider than the list.
    EtiquetaDosLineas(const QString &t, QWidget *parent) : QLabel(parent), m_texto(t)
    {
        setProperty("textoCompleto", t);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setWordWrap(true);
        setText(t);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        // Wraps again from the whole text and not from what is shown, so words cut at a narrow
        // width come back when the label grows. The width comes from the event, and font() is the
        // font set at that time.
        setText(textoEnLineas(m_texto, font(), event->size().width(), 2));
    }

private:
    QString m_texto;
};

QToolButton *hojaBotonIcono(Icono icono, const QColor &color, const QString &tip, const QString &nombre, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nombre);
    b->setIcon(Iconos::icon(icono, 18, color));
    b->setIconSize(QSize(18, 18));
    b->setToolTip(tip);
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoRaise(true);
    b->setFixedSize(30, 30);
    return b;
}
} // namespace

// The screen is both the parent and the object that every action goes through. The call to
// refrescar has to stay last, since it writes to widgets made all along this constructor.
PosCarritoSheet::PosCarritoSheet(PosScreen *pantalla) : BottomSheet(pantalla), m_pantalla(pantalla)
{
    setObjectName(u"hojaCarrito"_s);
    setHeightFactor(0.88);
    QVBoxLayout *body = bodyLayout();
    body->setSpacing(12);

    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(Iconos::baldosa(Icono::Carrito, 22, AppTheme::primario(), 40, 12, panel()));
    auto *titulos = new QVBoxLayout;
    titulos->setSpacing(0);
    titulos->addWidget(hojaTexto(u"Carrito de Compra"_s, 18, 800, AppTheme::textoPrincipal(), panel()));
    m_conteo = hojaTexto({}, 12, 500, AppTheme::textoSecundario(), panel());
    m_conteo->setObjectName(u"conteoHojaCarrito"_s);
    titulos->addWidget(m_conteo);
    header->addLayout(titulos, 1);
    m_vaciar = new QPushButton(Iconos::icon(Icono::Eliminar, 18, AppTheme::error()), u"Vaciar"_s, panel());
    m_vaciar->setObjectName(u"btnVaciarHoja"_s);
    m_vaciar->setProperty("variante", u"texto"_s);
    m_vaciar->setCursor(Qt::PointingHandCursor);
    m_vaciar->setStyleSheet(u"QPushButton { color: %1; min-width: 0px; }"_s.arg(AppTheme::error().name()));
    connect(m_vaciar, &QPushButton::clicked, this, [this] {
        m_pantalla->_vaciarCarrito();
        accept();
    });
    header->addWidget(m_vaciar);
    auto *cerrar = hojaBotonIcono(Icono::Cerrar, AppTheme::textoSecundario(), u"Cerrar"_s, u"btnCerrarHoja"_s, panel());
    connect(cerrar, &QToolButton::clicked, this, &QDialog::reject);
    header->addWidget(cerrar);
    body->addLayout(header);

    // The order of the pages matters: refrescar selects them by index, 0 for the empty notice and
    // 1 for the list.
    m_pila = new QStackedWidget(panel());
    auto *vacio = new QWidget(m_pila);
    auto *vacioLayout = new QVBoxLayout(vacio);
    vacioLayout->addStretch();
    vacioLayout->addWidget(Iconos::etiqueta(Icono::CarritoVacio, 44, AppTheme::lineaFina(), vacio), 0, Qt::AlignCenter);
    vacioLayout->addWidget(hojaTexto(u"No hay artículos en el carrito"_s, 14, 600, AppTheme::textoSecundario(), vacio), 0,
                           Qt::AlignCenter);
    vacioLayout->addStretch();
    m_pila->addWidget(vacio);
    auto *scroll = new QScrollArea(m_pila);
    scroll->setObjectName(u"listaHojaCarrito"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(u"QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"_s);
    auto *lista = new QWidget;
    m_tarjetas = new QVBoxLayout(lista);
    m_tarjetas->setContentsMargins(0, 0, 0, 0);
    m_tarjetas->setSpacing(10);
    // This stretch stays as the last item of the list and pushes the cards to the top. Cards go in
    // before it, and refrescar counts on it being there.
    m_tarjetas->addStretch();
    scroll->setWidget(lista);
    m_pila->addWidget(scroll);
    body->addWidget(m_pila, 1);

    auto *totales = new QFrame(panel());
    totales->setObjectName(u"totalesHojaCarrito"_s);
    totales->setStyleSheet(u"QFrame#totalesHojaCarrito { background: %1; border: 1px solid %2; border-radius: 14px; }"_s
                               .arg(AppTheme::verdeClaro().name(), AppTheme::menta().name()));
    auto *grid = new QGridLayout(totales);
    grid->setContentsMargins(16, 12, 16, 12);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(2);
    grid->addWidget(hojaTexto(u"TOTAL DE LA VENTA"_s, 12, 800, AppTheme::primario(), totales), 0, 0);
    m_articulos = hojaTexto({}, 12, 500, AppTheme::textoSecundario(), totales);
    m_articulos->setObjectName(u"articulosHojaCarrito"_s);
    grid->addWidget(m_articulos, 1, 0);
    m_total = hojaTexto({}, 24, 800, AppTheme::primario(), totales);
    m_total->setObjectName(u"totalHojaCarrito"_s);
    // The total spans the first two rows at the right, beside the title and the article count.
    // Rows 2 to 4 hold the subtotal, discount and advance, which refrescar hides when they do not
    // apply.
    grid->addWidget(m_total, 0, 1, 2, 1, Qt::AlignRight | Qt::AlignVCenter);
    m_subtotal = hojaTexto({}, 12, 500, AppTheme::textoSecundario(), totales);
    m_subtotal->setObjectName(u"subtotalHojaCarrito"_s);
    grid->addWidget(m_subtotal, 2, 0, 1, 2);
    m_descuento = hojaTexto({}, 12, 600, AppTheme::secundario(), totales);
    m_descuento->setObjectName(u"descuentoHojaCarrito"_s);
    grid->addWidget(m_descuento, 3, 0, 1, 2);
    m_anticipo = hojaTexto({}, 12, 600, AppTheme::secundario(), totales);
    m_anticipo->setObjectName(u"anticipoHojaCarrito"_s);
    grid->addWidget(m_anticipo, 4, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    body->addWidget(totales);

    auto *botones = new QHBoxLayout;
    botones->setSpacing(10);
    auto *seguir = new QPushButton(u"Seguir Comprando"_s, panel());
    seguir->setObjectName(u"btnSeguirComprando"_s);
    seguir->setProperty("variante", u"outlined"_s);
    seguir->setCursor(Qt::PointingHandCursor);
    seguir->setMinimumHeight(46);
    connect(seguir, &QPushButton::clicked, this, &QDialog::reject);
    botones->addWidget(seguir, 1);
    m_cobrar = new QPushButton(panel());
    m_cobrar->setObjectName(u"btnCobrarHoja"_s);
    m_cobrar->setIcon(Iconos::icon(Icono::Pagos, 20, AppTheme::sobrePrimario()));
    m_cobrar->setCursor(Qt::PointingHandCursor);
    m_cobrar->setMinimumHeight(46);
    connect(m_cobrar, &QPushButton::clicked, this, [this] {
        // The screen is held by a guarded pointer of its own, so the delayed call does not depend
        // on this sheet still existing. The timer's context is the screen for the same reason.
        QPointer<PosScreen> pantalla(m_pantalla);
        accept();
        // After this sheet is gone, so the payment sheet stands alone over the screen.
        QTimer::singleShot(0, pantalla, [pantalla] {
            if (pantalla)
                pantalla->_mostrarModalCobro();
        });
    });
    botones->addWidget(m_cobrar, 1);
    body->addLayout(botones);
    refrescar();
}

// Builds the card of one line from the cart as it is now. The index must be below the number of
// lines, as it is not checked here. The reference to the line is used only while building; the
// buttons keep the index instead, since a change to the cart could leave a reference dangling.
QWidget *PosCarritoSheet::tarjeta(qsizetype indice)
{
    const PosItem &item = m_pantalla->estado().carrito().lineas()[indice];
    auto *card = new QFrame;
    card->setObjectName(u"tarjetaCarrito"_s);
    card->setStyleSheet(u"QFrame#tarjetaCarrito { background: white; border: 1px solid %1; border-radius: 14px; }"_s.arg(
        AppTheme::lineaFina().name()));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    // There may be no thumbnail for a line; then the texts start at the card's left edge.
    if (QLabel *foto = m_pantalla->miniaturaLinea(item, 38, card))
        row->addWidget(foto, 0, Qt::AlignTop);

    auto *textos = new QVBoxLayout;
    textos->setSpacing(3);
    auto *clave = hojaTexto(item.clave, 10, 700, AppTheme::textoSecundario(), card);
    clave->setObjectName(u"claveTarjeta"_s);
    clave->setFixedHeight(20);
    // Replaces the plain style set by hojaTexto, giving the key its own background and border. The
    // fixed height above keeps the chip even from card to card.
    clave->setStyleSheet(u"QLabel { color: %1; background: %2; border: 1px solid %3; border-radius: 5px; "
                         "padding: 1px 6px; }"_s.arg(AppTheme::textoSecundario().name(),
                                                    AppTheme::superficieSuave().name(), AppTheme::lineaFina().name()));
    textos->addWidget(clave, 0, Qt::AlignLeft);
    auto *descripcion = new EtiquetaDosLineas(item.descripcion, card);
    descripcion->setObjectName(u"descripcionTarjeta"_s);
    // Set before the card is laid out, so the first wrapping in resizeEvent already measures with
    // this font.
    descripcion->setFont(AppTheme::fuente(14, 700));
    descripcion->setStyleSheet(u"color: %1; background: transparent; border: none;"_s.arg(
        AppTheme::textoPrincipal().name()));
    textos->addWidget(descripcion);
    // A service shows no stock. For goods the fraction is dropped and not rounded, so 3.7 in stock
    // reads as 3 available and no piece is announced that is not whole.
    const QString extra =
        item.esServicio ? u"· Servicio"_s
                        : u"(Disp: %1)"_s.arg(ConteoTexto::conteo(qint64(std::trunc(item.stock)), u"pza"_s, u"pzas"_s));
    auto *precio = hojaTexto(FormatoMx::moneda(item.precio) + u" c/u  "_s + extra, 12, 500, AppTheme::textoSecundario(),
                         card);
    precio->setObjectName(u"precioTarjeta"_s);
    textos->addWidget(precio);

    auto *acciones = new QHBoxLayout;
    acciones->setSpacing(4);
    // Both this button and the minus button can take away the last line. Each then looks at the
    // cart again and closes the sheet if nothing is left to show.
    auto *eliminar =
        hojaBotonIcono(Icono::Eliminar, AppTheme::error(), u"Remover del carrito"_s, u"btnEliminarTarjeta"_s, card);
    const int i = int(indice);
    connect(eliminar, &QToolButton::clicked, this, [this, i] {
        m_pantalla->_eliminarDelCarrito(i, false);
        if (m_pantalla->estado().carrito().vacio())
            accept();
    });
    acciones->addWidget(eliminar);
    acciones->addStretch();
    auto *menos = hojaBotonIcono(Icono::Quitar, AppTheme::primario(), u"Quitar uno"_s, u"btnMenosTarjeta"_s, card);
    connect(menos, &QToolButton::clicked, this, [this, i] {
        m_pantalla->_modificarCantidad(i, -1);
        if (m_pantalla->estado().carrito().vacio())
            accept();
    });
    acciones->addWidget(menos);
    // The quantity is only a label: it changes through the buttons at its sides, one unit at a
    // time, and shows the new figure when the card is rebuilt.
    auto *cantidad = hojaTexto(CarritoPos::textoCantidad(item.cantidad), 15, 800, AppTheme::textoPrincipal(), card);
    cantidad->setObjectName(u"cantidadTarjeta"_s);
    cantidad->setMinimumWidth(28);
    cantidad->setAlignment(Qt::AlignCenter);
    acciones->addWidget(cantidad);
    auto *mas = hojaBotonIcono(Icono::Agregar, AppTheme::primario(), u"Agregar uno"_s, u"btnMasTarjeta"_s, card);
    connect(mas, &QToolButton::clicked, this, [this, i] { m_pantalla->_modificarCantidad(i, 1); });
    acciones->addWidget(mas);
    textos->addLayout(acciones);
    row->addLayout(textos, 1);

    auto *montos = new QVBoxLayout;
    montos->setSpacing(0);
    montos->addWidget(hojaTexto(u"Subtotal"_s, 11, 500, AppTheme::textoSugerencia(), card), 0, Qt::AlignRight);
    // The amount comes from VentaTotales in centavos and is not worked out here from the price
    // shown, which keeps the arithmetic of money out of the widgets.
    auto *importe = hojaTexto(hojaPesos(VentaTotales::importe(CarritoPos::lineaVenta(item))), 15, 800, AppTheme::primario(), card);
    importe->setObjectName(u"importeTarjeta"_s);
    montos->addWidget(importe, 0, Qt::AlignRight);
    montos->addStretch();
    row->addLayout(montos);
    return card;
}

// Brings the whole sheet in line with the screen's state. Nothing is compared with what was shown
// before, so it can be called after any kind of change, and calling it twice gives the same
// result.
void PosCarritoSheet::refrescar()
{
    const PosEstado &estado = m_pantalla->estado();
    const TotalesVenta t = estado.totales();
    const CarritoPos &carrito = estado.carrito();
    m_conteo->setText(ConteoTexto::conteo(CarritoPos::textoCantidad(t.articulos), u"artículo seleccionado"_s,
                                          u"artículos seleccionados"_s));
    m_vaciar->setVisible(!carrito.vacio());
    // Takes items from the front until only the stretch remains. A layout item does not own its
    // widget, so the card and the item are deleted separately.
    while (m_tarjetas->count() > 1) {
        QLayoutItem *item = m_tarjetas->takeAt(0);
        delete item->widget();
        delete item;
    }
    for (qsizetype i = 0; i < carrito.lineas().size(); ++i)
        m_tarjetas->insertWidget(m_tarjetas->count() - 1, tarjeta(i));
    m_pila->setCurrentIndex(carrito.vacio() ? 0 : 1);

    m_articulos->setText(ConteoTexto::conteo(CarritoPos::textoCantidad(t.articulos), u"artículo"_s, u"artículos"_s) +
                         u" en mostrador"_s);
    m_total->setText(hojaPesos(t.total));
    const bool conDescuento = t.descuento > 0;
    // The subtotal appears only when a discount or an advance explains why the total differs. With
    // no discount and an advance of 5000 centavos, the subtotal and the advance of 50 pesos are
    // shown and the discount stays hidden.
    m_subtotal->setVisible(conDescuento || t.anticipo > 0);
    m_subtotal->setText(u"Subtotal: %1"_s.arg(hojaPesos(t.subtotal)));
    m_descuento->setVisible(conDescuento);
    // Both values go in with a single arg call, so the text of the first is not searched for place
    // markers. The percent sign after %1 is literal.
    m_descuento->setText(u"Descuento cliente (%1%): -%2"_s.arg(PosEstado::textoPorcentaje(estado.descuentoPorcentaje()),
                                                               hojaPesos(t.descuento)));
    m_anticipo->setVisible(t.anticipo > 0);
    m_anticipo->setText(u"Anticipo de la orden: -%1"_s.arg(hojaPesos(t.anticipo)));
    m_cobrar->setText(u"Cobrar (%1)"_s.arg(hojaPesos(t.total)));
    // What counts is having lines, not the amount: a cart whose total comes to zero can still go
    // on to payment.
    m_cobrar->setEnabled(!carrito.vacio());
}
