/*
 * Shows one period's balance as a scrolling column of cards under a frame that carries the period
 * picker and the buttons. A load, whether from the constructor, a period change, the refresh
 * button or a retry, reads the figures on a separate connection and keeps them with the period
 * they belong to. The column is then emptied and rebuilt from that stored pair. Printing uses the
 * same pair, so the PDF matches the screen even if another period has been picked since. The
 * business type decides which cards appear.
 */
#include "features/home/presentation/reportes_screen.h"

#include "database/reportes/lectura_aparte.h"
#include "database/reportes/reportes_db.h"
#include "features/home/presentation/marco_reporte.h"
#include "features/home/services/reportes_documentos.h"
#include "theme/app_theme.h"
#include "utils/clock.h"
#include "utils/conteo_texto.h"
#include "utils/dinero.h"
#include "utils/formato_mx.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"

#include <QAbstractButton>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {
// Accents shared by the tiles and the payment rows; red is kept for a profit below zero.
const QColor kBalanceAzul(0x25, 0x63, 0xEB);
const QColor kBalanceVerde(0x05, 0x96, 0x69);
const QColor kBalanceAmbar(0xD9, 0x77, 0x06);
const QColor kBalanceMorado(0x7C, 0x3A, 0xED);
const QColor kBalanceRojo(0xDC, 0x26, 0x26);

// The balance holds its amounts as whole centavos. They become pesos only here, for the text, so a
// test such as the sign of the profit works on exact integers.
QString balancePesos(qint64 centavos)
{
    return FormatoMx::moneda(Dinero::aPesos(centavos));
}

// Any type other than "taller" and "tienda" counts as hybrid. _mostrar agrees, because it leaves
// out cards by testing for those same two words.
QString balanceModoTexto(const QString &tipo)
{
    if (tipo == u"taller"_s)
        return u"Modo Taller"_s;
    if (tipo == u"tienda"_s)
        return u"Modo Tienda"_s;
    return u"Modo Híbrido"_s;
}
} // namespace

// The order matters: the frame and its period must exist before the first load asks for them, and
// the scrolled column before _mostrar fills it.
ReportesScreen::ReportesScreen(const QString &tipoNegocio, QWidget *parent) : QWidget(parent), m_tipoArgumento(tipoNegocio)
{
    setObjectName(u"reportesScreen"_s);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    m_marco = new MarcoReporte(u"Reportes y Métricas"_s, u"marcoBalance"_s, this);
    v->addWidget(m_marco);
    // The button is looked up again by this object name on the next line, so both texts must stay
    // equal; otherwise the connection gets a null sender and the click does nothing.
    m_marco->agregarAccion(Icono::Imprimir, u"btnImprimirBalance"_s, u"Imprimir reporte en PDF"_s, true);
    connect(m_marco->findChild<QAbstractButton *>(u"btnImprimirBalance"_s), &QAbstractButton::clicked, this,
            &ReportesScreen::_imprimirReportePdf);
    auto *actualizar = m_marco->agregarAccion(Icono::Recargar, u"btnActualizarBalance"_s, u"Actualizar métricas"_s);
    connect(actualizar, &QAbstractButton::clicked, this, &ReportesScreen::_cargarDatos);
    m_marco->ponerPeriodos(u"Este Mes"_s, false);
    // Connected after the initial period is set, so setting it cannot start a load; the first one
    // is the constructor's last step.
    connect(m_marco, &MarcoReporte::periodoElegido, this, &ReportesScreen::_cargarDatos);
    connect(m_marco, &MarcoReporte::reintentar, this, &ReportesScreen::_cargarDatos);

    auto *scroll = new QScrollArea(m_marco);
    scroll->setObjectName(u"contenidoBalance"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_contenido = new QWidget(scroll);
    // A rule without a selector also reaches the child widgets, so a card that needs a background
    // has to set it in its own style sheet, as the header does.
    m_contenido->setStyleSheet(u"background: transparent;"_s);
    auto *centro = new QHBoxLayout(m_contenido);
    centro->setContentsMargins(12, 8, 12, 16);
    auto *interior = new QWidget(m_contenido);
    // Caps the line length on wide windows: with 1200 pixels of content and 12 of margin on each
    // side, 1176 are free and the column takes 900.
    interior->setMaximumWidth(900);
    m_columna = new QVBoxLayout(interior);
    m_columna->setContentsMargins(0, 0, 0, 0);
    m_columna->setSpacing(10);
    centro->addWidget(interior, 1);
    scroll->setWidget(m_contenido);
    m_marco->ponerContenido(scroll);
    _cargarDatos();
}

QString ReportesScreen::periodo() const
{
    // The period chosen in the frame. During a load, or after a failed one, it can differ from
    // m_periodoMostrado, which belongs to the visible figures.
    return m_marco->periodo();
}

void ReportesScreen::_cargarDatos()
{
    // The number identifies this load; the answer brings it back to learn whether it is still the
    // current one.
    const int carga = m_marco->iniciarCarga();
    m_tipoNegocio = m_tipoArgumento;
    // Period and date are fixed before the read starts, so a later choice or a passing midnight
    // cannot mix two periods in one balance.
    const QString periodo = m_marco->periodo();
    const QDate hoy = Clock::today();
    // Both lambdas share this object: the read fills it, the answer copies it out. The read
    // captures no widget and never touches m_balance, which the screen may be using.
    auto resultado = std::make_shared<BalanceReporte>();
    // A period over all history may take long: it reads on a connection of its own.
    LecturaAparte::ejecutar(
        this, [resultado, periodo, hoy](Database &db) { *resultado = ReportesDb::getReporteBalance(db, periodo, hoy); },
        [this, carga, resultado, periodo](const QString &error) {
            // Checked before the error too, so a superseded load neither replaces the figures nor
            // reports its failure. If load 2 starts while load 1 is reading, the answer of 1 stops
            // here.
            if (!m_marco->vigente(carga))
                return; // a newer period was chosen meanwhile
            // A null text means success; an empty but non-null one would count as a failure. On
            // failure the previous balance and its period stay untouched.
            if (!error.isNull()) {
                qWarning().noquote() << "Balance:" << error;
                m_marco->fallarCarga(carga, error);
                return;
            }
            // Balance and period change together, before _mostrar reads both; the load is declared
            // finished once the column is built.
            m_balance = *resultado;
            m_periodoMostrado = periodo;
            _mostrar();
            m_marco->terminarCarga(carga, true);
        });
}

// White on translucent white, so it needs a coloured background behind it. It starts as a child of
// m_contenido and moves to the header card when its row joins that card's layout.
QWidget *ReportesScreen::_buildMiniBadge(const QString &texto, const QString &nombre)
{
    auto *badge = etiquetaTexto(texto, 11, 700, Qt::white, m_contenido);
    badge->setObjectName(nombre);
    badge->setStyleSheet(u"color: white; background: rgba(255,255,255,0.16); border-radius: 9px; padding: 3px 9px;"_s);
    return badge;
}

// The amount arrives already formatted. Its label is named "valor" in every tile, so it has to be
// looked up inside the tile, which carries the distinct name.
QWidget *ReportesScreen::_buildMetricTile(const QString &label, const QString &monto, Icono icono, const QColor &color,
                                          const QString &nombre)
{
    QFrame *tile = tarjetaReporte(m_contenido, nombre);
    auto *v = new QVBoxLayout(tile);
    v->setContentsMargins(12, 12, 12, 12);
    v->setSpacing(4);
    v->addWidget(Iconos::etiqueta(icono, 24, color, tile));
    v->addWidget(etiquetaTexto(label, 12, 600, AppTheme::textoSecundario(), tile, true));
    QLabel *valor = etiquetaTexto(monto, 17, 800, color, tile);
    valor->setObjectName(u"valor"_s);
    v->addWidget(valor);
    return tile;
}

// The label takes all the spare width, which lines the amounts up at the right edge from row to
// row.
QWidget *ReportesScreen::_buildPagoRow(const QString &label, const QString &monto, Icono icono, const QColor &color,
                                       const QString &nombre)
{
    auto *fila = new QWidget(m_contenido);
    fila->setObjectName(nombre);
    auto *h = new QHBoxLayout(fila);
    h->setContentsMargins(12, 10, 12, 10);
    h->addWidget(Iconos::etiqueta(icono, 22, color, fila));
    h->addWidget(etiquetaTexto(label, 13, 600, AppTheme::textoPrincipal(), fila, true), 1);
    QLabel *valor = etiquetaTexto(monto, 14, 800, AppTheme::textoPrincipal(), fila);
    valor->setObjectName(u"valor"_s);
    h->addWidget(valor);
    return fila;
}

void ReportesScreen::_mostrar()
{
    // Everything is rebuilt on each load; without emptying first, the new cards would pile up
    // below the old ones and their closing stretch.
    vaciarListaReporte(m_columna);
    const BalanceReporte &b = m_balance;
    const QString &tipo = m_tipoNegocio;

    // 1. The header card.
    auto *cabeza = new QFrame(m_contenido);
    cabeza->setObjectName(u"cabezaBalance"_s);
    cabeza->setStyleSheet(u"QFrame#cabezaBalance { background: %1; border-radius: 16px; }"_s.arg(AppTheme::primario().name()));
    auto *cv = new QVBoxLayout(cabeza);
    cv->setContentsMargins(18, 16, 18, 16);
    auto *arriba = new QHBoxLayout;
    // Titled with the period of the stored figures, not the one selected in the frame.
    QLabel *titulo = etiquetaTexto(u"INGRESOS TOTALES · "_s + m_periodoMostrado, 12, 700, AppTheme::menta(), cabeza, true);
    titulo->setObjectName(u"tituloIngresos"_s);
    arriba->addWidget(titulo, 1);
    arriba->addWidget(_buildMiniBadge(balanceModoTexto(tipo), u"chipModo"_s));
    cv->addLayout(arriba);
    QLabel *ingresos = etiquetaTexto(balancePesos(b.ingresos(tipo)), 30, 900, Qt::white, cabeza);
    ingresos->setObjectName(u"ingresosTotales"_s);
    cv->addWidget(ingresos);
    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    chips->addWidget(_buildMiniBadge(ConteoTexto::conteo(b.numeroVentas, u"ticket cobrado"_s, u"tickets cobrados"_s),
                                     u"chipTickets"_s));
    if (tipo != u"tienda"_s)
        chips->addWidget(_buildMiniBadge(
            ConteoTexto::conteo(b.ordenesTerminadas, u"OT terminada"_s, u"OTs terminadas"_s), u"chipOts"_s));
    chips->addStretch(1);
    cv->addLayout(chips);
    m_columna->addWidget(cabeza);

    // 2. The tiles.
    auto *tiles = new QHBoxLayout;
    // The type sets the row: "taller" gets labour, parts and profit; "tienda" gets counter sales
    // and profit; anything else gets counter sales, labour and profit. The equal stretch shares
    // the width among however many there are.
    tiles->setSpacing(10);
    if (tipo != u"taller"_s)
        tiles->addWidget(_buildMetricTile(u"Ventas Mostrador"_s, balancePesos(b.ventas), Icono::PuntoDeVenta,
                                          kBalanceAzul, u"tileVentas"_s), 1);
    if (tipo != u"tienda"_s)
        tiles->addWidget(_buildMetricTile(u"Mano de Obra"_s, balancePesos(b.manoObra), Icono::Ingeniero,
                                          kBalanceAmbar, u"tileManoObra"_s), 1);
    if (tipo == u"taller"_s)
        tiles->addWidget(_buildMetricTile(u"Refacciones Taller"_s, balancePesos(b.refacciones), Icono::Llave,
                                          kBalanceMorado, u"tileRefacciones"_s), 1);
    // Computed once so that text and colour agree; a profit of exactly zero is green.
    const qint64 utilidad = b.utilidad(tipo);
    tiles->addWidget(_buildMetricTile(u"Utilidad Aprox."_s, balancePesos(utilidad), Icono::Grafica,
                                      utilidad < 0 ? kBalanceRojo : kBalanceVerde, u"tileUtilidad"_s), 1);
    m_columna->addLayout(tiles);

    // 3. The payment methods; credit apart, it brought no money in.
    m_columna->addWidget(tituloSeccionReporte(u"Desglose por Formas de Pago"_s, m_contenido));
    QFrame *pagos = tarjetaReporte(m_contenido, u"tarjetaPagos"_s);
    auto *pv = new QVBoxLayout(pagos);
    pv->setContentsMargins(0, 0, 0, 0);
    pv->setSpacing(0);
    // The array order is the order on screen, and a method with a zero amount still gets its row.
    const struct {
        QString label;
        qint64 monto;
        Icono icono;
        QColor color;
        QString nombre;
    } filas[] = {
        {u"Efectivo en Caja"_s, b.efectivo, Icono::Billetera, kBalanceVerde, u"pagoEfectivo"_s},
        {u"Tarjeta Débito / Crédito"_s, b.tarjeta, Icono::Pagos, kBalanceAzul, u"pagoTarjeta"_s},
        {u"Transferencia Electrónica (SPEI)"_s, b.transferencia, Icono::Negocio, kBalanceMorado, u"pagoTransferencia"_s},
        {u"Crédito (por cobrar)"_s, b.credito, Icono::Recibo, kBalanceAmbar, u"pagoCredito"_s},
    };
    bool primera = true;
    for (const auto &f : filas) {
        // A rule goes before each row but the first: four rows, three lines, none at the card's
        // edges.
        if (!primera) {
            auto *regla = new QFrame(pagos);
            regla->setFixedHeight(1);
            regla->setStyleSheet(u"background: %1; border: none;"_s.arg(AppTheme::lineaFina().name()));
            pv->addWidget(regla);
        }
        primera = false;
        pv->addWidget(_buildPagoRow(f.label, balancePesos(f.monto), f.icono, f.color, f.nombre));
    }
    m_columna->addWidget(pagos);

    // 4. The most sold items.
    if (!b.articulos.isEmpty()) {
        m_columna->addWidget(tituloSeccionReporte(u"Refacciones con Mayor Rotación"_s, m_contenido));
        QFrame *lista = tarjetaReporte(m_contenido, u"listaArticulos"_s);
        auto *lv = new QVBoxLayout(lista);
        lv->setContentsMargins(12, 6, 12, 6);
        for (qsizetype i = 0; i < b.articulos.size(); ++i) {
            const BalanceReporte::Articulo &a = b.articulos.at(i);
            auto *fila = new QWidget(lista);
            fila->setObjectName(u"articuloTop"_s);
            auto *h = new QHBoxLayout(fila);
            h->setContentsMargins(0, 6, 0, 6);
            // The rank is just the position in the list, so the balance must bring the items
            // already sorted; nothing is sorted here.
            QLabel *rango = etiquetaTexto(QString::number(i + 1), 12, 800, AppTheme::primario(), fila);
            // A 26 pixel square with a radius of 13 draws as a circle.
            rango->setFixedSize(26, 26);
            rango->setAlignment(Qt::AlignCenter);
            rango->setStyleSheet(u"color: %1; background: %2; border-radius: 13px;"_s.arg(
                AppTheme::primario().name(), AppTheme::verdeClaro().name()));
            h->addWidget(rango);
            auto *tv = new QVBoxLayout;
            tv->setSpacing(0);
            // An item with neither key nor description reads "N/A · Refacción", so the row never
            // lacks a title.
            QLabel *nombre = etiquetaTexto(
                (a.clave.isEmpty() ? u"N/A"_s : a.clave) + u" · "_s + (a.descripcion.isEmpty() ? u"Refacción"_s : a.descripcion),
                13, 700, AppTheme::textoPrincipal(), fila, true);
            nombre->setObjectName(u"titulo"_s);
            tv->addWidget(nombre);
            QLabel *sub = etiquetaTexto(ConteoTexto::conteo(qint64(a.cantidad), u"unidad vendida"_s, u"unidades vendidas"_s),
                                        11, 500, AppTheme::textoSecundario(), fila);
            sub->setObjectName(u"subtitulo"_s);
            tv->addWidget(sub);
            h->addLayout(tv, 1);
            QLabel *importe = etiquetaTexto(balancePesos(a.importe), 13, 800, AppTheme::textoPrincipal(), fila);
            importe->setObjectName(u"importe"_s);
            h->addWidget(importe);
            lv->addWidget(fila);
        }
        m_columna->addWidget(lista);
    }

    // 5. The mechanics.
    if (tipo != u"tienda"_s && !b.mecanicos.isEmpty()) {
        // Left out for "tienda" even if the balance brings mechanics, and for the other types when
        // there are none, so no bare heading appears.
        m_columna->addWidget(tituloSeccionReporte(u"Productividad de Mecánicos"_s, m_contenido));
        QFrame *lista = tarjetaReporte(m_contenido, u"listaMecanicos"_s);
        auto *lv = new QVBoxLayout(lista);
        lv->setContentsMargins(12, 6, 12, 6);
        for (const BalanceReporte::Mecanico &m : b.mecanicos) {
            auto *fila = new QWidget(lista);
            fila->setObjectName(u"mecanicoTop"_s);
            auto *h = new QHBoxLayout(fila);
            h->setContentsMargins(0, 6, 0, 6);
            h->addWidget(Iconos::etiqueta(Icono::Persona, 22, kBalanceAmbar, fila));
            auto *tv = new QVBoxLayout;
            tv->setSpacing(0);
            QLabel *nombre = etiquetaTexto(m.nombre.isEmpty() ? u"Mecánico"_s : m.nombre, 13, 700,
                                           AppTheme::textoPrincipal(), fila, true);
            nombre->setObjectName(u"titulo"_s);
            tv->addWidget(nombre);
            QLabel *sub = etiquetaTexto(ConteoTexto::conteo(m.ordenes, u"orden concluida"_s, u"órdenes concluidas"_s), 11,
                                        500, AppTheme::textoSecundario(), fila);
            sub->setObjectName(u"subtitulo"_s);
            tv->addWidget(sub);
            h->addLayout(tv, 1);
            QLabel *importe = etiquetaTexto(balancePesos(m.manoObra), 13, 800, AppTheme::textoPrincipal(), fila);
            importe->setObjectName(u"importe"_s);
            h->addWidget(importe);
            lv->addWidget(fila);
        }
        m_columna->addWidget(lista);
    }
    // Takes the leftover height when the content is shorter than the viewport; otherwise the cards
    // would be spread or stretched to fill it.
    m_columna->addStretch(1);
}

void ReportesScreen::_imprimirReportePdf()
{
    // Copies, captured by value: the document depends neither on this screen nor on a load that
    // replaces m_balance meanwhile. The date is that of the printing, not of the load.
    const BalanceReporte balance = m_balance;
    const QString tipo = m_tipoNegocio;
    const QString periodo = m_periodoMostrado;
    const QDate hoy = Clock::today();
    m_marco->imprimir([balance, tipo, periodo, hoy] { return ReportesDocumentos::pdfBalance(balance, tipo, periodo, hoy); },
                      ReportesDocumentos::trabajoBalance(periodo));
}
