// The sale screen's cart: its side panel, the floating bar and the cart's lines.

#include "features/tienda_pos/presentation/pos_screen.h"

#include "features/tienda_pos/presentation/pos_screen_estilo.h"

#include "database/database_helper.h"
#include "database/ventas/venta_totales.h"
#include "features/clientes/presentation/clientes_list_screen.h"
#include "features/configuracion/presentation/configuracion_general_screen.h"
#include "features/tienda_pos/presentation/caja_movimiento_dialog.h"
#include "features/tienda_pos/presentation/corte_caja_dialog.h"
#include "features/tienda_pos/presentation/pos_carrito_sheet.h"
#include "features/tienda_pos/presentation/pos_catalogo_vista.h"
#include "features/tienda_pos/presentation/ventas_historial_screen.h"
#include "features/tienda_pos/services/miniaturas_producto.h"
#include "theme/app_theme.h"
#include "utils/conteo_texto.h"
#include "utils/dinero.h"
#include "utils/formato_mx.h"
#include "widgets/app_bar.h"
#include "widgets/etiqueta_elidida.h"
#include "widgets/iconos.h"
#include "widgets/campo_busqueda.h"
#include "widgets/snack_bar.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>
#include <tuple>

using namespace Qt::Literals::StringLiterals;
using namespace PosEstilo;

// Builds the cart side panel once: heading, a two-page stack, the totals and the two action
// buttons. It fills in no cart data; it keeps pointers to the labels, buttons and line layout in
// members, and actualizarCarrito writes the current state through them. That method dereferences
// those pointers without checks, so this builder and _buildFloatingCartBar must both have run
// before the first redraw.
QWidget *PosScreen::_buildCarritoPanel()
{
    auto *panel = new QFrame(m_contenido);
    panel->setObjectName(u"panelCarrito"_s);
    panel->setStyleSheet(u"QFrame#panelCarrito { background: %1; }"_s.arg(AppTheme::superficie().name()));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 14, 16, 16);
    column->setSpacing(10);
    auto *cabecera = new QHBoxLayout;
    cabecera->addWidget(texto(u"Carrito de Venta"_s, 17, 700, AppTheme::textoPrincipal(), panel), 1);
    m_vaciarCarrito = new QPushButton(u"Vaciar"_s, panel);
    m_vaciarCarrito->setObjectName(u"btnVaciarCarrito"_s);
    m_vaciarCarrito->setProperty("variante", u"texto"_s);
    m_vaciarCarrito->setCursor(Qt::PointingHandCursor);
    m_vaciarCarrito->setStyleSheet(u"QPushButton { color: %1; min-width: 0px; }"_s.arg(AppTheme::error().name()));
    connect(m_vaciarCarrito, &QPushButton::clicked, this, &PosScreen::_vaciarCarrito);
    cabecera->addWidget(m_vaciarCarrito);
    column->addLayout(cabecera);

    // Page order matters: the empty message is added first and the scrolling list second, because
    // actualizarCarrito switches between them by index, 0 for an empty cart and 1 otherwise.
    auto *pila = new QStackedWidget(panel);
    m_carritoVacio = new QWidget(pila);
    m_carritoVacio->setObjectName(u"carritoVacio"_s);
    auto *vacio = new QVBoxLayout(m_carritoVacio);
    vacio->addStretch();
    vacio->addWidget(Iconos::etiqueta(Icono::Carrito, 48, AppTheme::lineaFina(), m_carritoVacio), 0, Qt::AlignCenter);
    vacio->addWidget(texto(u"El carrito está vacío"_s, 15, 600, AppTheme::textoSecundario(), m_carritoVacio), 0,
                     Qt::AlignCenter);
    vacio->addWidget(texto(u"Selecciona productos para vender"_s, 12, 400, AppTheme::textoSugerencia(), m_carritoVacio),
                     0, Qt::AlignCenter);
    vacio->addStretch();
    pila->addWidget(m_carritoVacio);

    m_scrollCarrito = new QScrollArea(pila);
    m_scrollCarrito->setObjectName(u"listaCarrito"_s);
    m_scrollCarrito->setFrameShape(QFrame::NoFrame);
    m_scrollCarrito->setWidgetResizable(true);
    m_scrollCarrito->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent because setWidget below hands it to the scroll area, which then
    // owns it and deletes it.
    auto *lineas = new QWidget;
    lineas->setObjectName(u"lineasCarrito"_s);
    // QScrollArea turns on background filling for the widget it is given, so the transparent rule,
    // together with the viewport setting below, lets the panel colour show behind the lines. The
    // object name in the selector keeps the rule from reaching the child widgets.
    lineas->setStyleSheet(u"QWidget#lineasCarrito { background: transparent; }"_s);
    m_scrollCarrito->viewport()->setAutoFillBackground(false);
    m_lineasCarrito = new QVBoxLayout(lineas);
    m_lineasCarrito->setContentsMargins(0, 0, 0, 0);
    m_lineasCarrito->setSpacing(0);
    // This trailing stretch stays in the layout for good. It pushes the lines to the top when they
    // don't fill the height, and actualizarCarrito relies on it being the last item, both when it
    // clears the old lines and when it inserts new ones.
    m_lineasCarrito->addStretch();
    m_scrollCarrito->setWidget(lineas);
    pila->addWidget(m_scrollCarrito);
    // The stretch factor gives the stack all spare height, so the totals and buttons stay at the
    // bottom of the panel however many lines there are.
    column->addWidget(pila, 1);

    auto *linea = new QFrame(panel);
    linea->setFixedHeight(1);
    linea->setStyleSheet(u"background: %1;"_s.arg(AppTheme::lineaFina().name()));
    column->addWidget(linea);
    // The discount and deposit labels start without text; actualizarCarrito fills them and shows
    // each one only while its amount is above zero.
    m_descuentoCarrito = texto({}, 12, 500, AppTheme::secundario(), panel);
    m_descuentoCarrito->setObjectName(u"descuentoCarrito"_s);
    column->addWidget(m_descuentoCarrito);
    m_anticipoCarrito = texto({}, 12, 500, AppTheme::secundario(), panel);
    m_anticipoCarrito->setObjectName(u"anticipoCarrito"_s);
    column->addWidget(m_anticipoCarrito);
    auto *total = new QHBoxLayout;
    total->addWidget(texto(u"Total:"_s, 16, 700, AppTheme::textoPrincipal(), panel));
    total->addStretch();
    m_totalCarrito = texto(FormatoMx::moneda(0), 20, 800, AppTheme::primario(), panel);
    m_totalCarrito->setObjectName(u"totalCarrito"_s);
    total->addWidget(m_totalCarrito);
    column->addLayout(total);

    auto *botones = new QHBoxLayout;
    botones->setSpacing(8);
    m_revisarCarrito = new QPushButton(u"Revisar Carrito"_s, panel);
    m_revisarCarrito->setObjectName(u"btnRevisarCarrito"_s);
    m_revisarCarrito->setProperty("variante", u"outlined"_s);
    m_revisarCarrito->setCursor(Qt::PointingHandCursor);
    m_revisarCarrito->setMinimumHeight(44);
    connect(m_revisarCarrito, &QPushButton::clicked, this, &PosScreen::_mostrarModalCarrito);
    botones->addWidget(m_revisarCarrito, 1);
    // Built with an icon and no text, since the caption carries the article count and is rewritten
    // on every redraw.
    m_cobrarCarrito = new QPushButton(Iconos::icon(Icono::Pagos, 20, AppTheme::sobrePrimario()), {}, panel);
    m_cobrarCarrito->setObjectName(u"btnCobrarCarrito"_s);
    m_cobrarCarrito->setCursor(Qt::PointingHandCursor);
    m_cobrarCarrito->setMinimumHeight(44);
    connect(m_cobrarCarrito, &QPushButton::clicked, this, &PosScreen::_mostrarModalCobro);
    botones->addWidget(m_cobrarCarrito, 1);
    column->addLayout(botones);
    return panel;
}

// Builds the compact bar that shows the article count and total and opens the cart sheet. Its two
// labels mirror figures of the side panel, and actualizarCarrito updates both places from the same
// totals so they can't disagree.
QWidget *PosScreen::_buildFloatingCartBar()
{
    auto *barra = new QFrame(m_contenido);
    barra->setObjectName(u"barraCarritoFlotante"_s);
    barra->setStyleSheet(
        u"QFrame#barraCarritoFlotante { background: %1; border-radius: 16px; }"_s.arg(AppTheme::primario().name()));
    auto *row = new QHBoxLayout(barra);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(12);
    row->addWidget(Iconos::etiqueta(Icono::Carrito, 26, AppTheme::sobrePrimario(), barra));
    auto *textos = new QVBoxLayout;
    textos->setSpacing(0);
    m_flotanteArticulos = texto({}, 13, 600, AppTheme::menta(), barra);
    m_flotanteArticulos->setObjectName(u"articulosFlotante"_s);
    m_flotanteTotal = texto({}, 18, 800, AppTheme::sobrePrimario(), barra);
    m_flotanteTotal->setObjectName(u"totalFlotante"_s);
    textos->addWidget(m_flotanteArticulos);
    textos->addWidget(m_flotanteTotal);
    row->addLayout(textos, 1);
    auto *ver = new QPushButton(u"Ver Carrito"_s, barra);
    ver->setObjectName(u"btnVerCarrito"_s);
    ver->setCursor(Qt::PointingHandCursor);
    ver->setStyleSheet(
        u"QPushButton { background: %1; color: %2; border: none; border-radius: 12px; "
        "min-height: 38px; min-width: 0px; padding: 0px 16px; font-size: 14px; font-weight: 700; }"_s.arg(
            AppTheme::sobrePrimario().name(), AppTheme::primario().name()));
    connect(ver, &QPushButton::clicked, this, &PosScreen::_mostrarModalCarrito);
    row->addWidget(ver);
    // Starts hidden, so a bar with blank labels isn't shown; colocarBarraFlotante is called after
    // each redraw has filled in the texts.
    barra->hide();
    return barra;
}

namespace {
// Gives the buttons of a cart line one shared size and look. The caller connects the click,
// because the action depends on the index of the line.
QToolButton *botonLinea(Icono icono, const QColor &color, const QString &tip, const QString &nombre, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nombre);
    b->setIcon(Iconos::icon(icono, 16, color));
    b->setIconSize(QSize(16, 16));
    b->setToolTip(tip);
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoRaise(true);
    b->setFixedSize(26, 26);
    return b;
}
} // namespace

// Returns a new label owned by `parent`, or null when the item has no photo or its photo gives no
// image URL, so callers must test the result before adding it to a layout. A non-null result may
// still show only the placeholder icon.
QLabel *PosScreen::miniaturaLinea(const PosItem &item, int lado, QWidget *parent)
{
    if (!item.foto || DatabaseHelper::construirUrlImagen(*item.foto).isEmpty())
        return nullptr;
    auto *foto = new QLabel(parent);
    foto->setObjectName(u"fotoLinea"_s);
    foto->setFixedSize(lado, lado);
    foto->setAlignment(Qt::AlignCenter);
    foto->setStyleSheet(
        u"QLabel { background: %1; border-radius: 6px; border: none; }"_s.arg(AppTheme::superficieSuave().name()));
    const QImage imagen = m_miniaturas->miniatura(*item.foto);
    if (imagen.isNull()) {
        // Loading or no image: the box icon; the cart is redrawn when the thumbnail is ready.
        Iconos::pintarEn(foto, Icono::Inventario, lado / 2, AppTheme::textoSugerencia());
    } else {
        // Scales to physical pixels, then tags the pixmap with the ratio so it draws at its
        // logical size. With `lado` 36 on a screen of ratio 2 the target is 72 x 72; a 200 x 100
        // image becomes 144 x 72, covering the square, and the centred label cuts off the sides.
        // Without the ratio tag it would be drawn twice as large.
        const qreal escala = foto->devicePixelRatioF();
        QPixmap pixmap = QPixmap::fromImage(imagen).scaled(QSize(lado, lado) * escala, Qt::KeepAspectRatioByExpanding,
                                                           Qt::SmoothTransformation);
        pixmap.setDevicePixelRatio(escala);
        foto->setPixmap(pixmap);
    }
    return foto;
}

// Redraws everything that depends on the cart: the lines, the panel totals, the button states, the
// floating bar and the cart sheet if one exists. Lines are thrown away and rebuilt, not patched,
// so any change to the cart must be followed by this call or the screen keeps showing old data.
void PosScreen::actualizarCarrito()
{
    const CarritoPos &carrito = m_estado.carrito();
    // Stops at one item to spare the trailing stretch: with three lines the count is 4 and three
    // items are taken. takeAt only detaches the layout item, so the widget and the item each have
    // to be deleted; deleting the row widget also deletes its labels and buttons.
    while (m_lineasCarrito->count() > 1) {
        QLayoutItem *item = m_lineasCarrito->takeAt(0);
        delete item->widget();
        delete item;
    }
    QWidget *contenedor = m_scrollCarrito->widget();
    for (qsizetype i = 0; i < carrito.lineas().size(); ++i) {
        const PosItem &item = carrito.lineas()[i];
        const int indice = int(i);
        auto *fila = new QFrame(contenedor);
        fila->setObjectName(u"lineaCarrito"_s);
        fila->setStyleSheet(
            u"QFrame#lineaCarrito { border-bottom: 1px solid %1; }"_s.arg(AppTheme::lineaFina().name()));
        auto *row = new QHBoxLayout(fila);
        row->setContentsMargins(0, 8, 0, 8);
        row->setSpacing(6);
        if (QLabel *foto = miniaturaLinea(item, 36, fila))
            row->addWidget(foto);
        auto *textos = new QVBoxLayout;
        textos->setSpacing(2);
        // The description can be shortened to the space left, while the stretch given to the text
        // column lets it take whatever width the buttons and amount don't use.
        auto *descripcion = new EtiquetaElidida(item.descripcion, fila);
        descripcion->setObjectName(u"descripcionLinea"_s);
        descripcion->setFont(AppTheme::fuente(13, 600));
        textos->addWidget(descripcion);
        auto *detalle = texto(FormatoMx::moneda(item.precio) + u" c/u"_s, 12, 500, AppTheme::textoSecundario(), fila);
        detalle->setObjectName(u"detalleLinea"_s);
        textos->addWidget(detalle);
        row->addLayout(textos, 1);
        auto *menos = botonLinea(Icono::Quitar, AppTheme::primario(), u"Quitar uno"_s, u"btnMenosLinea"_s, fila);
        connect(menos, &QToolButton::clicked, this, [this, indice] { _modificarCantidad(indice, -1); });
        row->addWidget(menos);
        auto *cantidad = texto(CarritoPos::textoCantidad(item.cantidad), 13, 700, AppTheme::textoPrincipal(), fila);
        cantidad->setObjectName(u"cantidadLinea"_s);
        // A minimum width keeps the minus and plus buttons from shifting as short quantities
        // change.
        cantidad->setMinimumWidth(22);
        cantidad->setAlignment(Qt::AlignCenter);
        row->addWidget(cantidad);
        auto *mas = botonLinea(Icono::Agregar, AppTheme::primario(), u"Agregar uno"_s, u"btnMasLinea"_s, fila);
        connect(mas, &QToolButton::clicked, this, [this, indice] { _modificarCantidad(indice, 1); });
        row->addWidget(mas);
        // The amount comes from VentaTotales, applied to the line in its sale form, instead of
        // multiplying price by quantity here; the rounding rules therefore stay in one place,
        // outside the screen.
        auto *importe = texto(FormatoMx::moneda(Dinero::aPesos(VentaTotales::importe(CarritoPos::lineaVenta(item)))),
                              13, 700, AppTheme::textoPrincipal(), fila);
        importe->setObjectName(u"importeLinea"_s);
        // A fixed width with right alignment makes the amounts line up as a column from row to
        // row.
        importe->setFixedWidth(75);
        importe->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(importe);
        auto *eliminar =
            botonLinea(Icono::Eliminar, AppTheme::error(), u"Remover producto"_s, u"btnEliminarLinea"_s, fila);
        connect(eliminar, &QToolButton::clicked, this, [this, indice] { _eliminarDelCarrito(indice); });
        row->addWidget(eliminar);
        // Inserting just before the stretch keeps the cart's own order: with two rows present the
        // count is 3, so the next row goes in at position 2.
        m_lineasCarrito->insertWidget(m_lineasCarrito->count() - 1, fila);
    }
    // The stack has no member of its own and is reached as the parent of the empty page. The
    // unchecked cast holds only while that page remains a direct child of the QStackedWidget;
    // wrapping it in another widget would break it.
    auto *pila = static_cast<QStackedWidget *>(m_carritoVacio->parentWidget());
    pila->setCurrentIndex(carrito.vacio() ? 0 : 1);
    const TotalesVenta t = m_estado.totales();
    m_descuentoCarrito->setVisible(t.descuento > 0);
    // Both values go in through a single arg call, which replaces the markers in one pass, so
    // nothing inside the first value can be mistaken for a marker. The percent sign after %1 is
    // printed as it is.
    m_descuentoCarrito->setText(u"Descuento cliente (%1%): -%2"_s.arg(
        PosEstado::textoPorcentaje(m_estado.descuentoPorcentaje()), FormatoMx::moneda(t.descuentoPesos())));
    m_anticipoCarrito->setVisible(t.anticipo > 0);
    m_anticipoCarrito->setText(u"Anticipo de la orden: -%1"_s.arg(FormatoMx::moneda(t.anticipoPesos())));
    const QString total = FormatoMx::moneda(t.totalPesos());
    m_totalCarrito->setText(total);
    m_vaciarCarrito->setVisible(!carrito.vacio());
    m_revisarCarrito->setEnabled(!carrito.vacio());
    m_cobrarCarrito->setEnabled(!carrito.vacio());
    m_cobrarCarrito->setText(u"Cobrar (%1)"_s.arg(CarritoPos::textoCantidad(t.articulos)));

    m_flotanteArticulos->setText(
        ConteoTexto::conteo(CarritoPos::textoCantidad(t.articulos), u"artículo"_s, u"artículos"_s));
    m_flotanteTotal->setText(total);
    colocarBarraFlotante();
    // The sheet shows the same cart, so it is refreshed along with the panel. The QPointer turns
    // null once the sheet is destroyed, which makes this check enough after it has been closed.
    if (m_hojaCarrito)
        m_hojaCarrito->refrescar();
}

// Passes the step, -1 or 1 from the line buttons, to the state object, which decides whether it is
// allowed. A non-empty answer is the reason for refusal: it is shown to the user and the redraw is
// skipped. An empty answer means the step was accepted.
void PosScreen::_modificarCantidad(int indice, int paso)
{
    const QString rechazo = m_estado.modificarCantidad(indice, paso);
    if (!rechazo.isEmpty()) {
        SnackBar::show(this, rechazo, kAmbar, 2000, Iconos::glifo(Icono::Advertencia));
        return;
    }
    actualizarCarrito();
}

void PosScreen::_eliminarDelCarrito(int indice, bool avisar)
{
    // An empty result means nothing was removed, so there is neither a redraw nor a message.
    // Otherwise the optional holds its own PosItem, which is why the description can still be read
    // for the message after the redraw has deleted the row.
    const std::optional<PosItem> quitada = m_estado.carrito().eliminar(indice);
    if (!quitada)
        return;
    actualizarCarrito();
    if (avisar)
        SnackBar::show(this, u"Se removió \"%1\" del carrito"_s.arg(quitada->descripcion), QColor(0x32, 0x32, 0x32),
                       1000);
}

// Empties the cart at once, with no confirmation or message here. The redraw then switches to the
// empty page, hides this button and disables the review and charge buttons.
void PosScreen::_vaciarCarrito()
{
    m_estado.carrito().vaciar();
    actualizarCarrito();
}

// Opens the cart sheet, or explains why not when the cart is empty. The panel's review button is
// disabled in that case, but the check is made here as well so that it holds for every caller.
void PosScreen::_mostrarModalCarrito()
{
    if (m_estado.carrito().vacio()) {
        SnackBar::show(this, u"El carrito está vacío. Agrega productos del catálogo para continuar."_s,
                       QColor(0x32, 0x32, 0x32), 4000);
        return;
    }
    // Visibility is tested as well as the pointer because a sheet that deletes itself on close is
    // destroyed a little later: for a moment the pointer is still set while the sheet is hidden.
    // Testing the pointer alone would ignore a request to reopen it in that interval.
    if (m_hojaCarrito && m_hojaCarrito->isVisible())
        return;
    m_hojaCarrito = new PosCarritoSheet(this);
    // The sheet is deleted when closed and a new one is made on each opening, so closed sheets
    // don't pile up as children of the screen.
    m_hojaCarrito->setAttribute(Qt::WA_DeleteOnClose);
    m_hojaCarrito->open();
}
