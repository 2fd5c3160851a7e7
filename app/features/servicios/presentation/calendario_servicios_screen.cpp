#include "features/servicios/presentation/calendario_servicios_screen.h"

#include "database/database_helper.h"
#include "database/db_error.h"
#include "database/taller/taller_db.h"
#include "features/servicios/presentation/cita_confirmacion_dialog.h"
#include "features/servicios/presentation/cita_form_dialog.h"
#include "features/servicios/services/calendario_agenda_service.h"
#include "features/servicios/services/cita_form_estado.h"
#include "theme/app_theme.h"
#include "utils/clock.h"
#include "widgets/app_bar.h"
#include "widgets/circulo_progreso.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"
#include "widgets/pulsable.h"
#include "widgets/selector_fecha.h"
#include "widgets/snack_bar.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kCalendarioPaginaCarga = 0;
constexpr int kCalendarioPaginaError = 1;
constexpr int kCalendarioPaginaDia = 2;
constexpr int kCalendarioAnchoContenido = 780;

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

QString calendarioEstado(const QString &estado)
{
    if (estado == u"confirmada"_s)
        return u"Confirmada"_s;
    if (estado == u"en_taller"_s)
        return u"En taller"_s;
    if (estado == u"cancelada"_s)
        return u"Cancelada"_s;
    return u"Programada"_s;
}
} // namespace

CalendarioServiciosScreen::CalendarioServiciosScreen(bool abrirNuevaCita, QWidget *parent)
    : QWidget(parent)
    , m_abrirNuevaCita(abrirNuevaCita)
    , m_dia(Clock::today())
{
    setObjectName(u"calendarioServiciosScreen"_s);
    setAutoFillBackground(true);
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, AppTheme::fondoPagina());
    setPalette(fondo);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBar = new AppBar(u"Calendario y Agenda de Citas"_s, this);
    m_appBar->setBackVisible(true);
    auto *fecha = calendarioBotonBarra(Icono::CalendarioMes, u"btnSeleccionarFecha"_s, u"Seleccionar Fecha"_s, m_appBar);
    connect(fecha, &QToolButton::clicked, this, &CalendarioServiciosScreen::_abrirSelectorFecha);
    m_appBar->addAction(fecha);
    auto *recargar = calendarioBotonBarra(Icono::Recargar, u"btnRecargar"_s, u"Recargar"_s, m_appBar);
    connect(recargar, &QToolButton::clicked, this, &CalendarioServiciosScreen::_cargarDatos);
    m_appBar->addAction(recargar);
    column->addWidget(m_appBar);

    m_raiz = new QStackedWidget(this);
    m_raiz->addWidget(paginaCargando(m_raiz, u"cargandoCitas"_s));
    auto *paginaError = new QWidget(m_raiz);
    auto *e = new QVBoxLayout(paginaError);
    e->setContentsMargins(24, 24, 24, 24);
    m_error = etiquetaTexto({}, 14, 600, AppTheme::error(), paginaError, true);
    m_error->setObjectName(u"errorCargaCitas"_s);
    m_error->setAlignment(Qt::AlignCenter);
    e->addStretch(1);
    e->addWidget(m_error);
    e->addStretch(2);
    m_raiz->addWidget(paginaError);
    m_raiz->addWidget(_buildContenido());
    m_raiz->setCurrentIndex(kCalendarioPaginaCarga);
    column->addWidget(m_raiz, 1);

    // The first load after the page shows; the new-appointment form after that, once.
    QTimer::singleShot(0, this, [this] {
        _cargarDatos();
        if (m_abrirNuevaCita && !m_cargando && m_raiz->currentIndex() == kCalendarioPaginaDia)
            QTimer::singleShot(0, this, [this] { _abrirFormularioCita(); });
    });
}

CitaFormDialog *CalendarioServiciosScreen::formulario() const
{
    return m_formulario;
}

QString CalendarioServiciosScreen::title() const
{
    return m_appBar->title();
}

QWidget *CalendarioServiciosScreen::_buildContenido()
{
    auto *scroll = new QScrollArea(m_raiz);
    scroll->setObjectName(u"scrollCitas"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *contenido = new QWidget(scroll);
    contenido->setAutoFillBackground(false);
    auto *centro = new QHBoxLayout(contenido);
    centro->setContentsMargins(12, 12, 12, 16);
    auto *interior = new QWidget(contenido);
    interior->setMaximumWidth(kCalendarioAnchoContenido);
    auto *v = new QVBoxLayout(interior);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(10);
    auto *encabezado = new QHBoxLayout;
    encabezado->setSpacing(8);
    m_diaTexto = etiquetaTexto({}, 17, 800, AppTheme::textoPrincipal(), interior, true);
    m_diaTexto->setObjectName(u"diaSeleccionado"_s);
    encabezado->addWidget(m_diaTexto, 1);
    auto *nueva = new QPushButton(Iconos::icon(Icono::Agregar, 18, Qt::white), u"Nueva Cita"_s, interior);
    nueva->setObjectName(u"btnNuevaCita"_s);
    nueva->setCursor(Qt::PointingHandCursor);
    connect(nueva, &QPushButton::clicked, this, [this] { _abrirFormularioCita(); });
    encabezado->addWidget(nueva);
    v->addLayout(encabezado);
    m_lista = new QWidget(interior);
    m_listaColumna = new QVBoxLayout(m_lista);
    m_listaColumna->setContentsMargins(0, 0, 0, 0);
    m_listaColumna->setSpacing(8);
    v->addWidget(m_lista);
    v->addStretch(1);
    centro->addWidget(interior, 1);
    scroll->setWidget(contenido);
    return scroll;
}

void CalendarioServiciosScreen::setDiaSeleccionado(const QDate &dia)
{
    m_dia = dia;
}

void CalendarioServiciosScreen::_cargarDatos()
{
    // The reads answer before anything paints: the day on show stays until they do, so a
    // reload does not hide and show the whole page.
    m_cargando = true;
    DiaCalendario carga;
    try {
        carga = DiaCalendario::cargar(DatabaseHelper::instance().taller(), m_dia);
    } catch (const std::exception &error) {
        qWarning().noquote() << "Appointments not loaded:" << error.what();
        m_cargando = false;
        m_error->setText(u"Error al cargar citas: "_s + mensajeParaUsuario(error));
        m_raiz->setCurrentIndex(kCalendarioPaginaError);
        return;
    }
    m_citas = carga.citas;
    m_mecanicos = carga.mecanicos;
    m_cargando = false;
    pintarDia();
    m_raiz->setCurrentIndex(kCalendarioPaginaDia);
}

void CalendarioServiciosScreen::pintarDia()
{
    QString dia = CalendarioAgendaService::formatearFechaHumana(m_dia);
    if (m_dia == Clock::today())
        dia = u"Hoy, "_s + dia;
    m_diaTexto->setText(dia);
    while (QLayoutItem *item = m_listaColumna->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    if (m_citas.isEmpty()) {
        auto *vacio = new QWidget(m_lista);
        vacio->setObjectName(u"sinCitas"_s);
        auto *v = new QVBoxLayout(vacio);
        v->setContentsMargins(0, 32, 0, 0);
        v->setSpacing(10);
        v->addWidget(Iconos::etiqueta(Icono::CalendarioMes, 48, AppTheme::textoSugerencia(), vacio), 0, Qt::AlignHCenter);
        auto *texto = etiquetaTexto(u"No hay citas agendadas para este día."_s, 14, 600, AppTheme::textoSecundario(),
                                    vacio, true);
        texto->setAlignment(Qt::AlignCenter);
        v->addWidget(texto);
        auto *agendar = new QPushButton(u"Agendar Cita en este Día"_s, vacio);
        agendar->setObjectName(u"btnAgendarEnDia"_s);
        agendar->setProperty("variante", u"outlined"_s);
        connect(agendar, &QPushButton::clicked, this, [this] { _abrirFormularioCita(); });
        v->addWidget(agendar, 0, Qt::AlignHCenter);
        m_listaColumna->addWidget(vacio);
        return;
    }
    for (const Row &cita : m_citas)
        m_listaColumna->addWidget(tarjeta(cita, m_lista));
}

QWidget *CalendarioServiciosScreen::tarjeta(const Row &cita, QWidget *parent)
{
    auto *card = new Pulsable([this, cita] { _abrirFormularioCita(cita); }, parent);
    card->setObjectName(u"tarjetaCita"_s);
    card->setProperty("citaId", rowInt(cita, u"id"_s));
    const bool cancelada = rowText(cita, u"estado"_s) == u"cancelada"_s;
    card->setStyleSheet(u"Pulsable#tarjetaCita { background: white; border: 1px solid %1; border-radius: 14px; }"_s.arg(
        AppTheme::lineaFina().name()));
    auto *h = new QHBoxLayout(card);
    h->setContentsMargins(14, 12, 14, 12);
    h->setSpacing(14);
    auto *hora = etiquetaTexto(rowText(cita, u"hora_inicio"_s) + u"\n"_s + rowText(cita, u"hora_fin"_s), 15, 800,
                               cancelada ? AppTheme::textoSugerencia() : AppTheme::primario(), card);
    hora->setObjectName(u"horaCita"_s);
    hora->setAlignment(Qt::AlignCenter);
    hora->setMinimumWidth(56);
    h->addWidget(hora);
    auto *datos = new QVBoxLayout;
    datos->setSpacing(2);
    auto *folio = etiquetaTexto(rowText(cita, u"folio"_s) + u" · "_s + calendarioEstado(rowText(cita, u"estado"_s)),
                                11, 700, cancelada ? AppTheme::error() : AppTheme::textoSecundario(), card);
    folio->setObjectName(u"folioCita"_s);
    datos->addWidget(folio);
    auto *cliente = etiquetaTexto(rowText(cita, u"cliente_nombre"_s), 15, 700, AppTheme::textoPrincipal(), card, true);
    cliente->setObjectName(u"clienteCita"_s);
    datos->addWidget(cliente);
    const QString placas = rowText(cita, u"moto_placas"_s).trimmed();
    auto *moto = etiquetaTexto(rowText(cita, u"moto_modelo"_s, u"Moto"_s) +
                                   (placas.isEmpty() ? QString() : u" ("_s + placas + u')'),
                               13, 500, AppTheme::textoSecundario(), card, true);
    moto->setObjectName(u"motoCita"_s);
    datos->addWidget(moto);
    h->addLayout(datos, 1);
    h->addWidget(Iconos::etiqueta(Icono::Editar, 20, AppTheme::textoSecundario(), card));
    return card;
}

void CalendarioServiciosScreen::_abrirSelectorFecha()
{
    const QDate hoy = Clock::today();
    QPointer<CalendarioServiciosScreen> self(this);
    SelectorFecha::abrir(this, m_dia, hoy.addDays(-365), hoy.addDays(365), [self](const QDate &dia) {
        if (!self)
            return;
        self->m_dia = dia;
        self->_cargarDatos();
    });
}

void CalendarioServiciosScreen::_abrirFormularioCita(const std::optional<Row> &cita)
{
    if (m_formulario)
        return;
    CitaFormEstado estado;
    try {
        estado.iniciar(DatabaseHelper::instance(), cita, m_dia, Clock::now().time(), m_mecanicos);
    } catch (const std::exception &error) {
        qWarning().noquote() << "Appointment form not opened:" << error.what();
        SnackBar::show(this, u"No se pudo abrir la cita: "_s + mensajeParaUsuario(error), AppTheme::error());
        return;
    }
    auto *form = new CitaFormDialog(this, std::move(estado));
    form->setAttribute(Qt::WA_DeleteOnClose);
    m_formulario = form;
    QPointer<CalendarioServiciosScreen> self(this);
    connect(form, &CitaFormDialog::guardada, this, [self](const Row &guardada) {
        if (!self)
            return;
        self->_cargarDatos();
        self->_mostrarDialogoPostGuardado(guardada);
    });
    form->open();
}

void CalendarioServiciosScreen::_mostrarDialogoPostGuardado(const Row &cita)
{
    auto *dialogo = new CitaConfirmacionDialog(this, cita);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->open();
}
