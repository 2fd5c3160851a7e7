/*
 * Shows the value of the stock on hand: a row of total cards, a filter bar and the matching
 * products as a table or as cards, depending on width. _cargarDatos() fills m_valuacion;
 * _aplicarFiltros() then turns category, stock filter, order and search text into m_vista, a list
 * of product indexes that the model, both delegates and the export read. mostrar() is the one
 * place that picks the visible body, from m_cargando, m_cargado, m_vista and the width. A
 * successful load must be followed by _aplicarFiltros(), since the indexes belong to the products
 * loaded at the time.
 */
#include "features/inventario/presentation/valuacion_inventario_screen.h"

#include "core/database/database_helper.h"
#include "core/database/db_error.h"
#include "core/platform/printing_client.h"
#include "core/theme/app_theme.h"
#include "core/utils/clock.h"
#include "core/utils/formato_mx.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/campo_busqueda.h"
#include "core/widgets/circulo_progreso.h"
#include "core/widgets/etiqueta_texto.h"
#include "core/widgets/iconos.h"
#include "core/widgets/lista_tarjetas.h"
#include "core/widgets/snack_bar.h"
#include "features/inventario/presentation/menu_desplegable.h"
#include "features/inventario/presentation/valuacion_inventario_vista.h"

#include <QComboBox>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
const QColor kValTeal(0x0D, 0x94, 0x88);
const QColor kValAzul(0x25, 0x63, 0xEB);
const QColor kValVerde(0x16, 0xA3, 0x4A);
const QColor kValVioleta(0x7C, 0x3A, 0xED);
const QColor kValAmbar(0xD9, 0x77, 0x06);
const QColor kValRojo(0xDC, 0x26, 0x26);
const QString kValMotivo = u"No se pudieron leer los productos."_s;

// Key and caption of each stock chip. A key must also be in ValuacionInventario::kFiltrosStock, or
// elegirFiltroStock() ignores the click. The key that equals m_filtroStock, "con_stock" at the
// start, is drawn as selected.
const QList<std::pair<QString, QString>> kValChips{{u"con_stock"_s, u"Sólo en Stock (>0)"_s},
                                                   {u"todos"_s, u"Todos (con y sin)"_s},
                                                   {u"agotados"_s, u"Agotados (=0)"_s},
                                                   {u"sin_costo"_s, u"Costo $0.00"_s}};
// Key and caption of each sort order. The sequence has to match ValuacionInventario::kOrdenes:
// elegirOrden() looks up the position of a key there and uses it as the index in this menu, so a
// different sequence would show the caption of another order.
const QList<std::pair<QString, QString>> kValOrdenes{{u"inversion_desc"_s, u"💰 Mayor Inversión ($)"_s},
                                                     {u"stock_desc"_s, u"📦 Mayor Stock (Pzas)"_s},
                                                     {u"utilidad_desc"_s, u"📈 Mayor Ganancia ($)"_s},
                                                     {u"desc_asc"_s, u"🔤 Descripción (A-Z)"_s},
                                                     {u"clave_asc"_s, u"🏷️ Clave (A-Z)"_s}};

// Builds one total card: icon and label on top, the figure in the accent colour, the caption
// below. The card keeps no link to its data, so new figures need new cards, which ponerKpis()
// makes.
QWidget *valTarjetaKpi(const ValuacionInventarioScreen::_KpiItem &k, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(u"tarjetaKpi"_s);
    // The selector names the card itself because QLabel derives from QFrame: a plain QFrame rule
    // would draw the border and the rounded corners around each label inside as well.
    card->setStyleSheet(u"QFrame#tarjetaKpi { background: white; border: 1px solid %1; border-radius: 16px; }"_s.arg(
        AppTheme::lineaFina().name()));
    auto *v = new QVBoxLayout(card);
    v->setContentsMargins(14, 12, 14, 12);
    v->setSpacing(4);
    auto *cabeza = new QHBoxLayout;
    cabeza->setSpacing(8);
    auto *icono = new QLabel(card);
    icono->setPixmap(Iconos::pixmapPorNombre(k.icono, 20, k.acento));
    icono->setStyleSheet(u"background: transparent; border: none;"_s);
    cabeza->addWidget(icono);
    cabeza->addWidget(etiquetaTexto(k.label, 12, 700, AppTheme::textoSecundario(), card, true), 1);
    v->addLayout(cabeza);
    auto *valor = etiquetaTexto(k.valor, 20, 800, k.acento, card);
    valor->setObjectName(u"valorKpi"_s);
    v->addWidget(valor);
    v->addWidget(etiquetaTexto(k.caption, 11, 500, AppTheme::textoSecundario(), card, true));
    return card;
}
} // namespace

ValuacionInventarioScreen::ValuacionInventarioScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"valuacionInventarioScreen"_s);
    // A QWidget subclass does not paint a style sheet background unless this attribute is set;
    // without it the page colour below would have no effect.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"#valuacionInventarioScreen { background: %1; }"_s.arg(AppTheme::fondoPagina().name()));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new AppBar(u"Valuación y Reporte de Inventario"_s, this);
    bar->setBackVisible(true);
    auto *exportar = new QPushButton(QIcon(Iconos::pixmapPorNombre(u"table_chart"_s, 18, AppTheme::primario())),
                                     u"Exportar a Excel"_s, bar);
    exportar->setObjectName(u"btnExportarExcel"_s);
    exportar->setToolTip(u"Exportar a Excel"_s);
    // Kept because resizeEvent() removes and restores the caption as the width changes; the
    // tooltip still names the action while the icon stands alone.
    m_exportar = exportar;
    exportar->setCursor(Qt::PointingHandCursor);
    exportar->setStyleSheet(u"QPushButton { background: transparent; color: %1; border: none; font-weight: 700; "
                            "padding: 0px 10px; min-height: 36px; } QPushButton:hover { background: %2; "
                            "border-radius: 10px; }"_s.arg(AppTheme::primario().name(), AppTheme::resaltado().name()));
    connect(exportar, &QPushButton::clicked, this, &ValuacionInventarioScreen::_exportarAExcel);
    bar->addAction(exportar);
    auto *actualizar = new QToolButton(bar);
    actualizar->setObjectName(u"btnActualizarValuacion"_s);
    actualizar->setToolTip(u"Actualizar datos"_s);
    actualizar->setIcon(Iconos::icon(Icono::Recargar, 22, AppTheme::primario()));
    actualizar->setIconSize({22, 22});
    actualizar->setAutoRaise(true);
    connect(actualizar, &QToolButton::clicked, this, &ValuacionInventarioScreen::_cargarDatos);
    bar->addAction(actualizar);
    column->addWidget(bar);

    // The order in which pages are added is their meaning: 0 is loading, 1 the valuation, 2 the
    // error panel. mostrar() and cuerpoVisible() use these bare numbers, so a page inserted
    // between them would break both.
    m_cuerpo = new QStackedWidget(this);
    auto *cargando = new QWidget(m_cuerpo);
    (new QVBoxLayout(cargando))->addWidget(new CirculoProgreso(36, cargando), 0, Qt::AlignCenter);
    m_cuerpo->addWidget(cargando);

    auto *pagina = new QWidget(m_cuerpo);
    pagina->setObjectName(u"paginaValuacion"_s);
    auto *v = new QVBoxLayout(pagina);
    v->setContentsMargins(16, 14, 16, 8);
    v->setSpacing(12);
    m_kpiRejilla = new QGridLayout;
    m_kpiRejilla->setSpacing(10);
    v->addLayout(m_kpiRejilla);
    v->addWidget(_buildFiltrosBar(pagina));
    auto *linea = new QHBoxLayout;
    m_enVista = etiquetaTexto({}, 15, 800, AppTheme::textoPrincipal(), pagina);
    m_enVista->setObjectName(u"lblEnVista"_s);
    linea->addWidget(m_enVista, 1);
    m_sinCosto = etiquetaTexto({}, 12, 700, kValAmbar, pagina);
    m_sinCosto->setObjectName(u"lblSinCosto"_s);
    m_sinCosto->setStyleSheet(u"color: %1; background: #FEF3C7; border-radius: 8px; padding: 3px 8px;"_s.arg(
        kValAmbar.name()));
    linea->addWidget(m_sinCosto);
    v->addLayout(linea);

    m_filas = new QStackedWidget(pagina);
    // The model and the two delegates are given the same m_valuacion and m_vista as the screen.
    // refrescar() takes no data, so the rows to show are those in m_vista at the time of the call.
    m_modelo = new ValuacionModelo(m_valuacion, m_vista, this);
    m_tabla = new QTableView(m_filas);
    m_tabla->setObjectName(u"tablaValuacion"_s);
    // A view does not take ownership of its delegate; the parent passed here is what frees it
    // together with the table. The same holds for the card delegate.
    m_tabla->setItemDelegate(new ValuacionCeldaDelegado(m_valuacion, m_vista, m_tabla));
    m_tabla->verticalHeader()->hide();
    m_tabla->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_tabla->verticalHeader()->setDefaultSectionSize(36);
    // Selection and focus are off to suit the delegate, which paints a cell without looking at its
    // selected or focused state: a selected cell would look like any other.
    m_tabla->setSelectionMode(QAbstractItemView::NoSelection);
    m_tabla->setFocusPolicy(Qt::NoFocus);
    m_tabla->setWordWrap(false);
    m_tabla->setTextElideMode(Qt::ElideRight);
    m_tabla->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_tabla->horizontalHeader()->setFont(AppTheme::fuente(12, 700));
    // Width for the columns that get none of their own. mostrar() widens the description and
    // narrows the code each time it attaches the model.
    m_tabla->horizontalHeader()->setDefaultSectionSize(118);
    // No per-item style sheet rule: the style sheet engine would style every cell it paints.
    m_tabla->setShowGrid(true);
    m_tabla->setGridStyle(Qt::SolidLine);
    m_tabla->setStyleSheet(u"QTableView { background: white; border: 1px solid %1; border-radius: 12px; "
                           "gridline-color: %1; }"_s.arg(AppTheme::lineaFina().name()));
    m_filas->addWidget(m_tabla);
    m_tarjetas = new QListView(m_filas);
    m_tarjetas->setObjectName(u"tarjetasValuacion"_s);
    m_tarjetas->setItemDelegate(new ValuacionTarjetaDelegado(m_valuacion, m_vista, m_tarjetas));
    ListaTarjetas::preparar(m_tarjetas);
    // Lets the list measure one card and use the result for all of them, which holds because the
    // card delegate's sizeHint() gives the same size for each row.
    m_tarjetas->setUniformItemSizes(true);
    m_tarjetas->setStyleSheet(u"QListView { background: transparent; border: none; }"_s);
    m_tarjetas->viewport()->setAutoFillBackground(false);
    m_filas->addWidget(m_tarjetas);
    m_vacio = new QWidget(m_filas);
    m_vacio->setObjectName(u"vacioValuacion"_s);
    auto *vacio = new QVBoxLayout(m_vacio);
    // One part of free space above and two below put the message in the upper third instead of the
    // exact middle; the error panel does the same.
    vacio->addStretch(1);
    vacio->addWidget(Iconos::etiqueta(Icono::Inventario, 64, AppTheme::textoSugerencia(), m_vacio), 0,
                     Qt::AlignHCenter);
    vacio->addWidget(etiquetaTexto(u"No se encontraron productos"_s, 16, 700, AppTheme::textoSecundario(), m_vacio),
                     0, Qt::AlignHCenter);
    vacio->addWidget(etiquetaTexto(u"Intenta cambiar los filtros de búsqueda o categoría."_s, 13, 500,
                                   AppTheme::textoSugerencia(), m_vacio),
                     0, Qt::AlignHCenter);
    vacio->addStretch(2);
    m_filas->addWidget(m_vacio);
    v->addWidget(m_filas, 1);
    m_cuerpo->addWidget(pagina);

    // A first load that failed says why in red; it is never an empty valuation.
    auto *panelError = new QWidget(m_cuerpo);
    panelError->setObjectName(u"errorValuacion"_s);
    auto *error = new QVBoxLayout(panelError);
    error->setContentsMargins(32, 24, 32, 24);
    error->addStretch(1);
    error->addWidget(Iconos::etiqueta(Icono::ErrorContorno, 64, kValRojo, panelError), 0, Qt::AlignHCenter);
    auto *titulo = etiquetaTexto(u"No se pudo cargar la valuación"_s, 17, 700, kValRojo, panelError, true);
    titulo->setAlignment(Qt::AlignCenter);
    error->addWidget(titulo);
    m_errorTexto = etiquetaTexto({}, 14, 500, kValRojo, panelError, true);
    m_errorTexto->setObjectName(u"lblErrorValuacion"_s);
    m_errorTexto->setAlignment(Qt::AlignCenter);
    error->addWidget(m_errorTexto);
    auto *reintentar = new QPushButton(u"Reintentar"_s, panelError);
    reintentar->setObjectName(u"btnReintentarValuacion"_s);
    connect(reintentar, &QPushButton::clicked, this, &ValuacionInventarioScreen::_cargarDatos);
    error->addWidget(reintentar, 0, Qt::AlignHCenter);
    error->addStretch(2);
    m_cuerpo->addWidget(panelError);
    column->addWidget(m_cuerpo, 1);

    // Nothing is loaded yet, so this lays out the cards with the figures of a fresh valuation,
    // behind the loading page that mostrar() selects. The width is not final here; resizeEvent()
    // rearranges the cards if the screen turns out wide.
    ponerKpis();
    mostrar();
    // Queued, so the constructor returns before the database is read, and the read begins from the
    // event loop. Qt drops the call if the screen is destroyed first.
    QMetaObject::invokeMethod(this, &ValuacionInventarioScreen::_cargarDatos, Qt::QueuedConnection);
}

// Creates the search box, the category menu, the chips and the sort menu, and wires each to the
// method that stores the choice and filters again. It has to run before _aplicarFiltros(),
// ponerCategorias() or ponerChips(), which use the members set here.
QWidget *ValuacionInventarioScreen::_buildFiltrosBar(QWidget *parent)
{
    auto *barra = new QWidget(parent);
    auto *v = new QVBoxLayout(barra);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);
    auto *fila = new QHBoxLayout;
    fila->setSpacing(10);
    m_busqueda = CampoBusqueda::crear(barra);
    m_busqueda->setObjectName(u"txtBuscarValuacion"_s);
    m_busqueda->setPlaceholderText(u"Buscar por clave, refacción, moto o ubicación..."_s);
    m_busqueda->addAction(Iconos::icon(Icono::Buscar, 20, AppTheme::textoSecundario()), QLineEdit::LeadingPosition);
    m_busqueda->setClearButtonEnabled(true);
    // Filters on each change of the text, including the clear button. Text typed before the first
    // load has no effect yet, but is not lost: _aplicarFiltros() reads the box itself once the
    // products are there.
    connect(m_busqueda, &QLineEdit::textChanged, this, &ValuacionInventarioScreen::_aplicarFiltros);
    fila->addWidget(m_busqueda, 3);
    m_categorias = menuDesplegable(u"menuCategoriaValuacion"_s, barra);
    // activated is emitted when the user picks an item and not when code changes the index, so
    // refilling the menu in ponerCategorias() does not come back here as a choice. The sort menu
    // relies on the same rule in elegirOrden().
    connect(m_categorias, &QComboBox::activated, this,
            [this](int i) { elegirCategoria(m_categorias->itemText(i)); });
    auto *categoria = new QHBoxLayout;
    categoria->setSpacing(8);
    categoria->addWidget(etiquetaTexto(u"Categoría"_s, 13, 700, AppTheme::textoPrincipal(), barra));
    categoria->addWidget(m_categorias, 1);
    fila->addLayout(categoria, 2);
    v->addLayout(fila);

    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    chips->addWidget(etiquetaTexto(u"Existencias:"_s, 13, 700, AppTheme::textoPrincipal(), barra));
    for (const auto &[clave, texto] : kValChips) {
        auto *chip = new QPushButton(texto, barra);
        chip->setObjectName(u"chipValuacion"_s);
        // The key travels with the button, so ponerChips() can compare it with m_filtroStock
        // without depending on the position or the caption of the chip.
        chip->setProperty("filtro", clave);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setFocusPolicy(Qt::NoFocus);
        chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        chip->setStyleSheet(u"QPushButton { background: white; color: %1; border: 1px solid %2; border-radius: 15px; "
                            "min-height: 28px; max-height: 28px; padding: 0px 12px; font-size: 12px; "
                            "font-weight: 600; } QPushButton[seleccionado=\"true\"] { background: %3; color: white; "
                            "border: 1px solid %3; }"_s.arg(AppTheme::textoPrincipal().name(),
                                                           AppTheme::lineaFina().name(), kValTeal.name()));
        const QString filtro = clave;
        connect(chip, &QPushButton::clicked, this, [this, filtro] { elegirFiltroStock(filtro); });
        m_chips << chip;
        chips->addWidget(chip);
    }
    // Holds the row at its preferred size, which is what makes it wider than a narrow scroll area
    // and therefore scrollable.
    chips->setSizeConstraint(QLayout::SetFixedSize);
    chips->setContentsMargins(0, 2, 0, 2);
    auto *filaChips = new QWidget;
    filaChips->setLayout(chips);
    // A narrow window scrolls the chips sideways instead of squeezing them.
    auto *scroll = new QScrollArea(barra);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A chip takes 28 pixels plus 2 of border, and the row adds margins of 2 above and 2 below: 34
    // in all, which must stay within this height because vertical scrolling has no bar.
    scroll->setFixedHeight(44);
    scroll->setStyleSheet(u"QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"_s);
    scroll->setWidget(filaChips);
    scroll->viewport()->setAutoFillBackground(false);
    v->addWidget(scroll);

    auto *orden = new QHBoxLayout;
    orden->addWidget(etiquetaTexto(u"Ordenar por:"_s, 13, 700, AppTheme::textoPrincipal(), barra));
    m_ordenes = menuDesplegable(u"menuOrdenValuacion"_s, barra);
    for (const auto &[clave, texto] : kValOrdenes)
        m_ordenes->addItem(texto, clave);
    connect(m_ordenes, &QComboBox::activated, this,
            [this](int i) { elegirOrden(m_ordenes->itemData(i).toString()); });
    orden->addWidget(m_ordenes, 1);
    orden->addStretch(1);
    v->addLayout(orden);
    // Called once all chips exist, so that the default filter is already marked when the bar first
    // appears.
    ponerChips();
    return barra;
}

// Formats the four totals from metricas(), which do not depend on the category, the filter or the
// search. That is why a filter change does not rebuild the cards. The margin is rounded to one
// decimal, so 33.333 reads "33.3%".
QList<ValuacionInventarioScreen::_KpiItem> ValuacionInventarioScreen::kpis() const
{
    const MetricasValuacion &m = m_valuacion.metricas();
    return {
        {u"Inversión en Almacén"_s, FormatoMx::moneda(m.inversion),
         cantidadValuacion(m.unidades) + u" pzas en existencia"_s, u"inventory"_s, kValAzul},
        {u"Valor Total a la Venta"_s, FormatoMx::moneda(m.valorVenta), u"A precio público actual"_s, u"sell"_s,
         kValTeal},
        {u"Utilidad Proyectada"_s, FormatoMx::moneda(m.utilidad), u"Ganancia estimada global"_s, u"trending_up"_s,
         kValVerde},
        {u"Margen Promedio"_s, QString::number(m.margen, 'f', 1) + u"%"_s,
         u"%1 claves (%2 sin stock)"_s.arg(m.productos).arg(m.sinStock), u"percent"_s, kValVioleta},
    };
}

// Replaces all cards with new ones, four in a row from kAnchoAmplio up and two by two below it. It
// runs after a load and when resizeEvent() finds that the arrangement no longer fits the width.
void ValuacionInventarioScreen::ponerKpis()
{
    // The old cards are deleted once control is back in the event loop, but the list is emptied at
    // once, so it does not keep pointers to widgets about to go.
    for (QWidget *t : std::as_const(m_kpiTarjetas))
        t->deleteLater();
    m_kpiTarjetas.clear();
    const QList<_KpiItem> items = kpis();
    const bool amplio = width() >= kAnchoAmplio;
    for (int i = 0; i < items.size(); ++i) {
        QWidget *card = valTarjetaKpi(items.at(i), this);
        m_kpiTarjetas << card;
        // In the narrow layout i / 2 is the row and i % 2 the column: card 3 lands in row 1,
        // column 1. Adding the card also moves it from the screen to the page that owns the grid.
        m_kpiRejilla->addWidget(card, amplio ? 0 : i / 2, amplio ? i : i % 2);
    }
}

void ValuacionInventarioScreen::ponerCategorias()
{
    // clear(), addItems() and setCurrentText() all move the current index; the blocker keeps those
    // passing states from being signalled until the chosen category is in place again.
    const QSignalBlocker bloqueo(m_categorias);
    m_categorias->clear();
    m_categorias->addItems(m_valuacion.categorias());
    // A category gone since the last load stays chosen (and so shows no row) until another is.
    if (!m_valuacion.categorias().contains(m_categoria))
        m_categorias->addItem(m_categoria);
    m_categorias->setCurrentText(m_categoria);
}

// Marks the chip whose key equals m_filtroStock and unmarks the others. The style sheet rule for
// [seleccionado="true"] is not evaluated again when a property changes, so without the unpolish
// and polish pair the old colours would remain.
void ValuacionInventarioScreen::ponerChips()
{
    for (QPushButton *chip : std::as_const(m_chips)) {
        chip->setProperty("seleccionado", chip->property("filtro").toString() == m_filtroStock);
        chip->style()->unpolish(chip);
        chip->style()->polish(chip);
    }
}

// Reads the products again, at the start, from the refresh button and from the retry button. The
// chosen category, filter, order and search text are left alone, so a reload applies them to the
// new data.
void ValuacionInventarioScreen::_cargarDatos()
{
    m_cargando = true;
    mostrar();
    try {
        m_valuacion.cargar(DatabaseHelper::instance().database());
    } catch (const std::exception &error) {
        // The user gets the text from mensajeParaUsuario(), while the log keeps the raw text of
        // the exception.
        const QString motivo = mensajeParaUsuario(error, kValMotivo);
        qWarning().noquote() << "Error al cargar valuación de inventario:" << QString::fromUtf8(error.what());
        // Must be cleared before mostrar() below, which would otherwise stay on the loading page
        // after the failure.
        m_cargando = false;
        // A reload that fails keeps what it showed; a first one shows why there is nothing.
        if (!m_cargado) {
            m_error = motivo;
            m_errorTexto->setText(motivo);
        }
        SnackBar::show(this, u"Error al cargar valuación de inventario: "_s + motivo, AppTheme::error());
        mostrar();
        return;
    }
    // Both flags have to change before _aplicarFiltros(): it returns at once while m_cargado is
    // false, and mostrar() at its end leaves the loading page only when m_cargando is false.
    m_cargado = true;
    m_cargando = false;
    m_error.clear();
    ponerKpis();
    ponerCategorias();
    _aplicarFiltros();
}

// Rebuilds m_vista from the four current choices and brings the model, the labels and the visible
// body in line with it. Everything that changes a choice ends here.
void ValuacionInventarioScreen::_aplicarFiltros()
{
    if (!m_cargado)
        return;
    m_vista = m_valuacion.filtrar(m_categoria, m_filtroStock, m_orden, m_busqueda->text());
    // Has to follow the assignment directly: the model counts its rows against m_vista, and the
    // views learn of the new rows through this reset.
    m_modelo->refrescar();
    m_enVista->setText(u"Refacciones en vista (%1)"_s.arg(m_vista.size()));
    // Counted over all products, not those in view, so the warning can show while the list holds
    // no product without cost.
    const int sinCosto = m_valuacion.metricas().sinCosto;
    m_sinCosto->setVisible(sinCosto > 0);
    m_sinCosto->setText(u"⚠️ %1 refacciones con costo $0.00"_s.arg(sinCosto));
    mostrar();
}

void ValuacionInventarioScreen::elegirCategoria(const QString &categoria)
{
    m_categoria = categoria;
    _aplicarFiltros();
}

// An unknown key, or the one already in force, changes nothing. Otherwise the key is stored before
// ponerChips() and _aplicarFiltros(), as both read it from m_filtroStock.
void ValuacionInventarioScreen::elegirFiltroStock(const QString &filtro)
{
    if (filtro == m_filtroStock || !ValuacionInventario::kFiltrosStock.contains(filtro))
        return;
    m_filtroStock = filtro;
    ponerChips();
    _aplicarFiltros();
}

void ValuacionInventarioScreen::elegirOrden(const QString &orden)
{
    if (!ValuacionInventario::kOrdenes.contains(orden))
        return;
    m_orden = orden;
    // Keeps the menu in step when the order is set by code. When the user picked it the index is
    // already right; in neither case does this emit activated, so the method does not call itself
    // again.
    m_ordenes->setCurrentIndex(int(ValuacionInventario::kOrdenes.indexOf(orden)));
    _aplicarFiltros();
}

QString ValuacionInventarioScreen::lineaEnVista() const
{
    return m_enVista->text();
}

QString ValuacionInventarioScreen::avisoSinCosto() const
{
    // isHidden() reports the state of the label itself. isVisible() would also be false while the
    // page around it is out of sight, and the warning would seem gone during a reload.
    return m_sinCosto->isHidden() ? QString() : m_sinCosto->text();
}

// Exports the rows in view, not the whole stock. Before the first load m_vista is empty, so the
// same message covers that case.
void ValuacionInventarioScreen::_exportarAExcel()
{
    if (m_vista.empty()) {
        SnackBar::show(this, u"No hay productos para exportar con los filtros actuales."_s, AppTheme::error(), 4000);
        return;
    }
    // Taken once and used for both the file name and the content, so the two cannot disagree when
    // the clock moves on between them.
    const QDateTime ahora = Clock::now();
    const QString nombre = ValuacionInventario::nombreArchivo(ahora);
    QByteArray bytes;
    try {
        bytes = m_valuacion.csv(m_vista, m_categoria, ahora);
    } catch (const std::exception &error) {
        SnackBar::show(this, u"Error al exportar inventario: "_s + QString::fromUtf8(error.what()), AppTheme::error());
        return;
    }
    // The answer may come after the screen is closed; the guarded pointer is then null and the
    // callback returns before touching it. The name is captured by value because this function may
    // have ended by then.
    QPointer<ValuacionInventarioScreen> yo(this);
    PrintingClient::saveFile(this, bytes, nombre, [yo, nombre](const SaveFileResult &resultado) {
        if (!yo)
            return;
        if (!resultado.ok) {
            SnackBar::show(yo, u"Error al exportar inventario: "_s + resultado.error, AppTheme::error());
            return;
        }
        // A cancelled dialog wrote nothing and says nothing.
        if (!resultado.value)
            return;
        SnackBar::show(yo,
                       u"✓ Archivo \"%1\" generado exitosamente. Ábrelo en Excel con formato y fórmulas."_s.arg(nombre),
                       kValVerde);
    });
}

// Answers from what the two stacks really show, not from the flags. Index 1 is the valuation page,
// where the inner stack tells the empty message, the table and the cards apart.
QString ValuacionInventarioScreen::cuerpoVisible() const
{
    if (m_cuerpo->currentIndex() == 0)
        return u"cargando"_s;
    if (m_cuerpo->currentIndex() == 2)
        return u"error"_s;
    if (m_filas->currentWidget() == m_vacio)
        return u"vacio"_s;
    return m_filas->currentWidget() == m_tabla ? u"tabla"_s : u"tarjetas"_s;
}

// Chooses the body. Without a successful load it is the loading page or the error panel. After
// one, the valuation page shows, or the loading page during a reload, and the inner stack is set
// in both cases. It can be called at any time, as it changes just what differs.
void ValuacionInventarioScreen::mostrar()
{
    if (m_cargando && !m_cargado) {
        m_cuerpo->setCurrentIndex(0);
        return;
    }
    if (!m_cargado) {
        m_cuerpo->setCurrentIndex(2);
        return;
    }
    m_cuerpo->setCurrentIndex(m_cargando ? 0 : 1);
    if (m_vista.empty()) {
        m_filas->setCurrentWidget(m_vacio);
        return;
    }
    // Only the view in sight holds the model: a change of the rows resets one view, not two.
    const bool amplio = width() >= kAnchoAmplio;
    QAbstractItemView *vista = amplio ? static_cast<QAbstractItemView *>(m_tabla) : m_tarjetas;
    QAbstractItemView *otra = amplio ? static_cast<QAbstractItemView *>(m_tarjetas) : m_tabla;
    if (otra->model())
        otra->setModel(nullptr);
    if (!vista->model()) {
        vista->setModel(m_modelo);
        // The header loses its sections, and their widths, when the model is detached, so these
        // two are set on each attachment. The other columns take the default of 118.
        if (vista == m_tabla) {
            m_tabla->horizontalHeader()->resizeSection(0, 110);
            m_tabla->horizontalHeader()->resizeSection(1, 240);
        }
    }
    m_filas->setCurrentWidget(vista);
}

void ValuacionInventarioScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool amplio = width() >= kAnchoAmplio;
    // A narrow bar keeps the title whole: the export shows its icon alone.
    m_exportar->setText(width() < 640 ? QString() : u"Exportar a Excel"_s);
    // An item in row 0, column 2 exists just in the four-across layout, so its presence tells how
    // the cards are arranged now. They are rebuilt when that differs from the new width, as in
    // going from 899 to 900, and not at each resize step.
    if (!m_kpiTarjetas.isEmpty() && (m_kpiRejilla->itemAtPosition(0, 2) != nullptr) != amplio)
        ponerKpis();
    // During a load this is left out, because _cargarDatos() ends in mostrar() and will use the
    // width of that moment.
    if (!m_cargando && m_cargado)
        mostrar();
}
