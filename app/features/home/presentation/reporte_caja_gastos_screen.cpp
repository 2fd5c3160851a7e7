/*
 * Shows the cash movements of a chosen period and type as a list of cards under the entries, exits
 * and net flow. A change of period or filter, a retry or the closing of the movement dialog leads
 * to _cargarDatos, which takes a load number from the frame, reads the rows on a later turn of the
 * event loop and lets _mostrar repaint the page. The rows, their totals and the period and filter
 * they were read with are replaced together, and printing works from those stored values without a
 * new query.
 */
#include "features/home/presentation/reporte_caja_gastos_screen.h"

#include "database/caja/caja_db.h"
#include "database/database_helper.h"
#include "database/db_error.h"
#include "database/reportes/periodo_reporte.h"
#include "features/home/presentation/marco_reporte.h"
#include "features/home/services/reportes_documentos.h"
#include "features/tienda_pos/presentation/caja_movimiento_dialog.h"
#include "theme/app_theme.h"
#include "utils/clock.h"
#include "utils/conteo_texto.h"
#include "utils/dinero.h"
#include "utils/formato_mx.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"
#include "widgets/snack_bar.h"

#include <QComboBox>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
const QColor kCajaVerde(0x05, 0x96, 0x69);
const QColor kCajaVerdeFondo(0xEC, 0xFD, 0xF5);
const QColor kCajaRojo(0xDC, 0x26, 0x26);
const QColor kCajaRojoFondo(0xFE, 0xF2, 0xF2);
const QColor kCajaGrisFondo(0xF3, 0xF4, 0xF6);
// Compared with the page width less 24, not with the page width itself, so three cards in a row
// need a page at least 544 wide.
constexpr int kCajaAnchoTarjetas = 520;

// Totals are held as whole centavos, which add up without rounding; they become pesos here, just
// before formatting. For 123456 centavos the formatter gets 1234.56.
QString cajaPesos(qint64 centavos)
{
    return FormatoMx::moneda(Dinero::aPesos(centavos));
}
} // namespace

// The widgets are built first, then _mostrar paints the empty state with zero totals, and the
// first load starts last. The order matters: _mostrar uses the cards, the list, the batches object
// and the footer labels without checking them, so they must exist by then.
ReporteCajaGastosScreen::ReporteCajaGastosScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"reporteCajaGastosScreen"_s);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    m_marco = new MarcoReporte(u"Libro de Caja y Gastos"_s, u"marcoCaja"_s, this);
    v->addWidget(m_marco);
    auto *imprimir =
        m_marco->agregarAccion(Icono::Imprimir, u"btnImprimirCaja"_s, u"Imprimir / Exportar PDF"_s, true);
    connect(imprimir, &QAbstractButton::clicked, this, &ReporteCajaGastosScreen::_imprimirReportePDF);
    auto *capturar = m_marco->agregarAccion(Icono::Agregar, u"btnCapturarMovimiento"_s, u"Capturar Movimiento"_s);
    connect(capturar, &QAbstractButton::clicked, this, &ReporteCajaGastosScreen::_abrirDialogoMovimiento);
    m_marco->ponerPeriodos(u"Hoy"_s, true);
    // Connected after ponerPeriodos, so a signal sent while the periods are being set up cannot
    // start a load; the first load comes from the end of this constructor.
    connect(m_marco, &MarcoReporte::periodoElegido, this, &ReporteCajaGastosScreen::_cargarDatos);
    connect(m_marco, &MarcoReporte::reintentar, this, &ReporteCajaGastosScreen::_cargarDatos);

    m_tipo = new QComboBox(this);
    m_tipo->setObjectName(u"filtroTipoCaja"_s);
    m_tipo->addItem(u"Todos los movimientos"_s, u"todos"_s);
    m_tipo->addItem(u"Solo Ingresos / Entradas"_s, u"entrada"_s);
    m_tipo->addItem(u"Solo Salidas / Gastos"_s, u"salida"_s);
    // activated is sent when the user chooses an item, even the one already selected, and not when
    // code changes the selection. Picking the same entry again therefore reloads the list.
    connect(m_tipo, &QComboBox::activated, this, [this](int i) {
        m_filtro = m_tipo->itemData(i).toString();
        _cargarDatos();
    });
    m_marco->agregarFijo(m_tipo);

    // The cards are created as children of m_tarjetas, so it has to exist before the first
    // _buildMetricCard call. The net flow gets two cards with the same figure, and
    // _acomodarTarjetas shows one of them according to the width.
    m_tarjetas = new QWidget(this);
    m_rejilla = new QGridLayout(m_tarjetas);
    m_rejilla->setContentsMargins(0, 0, 0, 0);
    m_rejilla->setSpacing(8);
    m_cardEntradas = _buildMetricCard(u"Ingresos Totales"_s, u"cardIngresos"_s, Icono::FlechaAbajo, kCajaVerde,
                                      kCajaVerdeFondo);
    m_cardSalidas = _buildMetricCard(u"Salidas / Gastos"_s, u"cardSalidas"_s, Icono::FlechaArriba, kCajaRojo,
                                     kCajaRojoFondo);
    m_cardNeto = _buildMetricCard(u"Flujo Neto de Caja"_s, u"cardNeto"_s, Icono::Banco, kCajaVerde, kCajaGrisFondo);
    m_cardNetoAncha = _buildMetricCard(u"Flujo Neto de Caja"_s, u"cardNetoAncha"_s, Icono::Banco, kCajaVerde,
                                       kCajaGrisFondo, true);
    m_marco->agregarFijo(m_tarjetas);

    auto *cuerpo = new QWidget(this);
    auto *cv = new QVBoxLayout(cuerpo);
    cv->setContentsMargins(0, 0, 0, 0);
    m_vacio = new QWidget(cuerpo);
    m_vacio->setObjectName(u"vacioCaja"_s);
    auto *vv = new QVBoxLayout(m_vacio);
    vv->addStretch(1);
    auto *icono = Iconos::etiqueta(Icono::Recibo, 56, AppTheme::textoSugerencia(), m_vacio);
    vv->addWidget(icono, 0, Qt::AlignHCenter);
    auto *titulo = etiquetaTexto(u"No hay movimientos registrados"_s, 16, 700, AppTheme::textoPrincipal(), m_vacio);
    titulo->setAlignment(Qt::AlignCenter);
    vv->addWidget(titulo);
    m_textoVacio = etiquetaTexto({}, 13, 500, AppTheme::textoSecundario(), m_vacio, true);
    m_textoVacio->setObjectName(u"textoVacioCaja"_s);
    m_textoVacio->setAlignment(Qt::AlignCenter);
    vv->addWidget(m_textoVacio);
    auto *registrar = new QPushButton(u"Registrar Movimiento"_s, m_vacio);
    registrar->setObjectName(u"btnRegistrarMovimiento"_s);
    registrar->setCursor(Qt::PointingHandCursor);
    registrar->setStyleSheet(u"QPushButton { background: white; color: %1; border: 1px solid %1; border-radius: 10px; "
                             "padding: 8px 16px; font-weight: 700; }"_s.arg(AppTheme::primario().name()));
    connect(registrar, &QPushButton::clicked, this, &ReporteCajaGastosScreen::_abrirDialogoMovimiento);
    auto *rh = new QHBoxLayout;
    rh->addStretch(1);
    rh->addWidget(registrar);
    rh->addStretch(1);
    vv->addLayout(rh);
    vv->addStretch(2);
    cv->addWidget(m_vacio, 1);

    // listaReporte fills in m_columnaLista, which is null until here. Both TandasReporte below and
    // the card builder in _mostrar depend on it.
    m_lista = listaReporte(cuerpo, u"listaCaja"_s, m_columnaLista, QMargins(12, 8, 12, 8));
    cv->addWidget(m_lista, 1);
    m_tandas = new TandasReporte(m_lista, m_columnaLista);
    m_marco->ponerContenido(cuerpo);

    QPushButton *nuevo = botonPieReporte(Icono::Agregar, u"Nuevo Movimiento"_s, u"btnNuevoMovimiento"_s, this);
    connect(nuevo, &QPushButton::clicked, this, &ReporteCajaGastosScreen::_abrirDialogoMovimiento);
    // pieReporte hands back the two footer labels through m_conteo and m_balance, so neither can
    // be used before this call.
    QFrame *pie = pieReporte(this, u"pieCaja"_s, m_conteo, m_balance, nuevo);
    m_conteo->setObjectName(u"conteoCaja"_s);
    m_balance->setObjectName(u"balanceCaja"_s);
    m_marco->ponerPie(pie);

    // The grid is still empty at this point, so the cards are placed once for the current width
    // instead of waiting for a resize event.
    _acomodarTarjetas(width());
    _mostrar();
    _cargarDatos();
}

// Keeps on the card itself what later repaints need: its object name, the background and icon code
// as dynamic properties, and named labels. _fijarMetrica finds them again by those names, so
// renaming "icono", "titulo" or "valor" here breaks it there. With isWide the title and the amount
// share one line; otherwise the amount goes under the title.
QWidget *ReporteCajaGastosScreen::_buildMetricCard(const QString &titulo, const QString &nombre, Icono icono,
                                                   const QColor &acento, const QColor &fondo, bool isWide)
{
    auto *card = new QFrame(m_tarjetas);
    card->setObjectName(nombre);
    card->setProperty("fondo", fondo);
    card->setProperty("icono", int(icono));
    auto *icon = Iconos::etiqueta(icono, 20, acento, card);
    icon->setObjectName(u"icono"_s);
    QLabel *label = etiquetaTexto(titulo, 12, 700, isWide ? AppTheme::textoPrincipal() : acento, card);
    label->setObjectName(u"titulo"_s);
    QLabel *monto = etiquetaTexto({}, isWide ? 18 : 16, 900, acento, card);
    monto->setObjectName(u"valor"_s);
    if (isWide) {
        auto *h = new QHBoxLayout(card);
        h->setContentsMargins(14, 12, 14, 12);
        h->addWidget(icon);
        h->addWidget(label, 1);
        h->addWidget(monto);
    } else {
        auto *v = new QVBoxLayout(card);
        v->setContentsMargins(12, 10, 12, 10);
        v->setSpacing(4);
        auto *h = new QHBoxLayout;
        h->addWidget(icon);
        h->addWidget(label, 1);
        v->addLayout(h);
        v->addWidget(monto);
    }
    // Sets a zero amount at once. The member for this card is still null here, because it is
    // assigned after this method returns, so _fijarMetrica stops before its title step and the
    // title keeps the colour given above.
    _fijarMetrica(card, cajaPesos(0), acento);
    return card;
}

// Changes the amount and accent of a card made by _buildMetricCard. Another widget would lack the
// properties and labels read here.
void ReporteCajaGastosScreen::_fijarMetrica(QWidget *card, const QString &monto, const QColor &acento)
{
    QColor borde = acento;
    borde.setAlphaF(0.2);
    // The first arg call fills %1 and %2 together, and each later one takes the lowest marker
    // left. For the green accent the border becomes rgba(5,150,105,51), where 51 of 255 is 20 per
    // cent opacity. Selecting by object name keeps this style off the labels inside, since a
    // QLabel is a QFrame too.
    card->setStyleSheet(u"QFrame#%1 { background: %2; border: 1px solid rgba(%3,%4,%5,51); border-radius: 12px; }"_s
                            .arg(card->objectName(), card->property("fondo").value<QColor>().name())
                            .arg(acento.red())
                            .arg(acento.green())
                            .arg(acento.blue()));
    auto *valor = card->findChild<QLabel *>(u"valor"_s);
    valor->setText(monto);
    valor->setStyleSheet(u"color: %1; background: transparent; border: none;"_s.arg(acento.name()));
    Iconos::pintarEn(card->findChild<QLabel *>(u"icono"_s), Icono(card->property("icono").toInt()), 20, acento);
    // The entries and exits cards keep one accent for good, so their titles need no repaint.
    if (card != m_cardNetoAncha && card != m_cardNeto)
        return;
    auto *titulo = card->findChild<QLabel *>(u"titulo"_s);
    // The net flow can change sign, so this title follows the accent, while the title of the
    // full-row card keeps the main text colour.
    if (card == m_cardNeto)
        titulo->setStyleSheet(u"color: %1; background: transparent; border: none;"_s.arg(acento.name()));
}

// Places the cards afresh on each call. removeWidget takes a card out of the layout without
// deleting or hiding it, so the same cards can be added again, and the net card not in use has to
// be hidden explicitly. At 544 wide, 544 - 24 = 520 gives three columns; at 543 the net card goes
// to row 1 across two columns.
void ReporteCajaGastosScreen::_acomodarTarjetas(int ancho)
{
    // Three side by side from 520 wide; below, the net card takes a full row beneath.
    m_ancho = ancho - 24 >= kCajaAnchoTarjetas;
    for (QWidget *w : {m_cardEntradas, m_cardSalidas, m_cardNeto, m_cardNetoAncha})
        m_rejilla->removeWidget(w);
    m_rejilla->addWidget(m_cardEntradas, 0, 0);
    m_rejilla->addWidget(m_cardSalidas, 0, 1);
    if (m_ancho) {
        m_rejilla->addWidget(m_cardNeto, 0, 2);
        m_cardNetoAncha->hide();
        m_cardNeto->show();
    } else {
        m_rejilla->addWidget(m_cardNetoAncha, 1, 0, 1, 2);
        m_cardNeto->hide();
        m_cardNetoAncha->show();
    }
    // With the net card underneath, column 2 is empty; stretch 0 keeps it from claiming a third of
    // the width that the two upper cards share.
    m_rejilla->setColumnStretch(2, m_ancho ? 1 : 0);
    m_rejilla->setColumnStretch(0, 1);
    m_rejilla->setColumnStretch(1, 1);
}

void ReporteCajaGastosScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _acomodarTarjetas(event->size().width());
}

// Copies the period and filter as they stand at the call and defers the query. A load that is
// still current ends in either fallarCarga or terminarCarga; an overtaken one returns without
// touching the page and leaves that to the newer load.
void ReporteCajaGastosScreen::_cargarDatos()
{
    const int carga = m_marco->iniciarCarga();
    const QString periodo = m_marco->periodo();
    const QString filtro = m_filtro;
    // The indicator shows first; a newer chip or filter chosen meanwhile drops this load.
    QTimer::singleShot(0, this, [this, carga, periodo, filtro] {
        // The timer has this page as its context, so the lambda does not run once the page is
        // destroyed. If two quick choices queue two loads, the first finds its number out of date
        // here and skips the query.
        if (!m_marco->vigente(carga))
            return;
        const PeriodoReporte::ArgumentosCaja a = PeriodoReporte::argumentosCaja(periodo, Clock::today());
        try {
            // The rows go into a local first, so a query that throws leaves the previous rows and
            // totals in place.
            Rows filas = DatabaseHelper::instance().caja().getMovimientosCaja(a.prefijo, a.inicio, a.fin, filtro);
            // The totals must be computed before the move on the next line, after which filas can
            // no longer be relied on to hold the rows.
            m_totales = TotalesCaja::de(filas);
            m_movimientos = std::move(filas);
        } catch (const std::exception &e) {
            // A DbError carries its text in message(); another exception gives what(), read as
            // UTF-8. The pointer form of dynamic_cast yields null instead of throwing when the
            // type does not match.
            const QString razon = dynamic_cast<const DbError *>(&e) ? static_cast<const DbError &>(e).message()
                                                                   : QString::fromUtf8(e.what());
            qWarning().noquote() << "Libro de caja:" << razon;
            m_marco->fallarCarga(carga, razon);
            return;
        }
        // These two say what the rows on screen belong to. They change here and not when the user
        // picks, so after a failed load the footer and the PDF still describe the rows that were
        // kept.
        m_periodoMostrado = periodo;
        m_filtroMostrado = filtro;
        _mostrar();
        m_marco->terminarCarga(carga, !m_movimientos.isEmpty());
    });
}

// The type is compared in lower case, so "ENTRADA" and "entrada" both make an entry. A missing
// type or other text is treated as an exit: red, with a minus sign.
QWidget *ReporteCajaGastosScreen::_tarjetaMovimiento(const Row &m, QWidget *parent)
{
    const bool entrada = rowText(m, u"tipo"_s, u"salida"_s).toLower() == u"entrada"_s;
    const QColor acento = entrada ? kCajaVerde : kCajaRojo;
    QFrame *card = tarjetaReporte(parent, u"tarjetaMovimiento"_s);
    auto *h = new QHBoxLayout(card);
    h->setContentsMargins(12, 10, 12, 10);
    h->setSpacing(10);
    QLabel *icono = Iconos::etiqueta(entrada ? Icono::FlechaAbajo : Icono::FlechaArriba, 20, acento, card);
    icono->setFixedSize(38, 38);
    icono->setAlignment(Qt::AlignCenter);
    // A radius of 19 is half of the fixed 38 by 38 size, which makes the background a circle.
    icono->setStyleSheet(u"background: %1; border-radius: 19px; border: none;"_s.arg(
        (entrada ? kCajaVerdeFondo : kCajaRojoFondo).name()));
    h->addWidget(icono, 0, Qt::AlignTop);
    auto *v = new QVBoxLayout;
    v->setSpacing(2);
    auto *arriba = new QHBoxLayout;
    QLabel *concepto = etiquetaTexto(rowText(m, u"concepto_nombre"_s, u"Sin concepto"_s), 13, 700,
                                     AppTheme::textoPrincipal(), card);
    concepto->setObjectName(u"concepto"_s);
    concepto->setMinimumWidth(40);
    arriba->addWidget(concepto, 1);
    QLabel *forma = etiquetaTexto(rowText(m, u"forma_pago"_s, u"efectivo"_s).toUpper(), 10, 700,
                                  AppTheme::textoSecundario(), card);
    forma->setObjectName(u"formaPago"_s);
    forma->setStyleSheet(u"color: %1; background: %2; border-radius: 6px; padding: 2px 6px; border: none;"_s.arg(
        AppTheme::textoSecundario().name(), kCajaGrisFondo.name()));
    arriba->addWidget(forma);
    arriba->addStretch(0);
    v->addLayout(arriba);
    const QString motivo = rowText(m, u"motivo"_s);
    // A movement without a reason gets no label at all, so the card does not keep a blank line for
    // it.
    if (!motivo.isEmpty()) {
        QLabel *nota = etiquetaTexto(motivo, 12, 500, AppTheme::textoSecundario(), card, true);
        nota->setObjectName(u"motivo"_s);
        v->addWidget(nota);
    }
    QLabel *fecha = etiquetaTexto(FormatoMx::fechaHora12DeIso(rowText(m, u"fecha"_s)), 11, 500,
                                  AppTheme::textoSugerencia(), card);
    fecha->setObjectName(u"fecha"_s);
    v->addWidget(fecha);
    h->addLayout(v, 1);
    // The row's amount is formatted as pesos directly; unlike the totals, it does not pass through
    // cajaPesos. The sign comes from the type and not from the number.
    QLabel *monto = etiquetaTexto((entrada ? u"+"_s : u"-"_s) + FormatoMx::moneda(rowDouble(m, u"monto"_s)), 15, 800,
                                  acento, card);
    monto->setObjectName(u"monto"_s);
    h->addWidget(monto);
    return card;
}

// Repaints the page from the stored rows and totals without reading the database. It runs once on
// empty data from the constructor and again after each load that succeeds.
void ReporteCajaGastosScreen::_mostrar()
{
    _fijarMetrica(m_cardEntradas, cajaPesos(m_totales.entradas), kCajaVerde);
    _fijarMetrica(m_cardSalidas, cajaPesos(m_totales.salidas), kCajaRojo);
    // Zero counts as green; one centavo below it turns both net cards and the footer balance red.
    const QColor neto = m_totales.neto() >= 0 ? kCajaVerde : kCajaRojo;
    _fijarMetrica(m_cardNeto, cajaPesos(m_totales.neto()), neto);
    _fijarMetrica(m_cardNetoAncha, cajaPesos(m_totales.neto()), neto);

    m_vacio->setVisible(m_movimientos.isEmpty());
    m_lista->setVisible(!m_movimientos.isEmpty());
    m_textoVacio->setText(u"No se encontraron entradas ni salidas en el periodo \"%1\""_s.arg(m_periodoMostrado));
    // The builder looks rows up in m_movimientos by position at the moment it is called, so the
    // rows must not be replaced without a new llenar. _cargarDatos keeps to this by calling
    // _mostrar right after the swap.
    m_tandas->llenar(int(m_movimientos.size()),
                     [this](int i) { return _tarjetaMovimiento(m_movimientos.at(i), m_columnaLista->parentWidget()); });

    m_conteo->setText(ConteoTexto::conteo(m_movimientos.size(), u"movimiento"_s, u"movimientos"_s) + u" · "_s +
                      m_periodoMostrado);
    m_balance->setText(u"Balance: "_s + cajaPesos(m_totales.neto()));
    m_balance->setStyleSheet(u"color: %1; background: transparent; border: none;"_s.arg(neto.name()));
}

// The dialog lives on the heap because open() returns at once while it is still showing;
// WA_DeleteOnClose frees it afterwards. finished is sent on accepting and on cancelling alike.
void ReporteCajaGastosScreen::_abrirDialogoMovimiento()
{
    auto *dialogo = new CajaMovimientoDialog(this, u"salida"_s);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    // Whatever was done in it, the list reloads once it closes.
    connect(dialogo, &QDialog::finished, this, &ReporteCajaGastosScreen::_cargarDatos);
    dialogo->open();
}

// The business name is read first; a DbError there ends the method with a message before the frame
// is asked to print.
void ReporteCajaGastosScreen::_imprimirReportePDF()
{
    QString negocio;
    try {
        negocio = ReportesDocumentos::negocioDelReporte(DatabaseHelper::instance().getConfiguracion());
    } catch (const DbError &e) {
        qWarning().noquote() << "Libro de caja, ajustes:" << e.message();
        SnackBar::show(this, u"No se pudo preparar el reporte: "_s + e.message(), AppTheme::error());
        return;
    }
    // The lambda owns copies of the rows, totals and labels, so a reload that replaces the members
    // cannot alter a document in progress. The period and filter are the shown ones, which may
    // differ from the current selection while a load is pending.
    m_marco->imprimir(
        [filas = m_movimientos, totales = m_totales, negocio, periodo = m_periodoMostrado, filtro = m_filtroMostrado,
         hoy = Clock::today()] { return ReportesDocumentos::pdfCaja(filas, totales, negocio, periodo, filtro, hoy); },
        QString::fromLatin1(ReportesDocumentos::kTrabajoCaja));
}
