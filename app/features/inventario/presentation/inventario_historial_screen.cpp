/*
 * Shows the stock ledger as a searchable list of movements and can reconcile the stock against it.
 * A changed text or chip, a refresh, a retry or a finished reconciliation starts a new numbered
 * search, which reads the ledger stretch by stretch until its page of rows is full or the ledger
 * ends. Further stretches wait behind pending events, so one left over from an older search is
 * known by its number and dropped. The loading flag, the error text, the rows and the searching
 * flag together decide which body is in view, so they are set before that choice is made.
 */
#include "features/inventario/presentation/inventario_historial_screen.h"

#include "core/database/catalogo/catalogo_db.h"
#include "core/database/database_helper.h"
#include "core/database/db_error.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/campo_busqueda.h"
#include "core/widgets/circulo_progreso.h"
#include "core/widgets/confirmacion.h"
#include "core/widgets/etiqueta_texto.h"
#include "core/widgets/iconos.h"
#include "core/widgets/lista_tarjetas.h"
#include "core/widgets/snack_bar.h"
#include "features/inventario/presentation/inventario_historial_tarjeta.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
const QColor kHistorialVioleta(0x7C, 0x3A, 0xED);
const QColor kHistorialRojo(0xDC, 0x26, 0x26);
const QColor kHistorialVerde(0x16, 0xA3, 0x4A);
// Handed to mensajeParaUsuario with each failed ledger read; a failed reconciliation goes without
// it.
const QString kHistorialMotivo = u"No se pudo leer el libro de movimientos."_s;

QToolButton *historialAccion(const QIcon &icono, const QString &tooltip, const QString &nombre, QWidget *parent)
{
    auto *boton = new QToolButton(parent);
    boton->setObjectName(nombre);
    boton->setToolTip(tooltip);
    boton->setIcon(icono);
    boton->setIconSize({22, 22});
    boton->setAutoRaise(true);
    boton->setCursor(Qt::PointingHandCursor);
    return boton;
}

QWidget *historialPanel(const QString &nombre, QWidget *parent)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(nombre);
    return panel;
}
} // namespace

InventarioHistorialScreen::InventarioHistorialScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"inventarioHistorialScreen"_s);
    // A QWidget subclass paints a style sheet background only with this attribute; the object name
    // in the selector keeps the colour off the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"#inventarioHistorialScreen { background: %1; }"_s.arg(AppTheme::fondoPagina().name()));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new AppBar(u"Historial de Movimientos"_s, this);
    bar->setBackVisible(true);
    auto *reconciliar =
        historialAccion(QIcon(Iconos::pixmapPorNombre(u"sync"_s, 22, AppTheme::primario())),
                        u"Reconciliar saldos contra el Ledger"_s, u"btnReconciliar"_s, bar);
    connect(reconciliar, &QToolButton::clicked, this, &InventarioHistorialScreen::_ejecutarReconciliacion);
    bar->addAction(reconciliar);
    auto *refrescar = historialAccion(Iconos::icon(Icono::Recargar, 22, AppTheme::primario()), u"Refrescar"_s,
                                      u"btnRefrescarHistorial"_s, bar);
    connect(refrescar, &QToolButton::clicked, this, &InventarioHistorialScreen::_cargarHistorial);
    bar->addAction(refrescar);
    column->addWidget(bar);

    auto *cabecera = new QWidget(this);
    cabecera->setMaximumWidth(HistorialDelegado::kAnchoMaximo);
    auto *v = new QVBoxLayout(cabecera);
    v->setContentsMargins(16, 14, 16, 6);
    v->setSpacing(10);
    m_busqueda = CampoBusqueda::crear(cabecera);
    m_busqueda->setObjectName(u"txtBuscarMovimiento"_s);
    m_busqueda->setPlaceholderText(u"Buscar por producto, SKU o folio..."_s);
    m_busqueda->addAction(Iconos::icon(Icono::Buscar, 20, AppTheme::textoSecundario()), QLineEdit::LeadingPosition);
    m_busqueda->setClearButtonEnabled(true);
    // Typing reads the database at once through m_modelo, m_lista and m_cuerpo, which are created
    // further down, so nothing may change the text before they exist.
    connect(m_busqueda, &QLineEdit::textChanged, this, &InventarioHistorialScreen::_filtrar);
    v->addWidget(m_busqueda);
    auto *scrollChips = new QScrollArea(cabecera);
    scrollChips->setFrameShape(QFrame::NoFrame);
    scrollChips->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollChips->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollChips->setFixedHeight(46);
    scrollChips->setStyleSheet(u"QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"_s);
    auto *chips = new QWidget;
    auto *fila = new QHBoxLayout(chips);
    fila->setContentsMargins(0, 2, 0, 2);
    fila->setSpacing(8);
    // Holds the row of chips at its natural width, so a narrow window scrolls it sideways instead
    // of squeezing the buttons.
    fila->setSizeConstraint(QLayout::SetFixedSize);
    for (const QString &nombre : HistorialInventario::kChips) {
        auto *chip = new QPushButton(nombre, chips);
        chip->setObjectName(u"chipHistorial"_s);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setFocusPolicy(Qt::NoFocus);
        // The violet look hangs on the dynamic property "seleccionado", which ponerChips sets.
        chip->setStyleSheet(u"QPushButton { background: white; color: %1; border: 1px solid %2; border-radius: 16px; "
                            "min-height: 30px; max-height: 30px; padding: 0px 14px; font-size: 13px; "
                            "font-weight: 600; } QPushButton[seleccionado=\"true\"] { background: %3; color: white; "
                            "border: 1px solid %3; font-weight: 700; }"_s.arg(AppTheme::textoPrincipal().name(),
                                                                             AppTheme::lineaFina().name(),
                                                                             kHistorialVioleta.name()));
        connect(chip, &QPushButton::clicked, this, [this, nombre] { elegirChip(nombre); });
        m_chips << chip;
        fila->addWidget(chip);
    }
    // The chips widget was created without a parent; the scroll area takes ownership of it here.
    scrollChips->setWidget(chips);
    scrollChips->viewport()->setAutoFillBackground(false);
    v->addWidget(scrollChips);
    auto *centro = new QHBoxLayout;
    centro->setContentsMargins(0, 0, 0, 0);
    centro->addWidget(cabecera, 1);
    column->addLayout(centro);

    m_cuerpo = new QStackedWidget(this);
    // Must stay the first page added: mostrar reaches it by index 0, as no member points to it.
    auto *cargando = historialPanel(u"cargandoHistorial"_s, m_cuerpo);
    (new QVBoxLayout(cargando))->addWidget(new CirculoProgreso(36, cargando), 0, Qt::AlignCenter);
    m_cuerpo->addWidget(cargando);

    m_modelo = new HistorialModelo(this);
    // The model's request for more rows ends in cargarMas, which ignores it while a search is
    // still running.
    m_modelo->pedirMas = [this] { cargarMas(); };
    m_lista = new QListView(m_cuerpo);
    m_lista->setObjectName(u"listaMovimientos"_s);
    m_lista->setModel(m_modelo);
    m_lista->setItemDelegate(new HistorialDelegado(*m_modelo, m_lista));
    ListaTarjetas::preparar(m_lista);
    m_lista->setStyleSheet(u"QListView { background: transparent; border: none; padding-top: 4px; }"_s);
    m_lista->viewport()->setAutoFillBackground(false);
    m_cuerpo->addWidget(m_lista);

    m_vacio = historialPanel(u"vacioHistorial"_s, m_cuerpo);
    auto *vacio = new QVBoxLayout(m_vacio);
    vacio->addStretch(1);
    vacio->addWidget(Iconos::etiqueta(Icono::Historial, 72, AppTheme::textoSugerencia(), m_vacio), 0,
                     Qt::AlignHCenter);
    auto *sinMovimientos =
        etiquetaTexto(u"No hay movimientos registrados"_s, 17, 700, AppTheme::textoSecundario(), m_vacio);
    sinMovimientos->setObjectName(u"lblSinMovimientos"_s);
    vacio->addWidget(sinMovimientos, 0, Qt::AlignHCenter);
    vacio->addStretch(2);
    m_cuerpo->addWidget(m_vacio);

    // A read that failed says so in red; it is never shown as an empty ledger.
    m_panelError = historialPanel(u"errorHistorial"_s, m_cuerpo);
    auto *error = new QVBoxLayout(m_panelError);
    error->setContentsMargins(32, 24, 32, 24);
    error->setSpacing(10);
    error->addStretch(1);
    error->addWidget(Iconos::etiqueta(Icono::ErrorContorno, 64, kHistorialRojo, m_panelError), 0, Qt::AlignHCenter);
    auto *tituloError =
        etiquetaTexto(u"No se pudo cargar el historial"_s, 17, 700, kHistorialRojo, m_panelError, true);
    tituloError->setAlignment(Qt::AlignCenter);
    error->addWidget(tituloError);
    // Created without text; avanzar fills it when the first stretch of a search fails.
    m_errorTexto = etiquetaTexto({}, 14, 500, kHistorialRojo, m_panelError, true);
    m_errorTexto->setObjectName(u"lblErrorHistorial"_s);
    m_errorTexto->setAlignment(Qt::AlignCenter);
    error->addWidget(m_errorTexto);
    auto *reintentar = new QPushButton(u"Reintentar"_s, m_panelError);
    reintentar->setObjectName(u"btnReintentarHistorial"_s);
    connect(reintentar, &QPushButton::clicked, this, &InventarioHistorialScreen::_cargarHistorial);
    error->addWidget(reintentar, 0, Qt::AlignHCenter);
    error->addStretch(2);
    m_cuerpo->addWidget(m_panelError);
    column->addWidget(m_cuerpo, 1);

    ponerChips();
    mostrar();
    // Queued, so the first read runs from the event loop after the constructor has returned; until
    // then m_cargando, true from the start, keeps the progress circle in view.
    QMetaObject::invokeMethod(this, &InventarioHistorialScreen::_cargarHistorial, Qt::QueuedConnection);
}

const QList<HistorialInventario::Movimiento> &InventarioHistorialScreen::mostrados() const
{
    return m_modelo->filas();
}

// Read anew for each stretch. Stretches of one search still agree, because a change of text or
// chip starts a new number before the old search can go on.
HistorialInventario::Filtro InventarioHistorialScreen::filtro() const
{
    return {m_busqueda->text(), m_chip};
}

void InventarioHistorialScreen::_cargarHistorial()
{
    // The new number makes any stretch still queued by the previous search return without touching
    // the rows.
    ++m_generacion;
    // Cleared before the read, so that if it throws no position from the previous search is left
    // behind.
    m_siguiente.reset();
    m_objetivo = kPagina;
    avanzar(m_generacion, true);
}

// Reads one stretch, then either queues the next or stops. The first stretch replaces the rows and
// later ones append; both run under the same number.
void InventarioHistorialScreen::avanzar(int generacion, bool primera)
{
    if (generacion != m_generacion)
        return; // a newer search took over
    HistorialInventario::Tramo tramo;
    try {
        // Asks only for the rows still lacking. With a target of 100 and 30 rows in the model, a
        // later stretch asks for 70; a first stretch asks for the full 100, since the model may
        // still hold the previous search's rows. The floor of 1 keeps the request positive.
        tramo = HistorialInventario::tramo(DatabaseHelper::instance().database(), filtro(),
                                           primera ? std::nullopt : m_siguiente, m_ventana,
                                           qMax(1, m_objetivo - int(primera ? 0 : m_modelo->filas().size())));
    } catch (const std::exception &error) {
        // No further stretch is queued after a failure, so the flag must drop or cargarMas would
        // refuse every later request. m_siguiente keeps its value, so a retry resumes at the same
        // place.
        m_buscando = false;
        const QString motivo = mensajeParaUsuario(error, kHistorialMotivo);
        if (primera) {
            m_cargando = false;
            m_error = motivo;
            m_errorTexto->setText(motivo);
            // Rows of the previous search would not match the new filter, so they go; with no more
            // rows announced, cargarMas has nothing to continue.
            m_modelo->poner({}, false);
        } else {
            // The rows shown stay; the next scroll asks again.
            SnackBar::show(this, u"Error al cargar movimientos: "_s + motivo, AppTheme::error());
        }
        mostrar();
        return;
    }
    m_siguiente = tramo.siguiente;
    const bool hayMas = tramo.siguiente.has_value();
    if (primera) {
        m_cargando = false;
        m_error.clear();
        m_modelo->poner(tramo.filas, hayMas);
        m_lista->scrollToTop();
    } else {
        m_modelo->anexar(tramo.filas, hayMas);
    }
    // Short of its page with ledger left: the next stretch after the pending events, so
    // typing goes on meanwhile and the newest text wins.
    m_buscando = hayMas && m_modelo->filas().size() < m_objetivo;
    // Having the screen as context, the timer's call is dropped if the screen is destroyed first.
    // The number is captured by value, so the check at the top compares the search that queued it
    // with the current one.
    if (m_buscando)
        QTimer::singleShot(0, this, [this, generacion] { avanzar(generacion, false); });
    // Comes after m_buscando is settled: with no rows yet, that flag decides between the progress
    // circle and the empty notice.
    mostrar();
}

void InventarioHistorialScreen::cargarMas()
{
    // A second chain of stretches under the same number would pass the check in avanzar, so a
    // running search is left to finish alone.
    if (m_buscando || !m_modelo->hayMas())
        return;
    // Raises the target by one page over what is shown: 100 rows give a target of 200, so the next
    // stretch asks for 100. The number stays, as this continues the same search.
    m_objetivo = int(m_modelo->filas().size()) + kPagina;
    avanzar(m_generacion, false);
}

void InventarioHistorialScreen::_filtrar()
{
    // Each change reads its first page at once, so the rows shown answer the latest text.
    _cargarHistorial();
}

void InventarioHistorialScreen::elegirChip(const QString &chip)
{
    // The chosen chip again costs no new read, and a name outside kChips is ignored.
    if (chip == m_chip || !HistorialInventario::kChips.contains(chip))
        return;
    // Set first, because both calls below read it.
    m_chip = chip;
    ponerChips();
    _filtrar();
}

// Marks the chip whose text equals m_chip, so the button texts must remain the exact entries of
// kChips.
void InventarioHistorialScreen::ponerChips()
{
    for (QPushButton *chip : std::as_const(m_chips)) {
        const bool elegido = chip->text() == m_chip;
        chip->setProperty("seleccionado", elegido);
        // A changed dynamic property does not restyle a widget by itself; unpolish and polish make
        // the style sheet rules apply again.
        chip->style()->unpolish(chip);
        chip->style()->polish(chip);
    }
}

void InventarioHistorialScreen::_ejecutarReconciliacion()
{
    Confirmacion::Pregunta pregunta;
    pregunta.titulo = u"Reconciliar Inventario"_s;
    pregunta.texto = u"Esta función audita y recalcula matemáticamente el stock de todo el catálogo contra el libro "
                     "mayor de movimientos.\n\n¿Deseas ejecutar la verificación ahora?"_s;
    pregunta.aceptar = u"Reconciliar Ahora"_s;
    pregunta.icono = Iconos::glifo(Icono::NubeSincronizar);
    if (!Confirmacion::preguntar(this, pregunta))
        return;
    m_cargando = true;
    mostrar();
    // Becomes null if the screen is destroyed during the reconciliation, and the check after it
    // then returns before any member is touched.
    QPointer<InventarioHistorialScreen> yo(this);
    QString fallo;
    try {
        DatabaseHelper::instance().catalogo().reconciliarStock();
    } catch (const std::exception &error) {
        // Kept rather than shown here, so the reload comes first and the message appears over the
        // current rows.
        fallo = mensajeParaUsuario(error);
    }
    if (!yo)
        return;
    // Runs after a failure too: its first stretch is what clears m_cargando, and without it the
    // progress circle would stay.
    _cargarHistorial();
    // Told only once the store has committed.
    if (!fallo.isEmpty())
        SnackBar::show(this, u"Error al reconciliar inventario: "_s + fallo, AppTheme::error());
    else
        SnackBar::show(this, u"✓ Saldos 100% verificados y reconciliados con el libro mayor."_s, kHistorialVerde,
                       4000);
}

QString InventarioHistorialScreen::cuerpoVisible() const
{
    const QWidget *actual = m_cuerpo->currentWidget();
    if (actual == m_lista)
        return u"lista"_s;
    if (actual == m_vacio)
        return u"vacio"_s;
    if (actual == m_panelError)
        return u"error"_s;
    // What remains is the loading page, which has no member to compare with.
    return u"cargando"_s;
}

// The order matters. A failed first read also empties the model, so the error is tested before the
// empty case. An empty model during a search shows the progress circle, because a later stretch
// may still find rows.
void InventarioHistorialScreen::mostrar()
{
    if (m_cargando)
        m_cuerpo->setCurrentIndex(0);
    else if (!m_error.isEmpty())
        m_cuerpo->setCurrentWidget(m_panelError);
    else if (m_modelo->filas().isEmpty())
        m_cuerpo->setCurrentWidget(m_buscando ? m_cuerpo->widget(0) : m_vacio);
    else
        m_cuerpo->setCurrentWidget(m_lista);
}
