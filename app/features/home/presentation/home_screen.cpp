/*
 * Sets up the dashboard's fixed frame once (header, status line, scroll area) and keeps what it
 * shows fresh. Data comes in through _cargarDatosDashboard(), run by the constructor, the timers,
 * F5 and the closing of pages and dialogs; it stores the result in m_datos and calls
 * reconstruirCuerpo(), which refills the header and replaces the body. Width comes in through
 * resizeEvent(), showEvent() and an event filter on the surrounding window. Clicks leave as a tab
 * key through m_onNavegarTab, or open a page, sheet or dialog over the screen. The frame must
 * exist before the first load, since a rebuild writes into it.
 */
#include "features/home/presentation/home_screen.h"

#include "core/database/database_helper.h"
#include "core/navigation/page_stack.h"
#include "core/navigation/transiciones.h"
#include "core/theme/app_theme.h"
#include "core/utils/clock.h"
#include "core/utils/temporizador.h"
#include "core/widgets/campo_busqueda.h"
#include "core/widgets/bottom_sheet.h"
#include "core/widgets/confirmacion.h"
#include "core/widgets/etiqueta_elidida.h"
#include "core/widgets/iconos.h"
#include "core/widgets/ravelto_logo.h"
#include "core/widgets/texto_lineas.h"
#include "features/configuracion/presentation/configuracion_general_screen.h"
#include "features/home/presentation/buscador_global_dialog.h"
#include "features/tienda_pos/presentation/corte_caja_dialog.h"
#include "utils/conteo_texto.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
// A round white button: the corner radius is half the side, 17 for the compact 34 px and 21 for
// the normal 42 px. The wide header uses the normal size, and kFijo in ajustarCampoBusqueda()
// counts four of them at 42, so the two numbers change together.
QToolButton *homeBotonIcono(Icono icono, const QString &tooltip, bool compacto, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(Iconos::icon(icono, 22, AppTheme::textoPrincipal()));
    button->setIconSize(QSize(22, 22));
    button->setToolTip(tooltip);
    button->setCursor(Qt::PointingHandCursor);
    const int size = compacto ? 34 : 42;
    button->setFixedSize(size, size);
    button->setStyleSheet(u"QToolButton { background: white; border: 1px solid %1; border-radius: %2px; }"
                          "QToolButton:hover { background: #F3F6F5; }"_s.arg(AppTheme::lineaFina().name())
                              .arg(size / 2));
    return button;
}

// A line of the alerts sheet.
class LineaAlerta : public QFrame {
public:
    LineaAlerta(Icono icono, const QColor &color, const QString &titulo, const QString &subtitulo,
                std::function<void()> accion, QWidget *parent)
        : QFrame(parent)
        , m_accion(std::move(accion))
    {
        setCursor(Qt::PointingHandCursor);
        setObjectName(u"lineaAlerta"_s);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(4, 10, 4, 10);
        row->setSpacing(12);
        row->addWidget(Iconos::baldosa(icono, 20, color, 40, 20, this));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *title = new QLabel(titulo, this);
        title->setObjectName(u"tituloAlerta"_s);
        title->setFont(AppTheme::fuente(14, 700));
        auto *subtitle = new QLabel(subtitulo, this);
        subtitle->setFont(AppTheme::fuente(12));
        subtitle->setStyleSheet(u"color: %1;"_s.arg(AppTheme::textoSecundario().name()));
        texts->addWidget(title);
        texts->addWidget(subtitle);
        // The texts take the spare width, which keeps the arrow at the right edge however short
        // they are.
        row->addLayout(texts, 1);
        row->addWidget(Iconos::etiqueta(Icono::Adelante, 18, AppTheme::textoSugerencia(), this));
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // An empty action leaves the line inert; calling an empty std::function would throw
        // std::bad_function_call.
        if (event->button() == Qt::LeftButton && m_accion)
            m_accion();
    }

private:
    std::function<void()> m_accion;
};
} // namespace

HomeScreen::HomeScreen(const QString &tipoNegocio, const QString &nombreNegocio, NavegarTab onNavegarTab,
                       RecargarConfig onRecargarConfig, QWidget *parent)
    : QWidget(parent)
    , m_tipoNegocio(tipoNegocio)
    , m_nombreNegocio(nombreNegocio)
    , m_onNavegarTab(std::move(onNavegarTab))
    , m_onRecargarConfig(std::move(onRecargarConfig))
{
    setObjectName(u"homeScreen"_s);
    // A QWidget subclass does not paint a style sheet background by itself; without this attribute
    // the rule below would have no effect.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"#homeScreen { background: %1; }"_s.arg(AppTheme::fondoPagina().name()));
    // The screen must be able to hold the focus itself for keyPressEvent() to see F5 when none of
    // its children has it.
    setFocusPolicy(Qt::StrongFocus);
    // The grid of quick actions and the name's line breaks follow the exact width: once a
    // drag of the window edge settles, the page is laid out again.
    m_reajuste = new QTimer(this);
    // Starting a running timer restarts it, so during a drag every resize puts the rebuild off by
    // another 150 ms and one rebuild follows the last of them.
    m_reajuste->setSingleShot(true);
    m_reajuste->setInterval(150);
    connect(m_reajuste, &QTimer::timeout, this, &HomeScreen::reconstruirCuerpo);

    // The header stays for the life of the screen and is refilled in place: the search
    // field is never moved to another parent, which would take its keyboard focus.
    m_encabezado = new QWidget(this);
    m_encabezado->setObjectName(u"encabezadoInicio"_s);
    // Its parent is the header, where _buildHeader() spares it by pointer when it deletes the
    // other children. The text typed so far, the cursor and the focus therefore survive the
    // periodic reloads.
    _searchTopController = CampoBusqueda::crear(m_encabezado);
    _searchTopController->setObjectName(u"txtBuscar"_s);
    _searchTopController->setPlaceholderText(u"Buscar moto, cliente o folio..."_s);
    _searchTopController->addAction(Iconos::icon(Icono::Buscar, 18, AppTheme::textoSecundario()),
                                    QLineEdit::LeadingPosition);
    _searchTopController->setFixedSize(320, 40);
    _searchTopController->setStyleSheet(u"QLineEdit { padding: 0px 10px; border-radius: 20px; }"_s);
    connect(_searchTopController, &QLineEdit::returnPressed, this,
            [this] { _abrirBuscadorGlobal(_searchTopController->text()); });

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // With no horizontal bar, content wider than the view would be cut off, so the header and the
    // tile grid are computed from anchoPagina() instead of being left to grow.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(m_scroll);
    auto *page = new QWidget(m_scroll);
    page->setObjectName(u"fondoInicio"_s);
    page->setStyleSheet(u"#fondoInicio { background: %1; }"_s.arg(AppTheme::fondoPagina().name()));
    auto *center = new QHBoxLayout(page);
    center->setContentsMargins(0, 20, 0, 20);
    auto *content = new QWidget(page);
    // The same 1350 is the cap in ajustarCampoBusqueda(), _buildHeader() and reconstruirCuerpo(),
    // which work out widths before the layout has run. Changing it here alone would make their
    // sums wrong on wide windows.
    content->setMaximumWidth(1350);
    center->addWidget(content);
    m_columna = new QVBoxLayout(content);
    m_columna->setContentsMargins(32, 0, 32, 0);
    m_columna->setSpacing(16);
    m_columna->addWidget(m_encabezado);

    // The status line under the header; it says so when the figures could not be read.
    auto *estado = new QWidget(content);
    estado->setObjectName(u"lineaEstadoInicio"_s);
    auto *status = new QHBoxLayout(estado);
    status->setContentsMargins(0, 0, 0, 0);
    status->setSpacing(8);
    m_puntoEstado = new QLabel(estado);
    m_puntoEstado->setFixedSize(8, 8);
    status->addWidget(m_puntoEstado);
    m_textoEstado = new EtiquetaElidida(u"Catálogo local listo · Actualizado hoy · Base de datos activa"_s, estado);
    m_textoEstado->setObjectName(u"estadoInicio"_s);
    m_textoEstado->setFont(AppTheme::fuente(12, 500));
    m_textoEstado->setStyleSheet(u"color: %1;"_s.arg(AppTheme::textoSecundario().name()));
    status->addWidget(m_textoEstado, 1);
    m_marcaSinActualizar = new EtiquetaElidida(u"Sin actualizar: no se pudo leer la base de datos."_s, estado);
    m_marcaSinActualizar->setObjectName(u"marcaSinActualizar"_s);
    m_marcaSinActualizar->setFont(AppTheme::fuente(12, 600));
    m_marcaSinActualizar->setStyleSheet(u"color: %1;"_s.arg(AppTheme::error().name()));
    status->addWidget(m_marcaSinActualizar, 1);
    m_columna->addWidget(estado);
    // The column now holds the header at 0, the status line at 1 and this stretch at 2.
    // reconstruirCuerpo() inserts the body at index 2, which puts it under the status line and
    // pushes the stretch down.
    m_columna->addStretch(1);
    // Needed once by hand: a load updates the status line only when m_sinActualizar changes, so
    // after a good first load both texts would otherwise stand side by side.
    actualizarEstado();
    m_scroll->setWidget(page);

    // Loads now, again after 300 ms and 1.2 s, then every 4 s while the shell holds it.
    _cargarDatosDashboard();
    // The load above has already built the page if it succeeded, from whatever width the screen
    // had before being laid out; resizeEvent() and showEvent() bring it to the real one. If it
    // failed there is no body yet, and those same events build one with dashes for figures.
    auto &timer = Temporizador::actual();
    timer.unaVez(kPrimeraRecargaMs, this, [this] { _cargarDatosDashboard(); });
    timer.unaVez(kSegundaRecargaMs, this, [this] { _cargarDatosDashboard(); });
    timer.cadaTanto(kPeriodoMs, this, [this] { _cargarDatosDashboard(); });
}

void HomeScreen::setNegocio(const QString &tipoNegocio, const QString &nombreNegocio)
{
    // Both comparisons come before the assignments, which would make them false. A new type needs
    // other figures, so it goes through a load, which ends in a rebuild when it succeeds; a new
    // name alone is redrawn from the figures at hand without reading the database.
    const bool otroTipo = tipoNegocio != m_tipoNegocio;
    const bool otroNombre = nombreNegocio != m_nombreNegocio;
    m_tipoNegocio = tipoNegocio;
    m_nombreNegocio = nombreNegocio;
    if (otroTipo)
        _cargarDatosDashboard();
    else if (otroNombre)
        reconstruirCuerpo();
}

void HomeScreen::_cargarDatosDashboard()
{
    // One run at a time: a tick that finds a run still going is skipped.
    if (m_recargando)
        return;
    // Raised before the read and lowered on both ways out, before anything else is done with the
    // result. If the error path left it up, every later tick, F5 and page close would return at
    // the top and the figures would stand still.
    m_recargando = true;
    // Counts runs that were started, failed ones included; skipped calls are not counted.
    ++m_recargas;
    try {
        // The assignment happens after cargar() has returned, so an exception leaves m_datos
        // whole, with the values of the previous good run.
        m_datos = DashboardDatos::cargar(DatabaseHelper::instance().database(), m_tipoNegocio, Clock::todayKey());
    } catch (const std::exception &error) {
        // The figures of the last good run stay, marked as such; SQLite's words go to the log.
        qWarning("No se pudieron leer las cifras del tablero: %s", error.what());
        m_recargando = false;
        // The status line is touched only at the change from good to failed. With a run every 4 s,
        // a database that stays unreadable would otherwise restyle the same labels at each tick.
        if (!m_sinActualizar) {
            m_sinActualizar = true;
            actualizarEstado();
        }
        return;
    }
    m_recargando = false;
    // Set by the first good run and not cleared by later failures: cifra() then goes on showing
    // the old numbers, while m_sinActualizar marks them as stale.
    m_cargado = true;
    if (m_sinActualizar) {
        m_sinActualizar = false;
        actualizarEstado();
    }
    // Called after every good run, changed or not; reconstruirCuerpo() compares the data with what
    // it last built and returns early when the page is still right, so a quiet tick leaves the
    // widgets alone.
    reconstruirCuerpo();
}

void HomeScreen::actualizarEstado()
{
    // The two texts share one line and exactly one is visible; the dot beside them takes the
    // matching colour.
    m_textoEstado->setVisible(!m_sinActualizar);
    m_marcaSinActualizar->setVisible(m_sinActualizar);
    m_puntoEstado->setStyleSheet(u"background: %1; border-radius: 4px;"_s.arg(
        (m_sinActualizar ? AppTheme::error() : AppTheme::secundario()).name()));
}

QString HomeScreen::cifra(int valor) const
{
    // Before the first good run the counts hold no reading, and a printed 0 would pass for a real
    // count. After it, a 0 is shown as "0".
    return m_cargado ? QString::number(valor) : u"—"_s;
}

HomeScreen::Ancho HomeScreen::anchoActual() const
{
    // The limits belong to the wider class: 960 is Amplio, 959 and 600 are Mediano, 599 is
    // Angosto. While the screen has no parent, window() is the screen itself.
    const int w = window()->width();
    return w >= kAncho ? Ancho::Amplio : w >= kMediano ? Ancho::Mediano : Ancho::Angosto;
}

int HomeScreen::ajustarCampoBusqueda()
{
    // The class is the window's, so beside the shell's sidebar the page can be 240 px
    // narrower than the class: the field gives up width down to 200 before the name does.
    constexpr int kFijo = 40 + 6 * 12 + 4 * 42;  // logo, gaps, the four round buttons
    constexpr int kNombreMinimo = 160;
    // The 64 are the two 32 px side margins of the wide class. Two cases: a page of 704 leaves
    // 640, the field gets 640 - 280 - 160 = 200 and the name 160. At the cap, 1350 leaves 1286,
    // the field stops at 320 and the name gets 686.
    const int content = qMin(anchoPagina(), 1350) - 64;
    const int campo = qBound(200, content - kFijo - kNombreMinimo, 320);
    _searchTopController->setFixedWidth(campo);
    // Below a content of 600 the field is already at its 200 and the name would get less than 120;
    // the floor keeps the line breaking from working with a tiny or negative width.
    return qMax(120, content - kFijo - campo);
}

int HomeScreen::anchoPagina() const
{
    // Room for the bar is taken off whether or not it is showing. Otherwise a body that grows past
    // the view would bring up the bar, change the width and with it the line breaks and columns.
    return width() - m_scroll->verticalScrollBar()->sizeHint().width();
}

void HomeScreen::vigilarVentana()
{
    QWidget *ventana = window();
    // Called at every resize and show, so the usual case has to cost nothing. m_ventana is a
    // QPointer: a window destroyed in the meantime reads as null and is not asked to drop the
    // filter.
    if (ventana == m_ventana)
        return;
    if (m_ventana && m_ventana != this)
        m_ventana->removeEventFilter(this);
    m_ventana = ventana;
    // When the screen is its own window no filter is installed, since its resizes already arrive
    // in resizeEvent(); the removal above makes the same exception.
    if (ventana != this)
        ventana->installEventFilter(this);
}

void HomeScreen::reajustarSiCambiaLaClase()
{
    if (!m_cuerpoConstruido || anchoActual() != m_anchoConstruido)
        reconstruirCuerpo();
}

void HomeScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    vigilarVentana();
    // A new width class changes margins, header buttons and columns together, so it does not wait
    // for the timer. The first resize also ends up here when the first load failed and there is no
    // body yet.
    if (!m_cuerpoConstruido || anchoActual() != m_anchoConstruido) {
        reconstruirCuerpo();
        return;
    }
    // The header must fit at once; the rest follows once the resize settles.
    if (m_anchoConstruido == Ancho::Amplio)
        ajustarCampoBusqueda();
    // When the timer fires, a change of height alone leaves the width in the page's signature as
    // it was, and reconstruirCuerpo() returns without rebuilding.
    m_reajuste->start();
}

void HomeScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The page may have been put into a window (or another one) since it was built.
    vigilarVentana();
    reajustarSiCambiaLaClase();
}

bool HomeScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The window can change its class while this page keeps its width (a hidden tab) or
    // before the page has been given its new width: look again once the resize settled.
    if (watched == m_ventana && event->type() == QEvent::Resize)
        QMetaObject::invokeMethod(this, &HomeScreen::reajustarSiCambiaLaClase, Qt::QueuedConnection);
    // The window's events are watched and not consumed: the base class returns false, so the
    // window goes on to handle its own resize.
    return QWidget::eventFilter(watched, event);
}

void HomeScreen::keyPressEvent(QKeyEvent *event)
{
    // F5 reloads at once, as pulling the page down does on a touch screen.
    if (event->key() == Qt::Key_F5) {
        _cargarDatosDashboard();
        return;
    }
    // Other keys go to the base class, which ignores them so that they can travel on to the parent
    // widget.
    QWidget::keyPressEvent(event);
}

QWidget *HomeScreen::_buildHeader()
{
    const Ancho ancho = anchoActual();
    const bool angosto = ancho == Ancho::Angosto;
    const bool taller = DashboardDatos::esTaller(m_tipoNegocio);
    QWidget *header = m_encabezado;
    // A widget takes a new layout only after the old one is gone, so this comes before the
    // QHBoxLayout below. Deleting a layout removes its nested layouts but leaves the widgets,
    // which the loop then deletes one by one.
    delete header->layout();
    for (QWidget *child : header->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child != _searchTopController)
            delete child;
    }
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(angosto ? 8 : 12);
    row->addWidget(new RaveltoLogo(angosto ? 32 : 40, false, header), 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto *caption = new QLabel(taller ? u"Ravelto Taller"_s : u"Ravelto Tienda"_s, header);
    caption->setFont(AppTheme::fuente(12, 600, 0.4));
    caption->setStyleSheet(u"color: %1;"_s.arg(AppTheme::secundario().name()));
    texts->addWidget(caption);
    auto *name = new QLabel(header);
    name->setObjectName(u"nombreNegocio"_s);
    name->setFont(AppTheme::fuente(angosto ? 20 : 24, 800, -0.4));
    name->setWordWrap(true);
    // Up to four lines on a narrow window, two otherwise, then an ellipsis.
    const int content = qMin(anchoPagina(), 1350) - (angosto ? 32 : 64);
    // In the wide class this call also sets the search field's width, so it has to run even though
    // only its return value is used here. The other classes have a button in place of the field
    // and take a flat 200 or 260 off: a narrow content of 368 leaves 168 for the name.
    const int available = ancho == Ancho::Amplio ? ajustarCampoBusqueda() : qMax(120, content - (angosto ? 200 : 260));
    name->setText(textoEnLineas(m_nombreNegocio, name->font(), available, angosto ? 4 : 2));
    // The full name stays reachable here when the label had to cut it.
    name->setToolTip(m_nombreNegocio);
    texts->addWidget(name);
    QString tagline = u"Tu mostrador, al día."_s;
    if (taller)
        tagline = angosto ? u"Tu taller al día y en orden"_s : u"Tu taller, al día y bajo control."_s;
    auto *lema = new EtiquetaElidida(tagline, header);
    lema->setObjectName(u"lema"_s);
    lema->setFont(AppTheme::fuente(13));
    lema->setStyleSheet(u"color: %1;"_s.arg(AppTheme::textoSecundario().name()));
    texts->addWidget(lema);
    row->addLayout(texts, 1);

    if (ancho == Ancho::Amplio) {
        _searchTopController->show();
        row->addWidget(_searchTopController, 0, Qt::AlignVCenter);
        auto *go = homeBotonIcono(Icono::Adelante, u"Buscar en todo el taller"_s, false, header);
        go->setObjectName(u"btnBuscarTodo"_s);
        connect(go, &QToolButton::clicked, this, [this] { _abrirBuscadorGlobal(_searchTopController->text()); });
        row->addWidget(go, 0, Qt::AlignVCenter);
    } else {
        // The field stays a child of the header in the narrower classes too. Left visible but
        // outside the new layout, it would float over the header at its old position.
        _searchTopController->hide();
        auto *search = homeBotonIcono(Icono::Buscar, u"Buscar moto, cliente o folio..."_s, angosto, header);
        search->setObjectName(u"btnBuscar"_s);
        connect(search, &QToolButton::clicked, this, [this] { _abrirBuscadorGlobal(); });
        row->addWidget(search, 0, Qt::AlignVCenter);
    }

    auto *bell = homeBotonIcono(Icono::Campana, u"Notificaciones y Alertas"_s, angosto, header);
    bell->setObjectName(u"btnAlertas"_s);
    connect(bell, &QToolButton::clicked, this, &HomeScreen::_mostrarModalNotificaciones);
    // Counts jobs and appointments. Pending quotes are listed in the sheet but add nothing here,
    // so the bell can be without a badge while the sheet still has a line.
    const int pendientes = m_datos.trabajosEnCurso + m_datos.numCitasHoy;
    if (pendientes > 0) {
        // Up to 99 the badge is a bare 10 px dot; from 100 on it widens to 24 by 14 and reads
        // "99+".
        auto *badge = new QLabel(pendientes > 99 ? u"99+"_s : QString(), bell);
        badge->setObjectName(u"insigniaAlertas"_s);
        badge->setAlignment(Qt::AlignCenter);
        badge->setFont(AppTheme::fuente(8.5, 700));
        badge->setStyleSheet(u"background: %1; color: white; border-radius: %2px;"_s.arg(AppTheme::error().name())
                                 .arg(pendientes > 99 ? 7 : 5));
        badge->setFixedSize(pendientes > 99 ? QSize(24, 14) : QSize(10, 10));
        // The badge is in no layout and is placed by hand. The bell already has its fixed size, so
        // for a 42 px bell and a dot x is 42 - 10 - 2 = 30.
        badge->move(bell->width() - badge->width() - 2, 2);
    }
    row->addWidget(bell, 0, Qt::AlignVCenter);

    auto *gear = homeBotonIcono(Icono::Ajustes, u"Configuración"_s, angosto, header);
    gear->setObjectName(u"btnConfiguracion"_s);
    connect(gear, &QToolButton::clicked, this, [this] {
        // Passing a call-back replaces the default one of abrirPagina(), which is why the reload
        // is written out here; afterwards the shell rereads the settings, if it gave a function
        // for that.
        abrirPagina(new ConfiguracionGeneralScreen, [this] {
            _cargarDatosDashboard();
            if (m_onRecargarConfig)
                m_onRecargarConfig();
        });
    });
    row->addWidget(gear, 0, Qt::AlignVCenter);

    auto *power = homeBotonIcono(Icono::Apagar, u"Salir del Sistema"_s, angosto, header);
    power->setObjectName(u"btnSalirInicio"_s);
    connect(power, &QToolButton::clicked, this, &HomeScreen::_confirmarSalirAppHome);
    row->addWidget(power, 0, Qt::AlignVCenter);
    return header;
}

void HomeScreen::_mostrarModalNotificaciones()
{
    // The sheet shows the figures of the moment it opens.
    const DatosDashboard datos = m_datos;
    // exec() runs an event loop of its own in which the periodic reload goes on, so m_datos can
    // change under the open sheet. The copy above keeps the lines and the "all up to date" test
    // working from the same numbers.
    BottomSheet sheet(this);
    sheet.setObjectName(u"hojaAlertas"_s);
    sheet.setHeightFactor(0.55);
    auto *title = new QHBoxLayout;
    title->addWidget(Iconos::etiqueta(Icono::Campana, 22, AppTheme::primario(), &sheet));
    auto *label = new QLabel(u"Alertas y Notificaciones"_s, &sheet);
    label->setFont(AppTheme::fuente(18, 700));
    title->addWidget(label, 1);
    auto *close = new QToolButton(&sheet);
    close->setObjectName(u"btnCerrarAlertas"_s);
    close->setText(QString(QChar(0x2715)));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, &sheet, &QDialog::reject);
    title->addWidget(close);
    sheet.bodyLayout()->addLayout(title);
    auto *divider = new QFrame(&sheet);
    divider->setFixedHeight(1);
    divider->setStyleSheet(u"background: %1;"_s.arg(AppTheme::lineaFina().name()));
    sheet.bodyLayout()->addWidget(divider);
    // Read when the sheet opens, like the figures: a failure or recovery while it is open does not
    // change this mark.
    if (m_sinActualizar) {
        auto *marca = new QLabel(u"Sin actualizar: no se pudo leer la base de datos."_s, &sheet);
        marca->setObjectName(u"marcaSinActualizar"_s);
        marca->setWordWrap(true);
        marca->setFont(AppTheme::fuente(12, 600));
        marca->setStyleSheet(u"color: %1;"_s.arg(AppTheme::error().name()));
        sheet.bodyLayout()->addWidget(marca);
    }

    QPointer<HomeScreen> self(this);
    const auto linea = [&sheet, self](Icono icono, const QColor &color, const QString &titulo, const QString &subtitulo,
                                      const QString &tab) {
        // The lines are children of the sheet, so the captured reference cannot outlive it. The
        // tab is captured by value because the argument ends with this call, and the sheet is told
        // to close before the shell switches tabs.
        sheet.bodyLayout()->addWidget(new LineaAlerta(icono, color, titulo, subtitulo, [&sheet, self, tab] {
            sheet.accept();
            if (self)
                self->navegar(tab);
        }, &sheet));
    };
    if (datos.trabajosEnCurso > 0)
        linea(Icono::Moto, QColor(0x25, 0x63, 0xEB),
              ConteoTexto::conteo(datos.trabajosEnCurso, u"trabajo en curso en taller"_s,
                                  u"trabajos en curso en taller"_s),
              u"Motos en diagnóstico, proceso o esperando refacciones"_s, u"servicio"_s);
    if (datos.numCitasHoy > 0)
        linea(Icono::Calendario, QColor(0xD9, 0x77, 0x06),
              ConteoTexto::conteo(datos.numCitasHoy, u"cita programada"_s, u"citas programadas"_s) + u" para hoy"_s,
              u"Recepción agendada con clientes"_s, u"servicio"_s);
    if (datos.cotizacionesPorConfirmar > 0)
        linea(Icono::Cotizacion, QColor(0x7C, 0x3A, 0xED),
              ConteoTexto::conteo(datos.cotizacionesPorConfirmar, u"cotización pendiente"_s,
                                  u"cotizaciones pendientes"_s),
              u"Presupuestos en borrador o por confirmar"_s, u"cotizaciones"_s);
    // Nothing read yet is not "all up to date".
    if (m_cargado && datos.trabajosEnCurso + datos.numCitasHoy + datos.cotizacionesPorConfirmar == 0) {
        auto *ok = Iconos::etiqueta(Icono::Verificado, 40, AppTheme::secundario(), &sheet);
        sheet.bodyLayout()->addWidget(ok, 0, Qt::AlignHCenter);
        auto *allGood = new QLabel(u"Todo al día en tu negocio"_s, &sheet);
        allGood->setObjectName(u"tituloAlerta"_s);
        allGood->setAlignment(Qt::AlignCenter);
        allGood->setFont(AppTheme::fuente(16, 700));
        sheet.bodyLayout()->addWidget(allGood);
        auto *none = new QLabel(u"No hay alertas ni trabajos urgentes pendientes."_s, &sheet);
        none->setAlignment(Qt::AlignCenter);
        none->setStyleSheet(u"color: %1;"_s.arg(AppTheme::textoSecundario().name()));
        sheet.bodyLayout()->addWidget(none);
    }
    sheet.bodyLayout()->addStretch(1);
    sheet.exec();
}

void HomeScreen::_confirmarSalirAppHome()
{
    Confirmacion::Pregunta pregunta;
    pregunta.titulo = u"¿Salir del Sistema?"_s;
    pregunta.texto = u"La aplicación se cerrará en este momento."_s;
    pregunta.aceptar = u"Sí, Salir"_s;
    pregunta.icono = Iconos::glifo(Icono::Apagar);
    if (Confirmacion::preguntar(this, pregunta))
        Transiciones::salirDelSistema(0);
}

void HomeScreen::_abrirBuscadorGlobal(const QString &queryInicial)
{
    // A null string means "take what is in the field", which is how the narrow header's button
    // calls this; the hidden field still holds what was typed in a wide window. An empty string
    // that is not null is used as it is.
    const QString query = queryInicial.isNull() ? _searchTopController->text() : queryInicial;
    QPointer<HomeScreen> self(this);
    auto *dialog = new _BuscadorGlobalDialog(query, [self] {
        if (self)
            self->_cargarDatosDashboard();
    }, this);
    // open() returns at once, so the dialog lives on the heap and deletes itself when closed. Its
    // call-back holds a QPointer to the screen and does nothing if the screen has gone by then.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void HomeScreen::navegar(const QString &tab)
{
    // The shell may pass no function, and calling an empty one would throw. The key goes out as a
    // QVariant, the type NavegarTab takes.
    if (m_onNavegarTab)
        m_onNavegarTab(tab);
}

void HomeScreen::abrirPagina(QWidget *page, std::function<void()> alCerrar)
{
    // Takes charge of a page that callers create without a parent. With no stack around the screen
    // nothing else would own it, so it is deleted; alCerrar is not run then, as nothing was
    // opened.
    PageStack *stack = PageStack::of(this);
    if (!stack) {
        delete page;
        return;
    }
    if (!alCerrar)
        alCerrar = [this] { _cargarDatosDashboard(); };
    // The page's result is dropped: callers learn that it closed, not how.
    stack->push(page, this, [alCerrar](const QVariant &) { alCerrar(); });
}

void HomeScreen::abrirCorteCaja()
{
    // Not exec(): the reload after it may rebuild the page, and with it the card whose
    // click handler would still be running under a nested event loop.
    auto *dialog = new CorteCajaDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // finished() comes for both accept and reject, so the figures are read again even after a
    // cancelled dialog. With this screen as context, the connection ends when the screen is
    // destroyed.
    connect(dialog, &QDialog::finished, this, [this] { _cargarDatosDashboard(); });
    dialog->open();
}
