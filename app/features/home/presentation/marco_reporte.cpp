/*
 * Builds the widgets of a report screen and moves it between its loading, failed and shown states.
 * Free functions make the cards, scrolling lists and bottom bars, and a batch filler adds cards to
 * a list as it scrolls. A report puts its content into the frame, starts a load to get a number,
 * and ends or fails that load with the same number. Choosing a period or retrying only emits a
 * signal, so the listener must start the load. Printing builds the bytes on a pool thread and
 * comes back through the event queue before touching widgets.
 */
#include "features/home/presentation/marco_reporte.h"

#include "database/reportes/periodo_reporte.h"
#include "pdf/documento_pdf.h"
#include "platform/printing_client.h"
#include "theme/app_theme.h"
#include "widgets/app_bar.h"
#include "widgets/circulo_progreso.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"
#include "widgets/snack_bar.h"
#include "widgets/pagina_desplazable.h"

#include <QCoreApplication>
#include <QDebug>
#include <QProgressBar>
#include <QThreadPool>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {
// Page indexes of the body's stack. They must match the order of insertion: the constructor adds
// the loading page (0) and the failed page (1), and ponerContenido inserts the report at 2.
enum { kMarcoCargando, kMarcoFallido, kMarcoContenido };
} // namespace

QFrame *tarjetaReporte(QWidget *parent, const QString &nombre)
{
    auto *tarjeta = new QFrame(parent);
    tarjeta->setObjectName(nombre.isEmpty() ? u"tarjetaReporte"_s : nombre);
    // The rule selects by object name because QLabel is a QFrame too: a plain QFrame rule would
    // also draw the border and the rounding on labels inside the card.
    tarjeta->setStyleSheet(u"QFrame#%1 { background: white; border: 1px solid %2; border-radius: 12px; }"_s.arg(
        tarjeta->objectName(), AppTheme::lineaFina().name()));
    return tarjeta;
}

// The scroll area owns the inner widget, and that widget owns the column, so the caller keeps
// `columna` only as long as the returned list lives.
QWidget *listaReporte(QWidget *parent, const QString &nombre, QVBoxLayout *&columna, const QMargins &margenes)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(nombre);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *lista = new QWidget(scroll);
    lista->setStyleSheet(u"background: transparent;"_s);
    columna = new QVBoxLayout(lista);
    columna->setContentsMargins(margenes);
    columna->setSpacing(8);
    scroll->setWidget(lista);
    return scroll;
}

// `lista` must be the QScrollArea that listaReporte returned and `columna` the column of that same
// call. The list becomes the QObject parent, so this object is destroyed with it and needs no
// other owner.
TandasReporte::TandasReporte(QWidget *lista, QVBoxLayout *columna)
    : QObject(lista)
    , m_lista(lista)
    , m_columna(columna)
{
    auto *scroll = qobject_cast<QScrollArea *>(lista);
    // The next batch comes once the bar is within 200 of its end: with a maximum of 5000, from
    // 4800 on. The added cards then raise the maximum, so the user has to scroll further before
    // another batch is made.
    connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, scroll](int valor) {
        if (valor >= scroll->verticalScrollBar()->maximum() - 200)
            _siguiente();
    });
}

void TandasReporte::llenar(int total, std::function<QWidget *(int i)> crear)
{
    // The stretch must be in place before the first batch, because _siguiente inserts in front of
    // the column's last item. It also keeps a short list packed at the top.
    vaciarListaReporte(m_columna);
    m_columna->addStretch(1);
    // `crear` is kept and called again on later scrolling, so whatever it reads must stay valid
    // until the next llenar or the end of the list.
    m_crear = std::move(crear);
    m_total = total;
    m_mostradas = 0;
    _siguiente();
}

void TandasReporte::_siguiente()
{
    // With a total of 250 the calls stop at 100, 200 and 250. After that `hasta` equals
    // m_mostradas and further scrolling adds nothing; a total of 0 leaves only the stretch.
    const int hasta = std::min(m_total, m_mostradas + kTanda);
    for (; m_mostradas < hasta; ++m_mostradas)
        m_columna->insertWidget(m_columna->count() - 1, m_crear(m_mostradas));
}

void vaciarListaReporte(QLayout *columna)
{
    // takeAt hands over ownership of the item and returns null once the layout is empty, which
    // ends the loop. Widgets go through deleteLater, so a list can be refilled from a signal of
    // one of its own cards.
    while (QLayoutItem *item = columna->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        if (QLayout *l = item->layout())
            vaciarListaReporte(l); // its widgets belong to the list's widget, not to it
        // For a widget or a spacer this frees just the layout item; for a nested layout the item
        // is the layout itself, which is why it is emptied first.
        delete item;
    }
}

QPushButton *botonPieReporte(Icono icono, const QString &texto, const QString &nombre, QWidget *parent)
{
    auto *boton = new QPushButton(Iconos::icon(icono, 18, Qt::white), texto, parent);
    boton->setObjectName(nombre);
    boton->setCursor(Qt::PointingHandCursor);
    boton->setStyleSheet(u"QPushButton { background: %1; color: white; border-radius: 10px; padding: 9px 16px; "
                         "font-weight: 700; border: none; } QPushButton:disabled { background: %2; }"_s.arg(
                             AppTheme::primario().name(), AppTheme::textoSugerencia().name()));
    return boton;
}

// Both labels start empty and are handed back for the caller to fill. The bar takes over `boton`
// as its child, whatever parent it had before.
QFrame *pieReporte(QWidget *parent, const QString &nombre, QLabel *&conteo, QLabel *&monto, QPushButton *boton)
{
    auto *pie = new QFrame(parent);
    pie->setObjectName(nombre);
    pie->setStyleSheet(u"QFrame#%1 { background: white; border-top: 1px solid %2; }"_s.arg(nombre, AppTheme::lineaFina().name()));
    auto *h = new QHBoxLayout(pie);
    h->setContentsMargins(16, 10, 16, 10);
    auto *v = new QVBoxLayout;
    v->setSpacing(2);
    conteo = etiquetaTexto({}, 12, 600, AppTheme::textoSecundario(), pie);
    v->addWidget(conteo);
    monto = etiquetaTexto({}, 15, 800, AppTheme::textoPrincipal(), pie);
    v->addWidget(monto);
    h->addLayout(v, 1);
    boton->setParent(pie);
    h->addWidget(boton);
    return pie;
}

QLabel *tituloSeccionReporte(const QString &texto, QWidget *parent)
{
    auto *titulo = etiquetaTexto(texto, 15, 800, AppTheme::textoPrincipal(), parent);
    titulo->setContentsMargins(0, 8, 0, 0);
    return titulo;
}

MarcoReporte::MarcoReporte(const QString &titulo, const QString &nombre, QWidget *parent) : QWidget(parent)
{
    setObjectName(nombre);
    fondoDePagina(this);
    m_columna = new QVBoxLayout(this);
    m_columna->setContentsMargins(0, 0, 0, 0);
    m_columna->setSpacing(0);
    m_appBar = new AppBar(titulo, this);
    m_appBar->setBackVisible(true);
    m_columna->addWidget(m_appBar);

    auto *fijos = new QWidget(this);
    m_fijos = new QVBoxLayout(fijos);
    m_fijos->setContentsMargins(12, 8, 12, 0);
    m_fijos->setSpacing(8);
    m_sinActualizar = etiquetaTexto(u"⚠ No se pudieron actualizar las cifras: se muestran las de la última carga correcta."_s,
                                    12, 700, AppTheme::error(), fijos, true);
    // This line stays the last item of the fixed part; agregarFijo relies on that to place its
    // widgets above it.
    m_sinActualizar->setObjectName(u"reporteSinActualizar"_s);
    m_sinActualizar->hide();
    m_fijos->addWidget(m_sinActualizar);
    m_columna->addWidget(fijos);

    m_cuerpo = new QStackedWidget(this);
    m_cuerpo->addWidget(paginaCargando(m_cuerpo, u"cargandoReporte"_s));
    auto *fallido = new QWidget(m_cuerpo);
    fallido->setObjectName(u"reporteFallido"_s);
    auto *v = new QVBoxLayout(fallido);
    v->addStretch(1);
    auto *icono = Iconos::etiqueta(Icono::ErrorContorno, 48, AppTheme::error(), fallido);
    v->addWidget(icono, 0, Qt::AlignHCenter);
    m_razon = etiquetaTexto({}, 14, 600, AppTheme::textoPrincipal(), fallido, true);
    m_razon->setObjectName(u"razonFallo"_s);
    m_razon->setAlignment(Qt::AlignCenter);
    v->addWidget(m_razon);
    auto *reintentar = new QPushButton(u"Reintentar"_s, fallido);
    reintentar->setObjectName(u"btnReintentar"_s);
    reintentar->setCursor(Qt::PointingHandCursor);
    // The signal is only passed on: the frame does not know how to load a report.
    connect(reintentar, &QPushButton::clicked, this, &MarcoReporte::reintentar);
    auto *h = new QHBoxLayout;
    h->addStretch(1);
    h->addWidget(reintentar);
    h->addStretch(1);
    v->addLayout(h);
    v->addStretch(1);
    m_cuerpo->addWidget(fallido);
    m_columna->addWidget(m_cuerpo, 1);

    auto *progreso = new QProgressBar(this);
    progreso->setObjectName(u"progresoDocumento"_s);
    progreso->setRange(0, 0); // the writer tells no steps: a bar that runs while it writes
    progreso->setTextVisible(false);
    progreso->setFixedHeight(4);
    progreso->hide();
    m_progreso = progreso;
    // Index 1 puts the bar between the title bar and the fixed part, although it is created last.
    m_columna->insertWidget(1, progreso);
}

QAbstractButton *MarcoReporte::agregarAccion(Icono icono, const QString &nombre, const QString &tooltip, bool imprime)
{
    auto *boton = new QToolButton(m_appBar);
    boton->setObjectName(nombre);
    boton->setToolTip(tooltip);
    boton->setAutoRaise(true);
    boton->setCursor(Qt::PointingHandCursor);
    boton->setIcon(Iconos::icon(icono, 22, AppTheme::textoPrincipal()));
    boton->setIconSize(QSize(22, 22));
    m_appBar->addAction(boton);
    if (imprime)
        agregarBotonImpresion(boton);
    return boton;
}

void MarcoReporte::agregarBotonImpresion(QAbstractButton *boton)
{
    // The button takes the current print state at once, so one added before the first good load
    // starts disabled and one added later agrees with the rest.
    m_impresion << boton;
    boton->setEnabled(m_imprimible);
}

// `inicial` must equal one of the labels of PeriodoReporte, since chips are matched by their text;
// otherwise none is drawn as chosen. No signal is sent for it, so the caller starts the first
// load.
void MarcoReporte::ponerPeriodos(const QString &inicial, bool reelegir)
{
    m_periodo = inicial;
    m_reelegir = reelegir;
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"chipsPeriodo"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(u"QScrollArea { background: transparent; }"_s);
    m_chips = new QWidget(scroll);
    m_chips->setStyleSheet(u"background: transparent;"_s);
    auto *h = new QHBoxLayout(m_chips);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    for (const QString &etiqueta : PeriodoReporte::etiquetas()) {
        auto *chip = new QPushButton(etiqueta, m_chips);
        chip->setObjectName(u"chip_"_s + etiqueta);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setFixedHeight(32);
        connect(chip, &QPushButton::clicked, this, [this, etiqueta] {
            if (etiqueta == m_periodo && !m_reelegir)
                return;
            // The period is stored before the signal, so a listener that calls periodo() already
            // gets the new one.
            m_periodo = etiqueta;
            _pintarChips();
            Q_EMIT periodoElegido(etiqueta);
        });
        m_botonesPeriodo << chip;
        h->addWidget(chip);
    }
    h->addStretch(1);
    scroll->setWidget(m_chips);
    scroll->setFixedHeight(36);
    m_fijos->insertWidget(0, scroll);
    _pintarChips();
}

void MarcoReporte::colorPeriodos(const QColor &color)
{
    // The colour may be set before or after the chips exist: it is stored as text, and
    // ponerPeriodos paints with it. name() gives #RRGGBB, so any transparency is lost.
    m_colorChips = color.name();
    _pintarChips();
}

void MarcoReporte::_pintarChips()
{
    for (QPushButton *chip : m_botonesPeriodo) {
        const bool elegido = chip->text() == m_periodo;
        chip->setProperty("elegido", elegido);
        chip->setStyleSheet(
            elegido ? u"QPushButton { background: %1; color: white; font-weight: 700; border-radius: 16px; "
                      "padding: 0 14px; font-size: 13px; min-height: 32px; max-height: 32px; border: 1px solid %1; }"_s.arg(
                          m_colorChips.isEmpty() ? AppTheme::primario().name() : m_colorChips)
                    : u"QPushButton { background: white; color: %1; font-weight: 600; border-radius: 16px; "
                      "padding: 0 14px; font-size: 13px; min-height: 32px; max-height: 32px; border: 1px solid %2; }"_s.arg(AppTheme::textoPrincipal().name(),
                                                                         AppTheme::lineaFina().name()));
    }
}

void MarcoReporte::agregarFijo(QWidget *widget)
{
    // Inserts just above the red line, so widgets keep the order of the calls: with the chips and
    // the red line present, count is 2 and the new widget goes to index 1.
    m_fijos->insertWidget(m_fijos->count() - 1, widget);
}

void MarcoReporte::ponerContenido(QWidget *contenido)
{
    // Needed before the first terminarCarga, because the stack ignores a switch to an index it
    // does not have.
    m_cuerpo->insertWidget(kMarcoContenido, contenido);
}

void MarcoReporte::ponerPie(QWidget *pie)
{
    m_columna->addWidget(pie);
}

int MarcoReporte::iniciarCarga()
{
    m_cargando = true;
    m_cuerpo->setCurrentIndex(kMarcoCargando);
    // Raising the number makes earlier loads stale. If load 1 is still running when a chip starts
    // load 2, vigente(1) is false and the late result of load 1 changes nothing.
    return ++m_carga;
}

void MarcoReporte::terminarCarga(int carga, bool hayQueImprimir)
{
    if (!vigente(carga))
        return;
    m_cargando = false;
    m_cargado = true;
    m_sinActualizar->hide();
    m_cuerpo->setCurrentIndex(kMarcoContenido);
    habilitarImpresion(hayQueImprimir);
}

void MarcoReporte::fallarCarga(int carga, const QString &razon)
{
    if (!vigente(carga))
        return;
    m_cargando = false;
    // m_cargado is never reset, so the failure page appears only until the first good load. Later
    // failures go back to the content page and leave the print buttons as they were, since the
    // earlier figures are still there.
    if (!m_cargado) {
        m_razon->setText(u"No se pudo cargar el reporte: "_s + razon);
        m_cuerpo->setCurrentIndex(kMarcoFallido);
        habilitarImpresion(false);
        return;
    }
    m_sinActualizar->show();
    m_cuerpo->setCurrentIndex(kMarcoContenido);
}

void MarcoReporte::habilitarImpresion(bool habilitar)
{
    // Remembered for buttons registered later. The list holds QPointers, so a button that has been
    // destroyed reads as null and is skipped.
    m_imprimible = habilitar;
    for (const auto &b : m_impresion)
        if (b)
            b->setEnabled(habilitar);
}

void MarcoReporte::imprimir(std::function<QByteArray()> construir, const QString &trabajo)
{
    if (m_preparando)
        return; // one document at a time
    m_preparando = true;
    m_progreso->show();
    // Both closures share these two results. The worker writes them before it queues `terminar`,
    // and the UI thread reads them only afterwards, so they need no lock.
    auto pdf = std::make_shared<QByteArray>();
    auto error = std::make_shared<QString>();
    // `construir` runs on the pool thread, so it must not touch widgets, and it reports failure by
    // throwing Pdf::ErrorDocumento. An empty message is replaced by a text because `terminar`
    // takes an empty `error` as success.
    const auto construirAqui = [construir = std::move(construir), pdf, error] {
        try {
            *pdf = construir();
        } catch (const Pdf::ErrorDocumento &e) {
            *error = e.message().isEmpty() ? u"Error desconocido"_s : e.message();
        }
    };
    QPointer<MarcoReporte> yo(this);
    const auto terminar = [yo, pdf, error, trabajo] {
        if (!yo)
            return;
        // Cleared before the outcome is looked at, so a failed document does not block the next
        // attempt.
        yo->m_preparando = false;
        yo->m_progreso->hide();
        if (!error->isEmpty()) {
            qWarning().noquote() << "Reporte" << trabajo << *error;
            SnackBar::show(yo, u"No se pudo preparar el reporte: "_s + *error, AppTheme::error());
            return;
        }
        PrintingClient::printDialogResult(yo, *pdf, trabajo, [yo](const PlatformResult<bool> &r) {
            if (!r.ok && yo)
                SnackBar::show(yo, u"No se pudo abrir el diálogo de impresión: "_s + r.error, AppTheme::error());
        });
    };
    QThreadPool::globalInstance()->start([construirAqui, terminar] {
        construirAqui();
        // The application object is the target because the frame may be destroyed while the
        // document is built. The frame is reached only through the QPointer, which `terminar`
        // checks on the UI thread.
        QMetaObject::invokeMethod(QCoreApplication::instance(), terminar, Qt::QueuedConnection);
    });
}
