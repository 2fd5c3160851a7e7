/*
 * Builds the credit screen and keeps its banner, tab badges and three lists in step with the
 * database. The constructor lays out the widgets over zeroed figures, shows a loading page and
 * queues the first _cargarDatos; the refresh button, search field, debt toggle and state filter
 * run that same load again. A load reads into locals, moves them into members and calls
 * _mostrarDatos, which hands each ListaCreditos a factory reading those members by index.
 * _masClientes and _masCuentas append further pages to the same members, so rows must be stored
 * before their cards are asked for.
 */
#include "features/creditos/presentation/creditos_cuentas_screen.h"

#include "database/creditos/creditos_db.h"
#include "database/database_helper.h"
#include "database/db_error.h"
#include "features/creditos/presentation/creditos_estilo.h"
#include "features/creditos/presentation/creditos_tarjetas.h"
#include "theme/app_theme.h"
#include "utils/clock.h"
#include "utils/formato_mx.h"
#include "widgets/app_bar.h"
#include "widgets/campo_busqueda.h"
#include "widgets/circulo_progreso.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"
#include "widgets/pagina_desplazable.h"

#include <QComboBox>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kCreditosAnchoContenido = 900;
// Below this screen width the search field and its chip stack; _acomodarBanner adds the side
// margins to it before comparing.
constexpr int kCreditosBannerAncho = 600;
// These are indexes into m_raiz, so they have to follow the order of its two addWidget calls in
// the constructor.
enum { kCreditosPaginaCarga, kCreditosPaginaContenido };
} // namespace

// The order of construction matters: m_resumen must be filled and m_tabs created before
// _buildBannerMetricas runs, because that ends in _mostrarBanner, which reads the figures and sets
// badges on the tabs.
CreditosCuentasScreen::CreditosCuentasScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"creditosCuentasScreen"_s);
    fondoDePagina(this);
    // The zeros let the banner draw before any data arrives, and they are what stays on screen if
    // the first load fails.
    for (const QString &clave : {u"total_por_cobrar"_s, u"cuentas_activas"_s, u"clientes_con_deuda"_s,
                                 u"cuentas_vencidas"_s, u"total_vencido"_s, u"cobrado_hoy"_s})
        m_resumen.insert(clave, 0);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBar = new AppBar(u"Créditos y Cuentas por Cobrar"_s, this);
    m_appBar->setBackVisible(true);
    auto *actualizar = new QToolButton(m_appBar);
    actualizar->setObjectName(u"btnActualizarSaldos"_s);
    actualizar->setToolTip(u"Actualizar saldos"_s);
    actualizar->setAutoRaise(true);
    actualizar->setCursor(Qt::PointingHandCursor);
    actualizar->setIcon(Iconos::icon(Icono::Recargar, 22, AppTheme::textoPrincipal()));
    actualizar->setIconSize(QSize(22, 22));
    connect(actualizar, &QToolButton::clicked, this, &CreditosCuentasScreen::_cargarDatos);
    m_appBar->addAction(actualizar);
    column->addWidget(m_appBar);

    m_raiz = new QStackedWidget(this);
    m_raiz->addWidget(paginaCargando(m_raiz, u"cargandoCreditos"_s));
    auto *contenido = new QWidget(m_raiz);
    auto *centro = new QHBoxLayout(contenido);
    centro->setContentsMargins(12, 0, 12, 0);
    auto *interior = new QWidget(contenido);
    // On a wide window the column stops at 900 pixels and the layout centres it; on a narrower one
    // it takes the width left between the 12-pixel margins.
    interior->setMaximumWidth(kCreditosAnchoContenido);
    auto *v = new QVBoxLayout(interior);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(10);
    centro->addWidget(interior, 1);

    m_tabs = new QTabBar(interior);
    m_tabs->setObjectName(u"pestanasCreditos"_s);
    m_tabs->setExpanding(true);
    m_tabs->setDrawBase(false);
    m_tabs->setElideMode(Qt::ElideRight);
    m_tabs->addTab(u"Clientes con Saldo"_s);
    m_tabs->addTab(u"Cuentas por Cobrar"_s);
    m_tabs->addTab(u"Historial Abonos"_s);
    // Unselected tabs carry a transparent border of the same 3 pixels, so the text does not shift
    // when a tab is selected and its border gets a colour.
    m_tabs->setStyleSheet(u"QTabBar::tab { background: transparent; color: %1; padding: 12px 4px; font-size: 12px; "
                          "font-weight: 700; border: none; border-bottom: 3px solid transparent; } "
                          "QTabBar::tab:selected { color: %2; border-bottom: 3px solid %2; }"_s.arg(
                              AppTheme::textoSecundario().name(), AppTheme::primario().name()));
    v->addWidget(m_tabs);
    v->addWidget(_buildBannerMetricas());

    // Placed above the stacked pages, so a failure can be read whichever tab is open.
    // _mostrarError fills and shows it; the next good load hides it.
    m_error = etiquetaTexto({}, 13, 600, Qt::white, interior, true);
    m_error->setObjectName(u"errorCreditos"_s);
    m_error->setStyleSheet(
        u"color: white; background: %1; border-radius: 10px; padding: 8px 12px;"_s.arg(AppTheme::error().name()));
    m_error->hide();
    v->addWidget(m_error);

    m_paginas = new QStackedWidget(interior);
    // The pages go in the order of the tabs and of Pestana, because the tab's index is passed on
    // unchanged as the page's index.
    m_paginas->addWidget(_buildTabClientes());
    m_paginas->addWidget(_buildTabCuentas());
    m_paginas->addWidget(_buildTabHistorialAbonos());
    connect(m_tabs, &QTabBar::currentChanged, m_paginas, &QStackedWidget::setCurrentIndex);
    v->addWidget(m_paginas, 1);
    m_raiz->addWidget(contenido);
    m_raiz->setCurrentIndex(kCreditosPaginaCarga);
    column->addWidget(m_raiz, 1);

    // The load waits for the event loop, so the constructor returns first and the reads do not
    // hold up the creation of the screen. With this as context, the call is dropped if the screen
    // is destroyed before then.
    QTimer::singleShot(0, this, &CreditosCuentasScreen::_cargarDatos);
}

// Makes one figure of the banner with its value still empty. The chip gets no place in the grid
// here: it is appended to m_chips, and _acomodarBanner positions it.
QWidget *CreditosCuentasScreen::_buildMetricaChip(const QString &nombre, const QColor &color, Icono icono,
                                                  const QString &label)
{
    auto *chip = new QFrame(m_banner);
    chip->setObjectName(nombre);
    // The rule names this one frame because QLabel derives from QFrame: a plain QFrame selector
    // would draw the border around the icon and both texts too.
    chip->setStyleSheet(u"QFrame#%1 { background: white; border: 1px solid %2; border-radius: 12px; }"_s.arg(
        nombre, AppTheme::lineaFina().name()));
    auto *h = new QHBoxLayout(chip);
    h->setContentsMargins(10, 8, 12, 8);
    h->setSpacing(8);
    // _fijarMetrica reads the icon back from this property to repaint it when the figure's colour
    // changes.
    chip->setProperty("icono", int(icono));
    auto *icon = Iconos::etiqueta(icono, 22, color, chip);
    icon->setObjectName(u"icono"_s);
    h->addWidget(icon);
    auto *v = new QVBoxLayout;
    v->setSpacing(0);
    v->addWidget(etiquetaTexto(label, 11, 600, AppTheme::textoSecundario(), chip));
    QLabel *valor = etiquetaTexto({}, 16, 800, color, chip);
    valor->setObjectName(u"valor"_s);
    v->addWidget(valor);
    h->addLayout(v, 1);
    // The index in m_chips decides the cell. Index 2, the overdue notes, is third of four in a
    // single row, or first in the second row of two.
    m_chips << chip;
    return chip;
}

// Needs m_tabs to exist already. The colours passed to the chips are starting values, since
// _mostrarBanner sets text and colour again before the widget is returned.
QWidget *CreditosCuentasScreen::_buildBannerMetricas()
{
    m_banner = new QWidget(this);
    m_banner->setObjectName(u"bannerMetricas"_s);
    auto *v = new QVBoxLayout(m_banner);
    v->setContentsMargins(0, 4, 0, 0);
    v->setSpacing(6);
    m_bannerRejilla = new QGridLayout;
    m_bannerRejilla->setSpacing(8);
    _buildMetricaChip(u"metricaPorCobrar"_s, CreditosEstilo::rojo(), Icono::Billetera, u"Por Cobrar"_s);
    _buildMetricaChip(u"metricaClientesDeuda"_s, CreditosEstilo::naranja(), Icono::Personas, u"Clientes con Deuda"_s);
    _buildMetricaChip(u"metricaNotasVencidas"_s, CreditosEstilo::verde(), Icono::Advertencia, u"Notas Vencidas"_s);
    _buildMetricaChip(u"metricaCobradoHoy"_s, CreditosEstilo::verde(), Icono::Pagos, u"Cobrado Hoy"_s);
    v->addLayout(m_bannerRejilla);
    m_sinActualizar = etiquetaTexto(u"⚠ Cifras sin actualizar: se muestran las de la última carga correcta."_s, 12, 700,
                                    AppTheme::error(), m_banner, true);
    m_sinActualizar->setObjectName(u"bannerSinActualizar"_s);
    m_sinActualizar->hide();
    v->addWidget(m_sinActualizar);
    _acomodarBanner(0); // narrow until the first resize tells the real width
    _mostrarBanner();
    return m_banner;
}

// anchoPantalla is the width of the whole screen, and the 24 stands for the two 12-pixel margins
// around the content. A screen of 624 leaves 600 for the banner and gets four columns; 623 gets
// two.
void CreditosCuentasScreen::_acomodarBanner(int anchoPantalla)
{
    // Four across on a wide banner (each then wider than 130), two rows of two below 600. No
    // minimum widths: they would keep the window from narrowing to where the banner reflows.
    const int columnas = anchoPantalla >= kCreditosBannerAncho + 24 ? 4 : 2;
    // Each chip leaves its old cell before it gets the new one, or the grid would hold it twice;
    // on the first call there is nothing to remove. Chip 3 goes to row 0, column 3 with four
    // columns, and to row 1, column 1 with two.
    for (int i = 0; i < m_chips.size(); ++i) {
        m_bannerRejilla->removeWidget(m_chips.at(i));
        m_bannerRejilla->addWidget(m_chips.at(i), i / columnas, i % columnas);
    }
    // The grid remembers the stretch of columns 2 and 3 after they empty, so it is set back to 0;
    // otherwise they would go on claiming half the width.
    for (int c = 0; c < 4; ++c)
        m_bannerRejilla->setColumnStretch(c, c < columnas ? 1 : 0);
}

// The search row turns at 600 without the margins added, so from 600 to 623 the field and its chip
// share a row while the banner already shows two.
void CreditosCuentasScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _acomodarBanner(event->size().width());
    // A narrow window puts the chip under the field, so the field's hint is read whole.
    if (m_filaBusqueda)
        m_filaBusqueda->setDirection(event->size().width() < kCreditosBannerAncho ? QBoxLayout::TopToBottom
                                                                                  : QBoxLayout::LeftToRight);
}

// nombre must be the object name of a chip already built, since the widget found is used directly.
void CreditosCuentasScreen::_fijarMetrica(const QString &nombre, const QString &valor, const QColor &color)
{
    auto *chip = m_banner->findChild<QFrame *>(nombre);
    // Every chip has children called "valor" and "icono", so the search starts at the chip;
    // starting at the banner could return another chip's label.
    auto *label = chip->findChild<QLabel *>(u"valor"_s);
    label->setText(valor);
    label->setStyleSheet(u"color: %1; background: transparent; border: none;"_s.arg(color.name()));
    Iconos::pintarEn(chip->findChild<QLabel *>(u"icono"_s), Icono(chip->property("icono").toInt()), 22, color);
}

// Draws whatever m_resumen holds, be it the starting zeros or the last good load, and reads
// nothing from the database. The history tab gets no badge.
void CreditosCuentasScreen::_mostrarBanner()
{
    const qint64 vencidas = rowInt(m_resumen, u"cuentas_vencidas"_s);
    _fijarMetrica(u"metricaPorCobrar"_s, FormatoMx::moneda(rowDouble(m_resumen, u"total_por_cobrar"_s)),
                  CreditosEstilo::rojo());
    _fijarMetrica(u"metricaClientesDeuda"_s, QString::number(rowInt(m_resumen, u"clientes_con_deuda"_s)),
                  CreditosEstilo::naranja());
    // The one figure whose colour depends on its value: 0 is green, 1 or more is red, and the icon
    // follows.
    _fijarMetrica(u"metricaNotasVencidas"_s, QString::number(vencidas),
                  vencidas == 0 ? CreditosEstilo::verde() : CreditosEstilo::rojo());
    _fijarMetrica(u"metricaCobradoHoy"_s, FormatoMx::moneda(rowDouble(m_resumen, u"cobrado_hoy"_s)),
                  CreditosEstilo::verde());
    _fijarBadge(kClientes, rowInt(m_resumen, u"clientes_con_deuda"_s), CreditosEstilo::rojo(), u"badgeClientes"_s);
    _fijarBadge(kCuentas, rowInt(m_resumen, u"cuentas_activas"_s), CreditosEstilo::azul(), u"badgeCuentas"_s);
}

// Creates, updates or removes the count beside a tab's title. Going 0, 3, 12, 0 shows nothing,
// creates the label, rewrites its text and then removes it. color and nombre are used at creation
// only, so a later call with others would change just the number.
void CreditosCuentasScreen::_fijarBadge(int pestana, qint64 n, const QColor &color, const QString &nombre)
{
    if (n <= 0) {
        if (QWidget *viejo = m_tabs->tabButton(pestana, QTabBar::RightSide)) {
            // The tab lets go of the label before it is deleted, so the bar keeps no pointer to
            // it.
            m_tabs->setTabButton(pestana, QTabBar::RightSide, nullptr);
            viejo->deleteLater();
        }
        return;
    }
    auto *badge = qobject_cast<QLabel *>(m_tabs->tabButton(pestana, QTabBar::RightSide));
    if (!badge) {
        badge = new QLabel(m_tabs);
        badge->setObjectName(nombre);
        badge->setFont(AppTheme::fuente(11, 800));
        badge->setAlignment(Qt::AlignCenter);
        // A pill: the radius is half the fixed height, or Qt draws square corners.
        badge->setFixedHeight(18);
        badge->setMinimumWidth(18);
        badge->setStyleSheet(
            u"color: white; background: %1; border-radius: 9px; padding: 0px 6px;"_s.arg(color.name()));
        m_tabs->setTabButton(pestana, QTabBar::RightSide, badge);
    }
    badge->setText(QString::number(n));
    // No layout manages the label, so it has to be resized by hand when the number gains or loses
    // a digit.
    badge->adjustSize();
}

QWidget *CreditosCuentasScreen::_buildTabClientes()
{
    auto *pagina = new QWidget(this);
    auto *v = new QVBoxLayout(pagina);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);
    auto *fila = new QBoxLayout(QBoxLayout::LeftToRight);
    fila->setSpacing(8);
    m_filaBusqueda = fila;
    m_busqueda = CampoBusqueda::crear(pagina);
    m_busqueda->setObjectName(u"buscarClientesCredito"_s);
    m_busqueda->setPlaceholderText(u"Buscar cliente por nombre o teléfono..."_s);
    m_busqueda->setClearButtonEnabled(true);
    m_busqueda->addAction(Iconos::icon(Icono::Buscar, 20, AppTheme::textoSecundario()), QLineEdit::LeadingPosition);
    m_busqueda->setMinimumHeight(42);
    m_busqueda->setStyleSheet(u"QLineEdit { background: white; border: 1px solid %1; border-radius: 12px; "
                              "padding: 0px 10px; font-size: 14px; }"_s.arg(AppTheme::lineaFina().name()));
    // Each edit of the text, clearing included, runs a whole load, with no delay between keystroke
    // and query.
    connect(m_busqueda, &QLineEdit::textChanged, this, &CreditosCuentasScreen::_cargarDatos);
    fila->addWidget(m_busqueda, 1);
    m_soloConDeuda = new QPushButton(u"Solo con deuda"_s, pagina);
    m_soloConDeuda->setObjectName(u"chipSoloConDeuda"_s);
    m_soloConDeuda->setCheckable(true);
    // Set before the signal is connected, so the starting state does not set off a load while the
    // tabs are still being built.
    m_soloConDeuda->setChecked(m_soloDeuda);
    m_soloConDeuda->setCursor(Qt::PointingHandCursor);
    m_soloConDeuda->setStyleSheet(
        u"QPushButton { background: white; color: %1; border: 1px solid %2; "
        "border-radius: 16px; min-height: 32px; padding: 0px 12px; font-weight: 700; } "
        "QPushButton:checked { background: #FEE2E2; color: #B91C1C; border-color: #FCA5A5; }"_s.arg(
            AppTheme::textoSecundario().name(), AppTheme::lineaFina().name()));
    connect(m_soloConDeuda, &QPushButton::toggled, this, [this](bool on) {
        m_soloDeuda = on;
        _cargarDatos();
    });
    fila->addWidget(m_soloConDeuda, 0, Qt::AlignLeft);
    v->addLayout(fila);
    m_listaClientes = new ListaCreditos(u"listaClientesCredito"_s, pagina);
    v->addWidget(m_listaClientes, 1);
    return pagina;
}

QWidget *CreditosCuentasScreen::_buildTabCuentas()
{
    auto *pagina = new QWidget(this);
    auto *v = new QVBoxLayout(pagina);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);
    auto *fila = new QHBoxLayout;
    fila->addWidget(etiquetaTexto(u"Filtrar estado:"_s, 13, 700, AppTheme::textoPrincipal(), pagina));
    m_filtroEstado = new QComboBox(pagina);
    m_filtroEstado->setObjectName(u"filtroEstadoCuentas"_s);
    // The second argument is the value that reaches the query through m_estadoFiltro; the first
    // entry equals that member's initial value, so combo and filter start out agreeing.
    m_filtroEstado->addItem(u"Todas las cuentas"_s, u"TODAS"_s);
    m_filtroEstado->addItem(u"Solo Pendientes"_s, u"PENDIENTE"_s);
    m_filtroEstado->addItem(u"Solo Pagadas"_s, u"PAGADO"_s);
    m_filtroEstado->setMinimumHeight(34);
    // Connected after the entries are added: the first addItem moves the current index from -1 to
    // 0, and that signal would start a load before the lists exist.
    connect(m_filtroEstado, &QComboBox::currentIndexChanged, this, [this] {
        m_estadoFiltro = m_filtroEstado->currentData().toString();
        _cargarDatos();
    });
    fila->addWidget(m_filtroEstado);
    fila->addStretch();
    v->addLayout(fila);
    m_listaCuentas = new ListaCreditos(u"listaCuentasCredito"_s, pagina);
    v->addWidget(m_listaCuentas, 1);
    return pagina;
}

// The list itself is the page, as this tab has no filter row above it.
QWidget *CreditosCuentasScreen::_buildTabHistorialAbonos()
{
    m_listaAbonos = new ListaCreditos(u"listaAbonosCredito"_s, this);
    return m_listaAbonos;
}

namespace {
// A page read one row long: the extra row says whether more follow, and is dropped.
bool creditosRecortar(Rows &filas)
{
    // With kPagina at 50, a read of 51 rows is cut to 50 and gives true; one of exactly 50 is left
    // whole and gives false.
    const bool hayMas = filas.size() > CreditosCuentasScreen::kPagina;
    if (hayMas)
        filas.resize(CreditosCuentasScreen::kPagina);
    return hayMas;
}
} // namespace

// Runs at the start, on refresh and on each filter change. Members are assigned only after all
// four reads have returned, so an exception in any read leaves the rows and flags of the previous
// load untouched.
void CreditosCuentasScreen::_cargarDatos()
{
    // The four sets are taken together: a failed read keeps everything on screen as it was.
    const QString busqueda = m_busqueda->text();
    try {
        CreditosDb &creditos = DatabaseHelper::instance().creditos();
        Row resumen = creditos.getCreditosResumenGlobal();
        Rows clientes = creditos.getClientesCredito(busqueda, m_soloDeuda, kPagina + 1);
        // The search text narrows the accounts as well, although its field sits on the customers
        // tab; the payments below are read without it.
        Rows cuentas = creditos.getTodasCuentasCredito(m_estadoFiltro, busqueda, kPagina + 1);
        Rows abonos = creditos.getHistorialAbonosCredito();
        m_hayMasClientes = creditosRecortar(clientes);
        m_hayMasCuentas = creditosRecortar(cuentas);
        m_resumen = std::move(resumen);
        m_clientes = std::move(clientes);
        m_cuentas = std::move(cuentas);
        m_abonos = std::move(abonos);
        // Kept apart from the field's text, so that "Ver más" continues the list on screen even
        // when the field holds newer text whose load failed.
        m_busquedaCargada = busqueda;
        // Taken once per load, so every account card, including those added later by "Ver más", is
        // judged against the same day.
        m_hoy = Clock::todayKey();
        m_actualizado = true;
        m_error->hide();
        m_sinActualizar->hide();
        _mostrarDatos();
    } catch (const std::exception &e) {
        m_actualizado = false;
        _mostrarError(u"No se pudieron cargar los datos de créditos. "_s, e);
        m_sinActualizar->show();
    }
    // Reached after success and failure alike: a failed first load also leaves the loading page,
    // and shows the error over zeroed figures.
    m_cargando = false;
    m_raiz->setCurrentIndex(kCreditosPaginaContenido);
}

// The exception's own text goes to the log; the user reads que followed by the wording from
// mensajeParaUsuario.
void CreditosCuentasScreen::_mostrarError(const QString &que, const std::exception &e)
{
    qWarning().noquote() << "Error al cargar datos de créditos:" << e.what();
    m_error->setText(que + mensajeParaUsuario(e));
    m_error->show();
}

// Reads the page after the rows already held and returns the new total, not the number added. With
// 50 held it asks for up to 51 more from position 50; if 20 come, the result is 70 rows and no
// more to follow. On an exception m_clientes is unchanged and nullopt tells the list to stay as it
// is.
std::optional<ListaCreditos::Tanda> CreditosCuentasScreen::_masClientes()
{
    try {
        Rows mas = DatabaseHelper::instance().creditos().getClientesCredito(m_busquedaCargada, m_soloDeuda, kPagina + 1,
                                                                            int(m_clientes.size()));
        m_hayMasClientes = creditosRecortar(mas);
        m_clientes += mas;
        return ListaCreditos::Tanda{int(m_clientes.size()), m_hayMasClientes};
    } catch (const std::exception &e) {
        _mostrarError(u"No se pudieron cargar más clientes. "_s, e);
        return std::nullopt;
    }
}

std::optional<ListaCreditos::Tanda> CreditosCuentasScreen::_masCuentas()
{
    try {
        Rows mas = DatabaseHelper::instance().creditos().getTodasCuentasCredito(m_estadoFiltro, m_busquedaCargada,
                                                                                kPagina + 1, int(m_cuentas.size()));
        m_hayMasCuentas = creditosRecortar(mas);
        // Appended before returning, because the list then calls its factory for the new indexes,
        // and that reads m_cuentas.
        m_cuentas += mas;
        return ListaCreditos::Tanda{int(m_cuentas.size()), m_hayMasCuentas};
    } catch (const std::exception &e) {
        _mostrarError(u"No se pudieron cargar más cuentas. "_s, e);
        return std::nullopt;
    }
}

// The callbacks hold copies of the row's values, not references into m_clientes, since a load
// replaces that list and a further page may move its elements.
QWidget *CreditosCuentasScreen::_tarjetaCliente(const Row &c, QWidget *parent)
{
    const qint64 id = rowInt(c, u"id"_s);
    const QString nombre = rowText(c, u"nombre"_s, u"Sin nombre"_s);
    const double saldo = rowDouble(c, u"saldo_actual"_s);
    CreditosTarjetas::AccionesCliente acciones;
    // No account id is passed, so the dialog gets nullopt for it, unlike a payment started from an
    // account card.
    acciones.abonar = [this, id, nombre, saldo] { _abrirDialogoAbono(id, nombre, saldo); };
    acciones.recordatorio = [this, c, nombre, saldo] {
        _enviarRecordatorioWhatsApp(rowText(c, u"fecha_proximo_vencimiento"_s), nombre, rowText(c, u"telefono"_s),
                                    saldo);
    };
    acciones.notas = [this, id, nombre] { _mostrarCuentasClienteModal(id, nombre); };
    acciones.configurar = [this, c, id, nombre] {
        _abrirDialogoConfigCredito(rowInt(c, u"credito_activo"_s) == 1, id, nombre,
                                   int(rowInt(c, u"dias_credito"_s, 15)), rowDouble(c, u"limite_credito"_s));
    };
    return CreditosTarjetas::cliente(c, acciones, parent);
}

// A payment from here names its account by id and folio. sobre is handed on to the payment dialog;
// the main list passes nullptr.
QWidget *CreditosCuentasScreen::_tarjetaCuenta(const Row &cuenta, QWidget *parent, QWidget *sobre)
{
    const auto abonar = [this, cuenta, sobre] {
        _abrirDialogoAbono(rowInt(cuenta, u"cliente_id"_s), rowText(cuenta, u"cliente_nombre"_s, u"Cliente"_s),
                           rowDouble(cuenta, u"saldo_pendiente"_s), rowInt(cuenta, u"id"_s),
                           rowText(cuenta, u"folio"_s, u"S/F"_s), sobre);
    };
    return CreditosTarjetas::cuenta(cuenta, m_hoy, abonar, parent);
}

// Rebuilds the three lists from their first card, so the members and their flags must already
// belong to the same load.
void CreditosCuentasScreen::_mostrarDatos()
{
    _mostrarBanner();
    // The factory looks m_clientes up at each call, which is how it also serves the rows
    // _masClientes appends later.
    m_listaClientes->mostrar(
        {int(m_clientes.size()), m_hayMasClientes},
        [this](int i, QWidget *parent) { return _tarjetaCliente(m_clientes.at(i), parent); },
        [this] { return _masClientes(); },
        m_soloDeuda ? u"¡No hay clientes con saldo pendiente!"_s : u"No se encontraron clientes"_s,
        u"Todos los créditos están al corriente o no coinciden con la búsqueda."_s);
    m_listaCuentas->mostrar(
        {int(m_cuentas.size()), m_hayMasCuentas},
        [this](int i, QWidget *parent) { return _tarjetaCuenta(m_cuentas.at(i), parent, nullptr); },
        [this] { return _masCuentas(); }, u"No hay notas ni servicios registrados a crédito"_s);
    m_listaAbonos->mostrar(
        {int(m_abonos.size()), false},
        [this](int i, QWidget *parent) {
            // Copied because the print button may be clicked long after this call, when m_abonos
            // may have been replaced.
            const Row abono = m_abonos.at(i);
            return CreditosTarjetas::abono(
                abono, [this, abono] { _imprimirComprobanteAbono(abono); }, parent);
        },
        {}, u"No hay abonos registrados aún"_s);
}
