/*
 * Loads the product catalogue, narrows it to the rows on show and displays them as cards under a
 * search box and two rows of chips. _cargarProductos fills m_catalogo, _filtrarProductos derives
 * m_mostrados from it and resets the model, and mostrar picks the page of the stack that fits the
 * state. m_cargando and m_error tell whether there is a catalogue to count and filter, so they
 * have to be updated before the other methods run. The model and the delegate read m_mostrados and
 * m_catalogo through a reference to this screen, so a change to either needs a model reset before
 * the next paint. The pages opened from here come back through callbacks that load again.
 */
#include "features/inventario/presentation/productos_list_screen.h"

#include "core/database/catalogo/catalogo_db.h"
#include "core/database/database_helper.h"
#include "core/database/db_error.h"
#include "core/navigation/page_stack.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/barra_categorias.h"
#include "core/widgets/campo_busqueda.h"
#include "core/widgets/circulo_progreso.h"
#include "core/widgets/etiqueta_texto.h"
#include "core/widgets/iconos.h"
#include "core/widgets/lista_tarjetas.h"
#include "core/widgets/snack_bar.h"
#include "features/inventario/presentation/producto_detalle_screen.h"
#include "features/inventario/presentation/producto_form_screen.h"
#include "features/inventario/presentation/productos_list_tarjeta.h"
#include "features/inventario/presentation/recepcion_mercancia_screen.h"
#include "features/tienda_pos/services/miniaturas_producto.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
const QColor kListaAzul(0x25, 0x63, 0xEB);
const QColor kListaAmbar(0xD9, 0x77, 0x06);
const QColor kListaRojo(0xDC, 0x26, 0x26);
const QString kListaMotivo = u"No se pudo leer el catálogo de productos."_s;

// Fill of a chip while it is selected; a filter that is neither of the two stock ones, kTodos
// included, gets the primary colour.
QColor listaColorDeFiltro(const QString &filtro)
{
    if (filtro == CatalogoInventario::kBajoStock)
        return kListaAmbar;
    if (filtro == CatalogoInventario::kAgotados)
        return kListaRojo;
    return AppTheme::primario();
}

// A column at most kAnchoMaximo wide, centred, for the rows above the list.
QWidget *listaColumnaCentrada(QWidget *contenido, QWidget *parent)
{
    auto *fila = new QWidget(parent);
    auto *h = new QHBoxLayout(fila);
    h->setContentsMargins(0, 0, 0, 0);
    contenido->setParent(fila);
    contenido->setMaximumWidth(ProductosListScreen::kAnchoMaximo);
    // With no alignment given, Qt centres a widget that cannot fill its cell: a row 1000 px wide
    // leaves 140 px on either side of the 720 px column, while a narrower row is filled.
    h->addWidget(contenido, 1);
    return fila;
}
} // namespace

// An empty initial filter means kTodos. The chips, the stack pages and the floating button must
// exist before the closing calls to ponerChipsStock and mostrar, which use them without null
// checks.
ProductosListScreen::ProductosListScreen(const QString &filtroStockInicial, QWidget *parent)
    : QWidget(parent), m_filtroStock(filtroStockInicial.isEmpty() ? kTodos : filtroStockInicial)
{
    setObjectName(u"productosListScreen"_s);
    // A QWidget subclass does not paint a style sheet background without this attribute. The id
    // selector in the sheet keeps the colour from spreading to the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"#productosListScreen { background: %1; }"_s.arg(AppTheme::fondoPagina().name()));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBar = new AppBar(u"Productos"_s, this);
    m_appBar->setBackVisible(true);
    auto *recepcion =
        new QPushButton(Iconos::icon(Icono::Canasta, 18, AppTheme::primario()), u"Recepción de Compras"_s, m_appBar);
    recepcion->setObjectName(u"btnRecepcionCompras"_s);
    recepcion->setCursor(Qt::PointingHandCursor);
    recepcion->setStyleSheet(u"QPushButton { background: transparent; color: %1; border: none; font-weight: 700; "
                             "padding: 0px 10px; min-height: 36px; } QPushButton:hover { background: %2; "
                             "border-radius: 10px; }"_s.arg(AppTheme::primario().name(), AppTheme::resaltado().name()));
    connect(recepcion, &QPushButton::clicked, this, &ProductosListScreen::abrirRecepcion);
    m_appBar->addAction(recepcion);
    column->addWidget(m_appBar);

    auto *cabecera = new QWidget;
    auto *v = new QVBoxLayout(cabecera);
    v->setContentsMargins(16, 14, 16, 6);
    v->setSpacing(10);
    m_busqueda = CampoBusqueda::crear(cabecera);
    m_busqueda->setObjectName(u"txtBuscarProducto"_s);
    m_busqueda->setPlaceholderText(u"Buscar refacción, clave o moto (ej. FT150)..."_s);
    m_busqueda->addAction(Iconos::icon(Icono::Buscar, 20, AppTheme::textoSecundario()), QLineEdit::LeadingPosition);
    m_busqueda->setClearButtonEnabled(true);
    // textChanged covers typing, the clear button and text set by code, so the list follows the
    // box in each case.
    connect(m_busqueda, &QLineEdit::textChanged, this, &ProductosListScreen::_filtrarProductos);
    v->addWidget(m_busqueda);

    auto *scrollStock = new QScrollArea(cabecera);
    scrollStock->setObjectName(u"scrollChipsStock"_s);
    scrollStock->setFrameShape(QFrame::NoFrame);
    // With both bars hidden, a window too narrow for the chips cuts the strip off instead of
    // forcing the page wider.
    scrollStock->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollStock->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollStock->setFixedHeight(40);
    scrollStock->setStyleSheet(u"QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"_s);
    auto *chipsStock = new QWidget;
    auto *filaStock = new QHBoxLayout(chipsStock);
    filaStock->setContentsMargins(0, 2, 0, 2);
    filaStock->setSpacing(8);
    // The scroll area does not resize its widget, so this constraint makes the strip follow its
    // layout: it widens when a label grows from "…" to a real count.
    filaStock->setSizeConstraint(QLayout::SetFixedSize);
    for (const QString &filtro : {kTodos, kBajoStock, kAgotados})
        filaStock->addWidget(_buildStockFilterChip(filtro, chipsStock));
    scrollStock->setWidget(chipsStock);
    scrollStock->viewport()->setAutoFillBackground(false);
    v->addWidget(scrollStock);

    m_barraCategorias = new BarraCategorias(kListaAzul, cabecera);
    connect(m_barraCategorias, &BarraCategorias::elegida, this, &ProductosListScreen::seleccionarCategoria);
    v->addWidget(m_barraCategorias);
    column->addWidget(listaColumnaCentrada(cabecera, this));

    m_cuerpo = new QStackedWidget(this);
    m_cuerpo->setObjectName(u"cuerpoProductos"_s);
    auto *cargando = new QWidget(m_cuerpo);
    cargando->setObjectName(u"cargandoProductos"_s);
    (new QVBoxLayout(cargando))->addWidget(new CirculoProgreso(36, cargando), 0, Qt::AlignCenter);
    // The progress page must be added first, because mostrar selects it by index 0 and the other
    // pages by pointer.
    m_cuerpo->addWidget(cargando);

    m_miniaturas = new MiniaturasProducto(ProductosListaDelegado::kLadoFoto * 2, this);
    m_modelo = new ProductosListaModelo(*this, this);
    m_lista = new QListView(m_cuerpo);
    m_lista->setObjectName(u"listaProductos"_s);
    m_lista->setModel(m_modelo);
    // The delegate keeps references to this screen and to m_miniaturas and uses both while
    // painting, so the thumbnails object is created before it.
    m_lista->setItemDelegate(new ProductosListaDelegado(*this, *m_miniaturas, m_lista));
    ListaTarjetas::preparar(m_lista);
    // Lets the view measure one row and reuse the result. This holds because the delegate's
    // sizeHint ignores the index; cards of varying height would need it off.
    m_lista->setUniformItemSizes(true);
    m_lista->viewport()->setCursor(Qt::PointingHandCursor);
    // Room under the last card for the floating button.
    m_lista->setStyleSheet(u"QListView { background: transparent; border: none; padding-top: 4px; "
                           "padding-bottom: 84px; }"_s);
    m_lista->viewport()->setAutoFillBackground(false);
    connect(m_lista, &QListView::clicked, this, [this](const QModelIndex &index) { abrirDetalle(index.row()); });
    // m_modelo is the context object, so the connection ends with the model and the lambda cannot
    // run on a deleted one.
    connect(m_miniaturas, &MiniaturasProducto::lista, m_modelo, [this] { m_modelo->fotoLista(); });
    m_cuerpo->addWidget(m_lista);

    m_vacio = new QWidget(m_cuerpo);
    m_vacio->setObjectName(u"vacioProductos"_s);
    auto *vacio = new QVBoxLayout(m_vacio);
    vacio->addStretch(1);
    vacio->addWidget(Iconos::etiqueta(Icono::Inventario, 72, AppTheme::textoSugerencia(), m_vacio), 0,
                     Qt::AlignHCenter);
    auto *sinProductos = etiquetaTexto(u"No se encontraron productos"_s, 17, 700, AppTheme::textoSecundario(), m_vacio);
    sinProductos->setObjectName(u"lblSinProductos"_s);
    vacio->addWidget(sinProductos, 0, Qt::AlignHCenter);
    // One part of stretch above and two below put the message a third of the way down the spare
    // height: 300 px to spare gives 100 above and 200 below.
    vacio->addStretch(2);
    m_cuerpo->addWidget(m_vacio);

    // A first load that failed says so in red; it is never shown as an empty catalogue.
    m_panelError = new QWidget(m_cuerpo);
    m_panelError->setObjectName(u"errorProductos"_s);
    auto *error = new QVBoxLayout(m_panelError);
    error->setContentsMargins(32, 24, 32, 24);
    error->setSpacing(10);
    error->addStretch(1);
    error->addWidget(Iconos::etiqueta(Icono::ErrorContorno, 64, kListaRojo, m_panelError), 0, Qt::AlignHCenter);
    auto *tituloError =
        etiquetaTexto(u"No se pudieron cargar los productos"_s, 17, 700, kListaRojo, m_panelError, true);
    tituloError->setAlignment(Qt::AlignCenter);
    error->addWidget(tituloError);
    m_errorTexto = etiquetaTexto({}, 14, 500, kListaRojo, m_panelError, true);
    m_errorTexto->setObjectName(u"lblErrorProductos"_s);
    m_errorTexto->setAlignment(Qt::AlignCenter);
    error->addWidget(m_errorTexto);
    auto *reintentar = new QPushButton(u"Reintentar"_s, m_panelError);
    reintentar->setObjectName(u"btnReintentarProductos"_s);
    // A retry is the same load as the first. m_error stays set while it runs, which is how a
    // second failure is known to belong to this panel.
    connect(reintentar, &QPushButton::clicked, this, &ProductosListScreen::_cargarProductos);
    error->addWidget(reintentar, 0, Qt::AlignHCenter);
    error->addStretch(2);
    m_cuerpo->addWidget(m_panelError);
    column->addWidget(m_cuerpo, 1);

    // The button belongs to the screen and to no layout, so it can float over the list;
    // colocarBotonFlotante gives it its place and size.
    m_nuevo = new QPushButton(Iconos::icon(Icono::Agregar, 20, AppTheme::sobrePrimario()), u"Nuevo Producto"_s, this);
    m_nuevo->setObjectName(u"btnNuevoProducto"_s);
    m_nuevo->setCursor(Qt::PointingHandCursor);
    m_nuevo->setStyleSheet(u"QPushButton { border-radius: 16px; min-height: 56px; padding: 0px 22px; }"_s);
    connect(m_nuevo, &QPushButton::clicked, this, &ProductosListScreen::abrirNuevo);

    // m_cargando is still true here, so the chips show "…" for their counts and the stack opens on
    // the progress circle.
    ponerChipsStock();
    mostrar();
    // The page appears with its progress circle; the first load runs right after.
    QMetaObject::invokeMethod(this, &ProductosListScreen::_cargarProductos, Qt::QueuedConnection);
}

ProductosListScreen::~ProductosListScreen() = default;

// The chip is created without text or selected state. ponerChipsStock fills in both later, finding
// the chip in m_chipsStock and its filter in the "filtro" property, so a chip missing either would
// not be kept up to date.
QWidget *ProductosListScreen::_buildStockFilterChip(const QString &filtro, QWidget *parent)
{
    auto *chip = new QPushButton(parent);
    chip->setObjectName(u"chipStock"_s);
    chip->setProperty("filtro", filtro);
    chip->setCursor(Qt::PointingHandCursor);
    // Without focus on click, the keyboard stays in the search box while the user switches
    // filters.
    chip->setFocusPolicy(Qt::NoFocus);
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const QColor color = listaColorDeFiltro(filtro);
    // The height is 30 px of content plus a 1 px border above and below, so a radius of 16 rounds
    // the ends into half circles. The second rule applies while the "seleccionado" property is
    // true.
    chip->setStyleSheet(
        u"QPushButton { background: white; color: %1; border: 1px solid %2; border-radius: 16px; min-height: 30px; "
        "max-height: 30px; padding: 0px 14px; font-size: 13px; font-weight: 600; }"
        "QPushButton[seleccionado=\"true\"] { background: %3; color: white; border: 1px solid %3; font-weight: 700; }"_s
            .arg(AppTheme::textoPrincipal().name(), AppTheme::lineaFina().name(), color.name()));
    // filtro is captured by value, since the reference passed in does not outlive the
    // constructor's loop.
    connect(chip, &QPushButton::clicked, this, [this, filtro] { seleccionarStock(filtro); });
    m_chipsStock << chip;
    return chip;
}

// Rewrites the label and the selected look of the stock chips. The counts come from m_catalogo and
// not from m_mostrados, and a search or a change of category does not refresh them.
void ProductosListScreen::ponerChipsStock()
{
    // While loading, or after a failed first load, there is nothing to count; "…" avoids showing a
    // zero that would read as an empty shop.
    const bool hay = !m_cargando && m_error.isEmpty();
    for (QPushButton *chip : std::as_const(m_chipsStock)) {
        const QString filtro = chip->property("filtro").toString();
        const QString cifra = hay ? QString::number(filtro == kBajoStock  ? _countBajoStock()
                                                    : filtro == kAgotados ? _countAgotados()
                                                                          : m_catalogo.total())
                                  : u"…"_s;
        chip->setText(filtro == kBajoStock  ? u"⚠️ Por agotarse (%1)"_s.arg(cifra)
                      : filtro == kAgotados ? u"🔴 Agotados (%1)"_s.arg(cifra)
                                            : u"Todos (%1)"_s.arg(cifra));
        const bool elegido = filtro == m_filtroStock;
        // A new chip has no "seleccionado" property, and an invalid QVariant reads as false.
        // Testing isValid makes the first pass write it on unselected chips too; later passes skip
        // chips whose state is unchanged.
        if (chip->property("seleccionado").isValid() && chip->property("seleccionado").toBool() == elegido)
            continue;
        chip->setProperty("seleccionado", elegido);
        // Qt does not re-evaluate property selectors when a dynamic property changes, so without
        // this pair the chip would keep its old colours.
        chip->style()->unpolish(chip);
        chip->style()->polish(chip);
    }
}

// Clicking the selected chip does nothing; it does not switch the filter off. The new filter is
// stored first because both calls below read it.
void ProductosListScreen::seleccionarStock(const QString &filtro)
{
    if (filtro == m_filtroStock)
        return;
    m_filtroStock = filtro;
    ponerChipsStock();
    _filtrarProductos();
}

// Works like seleccionarStock, but hands the bar the category list again so that it marks the new
// choice. The stock counts do not depend on the category, so those chips are left alone.
void ProductosListScreen::seleccionarCategoria(const QString &categoria)
{
    if (categoria == m_categoria)
        return;
    m_categoria = categoria;
    m_barraCategorias->ponerCategorias(m_catalogo.categorias(), m_categoria);
    _filtrarProductos();
}

// Reads the catalogue again and rebuilds what depends on it: category bar, chip counts and shown
// rows. It serves the first load, the retry button and the return from other pages, and the
// failure path tells these apart by the state it finds.
void ProductosListScreen::_cargarProductos()
{
    try {
        m_catalogo.cargar(DatabaseHelper::instance().database());
    } catch (const std::exception &error) {
        const QString motivo = mensajeParaUsuario(error, kListaMotivo);
        // A reload that fails keeps the cards it had; a first load shows why there are none.
        if (m_cargando || !m_error.isEmpty()) {
            // Reached on a first load (m_cargando true) or on a retry (m_error already set). After
            // a load that worked both tests fail, so a failed reload leaves the state alone and
            // tells the user through the snack bar.
            m_error = motivo;
            m_cargando = false;
            m_errorTexto->setText(motivo);
        }
        SnackBar::show(this, u"Error al cargar productos: "_s + motivo, AppTheme::error());
        ponerChipsStock();
        mostrar();
        return;
    }
    // Both flags must be cleared before the calls below: with either still set, the chips would
    // show "…" and _filtrarProductos would return without touching the list.
    m_error.clear();
    m_cargando = false;
    // The selected category may be gone from the fresh list, for example once its last product was
    // deleted. The choice then returns to kTodos before the bar and the filter use it.
    if (!m_catalogo.categorias().contains(m_categoria))
        m_categoria = kTodos;
    m_barraCategorias->ponerCategorias(m_catalogo.categorias(), m_categoria);
    ponerChipsStock();
    _filtrarProductos();
}

// Applies category, stock filter and search text together. Text typed during the first load is not
// lost: this returns early then, and a successful load ends by calling it again, which reads the
// box afresh.
void ProductosListScreen::_filtrarProductos()
{
    if (m_cargando || !m_error.isEmpty())
        return;
    // The list holds positions in m_catalogo, not products, so it is valid until the next load.
    // The reset follows at once because the model reads this list directly.
    m_mostrados = m_catalogo.filtrar(m_categoria, m_filtroStock, m_busqueda->text());
    m_modelo->refrescar();
    mostrar();
}

// The order of the tests matters: m_mostrados is also empty during the first load and after it
// fails, so testing it earlier would claim that no products were found.
void ProductosListScreen::mostrar()
{
    if (m_cargando)
        m_cuerpo->setCurrentIndex(0);
    else if (!m_error.isEmpty())
        m_cuerpo->setCurrentWidget(m_panelError);
    else if (m_mostrados.isEmpty())
        m_cuerpo->setCurrentWidget(m_vacio);
    else
        m_cuerpo->setCurrentWidget(m_lista);
    colocarBotonFlotante();
}

void ProductosListScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    colocarBotonFlotante();
}

// Keeps the button 24 px from the right and bottom edges. In a 400 x 800 page, a 180 x 56 button
// lands at x = 196, y = 720. Being outside the layouts, it has to be placed again on each resize.
void ProductosListScreen::colocarBotonFlotante()
{
    const QSize tam = m_nuevo->sizeHint();
    m_nuevo->setGeometry(width() - tam.width() - 24, height() - tam.height() - 24, tam.width(), tam.height());
    m_nuevo->raise();
}

// fila is a row of the shown list; m_mostrados turns it into a catalogue position and idEn into a
// product id. The product is then read from the database, which also reveals whether it still
// exists.
void ProductosListScreen::abrirDetalle(int fila)
{
    if (fila < 0 || fila >= m_mostrados.size())
        return;
    std::optional<Row> producto;
    try {
        producto = DatabaseHelper::instance().catalogo().getProductoById(m_catalogo.idEn(m_mostrados.at(fila)));
    } catch (const std::exception &error) {
        SnackBar::show(this, u"Error al abrir producto: "_s + mensajeParaUsuario(error), AppTheme::error());
        return;
    }
    if (!producto) {
        // Deleted elsewhere since the list was read: the list catches up.
        SnackBar::show(this, u"El producto ya no existe"_s, AppTheme::error());
        _cargarProductos();
        return;
    }
    PageStack *stack = PageStack::of(this);
    if (!stack)
        return;
    // The detail page keeps its own copy of recargar, and this screen may be gone when it is
    // called; the QPointer is null by then and the call does nothing.
    QPointer<ProductosListScreen> yo(this);
    const auto recargar = [yo] {
        if (yo)
            yo->_cargarProductos();
    };
    // recargar goes both to the detail page and to the stack's callback. The callback ignores its
    // result, so coming back reloads the list even if nothing was edited.
    stack->push(new ProductoDetalleScreen(*producto, recargar), this, [recargar](const QVariant &) { recargar(); });
}

void ProductosListScreen::abrirNuevo()
{
    PageStack *stack = PageStack::of(this);
    if (!stack)
        return;
    // The form returns true after a save or a delete. Going back yields an empty QVariant, which
    // toBool reads as false, so an abandoned form costs no reload.
    stack->push(new ProductoFormScreen, this, [this](const QVariant &resultado) {
        if (resultado.toBool())
            _cargarProductos();
    });
}

void ProductosListScreen::abrirRecepcion()
{
    PageStack *stack = PageStack::of(this);
    if (!stack)
        return;
    // The result is ignored here, so the catalogue is read again however the reception page was
    // closed.
    stack->push(new RecepcionMercanciaScreen, this, [this](const QVariant &) { _cargarProductos(); });
}
