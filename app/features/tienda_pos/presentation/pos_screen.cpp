/*
 * Assembles the counter sale page: the catalogue with its link banner, customer bar, search and
 * categories, and the cart as a side panel or, in a narrow window, a floating bar. The data lives
 * in m_estado; a handler changes it there and then calls the actualizar methods of the parts
 * affected. _cargarProductos() fills the page after it is shown and runs again when the history or
 * settings page returns. Until the first load succeeds, m_cuerpo shows the progress or the failure
 * page. Adding a product gives the focus back to the search field, ready for the next code.
 */
#include "features/tienda_pos/presentation/pos_screen.h"

#include "features/tienda_pos/presentation/pos_screen_estilo.h"

#include "database/db_error.h"
#include "features/clientes/presentation/clientes_list_screen.h"
#include "features/configuracion/presentation/configuracion_general_screen.h"
#include "features/tienda_pos/presentation/caja_movimiento_dialog.h"
#include "features/tienda_pos/presentation/corte_caja_dialog.h"
#include "features/tienda_pos/presentation/pos_carrito_sheet.h"
#include "features/tienda_pos/presentation/pos_catalogo_vista.h"
#include "features/tienda_pos/presentation/ventas_historial_screen.h"
#include "features/tienda_pos/services/miniaturas_producto.h"
#include "navigation/page_stack.h"
#include "theme/app_theme.h"
#include "utils/dinero.h"
#include "widgets/app_bar.h"
#include "widgets/barra_categorias.h"
#include "widgets/circulo_progreso.h"
#include "widgets/etiqueta_elidida.h"
#include "widgets/iconos.h"
#include "widgets/lista_tarjetas.h"
#include "widgets/campo_busqueda.h"
#include "widgets/pulsable.h"
#include "widgets/snack_bar.h"
#include "widgets/pagina_desplazable.h"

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

namespace {
// Positions in m_cuerpo. They must match the order in which the constructor adds the pages:
// progress, failure, content.
constexpr int kPaginaCarga = 0;
constexpr int kPaginaFallo = 1;
constexpr int kPaginaContenido = 2;

// The rule is tied to one object name because QLabel is also a QFrame: a plain QFrame rule would
// draw the border around the labels inside the card too. The name passed must equal the widget's
// object name, or the style has no effect.
QString estiloTarjeta(const QString &nombre, const QColor &fondo, const QColor &borde, int radio = 12)
{
    return u"QFrame#%1 { background: %2; border: 1px solid %3; border-radius: %4px; }"_s.arg(
        nombre, fondo.name(), borde.name(), QString::number(radio));
}

} // namespace

namespace PosEstilo {

// The colour sits in the label's own style sheet, so changing it later means setting the whole
// sheet again, background included; actualizarCliente() does so.
QLabel *texto(const QString &t, double size, int weight, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(t, parent);
    label->setFont(AppTheme::fuente(size, weight));
    label->setStyleSheet(u"color: %1; background: transparent;"_s.arg(color.name()));
    return label;
}

} // namespace PosEstilo

// Builds all widgets without reading the catalogue. The builders take m_cuerpo and m_contenido as
// parents, so those are created before the calls that use them. Texts that depend on the state
// stay empty until the first load.
PosScreen::PosScreen(const Row &encabezado, const Rows &lineas, QWidget *parent)
    : QWidget(parent), m_encabezado(encabezado), m_lineas(lineas), m_estado(encabezado, lineas)
{
    setObjectName(u"posScreen"_s);
    fondoDePagina(this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBar = new AppBar(u"Punto de Venta · Mostrador"_s, this);
    m_appBar->setBackVisible(true);
    // Money into and out of the drawer, beside the cut.
    for (const auto &[tipo, icono, ayuda] :
         {std::tuple{u"entrada"_s, Icono::FlechaAbajo, u"📥 Entrada de Dinero / Fondo"_s},
          std::tuple{u"salida"_s, Icono::FlechaArriba, u"📤 Salida de Dinero / Gasto"_s}}) {
        auto *boton = new QPushButton(Iconos::icon(icono, 20, AppTheme::primario()), QString(), m_appBar);
        // tipo does double duty: it picks the object name here and is the value handed to the
        // dialog on a click.
        boton->setObjectName(tipo == u"entrada"_s ? u"btnEntradaDinero"_s : u"btnSalidaDinero"_s);
        boton->setToolTip(ayuda);
        boton->setCursor(Qt::PointingHandCursor);
        boton->setStyleSheet(u"QPushButton { background: transparent; border: none; border-radius: 16px; "
                             "min-height: 32px; min-width: 32px; padding: 0px; }"
                             "QPushButton:hover { background: %1; }"_s.arg(AppTheme::verdeClaro().name()));
        // The handler keeps its own copy of tipo, because the list the loop walks is gone by the
        // time anyone clicks.
        connect(boton, &QPushButton::clicked, this, [this, tipo = tipo] { abrirMovimientoCaja(tipo); });
        m_appBar->addAction(boton);
    }
    auto *corte =
        new QPushButton(Iconos::icon(Icono::Billetera, 18, AppTheme::primario()), u"Corte del Día"_s, m_appBar);
    corte->setObjectName(u"btnCorteDia"_s);
    corte->setCursor(Qt::PointingHandCursor);
    corte->setStyleSheet(
        u"QPushButton { background: %1; color: %2; border: none; border-radius: 16px; "
        "min-height: 32px; min-width: 0px; padding: 0px 14px; font-size: 13px; font-weight: 600; }"_s.arg(
            AppTheme::verdeClaro().name(), AppTheme::primario().name()));
    connect(corte, &QPushButton::clicked, this, &PosScreen::abrirCorteCaja);
    auto *historial = new QToolButton(m_appBar);
    historial->setObjectName(u"btnHistorialVentas"_s);
    historial->setIcon(Iconos::icon(Icono::Recibo, 22, AppTheme::primario()));
    historial->setIconSize(QSize(22, 22));
    historial->setToolTip(u"Tickets y cancelaciones"_s);
    historial->setCursor(Qt::PointingHandCursor);
    historial->setAutoRaise(true);
    connect(historial, &QToolButton::clicked, this, [this] {
        auto *pagina = new VentasHistorialScreen;
        // The history page gets this screen's ticket actions before it is shown.
        pagina->setAccionesTicket(m_acciones);
        // Cancellations and returns move stock: the catalogue is read again on the way back.
        PageStack::of(this)->push(pagina, this, [this](const QVariant &) { _cargarProductos(); });
    });
    m_appBar->addAction(historial);
    m_appBar->addAction(corte);
    column->addWidget(m_appBar);

    m_cuerpo = new QStackedWidget(this);
    m_cuerpo->addWidget(paginaCargando(m_cuerpo));
    m_cuerpo->addWidget(_buildCargaFallida());

    m_contenido = new QWidget(m_cuerpo);
    m_fila = new QHBoxLayout(m_contenido);
    m_fila->setContentsMargins(0, 0, 0, 0);
    m_fila->setSpacing(0);
    m_seccionCatalogo = _buildCatalogoSection();
    m_divisor = new QFrame(m_contenido);
    m_divisor->setObjectName(u"divisorCarrito"_s);
    m_divisor->setFixedWidth(1);
    m_divisor->setStyleSheet(u"background: %1;"_s.arg(AppTheme::lineaFina().name()));
    m_panelCarrito = _buildCarritoPanel();
    // Catalogue and cart share the width 65 to 35. elegirLayout() changes the first share when the
    // cart panel is hidden, and it finds the catalogue by its position 0 in this row.
    m_fila->addWidget(m_seccionCatalogo, 65);
    m_fila->addWidget(m_divisor);
    m_fila->addWidget(m_panelCarrito, 35);
    // Not added to m_fila: the bar lies over the catalogue and is placed by hand in
    // colocarBarraFlotante(). The cast relies on the builder returning a QFrame.
    m_barraFlotante = static_cast<QFrame *>(_buildFloatingCartBar());
    m_cuerpo->addWidget(m_contenido);
    column->addWidget(m_cuerpo, 1);
    m_cuerpo->setCurrentIndex(kPaginaCarga);

    // The first load runs once the page is on screen, behind its progress circle.
    QTimer::singleShot(0, this, &PosScreen::_cargarProductos);
}

PosScreen::~PosScreen() = default;

// The page shown when the first load fails. Its text is a default that _cargarProductos() replaces
// with the message of the actual error, and the retry button runs that same method again.
QWidget *PosScreen::_buildCargaFallida()
{
    auto *pagina = new QWidget(m_cuerpo);
    auto *layout = new QVBoxLayout(pagina);
    layout->addStretch();
    layout->addWidget(Iconos::etiqueta(Icono::ErrorContorno, 40, AppTheme::error(), pagina), 0, Qt::AlignCenter);
    m_cargaFallida =
        texto(u"No se pudo cargar el catálogo de productos."_s, 15, 600, AppTheme::textoPrincipal(), pagina);
    m_cargaFallida->setObjectName(u"textoCargaFallida"_s);
    m_cargaFallida->setAlignment(Qt::AlignCenter);
    m_cargaFallida->setWordWrap(true);
    layout->addWidget(m_cargaFallida);
    auto *reintentar =
        new QPushButton(Iconos::icon(Icono::Recargar, 18, AppTheme::sobrePrimario()), u"Reintentar"_s, pagina);
    reintentar->setObjectName(u"btnReintentar"_s);
    connect(reintentar, &QPushButton::clicked, this, &PosScreen::_cargarProductos);
    layout->addWidget(reintentar, 0, Qt::AlignCenter);
    layout->addStretch();
    return pagina;
}

// Joins the three parts of the product list: the model reads rows from m_estado, the delegate
// paints them and reports presses by row number, and the thumbnail service announces when a photo
// is ready.
QWidget *PosScreen::_buildCatalogoSection()
{
    auto *seccion = new QWidget(m_contenido);
    seccion->setObjectName(u"seccionCatalogo"_s);
    auto *column = new QVBoxLayout(seccion);
    column->setContentsMargins(16, 14, 16, 0);
    column->setSpacing(10);
    column->addWidget(_buildBannerVinculo());
    column->addWidget(_buildBarraClienteYTarifa());
    column->addWidget(_buildBuscador());
    column->addWidget(_buildBarraCategorias());

    m_listaOVacio = new QStackedWidget(seccion);
    // Asks for twice the side of the photo box on a card, 2 * 50 = 100, which leaves enough detail
    // for a screen with two pixels per unit.
    m_miniaturas = new MiniaturasProducto(2 * PosCatalogoDelegado::kLadoFoto, this);
    m_modelo = new PosCatalogoModelo(m_estado, this);
    m_delegado = new PosCatalogoDelegado(m_estado, *m_miniaturas, this);
    connect(m_miniaturas, &MiniaturasProducto::lista, m_modelo, &PosCatalogoModelo::fotoLista);
    // A second listener beside the model's, for the cart. The cart is refreshed only if one of its
    // lines uses that photo, and the search stops at the first match because one refresh is enough
    // for several lines with the same photo.
    connect(m_miniaturas, &MiniaturasProducto::lista, this, [this](const QString &referencia) {
        for (const PosItem &item : m_estado.carrito().lineas()) {
            if (item.foto == referencia) {
                actualizarCarrito();
                return;
            }
        }
    });
    m_lista = new QListView(m_listaOVacio);
    m_lista->setObjectName(u"listaProductos"_s);
    m_lista->setModel(m_modelo);
    m_lista->setItemDelegate(m_delegado);
    // The view measures one card and takes that size for the rest, which spares it a size query
    // per product. It holds as long as the delegate gives all rows the same size.
    m_lista->setUniformItemSizes(true);
    ListaTarjetas::preparar(m_lista);
    m_lista->setStyleSheet(u"QListView { background: transparent; }"_s);
    // The delegate knows rows, not products. The row is resolved at once, while it still refers to
    // the list as now filtered, and producto() returns the product by value.
    connect(m_delegado, &PosCatalogoDelegado::agregar, this,
            [this](int fila) { _agregarAlCarrito(m_modelo->producto(fila)); });
    connect(m_delegado, &PosCatalogoDelegado::verFoto, this,
            [this](int fila) { _mostrarModalDetalleFoto(m_modelo->producto(fila)); });
    // The list must be page 0 and the notice for no results page 1, since actualizarLista()
    // switches by number.
    m_listaOVacio->addWidget(m_lista);

    auto *vacio = new QWidget(m_listaOVacio);
    vacio->setObjectName(u"sinResultados"_s);
    auto *vacioLayout = new QVBoxLayout(vacio);
    vacioLayout->addStretch();
    vacioLayout->addWidget(Iconos::etiqueta(Icono::BuscarTachado, 48, AppTheme::textoSugerencia(), vacio), 0,
                           Qt::AlignCenter);
    vacioLayout->addWidget(texto(u"No se encontraron refacciones"_s, 15, 600, AppTheme::textoSecundario(), vacio), 0,
                           Qt::AlignCenter);
    // One part of stretch above and two below put the notice about a third of the way down the
    // free space.
    vacioLayout->addStretch(2);
    m_listaOVacio->addWidget(vacio);
    column->addWidget(m_listaOVacio, 1);
    return seccion;
}

// Built with empty texts and hidden; actualizarVinculo() fills and shows it when the sale is
// linked to a document with a folio.
QWidget *PosScreen::_buildBannerVinculo()
{
    m_banner = new QFrame(m_seccionCatalogo);
    m_banner->setObjectName(u"bannerVinculo"_s);
    m_banner->setStyleSheet(estiloTarjeta(u"bannerVinculo"_s, QColor(0xEF, 0xF6, 0xFF), QColor(0xBF, 0xDB, 0xFE)));
    auto *row = new QHBoxLayout(m_banner);
    row->setContentsMargins(14, 10, 10, 10);
    row->setSpacing(12);
    row->addWidget(Iconos::etiqueta(Icono::Documento, 24, QColor(0x1D, 0x4E, 0xD8), m_banner));
    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    m_bannerTitulo = texto({}, 14, 700, QColor(0x1E, 0x3A, 0x8A), m_banner);
    m_bannerTitulo->setObjectName(u"textoVinculo"_s);
    m_bannerCliente = texto({}, 12, 500, QColor(0x1E, 0x40, 0xAF), m_banner);
    m_bannerCliente->setObjectName(u"clienteVinculo"_s);
    m_bannerCliente->setWordWrap(true);
    m_bannerTitulo->setWordWrap(true);
    textos->addWidget(m_bannerTitulo);
    textos->addWidget(m_bannerCliente);
    row->addLayout(textos, 1);
    auto *desvincular = new QPushButton(u"Desvincular"_s, m_banner);
    desvincular->setObjectName(u"btnDesvincular"_s);
    desvincular->setProperty("variante", u"texto"_s);
    desvincular->setCursor(Qt::PointingHandCursor);
    desvincular->setStyleSheet(u"QPushButton { color: %1; min-width: 0px; }"_s.arg(AppTheme::error().name()));
    connect(desvincular, &QPushButton::clicked, this, &PosScreen::_desvincular);
    row->addWidget(desvincular);
    m_banner->hide();
    return m_banner;
}

// Shows who the sale is for. The name area and the button both open the customer selector, and the
// cross takes the customer off. actualizarCliente() shows either the button or the cross,
// depending on whether someone is registered.
QWidget *PosScreen::_buildBarraClienteYTarifa()
{
    auto *barra = new QFrame(m_seccionCatalogo);
    barra->setObjectName(u"barraCliente"_s);
    barra->setStyleSheet(estiloTarjeta(u"barraCliente"_s, AppTheme::superficie(), AppTheme::lineaFina()));
    auto *row = new QHBoxLayout(barra);
    row->setContentsMargins(12, 8, 10, 8);
    row->setSpacing(12);
    m_avatar = new QLabel(barra);
    m_avatar->setObjectName(u"avatarCliente"_s);
    m_avatar->setFixedSize(38, 38);
    m_avatar->setAlignment(Qt::AlignCenter);
    // A radius of 19 is half of the 38 pixel side, which makes the square label a circle.
    m_avatar->setStyleSheet(u"background: %1; border-radius: 19px;"_s.arg(AppTheme::verdeClaro().name()));
    row->addWidget(m_avatar);

    auto *area = new Pulsable([this] { _abrirSelectorClientes(); }, barra);
    area->setObjectName(u"areaCliente"_s);
    auto *textos = new QVBoxLayout(area);
    textos->setContentsMargins(0, 0, 0, 0);
    textos->setSpacing(1);
    auto *primera = new QHBoxLayout;
    primera->setSpacing(2);
    m_nombreCliente = new EtiquetaElidida({}, area);
    m_nombreCliente->setObjectName(u"nombreCliente"_s);
    m_nombreCliente->setFont(AppTheme::fuente(14, 700));
    m_nombreCliente->setStyleSheet(u"color: %1;"_s.arg(AppTheme::textoPrincipal().name()));
    primera->addWidget(m_nombreCliente, 1);
    primera->addWidget(Iconos::etiqueta(Icono::FlechaDesplegar, 20, AppTheme::textoSecundario(), area));
    textos->addLayout(primera);
    m_detalleCliente = texto({}, 12, 500, AppTheme::textoSecundario(), area);
    m_detalleCliente->setObjectName(u"detalleCliente"_s);
    textos->addWidget(m_detalleCliente);
    row->addWidget(area, 1);

    m_btnElegirCliente =
        new QPushButton(Iconos::icon(Icono::PersonaBuscar, 18, AppTheme::primario()), u"Cliente"_s, barra);
    m_btnElegirCliente->setObjectName(u"btnElegirCliente"_s);
    m_btnElegirCliente->setCursor(Qt::PointingHandCursor);
    m_btnElegirCliente->setStyleSheet(u"QPushButton { color: %1; background: %2; border: none; border-radius: 8px; "
                                      "min-height: 32px; min-width: 0px; padding: 0px 12px; font-size: 13px; }"_s.arg(
                                          AppTheme::primario().name(), AppTheme::verdeClaro().name()));
    connect(m_btnElegirCliente, &QPushButton::clicked, this, [this] { _abrirSelectorClientes(); });
    row->addWidget(m_btnElegirCliente);
    m_btnQuitarCliente = new QToolButton(barra);
    m_btnQuitarCliente->setObjectName(u"btnQuitarCliente"_s);
    m_btnQuitarCliente->setToolTip(u"Quitar cliente (volver a Público General)"_s);
    m_btnQuitarCliente->setIcon(Iconos::icon(Icono::Cerrar, 20, AppTheme::textoSecundario()));
    m_btnQuitarCliente->setAutoRaise(true);
    // An empty optional stands for the general public, so removing a customer takes the same path
    // as choosing one.
    connect(m_btnQuitarCliente, &QToolButton::clicked, this, [this] { _seleccionarCliente(std::nullopt); });
    row->addWidget(m_btnQuitarCliente);
    return barra;
}

QWidget *PosScreen::_buildBuscador()
{
    auto *bloque = new QWidget(m_seccionCatalogo);
    auto *column = new QVBoxLayout(bloque);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_buscador = CampoBusqueda::crear(bloque);
    m_buscador->setObjectName(u"buscador"_s);
    m_buscador->setPlaceholderText(u"Buscar por refacción, clave o moto (ej. FT150)..."_s);
    m_buscador->setClearButtonEnabled(true);
    m_buscador->addAction(Iconos::icon(Icono::Buscar, 20, AppTheme::textoSecundario()), QLineEdit::LeadingPosition);
    m_buscador->setMinimumHeight(44);
    m_buscador->setProperty("variante", u"busqueda"_s);
    m_buscador->setFont(AppTheme::fuente(14));
    // Every change, typed or made by the program, filters again.
    connect(m_buscador, &QLineEdit::textChanged, this, &PosScreen::_filtrarProductos);
    // The filter runs directly on each text change, so when Enter arrives the products shown
    // already match the text in the field.
    connect(m_buscador, &QLineEdit::returnPressed, this, [this] { _onSearchSubmitted(m_buscador->text()); });
    auto *filaBuscador = new QHBoxLayout;
    filaBuscador->setSpacing(8);
    filaBuscador->addWidget(m_buscador, 1);
    auto *consulta = new QToolButton(bloque);
    consulta->setObjectName(u"btnConsultaExterna"_s);
    consulta->setToolTip(u"Consultar catálogos de proveedores y sucursales"_s);
    consulta->setIcon(Iconos::icon(Icono::Hub, 22, AppTheme::primario()));
    consulta->setFixedSize(44, 44);
    consulta->setCursor(Qt::PointingHandCursor);
    connect(consulta, &QToolButton::clicked, this, &PosScreen::_mostrarModalConsultaExterna);
    filaBuscador->addWidget(consulta);
    column->addLayout(filaBuscador);

    // The policy line is itself the way into the settings. Coming back reloads the catalogue,
    // which also renews the icon and text of this line.
    auto *politica = new Pulsable([this] { abrirConfiguracion(); }, bloque);
    politica->setObjectName(u"lineaPolitica"_s);
    auto *row = new QHBoxLayout(politica);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(6);
    m_iconoPolitica = new QLabel(politica);
    row->addWidget(m_iconoPolitica);
    m_textoPolitica = texto({}, 12, 600, AppTheme::textoSecundario(), politica);
    m_textoPolitica->setObjectName(u"textoPolitica"_s);
    row->addWidget(m_textoPolitica, 1);
    row->addWidget(Iconos::etiqueta(Icono::Ajustes, 16, AppTheme::textoSugerencia(), politica));
    column->addWidget(politica);
    return bloque;
}

QWidget *PosScreen::_buildBarraCategorias()
{
    m_barraCategorias = new BarraCategorias(AppTheme::primario(), m_seccionCatalogo);
    // The state records the choice first. The bar is then set from the state rather than trusted
    // to keep its own mark, and the list is refreshed last.
    connect(m_barraCategorias, &BarraCategorias::elegida, this, [this](const QString &categoria) {
        m_estado.seleccionarCategoria(categoria);
        actualizarCategorias();
        actualizarLista();
    });
    // Hidden until a load brings the categories.
    m_barraCategorias->hide();
    return m_barraCategorias;
}

// Serves the first load, the retry button and the return from the history and settings pages. It
// either leaves early with an error message or refreshes each part of the page that depends on the
// state.
void PosScreen::_cargarProductos()
{
    try {
        m_estado.cargar();
    } catch (const std::exception &e) {
        const QString mensaje = mensajeParaUsuario(e, u"No se pudo cargar el catálogo de productos."_s);
        qWarning() << "PosScreen: load failed:" << e.what();
        // Shown for every failure. When an earlier load had succeeded this is the only notice, as
        // the page goes on showing its content.
        SnackBar::show(this, mensaje, AppTheme::error(), 4000, Iconos::glifo(Icono::Error));
        // A later load keeps the data on screen; the first one offers to try again.
        if (m_estado.cargando()) {
            m_cargaFallida->setText(mensaje);
            m_cuerpo->setCurrentIndex(kPaginaFallo);
        }
        return;
    }
    // The steps below read the freshly loaded state. _filtrarProductos() uses the text still in
    // the field, so a reload keeps the cashier's search. elegirLayout() comes last because the
    // floating bar depends on the load being over and on the cart's contents.
    m_cuerpo->setCurrentIndex(kPaginaContenido);
    actualizarVinculo();
    actualizarCliente();
    actualizarPolitica();
    actualizarCategorias();
    _filtrarProductos();
    actualizarCarrito();
    elegirLayout();
    // Put off to the next turn of the event loop, after the page switch. The false keeps the text
    // in the field unselected, so a search in progress is not replaced by the next key.
    QTimer::singleShot(0, this, [this] { _enfocarBuscadorSiEsDesktop(false); });
}

void PosScreen::_filtrarProductos()
{
    // Typing before the first load has nothing to filter. The text is not lost, since the load
    // calls this method at its end.
    if (m_estado.cargando())
        return;
    m_estado.filtrar(m_buscador->text());
    actualizarLista();
}

// Brings the view up to date after the state's shown products changed. The model is told first,
// then the list or the notice is chosen from the same products.
void PosScreen::actualizarLista()
{
    m_modelo->refrescar();
    m_listaOVacio->setCurrentIndex(m_estado.mostrados().isEmpty() ? 1 : 0);
}

// Enter, pressed by hand or sent by a scanner, has three outcomes: a product is found and added,
// nothing matches and a message says so, or several products remain and nothing happens. Blank
// text is ignored.
void PosScreen::_onSearchSubmitted(const QString &textoEnviado)
{
    if (m_estado.cargando() || textoEnviado.trimmed().isEmpty())
        return;
    // The state decides which product Enter means. The text goes in as typed; it is trimmed here
    // just for the blank test and the message.
    if (const std::optional<ProductoPos> producto = m_estado.productoParaEnter(textoEnviado)) {
        _agregarAlCarrito(*producto);
        return;
    }
    // Several products shown and none by its code: the cashier goes on typing. Nothing
    // shown at all: a scanned code the catalogue does not have is told, and selected so
    // that the next scan replaces it.
    if (m_estado.mostrados().isEmpty()) {
        SnackBar::show(this, u"No se encontró ningún producto con \"%1\"."_s.arg(textoEnviado.trimmed()), kAmbar, 3000,
                       Iconos::glifo(Icono::Advertencia));
        _enfocarBuscadorSiEsDesktop(true);
    }
}

// The cart decides whether the product may be added and words the refusal; this method turns the
// answer into screen changes. The cart view is refreshed only for Agregado. An exhausted or
// invalid product gives a red message, insufficient stock an amber one.
void PosScreen::_agregarAlCarrito(const ProductoPos &producto)
{
    const CarritoPos::Agregar r = m_estado.agregarAlCarrito(producto);
    switch (r.resultado) {
    case CarritoPos::Resultado::Agregado:
        actualizarCarrito();
        break;
    case CarritoPos::Resultado::Agotado:
    case CarritoPos::Resultado::Invalido:
        SnackBar::show(this, r.mensaje, AppTheme::error(), 3000, Iconos::glifo(Icono::Bloqueo));
        break;
    case CarritoPos::Resultado::Insuficiente:
        SnackBar::show(this, r.mensaje, kAmbar, 3000, Iconos::glifo(Icono::Advertencia));
        break;
    }
    // Done for every outcome: the old text is selected, so the next code typed or scanned replaces
    // it instead of being appended.
    _enfocarBuscadorSiEsDesktop(true);
}

// The only condition is that the page is visible, which matters for the delayed call from
// _cargarProductos(): by the time it runs the page may be hidden. With seleccionarTodo the present
// text is selected for overwriting.
void PosScreen::_enfocarBuscadorSiEsDesktop(bool seleccionarTodo)
{
    if (!isVisible() || !m_buscador)
        return;
    if (!m_buscador->hasFocus())
        m_buscador->setFocus(Qt::OtherFocusReason);
    if (seleccionarTodo && !m_buscador->text().isEmpty())
        m_buscador->selectAll();
}

// Returns at once; the choice arrives later in the callback. despues is copied into it and runs
// after the customer is applied, so a caller can go on with a step that needs one.
void PosScreen::_abrirSelectorClientes(std::function<void()> despues)
{
    PageStack *stack = PageStack::of(this);
    if (!stack)
        return;
    stack->push(new ClientesListScreen(true), this, [this, despues](const QVariant &resultado) {
        const Row fila = resultado.toMap();
        // Leaving the selector without a choice gives no valid row. The present customer then
        // stays and despues is not called.
        if (!resultado.isValid() || fila.isEmpty())
            return;
        _seleccionarCliente(fila);
        if (despues)
            despues();
    });
}

// Changes the customer, or goes back to the general public when given an empty optional. The cart
// is refreshed as well because a customer may carry a discount. The message comes from the state,
// which knows what changed.
void PosScreen::_seleccionarCliente(const std::optional<Row> &cliente)
{
    const QString mensaje = m_estado.seleccionarCliente(cliente);
    actualizarCliente();
    actualizarCarrito();
    SnackBar::show(this, mensaje, QColor(0x32, 0x32, 0x32), 2000);
}

// The banner, the customer bar and the cart are all redrawn, since each may show data that came
// with the link. The product list is left as it is.
void PosScreen::_desvincular()
{
    m_estado.desvincular();
    actualizarVinculo();
    actualizarCliente();
    actualizarCarrito();
}

void PosScreen::actualizarVinculo()
{
    const auto &vinculo = m_estado.vinculo();
    // A link without a folio counts as no link for the banner. The link is tested before its folio
    // is read, and the early return below protects the dereferences that follow.
    m_banner->setVisible(vinculo && vinculo->folio);
    if (!vinculo || !vinculo->folio)
        return;
    m_bannerTitulo->setText(vinculo->etiqueta() + u' ' + *vinculo->folio);
    // A missing name and an empty one are treated alike: both end as "Cliente: Mostrador". The
    // telephone is added on its own test, so it can also follow that general name.
    QString cliente = u"Cliente: "_s + m_estado.clienteNombre().value_or(QString());
    if (m_estado.clienteNombre().value_or(QString()).isEmpty())
        cliente = u"Cliente: Mostrador"_s;
    const QString telefono = m_estado.clienteTelefono().value_or(QString());
    if (!telefono.isEmpty())
        cliente += u" · "_s + telefono;
    m_bannerCliente->setText(cliente);
}

// Being registered is judged by the id and not by the name. A sale with a name but no id shows
// that name, yet still invites the cashier to pick a customer and offers the button to do so.
void PosScreen::actualizarCliente()
{
    const bool registrado = m_estado.clienteId().has_value();
    const QString nombre = m_estado.clienteNombre().value_or(QString());
    Iconos::pintarEn(m_avatar, registrado ? Icono::Persona : Icono::PersonaContorno, 22, AppTheme::primario());
    m_nombreCliente->setTextoCompleto(nombre.isEmpty() ? u"Público General (Mostrador)"_s : nombre);
    QColor color = AppTheme::textoSecundario();
    if (!registrado) {
        // Three cases in order: no id, an id with a discount above zero, and an id without one.
        // Only the discount case changes the colour.
        m_detalleCliente->setText(u"Toca para seleccionar cliente del catálogo"_s);
    } else if (m_estado.descuentoPorcentaje() > 0) {
        m_detalleCliente->setText(u"Descuento especial: %1% sobre precio de venta"_s.arg(
            PosEstado::textoPorcentaje(m_estado.descuentoPorcentaje())));
        color = AppTheme::secundario();
    } else {
        m_detalleCliente->setText(u"Cliente registrado · Precio de Venta directo"_s);
    }
    // Set on every call, so the discount colour does not remain after the customer is changed or
    // removed.
    m_detalleCliente->setStyleSheet(u"color: %1; background: transparent;"_s.arg(color.name()));
    m_btnElegirCliente->setVisible(!registrado);
    m_btnQuitarCliente->setVisible(registrado);
}

// Shows the policy held by the state and decides nothing: icon, colour and text all follow the one
// flag.
void PosScreen::actualizarPolitica()
{
    const bool libre = m_estado.permitirVentaSinStock();
    Iconos::pintarEn(m_iconoPolitica, libre ? Icono::Rayo : Icono::Escudo, 16, libre ? kAmbar : AppTheme::secundario());
    m_textoPolitica->setText(libre ? u"Venta libre (Inventario negativo permitido)"_s
                                   : u"Modo Estricto: No se permite vender sin inventario"_s);
}

void PosScreen::actualizarCategorias()
{
    const QStringList &categorias = m_estado.categorias();
    // With one category or none there is nothing to choose between, so the bar appears from two
    // upwards.
    m_barraCategorias->setVisible(categorias.size() > 1);
    m_barraCategorias->ponerCategorias(categorias, m_estado.categoriaSeleccionada());
}

void PosScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The base class handles the event first; the layout is then chosen again, as the window may
    // have crossed the width limit.
    elegirLayout();
}

void PosScreen::elegirLayout()
{
    // The width of the whole window decides, not that of this page, so anything else taking room
    // beside the page does not change the choice.
    const int ancho = window() ? window()->width() : width();
    // A window exactly kAnchoAmplio wide already counts as wide.
    m_amplio = ancho >= kAnchoAmplio;
    m_divisor->setVisible(m_amplio);
    m_panelCarrito->setVisible(m_amplio);
    // Hidden widgets take no room in the row, so in a narrow window the catalogue gets the full
    // width with any positive share.
    m_fila->setStretch(0, m_amplio ? 65 : 1);
    // Must follow the change of m_amplio, which it reads.
    colocarBarraFlotante();
}

// The bar stands in for the cart panel: it shows in a narrow window, after a load, with something
// in the cart. It has no layout to move it, so this must be called when the size or one of those
// conditions changes.
void PosScreen::colocarBarraFlotante()
{
    const bool mostrar = !m_amplio && !m_estado.cargando() && !m_estado.carrito().vacio();
    m_barraFlotante->setVisible(mostrar);
    // The height also sets the catalogue's bottom margin below. With a bar 56 high the margin is
    // 56 + 26 = 82, while the bar reaches up to 16 + 56 = 72, which leaves 10 between it and the
    // list. Without the bar the margin returns to 0.
    const int alto = m_barraFlotante->sizeHint().height();
    // Room below the last card, so the floating bar covers none.
    m_seccionCatalogo->layout()->setContentsMargins(16, 14, 16, mostrar ? alto + 26 : 0);
    if (!mostrar)
        return;
    // Coordinates are those of m_contenido, with 16 free at the left, right and bottom: in a
    // content 800 wide the bar is 768 wide.
    m_barraFlotante->setGeometry(16, m_contenido->height() - 16 - alto, m_contenido->width() - 32, alto);
    // The bar overlaps the catalogue, so it has to be on top to be seen and pressed.
    m_barraFlotante->raise();
}

// Opened from the policy line under the search field. Without a page stack around this screen it
// does nothing.
void PosScreen::abrirConfiguracion()
{
    PageStack *stack = PageStack::of(this);
    if (!stack)
        return;
    // A changed policy, new products and changed prices take effect on return.
    stack->push(new ConfiguracionGeneralScreen, this, [this](const QVariant &) { _cargarProductos(); });
}

// tipo is "entrada" or "salida", from the two buttons of the app bar. open() returns at once, so
// the dialog must outlive this call: it is created on the heap and deletes itself when closed.
void PosScreen::abrirMovimientoCaja(const QString &tipo)
{
    auto *dialogo = new CajaMovimientoDialog(this, tipo);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->open();
}

void PosScreen::abrirCorteCaja()
{
    // Not awaited and no reload after it, as the cash dialogs.
    auto *dialogo = new CorteCajaDialog(this);
    // Frees the dialog on closing. Without it each one opened would stay in memory as a child of
    // this screen until the screen itself goes.
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->open();
}
