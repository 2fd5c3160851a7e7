// The order list's counters, search, filter chips and empty page, and its actions on an
// order (documents, detail, new order, quote import).

#include "features/servicios/presentation/ordenes_trabajo_list_screen.h"

#include "features/servicios/presentation/ordenes_trabajo_list_piezas.h"

#include "database/cotizaciones/cotizaciones_db.h"
#include "database/database_helper.h"
#include "database/db_error.h"
#include "database/ordenes/estados_orden.h"
#include "database/ordenes/ordenes_db.h"
#include "features/servicios/presentation/estado_orden_vista.h"
#include "features/servicios/presentation/importar_cotizacion_dialog.h"
#include "features/servicios/presentation/orden_detalle_estilo.h"
#include "features/servicios/presentation/orden_servicio_detalle_screen.h"
#include "features/servicios/presentation/orden_servicio_form_screen.h"
#include "features/servicios/services/orden_detalle.h"
#include "features/servicios/services/orden_servicio_pdf_service.h"
#include "features/tienda_pos/presentation/solicitar_telefono_dialog.h"
#include "features/tienda_pos/presentation/venta_ticket_servicio.h"
#include "navigation/page_stack.h"
#include "pdf/datos_documento.h"
#include "theme/app_theme.h"
#include "utils/formato_mx.h"
#include "utils/whatsapp_helper.h"
#include "widgets/app_bar.h"
#include "widgets/etiqueta_elidida.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"
#include "widgets/campo_busqueda.h"
#include "widgets/snack_bar.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// clave is the value that m_filtro is compared with and also the suffix of the button's object
// name; texto is only what the user reads. Changing a clave therefore touches the filter as well
// as the lookup by name.
struct FiltroChip {
    QString clave;
    QString texto;
};

// Returns a reference to one list built on the first call and kept until the program ends, so
// callers may hold on to its elements. The order here is the order on screen, and the first clave
// equals the initial value of m_filtro, which is why that chip starts checked.
const QList<FiltroChip> &chips()
{
    static const QList<FiltroChip> kChips{{u"activas"_s, u"En Taller"_s},
                                          {u"todas"_s, u"Todas"_s},
                                          {u"listas"_s, u"Listas"_s},
                                          {u"entregadas"_s, u"Entregadas"_s},
                                          {u"canceladas"_s, u"Canceladas"_s}};
    return kChips;
}

} // namespace

namespace ListaOrdenes {

// Text, border and icon share one colour: %1 appears twice in the style sheet and a single arg()
// fills both places. color.name() yields #rrggbb, so an alpha value in the colour would reach the
// icon call but not the style sheet.
QPushButton *botonContorno(const QString &texto, Icono icono, const QColor &color, QWidget *parent)
{
    auto *b = new QPushButton(Iconos::icon(icono, 16, color), texto, parent);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(u"QPushButton { background: white; color: %1; border: 1px solid %1; border-radius: 9px; "
                     "min-height: 34px; padding: 0px 12px; font-weight: 700; }"_s.arg(color.name()));
    return b;
}

void avisarError(QWidget *pantalla, const QString &texto)
{
    SnackBar::show(pantalla, texto, AppTheme::error(), 4000, Iconos::glifo(Icono::Error));
}

} // namespace ListaOrdenes

// Builds three equal cards through one local lambda, which returns the number's label so that the
// caller can keep it in a member. Each number shows an en dash until a count is written into it,
// so a screen with no counts read yet does not claim to have zero orders.
QWidget *OrdenesTrabajoListScreen::_buildContadores()
{
    auto *fila = new QWidget(this);
    auto *h = new QHBoxLayout(fila);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(10);
    const auto contador = [&](const QString &nombre, const QString &etiqueta, Icono icono, const QColor &color,
                              const QColor &fondo) {
        auto *card = new QFrame(fila);
        card->setObjectName(u"contador"_s + nombre);
        // The rule is tied to the object name because QLabel derives from QFrame: a bare QFrame
        // rule would also paint this background and rounded corner on the labels inside the card.
        // With nombre "Listas" the selector becomes QFrame#contadorListas, which must match the
        // name set just above.
        card->setStyleSheet(u"QFrame#contador%1 { background: %2; border-radius: 14px; }"_s.arg(nombre, fondo.name()));
        auto *v = new QVBoxLayout(card);
        v->setContentsMargins(12, 10, 12, 10);
        v->setSpacing(2);
        auto *arriba = new QHBoxLayout;
        arriba->setSpacing(6);
        arriba->addWidget(Iconos::etiqueta(icono, 18, color, card));
        auto *numero = etiquetaTexto(u"–"_s, 22, 800, color, card);
        numero->setObjectName(u"numero"_s + nombre);
        arriba->addWidget(numero);
        arriba->addStretch(1);
        v->addLayout(arriba);
        auto *texto = new EtiquetaElidida(etiqueta, card);
        texto->setFont(AppTheme::fuente(12, 600));
        texto->setStyleSheet(u"color: %1; background: transparent;"_s.arg(AppTheme::textoSecundario().name()));
        v->addWidget(texto);
        // The same stretch of 1 for each card shares the row's width evenly, whatever the length
        // of the captions; a caption too long for its card is elided.
        h->addWidget(card, 1);
        return numero;
    };
    m_numEnTaller =
        contador(u"EnTaller"_s, u"En Taller"_s, Icono::Llave, QColor(0x0B, 0x46, 0x33), QColor(0xEC, 0xF7, 0xF1));
    m_numEspera = contador(u"EsperaPiezas"_s, u"Espera Piezas"_s, Icono::RelojArena, QColor(0xD9, 0x77, 0x06),
                           QColor(0xFE, 0xF9, 0xE7));
    m_numListas =
        contador(u"Listas"_s, u"Listas"_s, Icono::PalomitaCirculo, QColor(0x16, 0xA3, 0x4A), QColor(0xEA, 0xF8, 0xEF));
    return fila;
}

// Creates m_buscador and m_limpiar together, since the button acts on the field. The frame draws
// the border and the white background, so the field inside is made borderless and transparent;
// otherwise two outlines would show.
QWidget *OrdenesTrabajoListScreen::_buildBuscador()
{
    auto *caja = new QFrame(this);
    caja->setObjectName(u"cajaBuscadorOrdenes"_s);
    caja->setStyleSheet(u"QFrame#cajaBuscadorOrdenes { background: white; border: 1px solid %1; "
                        "border-radius: 12px; }"_s.arg(AppTheme::lineaFina().name()));
    auto *h = new QHBoxLayout(caja);
    // Tight enough that the whole hint fits the narrow layout's field.
    h->setContentsMargins(10, 2, 4, 2);
    h->setSpacing(6);
    h->addWidget(Iconos::etiqueta(Icono::Buscar, 20, AppTheme::textoSecundario(), caja));
    m_buscador = CampoBusqueda::crear(caja);
    m_buscador->setObjectName(u"buscadorOrdenes"_s);
    m_buscador->setPlaceholderText(u"Buscar por Folio, Cliente, Teléfono, Placa, Modelo..."_s);
    m_buscador->setStyleSheet(u"QLineEdit { border: none; background: transparent; padding: 0px; }"_s);
    caja->setFixedHeight(48);
    h->addWidget(m_buscador, 1);
    m_limpiar = new QToolButton(caja);
    m_limpiar->setObjectName(u"btnLimpiarBusqueda"_s);
    m_limpiar->setIcon(Iconos::icon(Icono::Cerrar, 18, AppTheme::textoSecundario()));
    m_limpiar->setAutoRaise(true);
    m_limpiar->setCursor(Qt::PointingHandCursor);
    m_limpiar->hide();
    h->addWidget(m_limpiar);
    // Typing, pasting and the clear button all arrive here, because clear() on a field with text
    // emits textChanged. The button thus needs no reload call of its own, and clearing a blank
    // field triggers nothing.
    connect(m_buscador, &QLineEdit::textChanged, this, [this] { _onSearchChanged(); });
    connect(m_limpiar, &QToolButton::clicked, this, [this] { m_buscador->clear(); });
    return caja;
}

// Fills m_chips in the order of chips(), so index i of one matches index i of the other. That
// holds only while this runs once per screen, as a second call would append five more buttons.
QWidget *OrdenesTrabajoListScreen::_buildChips()
{
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"scrollChipsOrdenes"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // On a narrow window the chips that do not fit are reached with the thin bar below them.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height has to hold a chip and the row's margins: 32 of minimum height, 2 of borders, 2
    // above and 10 below make 46 of the 48 pixels. A taller chip or larger margins need this
    // number raised too, since vertical scrolling is off.
    scroll->setFixedHeight(48);
    auto *fila = new QWidget(scroll);
    fila->setObjectName(u"filaChipsOrdenes"_s);
    fila->setStyleSheet(u"QWidget#filaChipsOrdenes { background: transparent; }"_s);
    auto *h = new QHBoxLayout(fila);
    h->setContentsMargins(0, 2, 0, 10);
    h->setSpacing(8);
    for (const FiltroChip &chip : chips()) {
        auto *b = new QPushButton(chip.texto, fila);
        b->setObjectName(u"chip_"_s + chip.clave);
        b->setCheckable(true);
        // The checked chip is derived from m_filtro rather than fixed, so the buttons agree with
        // the filter in force when the row is built.
        b->setChecked(chip.clave == m_filtro);
        b->setCursor(Qt::PointingHandCursor);
        // A chip keeps its whole text (the style sheet's minimum wins over the widget's);
        // the row scrolls sideways instead.
        const int ancho = QFontMetrics(AppTheme::fuente(14, 600)).horizontalAdvance(chip.texto) + 8;
        b->setFont(AppTheme::fuente(14, 600));
        // The three strings fill %1 to %3 first and the number then takes the lowest marker left,
        // %4; the split keeps the types apart. For a text 60 pixels wide, ancho is 68, and with 14
        // of padding and 1 of border on each side the chip is at least 98 pixels wide.
        b->setStyleSheet(
            u"QPushButton { background: white; color: %1; border: 1px solid %2; border-radius: 16px; "
            "min-height: 32px; min-width: %4px; padding: 0px 14px; font-size: 14px; font-weight: 600; }"
            "QPushButton:checked { background: %3; color: white; border-color: %3; }"_s
                .arg(AppTheme::textoPrincipal().name(), AppTheme::lineaFina().name(), AppTheme::primario().name())
                .arg(ancho));
        const QString clave = chip.clave;
        // clicked is emitted for a user's click but not for setChecked(), so code can change the
        // checked chip without starting another selection. The buttons are not put in an exclusive
        // group here: a click toggles only its own chip, and the handler gets the clave to work
        // with.
        connect(b, &QPushButton::clicked, this, [this, clave] { _seleccionarChip(clave); });
        m_chips << b;
        h->addWidget(b);
    }
    h->addStretch(1);
    scroll->setWidget(fila);
    return scroll;
}

// Uses m_area as parent, so m_area must be created before this is called. The explanatory text and
// the new order button are kept in members because they can change later; the title and the import
// button stay fixed.
QWidget *OrdenesTrabajoListScreen::_buildVacio()
{
    auto *vacio = new QWidget(m_area);
    vacio->setObjectName(u"vacioOrdenes"_s);
    auto *v = new QVBoxLayout(vacio);
    v->setContentsMargins(16, 24, 16, 24);
    v->setSpacing(10);
    v->addStretch(1);
    v->addWidget(Iconos::etiqueta(Icono::PortapapelesListo, 56, AppTheme::textoSugerencia(), vacio), 0,
                 Qt::AlignHCenter);
    auto *titulo = etiquetaTexto(u"No hay órdenes de trabajo"_s, 18, 800, AppTheme::textoPrincipal(), vacio, true);
    titulo->setAlignment(Qt::AlignCenter);
    v->addWidget(titulo);
    m_vacioTexto = etiquetaTexto(QString(), 14, 500, AppTheme::textoSecundario(), vacio, true);
    m_vacioTexto->setObjectName(u"textoVacioOrdenes"_s);
    m_vacioTexto->setAlignment(Qt::AlignCenter);
    v->addWidget(m_vacioTexto);
    auto *botones = new QHBoxLayout;
    botones->setSpacing(10);
    botones->addStretch(1);
    auto *importar =
        ListaOrdenes::botonContorno(u"Importar Cotización"_s, Icono::Descargar, AppTheme::primario(), vacio);
    importar->setObjectName(u"btnVacioImportar"_s);
    connect(importar, &QPushButton::clicked, this, [this] { _mostrarDialogoImportarCotizacion(); });
    botones->addWidget(importar);
    m_vacioNueva = new QPushButton(Iconos::icon(Icono::Agregar, 16, Qt::white), u"Nueva Orden"_s, vacio);
    m_vacioNueva->setObjectName(u"btnVacioNuevaOrden"_s);
    m_vacioNueva->setCursor(Qt::PointingHandCursor);
    m_vacioNueva->setStyleSheet(
        u"QPushButton { background: %1; color: white; border: none; border-radius: 9px; "
        "min-height: 36px; padding: 0px 14px; font-weight: 700; }"_s.arg(AppTheme::primario().name()));
    connect(m_vacioNueva, &QPushButton::clicked, this, [this] { _abrirNuevaOrden(); });
    botones->addWidget(m_vacioNueva);
    botones->addStretch(1);
    v->addLayout(botones);
    // Together with the stretch of 1 at the top, this places the block above the middle: of 300
    // spare pixels, 100 go above it and 200 below.
    v->addStretch(2);
    return vacio;
}

// Works in two stages with separate error handling. The first reads the order and its lines again
// by id, so nothing is generated from a partial read; the second hands them to the PDF service,
// either to share or to print. A failure in the first stage returns before the second begins.
void OrdenesTrabajoListScreen::_documento(const Row &orden, bool whatsapp)
{
    const qint64 id = rowInt(orden, u"id"_s);
    Rows detalles;
    Row completa;
    try {
        // The list's rows leave the photos out; the document takes the whole order.
        OrdenesDb &ordenes = DatabaseHelper::instance().ordenes();
        const auto leida = ordenes.getOrdenServicioById(id);
        // The lookup may come back without an order, for instance when it was removed after the
        // list was loaded. Throwing here keeps the dereference below from running on a missing
        // value.
        if (!leida)
            throw NoEncontrado(u"Orden no encontrada"_s);
        completa = *leida;
        detalles = ordenes.getOrdenServicioDetalles(id);
    } catch (const std::exception &e) {
        ListaOrdenes::avisarError(this, u"No se pudo preparar el documento: "_s + mensajeParaUsuario(e));
        return;
    }
    // The replies may arrive after this screen has been destroyed. The callbacks hold this
    // QPointer instead of a bare this, so they see null then and not a dangling pointer.
    QPointer<OrdenesTrabajoListScreen> yo(this);
    try {
        if (whatsapp) {
            OrdenServicioPdfService::compartirPorWhatsApp(
                this, detalles, completa, SolicitarTelefonoDialog::sobre(this),
                [yo](const EnvioWhatsApp &envio) { VentaTicketServicio::avisarEnvio(yo, envio); });
        } else {
            OrdenServicioPdfService::imprimirOVisualizar(this, detalles, completa, [yo](PlatformResult<bool> r) {
                // Only a failure is reported; a successful print or preview says nothing here.
                if (yo && !r.ok)
                    ListaOrdenes::avisarError(yo, u"No se pudo abrir la impresión: "_s + r.error);
            });
        }
    } catch (const std::exception &e) {
        // The technical reason goes to the log and the user gets a general sentence, unlike the
        // read above, whose message is adapted for the user and shown.
        qWarning() << "OrdenesTrabajoListScreen: document failed:" << e.what();
        ListaOrdenes::avisarError(this, u"No se pudo generar el documento de la orden."_s);
    }
}

// The list reloads whenever the detail page comes back, whatever value it returns, because the
// order may have changed state there. Without a PageStack around this screen the call does
// nothing.
void OrdenesTrabajoListScreen::_abrirDetalle(qint64 ordenId)
{
    if (PageStack *stack = PageStack::of(this))
        stack->push(new OrdenServicioDetalleScreen(int(ordenId)), this, [this](const QVariant &) { _cargarDatos(); });
}

void OrdenesTrabajoListScreen::_abrirNuevaOrden()
{
    if (PageStack *stack = PageStack::of(this)) {
        // Unlike the detail, the form causes a reload only if it returns true. An invalid QVariant
        // converts to false, so leaving without a result keeps the list and its scroll position as
        // they are.
        stack->push(new OrdenServicioFormScreen(), this, [this](const QVariant &guardada) {
            if (guardada.toBool())
                _cargarDatos();
        });
    }
}

// The quotes are read before the dialog exists, so a failed read or an absence of quotes ends in a
// message and never in a blank dialog.
void OrdenesTrabajoListScreen::_mostrarDialogoImportarCotizacion()
{
    Rows cotizaciones;
    try {
        cotizaciones = DatabaseHelper::instance().cotizaciones().getCotizaciones();
    } catch (const std::exception &e) {
        ListaOrdenes::avisarError(this, u"No se pudieron leer las cotizaciones: "_s + mensajeParaUsuario(e));
        return;
    }
    if (cotizaciones.isEmpty()) {
        SnackBar::show(this, u"No hay cotizaciones registradas para importar."_s, AppTheme::primario(), 4000);
        return;
    }
    // open() returns at once, so the dialog must live on the heap and free itself on closing. Its
    // choice arrives later through elegida, and the connection ends by itself if this screen is
    // destroyed first.
    auto *dialogo = new ImportarCotizacionDialog(this, cotizaciones);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialogo, &ImportarCotizacionDialog::elegida, this,
            [this](qint64 cotizacionId) { _convertirCotizacionDirecta(cotizacionId); });
    dialogo->open();
}

// Converts first and touches the screen only after success: on an exception neither the list nor
// the detail is opened with the initial 0 in ordenId.
void OrdenesTrabajoListScreen::_convertirCotizacionDirecta(qint64 cotizacionId)
{
    qint64 ordenId = 0;
    try {
        ordenId = DatabaseHelper::instance().cotizaciones().convertirCotizacionAOrden(cotizacionId);
    } catch (const std::exception &e) {
        qWarning() << "OrdenesTrabajoListScreen: conversion failed:" << e.what();
        ListaOrdenes::avisarError(this, u"Error al convertir cotización: "_s + mensajeParaUsuario(e));
        return;
    }
    SnackBar::show(this, u"¡Orden de trabajo creada y refacciones descontadas del inventario!"_s, AppTheme::primario(),
                   4000);
    // The reload is started before the detail covers the list, so the new order does not depend on
    // the user coming back. Closing the detail then loads once more, which picks up changes made
    // there.
    _cargarDatos();
    _abrirDetalle(ordenId);
}
