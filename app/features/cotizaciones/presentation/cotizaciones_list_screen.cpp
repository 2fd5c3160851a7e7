/*
 * Shows the saved quotes as a searchable list with status chips, four metric cards and buttons
 * that act on a single quote. A load reads all quotes into m_todas, with their lower-case states
 * in m_estados at the same indices. Filtering then stores the indices of the matches in
 * m_mostradas, and cards are filled from those in batches as the user scrolls. Cards are pooled
 * and reused, and they report back with a quote id. Actions that open an editor, detail, sale or
 * work order pass a callback that loads the list again.
 */
#include "features/cotizaciones/presentation/cotizaciones_list_screen.h"

#include "database/database_helper.h"
#include "database/db_error.h"
#include "features/cotizaciones/presentation/cotizacion_acciones.h"
#include "features/cotizaciones/presentation/cotizacion_detalle_screen.h"
#include "features/cotizaciones/presentation/cotizacion_form_screen.h"
#include "features/cotizaciones/presentation/cotizaciones_list_tarjeta.h"
#include "theme/app_theme.h"
#include "utils/dinero.h"
#include "utils/formato_mx.h"
#include "widgets/app_bar.h"
#include "widgets/campo_busqueda.h"
#include "widgets/circulo_progreso.h"
#include "widgets/confirmacion.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"

#include <QButtonGroup>
#include <QDebug>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace CotizacionAcciones;

namespace CotListaLocal {
// These values are page indices of m_cuerpo, so they must keep the order in which the constructor
// adds the pages: loading 0, list 1, empty 2.
enum { kListaPaginaCarga, kListaPaginaLista, kListaPaginaVacia };
constexpr int kListaAnchoContenido = 900;

// The cards' buttons are styled by one sheet on the list, by their names: a sheet per
// button would cost a style pass each. Object-name selectors only: an attribute selector
// makes every widget's style pass look its property up, rule by rule.
QString hojaTarjetas()
{
    QString hoja;
    // Each name has to equal the object name of a card button, or its rule matches nothing. The
    // entry accionPDF, for example, yields the rules QPushButton#accionPDF for the normal state
    // and for hover and focus, with the error colour as text.
    const QList<std::pair<QString, QColor>> acciones{{u"accionEditar"_s, AppTheme::textoPrincipal()},
                                                     {u"accionPDF"_s, AppTheme::error()},
                                                     {u"accionWhatsApp"_s, QColor(0x16, 0xA3, 0x4A)},
                                                     {u"accionVender"_s, QColor(0x25, 0x63, 0xEB)},
                                                     {u"accionATaller"_s, AppTheme::primario()}};
    for (const auto &[nombre, c] : acciones)
        hoja += u"QPushButton#%1 { color: %2; font-weight: 700; padding: 0px 8px; border: none; "
                "background: transparent; min-height: 36px; min-width: 0px; font-size: 14px; } "
                "QPushButton#%1:hover, QPushButton#%1:focus { background: %3; } "_s.arg(nombre, c.name(),
                                                                                       AppTheme::resaltado().name());
    return hoja;
}
} // namespace CotListaLocal
using namespace CotListaLocal;

// Builds the whole widget tree once; later loads and filters only change its contents. The metric
// cards must exist before _mostrarMetricas() runs at the end, because it looks them up by name.
CotizacionesListScreen::CotizacionesListScreen(QWidget *parent) : QWidget(parent)
{

    QVBoxLayout *column = CotizacionAcciones::prepararPantalla(this, u"cotizacionesListScreen"_s);
    m_appBar = new AppBar(u"Cotizaciones"_s, this);
    auto *actualizar = new QToolButton(m_appBar);
    actualizar->setObjectName(u"btnActualizarCotizaciones"_s);
    actualizar->setToolTip(u"Actualizar lista"_s);
    actualizar->setAutoRaise(true);
    actualizar->setIcon(Iconos::icon(Icono::Recargar, 22, AppTheme::textoPrincipal()));
    actualizar->setIconSize(QSize(22, 22));
    connect(actualizar, &QToolButton::clicked, this, &CotizacionesListScreen::_cargarCotizaciones);
    m_appBar->addAction(actualizar);
    column->addWidget(m_appBar);

    auto *centro = new QHBoxLayout;
    centro->setContentsMargins(12, 8, 12, 0);
    auto *interior = new QWidget(this);
    // Past 900 px the column stops growing and the layout centres it: with 1276 px available
    // inside the margins, 188 px stay free on each side.
    interior->setMaximumWidth(kListaAnchoContenido);
    auto *v = new QVBoxLayout(interior);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);
    centro->addWidget(interior, 1);
    column->addLayout(centro, 1);

    auto *metricas = new QHBoxLayout;
    metricas->setSpacing(8);
    metricas->addWidget(_metrica(u"metricaTotal"_s, u"Total"_s, AppTheme::primario(), interior));
    metricas->addWidget(_metrica(u"metricaPendientes"_s, u"Pendientes"_s, QColor(0xD9, 0x77, 0x06), interior));
    metricas->addWidget(_metrica(u"metricaAceptadas"_s, u"Aceptadas"_s, QColor(0x16, 0xA3, 0x4A), interior));
    // Kept in a member, unlike the other three cards, because resizeEvent() hides it on narrow
    // screens.
    m_cotizado = _metrica(u"metricaCotizado"_s, u"Cotizado"_s, QColor(0x25, 0x63, 0xEB), interior);
    metricas->addWidget(m_cotizado);
    v->addLayout(metricas);

    m_busqueda = CampoBusqueda::crear(interior);
    m_busqueda->setObjectName(u"busquedaCotizaciones"_s);
    m_busqueda->setPlaceholderText(u"Buscar por Folio, Cliente o Modelo de Moto..."_s);
    m_busqueda->setClearButtonEnabled(true);
    m_busqueda->addAction(Iconos::icon(Icono::Buscar, 18, AppTheme::textoSecundario()), QLineEdit::LeadingPosition);
    m_busqueda->setMinimumHeight(40);
    // Runs on each edit, including the clear button, and filters the rows already in memory
    // without a new read from the database.
    connect(m_busqueda, &QLineEdit::textChanged, this, &CotizacionesListScreen::_aplicarFiltros);
    v->addWidget(m_busqueda);

    auto *chipsScroll = new QScrollArea(interior);
    chipsScroll->setFrameShape(QFrame::NoFrame);
    chipsScroll->setWidgetResizable(true);
    chipsScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The 34 px chips and their two 2 px margins take 38 px, which leaves 12 px for the horizontal
    // scroll bar that appears when the chips do not fit.
    chipsScroll->setFixedHeight(50);
    auto *chipsFila = new QWidget(chipsScroll);
    chipsFila->setObjectName(u"chipsEstado"_s);
    auto *ch = new QHBoxLayout(chipsFila);
    ch->setContentsMargins(0, 2, 0, 2);
    ch->setSpacing(6);
    m_chips = new QButtonGroup(this);
    m_chips->setExclusive(true);
    const QList<std::pair<QString, QString>> chips{{u"Todas"_s, u"Todos"_s},         {u"Borrador"_s, u"Borrador"_s},
                                                   {u"Enviada"_s, u"Enviada"_s},     {u"Aceptada"_s, u"Aceptada"_s},
                                                   {u"Convertida"_s, u"Convertida"_s}, {u"Rechazada"_s, u"Rechazada"_s}};
    for (const auto &[label, valor] : chips) {
        auto *chip = new QPushButton(label, chipsFila);
        chip->setObjectName(u"chip"_s + label);
        chip->setCheckable(true);
        chip->setFixedHeight(34);
        // Marks the chip that agrees with the current filter, so the two start in step. It causes
        // no filtering, since setChecked() does not emit clicked.
        chip->setChecked(valor == m_filtro);
        chip->setCursor(Qt::PointingHandCursor);
        // The sheet's min-width wins over setMinimumWidth: the chip keeps its whole label there.
        const int ancho = QFontMetrics(AppTheme::fuente(13, 600)).horizontalAdvance(label) + 8;
        // The first arg() call fills %1 to %3 with colours and leaves %4 for the second call,
        // which inserts the measured width as a number.
        chip->setStyleSheet(u"QPushButton { border: 1px solid %1; border-radius: 16px; padding: 0px 14px; "
                            "min-height: 32px; min-width: %4px; font-size: 13px; background: white; color: %2; "
                            "font-weight: 600; } "
                            "QPushButton:checked { background: %3; color: white; border-color: %3; }"_s.arg(
                                AppTheme::lineaFina().name(), AppTheme::textoPrincipal().name(),
                                AppTheme::primario().name())
                                .arg(ancho));
        // The value is copied into the lambda because the loop variable no longer exists when the
        // chip is clicked.
        connect(chip, &QPushButton::clicked, this, [this, valor = valor] {
            // In an exclusive group a click on the checked chip leaves it checked but still emits
            // clicked. Returning here keeps the scroll position and avoids refilling the cards.
            if (m_filtro == valor)
                return;
            m_filtro = valor;
            _aplicarFiltros();
        });
        m_chips->addButton(chip);
        ch->addWidget(chip);
    }
    ch->addStretch(1);
    chipsScroll->setWidget(chipsFila);
    v->addWidget(chipsScroll);

    m_error = etiquetaTexto({}, 13, 600, Qt::white, interior, true);
    m_error->setObjectName(u"errorCotizaciones"_s);
    m_error->setStyleSheet(u"color: white; background: %1; border-radius: 10px; padding: 8px 12px;"_s.arg(
        AppTheme::error().name()));
    m_error->hide();
    v->addWidget(m_error);

    m_cuerpo = new QStackedWidget(interior);
    m_cuerpo->addWidget(paginaCargando(m_cuerpo, u"cargandoCotizaciones"_s));
    m_scroll = new QScrollArea(m_cuerpo);
    m_scroll->setObjectName(u"listaCotizaciones"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lista = new QWidget(m_scroll);
    m_lista->setObjectName(u"contenidoLista"_s);
    // Set on the container, so cards added to it later take the button rules too. The name
    // selector keeps the transparent background from reaching the cards.
    m_lista->setStyleSheet(u"QWidget#contenidoLista { background: transparent; } "_s + hojaTarjetas());
    m_listaLayout = new QVBoxLayout(m_lista);
    // The large bottom margin gives the last card room to scroll up from behind the floating
    // button.
    m_listaLayout->setContentsMargins(0, 4, 0, 80);
    m_listaLayout->setSpacing(10);
    // This stretch stays the last item, which keeps a short list packed at the top instead of
    // spread over the height.
    m_listaLayout->addStretch(1);
    m_scroll->setWidget(m_lista);
    // Asks for the next batch when the view is within 200 px of the end: with a maximum of 1000,
    // from a value of 800 on. Once m_construidas reaches the number of matches, scrolling builds
    // nothing more.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int valor) {
        if (valor >= m_scroll->verticalScrollBar()->maximum() - 200 && m_construidas < m_mostradas.size())
            _construirTarjetas(m_construidas + kTanda);
    });
    m_cuerpo->addWidget(m_scroll);

    auto *vacio = new QWidget(m_cuerpo);
    auto *vv = new QVBoxLayout(vacio);
    vv->addStretch(1);
    vv->addWidget(Iconos::etiqueta(Icono::Cotizacion, 56, AppTheme::textoSugerencia(), vacio), 0, Qt::AlignHCenter);
    m_vacioTitulo = etiquetaTexto({}, 17, 800, AppTheme::textoPrincipal(), vacio, true);
    m_vacioTitulo->setObjectName(u"vacioTitulo"_s);
    m_vacioTitulo->setAlignment(Qt::AlignCenter);
    vv->addWidget(m_vacioTitulo);
    m_vacioTexto = etiquetaTexto({}, 13, 500, AppTheme::textoSecundario(), vacio, true);
    m_vacioTexto->setObjectName(u"vacioTexto"_s);
    m_vacioTexto->setAlignment(Qt::AlignCenter);
    vv->addWidget(m_vacioTexto);
    m_vacioNueva = new QPushButton(Iconos::icon(Icono::Agregar, 18, Qt::white), u"Nueva Cotización"_s, vacio);
    m_vacioNueva->setObjectName(u"vacioNuevaCotizacion"_s);
    m_vacioNueva->setStyleSheet(u"QPushButton { background: %1; color: white; border-radius: 10px; padding: 10px 18px; "
                                "font-weight: 700; }"_s.arg(AppTheme::primario().name()));
    connect(m_vacioNueva, &QPushButton::clicked, this, &CotizacionesListScreen::_nueva);
    vv->addWidget(m_vacioNueva, 0, Qt::AlignHCenter);
    vv->addStretch(2);
    m_cuerpo->addWidget(vacio);
    v->addWidget(m_cuerpo, 1);

    // A child of the screen and in no layout, so it floats over the list; _colocarFlotante() has
    // to place it by hand.
    m_flotante = new QPushButton(Iconos::icon(Icono::Agregar, 20, Qt::white), u"Nueva Cotización"_s, this);
    m_flotante->setObjectName(u"flotanteNuevaCotizacion"_s);
    m_flotante->setCursor(Qt::PointingHandCursor);
    m_flotante->setStyleSheet(u"QPushButton { background: %1; color: white; border-radius: 22px; padding: 12px 20px; "
                              "font-weight: 700; }"_s.arg(AppTheme::primario().name()));
    connect(m_flotante, &QPushButton::clicked, this, &CotizacionesListScreen::_nueva);
    // Stays hidden until a filter pass finds loaded quotes, as _aplicarFiltros() decides its
    // visibility.
    m_flotante->hide();

    // The value labels are created empty; this gives them text before the first load has finished.
    _mostrarMetricas();
    // The read blocks the thread, so it waits for the event loop and the constructor can return
    // first. With this screen as context, the call is dropped if the screen is destroyed before it
    // runs.
    QTimer::singleShot(0, this, &CotizacionesListScreen::_cargarCotizaciones);
}

// Creates a metric card with an empty value label. _mostrarMetricas() later finds the card by
// `nombre` and the label by "valor", so `nombre` must be unique within the screen.
QFrame *CotizacionesListScreen::_metrica(const QString &nombre, const QString &label, const QColor &color,
                                         QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(nombre);
    // QLabel derives from QFrame, so without the name in the selector the border and background
    // would also be drawn around the labels inside the card.
    card->setStyleSheet(u"QFrame#%1 { background: white; border: 1px solid %2; border-radius: 12px; }"_s.arg(
        nombre, AppTheme::lineaFina().name()));
    auto *h = new QHBoxLayout(card);
    h->setContentsMargins(10, 8, 10, 8);
    h->addWidget(Iconos::etiqueta(Icono::Cotizacion, 20, color, card));
    auto *v = new QVBoxLayout;
    v->setSpacing(0);
    QLabel *valor = etiquetaTexto({}, 16, 800, color, card);
    valor->setObjectName(u"valor"_s);
    v->addWidget(valor);
    v->addWidget(etiquetaTexto(label, 11, 600, AppTheme::textoSecundario(), card));
    h->addLayout(v, 1);
    return card;
}

void CotizacionesListScreen::_cargarCotizaciones()
{
    // While this is set, _aplicarFiltros() returns at once. Both the success and the failure path
    // must therefore clear it before calling that method, or the loading page would stay up.
    m_cargando = true;
    m_cuerpo->setCurrentIndex(kListaPaginaCarga);
    // Read into a local first, so an exception leaves m_todas, m_estados and the counts as they
    // were.
    QList<CotizacionesDb::Resumen> filas;
    try {
        filas = DatabaseHelper::instance().cotizaciones().getCotizacionesLista();
    } catch (const std::exception &e) {
        qWarning() << "CotizacionesListScreen: load failed:" << e.what();
        m_cargando = false;
        m_error->setText(u"No se pudieron cargar las cotizaciones: "_s + mensajeParaUsuario(e));
        m_error->show();
        _aplicarFiltros(); // what was loaded before stays
        return;
    }
    m_error->hide();
    // From here until _aplicarFiltros() rebuilds it, m_mostradas still holds indices into the
    // previous list. They may be out of range for a shorter new one, so nothing in between may use
    // them.
    m_todas = std::move(filas);
    // The counts cover every loaded quote: they change with a load, never with a keystroke.
    m_estados.clear();
    // Four quotes in the states borrador, enviada, convertida and rechazada give 2 pending and 1
    // accepted; the rejected one counts only in the total.
    m_pendientes = m_aceptadas = 0;
    for (const CotizacionesDb::Resumen &c : std::as_const(m_todas)) {
        const QString e = estadoMinusculas(c.estado);
        if (e == u"borrador"_s || e == u"enviada"_s || e == u"pendiente"_s)
            ++m_pendientes;
        else if (e == u"aceptada"_s || e == u"convertida"_s)
            ++m_aceptadas;
        // Appended for every quote, counted or not, because m_estados.at(i) must describe
        // m_todas.at(i).
        m_estados << e;
    }
    m_cargando = false;
    _aplicarFiltros();
}

// Recomputes the matches and then brings metrics, cards, page and floating button in line with
// them. It serves loads, typing and chip clicks alike, so a search text and a chip survive a
// reload.
void CotizacionesListScreen::_aplicarFiltros()
{
    if (m_cargando)
        return;
    // The comparison below is case-sensitive, so it relies on `busqueda` holding lower-case text.
    // Input of blanks only becomes empty here and filters nothing out.
    const QString termino = m_busqueda->text().trimmed().toLower();
    const bool todos = m_filtro == u"Todos"_s;
    const QString chip = m_filtro.toLower();
    // Holds positions in m_todas, not copies, in the order the quotes were loaded. A quote must
    // pass both the text and the chip to get in.
    m_mostradas.clear();
    for (qsizetype i = 0; i < m_todas.size(); ++i) {
        if (!termino.isEmpty() && !m_todas.at(i).busqueda.contains(termino))
            continue;
        if (!todos && m_estados.at(i) != chip)
            continue;
        m_mostradas << i;
    }
    // Has to follow the loop above, since the quoted sum is taken over m_mostradas.
    _mostrarMetricas();

    // The first batch of this filter is refilled; the cards past it wait hidden, answering to
    // no name, until the list scrolls to them.
    for (qsizetype i = std::min<qsizetype>(kTanda, m_mostradas.size()); i < m_tarjetas.size(); ++i) {
        // With 10 cards in the pool, 3 matches and a batch size of at least 3, this hides cards 3
        // to 9; cards 0 to 2 stay visible and get new contents below.
        TarjetaCotizacion *card = m_tarjetas.at(i);
        if (!card->isHidden())
            card->hide();
        card->setObjectName(QString());
    }
    // Without this reset _construirTarjetas() would begin after the cards already filled, and
    // those would go on showing quotes of the previous filter.
    m_construidas = 0;
    if (!m_mostradas.isEmpty()) {
        _construirTarjetas(kTanda);
        // A changed filter starts at the top. If this moves the bar and its range is 200 px or
        // less, the scroll handler builds one more batch right away.
        m_scroll->verticalScrollBar()->setValue(0);
        m_cuerpo->setCurrentIndex(kListaPaginaLista);
    } else {
        const bool conTexto = !m_busqueda->text().isEmpty();
        m_vacioTitulo->setText(conTexto || !todos ? u"Sin resultados para el filtro"_s
                                                  : u"No hay cotizaciones registradas"_s);
        m_vacioTexto->setText(
            conTexto ? u"Intenta con otro término o borra la búsqueda para ver todas las cotizaciones."_s
                     : u"Crea presupuestos formales para clientes, añade refacciones o mano de obra y compártelos "
                       "por WhatsApp o PDF."_s);
        // Offered only when no quote is loaded at all. If quotes exist but the filter matches
        // none, the floating button is shown instead, so the two never appear together after a
        // filter pass.
        m_vacioNueva->setVisible(m_todas.isEmpty());
        m_cuerpo->setCurrentIndex(kListaPaginaVacia);
    }
    m_flotante->setVisible(!m_todas.isEmpty());
    _colocarFlotante();
}

// The total and the two state counts cover all loaded quotes, while the quoted sum covers the
// current matches, including those whose cards have not been built yet.
void CotizacionesListScreen::_mostrarMetricas()
{
    Dinero::Suma cotizado;
    for (qsizetype i : std::as_const(m_mostradas))
        cotizado += m_todas.at(i).total;
    // The lookup result is used directly, so a name changed in the constructor has to be changed
    // in the calls below as well.
    auto fijar = [this](const QString &nombre, const QString &valor) {
        findChild<QFrame *>(nombre)->findChild<QLabel *>(u"valor"_s)->setText(valor);
    };
    fijar(u"metricaTotal"_s, QString::number(m_todas.size()));
    fijar(u"metricaPendientes"_s, QString::number(m_pendientes));
    fijar(u"metricaAceptadas"_s, QString::number(m_aceptadas));
    fijar(u"metricaCotizado"_s, FormatoMx::moneda(cotizado.pesos()));
}

// `hasta` is the card count to reach, not the number to add. With 33 matches, 20 cards filled and
// a target of 40, it is cut to 33, cards 20 to 32 are filled and m_construidas becomes 33.
void CotizacionesListScreen::_construirTarjetas(int hasta)
{
    hasta = std::min<int>(hasta, m_mostradas.size());
    for (int i = m_construidas; i < hasta; ++i) {
        TarjetaCotizacion *card = _tarjeta(i);
        // Card i shows match i, which is a different number from its row: if m_mostradas is {4,
        // 9}, card 1 shows m_todas.at(9).
        card->mostrar(m_todas.at(m_mostradas.at(i)));
        card->setObjectName(u"tarjetaCotizacion"_s);
        // Now, not on the layout's queued show: the card counts from this filter on.
        if (card->isHidden())
            card->show();
    }
    // Keeps the count from going down when a call asks for fewer cards than are already filled.
    m_construidas = std::max(m_construidas, hasta);
}

// Returns card i from the pool and creates it when i is one past the end. Callers must advance one
// index at a time, because a new card is always appended, whatever i is.
TarjetaCotizacion *CotizacionesListScreen::_tarjeta(int i)
{
    if (i < m_tarjetas.size())
        return m_tarjetas.at(i);
    TarjetaCotizacion::Acciones acciones;
    // The callbacks receive the id as an argument instead of capturing it, since the same card
    // shows different quotes over time. Capturing `this` works because the cards are descendants
    // of the screen and are destroyed with it.
    acciones.abrir = [this](qint64 id) { _abrirDetalle(id); };
    acciones.editar = [this](qint64 id) { _editar(id); };
    acciones.pdf = [this](qint64 id) { _pdf(id); };
    acciones.whatsapp = [this](qint64 id) { _whatsapp(id); };
    acciones.vender = [this](qint64 id) { _vender(id); };
    acciones.aTaller = [this](qint64 id) { _aTaller(id); };
    auto *card = new TarjetaCotizacion(acciones, m_lista);
    // The index equals the number of cards so far, which puts the new one after the others and
    // before the closing stretch; layout order thus stays equal to pool order.
    m_listaLayout->insertWidget(int(m_tarjetas.size()), card);
    m_tarjetas << card;
    return card;
}

void CotizacionesListScreen::_abrirDetalle(qint64 id)
{
    // The callback may run after this screen has been deleted; the QPointer is null by then and
    // the reload is skipped.
    QPointer<CotizacionesListScreen> self(this);
    abrir(this, new CotizacionDetalleScreen(int(id)), [self] {
        if (self)
            self->_cargarCotizaciones();
    });
}

// Reads the quote again by its id, so the editor starts from the stored record and not from the
// list's summary. If nothing could be read, no editor opens.
void CotizacionesListScreen::_editar(qint64 id)
{
    const auto leida = leer(this, id, false);
    if (!leida)
        return;
    QPointer<CotizacionesListScreen> self(this);
    // The callback takes no result, so the list is loaded again whether or not the editor saved
    // anything.
    abrir(this, new CotizacionFormScreen(leida->cotizacion), [self] {
        if (self)
            self->_cargarCotizaciones();
    });
}

void CotizacionesListScreen::_pdf(qint64 id)
{
    // The card supplies only an id, so the quote and its lines are read at the time of the click.
    // An empty result ends the action here.
    if (const auto leida = leer(this, id))
        imprimirPdf(this, leida->cotizacion, leida->lineas);
}

void CotizacionesListScreen::_whatsapp(qint64 id)
{
    if (const auto leida = leer(this, id))
        compartirWhatsApp(this, leida->cotizacion, leida->lineas);
}

void CotizacionesListScreen::_vender(qint64 id)
{
    const auto leida = leer(this, id);
    if (!leida)
        return;
    QPointer<CotizacionesListScreen> self(this);
    // The callback reloads the list so that state counts and chips follow whatever is stored after
    // the sale.
    abrirVenta(this, leida->cotizacion, leida->lineas, [self] {
        if (self)
            self->_cargarCotizaciones();
    });
}

void CotizacionesListScreen::_aTaller(qint64 id)
{
    Confirmacion::Pregunta p;
    p.titulo = u"Convertir a Orden de Trabajo"_s;
    p.texto = u"¿Deseas enviar esta cotización al taller como una Orden de Trabajo activa?\n\nLas refacciones "
              "cotizadas se descontarán automáticamente del inventario y podrás agregarle más refacciones conforme "
              "avance la reparación."_s;
    p.aceptar = u"Confirmar y Crear"_s;
    // Created before the question is asked, because the screen could be destroyed while the dialog
    // is open. The test of `self` comes after the answer and guards the use of `this` below.
    QPointer<CotizacionesListScreen> self(this);
    if (!Confirmacion::preguntar(this, p) || !self)
        return;
    convertirAOrden(this, id, [self] {
        if (self)
            self->_cargarCotizaciones();
    });
}

// Shared by the floating button and the one on the empty page; the first quote saved makes the
// reload switch from the latter to the former.
void CotizacionesListScreen::_nueva()
{
    QPointer<CotizacionesListScreen> self(this);
    abrir(this, new CotizacionFormScreen, [self] {
        if (self)
            self->_cargarCotizaciones();
    });
}

void CotizacionesListScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The limit is inclusive: a width of exactly kAnchoCotizado still shows the card.
    // _mostrarMetricas() updates its text even while it is hidden.
    m_cotizado->setVisible(event->size().width() >= kAnchoCotizado);
    _colocarFlotante();
}

void CotizacionesListScreen::_colocarFlotante()
{
    // Must come before the move, which uses the button's size. On a 400 by 700 screen a 180 by 44
    // button lands at x 200, y 636, 20 px from the right and bottom edges.
    m_flotante->adjustSize();
    m_flotante->move(width() - m_flotante->width() - 20, height() - m_flotante->height() - 20);
    // Keeps the button above its sibling widgets, which would otherwise be able to cover it.
    m_flotante->raise();
}
