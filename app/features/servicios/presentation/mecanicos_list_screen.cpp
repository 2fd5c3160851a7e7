/*
 * Lists mechanics as cards, with search, level and inactive filters, and opens the form to add or
 * edit one. Each filter change goes through `_cargarMecanicos`, whose answer reaches `_mostrar`;
 * that picks the cards, reusing cached ones, and `_colocar` puts them in the grid. Cards are laid
 * out in batches: `m_limite` says how many may stand in the grid, `m_puestas` how many do, and
 * `_verMas` raises the limit while scrolling. Writes run through `_escribir`, and the list reloads
 * after one that worked.
 */
#include "features/servicios/presentation/mecanicos_list_screen.h"

#include "database/database_helper.h"
#include "database/db_error.h"
#include "database/taller/taller_db.h"
#include "features/servicios/presentation/mecanico_form_dialog.h"
#include "theme/app_theme.h"
#include "widgets/app_bar.h"
#include "widgets/campo_busqueda.h"
#include "widgets/circulo_progreso.h"
#include "widgets/confirmacion.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"
#include "widgets/snack_bar.h"

#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QSet>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kMecMargen = 16;
// The values are page indexes of `m_cuerpo`, so they must keep the order in which the constructor
// adds its pages: loading, empty, list.
enum { kMecPaginaCarga, kMecPaginaVacia, kMecPaginaLista };
const QColor kMecVerde(0x0B, 0x46, 0x33);
} // namespace

MecanicosListScreen::MecanicosListScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"mecanicosListScreen"_s);
    // A QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"QWidget#mecanicosListScreen { background: %1; }"_s.arg(AppTheme::fondoPagina().name()));
    // The default loader answers before it returns, through exactly one of the two callbacks.
    // `responder` is called outside the try block, so an exception thrown while showing the rows
    // is not reported as a failed load.
    m_cargador = [](const ListasTaller::FiltroMecanicos &filtro, const Responder &responder, const Fallar &fallar) {
        Rows rows;
        try {
            rows = ListasTaller::cargarMecanicos(filtro);
        } catch (const std::exception &e) {
            qWarning().noquote() << "Error al cargar mecánicos:" << e.what();
            fallar(mensajeParaUsuario(e));
            return;
        }
        responder(rows);
    };

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBar = new AppBar(u"Catálogo de Mecánicos y Técnicos"_s, this);
    m_appBar->setBackVisible(true);
    auto *recargar = new QToolButton(m_appBar);
    recargar->setObjectName(u"btnRecargarMecanicos"_s);
    recargar->setToolTip(u"Recargar"_s);
    recargar->setAutoRaise(true);
    recargar->setCursor(Qt::PointingHandCursor);
    recargar->setIcon(Iconos::icon(Icono::Recargar, 22, AppTheme::textoPrincipal()));
    recargar->setIconSize(QSize(22, 22));
    connect(recargar, &QToolButton::clicked, this, &MecanicosListScreen::_cargarMecanicos);
    m_appBar->addAction(recargar);
    column->addWidget(m_appBar);

    auto *cuerpo = new QVBoxLayout;
    cuerpo->setContentsMargins(kMecMargen, 12, kMecMargen, 0);
    cuerpo->setSpacing(10);
    m_banner = _buildInfoBanner();
    cuerpo->addWidget(m_banner);

    auto *busqueda = new QHBoxLayout;
    busqueda->setSpacing(8);
    _searchCtrl = CampoBusqueda::conLupa(u"buscarMecanicos"_s, u"Buscar por nombre, especialidad o teléfono..."_s, this);
    // Every change reloads at once, the clear button's too.
    connect(_searchCtrl, &QLineEdit::textChanged, this, &MecanicosListScreen::_cargarMecanicos);
    busqueda->addWidget(_searchCtrl, 1);
    m_verInactivos = new QPushButton(u"Ver Inactivos"_s, this);
    m_verInactivos->setObjectName(u"chipVerInactivos"_s);
    m_verInactivos->setCheckable(true);
    m_verInactivos->setCursor(Qt::PointingHandCursor);
    m_verInactivos->setMinimumHeight(42);
    m_verInactivos->setStyleSheet(u"QPushButton { background: white; color: %1; border: 1px solid %2; "
                                  "border-radius: 21px; padding: 0px 16px; font-size: 13px; font-weight: 700; } "
                                  "QPushButton:checked { background: %3; color: %4; border-color: %4; }"_s.arg(
                                      AppTheme::textoPrincipal().name(), AppTheme::lineaFina().name(),
                                      AppTheme::verdeClaro().name(), kMecVerde.name()));
    // The flag is set first because the reload reads it when it builds its filter.
    connect(m_verInactivos, &QPushButton::toggled, this, [this](bool on) {
        _verInactivos = on;
        _cargarMecanicos();
    });
    busqueda->addWidget(m_verInactivos);
    cuerpo->addLayout(busqueda);

    auto *chips = new QScrollArea(this);
    chips->setObjectName(u"chipsNiveles"_s);
    chips->setFrameShape(QFrame::NoFrame);
    chips->setWidgetResizable(true);
    chips->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chips->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    chips->setStyleSheet(u"QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"_s);
    auto *filaChips = new QWidget(chips);
    auto *h = new QHBoxLayout(filaChips);
    h->setContentsMargins(0, 0, 0, 4);
    h->setSpacing(8);
    m_chips << _buildFilterChip(u"Todos"_s, nullptr);
    for (const NivelMecanico &n : NivelMecanico::todos())
        m_chips << _buildFilterChip(n.nombre(), &n);
    for (QPushButton *chip : m_chips)
        h->addWidget(chip);
    h->addStretch();
    chips->setWidget(filaChips);
    // Measured after the chips are in the row, since the size hint depends on them.
    chips->setFixedHeight(filaChips->sizeHint().height() + 12);
    cuerpo->addWidget(chips);
    _pintarChips();

    m_cuerpo = new QStackedWidget(this);
    m_cuerpo->setObjectName(u"cuerpoMecanicos"_s);
    // First page added, so it gets index 0, `kMecPaginaCarga`; the empty page and the scroll area
    // follow as 1 and 2.
    m_cuerpo->addWidget(paginaCargando(m_cuerpo, u"cargandoMecanicos"_s));
    auto *vacio = new QWidget(m_cuerpo);
    vacio->setObjectName(u"vacioMecanicos"_s);
    auto *vv = new QVBoxLayout(vacio);
    vv->addStretch();
    vv->addWidget(Iconos::etiqueta(Icono::Ingeniero, 72, AppTheme::textoSugerencia(), vacio), 0, Qt::AlignHCenter);
    QLabel *vacioTexto = etiquetaTexto(u"No se encontraron mecánicos con el criterio seleccionado"_s, 15, 600,
                                       AppTheme::textoSecundario(), vacio, true);
    vacioTexto->setObjectName(u"vacioTexto"_s);
    vacioTexto->setAlignment(Qt::AlignCenter);
    vv->addWidget(vacioTexto);
    auto *registrar = new QPushButton(Iconos::icon(Icono::Agregar, 18, Qt::white), u"Registrar Mecánico"_s, vacio);
    registrar->setObjectName(u"btnRegistrarMecanico"_s);
    registrar->setCursor(Qt::PointingHandCursor);
    registrar->setStyleSheet(u"QPushButton { background: %1; color: white; border: none; border-radius: 12px; "
                             "padding: 10px 18px; font-size: 14px; font-weight: 700; }"_s.arg(kMecVerde.name()));
    connect(registrar, &QPushButton::clicked, this, [this] { _abrirFormulario(); });
    vv->addSpacing(8);
    vv->addWidget(registrar, 0, Qt::AlignHCenter);
    vv->addStretch(2);
    m_cuerpo->addWidget(vacio);

    m_scroll = new QScrollArea(m_cuerpo);
    m_scroll->setObjectName(u"listaMecanicos"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(u"QScrollArea#listaMecanicos, QScrollArea#listaMecanicos > QWidget > QWidget "
                            "{ background: transparent; }"_s);
    m_lienzo = new QWidget(m_scroll);
    auto *lienzo = new QVBoxLayout(m_lienzo);
    // Room under the last card for the floating button.
    lienzo->setContentsMargins(0, 2, 0, 84);
    m_rejilla = new QGridLayout;
    m_rejilla->setHorizontalSpacing(12);
    m_rejilla->setVerticalSpacing(12);
    lienzo->addLayout(m_rejilla);
    lienzo->addStretch();
    m_scroll->setWidget(m_lienzo);
    // Near the end of the list the next cards are laid out.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int valor) {
        // With a maximum of 1000 the next batch is due from position 600 on, before the user
        // reaches the last card.
        if (valor >= m_scroll->verticalScrollBar()->maximum() - 400)
            _verMas();
    });
    // The range changes while the scroll area is being laid out, so the extra cards wait for the
    // event loop instead of altering the grid in the middle of that. With `this` as context, the
    // pending call is dropped if the screen is destroyed first.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int maximo) {
        // A list shorter than its view shows more at once.
        if (maximo <= 0)
            QTimer::singleShot(0, this, &MecanicosListScreen::_verMas);
    });
    m_cuerpo->addWidget(m_scroll);
    m_cuerpo->setCurrentIndex(kMecPaginaCarga);
    cuerpo->addWidget(m_cuerpo, 1);
    column->addLayout(cuerpo, 1);

    m_nuevo = new QPushButton(Iconos::icon(Icono::AgregarPersona, 20, Qt::white), u"Nuevo Mecánico"_s, this);
    m_nuevo->setObjectName(u"btnNuevoMecanico"_s);
    m_nuevo->setCursor(Qt::PointingHandCursor);
    m_nuevo->setStyleSheet(u"QPushButton { background: %1; color: white; border: none; border-radius: 24px; "
                           "padding: 0px 20px; min-height: 48px; font-size: 14px; font-weight: 800; }"_s.arg(
                               kMecVerde.name()));
    connect(m_nuevo, &QPushButton::clicked, this, [this] { _abrirFormulario(); });

    // The first load waits for the event loop, so it starts after the constructor has finished.
    QTimer::singleShot(0, this, &MecanicosListScreen::_cargarMecanicos);
}

// The floating button belongs to no layout and has to be moved by hand on each resize.
// `_colocar(false)` rebuilds the grid only if the new width changes the number of columns.
void MecanicosListScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _colocarBoton();
    _colocarBanner();
    if (!m_tarjetas.isEmpty())
        _colocar(false);
}

void MecanicosListScreen::_colocarBoton()
{
    // The size has to be settled first because the position is computed from it: a button 200 wide
    // on a screen 800 wide goes to x = 580, 20 pixels from the edge.
    m_nuevo->adjustSize();
    m_nuevo->move(width() - m_nuevo->width() - 20, height() - m_nuevo->height() - 20);
    m_nuevo->raise();
}

int MecanicosListScreen::_anchoDisponible() const
{
    // The body's width stands for the list's: the layout may not have run yet after a resize.
    return width() - 2 * kMecMargen;
}

// Starts a load with the current filters and shows the indicator until it answers. The loader may
// answer at once or later; the generation number and the guarded pointer cover the second case.
void MecanicosListScreen::_cargarMecanicos()
{
    ++m_cargas;
    // Each load keeps its own number. If load 5 is still running when a keystroke starts load 6,
    // the answer to 5 finds `m_generacion` at 6 and is ignored.
    const quint64 generacion = ++m_generacion;
    _loading = true;
    m_cuerpo->setCurrentIndex(kMecPaginaCarga);
    const ListasTaller::FiltroMecanicos filtro{_verInactivos, _filtroNivel, _searchCtrl->text()};
    // The answer may come after the screen is gone; the pointer is then null and both callbacks do
    // nothing.
    QPointer<MecanicosListScreen> yo(this);
    m_cargador(
        filtro,
        [yo, generacion](const Rows &rows) {
            // A load that ends after a newer one started is dropped.
            if (yo && generacion == yo->m_generacion)
                yo->_mostrar(rows);
        },
        [yo, generacion](const QString &motivo) {
            // An outdated failure is dropped as well, so no error appears for a search that has
            // already been replaced.
            if (!yo || generacion != yo->m_generacion)
                return;
            // The list stays as it was; before any load worked, the indicator stays.
            SnackBar::show(yo, u"Error al cargar mecánicos: "_s + motivo, AppTheme::error());
            if (yo->m_cargado) {
                yo->_loading = false;
                yo->m_cuerpo->setCurrentIndex(yo->_mecanicos.isEmpty() ? kMecPaginaVacia : kMecPaginaLista);
            }
        });
}

// Matches the new rows against the cached cards by id, keeps `m_tarjetas` in the order of the
// rows, and lays the grid out again only if that list of cards changed.
void MecanicosListScreen::_mostrar(const Rows &rows)
{
    _mecanicos = rows;
    _loading = false;
    m_cargado = true;
    // A card whose row is unchanged since it was built is shown again instead of rebuilt:
    // a keystroke then costs the cards it adds, not all of them. A card of a row that
    // changed is dropped; one filtered out waits hidden.
    const QList<QWidget *> antes = std::exchange(m_tarjetas, {});
    QSet<qint64> mostradas;
    // Painting stays off until the cards are in place, so the steps in between are not drawn. It
    // must be turned on again below, so no return may be added in between.
    m_lienzo->setUpdatesEnabled(false);
    for (const Row &m : std::as_const(_mecanicos)) {
        const qint64 id = rowInt(m, u"id"_s);
        auto it = m_cache.find(id);
        // The whole row is compared, so a change in any column is enough to rebuild the card.
        if (it != m_cache.end() && it->fila != m) {
            m_rejilla->removeWidget(it->tarjeta);
            it->tarjeta->hide();
            // Deletion is deferred, so a card whose own signal led to this reload outlives that
            // call. The old card also still exists while its replacement is built, so their
            // addresses differ and the comparison with `antes` notices the change.
            it->tarjeta->deleteLater();
            m_cache.erase(it);
            // Sends the changed row into the branch below, which builds cards for ids not in the
            // cache.
            it = m_cache.end();
        }
        if (it == m_cache.end())
            it = m_cache.insert(id, {m, _buildMecanicoCard(m, m_lienzo)});
        m_tarjetas << it->tarjeta;
        mostradas.insert(id);
    }
    // `isVisibleTo` asks whether the card itself is hidden, whatever page is showing. `isVisible`
    // would be false for every card here, because the loading page is still in front.
    for (auto it = m_cache.cbegin(); it != m_cache.cend(); ++it)
        if (!mostradas.contains(it.key()) && it->tarjeta->isVisibleTo(m_lienzo)) {
            m_rejilla->removeWidget(it->tarjeta);
            it->tarjeta->hide();
        }
    // The same cards in the same order need no new layout; other cards start again from
    // the first screenful.
    if (m_tarjetas != antes) {
        // The limit goes back to one batch before the grid is refilled; otherwise a new search
        // would lay out as many cards as the previous list had reached.
        m_limite = kTanda;
        _colocar(true);
    }
    m_lienzo->setUpdatesEnabled(true);
    m_cuerpo->setCurrentIndex(_mecanicos.isEmpty() ? kMecPaginaVacia : kMecPaginaLista);
    _colocarBoton();
}

// Fills the grid up to `m_limite`. With `deNuevo`, or when the number of columns changes, it
// empties the grid and starts from the first card; otherwise it appends after the `m_puestas`
// cards already there. A change of columns leaves the limit alone, so cards already reached by
// scrolling stay in the grid.
void MecanicosListScreen::_colocar(bool deNuevo)
{
    const int columnas = _anchoDisponible() > kAnchoDosColumnas ? 2 : 1;
    if (columnas != m_columnas || deNuevo) {
        m_columnas = columnas;
        // Goes backwards because `takeAt` shifts the later items down. What is deleted is the
        // layout item; the card stays alive as a child of `m_lienzo`.
        for (int i = m_rejilla->count() - 1; i >= 0; --i)
            delete m_rejilla->takeAt(i);
        m_puestas = 0;
        // Both columns are set each time: going from two to one, the second must lose its stretch
        // or it would go on taking half the width.
        for (int c = 0; c < 2; ++c)
            m_rejilla->setColumnStretch(c, c < columnas ? 1 : 0);
    }
    // Only the cards up to the limit stand in the grid; the rest follow as the list scrolls.
    const int hasta = int(qMin<qsizetype>(m_tarjetas.size(), m_limite));
    // With 10 cards in place and a limit of 20, a list of 14 adds cards 10 to 13.
    for (int i = m_puestas; i < hasta; ++i) {
        QWidget *card = m_tarjetas.at(i);
        // Two columns use one fixed height so that neighbours line up. A single column has to undo
        // both limits, because `setFixedHeight` sets the minimum and the maximum and a reused card
        // may still carry them.
        if (columnas == 2)
            card->setFixedHeight(kAltoTarjeta);
        else {
            card->setMinimumHeight(0);
            card->setMaximumHeight(QWIDGETSIZE_MAX);
        }
        // Card 5 goes to row 2, column 1 with two columns, and to row 5, column 0 with one.
        m_rejilla->addWidget(card, i / columnas, i % columnas, Qt::AlignTop);
        card->show();
    }
    // Reused cards may still be showing from a longer stretch of the list, so those past the limit
    // are hidden here.
    for (int i = hasta; i < m_tarjetas.size(); ++i)
        if (m_tarjetas.at(i)->isVisibleTo(m_lienzo))
            m_tarjetas.at(i)->hide();
    m_puestas = hasta;
}

void MecanicosListScreen::_verMas()
{
    if (m_puestas >= m_tarjetas.size())
        return;
    // The limit may pass the number of cards; `_colocar` caps it, and the test above stops it from
    // growing once all are placed.
    m_limite += kTanda;
    _colocar(false);
}

// Runs a write and turns an exception into a log line, a message on screen and false. `fallo` is
// the start of both texts, so callers end it with a colon and a space.
bool MecanicosListScreen::_escribir(const QString &fallo, const std::function<void()> &escritura)
{
    try {
        escritura();
        return true;
    } catch (const std::exception &e) {
        qWarning().noquote() << fallo << e.what();
        SnackBar::show(this, fallo + mensajeParaUsuario(e), AppTheme::error());
        return false;
    }
}

void MecanicosListScreen::_elegirNivel(const QString &nivel)
{
    // The chosen chip reloads too.
    _filtroNivel = nivel;
    _pintarChips();
    _cargarMecanicos();
}

void MecanicosListScreen::_abrirFormulario(const std::optional<Row> &mecanico)
{
    QPointer<MecanicosListScreen> yo(this);
    // The dialog calls this while it is still open, and a false result keeps it open. Capturing
    // `row` by reference in the inner lambda works because `_escribir` runs it before returning.
    auto *dialogo = new MecanicoFormDialog(this, mecanico, [yo](const Row &row) {
        if (!yo)
            return false;
        return yo->_escribir(u"No se pudo guardar el mecánico: "_s,
                             [&row] { DatabaseHelper::instance().taller().saveMecanico(row); });
    });
    // `open()` returns at once, so the dialog has to delete itself on closing.
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    // The form accepts only after a successful save, so cancelling it causes no reload.
    connect(dialogo, &QDialog::accepted, this, &MecanicosListScreen::_cargarMecanicos);
    dialogo->open();
}

// Asks first and writes nothing if the user declines. A failed write leaves the list as it is,
// with the message from `_escribir`.
void MecanicosListScreen::_eliminarMecanico(const Row &mecanico)
{
    Confirmacion::Pregunta pregunta;
    pregunta.titulo = u"Desactivar Técnico"_s;
    pregunta.texto = u"¿Deseas marcar a \"%1\" como inactivo? No aparecerá para nuevas órdenes pero se conservará "
                     "en el historial de órdenes pasadas."_s.arg(rowText(mecanico, u"nombre"_s));
    pregunta.aceptar = u"Desactivar"_s;
    pregunta.destructiva = true;
    if (!Confirmacion::preguntar(this, pregunta))
        return;
    const qint64 id = rowInt(mecanico, u"id"_s);
    if (_escribir(u"No se pudo desactivar al mecánico: "_s,
                  [id] { DatabaseHelper::instance().taller().deleteMecanico(id); }))
        _cargarMecanicos();
}

// Asks no question, unlike `_eliminarMecanico`. The call passes the id alone, not a wanted state.
void MecanicosListScreen::_reactivarMecanico(const Row &mecanico)
{
    const qint64 id = rowInt(mecanico, u"id"_s);
    if (_escribir(u"No se pudo reactivar al mecánico: "_s,
                  [id] { DatabaseHelper::instance().taller().toggleMecanicoActivo(id); }))
        _cargarMecanicos();
}
