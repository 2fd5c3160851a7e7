/*
 * Shows the commissions of a period and is the starting point for printing, sharing and changing
 * percentages. Choosing a period sets m_inicio and m_fin and then runs _cargarDatos, which
 * replaces m_configuracion and m_reporte together; the KPI cards and the collaborator list are
 * drawn from that report. The group filter redraws the list without loading again. Percentages are
 * reached through a PIN dialog, then the sheet, and a successful save leads back to _cargarDatos.
 * Callbacks from dialogs and printing hold the screen through a QPointer, since it may be gone
 * when they run.
 */
#include "features/comisiones/presentation/comisiones_screen.h"

#include "database/database_helper.h"
#include "database/db_error.h"
#include "database/taller/taller_db.h"
#include "features/comisiones/presentation/comisiones_desglose_dialog.h"
#include "features/comisiones/presentation/comisiones_pin_dialog.h"
#include "features/comisiones/presentation/comisiones_porcentajes_sheet.h"
#include "features/comisiones/presentation/selector_rango_fechas.h"
#include "features/comisiones/presentation/comisiones_estilo.h"
#include "features/comisiones/services/comisiones_periodo.h"
#include "features/comisiones/services/pin_dueno.h"
#include "features/tienda_pos/services/ticket_printer_service.h"
#include "theme/app_theme.h"
#include "utils/clock.h"
#include "utils/formato_mx.h"
#include "widgets/app_bar.h"
#include "widgets/bottom_sheet.h"
#include "widgets/circulo_progreso.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"
#include "widgets/pagina_desplazable.h"
#include "widgets/pulsable.h"
#include "widgets/snack_bar.h"

#include <QButtonGroup>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kComAncho = 900;
// Indices of m_raiz, so the constructor must add the loading page first and the content page
// second.
enum { kComPaginaCarga, kComPaginaContenido };
const QColor kComVioleta = ComisionesEstilo::violeta();
const QColor kComVioletaPalido(0xF5, 0xF3, 0xFF);
const QColor kComAzul(0x1E, 0x3A, 0x8A);
const QColor kComAzulPalido(0xEF, 0xF6, 0xFF);
const QColor kComVerde(0x06, 0x5F, 0x46);
const QColor kComVerdePalido(0xEC, 0xFD, 0xF5);
// The days the custom period can take.
const QDate kComPrimerDia(2020, 1, 1);
const QDate kComUltimoDia(2035, 1, 1);

// Shared by the period chips and the custom one, so they look alike. %3 is used twice: a pressed
// chip has the same colour for fill and border.
QString comChipCss()
{
    return u"QPushButton { background: white; color: %1; border: 1px solid %2; border-radius: 16px; "
           "min-height: 32px; min-width: 0px; padding: 0px 14px; font-size: 13px; font-weight: 700; } "
           "QPushButton:checked { background: %3; color: white; border-color: %3; } "
           "QPushButton:disabled { color: %4; }"_s.arg(AppTheme::textoPrincipal().name(), AppTheme::lineaFina().name(),
                                                        kComVioleta.name(), AppTheme::textoSugerencia().name());
}

// `lleno` picks between a violet button with white text and a white one with violet text and
// border; the icon colour follows the same choice so that it stays visible.
QPushButton *comBoton(const QString &nombre, const QString &texto, Icono icono, bool lleno, QWidget *parent)
{
    auto *b = new QPushButton(Iconos::icon(icono, 18, lleno ? Qt::white : kComVioleta), texto, parent);
    b->setObjectName(nombre);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(46);
    b->setStyleSheet(lleno ? u"QPushButton { background: %1; color: white; border: none; border-radius: 12px; "
                             "font-size: 14px; font-weight: 800; padding: 0px 12px; }"_s.arg(kComVioleta.name())
                           : u"QPushButton { background: white; color: %1; border: 1px solid %1; border-radius: 12px; "
                             "font-size: 14px; font-weight: 800; padding: 0px 12px; }"_s.arg(kComVioleta.name()));
    return b;
}

// Outlined small button. `color` tints both icon and text, while a disabled button falls back to
// the hint colour.
QPushButton *comBotonChico(const QString &nombre, const QString &texto, Icono icono, const QColor &color,
                           QWidget *parent)
{
    auto *b = new QPushButton(Iconos::icon(icono, 16, color), texto, parent);
    b->setObjectName(nombre);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedHeight(30);
    b->setStyleSheet(u"QPushButton { background: transparent; color: %1; border: 1px solid %2; border-radius: 10px; "
                     "padding: 0px 10px; min-height: 30px; max-height: 30px; font-size: 12px; font-weight: 700; } "
                     "QPushButton:disabled { color: %3; border-color: %2; }"_s.arg(
                         color.name(), AppTheme::lineaFina().name(), AppTheme::textoSugerencia().name()));
    return b;
}
} // namespace

// Builds the whole widget tree once. Later loads only change texts and rebuild the rows of
// m_lista, so the pointers kept here stay valid for the life of the screen.
ComisionesScreen::ComisionesScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"comisionesScreen"_s);
    fondoDePagina(this);
    // Gives both ends a valid date before anything reads them; _definirFechasPorPeriodo replaces
    // them at the end of the constructor when the period has a range.
    m_inicio = m_fin = Clock::now();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBar = new AppBar(u"Comisiones"_s, this);
    m_appBar->setBackVisible(true);
    auto *pin = new QToolButton(m_appBar);
    pin->setObjectName(u"btnConfigurarComisiones"_s);
    pin->setToolTip(u"Configurar % de Comisión (PIN)"_s);
    pin->setAutoRaise(true);
    pin->setIcon(Iconos::icon(Icono::Ajustar, 22, AppTheme::textoPrincipal()));
    pin->setIconSize(QSize(22, 22));
    // Stays hidden until the first load has ended, because the PIN dialog takes its expected value
    // from the configuration read there. _cargarDatos finds the button again by its object name.
    pin->hide();
    connect(pin, &QToolButton::clicked, this, &ComisionesScreen::_pedirPinMaestroYConfigurar);
    m_appBar->addAction(pin);
    column->addWidget(m_appBar);

    m_raiz = new QStackedWidget(this);
    // Added first, so it is page kComPaginaCarga.
    m_raiz->addWidget(paginaCargando(m_raiz, u"cargandoComisiones"_s));
    auto *contenido = new QWidget(m_raiz);
    auto *cv = new QVBoxLayout(contenido);
    cv->setContentsMargins(0, 0, 0, 0);
    cv->setSpacing(0);
    const PaginaDesplazable pagina = paginaDesplazable(contenido, u"Comisiones"_s, kComAncho);
    QVBoxLayout *v = pagina.contenido;
    v->setSpacing(12);
    QWidget *col = pagina.columna;

    // Period chips, sideways.
    auto *chipsScroll = new QScrollArea(col);
    chipsScroll->setObjectName(u"chipsPeriodo"_s);
    chipsScroll->setFrameShape(QFrame::NoFrame);
    // The chips keep their own width; the row scrolls over them.
    chipsScroll->setWidgetResizable(false);
    chipsScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    chipsScroll->setFixedHeight(52);
    auto *chips = new QWidget(chipsScroll);
    chips->setObjectName(u"filaChips"_s);
    chips->setStyleSheet(u"QWidget#filaChips { background: transparent; }"_s);
    auto *ch = new QHBoxLayout(chips);
    ch->setContentsMargins(0, 4, 0, 4);
    ch->setSpacing(8);
    // Makes the row of chips follow its own size hint. The scroll area does not resize it, so when
    // the custom chip's text grows into a date range, this is what widens the row.
    ch->setSizeConstraint(QLayout::SetFixedSize);
    ch->addWidget(_buildPeriodChip(u"Hoy"_s, u"hoy"_s, chips));
    ch->addWidget(_buildPeriodChip(u"Esta Semana"_s, u"semana"_s, chips));
    ch->addWidget(_buildPeriodChip(u"Esta Quincena"_s, u"quincena"_s, chips));
    ch->addWidget(_buildPeriodChip(u"Este Mes"_s, u"mes"_s, chips));
    m_chipPersonalizado =
        new QPushButton(Iconos::icon(Icono::Calendario, 16, AppTheme::textoSugerencia()), u"Personalizado"_s, chips);
    m_chipPersonalizado->setObjectName(u"chipPersonalizado"_s);
    m_chipPersonalizado->setStyleSheet(comChipCss());
    m_chipPersonalizado->setCheckable(true);
    // Opens the picker instead of applying a period, which is why this chip is not made by
    // _buildPeriodChip and is not in m_chips.
    connect(m_chipPersonalizado, &QPushButton::clicked, this, &ComisionesScreen::_seleccionarRangoPersonalizado);
    m_chipPersonalizado->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ch->addWidget(m_chipPersonalizado);
    chipsScroll->setWidget(chips);
    chipsScroll->viewport()->setAutoFillBackground(false);
    v->addWidget(chipsScroll);

    // The period box.
    auto *caja = new QFrame(col);
    caja->setObjectName(u"cajaPeriodo"_s);
    caja->setStyleSheet(u"QFrame#cajaPeriodo { background: white; border: 1px solid %1; border-radius: 12px; }"_s.arg(
        AppTheme::lineaFina().name()));
    auto *cajaFila = new QHBoxLayout(caja);
    cajaFila->setContentsMargins(12, 8, 10, 8);
    cajaFila->setSpacing(8);
    cajaFila->addWidget(Iconos::etiqueta(Icono::RangoFechas, 20, kComVioleta, caja));
    m_periodoActivo = etiquetaTexto({}, 13, 700, AppTheme::textoPrincipal(), caja, true);
    m_periodoActivo->setObjectName(u"periodoActivo"_s);
    cajaFila->addWidget(m_periodoActivo, 1);
    // Second way into the same PIN step as the button in the app bar.
    auto *modificar = comBotonChico(u"btnModificarPorcentajes"_s, u"Modificar %"_s, Icono::Editar, kComVioleta, caja);
    connect(modificar, &QPushButton::clicked, this, &ComisionesScreen::_pedirPinMaestroYConfigurar);
    cajaFila->addWidget(modificar);
    v->addWidget(caja);

    m_error = etiquetaTexto({}, 13, 600, Qt::white, col, true);
    m_error->setObjectName(u"errorComisiones"_s);
    m_error->setStyleSheet(
        u"color: white; background: %1; border-radius: 10px; padding: 8px 12px;"_s.arg(AppTheme::error().name()));
    m_error->hide();
    v->addWidget(m_error);

    auto *kpis = new QGridLayout;
    kpis->setSpacing(10);
    // The object name is the key by which _fijarKpi finds the card later, so it must match the
    // names used in _mostrarDatos.
    kpis->addWidget(_buildKpiCard(u"kpiTotalComisiones"_s, u"TOTAL COMISIONES"_s, u"A pagar en el período"_s,
                                  int(Icono::Pagos), kComVioleta, kComVioletaPalido, col),
                    0, 0);
    kpis->addWidget(_buildKpiCard(u"kpiManoObra"_s, u"MANO DE OBRA"_s, {}, int(Icono::Ingeniero), kComAzul,
                                  kComAzulPalido, col),
                    0, 1);
    // Spans both columns of the second row.
    kpis->addWidget(_buildKpiCard(u"kpiVentasMostrador"_s, u"VENTAS MOSTRADOR"_s, {}, int(Icono::PuntoDeVenta),
                                  kComVerde, kComVerdePalido, col),
                    1, 0, 1, 2);
    kpis->setColumnStretch(0, 1);
    kpis->setColumnStretch(1, 1);
    v->addLayout(kpis);

    auto *cabecera = new QHBoxLayout;
    m_encabezado = etiquetaTexto({}, 13, 800, AppTheme::textoSecundario(), col);
    m_encabezado->setObjectName(u"encabezadoColaboradores"_s);
    cabecera->addWidget(m_encabezado, 1);
    // The group keeps exactly one segment pressed by itself, unlike the period chips, whose state
    // _mostrarPeriodo sets by hand.
    m_grupos = new QButtonGroup(this);
    m_grupos->setExclusive(true);
    // Label first, then the group key. The key ends up in the button's "grupo" property and from
    // there in m_filtroGrupo, which is what filters the collaborators.
    const QList<QPair<QString, QString>> segmentos{
        {u"Todos"_s, u"todos"_s}, {u"Taller"_s, u"mecanico"_s}, {u"Tienda"_s, u"vendedor"_s}};
    auto *segs = new QHBoxLayout;
    segs->setSpacing(0);
    for (int i = 0; i < segmentos.size(); ++i) {
        auto *b = new QPushButton(segmentos.at(i).first, col);
        b->setObjectName(u"segmento_"_s + segmentos.at(i).second);
        b->setProperty("grupo", segmentos.at(i).second);
        b->setCheckable(true);
        b->setChecked(segmentos.at(i).second == m_filtroGrupo);
        b->setCursor(Qt::PointingHandCursor);
        // Only the outer corners are rounded, so the segments read as one control: index 0 gets
        // the left ones, index 2 the right ones and index 1 none.
        const QString radio = i == 0 ? u"border-top-left-radius: 10px; border-bottom-left-radius: 10px;"_s
                              : i == segmentos.size() - 1
                                  ? u"border-top-right-radius: 10px; border-bottom-right-radius: 10px;"_s
                                  : QString();
        b->setStyleSheet(u"QPushButton { background: white; color: %1; border: 1px solid %2; %3 min-height: 30px; "
                         "padding: 0px 14px; font-size: 12px; font-weight: 700; } "
                         "QPushButton:checked { background: %4; color: %5; border-color: %5; }"_s.arg(
                             AppTheme::textoSecundario().name(), AppTheme::lineaFina().name(), radio,
                             kComVioletaPalido.name(), kComVioleta.name()));
        m_grupos->addButton(b, i);
        segs->addWidget(b);
    }
    // Only the list is drawn again: the group decides what is listed, not what is loaded.
    connect(m_grupos, &QButtonGroup::buttonClicked, this, [this](QAbstractButton *b) {
        m_filtroGrupo = b->property("grupo").toString();
        _mostrarColaboradores();
    });
    cabecera->addLayout(segs);
    v->addLayout(cabecera);
    // Holds only the cards or the empty notice, because _mostrarColaboradores removes everything
    // it finds in it.
    m_lista = new QVBoxLayout;
    m_lista->setSpacing(10);
    v->addLayout(m_lista);
    v->addStretch();
    cv->addWidget(pagina.scroll, 1);

    // Goes into the page's outer layout and not into the scrolled column, so the print buttons
    // remain visible however long the list is.
    auto *barra = new QFrame(contenido);
    barra->setObjectName(u"barraImpresion"_s);
    barra->setStyleSheet(u"QFrame#barraImpresion { background: white; border-top: 1px solid %1; }"_s.arg(
        AppTheme::lineaFina().name()));
    auto *bh = new QHBoxLayout(barra);
    bh->setContentsMargins(16, 10, 16, 12);
    bh->setSpacing(12);
    auto *imprimir = comBoton(u"btnImprimirReporte"_s, u"Imprimir Reporte"_s, Icono::Imprimir, false, barra);
    connect(imprimir, &QPushButton::clicked, this, &ComisionesScreen::_mostrarOpcionesImpresion);
    auto *carta = comBoton(u"btnPdfCarta"_s, u"PDF Carta Formal"_s, Icono::Pdf, true, barra);
    // Goes straight to the letter format, skipping the sheet where the format is chosen.
    connect(carta, &QPushButton::clicked, this, [this] { _imprimir(u"carta"_s); });
    bh->addWidget(imprimir, 1);
    bh->addWidget(carta, 1);
    cv->addWidget(barra);
    m_raiz->addWidget(contenido);
    column->addWidget(m_raiz, 1);

    // Sets dates and chips before the first load, which reads m_inicio and m_fin.
    _definirFechasPorPeriodo(m_periodo);
    // The zero timer lets the constructor finish and control return to the event loop before the
    // first load. Having `this` as context drops the call if the screen is destroyed earlier.
    QTimer::singleShot(0, this, &ComisionesScreen::_cargarDatos);
}

// `periodo` is both the key given to rangoDe and the property that _mostrarPeriodo compares, so
// label and key can change independently.
QWidget *ComisionesScreen::_buildPeriodChip(const QString &label, const QString &periodo, QWidget *parent)
{
    auto *chip = new QPushButton(label, parent);
    chip->setObjectName(u"chip_"_s + periodo);
    chip->setProperty("periodo", periodo);
    chip->setCheckable(true);
    chip->setCursor(Qt::PointingHandCursor);
    chip->setStyleSheet(comChipCss());
    // Each chip keeps its whole label; the row scrolls instead.
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A chip stays pressed while its period is shown; pressing it again changes nothing.
    connect(chip, &QPushButton::clicked, this, [this, chip, periodo] {
        // Qt has already toggled the chip when clicked arrives, so pressing the active one has
        // just released it. It is pressed again and nothing is loaded.
        if (m_periodo == periodo) {
            chip->setChecked(true);
            return;
        }
        // The order matters: the load uses the dates that this call sets.
        _definirFechasPorPeriodo(periodo);
        _cargarDatos();
    });
    // Registers the chip so that _mostrarPeriodo can release it when another period is chosen.
    m_chips << chip;
    return chip;
}

// Records the period, works out its dates from today's and refreshes the labels. It does not load
// anything; the caller does that next.
void ComisionesScreen::_definirFechasPorPeriodo(const QString &periodo)
{
    m_periodo = periodo;
    // When rangoDe has no range for the key, both dates keep their former values and are never
    // left half changed.
    if (const std::optional<ComisionesPeriodo::Rango> r = ComisionesPeriodo::rangoDe(periodo, Clock::now().date())) {
        m_inicio = r->inicio;
        m_fin = r->fin;
    }
    _mostrarPeriodo();
}

// Makes the chips and the period texts agree with m_periodo, m_inicio and m_fin. It only reads
// those, so it can be called at any time to undo a chip state that a click has toggled.
void ComisionesScreen::_mostrarPeriodo()
{
    // Comparing each chip releases the old one and presses the new one in a single pass. With
    // "personalizado" none of them matches and they all end up released.
    for (QPushButton *chip : std::as_const(m_chips))
        chip->setChecked(chip->property("periodo").toString() == m_periodo);
    m_chipPersonalizado->setChecked(m_periodo == u"personalizado"_s);
    // The chip carries the dates only while the custom period is in force; any other period gives
    // it back its plain label.
    m_chipPersonalizado->setText(m_periodo == u"personalizado"_s
                                     ? FormatoMx::fecha(m_inicio.date()) + u" - "_s + FormatoMx::fecha(m_fin.date())
                                     : u"Personalizado"_s);
    m_periodoActivo->setText(u"Período activo: "_s + FormatoMx::fecha(m_inicio.date()) + u" al "_s +
                             FormatoMx::fecha(m_fin.date()));
}

// Runs to its end within the call, on success as on failure, and finishes on the content page in
// both cases. Call it after changing the dates or after saving percentages.
void ComisionesScreen::_cargarDatos()
{
    // Counts attempts, so a load that fails is included.
    ++m_cargas;
    m_raiz->setCurrentIndex(kComPaginaCarga);
    try {
        DatabaseHelper &helper = DatabaseHelper::instance();
        // Both results go to locals first and reach the members only after the second call has
        // returned. If the report throws, the old configuration and the old report stay paired.
        Row configuracion = helper.getConfiguracion();
        Row reporte = helper.taller().calcularReporteComisiones(m_inicio, m_fin);
        m_configuracion = std::move(configuracion);
        m_reporte = std::move(reporte);
        // A good load clears the message of an earlier failure.
        m_error->hide();
        _mostrarDatos();
    } catch (const std::exception &e) {
        // What was shown stays, under the reason.
        qWarning().noquote() << "Error al cargar comisiones:" << e.what();
        m_error->setText(u"Error al cargar comisiones: "_s + mensajeParaUsuario(e));
        m_error->show();
        // On a failed first load nothing has been drawn yet, so the page is filled from the report
        // as it stands. On later failures the cards already drawn are left alone.
        if (m_cargando)
            _mostrarDatos();
    }
    // Done once, after the first attempt, whether it worked or not, so a failure does not leave
    // the screen without its title and its settings button.
    if (m_cargando) {
        m_cargando = false;
        m_appBar->setTitle(u"Comisiones y Productividad"_s);
        if (auto *pin = m_appBar->findChild<QToolButton *>(u"btnConfigurarComisiones"_s))
            pin->show();
    }
    m_raiz->setCurrentIndex(kComPaginaContenido);
}

// Builds a card showing a zero amount. Its two inner labels are named "valor" and "subtitulo" so
// that _fijarKpi can reach them without a member for each card.
QWidget *ComisionesScreen::_buildKpiCard(const QString &nombre, const QString &titulo, const QString &subtitulo,
                                         int icono, const QColor &acento, const QColor &fondo, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(nombre);
    // The border is the accent at alpha 77 of 255, about 30%.
    const QColor borde(acento.red(), acento.green(), acento.blue(), 77);
    // HexArgb keeps that alpha: 77 is 4d, so the violet border comes out as #4d7c3aed. A plain
    // name() would drop it and give a solid border.
    card->setStyleSheet(u"QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 14px; }"_s.arg(
        nombre, fondo.name(), borde.name(QColor::HexArgb)));
    auto *v = new QVBoxLayout(card);
    v->setContentsMargins(14, 12, 14, 12);
    v->setSpacing(4);
    auto *arriba = new QHBoxLayout;
    arriba->addWidget(etiquetaTexto(titulo, 11, 800, acento, card), 1);
    arriba->addWidget(Iconos::etiqueta(Icono(icono), 20, acento, card));
    v->addLayout(arriba);
    QLabel *valor = etiquetaTexto(FormatoMx::moneda(0), 22, 800, acento, card);
    valor->setObjectName(u"valor"_s);
    v->addWidget(valor);
    QLabel *sub = etiquetaTexto(subtitulo, 11, 500, AppTheme::textoSecundario(), card, true);
    sub->setObjectName(u"subtitulo"_s);
    v->addWidget(sub);
    return card;
}

// Finds the card by object name and uses it unchecked, so `nombre` must be one passed to
// _buildKpiCard.
void ComisionesScreen::_fijarKpi(const QString &nombre, const QString &valor, const QString &subtitulo)
{
    auto *card = findChild<QFrame *>(nombre);
    card->findChild<QLabel *>(u"valor"_s)->setText(valor);
    // An empty subtitle means "leave it": the total card is updated with {} and keeps the text it
    // was built with.
    if (!subtitulo.isEmpty())
        card->findChild<QLabel *>(u"subtitulo"_s)->setText(subtitulo);
}

// Redraws period, KPIs and list from the members alone, with no database access.
void ComisionesScreen::_mostrarDatos()
{
    _mostrarPeriodo();
    _fijarKpi(u"kpiTotalComisiones"_s, FormatoMx::moneda(rowDouble(m_reporte, u"gran_total_comisiones"_s)), {});
    _fijarKpi(u"kpiManoObra"_s, FormatoMx::moneda(rowDouble(m_reporte, u"total_base_mano_obra"_s)),
              QString::number(rowInt(m_reporte, u"total_ots"_s)) + u" órdenes de taller"_s);
    _fijarKpi(u"kpiVentasMostrador"_s, FormatoMx::moneda(rowDouble(m_reporte, u"total_base_ventas"_s)),
              QString::number(rowInt(m_reporte, u"total_ventas"_s)) + u" tickets emitidos"_s);
    _mostrarColaboradores();
}

// Empties the list and builds it again from m_reporte and m_filtroGrupo. It is shared by a load
// and by a change of group, which is why it reads members and takes no arguments.
void ComisionesScreen::_mostrarColaboradores()
{
    // takeAt hands over the layout item but not the widget it wraps, so each has to be disposed of
    // separately.
    while (QLayoutItem *item = m_lista->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            // deleteLater only acts once control is back in the event loop. Hiding the card now
            // keeps the old one from showing among the new ones in the meantime.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const Rows lista = ComisionesPeriodo::colaboradores(m_reporte, m_filtroGrupo);
    // Counts what the filter let through, not all the collaborators in the report.
    m_encabezado->setText(u"COLABORADORES (%1)"_s.arg(lista.size()));
    // New cards share the parent of the heading, so they live in the same scrolled column.
    QWidget *padre = m_encabezado->parentWidget();
    // Also the result when the chosen group has nobody although another group does, so the heading
    // then reads "COLABORADORES (0)".
    if (lista.isEmpty()) {
        auto *vacio = new QFrame(padre);
        vacio->setObjectName(u"sinColaboradores"_s);
        vacio->setStyleSheet(u"QFrame#sinColaboradores { background: white; border: 1px solid %1; "
                             "border-radius: 14px; }"_s.arg(AppTheme::lineaFina().name()));
        auto *v = new QVBoxLayout(vacio);
        v->setContentsMargins(20, 24, 20, 24);
        v->setSpacing(6);
        v->addWidget(Iconos::etiqueta(Icono::Personas, 40, AppTheme::textoSugerencia(), vacio), 0, Qt::AlignHCenter);
        auto *t = etiquetaTexto(u"No se encontraron registros de comisión."_s, 15, 800, AppTheme::textoPrincipal(),
                                vacio, true);
        t->setObjectName(u"vacioTitulo"_s);
        t->setAlignment(Qt::AlignCenter);
        v->addWidget(t);
        auto *d = etiquetaTexto(u"Revisa que los mecánicos/vendedores tengan asignado un % de comisión mayor a 0 y "
                                "existan órdenes o ventas en el rango."_s,
                                12, 500, AppTheme::textoSecundario(), vacio, true);
        d->setAlignment(Qt::AlignCenter);
        v->addWidget(d);
        m_lista->addWidget(vacio);
        return;
    }
    for (const Row &c : lista)
        m_lista->addWidget(_buildColaboradorCard(c, padre));
}

// One card per collaborator: badge, name and rate on the left, commission and job count on the
// right, the accumulated base below, then the two actions. The role test is made once and drives
// icon, tag text and colour.
QWidget *ComisionesScreen::_buildColaboradorCard(const Row &c, QWidget *parent)
{
    const bool mecanico = ComisionesPeriodo::esMecanico(c);
    auto *card = new QFrame(parent);
    card->setObjectName(u"tarjetaColaborador"_s);
    card->setProperty("tipo", mecanico ? u"mecanico"_s : u"vendedor"_s);
    card->setStyleSheet(u"QFrame#tarjetaColaborador { background: white; border: 1px solid %1; "
                        "border-radius: 14px; }"_s.arg(AppTheme::lineaFina().name()));
    auto *v = new QVBoxLayout(card);
    v->setContentsMargins(14, 12, 14, 10);
    v->setSpacing(8);
    auto *arriba = new QHBoxLayout;
    arriba->setSpacing(12);
    const QColor color = mecanico ? QColor(0x1D, 0x4E, 0xD8) : QColor(0x04, 0x78, 0x57);
    arriba->addWidget(Iconos::baldosa(mecanico ? Icono::Ingeniero : Icono::PuntoDeVenta, 22, color, 44, 22, card), 0,
                      Qt::AlignTop);
    auto *textos = new QVBoxLayout;
    textos->setSpacing(4);
    QLabel *nombre =
        etiquetaTexto(rowText(c, u"nombre"_s, u"Colaborador"_s), 15, 800, AppTheme::textoPrincipal(), card, true);
    nombre->setObjectName(u"nombreColaborador"_s);
    textos->addWidget(nombre);
    auto *lineaTasa = new QHBoxLayout;
    lineaTasa->setSpacing(6);
    QLabel *tag = etiquetaTexto(mecanico ? u"TALLER"_s : u"TIENDA"_s, 10, 800, color, card);
    tag->setObjectName(u"tagColaborador"_s);
    // The tag's background is its own text colour at alpha 30 of 255, written with HexArgb so the
    // transparency survives: the mechanic's blue becomes #1e1d4ed8.
    tag->setStyleSheet(u"color: %1; background: %2; border-radius: 6px; padding: 1px 6px;"_s.arg(
        color.name(), QColor(color.red(), color.green(), color.blue(), 30).name(QColor::HexArgb)));
    lineaTasa->addWidget(tag);
    QLabel *tasa = etiquetaTexto(ComisionesPeriodo::textoTasa(c), 12, 600, AppTheme::textoSecundario(), card);
    tasa->setObjectName(u"tasaColaborador"_s);
    lineaTasa->addWidget(tasa);
    lineaTasa->addStretch();
    textos->addLayout(lineaTasa);
    arriba->addLayout(textos, 1);
    auto *derecha = new QVBoxLayout;
    derecha->setSpacing(2);
    QLabel *comision = etiquetaTexto(FormatoMx::moneda(rowDouble(c, u"comision_total"_s)), 17, 800, kComVioleta, card);
    comision->setObjectName(u"comisionColaborador"_s);
    comision->setAlignment(Qt::AlignRight);
    derecha->addWidget(comision);
    QLabel *trabajos = etiquetaTexto(ComisionesPeriodo::textoTrabajos(c), 12, 600, AppTheme::textoSecundario(), card);
    trabajos->setObjectName(u"trabajosColaborador"_s);
    trabajos->setAlignment(Qt::AlignRight);
    derecha->addWidget(trabajos);
    arriba->addLayout(derecha);
    v->addLayout(arriba);

    auto *base = new QHBoxLayout;
    base->addWidget(etiquetaTexto(u"Base acumulada en período:"_s, 12, 600, AppTheme::textoSecundario(), card), 1);
    QLabel *baseValor =
        etiquetaTexto(FormatoMx::moneda(rowDouble(c, u"base_total"_s)), 13, 800, AppTheme::textoPrincipal(), card);
    baseValor->setObjectName(u"baseColaborador"_s);
    base->addWidget(baseValor);
    v->addLayout(base);

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    auto *desglose =
        comBotonChico(u"btnVerDesglose"_s, u"Ver Desglose"_s, Icono::Lista, AppTheme::textoPrincipal(), card);
    // The row is captured by value. `c` refers to an element of a list local to
    // _mostrarColaboradores, which is gone long before the button can be pressed, so a reference
    // would dangle. The same holds for the WhatsApp button.
    connect(desglose, &QPushButton::clicked, this, [this, c] { _verDetallesEmpleado(c); });
    botones->addWidget(desglose);
    auto *whatsapp = comBotonChico(u"btnWhatsAppColaborador"_s, u"WhatsApp"_s, Icono::Compartir,
                                   QColor(0x16, 0xA3, 0x4A), card);
    connect(whatsapp, &QPushButton::clicked, this, [this, c] { _compartir(c); });
    botones->addWidget(whatsapp);
    v->addLayout(botones);
    return card;
}

void ComisionesScreen::_error(const QString &texto)
{
    SnackBar::show(this, texto, AppTheme::error());
}

// Prints the report already in memory, without querying again. It passes m_reporte whole, so the
// group filter on the list has no effect on the printout.
void ComisionesScreen::_imprimir(const QString &formato)
{
    // The result may arrive after the screen is gone. The lambda holds this guarded pointer
    // instead of `this`, and Qt sets it to null when the screen is destroyed.
    QPointer<ComisionesScreen> yo(this);
    try {
        TicketPrinterService::imprimirReporteComisiones(this, m_configuracion, m_reporte, formato,
                                                        [yo](const ResultadoImpresion &r) {
                                                            // Only the failed state produces a notice; the other
                                                            // outcomes pass in silence. A failure without a
                                                            // message of its own gets the generic text.
                                                            if (yo && r.estado == ResultadoImpresion::Estado::Fallido)
                                                                yo->_error(r.mensaje.isEmpty()
                                                                               ? u"No se pudo imprimir el reporte."_s
                                                                               : r.mensaje);
                                                        });
    } catch (const std::exception &e) {
        qWarning().noquote() << "Reporte de comisiones:" << e.what();
        _error(u"No se pudo generar el reporte de comisiones: "_s + mensajeParaUsuario(e));
    }
}

// Shared by the card's button and the breakdown dialog. The period goes along as text, taken from
// the dates in force when the button is pressed.
void ComisionesScreen::_compartir(const Row &colaborador)
{
    QPointer<ComisionesScreen> yo(this);
    TicketPrinterService::compartirComisionEmpleadoWhatsApp(
        this, colaborador, FormatoMx::fecha(m_inicio.date()), FormatoMx::fecha(m_fin.date()),
        [yo](const EnvioWhatsApp &envio) {
            // As with printing, the screen is checked first and only a failure is reported.
            if (yo && envio.estado == EnvioWhatsApp::Estado::Fallido)
                yo->_error(envio.mensaje.isEmpty() ? u"No se pudo enviar el resumen por WhatsApp."_s : envio.mensaje);
        });
}

// Offers the three formats and hands the chosen key to _imprimir. Closing the sheet without
// choosing prints nothing.
void ComisionesScreen::_mostrarOpcionesImpresion()
{
    auto *sheet = new BottomSheet(this, u"Selecciona formato de impresión"_s);
    sheet->setObjectName(u"opcionesImpresionComisiones"_s);
    sheet->setHeightFactor(0.45);
    // `nombre` is the row's object name and appears in its style selector, while `formato` is the
    // key that reaches the printer service.
    struct Entrada {
        QString nombre, titulo, detalle, formato;
    };
    const QList<Entrada> entradas{
        {u"opcion58mm"_s, u"Ticket Térmico 58 mm"_s, u"Para impresoras portátiles bluetooth o mostrador chico"_s,
         u"58mm"_s},
        {u"opcion80mm"_s, u"Ticket Térmico 80 mm"_s, u"Para impresoras estándar de punto de venta"_s, u"80mm"_s},
        {u"opcionCarta"_s, u"Reporte Completo Carta (PDF)"_s, u"Formato formal con tabla detallada y líneas de firma"_s,
         u"carta"_s}};
    QPointer<ComisionesScreen> yo(this);
    for (const Entrada &e : entradas) {
        auto *fila = new Pulsable(
            [sheet, yo, formato = e.formato] {
                // Closes the sheet before printing starts, so a window or a notice from the print
                // step is not covered by it. Deletion on close is deferred, so the captured values
                // can still be read on the next lines.
                sheet->accept();
                if (yo)
                    yo->_imprimir(formato);
            },
            sheet);
        fila->setObjectName(e.nombre);
        fila->setCursor(Qt::PointingHandCursor);
        fila->setStyleSheet(u"QFrame#%1 { background: white; border: 1px solid %2; border-radius: 12px; }"_s.arg(
            e.nombre, AppTheme::lineaFina().name()));
        auto *h = new QHBoxLayout(fila);
        h->setContentsMargins(12, 10, 12, 10);
        h->setSpacing(12);
        h->addWidget(Iconos::baldosa(e.formato == u"carta"_s ? Icono::Pdf : Icono::Imprimir, 20, kComVioleta, 38, 10,
                                     fila));
        auto *t = new QVBoxLayout;
        t->setSpacing(2);
        t->addWidget(etiquetaTexto(e.titulo, 14, 800, AppTheme::textoPrincipal(), fila, true));
        t->addWidget(etiquetaTexto(e.detalle, 12, 500, AppTheme::textoSecundario(), fila, true));
        h->addLayout(t, 1);
        sheet->bodyLayout()->addWidget(fila);
    }
    sheet->bodyLayout()->addStretch();
    // Each opening makes a new sheet, and this attribute frees it on close instead of letting
    // sheets pile up under the screen.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, so nothing after it could rely on a choice having been made.
    sheet->open();
}

// The dialog gets the same row as the card, so both show the same totals even if the report is
// replaced while it is open.
void ComisionesScreen::_verDetallesEmpleado(const Row &colaborador)
{
    auto *dialogo = new DesgloseColaboradorDialog(this, colaborador);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    // The signal carries no data, so the lambda keeps its own copy of the row for the message.
    connect(dialogo, &DesgloseColaboradorDialog::enviarWhatsApp, this,
            [this, colaborador] { _compartir(colaborador); });
    dialogo->open();
}

// Opens the picker on the dates in force. Period, dates and report change only inside the
// callback, so leaving without applying a range keeps the screen as it was.
void ComisionesScreen::_seleccionarRangoPersonalizado()
{
    _mostrarPeriodo();  // the chip shows the period in force until a range is applied
    QPointer<ComisionesScreen> yo(this);
    SelectorRangoFechas::abrir(this, m_inicio.date(), m_fin.date(), kComPrimerDia, kComUltimoDia,
                               [yo](const QDate &desde, const QDate &hasta) {
                                   if (!yo)
                                       return;
                                   // The dates come from the user, so they are set here directly
                                   // and not through _definirFechasPorPeriodo, which would work
                                   // them out from a key.
                                   yo->m_periodo = u"personalizado"_s;
                                   // The days are widened to whole ones. From 3 to 5 March the
                                   // range runs from the 3rd at 00:00:00 to the 5th at 23:59:59,
                                   // and choosing the same day twice still covers that full day.
                                   yo->m_inicio = QDateTime(desde, QTime(0, 0, 0));
                                   yo->m_fin = QDateTime(hasta, QTime(23, 59, 59));
                                   yo->_mostrarPeriodo();
                                   // Comes last because it reads the dates set above.
                                   yo->_cargarDatos();
                               });
}

// First of two steps. The expected PIN is worked out from the configuration of the last good load,
// and only the autorizado signal leads on to the sheet; cancelling ends here.
void ComisionesScreen::_pedirPinMaestroYConfigurar()
{
    // Asked at every opening: an accepted PIN is not remembered.
    auto *dialogo = new PinMaestroDialog(this, PinDueno::esperado(m_configuracion));
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<ComisionesScreen> yo(this);
    // The signal is emitted with the PIN dialog already closed, so the percentages sheet opens
    // alone over the screen.
    connect(dialogo, &PinMaestroDialog::autorizado, this, [yo] {
        if (yo)
            yo->_mostrarModalConfiguracionPorcentajes();
    });
    dialogo->open();
}

// Second step, reached from the accepted PIN. The people are read from the database at this moment
// and not taken from m_reporte, which covers only the loaded period.
void ComisionesScreen::_mostrarModalConfiguracionPorcentajes()
{
    Rows mecanicos, usuarios;
    // Both lists must be read before the sheet is built. If the second one fails, the first is
    // discarded with it.
    try {
        TallerDb &taller = DatabaseHelper::instance().taller();
        mecanicos = taller.getMecanicosComisiones();
        usuarios = taller.getUsuariosVendedoresComisiones();
    } catch (const std::exception &e) {
        // An unread list is not an empty one: the sheet does not open.
        qWarning().noquote() << "Error al cargar los porcentajes de comisión:" << e.what();
        _error(u"No se pudieron cargar los porcentajes: "_s + mensajeParaUsuario(e));
        return;
    }
    auto *hoja = new PorcentajesComisionSheet(this, mecanicos, usuarios);
    hoja->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<ComisionesScreen> yo(this);
    // guardado arrives only after the write succeeded, so closing the sheet without saving causes
    // neither a reload nor a notice.
    connect(hoja, &PorcentajesComisionSheet::guardado, this, [yo] {
        if (!yo)
            return;
        // The report in memory was calculated before the save, so it is calculated again for the
        // same period and the cards are rebuilt.
        yo->_cargarDatos();
        SnackBar::show(yo, u"✅ Porcentajes de comisión actualizados correctamente."_s, QColor(0x16, 0xA3, 0x4A), 4000);
    });
    hoja->open();
}
