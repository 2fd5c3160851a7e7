/*
 * Runs the goods reception screen: products are scanned, searched or created, gathered as lines,
 * confirmed and handed to the store. The line model is the centre, and its cambiaron signal leads
 * to refrescar, which also runs after loads. Three states steer what is allowed: m_procesando
 * while the store works, m_cargandoCompra, which bars confirming, and m_aplicada once a reception
 * has been stored. After that the lines stay locked until the list is emptied, so one reception is
 * not applied twice. Dialogs open without blocking, and their answers come back through signals.
 */
#include "features/inventario/presentation/recepcion_mercancia_screen.h"

#include "core/database/catalogo/catalogo_db.h"
#include "core/database/database_helper.h"
#include "core/database/db_error.h"
#include "core/database/importacion/importacion_db.h"
#include "core/navigation/page_stack.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/circulo_progreso.h"
#include "core/widgets/iconos.h"
#include "core/widgets/snack_bar.h"
#include "features/inventario/presentation/inventario_historial_screen.h"
#include "features/inventario/presentation/recepcion_mercancia_dialogos.h"
#include "features/inventario/presentation/recepcion_mercancia_lineas.h"

#include <QCheckBox>
#include <QCompleter>
#include <QDebug>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStringListModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {
const QColor kRecepcionVerde(0x16, 0xA3, 0x4A);
const QColor kRecepcionNegro(0x21, 0x21, 0x21);
constexpr int kDuracionMensaje = 2000;

// The object name comes from the caller and the parent owns the button. The style sheet sets a
// separate colour for the disabled state, so enabling or disabling needs no restyling.
QPushButton *botonBarraCompra(const QString &texto, const QString &nombre, const QString &icono, QWidget *parent)
{
    auto *b = new QPushButton(QIcon(Iconos::pixmapPorNombre(icono, 18, AppTheme::primario())), texto, parent);
    b->setObjectName(nombre);
    b->setToolTip(texto);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(u"QPushButton { background: transparent; color: %1; border: none; font-weight: 700; "
                     "padding: 6px 10px; } QPushButton:disabled { color: %2; }"_s.arg(
                         AppTheme::primario().name(), AppTheme::textoSugerencia().name()));
    return b;
}
} // namespace

RecepcionMercanciaScreen::RecepcionMercanciaScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"recepcionMercanciaScreen"_s);
    // A plain QWidget subclass does not paint a style sheet background without this attribute; the
    // selector below also depends on the object name set above.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"#recepcionMercanciaScreen { background: %1; }"_s.arg(AppTheme::fondoPagina().name()));
    auto *columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    auto *bar = new AppBar(u"Recepción de Mercancía / Compras"_s, this);
    bar->setBackVisible(true);
    m_plantilla = botonBarraCompra(u"Plantilla Excel"_s, u"btnPlantillaExcel"_s, u"download"_s, bar);
    connect(m_plantilla, &QPushButton::clicked, this, &RecepcionMercanciaScreen::_descargarPlantilla);
    bar->addAction(m_plantilla);
    QPushButton *cargar = botonBarraCompra(u"Cargar desde Excel"_s, u"btnCargarExcel"_s, u"upload_file"_s, bar);
    connect(cargar, &QPushButton::clicked, this, &RecepcionMercanciaScreen::_importarDesdeArchivo);
    bar->addAction(cargar);
    m_botonesCargar << cargar;
    columna->addWidget(bar);

    // Created before the body because the grid takes it in its constructor.
    m_modelo = new RecepcionLineasModelo(this);
    connect(m_modelo, &RecepcionLineasModelo::cambiaron, this, &RecepcionMercanciaScreen::refrescar);

    m_cuerpo = new QStackedWidget(this);
    m_cuerpo->setObjectName(u"cuerpoRecepcion"_s);
    // The order of the pages is used by number: 0 is the progress page and 1 the content, and
    // aplicarConfirmada switches between them by index.
    m_cuerpo->addWidget(paginaCargando(m_cuerpo, u"aplicandoRecepcion"_s));
    auto *contenido = new QWidget(m_cuerpo);
    auto *v = new QVBoxLayout(contenido);
    v->setContentsMargins(16, 12, 16, 12);
    v->setSpacing(10);
    v->addWidget(_buildHeaderCard());
    v->addWidget(_buildEfectoCompraCard());
    v->addWidget(_buildQuickInputBar());
    m_lista = new QStackedWidget(contenido);
    m_lista->setObjectName(u"listaRecepcion"_s);
    m_rejilla = new RejillaRecepcion(m_modelo, m_lista);
    m_rejilla->installEventFilter(this);
    // Page 0 of this inner stack is the grid and page 1 the empty state.
    m_lista->addWidget(m_rejilla);
    m_lista->addWidget(_buildEmptyState());
    v->addWidget(m_lista, 1);
    v->addWidget(_buildBottomTotalBar());
    m_cuerpo->addWidget(contenido);
    m_cuerpo->setCurrentIndex(1);
    columna->addWidget(m_cuerpo, 1);

    refrescar();
    // The screen shows at once with nothing loaded; the load fills it when it ends.
    QTimer::singleShot(0, this, [this] {
        _escaneoCtrl->setFocus(); // ready for the first scan
        _cargarDatosIniciales();
    });
}

// request_stop only asks; it does not wait here for the work to end.
RecepcionMercanciaScreen::~RecepcionMercanciaScreen()
{
    if (m_paroLectura)
        m_paroLectura->request_stop();
}

// Used for the first load, after a product is created and when a new entry begins. Lines already
// in the list are not rebuilt from the new data.
void RecepcionMercanciaScreen::_cargarDatosIniciales()
{
    try {
        // Loaded into a local first, so a failure leaves the previous catalogue and suppliers in
        // use instead of half-replaced ones.
        DatosRecepcion datos = DatabaseHelper::instance().importacion().cargarRecepcion();
        // The lines keep their own copies of the products, stock included.
        m_datos = std::move(datos);
    } catch (const std::exception &error) {
        qWarning() << "Error cargando datos iniciales:" << error.what();
        _mostrarMensaje(u"No se pudo cargar el catálogo: "_s + mensajeParaUsuario(error), true);
        return;
    }
    refrescar();
}

// isError wins over isSuccess when both are set. A message that comes while the screen is hidden
// is dropped, not kept for later.
void RecepcionMercanciaScreen::_mostrarMensaje(const QString &texto, bool isError, bool isSuccess)
{
    if (!isVisible())
        return;
    // Removes the message on show, so after quick scans the latest one appears without waiting its
    // turn.
    SnackBar::dismissCurrent();
    SnackBar::show(this, texto,
                   isError     ? AppTheme::error()
                   : isSuccess ? kRecepcionVerde
                               : kRecepcionNegro,
                   kDuracionMensaje);
}

// Settles a scan by the number of matches: an exact code or a single match is added at once, none
// offers to create the product, and several open the search. In the last two cases the text stays
// in the field until a product is added.
void RecepcionMercanciaScreen::_procesarEscaneoRapido()
{
    if (m_procesando || m_aplicada)
        return;
    const QString entrada = _escaneoCtrl->text().trimmed();
    if (entrada.isEmpty())
        return;
    const CatalogoRecepcion &catalogo = m_datos.catalogo;
    // An exact code or barcode wins however many products the text matches.
    if (const std::optional<size_t> exacto = catalogo.exacto(entrada)) {
        _agregarOIncrementarProducto(catalogo.producto(*exacto));
        enfocarEscaneo(true);
        return;
    }
    // The branches below tell apart only zero, one and more than one, so a second match is as much
    // as they need.
    const std::vector<size_t> encontrados = catalogo.buscar(entrada, 2);
    if (encontrados.size() == 1) {
        _agregarOIncrementarProducto(catalogo.producto(encontrados.front()));
        enfocarEscaneo(true);
    } else if (encontrados.empty()) {
        _mostrarDialogoCrearProductoRapido(entrada);
    } else {
        _abrirDialogoBusqueda(entrada);
    }
}

// Shared by scans, the search dialog and the quick creation. It returns false while the store
// works or the model is locked. silent leaves the message to a caller that has its own.
bool RecepcionMercanciaScreen::_agregarOIncrementarProducto(const ProductoRecepcion &producto, double cantidad,
                                                            std::optional<double> costo, bool silent)
{
    if (m_procesando)
        return false;
    LineasRecepcion::Cambio cambio{};
    if (!m_modelo->agregarOIncrementar(producto, cantidad, costo, &cambio))
        return false;
    // A new line enters at row 0, so the grid goes there to show it; raising an existing line
    // leaves the scroll position alone.
    if (cambio == LineasRecepcion::Cambio::Agregada)
        m_rejilla->scrollToTop();
    if (!silent) {
        _mostrarMensaje(cambio == LineasRecepcion::Cambio::Agregada
                            ? QString(u"Agregado: "_s + producto.clave + u" - "_s + producto.descripcion)
                            : QString(u"Cantidad incrementada para: "_s + producto.clave),
                        false, true);
    }
    return true;
}

void RecepcionMercanciaScreen::enfocarEscaneo(bool vaciar)
{
    if (vaciar)
        _escaneoCtrl->clear();
    _escaneoCtrl->setFocus();
}

// open() returns at once, so code after this call runs before the user answers; results have to be
// handled in the dialog's signals.
void RecepcionMercanciaScreen::mostrarDialogo(QDialog *dialogo)
{
    m_dialogo = dialogo;
    dialogo->open();
}

void RecepcionMercanciaScreen::_abrirDialogoBusqueda(const QString &filtroInicial)
{
    // Once a reception is applied the model refuses products, so the search is not offered until
    // the list is emptied.
    if (m_procesando || m_aplicada)
        return;
    auto *dialogo = new BusquedaRecepcionDialog(this, m_datos.catalogo, filtroInicial);
    connect(dialogo, &BusquedaRecepcionDialog::elegido, this, [this, dialogo](const ProductoRecepcion &producto) {
        dialogo->accept();
        _agregarOIncrementarProducto(producto);
        enfocarEscaneo(true);
    });
    connect(dialogo, &BusquedaRecepcionDialog::crear, this, [this, dialogo](const QString &consulta) {
        dialogo->accept();
        // After the search has gone, so the creation is the one dialog shown.
        QTimer::singleShot(0, this, [this, consulta] { _mostrarDialogoCrearProductoRapido(consulta); });
    });
    mostrarDialogo(dialogo);
}

void RecepcionMercanciaScreen::_mostrarDialogoCrearProductoRapido(const QString &claveSugerida)
{
    if (m_procesando || m_aplicada)
        return;
    auto *dialogo = new AltaRapidaDialog(this, claveSugerida);
    connect(dialogo, &AltaRapidaDialog::guardar, this,
            [this, dialogo](const AltaRapidaRecepcion &alta) { guardarAltaRapida(dialogo, alta); });
    mostrarDialogo(dialogo);
}

// Saves the product, reloads the catalogue, adds the line and then closes the dialog. A failed
// save returns before accept, so the dialog is not closed by this method and the user can try
// again.
void RecepcionMercanciaScreen::guardarAltaRapida(AltaRapidaDialog *dialogo, const AltaRapidaRecepcion &alta)
{
    if (m_procesando)
        return;
    qint64 id = 0;
    try {
        id = DatabaseHelper::instance().catalogo().saveProducto(alta.fila());
    } catch (const std::exception &error) {
        _mostrarMensaje(u"Error al crear producto: "_s + mensajeParaUsuario(error), true);
        return;
    }
    // The new product in the catalogue (a failed reload is told by the load itself).
    _cargarDatosIniciales();
    // Built from the form and the new id instead of being looked up in the catalogue, so the line
    // is added even when the reload failed. silent is true because the message at the end covers
    // both steps.
    _agregarOIncrementarProducto(
        ProductoRecepcion{id, alta.clave, {}, alta.descripcion, alta.categoria, {}, 0.0, alta.costo}, alta.cantidad,
        alta.costo, true);
    dialogo->accept();
    enfocarEscaneo(true);
    _mostrarMensaje(u"¡Producto \"%1\" creado y agregado a la recepción!"_s.arg(alta.clave), false, true);
}

void RecepcionMercanciaScreen::_mostrarDialogoNuevoProveedor()
{
    auto *dialogo = new NuevoProveedorDialog(this, _proveedorCtrl->text());
    connect(dialogo, &NuevoProveedorDialog::guardar, this,
            [this, dialogo](const ProveedorNuevo &proveedor) { guardarProveedor(dialogo, proveedor); });
    mostrarDialogo(dialogo);
}

// The list and the field change only after the store has accepted the supplier; an exception
// leaves both as they were.
void RecepcionMercanciaScreen::guardarProveedor(NuevoProveedorDialog *dialogo, const ProveedorNuevo &proveedor)
{
    try {
        DatabaseHelper::instance().importacion().guardarProveedor(proveedor);
    } catch (const std::exception &error) {
        _mostrarMensaje(u"Error al guardar proveedor: "_s + mensajeParaUsuario(error), true);
        return;
    }
    QStringList &nombres = m_datos.proveedores;
    // The comparison minds upper and lower case, so "Norte" and "norte" count as two names.
    if (!nombres.contains(proveedor.nombre)) {
        nombres << proveedor.nombre;
        // Sorts without regard to case; the stable sort keeps names that differ only in case in
        // the order they had.
        std::stable_sort(nombres.begin(), nombres.end(),
                         [](const QString &a, const QString &b) { return a.toLower() < b.toLower(); });
    }
    _proveedorCtrl->setText(proveedor.nombre);
    dialogo->accept();
    _mostrarMensaje(u"Proveedor \"%1\" agregado correctamente"_s.arg(proveedor.nombre), false, true);
}

// Reads the fields as they are at the moment of the call, with the supplier and folio untrimmed;
// the places that show or store a supplier name trim it themselves.
Recepcion RecepcionMercanciaScreen::recepcionActual() const
{
    return Recepcion{m_modelo->lineas().paraAplicar(), _proveedorCtrl->text(), _folioCtrl->text(), m_actualizarCosto};
}

void RecepcionMercanciaScreen::_confirmarYAplicarEntrada()
{
    if (m_procesando || m_cargandoCompra || m_aplicada)
        return;
    const Recepcion recepcion = recepcionActual();
    // The lines are checked before the dialog opens, so a rejected list gets its reason at once
    // and nothing is offered for confirmation.
    if (const std::optional<QString> rechazo = ImportacionDb::rechazoLineas(recepcion.lineas)) {
        _mostrarMensaje(*rechazo, true);
        return;
    }
    const ResumenRecepcion resumen{int(recepcion.lineas.size()),
                                   _totalPiezas(),
                                   _totalInversion(),
                                   recepcion.proveedor.trimmed(),
                                   recepcion.factura.trimmed(),
                                   recepcion.actualizarCosto,
                                   {}};
    auto *dialogo = new ConfirmarRecepcionDialog(this, resumen);
    // The reception is read again on acceptance; the copy above serves only the check and the
    // summary.
    connect(dialogo, &QDialog::accepted, this, [this] { aplicarConfirmada(recepcionActual()); });
    mostrarDialogo(dialogo);
}

void RecepcionMercanciaScreen::aplicarConfirmada(const Recepcion &recepcion)
{
    // Set before the lock because setBloqueado emits cambiaron, and the refresh this causes should
    // already see the work as running.
    m_procesando = true;
    // No line changes while the store works: the grid refuses edits until it answers.
    m_modelo->setBloqueado(true);
    m_cuerpo->setCurrentIndex(0);
    refrescarBotonesCompra();
    // One turn of the loop first, so the progress shows before the store works.
    QTimer::singleShot(0, this, [this, recepcion] {
        std::optional<ResultadoRecepcion> resultado;
        QString fallo;
        try {
            // Runs in the interface thread, so the window does not respond until the store
            // answers. An exception leaves resultado empty, which is the test for failure below.
            resultado = DatabaseHelper::instance().importacion().aplicarRecepcion(recepcion);
        } catch (const std::exception &error) {
            fallo = mensajeParaUsuario(error);
        }
        // Cleared before the outcome is looked at, since both paths need it: the methods guarded
        // by it would otherwise keep refusing.
        m_procesando = false;
        m_cuerpo->setCurrentIndex(1);
        if (!resultado) {
            // After a failure nothing counts as applied, so the lines are kept and become editable
            // again for another try.
            m_modelo->setBloqueado(false);
            refrescar();
            _mostrarMensaje(u"Error al guardar la recepción: "_s + fallo, true);
            return;
        }
        // Trimmed and compared first, so a blank supplier or one already listed adds no entry to
        // the suggestions.
        const QString proveedor = recepcion.proveedor.trimmed();
        if (!proveedor.isEmpty() && !m_datos.proveedores.contains(proveedor))
            m_datos.proveedores << proveedor;
        // Applied once: the lines stay locked until they are emptied.
        m_aplicada = resultado->folio;
        refrescar();
        // Once the screen has laid out its locked state, which the dialog shows behind it.
        QTimer::singleShot(0, this, [this, r = *resultado] {
            // The screen may have been left in the meantime; the success dialog is then skipped,
            // though the reception stays stored.
            if (isVisible())
                _mostrarDialogoExito(r);
        });
    });
}

void RecepcionMercanciaScreen::_mostrarDialogoExito(const ResultadoRecepcion &resultado)
{
    auto *dialogo = new ExitoRecepcionDialog(
        this,
        ResumenRecepcion{resultado.lineas, resultado.piezas, resultado.inversion, {}, {}, false, resultado.folio});
    connect(dialogo, &ExitoRecepcionDialog::verHistorial, this, [this] {
        // Without an enclosing page stack there is nowhere to go, and the request does nothing.
        if (PageStack *stack = PageStack::of(this))
            stack->push(new InventarioHistorialScreen, this);
    });
    connect(dialogo, &ExitoRecepcionDialog::nuevaEntrada, this, &RecepcionMercanciaScreen::_nuevaEntrada);
    mostrarDialogo(dialogo);
}

// Empties the lines but keeps supplier and folio, unlike _nuevaEntrada, which clears those as
// well.
void RecepcionMercanciaScreen::_vaciarLista()
{
    if (m_procesando)
        return;
    // Reset before vaciar, whose signal triggers refrescar; in the other order that refresh would
    // still find the reception marked as applied.
    m_aplicada.reset();
    m_modelo->vaciar();
}

void RecepcionMercanciaScreen::_nuevaEntrada()
{
    if (m_procesando)
        return;
    m_aplicada.reset();
    _folioCtrl->clear();
    _proveedorCtrl->clear();
    // Also lifts the lock left by the applied reception, so products can be added before the
    // reload has run.
    m_modelo->vaciar();
    // The stock and the totals read again, not waited for.
    QTimer::singleShot(0, this, &RecepcionMercanciaScreen::_cargarDatosIniciales);
}

// The screen keeps no total of its own; both totals are asked of the lines on each call and so
// cannot lag behind an edit.
double RecepcionMercanciaScreen::_totalPiezas() const
{
    return m_modelo->lineas().totalPiezas();
}

double RecepcionMercanciaScreen::_totalInversion() const
{
    return m_modelo->lineas().totalInversion();
}

QStringList RecepcionMercanciaScreen::sugerenciasOfrecidas() const
{
    return m_sugeridos->stringList();
}
