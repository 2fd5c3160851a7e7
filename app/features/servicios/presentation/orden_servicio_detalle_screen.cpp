/*
 * Shows one service order as a page and carries out the changes made on it. A load reads the
 * order, its lines, mechanics and payments into member copies and rebuilds the whole page from
 * them, instead of updating widgets one by one. Order writes made here go through escribir, which
 * lets one run at a time, disables the page, reports failures and reloads after success, while
 * credit delivery, cancellation and editing are handed to other code that triggers the reload by
 * callback. Dialogs and platform calls answer later, so their callbacks hold a QPointer to the
 * screen and test it before use.
 */
#include "orden_servicio_detalle_screen.h"

#include "database/database_helper.h"
#include "database/db_error.h"
#include "database/ordenes/estados_orden.h"
#include "database/ordenes/ordenes_db.h"
#include "features/servicios/presentation/orden_detalle_dialogos.h"
#include "features/servicios/presentation/orden_detalle_estilo.h"
#include "features/servicios/presentation/orden_entrega_acciones.h"
#include "features/servicios/presentation/orden_servicio_form_screen.h"
#include "features/servicios/presentation/widgets/buscador_refacciones_modal.h"
#include "features/servicios/presentation/widgets/partida_dialogs.h"
#include "features/servicios/presentation/widgets/selector_mecanicos_modal.h"
#include "features/servicios/services/orden_detalle.h"
#include "features/servicios/services/orden_servicio_pdf_service.h"
#include "features/tienda_pos/presentation/solicitar_telefono_dialog.h"
#include "features/tienda_pos/presentation/venta_ticket_servicio.h"
#include "features/tienda_pos/services/ticket_printer_service.h"
#include "navigation/page_stack.h"
#include "platform/link_opener_client.h"
#include "theme/app_theme.h"
#include "utils/whatsapp_helper.h"
#include "widgets/app_bar.h"
#include "widgets/confirmacion.h"
#include "widgets/iconos.h"
#include "widgets/snack_bar.h"
#include "widgets/pagina_desplazable.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace OrdenDetalleEstilo;

namespace {

OrdenesDb &ordenes()
{
    return DatabaseHelper::instance().ordenes();
}

// A function-local static: one finder shared by every order screen in the process,
// default-constructed until setBuscadorProveedores replaces it.
BuscadorRefaccionesModal::Buscador &buscadorProveedores()
{
    static BuscadorRefaccionesModal::Buscador buscador;
    return buscador;
}

void avisoError(QWidget *ancla, const QString &texto)
{
    SnackBar::show(ancla, texto, AppTheme::error(), 4000, Iconos::glifo(Icono::Error));
}

} // namespace

OrdenServicioDetalleScreen::OrdenServicioDetalleScreen(int ordenId, QWidget *parent)
    : QWidget(parent), m_ordenId(ordenId)
{
    setObjectName(u"ordenServicioDetalleScreen"_s);
    fondoDePagina(this);
    m_raiz = new QVBoxLayout(this);
    m_raiz->setContentsMargins(0, 0, 0, 0);
    m_raiz->setSpacing(0);
    // Has to come last: construir adds the page to m_raiz, which must exist by then.
    cargarDatos();
}

// Changes the shared finder, not something held by this screen; a part search takes the new one
// the next time it opens.
void OrdenServicioDetalleScreen::setBuscadorProveedores(BuscadorRefaccionesModal::Buscador buscador)
{
    buscadorProveedores() = std::move(buscador);
}

// Reads everything into locals and assigns the members only when all reads have succeeded, so an
// exception halfway leaves the previous order, lines and payments consistent with each other. On
// success the page is rebuilt; on failure it is kept if there was one, or the failure page is
// built.
void OrdenServicioDetalleScreen::cargarDatos()
{
    try {
        auto &store = ordenes();
        std::optional<Row> orden = store.getOrdenServicioById(m_ordenId);
        Rows partidas, asignados, historial, abonos;
        // An order that does not exist is a valid result, not a failure: the lists stay empty and
        // construir shows the not-found page.
        if (orden) {
            partidas = store.getOrdenServicioDetalles(m_ordenId);
            asignados = store.getAsignacionesMecanicos(m_ordenId);
            historial = store.getHistorialMecanicosOrden(m_ordenId);
            abonos = store.getAbonosOrdenServicio(m_ordenId);
        }
        const Row config = DatabaseHelper::instance().getConfiguracion();
        _orden = std::move(orden);
        _partidas = std::move(partidas);
        _mecanicosAsignados = std::move(asignados);
        _historialMecanicos = std::move(historial);
        _abonos = std::move(abonos);
        _config = config;
        m_cargado = true;
        m_cargaFallida = false;
    } catch (const std::exception &e) {
        qWarning() << "Error en _cargarDatos:" << e.what();
        avisoError(this, u"Error al cargar la orden de trabajo: "_s + mensajeParaUsuario(e));
        m_cargaFallida = true;
        // A page already shown keeps its last good reading; a first load shows the failure.
        if (m_cargado) {
            // escribir disables the page before a write and relies on the reload to replace it;
            // with no replacement coming, it has to be enabled again or the screen would stay
            // dead.
            if (m_pagina)
                m_pagina->setEnabled(true);
            return;
        }
    }
    construir();
}

// Chooses one of three pages: failure when nothing was ever loaded, not found when the load gave
// no order, and otherwise the full order. The chosen page is finished before the old one is
// removed. Only the last branch may dereference _orden, and the section builders called there
// depend on that.
void OrdenServicioDetalleScreen::construir()
{
    QWidget *nueva = nullptr;
    if (!m_cargado)
        nueva = paginaFallo();
    else if (!_orden)
        nueva = paginaNoEncontrada();
    else {
        nueva = new QWidget(this);
        nueva->setObjectName(u"paginaOrden"_s);
        auto *column = new QVBoxLayout(nueva);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(buildAppBar(nueva));

        auto *scroll = new QScrollArea(nueva);
        scroll->setObjectName(u"scrollOrden"_s);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto *lienzo = new QWidget(scroll);
        lienzo->setObjectName(u"lienzoOrden"_s);
        // The page colour by palette: a sheet here would be matched against everything inside.
        fondoDePagina(lienzo);
        auto *centro = new QHBoxLayout(lienzo);
        centro->setContentsMargins(12, 12, 12, 20);
        auto *cuerpo = new QWidget(lienzo);
        cuerpo->setObjectName(u"cuerpoOrden"_s);
        cuerpo->setMaximumWidth(980);
        centro->addWidget(cuerpo);
        auto *body = new QVBoxLayout(cuerpo);
        body->setContentsMargins(0, 0, 0, 0);
        body->setSpacing(12);

        // One Vista, derived from the order, decides the banners and whether lines can be edited;
        // the two bars derive their own from the same row, so they agree.
        const OrdenDetalle::Vista v = OrdenDetalle::vista(*_orden);
        if (v.bannerCancelada) {
            body->addWidget(_buildBanner(u"bannerCancelada"_s, QColor(0xFE, 0xF2, 0xF2), AppTheme::error(), u"cancel"_s,
                                         u"ORDEN DE TRABAJO CANCELADA"_s,
                                         u"Esta orden fue cancelada. Las refacciones asignadas se reintegraron al "
                                         "inventario de la tienda."_s,
                                         cuerpo));
        }
        if (v.bannerProveedor) {
            body->addWidget(_buildBanner(u"bannerProveedor"_s, QColor(0xFF, 0xFB, 0xEB), ambar(), u"hourglass_top"_s,
                                         u"EN ESPERA DE REFACCIONES DEL PROVEEDOR"_s,
                                         u"Esta orden incluye piezas sobre pedido. La reparación no puede cerrarse "
                                         "hasta recibirlas en almacén."_s,
                                         cuerpo));
        }
        body->addWidget(_buildFaseSelector(cuerpo));
        body->addWidget(_buildClienteMotoCard(cuerpo));
        body->addWidget(_buildMecanicosHistorialSection(cuerpo));
        body->addWidget(_buildDiagnosticoCard(cuerpo));
        body->addWidget(_buildRefaccionesSection(OrdenDetalle::refacciones(_partidas), v.lineasEditables, cuerpo));
        body->addWidget(_buildServiciosSection(OrdenDetalle::servicios(_partidas), v.lineasEditables, cuerpo));
        body->addWidget(_buildFinancieroCard(cuerpo));
        body->addWidget(_buildFotosSection(cuerpo));
        body->addStretch(1);
        scroll->setWidget(lienzo);
        column->addWidget(scroll, 1);
        column->addWidget(_buildBottomBar(nueva));
    }
    if (m_pagina) {
        // Disabled until it goes: a tap already queued for it does nothing.
        m_pagina->setEnabled(false);
        m_pagina->hide();
        m_raiz->removeWidget(m_pagina);
        // Deferred because the reload may have been started by a button of this very page, such as
        // Reintentar; deleting it at once would destroy the sender inside its own signal.
        m_pagina->deleteLater();
    }
    m_pagina = nueva;
    m_raiz->addWidget(m_pagina);
}

// Hands back two things: the new page through pagina and its layout as the result. The layout
// already ends in a stretch, so a caller that adds its content and then a second stretch gets it
// centred vertically.
QVBoxLayout *OrdenServicioDetalleScreen::paginaAviso(const QString &nombre, const QString &titulo, QWidget **pagina)
{
    *pagina = new QWidget(this);
    (*pagina)->setObjectName(nombre);
    auto *column = new QVBoxLayout(*pagina);
    column->setContentsMargins(0, 0, 0, 0);
    auto *bar = new AppBar(titulo, *pagina);
    bar->setBackVisible(true);
    column->addWidget(bar);
    column->addStretch(1);
    return column;
}

// Reached when the load itself worked but returned no order, hence no retry button.
QWidget *OrdenServicioDetalleScreen::paginaNoEncontrada()
{
    QWidget *pagina = nullptr;
    QVBoxLayout *column = paginaAviso(u"paginaNoEncontrada"_s, u"Orden no encontrada"_s, &pagina);
    auto *texto = OrdenDetalleEstilo::texto(u"La orden de servicio no existe o fue eliminada."_s, 16, 500,
                                            AppTheme::textoSecundario(), pagina, u"textoNoEncontrada"_s);
    texto->setAlignment(Qt::AlignCenter);
    column->addWidget(texto);
    column->addStretch(1);
    return pagina;
}

// Stays up until a first load succeeds: a retry that fails leaves m_cargado false and builds this
// page again.
QWidget *OrdenServicioDetalleScreen::paginaFallo()
{
    QWidget *pagina = nullptr;
    QVBoxLayout *column = paginaAviso(u"paginaFallo"_s, u"Orden de Servicio"_s, &pagina);
    auto *texto = OrdenDetalleEstilo::texto(u"No se pudo cargar la orden de trabajo."_s, 16, 600,
                                            AppTheme::textoPrincipal(), pagina, u"textoFallo"_s);
    texto->setAlignment(Qt::AlignCenter);
    column->addWidget(texto);
    auto *reintentar = botonTexto(Icono::Recargar, u"Reintentar"_s, u"btnReintentar"_s, AppTheme::primario(), pagina);
    connect(reintentar, &QPushButton::clicked, this, [this] { cargarDatos(); });
    column->addWidget(reintentar, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return pagina;
}

// Needs _orden to hold a row, which construir checks before calling. PDF and sharing are offered
// in any state; edit and the cancel menu appear only while the order is editable.
AppBar *OrdenServicioDetalleScreen::buildAppBar(QWidget *parent)
{
    const Row &orden = *_orden;
    const QString folio = rowText(orden, u"folio"_s, u"OT-0000"_s);
    const QString sub =
        rowText(orden, u"moto_modelo"_s, u"Motocicleta"_s) + u" • "_s + rowText(orden, u"moto_placas"_s, u"S/P"_s);
    auto *bar = new AppBar(folio, parent);
    bar->setObjectName(u"appBarOrden"_s);
    bar->setBackVisible(true);
    // The second line of the title: the motorcycle.
    if (auto *titulo = bar->findChild<QLabel *>(u"appBarTitulo"_s)) {
        titulo->setTextFormat(Qt::RichText);
        // The title becomes markup, so folio, model and plates are escaped; a less-than sign in a
        // model name would otherwise be taken for a tag.
        titulo->setText(u"%1<br><span style=\"font-size:12px; font-weight:500; color:%2;\">%3</span>"_s.arg(
            folio.toHtmlEscaped(), AppTheme::textoSecundario().name(), sub.toHtmlEscaped()));
    }
    auto *subtitulo = new QLabel(sub, bar);
    subtitulo->setObjectName(u"appBarSubtitulo"_s);
    subtitulo->hide();

    auto *pdf = botonIcono(Icono::Pdf, u"PDF / Imprimir"_s, u"btnPdf"_s, AppTheme::primario(), bar);
    connect(pdf, &QToolButton::clicked, this, [this] { imprimirPdf(); });
    bar->addAction(pdf);
    auto *compartir =
        botonIcono(Icono::Compartir, u"Compartir por WhatsApp"_s, u"btnCompartirPdf"_s, verdeWhatsApp(), bar);
    connect(compartir, &QToolButton::clicked, this, [this] { compartirPdf(); });
    bar->addAction(compartir);

    const OrdenDetalle::Vista v = OrdenDetalle::vista(orden);
    if (v.editable) {
        auto *editarBtn =
            botonIcono(Icono::Editar, u"Editar Datos Generales"_s, u"btnEditar"_s, AppTheme::textoPrincipal(), bar);
        connect(editarBtn, &QToolButton::clicked, this, [this] { editar(); });
        bar->addAction(editarBtn);
        auto *mas =
            botonIcono(Icono::MasOpciones, u"Más opciones"_s, u"btnMenuOrden"_s, AppTheme::textoPrincipal(), bar);
        // The button owns the menu as its parent, because setMenu does not take ownership; both go
        // when the page is replaced.
        auto *menu = new QMenu(mas);
        menu->setObjectName(u"menuOrden"_s);
        QAction *cancelar =
            menu->addAction(OrdenDetalleEstilo::icon(Icono::Cancelar, 18, AppTheme::error()), u"Cancelar Orden"_s);
        cancelar->setObjectName(u"accionCancelarOrden"_s);
        cancelar->setData(EstadosOrden::kCancelado);
        connect(cancelar, &QAction::triggered, this, [this] { _cambiarEstado(EstadosOrden::kCancelado); });
        mas->setMenu(menu);
        mas->setPopupMode(QToolButton::InstantPopup);
        mas->setStyleSheet(
            u"QToolButton::menu-indicator { image: none; } QToolButton { border: none; padding: 6px; }"_s);
        bar->addAction(mas);
    }
    return bar;
}

// nombre also prefixes the labels' object names, so bannerCancelada contains bannerCanceladaTitulo
// and bannerCanceladaTexto. The border is the ink colour made 50% brighter.
QWidget *OrdenServicioDetalleScreen::_buildBanner(const QString &nombre, const QColor &fondo, const QColor &tinta,
                                                  const QString &iconoNombre, const QString &titulo,
                                                  const QString &textoBanner, QWidget *parent)
{
    QFrame *frame = caja(nombre, fondo, tinta.lighter(150), parent, 12);
    auto *fila = new QHBoxLayout(frame);
    fila->setContentsMargins(14, 12, 14, 12);
    fila->setSpacing(12);
    fila->addWidget(icono(iconoNombre, 28, tinta, frame), 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(texto(titulo, 14, 800, tinta, frame, nombre + u"Titulo"_s));
    column->addWidget(texto(textoBanner, 13, 500, AppTheme::textoPrincipal(), frame, nombre + u"Texto"_s));
    fila->addLayout(column, 1);
    return frame;
}

// An empty button list is how the Vista says that the order is closed: the bar then shows a single
// line of text, in the error colour for a cancelled order and in morado otherwise. With buttons,
// each one gets an equal share of the stretch.
QWidget *OrdenServicioDetalleScreen::_buildBottomBar(QWidget *parent)
{
    const OrdenDetalle::Vista v = OrdenDetalle::vista(*_orden);
    const bool cerrada = v.botones.isEmpty();
    const QColor tintaCerrada = v.cancelada ? AppTheme::error() : morado();
    CajaPintada *barra =
        caja(u"barraAcciones"_s,
             cerrada ? (v.cancelada ? QColor(0xFE, 0xF2, 0xF2) : QColor(0xF5, 0xF3, 0xFF)) : QColor(Qt::white),
             cerrada ? tintaCerrada.lighter(150) : AppTheme::lineaFina(), parent, 0);
    barra->setSoloBordeSuperior(true);
    auto *fila = new QHBoxLayout(barra);
    fila->setContentsMargins(12, 10, 12, 12);
    fila->setSpacing(8);
    if (v.botones.isEmpty()) {
        const QColor tinta = tintaCerrada;
        // The icon rides in the text, so the line centres as one and wraps only when narrow.
        auto *label = new QLabel(barra);
        label->setObjectName(u"franjaCerrada"_s);
        label->setTextFormat(Qt::RichText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        label->setText(u"<span style=\"font-family:'%1'; font-size:20px;\">%2</span>&nbsp; "
                       "<span style=\"font-size:14px; font-weight:700;\">%3</span>"_s.arg(
                           QString::fromLatin1(AppTheme::kFamiliaIconos),
                           Iconos::glifo(v.cancelada ? Icono::Cancelar : Icono::PalomitaCirculo),
                           v.franja.toHtmlEscaped()));
        label->setStyleSheet(u"color: %1; background: transparent;"_s.arg(tinta.name()));
        fila->addWidget(label, 1);
        return barra;
    }
    // Buttons appear in the order the Vista lists them. Each enumerator needs its own case: b
    // starts null, and addWidget below expects a widget.
    for (const OrdenDetalle::Boton boton : v.botones) {
        QPushButton *b = nullptr;
        switch (boton) {
        case OrdenDetalle::Boton::Refaccion:
            b = botonAccion(Icono::AgregarCarrito, u"+ Refacción"_s, u"btnBarraRefaccion"_s, AppTheme::primario(), true,
                            barra);
            connect(b, &QPushButton::clicked, this, [this] { _agregarRefaccionAlVuelo(); });
            break;
        case OrdenDetalle::Boton::Abonar:
            b = botonAccion(Icono::Pagos, u"Abonar"_s, u"btnBarraAbonar"_s, AppTheme::primario(), false, barra);
            connect(b, &QPushButton::clicked, this, [this] { _registrarAbonoDialog(); });
            break;
        case OrdenDetalle::Boton::ACredito:
            b = botonAccion(Icono::Billetera, u"A Crédito"_s, u"btnBarraCredito"_s, morado(), false, barra);
            connect(b, &QPushButton::clicked, this, [this] {
                // Tested at click time, since the order may have changed or a write may be under
                // way after the bar was built.
                if (_orden && !m_escribiendo)
                    OrdenEntregaAcciones::entregarACredito(this, *_orden, recargador());
            });
            break;
        case OrdenDetalle::Boton::Entregar:
            b = botonAccion(Icono::Palomita, u"Entregar"_s, u"btnBarraEntregar"_s, QColor(0x16, 0xA3, 0x4A), false,
                            barra);
            connect(b, &QPushButton::clicked, this, [this] { _cambiarEstado(EstadosOrden::kEntregado); });
            break;
        }
        fila->addWidget(b, 1);
    }
    return barra;
}

// ---------------------------------------------------------------- writes

std::function<void()> OrdenServicioDetalleScreen::recargador()
{
    // The callback may outlive the screen inside a dialog or another page, so it holds a guarded
    // pointer and does nothing once the screen is gone.
    QPointer<OrdenServicioDetalleScreen> self(this);
    return [self] {
        if (self)
            self->cargarDatos();
    };
}

// The one route for writes made by this screen. It runs operacion at once, turns its exceptions
// into a message, and returns true only if the write went through. Success reloads and may show
// exito; an order or line that has vanished also reloads, and other failures leave the page as it
// was. A true result says nothing about the reload, which can fail by itself.
bool OrdenServicioDetalleScreen::escribir(const std::function<void()> &operacion, const QString &exito,
                                          const QColor &color)
{
    // A call that arrives while another write is running is refused without a message; the methods
    // that open dialogs test the same flag first.
    if (m_escribiendo)
        return false;
    m_escribiendo = true;
    QPointer<QWidget> pagina = m_pagina;
    if (pagina)
        pagina->setEnabled(false);
    bool hecho = false;
    bool recargar = false;
    QString fallo;
    try {
        operacion();
        hecho = true;
    } catch (const NoEncontrado &e) {
        // The order or line is gone: say so and show what is left.
        fallo = e.message();
        recargar = true;
    } catch (const Rechazo &e) {
        // A refusal by the store is shown in its own words and not logged, unlike the unexpected
        // errors handled next.
        fallo = e.message();
    } catch (const std::exception &e) {
        qWarning() << "OrdenServicioDetalleScreen: write failed:" << e.what();
        fallo = u"No se guardó el cambio: "_s + mensajeParaUsuario(e);
    }
    m_escribiendo = false;
    // Empty after a success. The payment callback reads it to hand the reason back to its dialog.
    m_ultimoFallo = fallo;
    if (!hecho) {
        // After NoEncontrado the page no longer matches the store, so it is read again; for other
        // failures the same page is just enabled and the user can try once more.
        if (recargar)
            cargarDatos();
        else if (pagina)
            pagina->setEnabled(true);
        avisoError(this, fallo);
        return false;
    }
    cargarDatos();
    // If the reload failed, its own error is already on show and a success message would compete
    // with it.
    if (!exito.isEmpty() && !m_cargaFallida)
        SnackBar::show(this, exito, color.isValid() ? color : AppTheme::primario());
    return true;
}

// Takes a requested state through three gates: refused transitions end in a message, cancellation
// goes to its own dialog, and delivery with money owed asks how to settle it. Only what remains is
// written directly as a state change.
void OrdenServicioDetalleScreen::_cambiarEstado(const QString &estado)
{
    if (!_orden || m_escribiendo)
        return;
    const OrdenDetalle::Vista v = OrdenDetalle::vista(*_orden);
    const QString elegido = EstadosOrden::clave(estado);
    const QString rechazo = EstadosOrden::rechazoCambio(v.estado, elegido);
    if (!rechazo.isEmpty()) {
        avisoError(this, rechazo);
        return;
    }
    if (elegido == EstadosOrden::kCancelado) {
        OrdenEntregaAcciones::confirmarCancelacion(this, *_orden, recargador());
        return;
    }
    // With a balance of 0 the delivery falls through to the plain write; with 350 pending it stops
    // here and no state is written by this call.
    if (elegido == EstadosOrden::kEntregado && v.saldo > 0) {
        QPointer<OrdenServicioDetalleScreen> self(this);
        auto *dialogo = new OrdenSaldoPendienteDialog(this, v.saldo, [self](OrdenSaldoPendienteDialog::Eleccion e) {
            if (!self || !self->_orden)
                return;
            // Credit delivery opens its dialog straight away. Payment waits for the event loop, so
            // that the choice dialog can finish this callback before OrdenAbonoDialog opens over
            // the screen.
            if (e == OrdenSaldoPendienteDialog::Eleccion::Credito)
                OrdenEntregaAcciones::entregarACredito(self, *self->_orden, self->recargador());
            else if (e == OrdenSaldoPendienteDialog::Eleccion::Liquidar)
                QTimer::singleShot(0, self, [self] {
                    if (self)
                        self->_registrarAbonoDialog();
                });
        });
        dialogo->setAttribute(Qt::WA_DeleteOnClose);
        dialogo->open();
        return;
    }
    // The lambda may capture locals by reference because escribir calls it before returning and
    // does not keep it.
    escribir([&] { ordenes().updateEstadoOrdenServicio(m_ordenId, elegido); },
             u"Estado actualizado a: "_s + OrdenDetalle::nombreEstado(elegido), AppTheme::primario());
}

// The dialog calls registrar for the write and gets a string back: empty means the payment was
// registered, anything else is the reason it was not. On success the receipt dialog follows.
void OrdenServicioDetalleScreen::_registrarAbonoDialog()
{
    if (!_orden || m_escribiendo)
        return;
    QPointer<OrdenServicioDetalleScreen> self(this);
    auto registrar = [self](double monto, const QString &metodo, const QString &nota) -> QString {
        if (!self)
            return u"La orden ya no está abierta."_s;
        // Filled inside the write and then copied into the timer's lambda, since this local is
        // gone by the time the timer fires.
        Row recibo;
        const bool hecho = self->escribir(
            [&] { recibo = ordenes().registrarAbonoOrdenServicio(self->m_ordenId, monto, metodo, nota); });
        if (!hecho)
            return self->m_ultimoFallo.isEmpty() ? u"No se registró el pago."_s : self->m_ultimoFallo;
        // After the payment dialog has closed: the receipt printed (when automatic) and shown.
        QTimer::singleShot(0, self, [self, recibo] {
            // The reload done by escribir can have found the order gone, so _orden is tested again
            // as well as the screen.
            if (!self || !self->_orden)
                return;
            const Row config = DatabaseHelper::instance().getConfiguracion();
            self->_mostrarDialogoComprobanteAbono(recibo, config, OrdenDetalle::autoImprimir(config));
        });
        return {};
    };
    auto *dialogo = new OrdenAbonoDialog(this, *_orden, registrar);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->open();
}

// Shows the receipt of one payment and, with imprimirYa, starts a print by itself. Manual and
// automatic prints report through the same avisar callback, so the dialog shows the result of
// either.
void OrdenServicioDetalleScreen::_mostrarDialogoComprobanteAbono(const Row &abono, const Row &config, bool imprimirYa)
{
    if (!_orden)
        return;
    QPointer<OrdenServicioDetalleScreen> self(this);
    // The dialog hears every print of its receipt; it is made before the first one starts.
    auto guardia = std::make_shared<QPointer<OrdenComprobanteDialog>>();
    // avisar is handed to the dialog's constructor, before there is a pointer to the dialog. The
    // shared QPointer bridges that gap: it is filled in afterwards, every copy of the lambda sees
    // it, and it turns null when the dialog is deleted.
    const auto avisar = [guardia](bool impreso) {
        if (*guardia)
            (*guardia)->mostrarImpresion(impreso);
    };
    auto *dialogo = new OrdenComprobanteDialog(
        this, abono, config, *_orden,
        [self, abono, avisar] {
            if (self)
                self->imprimirRecibo(abono, avisar);
        },
        [self, abono] {
            if (self)
                self->compartirRecibo(abono);
        });
    *guardia = dialogo;
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    // guardia is set by now, so even a result delivered before open() reaches the dialog.
    if (imprimirYa)
        imprimirRecibo(abono, avisar);
    dialogo->open();
}

// alTerminar may be empty; otherwise it learns from each result whether something was printed. The
// screen reports separately by snack-bar, and a cancelled print without text of its own gets a
// fixed sentence.
void OrdenServicioDetalleScreen::imprimirRecibo(const Row &abono, std::function<void(bool impreso)> alTerminar)
{
    if (!_orden)
        return;
    QPointer<OrdenServicioDetalleScreen> self(this);
    try {
        TicketPrinterService::imprimirTicketAbono(
            this, abono, _config, *_orden, [self, alTerminar](const ResultadoImpresion &r) {
                // Called before the screen is tested, because the receipt dialog's listener guards
                // itself and does not depend on the screen.
                if (alTerminar)
                    alTerminar(r.impreso());
                if (!self)
                    return;
                // A dialog the user cancelled printed nothing, and says so.
                if (r.estado == ResultadoImpresion::Estado::Cancelado && r.mensaje.isEmpty())
                    return avisoError(self, VentaTicketServicio::textoImpresionCancelada());
                if (r.mensaje.isEmpty())
                    return;
                if (r.estado == ResultadoImpresion::Estado::Fallido)
                    avisoError(self, r.mensaje);
                else
                    SnackBar::show(self, r.mensaje, AppTheme::primario(), 2000);
            });
    } catch (const std::exception &e) {
        qWarning() << "Error al imprimir ticket de abono:" << e.what();
        avisoError(this, u"No se pudo imprimir el ticket: "_s + mensajeParaUsuario(e));
    }
}

// An empty phone is passed as nullopt, so that it counts as missing and not as a number; the
// number prompt supplied alongside is set to open over this screen.
void OrdenServicioDetalleScreen::compartirRecibo(const Row &abono)
{
    if (!_orden)
        return;
    const QString telefono = rowText(*_orden, u"cliente_telefono"_s);
    QPointer<OrdenServicioDetalleScreen> self(this);
    try {
        TicketPrinterService::compartirTicketAbonoWhatsApp(
            this, abono, *_orden, telefono.isEmpty() ? std::nullopt : std::optional<QString>(telefono),
            SolicitarTelefonoDialog::sobre(this),
            [self](const EnvioWhatsApp &envio) { VentaTicketServicio::avisarEnvio(self, envio); });
    } catch (const std::exception &e) {
        qWarning() << "OrdenServicioDetalleScreen: receipt not shared:" << e.what();
        avisoError(this, u"No se pudo preparar el recibo: "_s + mensajeParaUsuario(e));
    }
}

// Products are read before the search window opens, so a failed read ends in a message instead of
// an empty list. Each pick becomes an order line through lineaDeBuscador and is written by
// escribir.
void OrdenServicioDetalleScreen::_agregarRefaccionAlVuelo()
{
    if (!_orden || m_escribiendo)
        return;
    CatalogoRefacciones productos;
    try {
        productos = ordenes().getProductosParaRefacciones();
    } catch (const std::exception &e) {
        qWarning() << "OrdenServicioDetalleScreen: products not read:" << e.what();
        avisoError(this, u"No se pudieron leer los productos: "_s + mensajeParaUsuario(e));
        return;
    }
    const QString folio = rowText(*_orden, u"folio"_s, u"OT-0000"_s);
    QPointer<OrdenServicioDetalleScreen> self(this);
    BuscadorRefaccionesModal::show(
        this, std::move(productos), u"Agregar a OT "_s + folio + u" (Descontar de stock)"_s,
        [self](const Row &item, double cantidad, double precio) {
            if (!self)
                return;
            // The origin of the item decides the stock: a shop product is added with the discount
            // flag true, a supplier part with false, as it is only on order. The message and its
            // colour follow the same test.
            const bool proveedor = OrdenDetalle::esDeProveedor(item);
            const Row linea = OrdenDetalle::lineaDeBuscador(item, cantidad, precio);
            const QString desc = rowText(linea, u"descripcion"_s);
            self->escribir([&] { ordenes().agregarPartidaAOrden(self->m_ordenId, linea, !proveedor); },
                           proveedor ? u"¡Se agregó \"%1\" sobre pedido de proveedor!"_s.arg(desc)
                                     : u"¡Se agregó \"%1\" y se descontó del inventario con éxito!"_s.arg(desc),
                           proveedor ? ambar() : QColor(0x16, 0xA3, 0x4A));
        },
        buscadorProveedores());
}

// Adds a part typed by hand, built without any inventory product and so written with the discount
// flag off. The callback's bool tells the dialog whether the line was saved.
void OrdenServicioDetalleScreen::_agregarRefaccionExternaAlVuelo()
{
    if (!_orden || m_escribiendo)
        return;
    QPointer<OrdenServicioDetalleScreen> self(this);
    PartidaDialogs::refaccionExterna(
        this, u"Agregar a la Orden"_s, TextosRefaccionExterna::detalle(), [self](const RefaccionExternaCapturada &c) {
            if (!self)
                return false;
            const Row linea = OrdenDetalle::lineaExterna(c.descripcion, c.cantidad, c.precio, c.costo, c.proveedor);
            return self->escribir([&] { ordenes().agregarPartidaAOrden(self->m_ordenId, linea, false); },
                                  u"¡Se agregó la refacción externa \"%1\" a la orden!"_s.arg(c.descripcion), ambar());
        });
}

// Takes the same route as an external part, with just a description and an amount, and passes no
// success text to escribir.
void OrdenServicioDetalleScreen::_agregarManoObraDialog()
{
    if (!_orden || m_escribiendo)
        return;
    QPointer<OrdenServicioDetalleScreen> self(this);
    PartidaDialogs::manoObra(
        this, u"Ej. Ajuste de punterías, limpieza de carburador"_s, u"Agregar"_s, [self](const ManoObraCapturada &c) {
            if (!self)
                return false;
            const Row linea = OrdenDetalle::lineaManoObra(c.descripcion, c.monto);
            return self->escribir([&] { ordenes().agregarPartidaAOrden(self->m_ordenId, linea, false); });
        });
}

// Removes one line after a confirmation. Two facts about stock are kept apart: descontada, read
// from the line, says what is expected back, and devuelta, answered by the store, says what came
// back. Their combination picks the final message.
void OrdenServicioDetalleScreen::_eliminarPartida(const Row &partida)
{
    if (!_orden || m_escribiendo)
        return;
    const qint64 lineaId = rowInt(partida, u"id"_s);
    const QString desc = rowText(partida, u"descripcion"_s, u"Partida"_s);
    const QString tipo = rowText(partida, u"tipo"_s).trimmed().toLower();
    // A line with no tipo counts as a part. Trimming and lowering come first, so " Refaccion "
    // matches too, while any other type makes esParte false and drops the inventory note.
    const bool esParte = tipo.isEmpty() || tipo == u"refaccion"_s;
    const bool descontada = esParte && rowInt(partida, u"descontado_inventario"_s) == 1;
    Confirmacion::Pregunta pregunta;
    pregunta.titulo = u"¿Eliminar partida?"_s;
    pregunta.texto = u"¿Deseas quitar \"%1\" de la orden de trabajo?"_s.arg(desc) +
                     (descontada ? u"\n\nNota: La cantidad se devolverá al inventario automáticamente."_s : QString());
    pregunta.aceptar = u"Eliminar y Revertir"_s;
    pregunta.icono = Iconos::glifo(Icono::Eliminar);
    pregunta.destructiva = true;
    if (!Confirmacion::preguntar(this, pregunta))
        return;
    bool devuelta = false;
    // escribir is called without a success text, because the right one depends on devuelta and is
    // chosen below.
    const bool hecho = escribir([&] { devuelta = ordenes().eliminarPartidaDeOrden(m_ordenId, lineaId); });
    if (!hecho)
        return;
    if (descontada && !devuelta) {
        // The product is gone: the line went, but no stock could come back.
        SnackBar::show(
            this, u"Partida \"%1\" eliminada. El producto ya no existe: no se devolvió nada al inventario."_s.arg(desc),
            ambar());
        return;
    }
    if (!m_cargaFallida) {
        SnackBar::show(this,
                       u"Partida \"%1\" eliminada"_s.arg(desc) + (devuelta ? u" y devuelta a stock"_s : QString()),
                       QColor(0x16, 0xA3, 0x4A));
    }
}

// Hands the current mechanics' ids to the selector and writes back the full new selection, not the
// difference.
void OrdenServicioDetalleScreen::_reasignarMecanicos()
{
    if (!_orden || m_escribiendo)
        return;
    QList<qint64> ids;
    // Assignment rows carry the mechanic under mecanico_id, whereas the rows the selector returns
    // use id; mixing the two keys would assign the wrong people.
    for (const Row &fila : std::as_const(_mecanicosAsignados))
        ids << rowInt(fila, u"mecanico_id"_s);
    QPointer<OrdenServicioDetalleScreen> self(this);
    SelectorMecanicosModal::show(
        this, ids,
        [self](std::optional<Rows> elegidos) {
            // No value means no choice, and nothing is written. An empty list is a value, so it
            // goes on to the store as a selection of nobody.
            if (!self || !elegidos)
                return;
            QList<qint64> nuevos;
            for (const Row &fila : std::as_const(*elegidos))
                nuevos << rowInt(fila, u"id"_s);
            self->escribir(
                [&] {
                    ordenes().asignarMecanicosAOrden(self->m_ordenId, nuevos,
                                                     QString(u"Reasignación desde detalle de orden"_s));
                },
                u"¡Técnicos reasignados e historial actualizado con éxito!"_s, AppTheme::primario());
        },
        u"Reasignar Mecánicos de la Orden"_s);
}

// ---------------------------------------------------------------- documents and messages

void OrdenServicioDetalleScreen::imprimirPdf()
{
    // No check of m_escribiendo here, since printing only reads the loaded copies; it uses the
    // lines and order on screen, without a new query.
    if (!_orden)
        return;
    QPointer<OrdenServicioDetalleScreen> self(this);
    try {
        OrdenServicioPdfService::imprimirOVisualizar(this, _partidas, *_orden, [self](PlatformResult<bool> r) {
            // Failures come by two ways: errors thrown while the document is made are caught
            // below, and a print dialog that fails to open arrives in this result, perhaps after
            // the screen has gone.
            if (self && !r.ok) {
                qWarning() << "OrdenServicioDetalleScreen: print dialog:" << r.error;
                avisoError(self, u"No se pudo abrir la impresión de la orden."_s);
            }
        });
    } catch (const std::exception &e) {
        qWarning() << "OrdenServicioDetalleScreen: PDF failed:" << e.what();
        avisoError(this, u"No se pudo generar el PDF de la orden: "_s + mensajeParaUsuario(e));
    }
}

// Sends the same loaded copies as imprimirPdf; the outcome comes through the callback and is
// worded by avisarEnvio, as it is for receipts.
void OrdenServicioDetalleScreen::compartirPdf()
{
    if (!_orden)
        return;
    QPointer<OrdenServicioDetalleScreen> self(this);
    try {
        OrdenServicioPdfService::compartirPorWhatsApp(
            this, _partidas, *_orden, SolicitarTelefonoDialog::sobre(this),
            [self](const EnvioWhatsApp &envio) { VentaTicketServicio::avisarEnvio(self, envio); });
    } catch (const std::exception &e) {
        qWarning() << "OrdenServicioDetalleScreen: PDF failed:" << e.what();
        avisoError(this, u"No se pudo generar el PDF de la orden: "_s + mensajeParaUsuario(e));
    }
}

void OrdenServicioDetalleScreen::llamar()
{
    if (!_orden)
        return;
    // enlaceLlamada gives nothing when it can make no link from the phone, and then the call ends
    // without a message.
    const auto enlace = OrdenDetalle::enlaceLlamada(rowText(*_orden, u"cliente_telefono"_s));
    if (!enlace)
        return;
    QPointer<OrdenServicioDetalleScreen> self(this);
    LinkOpenerClient::launch(this, QUrl(*enlace), [self](bool abierto) {
        if (self && !abierto)
            avisoError(self, u"No se pudo abrir el marcador en este equipo."_s);
    });
}

// The form gets the loaded row and goes on top of this screen. Only a true result triggers a
// reload, so any other way out of the form keeps the page as it is.
void OrdenServicioDetalleScreen::editar()
{
    PageStack *stack = PageStack::of(this);
    if (!_orden || !stack)
        return;
    QPointer<OrdenServicioDetalleScreen> self(this);
    stack->push(new OrdenServicioFormScreen(*_orden, std::nullopt), this, [self](const QVariant &resultado) {
        if (self && resultado.toBool())
            self->cargarDatos();
    });
}

// Sends a text to the client's chat in four steps: settle the number, build the link, ask whether
// it can be opened, open it. Answers may come later, so each callback tests self again, and the
// phone and message travel by value.
void OrdenServicioDetalleScreen::enviarMensaje(const QString &titulo, const QString &mensaje)
{
    if (!_orden)
        return;
    const Row &orden = *_orden;
    DestinatarioWhatsApp destinatario;
    const qint64 clienteId = rowInt(orden, u"cliente_id"_s);
    // Left unset for an order without a registered client, so that an id of 0 is not taken for a
    // real one.
    if (clienteId > 0)
        destinatario.clienteId = clienteId;
    if (!rowText(orden, u"cliente_nombre"_s).isEmpty())
        destinatario.clienteNombre = rowText(orden, u"cliente_nombre"_s);
    destinatario.titulo = titulo;
    const QString telefono = rowText(orden, u"cliente_telefono"_s);
    QPointer<OrdenServicioDetalleScreen> self(this);
    WhatsAppHelper::solicitarTelefonoSiFalta(
        destinatario, telefono.isEmpty() ? std::nullopt : std::optional<QString>(telefono),
        SolicitarTelefonoDialog::sobre(this), [self, telefono, mensaje](std::optional<QString> numero) {
            if (!self)
                return;
            // A number from the prompt wins. Without one, the order's own phone is used, and if
            // that is blank too nothing is sent: no answer plus a phone of three spaces stops
            // here, no answer plus "555 0100" goes on with it.
            QString destino;
            if (numero)
                destino = *numero;
            else if (telefono.trimmed().isEmpty())
                return;
            else
                destino = telefono;
            const QUrl enlace(WhatsAppHelper::enlaceChat(WhatsAppHelper::normalizarTelefono(destino), mensaje));
            // Asked first so that a computer that cannot open the link gets a message; launch can
            // still fail afterwards, hence the same text twice.
            LinkOpenerClient::canLaunch(self, enlace, [self, enlace](bool puede) {
                if (!self)
                    return;
                if (!puede) {
                    avisoError(self, u"No se pudo abrir WhatsApp en este equipo."_s);
                    return;
                }
                LinkOpenerClient::launch(self, enlace, [self](bool abierto) {
                    if (self && !abierto)
                        avisoError(self, u"No se pudo abrir WhatsApp en este equipo."_s);
                });
            });
        });
}

// Shares enviarMensaje with the ready notice below; only the title and the text differ.
void OrdenServicioDetalleScreen::_abrirWhatsAppCliente()
{
    if (!_orden)
        return;
    enviarMensaje(u"Orden de Servicio · "_s + rowText(*_orden, u"folio"_s, u"OT-0000"_s),
                  OrdenDetalle::mensajeEstado(*_orden));
}

// Sends the ready text whatever the order's state; deciding when to offer it is left to the
// caller.
void OrdenServicioDetalleScreen::_enviarAvisoMotoListaWhatsApp()
{
    if (!_orden)
        return;
    enviarMensaje(u"Aviso Moto Lista · "_s + rowText(*_orden, u"folio"_s), OrdenDetalle::mensajeMotoLista(*_orden));
}
