/*
 * Shows one quote in full and offers to print, share, edit, mark, delete or convert it. The
 * constructor builds the bar and a loading page, then _cargarDatos reads the quote and its lines
 * into m_cotizacion and m_lineas, and _mostrar rebuilds the content from those two. Changes of
 * state and pages opened from here lead back to _cargarDatos, while a deletion closes the screen
 * with a result. A converted quote is final: _mostrar hides the buttons that would alter it, and
 * the handlers for state, deletion and conversion check again.
 */
#include "features/cotizaciones/presentation/cotizacion_detalle_screen.h"

#include "database/cotizaciones/cotizaciones_db.h"
#include "database/cotizaciones/totales_cotizacion.h"
#include "database/database_helper.h"
#include "database/db_error.h"
#include "features/cotizaciones/presentation/cotizacion_acciones.h"
#include "features/cotizaciones/presentation/cotizacion_form_screen.h"
#include "navigation/page_stack.h"
#include "theme/app_theme.h"
#include "utils/conteo_texto.h"
#include "widgets/app_bar.h"
#include "widgets/circulo_progreso.h"
#include "widgets/confirmacion.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"
#include "widgets/pagina_desplazable.h"
#include "widgets/snack_bar.h"

#include <QDebug>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace CotizacionAcciones;

namespace CotDetalleLocal {
// Positions in m_raiz: the constructor adds the loading page first, and the content that _mostrar
// builds comes after it.
enum { kDetallePaginaCarga, kDetallePaginaContenido };
const QColor kDetalleNaranja(0xF5, 0x9E, 0x0B);

QToolButton *botonBarra(Icono icono, const QString &tooltip, const QString &nombre, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    // The name is more than a label: _mostrar recognises the edit and state buttons by it, so
    // renaming one changes what is hidden on a converted quote.
    b->setObjectName(nombre);
    b->setToolTip(tooltip);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setIcon(Iconos::icon(icono, 22, AppTheme::textoPrincipal()));
    b->setIconSize(QSize(22, 22));
    return b;
}
} // namespace CotDetalleLocal
using namespace CotDetalleLocal;

CotizacionDetalleScreen::CotizacionDetalleScreen(int cotizacionId, QWidget *parent)
    : QWidget(parent)
    , m_cotizacionId(cotizacionId)
{
    QVBoxLayout *column = CotizacionAcciones::prepararPantalla(this, u"cotizacionDetalleScreen"_s);
    m_appBar = new AppBar(u"Detalle de Cotización"_s, this);
    m_appBar->setBackVisible(true);
    column->addWidget(m_appBar);

    // Each button made here is also listed in m_acciones, which _mostrar walks to show or hide the
    // bar's actions. A button left out of that list would stay visible with no quote loaded.
    auto add = [this](Icono icono, const QString &tooltip, const QString &nombre, auto accion) {
        QToolButton *b = botonBarra(icono, tooltip, nombre, m_appBar);
        connect(b, &QToolButton::clicked, this, accion);
        m_appBar->addAction(b);
        m_acciones << b;
        return b;
    };
    // Printing and sharing use the quote as last loaded, without a new read. Each handler tests
    // m_cotizacion because it is empty until a load finds the quote.
    add(Icono::Imprimir, u"Imprimir Ticket Térmico (58 / 80 mm)"_s, u"btnTicket"_s, [this] {
        if (m_cotizacion)
            imprimirTicket(this, *m_cotizacion, m_lineas);
    });
    add(Icono::Pdf, u"Documento PDF Carta (Letter)"_s, u"btnPdf"_s, [this] {
        if (m_cotizacion)
            imprimirPdf(this, *m_cotizacion, m_lineas);
    });
    add(Icono::Compartir, u"Compartir WhatsApp (con PDF)"_s, u"btnWhatsApp"_s, [this] {
        if (m_cotizacion)
            compartirWhatsApp(this, *m_cotizacion, m_lineas);
    });
    add(Icono::Editar, u"Editar Cotización"_s, u"btnEditar"_s, [this] { _editar(); });
    QToolButton *estado = botonBarra(Icono::MasOpciones, u"Cambiar estado"_s, u"btnCambiarEstado"_s, m_appBar);
    auto *menu = new QMenu(estado);
    menu->setObjectName(u"menuEstado"_s);
    for (const QString &valor : {u"Borrador"_s, u"Enviada"_s, u"Aceptada"_s, u"Rechazada"_s}) {
        QAction *a = menu->addAction(u"Marcar como "_s + valor);
        a->setObjectName(u"marcar"_s + valor);
        // valor is captured by copy because the loop's strings are gone by the time the user picks
        // an entry.
        connect(a, &QAction::triggered, this, [this, valor] { _cambiarEstado(valor); });
    }
    menu->addSeparator();
    QAction *eliminar = menu->addAction(Iconos::icon(Icono::Eliminar, 18, AppTheme::error()), u"Eliminar Cotización"_s);
    eliminar->setObjectName(u"eliminarCotizacion"_s);
    connect(eliminar, &QAction::triggered, this, &CotizacionDetalleScreen::_confirmarEliminar);
    estado->setMenu(menu);
    // A plain click opens the menu, as the button has no action of its own; the style below
    // removes the arrow that would mark it as a menu.
    estado->setPopupMode(QToolButton::InstantPopup);
    estado->setStyleSheet(u"QToolButton::menu-indicator { image: none; }"_s);
    m_appBar->addAction(estado);
    m_acciones << estado;
    // The actions stay hidden until _mostrar has a quote to apply them to.
    for (QWidget *w : std::as_const(m_acciones))
        w->hide();

    m_raiz = new QStackedWidget(this);
    m_raiz->addWidget(paginaCargando(m_raiz, u"cargandoCotizacion"_s));
    column->addWidget(m_raiz, 1);
    // The zero timer puts the load off until the event loop runs, so the constructor returns
    // without waiting for the database. With this as context, the call is dropped if the screen is
    // destroyed first.
    QTimer::singleShot(0, this, &CotizacionDetalleScreen::_cargarDatos);
}

bool CotizacionDetalleScreen::_convertida() const
{
    // Also false when no quote is loaded, so the conversion handlers test m_cotizacion separately.
    return m_cotizacion && esConvertida(rowText(*m_cotizacion, u"estado"_s));
}

void CotizacionDetalleScreen::_cargarDatos()
{
    m_cargando = true;
    m_raiz->setCurrentIndex(kDetallePaginaCarga);
    try {
        auto &db = DatabaseHelper::instance().cotizaciones();
        // Both reads go into locals and reach the members only once both have succeeded. If the
        // second one throws, the earlier quote and its lines stay together as a matching pair.
        std::optional<Row> cotizacion = db.getCotizacionById(m_cotizacionId);
        Rows lineas = cotizacion ? db.getCotizacionDetalles(m_cotizacionId) : Rows{};
        m_cotizacion = std::move(cotizacion);
        m_lineas = std::move(lineas);
    } catch (const std::exception &e) {
        qWarning() << "CotizacionDetalleScreen: load failed:" << e.what();
        avisarError(this, u"No se pudo cargar la cotización: "_s + mensajeParaUsuario(e));
        // What was shown before stays on screen.
    }
    m_cargando = false;
    // Runs after a failure too, because it is what leaves the loading page set above. It then
    // redraws the earlier quote, or the not-found page if none was ever loaded.
    _mostrar();
}

void CotizacionDetalleScreen::_mostrar()
{
    if (m_contenido) {
        // removeWidget takes the old page out of the stack without destroying it. deleteLater
        // waits for the event loop, so a reload started by a widget inside that page doesn't
        // destroy the widget in the middle of its own handler.
        m_raiz->removeWidget(m_contenido);
        m_contenido->deleteLater();
        m_contenido = nullptr;
    }
    if (!m_cotizacion) {
        m_appBar->setTitle(u"Detalle de Cotización"_s);
        // A reload can find the quote gone after an earlier one showed it, so the actions have to
        // be hidden again.
        for (QWidget *w : std::as_const(m_acciones))
            w->hide();
        m_contenido = new QWidget(m_raiz);
        auto *v = new QVBoxLayout(m_contenido);
        QLabel *t = etiquetaTexto(u"Cotización no encontrada"_s, 16, 700, AppTheme::textoSecundario(), m_contenido);
        t->setObjectName(u"noEncontrada"_s);
        v->addWidget(t, 0, Qt::AlignCenter);
        m_raiz->addWidget(m_contenido);
        m_raiz->setCurrentWidget(m_contenido);
        return;
    }
    const QString folio = rowText(*m_cotizacion, u"folio"_s);
    m_appBar->setTitle(folio.isEmpty() ? u"Cotización"_s : folio);
    const bool convertida = _convertida();
    for (QWidget *w : std::as_const(m_acciones)) {
        const bool soloVivas = w->objectName() == u"btnEditar"_s || w->objectName() == u"btnCambiarEstado"_s;
        // On a converted quote the ticket, PDF and WhatsApp buttons remain, while edit and state
        // go. The delete entry lives in the state button's menu, so it disappears with it.
        w->setVisible(!soloVivas || !convertida);
    }
    PaginaDesplazable pagina = paginaDesplazable(m_raiz, u"detalleCotizacion"_s, 820);
    // The scroll area goes into the stack, pagina.columna is the parent of the cards, and
    // pagina.contenido is the layout they are added to.
    m_contenido = pagina.scroll;
    m_columna = pagina.contenido;
    m_columna->setSpacing(12);
    m_columna->addWidget(_encabezado(pagina.columna));
    m_columna->addWidget(_cliente(pagina.columna));
    m_columna->addWidget(_partidas(pagina.columna));
    m_columna->addWidget(_totales(pagina.columna));
    const QString notas = rowText(*m_cotizacion, u"notas"_s).trimmed();
    if (!notas.isEmpty()) {
        QFrame *card = tarjeta(pagina.columna, u"tarjetaNotas"_s);
        // tarjeta gives its card a QVBoxLayout, so this cast can't yield null.
        auto *v = qobject_cast<QVBoxLayout *>(card->layout());
        v->addWidget(etiquetaTexto(u"Notas / Observaciones:"_s, 13, 700, AppTheme::textoPrincipal(), card));
        QLabel *n = etiquetaTexto(notas, 13, 500, AppTheme::textoSecundario(), card, true);
        n->setObjectName(u"notas"_s);
        v->addWidget(n);
        m_columna->addWidget(card);
    }
    // _fotos may return null, and then no card is added.
    if (QWidget *fotos = _fotos(pagina.columna))
        m_columna->addWidget(fotos);
    m_columna->addWidget(_pie(pagina.columna));
    // The stretch takes up the spare height, keeping the cards together at the top of a tall
    // window.
    m_columna->addStretch(1);
    m_raiz->addWidget(m_contenido);
    m_raiz->setCurrentWidget(m_contenido);
}

void CotizacionDetalleScreen::_editar()
{
    // The form opens on the quote as stored now, not on the copy loaded earlier. Only the header
    // row is passed on, so the lines are not read.
    const auto leida = leer(this, m_cotizacionId, false);
    if (!leida)
        return;
    QPointer<CotizacionDetalleScreen> self(this);
    abrir(this, new CotizacionFormScreen(leida->cotizacion), [self] {
        // Reloads however the form was closed, since abrir doesn't pass on its result.
        if (self)
            self->_cargarDatos();
    });
}

void CotizacionDetalleScreen::_cambiarEstado(const QString &estado)
{
    // Judged by the state as last loaded, before anything is written.
    if (_convertida()) {
        avisarError(this, u"Una cotización ya convertida está finalizada y no puede cambiar de estado."_s);
        return;
    }
    try {
        DatabaseHelper::instance().cotizaciones().updateEstadoCotizacion(m_cotizacionId, estado);
    } catch (const std::exception &e) {
        qWarning() << "CotizacionDetalleScreen: state change failed:" << e.what();
        avisarError(this, u"No se pudo cambiar el estado: "_s + mensajeParaUsuario(e));
        return;
    }
    SnackBar::show(this, u"Estado actualizado a: "_s + estado, AppTheme::primario(), 4000);
    // Reading the quote again refreshes the content and the bar's buttons from what was stored.
    _cargarDatos();
}

void CotizacionDetalleScreen::_confirmarEliminar()
{
    if (_convertida()) {
        avisarError(this, u"No se puede eliminar una cotización que ya fue convertida."_s);
        return;
    }
    Confirmacion::Pregunta p;
    p.titulo = u"¿Eliminar Cotización?"_s;
    p.texto = u"Esta acción borrará la cotización y todos sus detalles permanentemente."_s;
    p.aceptar = u"Eliminar"_s;
    p.destructiva = true;
    // The question waits for the user while events keep running, so the screen can be destroyed
    // before it returns. self is tested after the answer and before any member is used; reversing
    // the two tests would miss that case.
    QPointer<CotizacionDetalleScreen> self(this);
    if (!Confirmacion::preguntar(this, p) || !self)
        return;
    try {
        DatabaseHelper::instance().cotizaciones().deleteCotizacion(m_cotizacionId);
    } catch (const std::exception &e) {
        qWarning() << "CotizacionDetalleScreen: delete failed:" << e.what();
        avisarError(this, u"No se pudo eliminar la cotización: "_s + mensajeParaUsuario(e));
        return;
    }
    // Reached only after a successful delete; on failure the screen stays open with its quote.
    _cerrarConResultado();
}

void CotizacionDetalleScreen::_cerrarConResultado()
{
    // The page closes with true as its result. If the screen is not on a stack, nothing happens.
    if (PageStack *stack = PageStack::of(this))
        stack->pop(true);
}

void CotizacionDetalleScreen::_convertirEnVenta()
{
    if (!m_cotizacion)
        return;
    if (_convertida()) {
        SnackBar::show(this, u"Esta cotización ya fue convertida previamente."_s, kDetalleNaranja, 4000);
        return;
    }
    Confirmacion::Pregunta p;
    p.titulo = u"Convertir Cotización a Venta"_s;
    // The article and the noun both follow the number of lines: one line takes "la" and "partida",
    // three take "las" and "partidas". The three values are inserted in a single arg call, so a
    // "%1" inside the folio would not be replaced in turn.
    const qint64 n = m_lineas.size();
    p.texto = u"¿Deseas transferir %1 %2 de la cotización %3 al Punto de Venta (POS) para cobrar y generar su "
              "ticket térmico?"_s.arg(ConteoTexto::forma(n, u"la"_s, u"las"_s),
                                      ConteoTexto::conteo(n, u"partida"_s, u"partidas"_s),
                                      rowText(*m_cotizacion, u"folio"_s));
    p.aceptar = u"Cargar en POS y Cobrar"_s;
    QPointer<CotizacionDetalleScreen> self(this);
    if (!Confirmacion::preguntar(this, p) || !self)
        return;
    // Nothing is written to the quote here: the sale screen receives the header and lines as last
    // loaded. The reload on closing picks up whatever the sale did to the quote, and runs even if
    // nothing was charged.
    abrirVenta(this, *m_cotizacion, m_lineas, [self] {
        if (self)
            self->_cargarDatos();
    });
}

void CotizacionDetalleScreen::_convertirEnOrdenServicio()
{
    if (!m_cotizacion)
        return;
    if (_convertida()) {
        SnackBar::show(this, u"Esta cotización ya fue convertida previamente."_s, kDetalleNaranja, 4000);
        return;
    }
    // Counts only the lines classed as Refaccion, since the question speaks of stock: three lines
    // of which two are parts give 2. The number serves the text alone, because the conversion
    // works from the quote's id.
    qint64 refacciones = 0;
    for (const Row &l : std::as_const(m_lineas))
        if (TotalesCotizacion::clase(l) == TotalesCotizacion::Clase::Refaccion)
            ++refacciones;
    Confirmacion::Pregunta p;
    p.titulo = u"Convertir a Orden de Trabajo"_s;
    p.icono = Iconos::glifo(Icono::Moto);
    p.texto = u"¿Deseas convertir la cotización %1 en una Orden de Servicio activa para el taller?\n\n"
              "• %2 automáticamente del inventario %3 %4.\n"
              "• La orden quedará lista para agregarle más refacciones o mano de obra conforme avance la "
              "reparación."_s.arg(rowText(*m_cotizacion, u"folio"_s),
                                  ConteoTexto::forma(refacciones, u"Se descontará"_s, u"Se descontarán"_s),
                                  ConteoTexto::forma(refacciones, u"la"_s, u"las"_s),
                                  ConteoTexto::conteo(refacciones, u"refacción cotizada"_s, u"refacciones cotizadas"_s));
    p.aceptar = u"Crear Orden de Taller"_s;
    QPointer<CotizacionDetalleScreen> self(this);
    if (!Confirmacion::preguntar(this, p) || !self)
        return;
    // The returned bool can be ignored because convertirAOrden tells the user of success or
    // failure itself. After a failure the callback never runs and the screen stays as it was;
    // after a success the reload waits until the order's page closes.
    convertirAOrden(this, m_cotizacionId, [self] {
        if (self)
            self->_cargarDatos();
    });
}
