/*
 * Shows the day's takings and expenses in a banner and, below it, a card for each report, which
 * opens that report's page. The business type decides which figures the banner shows and which
 * cards exist. The cards are built once in the constructor and later just moved between one and
 * two columns, while the inside of the banner is rebuilt after each read. The body starts on a
 * loading page and changes to the content when the first current answer arrives, whether it
 * succeeded or failed.
 */
#include "features/home/presentation/reportes_menu_screen.h"

#include "database/caja/caja_db.h"
#include "database/reportes/lectura_aparte.h"
#include "features/comisiones/presentation/comisiones_screen.h"
#include "features/home/presentation/reporte_caja_gastos_screen.h"
#include "features/home/presentation/reporte_cobranza_screen.h"
#include "features/home/presentation/reporte_inventario_screen.h"
#include "features/home/presentation/reporte_taller_screen.h"
#include "features/home/presentation/reportes_screen.h"
#include "navigation/page_stack.h"
#include "theme/app_theme.h"
#include "utils/clock.h"
#include "utils/dinero.h"
#include "utils/formato_mx.h"
#include "widgets/app_bar.h"
#include "widgets/circulo_progreso.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/pagina_desplazable.h"
#include "widgets/pulsable.h"
#include "widgets/texto_cortado.h"

#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {
// Indexes of the pages of m_cuerpo, in the order the constructor adds them; changing one order
// without the other would show the wrong page.
enum { kMenuCargando, kMenuContenido };

QString menuPesos(double pesos)
{
    return FormatoMx::moneda(pesos);
}

// An amount that shrinks to fit its half of the banner instead of wrapping.
QLabel *montoBanner(const QString &texto, const QString &nombre, QWidget *parent)
{
    QLabel *monto = etiquetaTexto(texto, 24, 900, Qt::white, parent);
    monto->setObjectName(nombre);
    // Lets the label become narrower than its text.
    monto->setMinimumWidth(1);
    // The layout ignores the width the amount would like, so a long figure can't widen its half of
    // the banner at the cost of the other.
    monto->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return monto;
}

// A line under an amount: one line, cut with an ellipsis.
QLabel *lineaBanner(const QString &texto, const QString &nombre, QWidget *parent)
{
    auto *linea = new TextoCortado(texto, 1, parent);
    linea->setObjectName(nombre);
    linea->setFont(AppTheme::fuente(12, 600));
    linea->setStyleSheet(u"color: %1; background: transparent; border: none;"_s.arg(AppTheme::menta().name()));
    return linea;
}
} // namespace

// The order matters: m_contenido has to exist before the banner and the cards, which take it as
// parent, and m_rejilla before _ponerTarjetas. The read starts last, when everything its answer
// touches is in place.
ReportesMenuScreen::ReportesMenuScreen(const QString &tipoNegocio, QWidget *parent)
    : QWidget(parent), m_tipoNegocio(tipoNegocio)
{
    setObjectName(u"reportesMenuScreen"_s);
    // A subclass of QWidget doesn't paint a style sheet background by itself; this attribute makes
    // it do so.
    setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *barra = new AppBar(u"Centro de Reportes"_s, this);
    auto *actualizar = new QToolButton(barra);
    actualizar->setObjectName(u"btnActualizarResumen"_s);
    actualizar->setToolTip(u"Actualizar resumen del día"_s);
    actualizar->setIcon(Iconos::icon(Icono::Recargar, 22, AppTheme::textoPrincipal()));
    actualizar->setIconSize(QSize(22, 22));
    actualizar->setAutoRaise(true);
    actualizar->setCursor(Qt::PointingHandCursor);
    connect(actualizar, &QToolButton::clicked, this, &ReportesMenuScreen::_cargarResumenHoy);
    barra->addAction(actualizar);
    column->addWidget(barra);

    m_cuerpo = new QStackedWidget(this);
    m_cuerpo->addWidget(paginaCargando(m_cuerpo, u"cargandoResumen"_s));

    const PaginaDesplazable pagina = paginaDesplazable(m_cuerpo, u"MenuReportes"_s, 1100);
    m_contenido = pagina.columna;
    QVBoxLayout *v = pagina.contenido;
    v->setSpacing(14);
    // Just the coloured frame at this point. _mostrarResumen fills it when a read has ended, and
    // until then the loading page covers it.
    m_bannerFrame = _buildBanner();
    v->addWidget(m_bannerFrame);
    QLabel *titulo = etiquetaTexto(u"Módulos de Reportes Especializados"_s, 17, 800, AppTheme::textoPrincipal(),
                                   m_contenido);
    titulo->setObjectName(u"tituloModulos"_s);
    v->addWidget(titulo);
    QLabel *instruccion = etiquetaTexto(
        m_tipoNegocio == u"tienda"_s
            ? u"Selecciona una sección para auditar finanzas, inventario, caja o cobranza:"_s
            : u"Selecciona una sección para auditar finanzas, inventario, caja o productividad de taller:"_s,
        13, 500, AppTheme::textoSecundario(), m_contenido, true);
    instruccion->setObjectName(u"instruccionMenu"_s);
    v->addWidget(instruccion);
    m_rejilla = new QGridLayout;
    m_rejilla->setContentsMargins(0, 0, 0, 0);
    m_rejilla->setSpacing(kSeparacion);
    const QList<_ReporteMenuItem> lista = items();
    for (int i = 0; i < lista.size(); ++i)
        m_tarjetas << _buildReporteCard(lista.at(i), i);
    // Places the cards for the current value of m_dosColumnas; resizeEvent corrects it if the real
    // width asks for the other arrangement.
    _ponerTarjetas();
    v->addLayout(m_rejilla);
    v->addStretch(1);
    m_cuerpo->addWidget(pagina.scroll);
    column->addWidget(m_cuerpo, 1);
    m_cuerpo->setCurrentIndex(kMenuCargando);
    _cargarResumenHoy();
}

// Lists the cards in the order they appear. A business of type "tienda" gets five, without the
// workshop's productivity, and any other type gets six. Each action creates its page when it runs
// and not before, so a report costs nothing until it is opened, and each opening gets a new page.
QList<ReportesMenuScreen::_ReporteMenuItem> ReportesMenuScreen::items()
{
    const bool tienda = m_tipoNegocio == u"tienda"_s;
    QList<_ReporteMenuItem> lista{
        {u"Balance General y Ventas"_s,
         tienda ? u"Ingresos de mostrador, utilidades y margen global con gráficas y PDF"_s
                : u"Ingresos mostrador vs taller, utilidades y margen global con gráficas y PDF"_s,
         Icono::Tendencias, QColor(0x0B, 0x46, 0x33), u"Financiero"_s,
         [this] { _abrir(new ReportesScreen(m_tipoNegocio)); }},
        {u"Libro de Caja y Gastos"_s, u"Historial de entradas, pagos a proveedores, salidas de dinero y arqueo"_s,
         Icono::Billetera, QColor(0xEA, 0x58, 0x0C), u"Caja"_s, [this] { _abrir(new ReporteCajaGastosScreen); }},
        {u"Rotación y Ventas de Inventario"_s,
         u"Ranking de refacciones más vendidas, piezas en almacén y alertas de stock bajo"_s, Icono::Existencias,
         QColor(0x02, 0x84, 0xC7), u"Almacén"_s, [this] { _abrir(new ReporteInventarioScreen); }},
    };
    // Inserted in the middle, so the later positions depend on the business: "Cuentas por Cobrar y
    // Saldos" has index 3 in a "tienda" and 4 otherwise. The object names of the cards follow
    // those indexes.
    if (!tienda)
        lista << _ReporteMenuItem{u"Productividad de Taller y Mecánicos"_s,
                                  u"Mano de obra producida, refacciones instaladas y órdenes por técnico"_s,
                                  Icono::Ingeniero, QColor(0x7C, 0x3A, 0xED), u"Taller"_s,
                                  [this] { _abrir(new ReporteTallerScreen); }};
    lista << _ReporteMenuItem{u"Cuentas por Cobrar y Saldos"_s,
                              u"Cartera de clientes con liquidación pendiente y recordatorios de cobro"_s,
                              Icono::Pendientes, QColor(0xDC, 0x26, 0x26), u"Cobranza"_s,
                              [this] { _abrir(new ReporteCobranzaScreen); }};
    // The one item without a badge: nullopt makes _buildReporteCard leave the chip out.
    lista << _ReporteMenuItem{u"Comisiones de Mecánicos y Vendedores"_s,
                              u"Liquidación por período, reportes térmicos/carta y desglose por colaborador"_s,
                              Icono::Pagos, QColor(0xD9, 0x77, 0x06), std::nullopt,
                              [this] { _abrir(new ComisionesScreen); }};
    return lista;
}

// Makes the part of the banner that stays between loads. Its layout is kept in m_banner so that
// _mostrarResumen can put a new interior in it each time.
QWidget *ReportesMenuScreen::_buildBanner()
{
    auto *banner = new QFrame(m_contenido);
    banner->setObjectName(u"bannerResumen"_s);
    // The rule names the frame so that the labels inside, which are QFrames too, don't take its
    // background and rounded corners.
    banner->setStyleSheet(u"QFrame#bannerResumen { background: %1; border-radius: 18px; }"_s.arg(
        AppTheme::primario().name()));
    m_banner = new QVBoxLayout(banner);
    m_banner->setContentsMargins(18, 16, 18, 16);
    return banner;
}

// Draws the outcome of the last read from the members: the date at the top, then either the
// failure with its retry button or the two halves with the figures. _cargarResumenHoy sets m_fallo
// and the figures before calling it.
void ReportesMenuScreen::_mostrarResumen()
{
    // Built anew at each load inside the banner's frame.
    delete m_bannerInterior;
    // A single widget holds all that changes, so deleting it on the next load removes its labels,
    // its button and its layouts together.
    auto *banner = new QWidget(m_bannerFrame);
    m_bannerInterior = banner;
    banner->setStyleSheet(u"background: transparent;"_s);
    m_banner->addWidget(banner);
    auto *interior = new QVBoxLayout(banner);
    interior->setContentsMargins(0, 0, 0, 0);
    interior->setSpacing(12);

    auto *cabeza = new QHBoxLayout;
    cabeza->setSpacing(8);
    cabeza->addWidget(Iconos::etiqueta(Icono::Grafica, 20, AppTheme::menta(), banner));
    QLabel *titulo = etiquetaTexto(u"RESUMEN GENERAL DEL DÍA"_s, 12, 800, AppTheme::menta(), banner, true);
    titulo->setObjectName(u"tituloResumen"_s);
    cabeza->addWidget(titulo, 1);
    // The locale is fixed to Mexican Spanish, so the names of the day and month don't follow the
    // language of the system.
    const QString dia = QLocale(QLocale::Spanish, QLocale::Mexico).toString(Clock::today(), u"ddd d MMM, yyyy"_s).toUpper();
    QLabel *fecha = etiquetaTexto(dia, 11, 700, Qt::white, banner);
    fecha->setObjectName(u"chipFecha"_s);
    fecha->setStyleSheet(u"color: white; background: rgba(255,255,255,0.16); border-radius: 9px; padding: 3px 10px;"_s);
    cabeza->addWidget(fecha);
    interior->addLayout(cabeza);

    if (m_fallo) {
        // Zeros would read as a day without sales: say that the day could not be read.
        auto *fila = new QHBoxLayout;
        QLabel *aviso = etiquetaTexto(u"No se pudo cargar el resumen del día."_s, 15, 800, Qt::white, banner, true);
        aviso->setObjectName(u"resumenFallido"_s);
        fila->addWidget(aviso, 1);
        auto *reintentar = new QPushButton(u"Reintentar"_s, banner);
        reintentar->setObjectName(u"btnReintentarResumen"_s);
        reintentar->setCursor(Qt::PointingHandCursor);
        reintentar->setStyleSheet(u"QPushButton { background: white; color: %1; border-radius: 10px; padding: 6px 14px; "
                                  "font-weight: 700; border: none; }"_s.arg(AppTheme::primario().name()));
        connect(reintentar, &QPushButton::clicked, this, &ReportesMenuScreen::_cargarResumenHoy);
        fila->addWidget(reintentar);
        interior->addLayout(fila);
        // Ends before the figures: after a failure the members may still hold those of an earlier
        // read.
        return;
    }

    auto *mitades = new QHBoxLayout;
    mitades->setSpacing(16);
    auto *izquierda = new QVBoxLayout;
    izquierda->setSpacing(2);
    QString etiqueta;
    double monto = 0.0;
    QStringList lineas;
    // "tienda" shows the counter sales and "taller" the workshop's payments, each with one line
    // below. Any other type shows the sum of both, with a first line that splits it and a second
    // that counts the operations.
    if (m_tipoNegocio == u"tienda"_s) {
        etiqueta = u"Ventas Mostrador"_s;
        monto = m_totalVentasCobrado;
        lineas << u"%1 tickets completados"_s.arg(m_ticketsCompletados);
    } else if (m_tipoNegocio == u"taller"_s) {
        etiqueta = u"Cobros de Taller"_s;
        monto = m_totalTallerCobrado;
        lineas << u"%1 cobros / órdenes"_s.arg(m_abonosTallerCount);
    } else {
        etiqueta = u"Ingresos Totales"_s;
        // Added in cents because sums of doubles drift: 0.1 + 0.2 gives 0.30000000000000004, while
        // 10 + 20 cents give exactly 30.
        monto = Dinero::aPesos(Dinero::aCentavos(m_totalVentasCobrado) + Dinero::aCentavos(m_totalTallerCobrado));
        lineas << menuPesos(m_totalVentasCobrado) + u" tienda · "_s + menuPesos(m_totalTallerCobrado) + u" taller"_s
               << u"%1 operaciones hoy"_s.arg(m_ticketsCompletados + m_abonosTallerCount);
    }
    QLabel *etiquetaIzq = etiquetaTexto(etiqueta, 12, 700, AppTheme::menta(), banner);
    etiquetaIzq->setObjectName(u"etiquetaIngresos"_s);
    izquierda->addWidget(etiquetaIzq);
    izquierda->addWidget(montoBanner(menuPesos(monto), u"montoIngresos"_s, banner));
    // The names count from 1: lineaIngresos1 exists for each business type, and lineaIngresos2
    // just for the combined one.
    for (int i = 0; i < lineas.size(); ++i)
        izquierda->addWidget(lineaBanner(lineas.at(i), u"lineaIngresos%1"_s.arg(i + 1), banner));
    // Both halves have the same stretch, so they share the width left by the one pixel rule
    // between them.
    mitades->addLayout(izquierda, 1);
    auto *regla = new QFrame(banner);
    regla->setFixedWidth(1);
    regla->setStyleSheet(u"background: rgba(255,255,255,0.25); border: none;"_s);
    mitades->addWidget(regla);
    auto *derecha = new QVBoxLayout;
    derecha->setSpacing(2);
    derecha->addWidget(etiquetaTexto(u"Gastos / Salidas"_s, 12, 700, AppTheme::menta(), banner));
    derecha->addWidget(montoBanner(menuPesos(m_totalSalidas), u"montoSalidas"_s, banner));
    derecha->addWidget(lineaBanner(u"En caja: "_s + menuPesos(m_efectivoEsperadoEnCaja), u"lineaEnCaja"_s, banner));
    // The left half may have one line more than this one; the stretch keeps these labels at the
    // top instead of spreading them over the height.
    derecha->addStretch(1);
    mitades->addLayout(derecha, 1);
    interior->addLayout(mitades);
}

// Runs at the start, from the refresh button and from the retry button. It doesn't go back to the
// loading page, so on a refresh the previous summary stays in view until the new answer replaces
// it.
void ReportesMenuScreen::_cargarResumenHoy()
{
    // Numbers the loads so that the last one wins. If load 2 starts while load 1 is still reading,
    // m_carga is 2 and the answer of load 1 is dropped, even if it arrives later.
    const int carga = ++m_carga;
    const QString dia = Clock::today().toString(u"yyyy-MM-dd"_s);
    // Filled by the reading function and read by the one that handles the answer; sharing it keeps
    // it alive until both are done.
    auto resumen = std::make_shared<Row>();
    LecturaAparte::ejecutar(
        this, [resumen, dia](Database &db) { *resumen = CajaDb::getResumenCorteCaja(db, dia); },
        [this, carga, resumen](const QString &error) {
            if (carga != m_carga)
                return;
            m_cargando = false;
            // A null error means success. On failure the figures are left as they were and m_fallo
            // keeps them out of the banner; the next good read clears it.
            if (!error.isNull()) {
                qWarning().noquote() << "Resumen del día:" << error;
                m_fallo = true;
            } else {
                m_fallo = false;
                const Row &r = *resumen;
                m_totalVentasCobrado = rowDouble(r, u"totalVentasCobrado"_s);
                m_totalTallerCobrado = rowDouble(r, u"totalTallerCobrado"_s);
                m_totalSalidas = rowDouble(r, u"totalSalidas"_s);
                m_ticketsCompletados = int(rowInt(r, u"ticketsCompletados"_s));
                m_abonosTallerCount = int(rowInt(r, u"abonosTallerCount"_s));
                m_efectivoEsperadoEnCaja = rowDouble(r, u"efectivoEsperadoEnCaja"_s);
            }
            _mostrarResumen();
            // Done after a failure as well, since the retry button is in the banner and would be
            // hidden behind the loading page.
            m_cuerpo->setCurrentIndex(kMenuContenido);
        });
}

QWidget *ReportesMenuScreen::_buildReporteCard(const _ReporteMenuItem &item, int indice)
{
    auto *card = new Pulsable(item.accion, m_contenido);
    // Set before the style sheet below, which builds its selector from this name.
    card->setObjectName(u"tarjetaReporte%1"_s.arg(indice));
    card->setProperty("titulo", item.titulo);
    // An item without a badge gives an empty property, so the property can be read on each card.
    card->setProperty("insignia", item.insignia.value_or(QString()));
    card->setCursor(Qt::PointingHandCursor);
    card->setMinimumWidth(0);
    // Horizontally the grid's columns decide the width, whatever the texts would ask for.
    // Vertically the card keeps its own height, or the fixed one that _ponerTarjetas gives it.
    card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    card->setStyleSheet(u"QFrame#%1 { background: white; border: 1px solid %2; border-radius: 16px; }"
                        "QFrame#%1:hover { border-color: %3; background: #FAFAFA; }"_s.arg(
                            card->objectName(), AppTheme::lineaFina().name(), item.acento.name()));
    auto *h = new QHBoxLayout(card);
    h->setContentsMargins(14, 12, 10, 12);
    h->setSpacing(12);
    h->addWidget(Iconos::baldosa(item.icono, 26, item.acento, 50, 14, card), 0, Qt::AlignTop);
    auto *v = new QVBoxLayout;
    v->setSpacing(4);
    auto *arriba = new QHBoxLayout;
    arriba->setSpacing(8);
    auto *titulo = new TextoCortado(item.titulo, 2, card);
    titulo->setObjectName(u"tituloReporte"_s);
    titulo->setFont(AppTheme::fuente(15, 800));
    titulo->setStyleSheet(u"color: %1; border: none; background: transparent;"_s.arg(AppTheme::textoPrincipal().name()));
    arriba->addWidget(titulo, 1);
    // Without a badge no chip is made, and the title takes the whole row.
    if (item.insignia) {
        auto *chip = new QLabel(*item.insignia, card);
        chip->setObjectName(u"insigniaReporte"_s);
        chip->setFont(AppTheme::fuente(10, 800));
        // Each call to arg fills the lowest marker left: first the text colour, then red, green
        // and blue. The accent 7C3AED becomes rgba(124,58,237,0.12), a pale tint of the colour of
        // the text.
        chip->setStyleSheet(u"color: %1; background: rgba(%2,%3,%4,0.12); border-radius: 8px; padding: 2px 8px; "
                            "border: none;"_s.arg(item.acento.name())
                                .arg(item.acento.red())
                                .arg(item.acento.green())
                                .arg(item.acento.blue()));
        arriba->addWidget(chip, 0, Qt::AlignTop);
    }
    v->addLayout(arriba);
    auto *subtitulo = new TextoCortado(item.subtitulo, 3, card);
    subtitulo->setObjectName(u"subtituloReporte"_s);
    subtitulo->setFont(AppTheme::fuente(12, 500));
    subtitulo->setStyleSheet(u"color: %1; border: none; background: transparent;"_s.arg(AppTheme::textoSecundario().name()));
    v->addWidget(subtitulo);
    v->addStretch(1);
    // The texts get the spare width, so the arrow that follows sits at the right edge of the card.
    h->addLayout(v, 1);
    h->addWidget(Iconos::etiqueta(Icono::Chevron, 24, AppTheme::textoSugerencia(), card), 0, Qt::AlignVCenter);
    titulo->ajustar();
    subtitulo->ajustar();
    return card;
}

// Places the same cards again for the current m_dosColumnas. It needs m_rejilla and m_tarjetas,
// and can run as often as the arrangement changes.
void ReportesMenuScreen::_ponerTarjetas()
{
    // Empties the grid first so that no card is in two cells. Deleting an item leaves its card
    // alive, as a child of m_contenido.
    while (QLayoutItem *item = m_rejilla->takeAt(0))
        delete item;
    for (int i = 0; i < m_tarjetas.size(); ++i) {
        QWidget *t = m_tarjetas.at(i);
        // Side by side, the cards get one common height so that the rows look even. In one column
        // each takes the height its texts need; setFixedHeight had set both limits, so both have
        // to be undone.
        if (m_dosColumnas)
            t->setFixedHeight(kAltoTarjeta);
        else
            t->setMinimumHeight(0), t->setMaximumHeight(QWIDGETSIZE_MAX);
        // In two columns card 4 goes to row 2, column 0, so the last of five cards stands alone on
        // the left. In one column the row is the index.
        m_rejilla->addWidget(t, m_dosColumnas ? i / 2 : i, m_dosColumnas ? i % 2 : 0);
    }
    m_rejilla->setColumnStretch(0, 1);
    // A grid keeps the stretch of a column even when it is empty, so without the 0 the cards would
    // have to share the width with a blank second column.
    m_rejilla->setColumnStretch(1, m_dosColumnas ? 1 : 0);
}

void ReportesMenuScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The width the cards share: the page less its side margins.
    const bool dos = qMin(width(), 1100) - 32 >= kAnchoDosColumnas;
    // The cards are placed again just when the limit is crossed, not on each step of a resize.
    if (dos != m_dosColumnas) {
        m_dosColumnas = dos;
        _ponerTarjetas();
    }
}

// Takes over a page that the card's action has just created without a parent. With a stack the
// page is handed to it; with none nobody else would own the page, so it is deleted here and the
// click has no effect.
void ReportesMenuScreen::_abrir(QWidget *pagina)
{
    PageStack *stack = PageStack::of(this);
    if (!stack) {
        delete pagina;
        return;
    }
    stack->push(pagina, this);
}
