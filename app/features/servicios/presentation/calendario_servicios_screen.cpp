/*
 * Shows the appointments of one selected day and runs what the user starts from them: changing
 * day, booking, editing, cancelling, sending reminders and opening a work order. The selected day
 * lives in m_momento; _cargarDatos hands it to m_cargador, whose answer ends in _aplicarCarga or
 * _mostrarFallo. A good answer replaces the rows and mechanics kept here, then repaints the header
 * and rebuilds the cards. Cards hand their row back through callbacks, and what changes an
 * appointment here ends in a fresh load instead of patching the list. Callbacks that can outlive
 * the screen hold a QPointer to it.
 */
#include "features/servicios/presentation/calendario_servicios_screen.h"

#include "database/database_helper.h"
#include "database/db_error.h"
#include "database/taller/taller_db.h"
#include "features/servicios/presentation/calendario_dia_vista.h"
#include "features/servicios/presentation/cita_confirmacion_dialog.h"
#include "features/servicios/presentation/cita_form_dialog.h"
#include "features/servicios/presentation/orden_servicio_form_screen.h"
#include "features/servicios/presentation/recordatorios_cita.h"
#include "features/servicios/services/calendario_dia.h"
#include "navigation/page_stack.h"
#include "theme/app_theme.h"
#include "utils/clock.h"
#include "widgets/app_bar.h"
#include "widgets/circulo_progreso.h"
#include "widgets/confirmacion.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"
#include "widgets/selector_fecha.h"
#include "widgets/snack_bar.h"
#include "widgets/pagina_desplazable.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kCalendarioAnchoCuerpo = 960;
// Room under the last card, so the floating button never covers its actions.
constexpr int kCalendarioPieLista = 84;

// The button carries an icon and no text, so the tooltip is the only wording the user gets.
QToolButton *calendarioBotonBarra(Icono icono, const QString &nombre, const QString &ayuda, QWidget *parent)
{
    auto *boton = new QToolButton(parent);
    boton->setObjectName(nombre);
    boton->setToolTip(ayuda);
    boton->setAutoRaise(true);
    boton->setCursor(Qt::PointingHandCursor);
    boton->setIcon(Iconos::icon(icono, 22, AppTheme::textoPrincipal()));
    boton->setIconSize(QSize(22, 22));
    return boton;
}

// The day read on the UI thread: a few dozen rows answer in well under a frame.
void calendarioCargaDirecta(const QDate &dia, const CalendarioServiciosScreen::Listo &listo,
                            const CalendarioServiciosScreen::Fallo &fallo)
{
    // Declared outside the try so that listo runs after it: an exception thrown while painting the
    // day is not reported as a failed read. Exactly one of the two callbacks is called.
    DiaCalendario carga;
    try {
        carga = DiaCalendario::cargar(DatabaseHelper::instance().taller(), dia);
    } catch (const std::exception &error) {
        qWarning().noquote() << "Appointments not loaded:" << error.what();
        return fallo(mensajeParaUsuario(error));
    }
    listo(carga);
}
} // namespace

// The order matters: _buildCuerpo creates the header that pintarEncabezado fills, and the floating
// button must exist before the first resizeEvent, which moves it without a null check.
CalendarioServiciosScreen::CalendarioServiciosScreen(bool abrirNuevaCita, QWidget *parent)
    : QWidget(parent), m_abrirNuevaCita(abrirNuevaCita), m_formularioPendiente(abrirNuevaCita), m_momento(Clock::now()),
      m_cargador(&calendarioCargaDirecta)
{
    setObjectName(u"calendarioServiciosScreen"_s);
    fondoDePagina(this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBar = new AppBar(u"Calendario y Agenda de Citas"_s, this);
    m_appBar->setBackVisible(true);
    auto *fecha =
        calendarioBotonBarra(Icono::CalendarioMes, u"btnSeleccionarFecha"_s, u"Seleccionar Fecha"_s, m_appBar);
    connect(fecha, &QToolButton::clicked, this, &CalendarioServiciosScreen::_abrirSelectorFecha);
    m_appBar->addAction(fecha);
    auto *recargar = calendarioBotonBarra(Icono::Recargar, u"btnRecargar"_s, u"Recargar"_s, m_appBar);
    connect(recargar, &QToolButton::clicked, this, &CalendarioServiciosScreen::_cargarDatos);
    m_appBar->addAction(recargar);
    column->addWidget(m_appBar);
    column->addWidget(_buildCuerpo(), 1);

    m_flotante = new QPushButton(Iconos::icon(Icono::Agregar, 20, Qt::white), u"Agendar Cita"_s, this);
    m_flotante->setObjectName(u"btnAgendarCitaFlotante"_s);
    m_flotante->setCursor(Qt::PointingHandCursor);
    m_flotante->setStyleSheet(u"QPushButton { border-radius: 26px; min-height: 52px; padding: 0px 22px; "
                              "font-size: 15px; font-weight: 700; }"_s);
    // The button belongs to no layout, so nothing else gives it a size, and colocarFlotante works
    // from its width and height.
    m_flotante->adjustSize();
    connect(m_flotante, &QPushButton::clicked, this, [this] { _abrirFormularioCita(); });

    // Shows the date before any row is read; m_citas is still empty, so the count starts at zero.
    pintarEncabezado();
    // The first load after the page shows.
    QTimer::singleShot(0, this, &CalendarioServiciosScreen::_cargarDatos);
}

// Builds the header over a stack of four pages: 0 loading, 1 error, 2 empty day, 3 list. Other
// methods select pages by these numbers, so a new page goes at the end or those calls change too.
QWidget *CalendarioServiciosScreen::_buildCuerpo()
{
    auto *cuerpo = new QWidget(this);
    auto *centro = new QHBoxLayout(cuerpo);
    centro->setContentsMargins(0, 0, 0, 0);
    auto *contenido = new QWidget(cuerpo);
    contenido->setMaximumWidth(kCalendarioAnchoCuerpo);
    centro->addStretch(1);
    // The large stretch gives the content nearly all the width until its maximum stops it; the
    // side stretches then share the rest. A 1200 pixel body leaves about 120 on each side of the
    // 960.
    centro->addWidget(contenido, 1000);
    centro->addStretch(1);
    auto *v = new QVBoxLayout(contenido);
    v->setContentsMargins(12, 12, 12, 0);
    v->setSpacing(12);

    m_encabezado = new EncabezadoDia(contenido);
    connect(m_encabezado, &EncabezadoDia::anterior, this, [this] { _cambiarDia(-1); });
    connect(m_encabezado, &EncabezadoDia::siguiente, this, [this] { _cambiarDia(1); });
    connect(m_encabezado, &EncabezadoDia::hoy, this, &CalendarioServiciosScreen::_irAHoy);
    connect(m_encabezado, &EncabezadoDia::nuevaCita, this, [this] { _abrirFormularioCita(); });
    v->addWidget(m_encabezado);

    m_area = new QStackedWidget(contenido);
    m_area->addWidget(paginaCargando(m_area, u"cargandoCitas"_s));
    auto *paginaError = new QWidget(m_area);
    auto *e = new QVBoxLayout(paginaError);
    e->setContentsMargins(12, 24, 12, 24);
    // _mostrarFallo finds the error page as this label's parent, so the label must stay a direct
    // child of it.
    m_error = etiquetaTexto({}, 14, 600, AppTheme::error(), paginaError, true);
    m_error->setObjectName(u"errorCargaCitas"_s);
    m_error->setAlignment(Qt::AlignCenter);
    e->addWidget(m_error);
    e->addStretch(1);
    m_area->addWidget(paginaError);
    m_area->addWidget(_buildVacio(m_area));

    auto *scroll = new QScrollArea(m_area);
    scroll->setObjectName(u"scrollCitas"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lista = new QWidget(scroll);
    m_lista->setObjectName(u"listaCitas"_s);
    m_listaColumna = new QVBoxLayout(m_lista);
    m_listaColumna->setContentsMargins(0, 0, 0, kCalendarioPieLista);
    m_listaColumna->setSpacing(10);
    // This stretch keeps a short list at the top and must remain the last item: pintarDia inserts
    // cards before it and clears the layout down to it.
    m_listaColumna->addStretch(1);
    scroll->setWidget(m_lista);
    m_area->addWidget(scroll);
    v->addWidget(m_area, 1);
    return cuerpo;
}

QWidget *CalendarioServiciosScreen::_buildVacio(QWidget *parent)
{
    auto *vacio = new QWidget(parent);
    vacio->setObjectName(u"sinCitas"_s);
    auto *v = new QVBoxLayout(vacio);
    v->setContentsMargins(16, 36, 16, 16);
    v->setSpacing(10);
    v->addWidget(Iconos::etiqueta(Icono::CalendarioMes, 56, AppTheme::textoSugerencia(), vacio), 0, Qt::AlignHCenter);
    auto *texto =
        etiquetaTexto(u"No hay citas agendadas para este día"_s, 16, 700, AppTheme::textoPrincipal(), vacio, true);
    texto->setObjectName(u"textoSinCitas"_s);
    texto->setAlignment(Qt::AlignCenter);
    v->addWidget(texto);
    auto *nota =
        etiquetaTexto(u"El uso del calendario es opcional, pero agendar ayuda a evitar que se encimen citas."_s, 13,
                      500, AppTheme::textoSecundario(), vacio, true);
    nota->setAlignment(Qt::AlignCenter);
    v->addWidget(nota);
    v->addSpacing(6);
    auto *agendar = new QPushButton(u"Agendar Cita en este Día"_s, vacio);
    agendar->setObjectName(u"btnAgendarEnDia"_s);
    agendar->setProperty("variante", u"outlined"_s);
    agendar->setCursor(Qt::PointingHandCursor);
    connect(agendar, &QPushButton::clicked, this, [this] { _abrirFormularioCita(); });
    v->addWidget(agendar, 0, Qt::AlignHCenter);
    v->addStretch(1);
    return vacio;
}

CitaFormDialog *CalendarioServiciosScreen::formulario() const
{
    return m_formulario;
}

QString CalendarioServiciosScreen::title() const
{
    return m_appBar->title();
}

void CalendarioServiciosScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    colocarFlotante();
}

// Pins the button 20 pixels from the right and bottom edges: a 180 by 52 button on an 800 by 600
// page goes to (600, 528). Raising it keeps it above the body, which covers the same area.
void CalendarioServiciosScreen::colocarFlotante()
{
    m_flotante->move(width() - m_flotante->width() - 20, height() - m_flotante->height() - 20);
    m_flotante->raise();
}

// Moves the selection and repaints the header without reading any rows; the caller follows with
// _cargarDatos, as the date picker does.
void CalendarioServiciosScreen::setMomentoSeleccionado(const QDateTime &momento)
{
    m_momento = momento;
    pintarEncabezado();
}

void CalendarioServiciosScreen::_cargarDatos()
{
    // Numbers each load so that only the newest may answer. If loads 5 and 6 are both under way,
    // the answer to 5 finds m_carga at 6 and is dropped, and the earlier day cannot overwrite the
    // later one.
    const int carga = ++m_carga;
    // Set before the loader runs, because the loader may answer inside the call and clear it;
    // setting it afterwards would leave the loading page up for good.
    m_cargando = true;
    QPointer<CalendarioServiciosScreen> yo(this);
    m_cargador(
        m_momento.date(),
        [yo, carga](const DiaCalendario &dia) {
            if (yo && carga == yo->m_carga)
                yo->_aplicarCarga(dia);
        },
        [yo, carga](const QString &motivo) {
            if (yo && carga == yo->m_carga)
                yo->_mostrarFallo(motivo);
        });
    // The ring only for a read still under way: one that answered at once leaves the page
    // it showed in place.
    if (yo && m_cargando && carga == m_carga)
        m_area->setCurrentIndex(0);
}

// Keeps the mechanics as well as the rows, since the appointment form is filled from them. That is
// why a form requested at construction waits for this point.
void CalendarioServiciosScreen::_aplicarCarga(const DiaCalendario &dia)
{
    m_citas = dia.citas;
    m_mecanicos = dia.mecanicos;
    m_cargando = false;
    pintarEncabezado();
    pintarDia();
    if (m_formularioPendiente) {
        // Cleared before the form is scheduled, so later reloads do not open it again.
        m_formularioPendiente = false;
        QPointer<CalendarioServiciosScreen> yo(this);
        // Deferred to the event loop so the form opens once the loader's call has returned.
        QTimer::singleShot(0, this, [yo] {
            if (yo)
                yo->_abrirFormularioCita();
        });
    }
}

void CalendarioServiciosScreen::_mostrarFallo(const QString &motivo)
{
    m_cargando = false;
    m_formularioPendiente = false; // the form opens after a first load that answered, or never
    m_error->setText(u"Error al cargar citas: "_s + motivo);
    m_area->setCurrentWidget(m_error->parentWidget());
}

// Pairs the selected day with the size of the last list loaded, so _aplicarCarga calls it again
// once new rows are in.
void CalendarioServiciosScreen::pintarEncabezado()
{
    m_encabezado->mostrar(m_momento.date(), m_citas.size());
}

// Rebuilds the whole list from m_citas; no card is reused between loads.
void CalendarioServiciosScreen::pintarDia()
{
    // Cards go later: the one whose button started this reload is still in its click.
    while (m_listaColumna->count() > 1) {
        QLayoutItem *item = m_listaColumna->takeAt(0);
        if (QWidget *w = item->widget()) {
            // The old card stays a child of m_lista until the event loop deletes it. Hidden, it
            // does not show among the new cards; without its name, a lookup by object name does
            // not find it.
            w->hide();
            w->setObjectName(QString());
            w->deleteLater();
        }
        // takeAt hands over the layout item, which is separate from the widget and has to be
        // deleted here.
        delete item;
    }
    if (m_citas.isEmpty()) {
        m_area->setCurrentIndex(2);
        return;
    }
    QPointer<CalendarioServiciosScreen> yo(this);
    AccionesCita acciones;
    acciones.whatsApp = [yo](const Row &c) {
        if (yo)
            RecordatoriosCita::whatsApp(yo, c);
    };
    acciones.agenda = [yo](const Row &c) {
        if (yo)
            RecordatoriosCita::mostrarModalOpcionesRecordatorio(yo, c);
    };
    acciones.orden = [yo](const Row &c) {
        if (yo)
            yo->_iniciarOrdenDesdeCita(c);
    };
    acciones.editar = [yo](const Row &c) {
        if (yo)
            yo->_abrirFormularioCita(c);
    };
    acciones.cancelar = [yo](const Row &c) {
        if (yo)
            yo->_cancelarCita(c);
    };
    // Counting up from 0 keeps the order of m_citas and leaves the stretch last: three cards take
    // places 0, 1 and 2, and the stretch moves to 3.
    int i = 0;
    for (const Row &cita : std::as_const(m_citas))
        m_listaColumna->insertWidget(i++, new TarjetaCita(cita, acciones, m_lista));
    m_area->setCurrentIndex(3);
}

void CalendarioServiciosScreen::_cambiarDia(int dias)
{
    // By calendar days: 24 hours would skip or repeat a date across a clock change.
    m_momento = m_momento.addDays(dias);
    // Changes the date on screen before the read; _mostrarFallo does not touch the header, so
    // after a failed load this is the call that has shown the new day.
    pintarEncabezado();
    _cargarDatos();
}

// Reloads even when today is already selected.
void CalendarioServiciosScreen::_irAHoy()
{
    m_momento = Clock::now();
    pintarEncabezado();
    _cargarDatos();
}

void CalendarioServiciosScreen::_abrirSelectorFecha()
{
    const QDate hoy = Clock::today();
    QPointer<CalendarioServiciosScreen> self(this);
    // The selectable range is 365 days either side of today, not of the selected day.
    SelectorFecha::abrir(this, m_momento.date(), hoy.addDays(-365), hoy.addDays(365), [self](const QDate &dia) {
        if (!self)
            return;
        // Midnight is enough because loading, the header and the form use only the date of
        // m_momento.
        self->setMomentoSeleccionado(QDateTime(dia, QTime(0, 0)));
        self->_cargarDatos();
    });
}

void CalendarioServiciosScreen::_cancelarCita(const Row &cita)
{
    // At once, as the card's icon promises: the appointment stays listed as cancelled.
    try {
        DatabaseHelper::instance().taller().deleteCitaServicio(rowInt(cita, u"id"_s));
    } catch (const std::exception &error) {
        // The day stays as it was: nothing was stored, so nothing to reload.
        qWarning().noquote() << "Appointment not cancelled:" << error.what();
        SnackBar::show(this, u"No se pudo cancelar la cita: "_s + mensajeParaUsuario(error), AppTheme::error());
        return;
    }
    _cargarDatos();
}

void CalendarioServiciosScreen::_iniciarOrdenDesdeCita(const Row &cita)
{
    Confirmacion::Pregunta pregunta;
    pregunta.titulo = u"Iniciar Orden de Trabajo"_s;
    pregunta.texto = CalendarioDia::preguntaOrden(cita);
    pregunta.aceptar = u"Abrir Orden"_s;
    // Taken before the question, since the screen may be destroyed while the answer is awaited; it
    // is tested before anything else of the screen is used.
    QPointer<CalendarioServiciosScreen> yo(this);
    if (!Confirmacion::preguntar(this, pregunta) || !yo)
        return;
    // Null when the screen is in no page stack; the order is then not opened.
    PageStack *pila = PageStack::of(this);
    if (!pila)
        return;
    // The day is read again once the form closes, saved or not.
    pila->push(new OrdenServicioFormScreen(std::nullopt, CalendarioDia::prefillOrden(cita)), this,
               [yo](const QVariant &) {
                   if (yo)
                       yo->_cargarDatos();
               });
}

// With a row the form edits that appointment; without one it starts a new one on the selected day.
// While a form is open, further requests are ignored.
void CalendarioServiciosScreen::_abrirFormularioCita(const std::optional<Row> &cita)
{
    if (m_formulario)
        return;
    CitaFormEstado estado;
    try {
        // Prepared before the dialog exists, so a failed read ends in a message and no half-filled
        // form appears.
        estado.iniciar(DatabaseHelper::instance(), cita, m_momento.date(), Clock::now().time(), m_mecanicos);
    } catch (const std::exception &error) {
        qWarning().noquote() << "Appointment form not opened:" << error.what();
        SnackBar::show(this, u"No se pudo abrir la cita: "_s + mensajeParaUsuario(error), AppTheme::error());
        return;
    }
    auto *form = new CitaFormDialog(this, std::move(estado));
    form->setAttribute(Qt::WA_DeleteOnClose);
    // Nothing here resets this pointer, so it has to become null by itself when the closed form is
    // deleted; otherwise no second form would open.
    m_formulario = form;
    QPointer<CalendarioServiciosScreen> self(this);
    connect(form, &CitaFormDialog::guardada, this, [self](const Row &guardada) {
        if (!self)
            return;
        // Reloads first, so the list behind the confirmation is already being refreshed for the
        // saved appointment.
        self->_cargarDatos();
        self->_mostrarDialogoPostGuardado(guardada);
    });
    // open returns at once; the result arrives later through guardada, and a form closed without
    // saving triggers no reload.
    form->open();
}

void CalendarioServiciosScreen::_mostrarDialogoPostGuardado(const Row &cita)
{
    auto *dialogo = new CitaConfirmacionDialog(this, cita);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->open();
}
