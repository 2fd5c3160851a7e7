/*
 * Shows the warehouse summary in four boxes and, under two tabs, the best-selling products and
 * those low on stock. One query, run through LecturaAparte, returns the three parts in a single
 * map; its completion callback stores them and _mostrar rebuilds the boxes and both lists. The
 * order of the tabs, the pages of m_vistas and the indexes used in _mostrar must agree, since they
 * are tied together by position. Opening a product reloads the page when it closes, and printing
 * uses the summary and ranking already in memory.
 */
#include "features/home/presentation/reporte_inventario_screen.h"

#include "database/database_helper.h"
#include "database/db_error.h"
#include "database/reportes/lectura_aparte.h"
#include "database/reportes/reportes_db.h"
#include "features/home/presentation/marco_reporte.h"
#include "features/home/services/reportes_documentos.h"
#include "features/inventario/presentation/producto_detalle_screen.h"
#include "navigation/page_stack.h"
#include "theme/app_theme.h"
#include "utils/clock.h"
#include "utils/formato_mx.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"
#include "widgets/snack_bar.h"

#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {
const QColor kInvRojo(0xDC, 0x26, 0x26);
const QColor kInvAmbar(0xD9, 0x77, 0x06);
const QColor kInvAzul(0x25, 0x63, 0xEB);
const QColor kInvVerde(0x05, 0x96, 0x69);
const QColor kInvMorado(0x7C, 0x3A, 0xED);

// A centred icon over a sentence: what a tab shows without rows.
QWidget *vacioInventario(Icono icono, const QColor &color, const QString &texto, const QString &nombre, QWidget *parent)
{
    auto *vacio = new QWidget(parent);
    vacio->setObjectName(nombre);
    auto *v = new QVBoxLayout(vacio);
    v->addStretch(1);
    v->addWidget(Iconos::etiqueta(icono, 56, color, vacio), 0, Qt::AlignHCenter);
    QLabel *frase = etiquetaTexto(texto, 15, 700, AppTheme::textoPrincipal(), vacio, true);
    frase->setObjectName(u"texto"_s);
    frase->setAlignment(Qt::AlignCenter);
    v->addWidget(frase);
    v->addStretch(2);
    return vacio;
}

// The product's minimum as the report reads it: 5 when the row holds none.
double minimoDe(const Row &p)
{
    return rowDouble(p, u"stock_minimo"_s, 5.0);
}
} // namespace

// Creates the frame, the boxes' grid, the tabs and the two lists, then paints them empty and
// starts the first load. The boxes themselves are not made here but in _mostrar, which replaces
// them on each refresh.
ReporteInventarioScreen::ReporteInventarioScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"reporteInventarioScreen"_s);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    m_marco = new MarcoReporte(u"Rotación e Inventario"_s, u"marcoInventario"_s, this);
    v->addWidget(m_marco);
    auto *imprimir =
        m_marco->agregarAccion(Icono::Imprimir, u"btnImprimirInventario"_s, u"Imprimir / Exportar PDF"_s, true);
    connect(imprimir, &QAbstractButton::clicked, this, &ReporteInventarioScreen::_imprimirReportePDF);
    connect(m_marco, &MarcoReporte::reintentar, this, &ReporteInventarioScreen::_cargarDatos);

    auto *cuerpo = new QWidget(this);
    auto *cv = new QVBoxLayout(cuerpo);
    cv->setContentsMargins(12, 4, 12, 0);
    cv->setSpacing(10);
    m_cajas = new QWidget(cuerpo);
    m_cajas->setObjectName(u"cajasInventario"_s);
    m_rejillaCajas = new QGridLayout(m_cajas);
    m_rejillaCajas->setContentsMargins(0, 0, 0, 0);
    m_rejillaCajas->setSpacing(10);
    cv->addWidget(m_cajas);

    m_pestanas = new QTabBar(cuerpo);
    m_pestanas->setObjectName(u"pestanasInventario"_s);
    m_pestanas->setExpanding(true);
    m_pestanas->setElideMode(Qt::ElideRight);
    m_pestanas->setDrawBase(false);
    // The tabs start without text because their titles carry the row counts; _mostrar writes them.
    // Their order fixes index 0 for the ranking and 1 for low stock.
    m_pestanas->addTab(Iconos::icon(Icono::Fuego, 18, kInvAmbar), {});
    m_pestanas->addTab(Iconos::icon(Icono::Advertencia, 18, kInvRojo), {});
    m_pestanas->setStyleSheet(
        u"QTabBar::tab { background: transparent; color: %1; padding: 10px 12px; font-size: 13px; font-weight: 700; "
        "border: none; border-bottom: 2px solid transparent; } QTabBar::tab:selected { color: %2; border-bottom: 3px "
        "solid %2; }"_s.arg(AppTheme::textoSecundario().name(), AppTheme::primario().name()));
    cv->addWidget(m_pestanas);

    // Two levels of stack: the outer one follows the tabs, and each inner one switches between an
    // empty message and a list. That way one tab can be empty while the other has rows.
    m_vistas = new QStackedWidget(cuerpo);
    auto *vendidos = new QStackedWidget(m_vistas);
    m_vacioVendidos = vacioInventario(Icono::Etiqueta, AppTheme::textoSugerencia(),
                                      u"Aún no hay ventas registradas para generar el ranking"_s,
                                      u"vacioVendidos"_s, vendidos);
    // listaReporte sets m_columnaVendidos, the column that _mostrar later empties and fills; the
    // same goes for m_columnaBajo below.
    m_listaVendidos = listaReporte(vendidos, u"listaVendidos"_s, m_columnaVendidos, QMargins(0, 4, 0, 8));
    vendidos->addWidget(m_vacioVendidos);
    vendidos->addWidget(m_listaVendidos);
    auto *bajo = new QStackedWidget(m_vistas);
    m_vacioBajo = vacioInventario(Icono::PalomitaCirculo, kInvVerde,
                                  u"¡Excelente! No hay refacciones con stock por debajo del mínimo"_s, u"vacioStockBajo"_s,
                                  bajo);
    m_listaBajo = listaReporte(bajo, u"listaStockBajo"_s, m_columnaBajo, QMargins(0, 4, 0, 8));
    bajo->addWidget(m_vacioBajo);
    bajo->addWidget(m_listaBajo);
    // Added in the same order as the tabs, because the tab index is passed straight to the outer
    // stack and _mostrar reaches these pages as widget(0) and widget(1).
    m_vistas->addWidget(vendidos);
    m_vistas->addWidget(bajo);
    cv->addWidget(m_vistas, 1);
    // Both sides already stand at index 0 here, the first tab and the first page added, so no
    // initial call is needed to bring them into step.
    connect(m_pestanas, &QTabBar::currentChanged, m_vistas, &QStackedWidget::setCurrentIndex);
    m_marco->ponerContenido(cuerpo);

    _mostrar();
    _cargarDatos();
}

// Starts a load and leaves the current figures on the page until the answer arrives. An overtaken
// or failed load returns before the members are assigned, so the three parts on screen come from
// the same reading.
void ReporteInventarioScreen::_cargarDatos()
{
    const int carga = m_marco->iniciarCarga();
    // Shared by both callbacks so that it survives the end of this method, and created anew per
    // call so that overlapping loads do not mix their results.
    auto datos = std::make_shared<Row>();
    // Its sums run over every product and sale line: read off the window's thread.
    LecturaAparte::ejecutar(
        this, [datos](Database &db) { *datos = ReportesDb::getReporteInventarioRotacion(db); },
        [this, carga, datos](const QString &error) {
            if (!m_marco->vigente(carga))
                return;
            // A null error means success; an empty but non-null text is still handled as a
            // failure.
            if (!error.isNull()) {
                qWarning().noquote() << "Reporte de inventario:" << error;
                m_marco->fallarCarga(carga, error);
                return;
            }
            // A key that is not in the map gives an empty list or map, which _mostrar shows as an
            // empty tab or as default figures.
            m_topVendidos = datos->value(u"topVendidos"_s).toList();
            m_stockBajo = datos->value(u"stockBajo"_s).toList();
            m_resumen = datos->value(u"resumenAlmacen"_s).toMap();
            _mostrar();
            // True is passed even when both lists are empty: the boxes still have figures to show,
            // and each tab has its own empty message.
            m_marco->terminarCarga(carga, true);
        });
}

// Makes a box with its value already in place. There is no update method for it: new figures mean
// new boxes, as _mostrar does.
QWidget *ReporteInventarioScreen::_buildInfoBox(const QString &titulo, const QString &valor, const QString &nombre,
                                                Icono icono, const QColor &color)
{
    QFrame *caja = tarjetaReporte(m_cajas, nombre);
    auto *v = new QVBoxLayout(caja);
    v->setContentsMargins(12, 10, 12, 10);
    v->setSpacing(4);
    auto *h = new QHBoxLayout;
    h->setSpacing(6);
    h->addWidget(Iconos::etiqueta(icono, 18, color, caja));
    QLabel *t = etiquetaTexto(titulo, 12, 600, AppTheme::textoSecundario(), caja);
    // A minimum width of 1 overrides the text's own minimum, so a long title or amount does not
    // stop the boxes from shrinking with the page.
    t->setMinimumWidth(1);
    h->addWidget(t, 1);
    v->addLayout(h);
    QLabel *valorLabel = etiquetaTexto(valor, 17, 800, color, caja);
    valorLabel->setObjectName(u"valor"_s);
    valorLabel->setMinimumWidth(1);
    v->addWidget(valorLabel);
    return caja;
}

// Puts the existing boxes into the grid, in one row or two by two as m_unaFila says. The box at
// index 3 goes to row 0, column 3 in the first case and to row 3 / 2 = 1, column 3 % 2 = 1 in the
// second.
void ReporteInventarioScreen::_ponerCajas()
{
    // takeAt hands over the layout item and returns null once the grid is empty, which ends the
    // loop. Deleting the item frees the placeholder and not the box, which can then be added
    // again.
    while (QLayoutItem *item = m_rejillaCajas->takeAt(0))
        delete item;
    for (int i = 0; i < m_listaCajas.size(); ++i)
        m_rejillaCajas->addWidget(m_listaCajas.at(i), m_unaFila ? 0 : i / 2, m_unaFila ? i : i % 2);
}

void ReporteInventarioScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The width the boxes share: the page less its side margins.
    const bool unaFila = width() - 24 >= kAnchoUnaFila;
    // Resize events come in quick succession while a window is dragged, so the grid is rebuilt
    // only when the width crosses the limit.
    if (unaFila != m_unaFila) {
        m_unaFila = unaFila;
        _ponerCajas();
    }
}

// The position is one-based and decides the badge: 1 to 3 are amber, 4 onwards grey.
QWidget *ReporteInventarioScreen::_tarjetaVendido(const Row &p, int posicion, QWidget *parent)
{
    QFrame *card = tarjetaReporte(parent, u"tarjetaVendido"_s);
    auto *h = new QHBoxLayout(card);
    h->setContentsMargins(12, 10, 12, 10);
    h->setSpacing(10);
    const bool podio = posicion <= 3;
    QLabel *rango = etiquetaTexto(u"#"_s + QString::number(posicion), 12, 800,
                                  podio ? kInvAmbar : QColor(0x6B, 0x72, 0x80), card);
    rango->setObjectName(u"rango"_s);
    rango->setFixedSize(36, 36);
    rango->setAlignment(Qt::AlignCenter);
    // A radius of 18 is half of the fixed 36 by 36 size, so the badge is round.
    rango->setStyleSheet(u"color: %1; background: %2; border-radius: 18px;"_s.arg(
        (podio ? kInvAmbar : QColor(0x6B, 0x72, 0x80)).name(), podio ? u"#FEF3C7"_s : u"#F3F4F6"_s));
    h->addWidget(rango);
    auto *v = new QVBoxLayout;
    v->setSpacing(2);
    QLabel *nombre = etiquetaTexto(rowText(p, u"descripcion"_s), 14, 700, AppTheme::textoPrincipal(), card, true);
    nombre->setObjectName(u"descripcion"_s);
    v->addWidget(nombre);
    QLabel *linea = etiquetaTexto(u"Clave: "_s + rowText(p, u"clave"_s) + u" · Stock disponible: "_s +
                                      ReportesDocumentos::piezas(p.value(u"stock"_s)) + u" pzas"_s,
                                  12, 500, AppTheme::textoSecundario(), card, true);
    linea->setObjectName(u"linea"_s);
    v->addWidget(linea);
    h->addLayout(v, 1);
    auto *derecha = new QVBoxLayout;
    derecha->setSpacing(2);
    // Quantities go through piezas and not through the currency format; the income below is
    // formatted as pesos straight from the row.
    QLabel *vendidas = etiquetaTexto(ReportesDocumentos::piezas(p.value(u"total_vendido"_s)) + u" pzas vendidas"_s, 13,
                                     800, AppTheme::textoPrincipal(), card);
    vendidas->setObjectName(u"vendidas"_s);
    vendidas->setAlignment(Qt::AlignRight);
    derecha->addWidget(vendidas);
    QLabel *ingreso = etiquetaTexto(FormatoMx::moneda(rowDouble(p, u"total_ingreso"_s)), 12, 700, kInvVerde, card);
    ingreso->setObjectName(u"ingreso"_s);
    ingreso->setAlignment(Qt::AlignRight);
    derecha->addWidget(ingreso);
    h->addLayout(derecha);
    return card;
}

// One test, stock at or below zero, decides the card's name, colours, icon and badge. A stock of 0
// or -2 reads "AGOTADO" in red, while 0.5 still shows its quantity in amber.
QWidget *ReporteInventarioScreen::_tarjetaStockBajo(const Row &p, QWidget *parent)
{
    const double stock = rowDouble(p, u"stock"_s);
    const bool agotado = stock <= 0.0;
    auto *card = new QFrame(parent);
    card->setObjectName(agotado ? u"tarjetaAgotado"_s : u"tarjetaBajo"_s);
    // The selector uses the object name set just above, so the name must be set first; it also
    // keeps the border off the labels inside the card.
    card->setStyleSheet(u"QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }"_s.arg(
        card->objectName(), agotado ? u"#FEF2F2"_s : u"white"_s, agotado ? u"#FECACA"_s : u"#FED7AA"_s));
    auto *h = new QHBoxLayout(card);
    h->setContentsMargins(12, 10, 8, 10);
    h->setSpacing(10);
    h->addWidget(Iconos::etiqueta(agotado ? Icono::Error : Icono::Advertencia, 24, agotado ? kInvRojo : kInvAmbar, card));
    auto *v = new QVBoxLayout;
    v->setSpacing(2);
    QLabel *nombre = etiquetaTexto(rowText(p, u"descripcion"_s), 14, 700, AppTheme::textoPrincipal(), card, true);
    nombre->setObjectName(u"descripcion"_s);
    v->addWidget(nombre);
    QLabel *linea = etiquetaTexto(u"Clave: "_s + rowText(p, u"clave"_s) + u" · Mínimo deseable: "_s +
                                      ReportesDocumentos::piezas(minimoDe(p)) + u" pzas"_s,
                                  12, 500, AppTheme::textoSecundario(), card, true);
    linea->setObjectName(u"linea"_s);
    v->addWidget(linea);
    h->addLayout(v, 1);
    // When the product is sold out the word replaces the number, so a negative stock is not
    // displayed as such.
    QLabel *badge = etiquetaTexto(agotado ? u"AGOTADO"_s : ReportesDocumentos::piezas(stock) + u" pzas"_s, 11, 800,
                                  Qt::white, card);
    badge->setObjectName(u"badge"_s);
    badge->setStyleSheet(u"color: white; background: %1; border-radius: 8px; padding: 3px 8px;"_s.arg(
        (agotado ? kInvRojo : kInvAmbar).name()));
    h->addWidget(badge);
    auto *abrir = new QToolButton(card);
    abrir->setObjectName(u"btnAbrirProducto"_s);
    abrir->setToolTip(u"Ver producto"_s);
    abrir->setCursor(Qt::PointingHandCursor);
    abrir->setIcon(Iconos::icon(Icono::Chevron, 22, AppTheme::textoSecundario()));
    abrir->setIconSize(QSize(22, 22));
    abrir->setAutoRaise(true);
    // The row is copied into the handler, because p refers to a temporary map made in _mostrar's
    // loop that is gone by the time of a click.
    connect(abrir, &QToolButton::clicked, this, [this, p] { _abrirProducto(p); });
    h->addWidget(abrir);
    return card;
}

// Rebuilds the boxes, tab titles and both lists from the stored data. It can run again at any time
// because it clears the previous widgets before adding new ones.
void ReporteInventarioScreen::_mostrar()
{
    // Deleting a box also takes it out of the grid, so _ponerCajas finds no stale entries. The
    // list is reassigned in the very next statement, which keeps the freed pointers from being
    // used.
    qDeleteAll(m_listaCajas);
    m_listaCajas = {
        _buildInfoBox(u"Productos Registrados"_s, QString::number(rowInt(m_resumen, u"total_items"_s)) + u" artículos"_s,
                      u"cajaProductos"_s, Icono::Existencias, kInvAzul),
        _buildInfoBox(u"Piezas en Stock"_s, ReportesDocumentos::piezas(m_resumen.value(u"total_piezas"_s)) + u" piezas"_s,
                      u"cajaPiezas"_s, Icono::Inventario, kInvMorado),
        _buildInfoBox(u"Inversión en Costo"_s, FormatoMx::moneda(rowDouble(m_resumen, u"costo_total_almacen"_s)),
                      u"cajaCosto"_s, Icono::Billetera, kInvAmbar),
        _buildInfoBox(u"Valor Venta Almacén"_s, FormatoMx::moneda(rowDouble(m_resumen, u"venta_total_almacen"_s)),
                      u"cajaVenta"_s, Icono::Dinero, kInvVerde),
    };
    _ponerCajas();
    m_pestanas->setTabText(0, u"Más Vendidos (%1)"_s.arg(m_topVendidos.size()));
    m_pestanas->setTabText(1, u"Stock Crítico (%1)"_s.arg(m_stockBajo.size()));

    // The column is emptied first, or the new cards would be added after those of the previous
    // load.
    vaciarListaReporte(m_columnaVendidos);
    QWidget *padreVendidos = m_columnaVendidos->parentWidget();
    // The ranking relies on the order in which the query returned the rows: index 0 becomes
    // position 1, with no sorting here.
    for (qsizetype i = 0; i < m_topVendidos.size(); ++i)
        m_columnaVendidos->addWidget(_tarjetaVendido(m_topVendidos.at(i).toMap(), int(i) + 1, padreVendidos));
    // The stretch at the end takes up the spare height, so a short list stays at the top instead
    // of spreading out.
    m_columnaVendidos->addStretch(1);
    // Relies on page 0 of the outer stack being the inner stack for the ranking, as the
    // constructor added it.
    qobject_cast<QStackedWidget *>(m_vistas->widget(0))
        ->setCurrentWidget(m_topVendidos.isEmpty() ? m_vacioVendidos : m_listaVendidos);

    vaciarListaReporte(m_columnaBajo);
    QWidget *padreBajo = m_columnaBajo->parentWidget();
    // as_const makes the loop read the list without detaching it, so no copy is made when its data
    // is shared.
    for (const QVariant &p : std::as_const(m_stockBajo))
        m_columnaBajo->addWidget(_tarjetaStockBajo(p.toMap(), padreBajo));
    m_columnaBajo->addStretch(1);
    qobject_cast<QStackedWidget *>(m_vistas->widget(1))
        ->setCurrentWidget(m_stockBajo.isEmpty() ? m_vacioBajo : m_listaBajo);
}

// Without a page stack nothing is created or opened. The value handed back on closing is ignored,
// so the reload happens whatever was done on the product page.
void ReporteInventarioScreen::_abrirProducto(const Row &producto)
{
    // The page may change the product's stock: the figures are read again once it closes.
    if (PageStack *stack = PageStack::of(this))
        stack->push(new ProductoDetalleScreen(producto), this, [this](const QVariant &) { _cargarDatos(); });
}

// The business settings are read before printing; if that fails with a DbError the user sees the
// reason and no document is started.
void ReporteInventarioScreen::_imprimirReportePDF()
{
    QString negocio;
    try {
        negocio = ReportesDocumentos::negocioDelReporte(DatabaseHelper::instance().getConfiguracion());
    } catch (const DbError &e) {
        qWarning().noquote() << "Reporte de inventario, ajustes:" << e.message();
        SnackBar::show(this, u"No se pudo preparar el reporte: "_s + e.message(), AppTheme::error());
        return;
    }
    // Copies of the summary and the ranking travel with the job, so reloading meanwhile does not
    // affect it. The low-stock rows are not passed to the document.
    m_marco->imprimir([resumen = m_resumen, top = m_topVendidos, negocio, hoy = Clock::today()] {
        return ReportesDocumentos::pdfInventario(resumen, top, negocio, hoy);
    },
                      QString::fromLatin1(ReportesDocumentos::kTrabajoInventario));
}
