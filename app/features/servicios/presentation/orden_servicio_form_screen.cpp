/*
 * Builds the order form's page and takes an order through loading, editing and saving. The
 * constructor loads m_estado first, builds the sections from it and only then paints them;
 * afterwards the edits go to m_estado, which is what gets saved. Saving validates, writes, prints
 * a deposit receipt when one is due, and ends in terminarGuardado, which closes the page.
 * m_guardando holds off a second save until then. Showing or resizing the page calls colocar,
 * which turns rows into columns when space is short.
 */
#include "features/servicios/presentation/orden_servicio_form_screen.h"

#include "features/servicios/presentation/orden_servicio_form_estilo.h"

#include "core/database/database_helper.h"
#include "core/database/db_error.h"
#include "core/navigation/page_stack.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/boton_progreso.h"
#include "core/widgets/campo_formulario.h"
#include "core/widgets/dialogo_superpuesto.h"
#include "core/widgets/etiqueta_elidida.h"
#include "core/widgets/snack_bar.h"
#include "features/clientes/presentation/clientes_list_screen.h"
#include "features/servicios/models/mecanico.h"
#include "features/servicios/presentation/orden_detalle_estilo.h"
#include "features/servicios/presentation/widgets/agregar_fotos.h"
#include "features/servicios/presentation/widgets/buscador_refacciones_modal.h"
#include "features/servicios/presentation/widgets/galeria_fotos_dialog.h"
#include "features/servicios/presentation/widgets/miniaturas_evidencias_widget.h"
#include "features/servicios/presentation/widgets/partida_dialogs.h"
#include "features/servicios/presentation/widgets/selector_mecanicos_modal.h"
#include "features/servicios/services/orden_detalle.h"
#include "features/tienda_pos/services/ticket_printer_service.h"

#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;
using namespace OrdenServicioFormEstilo;

OrdenServicioFormScreen::OrdenServicioFormScreen(const std::optional<Row> &orden,
                                                 const std::optional<Row> &datosIniciales, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"ordenServicioFormScreen"_s);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"#ordenServicioFormScreen { background: %1; }"_s.arg(AppTheme::fondoPagina().name()));

    // Has to come before any section is built: the title, the folio and the initial value of
    // several fields are read from m_estado.
    m_estado.iniciar(DatabaseHelper::instance(), orden, datosIniciales);
    const bool editando = m_estado.editando();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_appBar = new AppBar(editando ? u"Editar Orden"_s : u"Nueva Orden"_s, this);
    m_appBar->setBackVisible(true);
    m_folio = formaTexto(u"Folio: "_s + m_estado.folio, 13, 700, AppTheme::secundario(), m_appBar, false);
    m_folio->setObjectName(u"etiquetaFolio"_s);
    m_appBar->addAction(m_folio);
    BotonProgreso *barra = crearBotonGuardar(editando ? u"Actualizar"_s : u"Guardar"_s, u"btnGuardarBarra"_s, m_appBar);
    barra->setIcon(Iconos::icon(Icono::Palomita, 18, Qt::white));
    barra->setStyleSheet(
        u"QPushButton { min-height: 38px; border-radius: 19px; padding: 0px 16px; font-size: 14px; }"_s);
    m_appBar->addAction(barra);
    outer->addWidget(m_appBar);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"scrollOrdenForm"_s);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *pagina = new QWidget(m_scroll);
    pagina->setObjectName(u"fondoOrdenForm"_s);
    pagina->setStyleSheet(u"#fondoOrdenForm { background: %1; }"_s.arg(AppTheme::fondoPagina().name()));
    auto *centro = new QHBoxLayout(pagina);
    centro->setContentsMargins(16, 16, 16, 24);
    // The section builders and tarjeta() use m_columna as the parent of their cards, so it must
    // exist before the first of them runs.
    m_columna = new QWidget(pagina);
    m_columna->setMaximumWidth(kMaximoAncho);
    centro->addWidget(m_columna);
    m_scroll->setWidget(pagina);
    outer->addWidget(m_scroll, 1);

    auto *column = new QVBoxLayout(m_columna);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    m_aviso = formaTexto(QString(), 13, 600, kFormaRojoTexto, m_columna);
    m_aviso->setObjectName(u"avisoCarga"_s);
    // This replaces the sheet formaTexto gave the label, so the colour has to be stated again.
    m_aviso->setStyleSheet(u"color: %1; background: %2; border-radius: 12px; padding: 12px 14px;"_s.arg(
        kFormaRojoTexto.name(), kFormaRojoFondo.name()));
    m_aviso->setVisible(!m_estado.errorInicio().isEmpty());
    m_aviso->setText(u"No se pudo cargar la orden: "_s + m_estado.errorInicio() +
                     u" Ciérrala y vuelve a abrirla antes de guardar."_s);
    column->addWidget(m_aviso);
    column->addWidget(_buildClienteMotoSection());
    column->addWidget(_buildChecklistSection());
    column->addWidget(_buildDiagnosticoSection());
    column->addWidget(_buildPartidasSection());
    column->addWidget(_buildFinancieroSection());

    m_fotos = new MiniaturasEvidenciasWidget(
        u"FOTOS Y EVIDENCIAS DE RECEPCIÓN"_s,
        u"Miniaturas del vehículo en recepción (golpes, raspones o piezas rotas). Toca cualquier miniatura para "
        "verla en pantalla completa con zoom."_s,
        true, m_columna);
    connect(m_fotos, &MiniaturasEvidenciasWidget::agregarPedido, this, &OrdenServicioFormScreen::_agregarFotos);
    connect(m_fotos, &MiniaturasEvidenciasWidget::eliminarPedido, this, [this](int indice) {
        m_estado.quitarFoto(indice);
        pintarFotos();
    });
    column->addWidget(m_fotos);

    BotonProgreso *pie = crearBotonGuardar(editando ? u"Actualizar Orden de Trabajo"_s : u"Guardar Orden de Trabajo"_s,
                                           u"btnGuardar"_s, m_columna);
    pie->setMinimumHeight(52);
    column->addWidget(pie);
    column->addStretch(1);

    // The paint calls fill widgets made by the builders above, so they come after the last
    // section. pintarPartidas also brings the totals up to date.
    pintarCliente();
    pintarMecanicos();
    pintarCombustible();
    pintarFecha();
    pintarPartidas();
    pintarFotos();
    // After a failed load both save buttons stay off, so a form that never received its order
    // cannot be used to write one.
    for (BotonProgreso *boton : std::as_const(m_botonesGuardar))
        boton->setEnabled(m_estado.errorInicio().isEmpty());
}

void OrdenServicioFormScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    colocar();
    // A page may be shown many times, for instance on coming back from another one; the flag lets
    // the message out only once. It waits for the event loop so that the page is already showing.
    if (!m_estado.errorInicio().isEmpty() && !m_errorMostrado) {
        m_errorMostrado = true;
        QTimer::singleShot(0, this,
                           [this] { avisarError(u"No se pudo cargar la orden: "_s + m_estado.errorInicio()); });
    }
}

void OrdenServicioFormScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    colocar();
}

void OrdenServicioFormScreen::colocar()
{
    // The card's inner width: the column less the page and card margins.
    const int columna = qMin(kMaximoAncho, width() - 32);
    // The 32 are the page's side margins (16 + 16) and the 40 the card's (20 + 20). A form 500
    // wide gives 428, as long as kMaximoAncho does not cap the column first.
    const int interior = columna - 40;
    const bool kmAlLado = interior > kAnchoKmMecanicos;
    m_filaKm->setDirection(kmAlLado ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (kmAlLado)
        m_campoKm->setFixedWidth(170);
    else {
        // setFixedWidth sets both the minimum and the maximum, so both are released here;
        // otherwise the field would stay 170 wide after the row is stacked.
        m_campoKm->setMinimumWidth(0);
        m_campoKm->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    const bool pares = interior > kAnchoPares;
    m_filaEstado->setDirection(pares ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_filaAnticipo->setDirection(pares ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_encabezadoPartidas->setDirection(interior > kAnchoBotonesPartidas ? QBoxLayout::LeftToRight
                                                                        : QBoxLayout::TopToBottom);
}

BotonProgreso *OrdenServicioFormScreen::crearBotonGuardar(const QString &textoBoton, const QString &nombre,
                                                          QWidget *parent)
{
    auto *boton = new BotonProgreso(textoBoton, parent);
    boton->setObjectName(nombre);
    boton->setCursor(Qt::PointingHandCursor);
    connect(boton, &QPushButton::clicked, this, &OrdenServicioFormScreen::_guardarOrden);
    // Every save button has to be made here: this list is how setGuardando and the load check
    // reach them all.
    m_botonesGuardar.append(boton);
    return boton;
}

void OrdenServicioFormScreen::setGuardando(bool guardando)
{
    m_guardando = guardando;
    for (BotonProgreso *boton : std::as_const(m_botonesGuardar)) {
        // Only the bar's button has an icon. It is taken off while busy and has to be put back
        // afterwards.
        if (boton->objectName() == u"btnGuardarBarra"_s)
            boton->setIcon(guardando ? QIcon() : Iconos::icon(Icono::Palomita, 18, Qt::white));
        boton->setBusy(guardando);
    }
}

void OrdenServicioFormScreen::avisarError(const QString &textoError)
{
    SnackBar::show(this, textoError, AppTheme::error());
}

// Makes a card with the common header and returns its layout through cuerpo, which must not be
// null. accion may be null; if given, it is moved into the card, which then owns it.
QFrame *OrdenServicioFormScreen::tarjeta(const QString &titulo, Icono icono, QWidget *accion, QVBoxLayout **cuerpo)
{
    auto *card = new QFrame(m_columna);
    card->setProperty("tarjeta", true);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(14);
    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(Iconos::baldosa(icono, 18, AppTheme::primario(), 34, 10, card));
    auto *title = new EtiquetaElidida(titulo, card);
    title->setObjectName(u"tituloSeccion"_s);
    title->setFont(AppTheme::fuente(13, 800, 0.8));
    title->setStyleSheet(u"color: %1; border: none; background: transparent;"_s.arg(AppTheme::primario().name()));
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    header->addWidget(title, 1);
    if (accion) {
        accion->setParent(card);
        header->addWidget(accion);
    }
    column->addLayout(header);
    *cuerpo = column;
    return card;
}

// ---- Save ----

void OrdenServicioFormScreen::_guardarOrden()
{
    // Two buttons lead here, and a receipt may still be printing after this method has returned,
    // so the flag is what stops the same order from being saved twice.
    if (m_guardando)
        return;
    const QString motivo = m_estado.validar();
    if (!motivo.isEmpty()) {
        avisarError(motivo);
        return;
    }
    setGuardando(true);
    OrdenesDb::GuardadoFormulario guardado;
    try {
        guardado = m_estado.guardar(DatabaseHelper::instance());
    } catch (const std::exception &error) {
        // The log gets the raw error and the user a readable one. Leaving the busy state lets them
        // try again with everything still in the form.
        qWarning().noquote() << u"Error al guardar orden: "_s + QString::fromUtf8(error.what());
        avisarError(u"Error al guardar: "_s + mensajeParaUsuario(error));
        setGuardando(false);
        return;
    }
    // Only a new order with a deposit above zero gets a receipt. When editing, the deposit field
    // is read-only and its payments belong to the order's page.
    const bool conAnticipo = !m_estado.editando() && m_estado.totales().anticipo > 0;
    if (!conAnticipo) {
        terminarGuardado(guardado, false);
        return;
    }
    const Row config = DatabaseHelper::instance().getConfiguracion();
    if (!OrdenDetalle::autoImprimir(config)) {
        terminarGuardado(guardado, false);
        return;
    }
    // The order is already stored, so a failed print is only logged and the save still ends as a
    // success. The callback holds its own copy of guardado because it can run after this method
    // has returned, and the form stays busy until then.
    TicketPrinterService::imprimirTicketAbono(
        this, m_estado.pagoAnticipo(guardado), config, m_estado.ordenParaRecibo(guardado),
        [this, guardado](const ResultadoImpresion &resultado) {
            if (!resultado.impreso())
                qWarning().noquote() << u"Aviso: comprobante de anticipo no impreso: "_s + resultado.mensaje;
            terminarGuardado(guardado, resultado.impreso());
        });
}

void OrdenServicioFormScreen::terminarGuardado(const OrdenesDb::GuardadoFormulario &guardado, bool reciboImpreso)
{
    QWidget *ventana = window();
    // Shown on the window and not on the form, since the form is about to leave the stack and
    // would take the message with it.
    SnackBar::show(ventana ? ventana : this, m_estado.mensajeGuardado(guardado, reciboImpreso), AppTheme::secundario());
    setGuardando(false);
    // Printing may have taken a while: the page is popped only if it is still on top, so that
    // another page is not closed in its place.
    if (PageStack *pila = PageStack::of(this); pila && pila->top() == this)
        pila->pop(true);
}
