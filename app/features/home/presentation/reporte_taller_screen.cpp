/*
 * Shows the workshop's figures for the period chosen in the frame m_marco, and prints them. A load
 * reads one Row aside, splits it into the mechanics, the states and the totals kept as members,
 * and then rebuilds the whole column from them. Both grids of cards are rearranged when the page
 * changes width, without reading the data again. Printing works from the same members, together
 * with the period they were loaded for, so the PDF matches what the page shows even while another
 * load is under way.
 */
#include "features/home/presentation/reporte_taller_screen.h"

#include "database/database_helper.h"
#include "database/db_error.h"
#include "database/reportes/lectura_aparte.h"
#include "database/reportes/reportes_db.h"
#include "features/home/presentation/marco_reporte.h"
#include "features/home/services/reportes_documentos.h"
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
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {
const QColor kTallerVioleta(0x7C, 0x3A, 0xED);
const QColor kTallerAmbar(0xD9, 0x77, 0x06);
const QColor kTallerAzul(0x25, 0x63, 0xEB);
const QColor kTallerVerde(0x05, 0x96, 0x69);
// Serves both as the column's side margin and in the width sums of resizeEvent, anchoTarjetaEstado
// and _ponerEstados. The two uses must agree, or the cards would be sized for a width they don't
// have.
constexpr int kMargenLado = 12;

QString tallerPesos(const Row &fila, const QString &columna)
{
    return FormatoMx::moneda(rowDouble(fila, columna));
}
} // namespace

// Builds the fixed parts once: the frame, the scroll area and the footer. What changes with the
// data goes into m_columna and is made by _mostrar. The action in the frame and the footer button
// both lead to _imprimirReportePDF.
ReporteTallerScreen::ReporteTallerScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"reporteTallerScreen"_s);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    m_marco = new MarcoReporte(u"Productividad de Taller"_s, u"marcoTaller"_s, this);
    v->addWidget(m_marco);
    auto *imprimir =
        m_marco->agregarAccion(Icono::Imprimir, u"btnImprimirTaller"_s, u"Imprimir / Exportar PDF"_s, true);
    connect(imprimir, &QAbstractButton::clicked, this, &ReporteTallerScreen::_imprimirReportePDF);
    // The periods are set up before the first load at the end of the constructor, because
    // _cargarDatos asks the frame for the period.
    m_marco->ponerPeriodos(u"Este Mes"_s, false);
    m_marco->colorPeriodos(kTallerVioleta);
    connect(m_marco, &MarcoReporte::periodoElegido, this, &ReporteTallerScreen::_cargarDatos);
    connect(m_marco, &MarcoReporte::reintentar, this, &ReporteTallerScreen::_cargarDatos);

    auto *scroll = new QScrollArea(m_marco);
    scroll->setObjectName(u"contenidoTaller"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_contenido = new QWidget(scroll);
    m_contenido->setStyleSheet(u"background: transparent;"_s);
    m_columna = new QVBoxLayout(m_contenido);
    m_columna->setContentsMargins(kMargenLado, 8, kMargenLado, 16);
    m_columna->setSpacing(10);
    scroll->setWidget(m_contenido);
    m_marco->ponerContenido(scroll);

    // Made before the footer, since pieReporte receives the finished button.
    m_exportar = botonPieReporte(Icono::Imprimir, u"Exportar PDF"_s, u"btnExportarTaller"_s, this);
    connect(m_exportar, &QPushButton::clicked, this, &ReporteTallerScreen::_imprimirReportePDF);
    m_marco->agregarBotonImpresion(m_exportar);
    // pieReporte fills m_pieTitulo and m_pieTotal, which are still null before this call and are
    // used right after it.
    QFrame *pie = pieReporte(this, u"pieTaller"_s, m_pieTitulo, m_pieTotal, m_exportar);
    m_pieTitulo->setText(u"Facturación Total de Taller:"_s);
    m_pieTotal->setObjectName(u"pieTotalTaller"_s);
    m_pieTotal->setText(FormatoMx::moneda(0.0));
    m_marco->ponerPie(pie);

    // Drawn once with no data before the first read. This creates both grids, which resizeEvent
    // relies on, and gives the page its empty state until the answer arrives.
    _mostrar();
    _cargarDatos();
}

QString ReporteTallerScreen::periodo() const
{
    return m_marco->periodo();
}

// Starts a load, also after a change of period or a retry. The number from iniciarCarga identifies
// it, so that an answer overtaken by a later load can be told apart and dropped.
void ReporteTallerScreen::_cargarDatos()
{
    const int carga = m_marco->iniciarCarga();
    // Copied now because the frame's period may change before the answer comes; the copy is both
    // the one queried and the one stored as shown.
    const QString periodo = m_marco->periodo();
    // Shared by the two functions below: the first fills the Row and the second reads it, so it
    // has to outlive this method.
    auto datos = std::make_shared<Row>();
    // The reading function touches no member of the screen, just its own copies of the pointer and
    // the period. The members change in the second function, after the check that the load is
    // still current.
    LecturaAparte::ejecutar(
        this, [datos, periodo](Database &db) { *datos = ReportesDb::getReporteTallerProductividad(db, periodo); },
        [this, carga, datos, periodo](const QString &error) {
            if (!m_marco->vigente(carga))
                return; // a newer period was chosen meanwhile
            // A null string means success, so the test is isNull and not isEmpty: an error with an
            // empty text still counts as a failure. The members keep the last good load in that
            // case.
            if (!error.isNull()) {
                qWarning().noquote() << "Productividad de taller:" << error;
                m_marco->fallarCarga(carga, error);
                return;
            }
            m_mecanicos = datos->value(u"productividadMecanicos"_s).toList();
            m_estados = datos->value(u"resumenOrdenes"_s).toList();
            m_totales = datos->value(u"totalesConcluidas"_s).toMap();
            // Stored together with the data it belongs to, since the PDF is labelled with this
            // period and not with the one selected in the frame.
            m_periodoMostrado = periodo;
            _mostrar();
            // The flag depends on the mechanics alone: a period with orders by state but no
            // mechanic rows passes false.
            m_marco->terminarCarga(carga, !m_mecanicos.isEmpty());
        });
}

QWidget *ReporteTallerScreen::_buildMetricCard(const QString &titulo, const QString &valor, Icono icono,
                                               const QColor &color, const QString &fondo, const QString &nombre)
{
    auto *card = new QFrame(m_contenido);
    card->setObjectName(nombre);
    // The selector carries the object name because QLabel derives from QFrame: a bare QFrame rule
    // would also draw the border and background around the labels inside the card.
    card->setStyleSheet(u"QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 14px; }"_s.arg(
        nombre, fondo, AppTheme::lineaFina().name()));
    auto *v = new QVBoxLayout(card);
    v->setContentsMargins(12, 10, 12, 10);
    v->setSpacing(6);
    auto *h = new QHBoxLayout;
    h->setSpacing(8);
    QLabel *circulo = Iconos::baldosa(icono, 18, color, 30, 15, card);
    h->addWidget(circulo);
    QLabel *t = etiquetaTexto(titulo, 12, 600, AppTheme::textoSecundario(), card);
    // An explicit minimum replaces the one the text would ask for, so a long title can't keep the
    // card from narrowing.
    t->setMinimumWidth(1);
    h->addWidget(t, 1);
    v->addLayout(h);
    QLabel *valorLabel = etiquetaTexto(valor, 18, 900, color, card);
    valorLabel->setObjectName(u"valor"_s);
    valorLabel->setMinimumWidth(1);
    v->addWidget(valorLabel);
    return card;
}

QWidget *ReporteTallerScreen::_tarjetaMecanico(const Row &m)
{
    QFrame *card = tarjetaReporte(m_contenido, u"tarjetaMecanico"_s);
    auto *h = new QHBoxLayout(card);
    h->setContentsMargins(12, 10, 12, 10);
    h->setSpacing(10);
    h->addWidget(Iconos::baldosa(Icono::Ingeniero, 22, kTallerVioleta, 40, 20, card));
    auto *v = new QVBoxLayout;
    v->setSpacing(2);
    QLabel *nombre = etiquetaTexto(rowText(m, u"mecanico"_s), 14, 700, AppTheme::textoPrincipal(), card, true);
    nombre->setObjectName(u"mecanico"_s);
    v->addWidget(nombre);
    QLabel *linea = etiquetaTexto(QString::number(rowInt(m, u"total_ordenes"_s)) +
                                      u" orden(es) terminada(s) · Mano de obra: "_s + tallerPesos(m, u"total_mano_obra"_s) +
                                      u" · Refacciones: "_s + tallerPesos(m, u"total_refacciones"_s),
                                  12, 500, AppTheme::textoSecundario(), card, true);
    linea->setObjectName(u"linea"_s);
    v->addWidget(linea);
    // The text column takes the spare width, which pushes the amount to the card's right edge.
    h->addLayout(v, 1);
    auto *derecha = new QVBoxLayout;
    derecha->setSpacing(0);
    QLabel *total = etiquetaTexto(tallerPesos(m, u"total_facturado"_s), 15, 800, kTallerVerde, card);
    total->setObjectName(u"generado"_s);
    total->setAlignment(Qt::AlignRight);
    derecha->addWidget(total);
    QLabel *palabra = etiquetaTexto(u"Generado"_s, 11, 600, AppTheme::textoSecundario(), card);
    palabra->setAlignment(Qt::AlignRight);
    derecha->addWidget(palabra);
    h->addLayout(derecha);
    return card;
}

// Leaves the card's width open; _ponerEstados fixes it each time it places the cards.
QWidget *ReporteTallerScreen::_tarjetaEstado(const Row &e)
{
    QFrame *card = tarjetaReporte(m_contenido, u"tarjetaEstado"_s);
    auto *v = new QVBoxLayout(card);
    v->setContentsMargins(10, 8, 10, 8);
    v->setSpacing(2);
    QLabel *estado = etiquetaTexto(rowText(e, u"estado"_s).toUpper(), 11, 800, kTallerVioleta, card);
    estado->setObjectName(u"estado"_s);
    estado->setMinimumWidth(1);
    v->addWidget(estado);
    QLabel *cantidad = etiquetaTexto(QString::number(rowInt(e, u"cantidad"_s)) + u" OT"_s, 16, 800,
                                     AppTheme::textoPrincipal(), card);
    cantidad->setObjectName(u"cantidad"_s);
    v->addWidget(cantidad);
    QLabel *importe = etiquetaTexto(tallerPesos(e, u"importe"_s), 12, 600, AppTheme::textoSecundario(), card);
    importe->setObjectName(u"importe"_s);
    v->addWidget(importe);
    return card;
}

// From 420 free pixels the cards are 160 wide. Below that, two share the row: a page 384 wide
// leaves 360, so each card gets 360 / 2 - 5 = 175, and two cards with the grid's spacing of 10
// fill the 360 exactly.
int ReporteTallerScreen::anchoTarjetaEstado() const
{
    const int disponible = width() - 2 * kMargenLado;
    return disponible >= kAnchoEstados ? 160 : disponible / 2 - 5;
}

void ReporteTallerScreen::_ponerMetricas()
{
    // Deleting the layout item frees just the grid's wrapper. The card belongs to m_contenido and
    // survives to be placed again.
    while (QLayoutItem *item = m_rejillaMetricas->takeAt(0))
        delete item;
    // In one row the four cards take columns 0 to 3; otherwise they form two rows of two, so card
    // 3 lands in row 1, column 1.
    for (int i = 0; i < m_metricas.size(); ++i)
        m_rejillaMetricas->addWidget(m_metricas.at(i), m_unaFila ? 0 : i / 2, m_unaFila ? i : i % 2);
}

void ReporteTallerScreen::_ponerEstados()
{
    while (QLayoutItem *item = m_rejillaEstados->takeAt(0))
        delete item;
    const int ancho = anchoTarjetaEstado();
    const int disponible = width() - 2 * kMargenLado;
    // Counts how many cards fit, with a gap added to the free width because the last card needs
    // none after it: 500 free pixels give 510 / 170 = 3 columns, which use 3 * 160 + 2 * 10 = 500.
    // Narrow pages take two columns.
    const int columnas = std::max(1, disponible >= kAnchoEstados ? (disponible + 10) / (ancho + 10) : 2);
    m_columnasEstados = columnas;
    for (int i = 0; i < m_tarjetasEstado.size(); ++i) {
        m_tarjetasEstado.at(i)->setFixedWidth(ancho);
        m_rejillaEstados->addWidget(m_tarjetasEstado.at(i), i / columnas, i % columnas);
    }
    m_rejillaEstados->setColumnStretch(columnas, 1);
}

// Rebuilds the column from the members, so it can run at any time, with or without data. Both
// grids are new on each call and are filled by the same methods that resizeEvent uses.
void ReporteTallerScreen::_mostrar()
{
    vaciarListaReporte(m_columna);
    // These lists point to cards of the column just emptied, so they are cleared before anything
    // can place those cards again.
    m_metricas.clear();
    m_tarjetasEstado.clear();
    const Row &t = m_totales;
    m_metricas = {
        _buildMetricCard(u"Órdenes Concluidas"_s, QString::number(rowInt(t, u"total_ordenes"_s)) + u" OT"_s,
                         Icono::PalomitaCirculo, kTallerVioleta, u"#F5F3FF"_s, u"metricaOrdenes"_s),
        _buildMetricCard(u"Mano de Obra"_s, tallerPesos(t, u"total_mano_obra"_s), Icono::Ingeniero, kTallerAmbar,
                         u"#FFFBEB"_s, u"metricaManoObra"_s),
        _buildMetricCard(u"Refacciones Taller"_s, tallerPesos(t, u"total_refacciones"_s), Icono::Llave, kTallerAzul,
                         u"#EFF6FF"_s, u"metricaRefacciones"_s),
        _buildMetricCard(u"Facturación Total"_s, tallerPesos(t, u"total_facturado"_s), Icono::Dinero, kTallerVerde,
                         u"#ECFDF5"_s, u"metricaFacturado"_s),
    };
    m_rejillaMetricas = new QGridLayout;
    m_rejillaMetricas->setSpacing(10);
    _ponerMetricas();
    m_columna->addLayout(m_rejillaMetricas);

    m_columna->addWidget(tituloSeccionReporte(u"Desempeño y facturación por mecánico"_s, m_contenido));
    if (m_mecanicos.isEmpty()) {
        QFrame *vacio = tarjetaReporte(m_contenido, u"vacioMecanicos"_s);
        auto *h = new QHBoxLayout(vacio);
        h->setContentsMargins(14, 14, 14, 14);
        h->addWidget(Iconos::etiqueta(Icono::Ingeniero, 26, AppTheme::textoSugerencia(), vacio));
        QLabel *frase = etiquetaTexto(u"No hay servicios concluidos registrados en el taller"_s, 13, 600,
                                      AppTheme::textoSecundario(), vacio, true);
        frase->setObjectName(u"texto"_s);
        h->addWidget(frase, 1);
        m_columna->addWidget(vacio);
    } else {
        for (const QVariant &m : std::as_const(m_mecanicos))
            m_columna->addWidget(_tarjetaMecanico(m.toMap()));
    }

    m_columna->addWidget(tituloSeccionReporte(u"Distribución de órdenes en taller"_s, m_contenido));
    for (const QVariant &e : std::as_const(m_estados))
        m_tarjetasEstado << _tarjetaEstado(e.toMap());
    m_rejillaEstados = new QGridLayout;
    m_rejillaEstados->setSpacing(10);
    _ponerEstados();
    m_columna->addLayout(m_rejillaEstados);
    m_columna->addStretch(1);
    // Takes the same value as the fourth metric card, so the footer and the card agree after each
    // load.
    m_pieTotal->setText(tallerPesos(t, u"total_facturado"_s));
}

void ReporteTallerScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // One row needs 600 free pixels, that is, a page at least 624 wide.
    const bool unaFila = width() - 2 * kMargenLado >= kAnchoUnaFila;
    if (unaFila != m_unaFila) {
        m_unaFila = unaFila;
        _ponerMetricas();
    }
    // Runs on each resize, unlike the metrics, because the width of the state cards follows the
    // page's width below the limit and the number of columns follows it above.
    _ponerEstados();
}

void ReporteTallerScreen::_imprimirReportePDF()
{
    QString negocio;
    try {
        // Read when the button is pressed, and it may throw. The failure is reported here and
        // nothing is printed, rather than a report without its business data.
        negocio = ReportesDocumentos::negocioDelReporte(DatabaseHelper::instance().getConfiguracion());
    } catch (const DbError &e) {
        qWarning().noquote() << "Productividad de taller, ajustes:" << e.message();
        SnackBar::show(this, u"No se pudo preparar el reporte: "_s + e.message(), AppTheme::error());
        return;
    }
    // Captures copies, so the document keeps the data, period and date of the moment of the click
    // even if a new load replaces the members before it is made.
    m_marco->imprimir([totales = m_totales, mecanicos = m_mecanicos, periodo = m_periodoMostrado, negocio,
                       hoy = Clock::today()] {
        return ReportesDocumentos::pdfTaller(totales, mecanicos, periodo, negocio, hoy);
    },
                      QString::fromLatin1(ReportesDocumentos::kTrabajoTaller));
}
