/*
 * Shows the workshop's tools in three tabs, catalogue, tools in use and history, under a row of
 * counters. All of it comes from one load, _cargarDatos(), which reads the search text and the two
 * filters and replaces the data in the members. It runs once after construction, then on each
 * change of search or filter, on the refresh button and after each attempt to write. Writes go
 * through _escribir(), which reports a failure and reloads. The dialogs call back through a
 * QPointer, since they outlive the method that opened them.
 */
#include "features/servicios/presentation/herramientas_inventario_screen.h"

#include "database/database_helper.h"
#include "database/db_error.h"
#include "features/creditos/presentation/creditos_tarjetas.h"
#include "features/servicios/presentation/herramientas_dialogos.h"
#include "features/servicios/services/herramientas_inventario.h"
#include "theme/app_theme.h"
#include "widgets/app_bar.h"
#include "widgets/barra_categorias.h"
#include "widgets/campo_busqueda.h"
#include "widgets/circulo_progreso.h"
#include "widgets/confirmacion.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"
#include "widgets/snack_bar.h"
#include "widgets/pagina_desplazable.h"

#include <QActionGroup>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kHerrAnchoContenido = 960;
// Page numbers of m_raiz; they must follow the order in which the constructor adds the loading
// page and the content.
enum { kHerrPaginaCarga, kHerrPaginaContenido };
const QColor kHerrPizarra(0x47, 0x55, 0x69);
const QColor kHerrVerdeEstado(0x05, 0x96, 0x69);
const QColor kHerrAzulEstado(0x25, 0x63, 0xEB);
const QColor kHerrAmbarEstado(0xD9, 0x77, 0x06);
const QColor kHerrChips(0x0B, 0x46, 0x33);
const QString kHerrTodasCategorias = u"Todas"_s;
} // namespace

// Builds the whole screen before any data is read. Until the first load ends the loading page is
// in front, and the refresh and new-tool buttons are hidden.
HerramientasInventarioScreen::HerramientasInventarioScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"herramientasInventarioScreen"_s);
    fondoDePagina(this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBar = new AppBar(u"Inventario de Herramientas"_s, this);
    m_appBar->setBackVisible(true);
    auto *actualizar = new QToolButton(m_appBar);
    actualizar->setObjectName(u"btnActualizarHerramientas"_s);
    actualizar->setToolTip(u"Actualizar"_s);
    actualizar->setAutoRaise(true);
    actualizar->setCursor(Qt::PointingHandCursor);
    actualizar->setIcon(Iconos::icon(Icono::Recargar, 22, AppTheme::textoPrincipal()));
    actualizar->setIconSize(QSize(22, 22));
    // _cargarDatos() shows it again after the first load and finds it by its object name, so the
    // name must be the same in both places.
    actualizar->hide();
    connect(actualizar, &QToolButton::clicked, this, &HerramientasInventarioScreen::_cargarDatos);
    m_appBar->addAction(actualizar);
    column->addWidget(m_appBar);

    m_raiz = new QStackedWidget(this);
    m_raiz->addWidget(paginaCargando(m_raiz, u"cargandoHerramientas"_s));
    auto *contenido = new QWidget(m_raiz);
    auto *centro = new QHBoxLayout(contenido);
    centro->setContentsMargins(12, 0, 12, 0);
    auto *interior = new QWidget(contenido);
    // On a wide window the content stops growing at this width; on a narrow one it fills the space
    // between the side margins.
    interior->setMaximumWidth(kHerrAnchoContenido);
    auto *v = new QVBoxLayout(interior);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(10);
    centro->addWidget(interior, 1);

    m_tabs = new QTabBar(interior);
    m_tabs->setObjectName(u"pestanasHerramientas"_s);
    m_tabs->setExpanding(true);
    m_tabs->setDrawBase(false);
    m_tabs->setElideMode(Qt::ElideRight);
    // The zero is a placeholder that _fijarPestanas() replaces. The order of the tabs must match
    // the order of the pages added to m_paginas below.
    m_tabs->addTab(u"Catálogo (0)"_s);
    m_tabs->addTab(u"En Uso"_s);
    m_tabs->addTab(u"Historial"_s);
    m_tabs->setStyleSheet(u"QTabBar::tab { background: transparent; color: %1; padding: 12px 4px; font-size: 13px; "
                          "font-weight: 700; border: none; border-bottom: 3px solid transparent; } "
                          "QTabBar::tab:selected { color: %2; border-bottom: 3px solid %2; }"_s.arg(
                              AppTheme::textoSecundario().name(), AppTheme::primario().name()));
    v->addWidget(m_tabs);
    v->addWidget(_buildBannerMetricas());

    m_paginas = new QStackedWidget(interior);
    m_paginas->addWidget(_buildTabCatalogo());
    m_paginas->addWidget(_buildTabPrestamosActivos());
    m_paginas->addWidget(_buildTabHistorial());
    // The tab index is used as the page index without any mapping, so a tab added or moved needs
    // the same change in the pages.
    connect(m_tabs, &QTabBar::currentChanged, m_paginas, &QStackedWidget::setCurrentIndex);
    v->addWidget(m_paginas, 1);
    m_raiz->addWidget(contenido);
    m_raiz->setCurrentIndex(kHerrPaginaCarga);
    column->addWidget(m_raiz, 1);

    // The floating button, over the lists at the lower right.
    m_nueva = new QPushButton(Iconos::icon(Icono::Agregar, 20, Qt::white), u"Nueva Herramienta"_s, this);
    // The button is a child of the screen but in no layout, so its size and place are set by hand
    // in resizeEvent() and after the first load.
    m_nueva->setObjectName(u"btnNuevaHerramienta"_s);
    m_nueva->setCursor(Qt::PointingHandCursor);
    m_nueva->setStyleSheet(u"QPushButton { background: %1; color: white; border: none; border-radius: 24px; "
                           "padding: 0px 20px; min-height: 48px; font-size: 14px; font-weight: 800; }"_s.arg(
                               kHerrChips.name()));
    m_nueva->hide();
    // Called without a row, which opens the form for a new tool.
    connect(m_nueva, &QPushButton::clicked, this, [this] { _abrirFormularioHerramienta(); });

    // Runs when control is back in the event loop and not inside the constructor. With this as the
    // context object, the call is dropped if the screen is destroyed first.
    QTimer::singleShot(0, this, &HerramientasInventarioScreen::_cargarDatos);
}

// Keeps the floating button 20 pixels from the right and bottom edges. On a screen of 1000 by 700
// a button of 200 by 48 lands at x 780, y 632. raise() keeps it above the lists it overlaps.
void HerramientasInventarioScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_nueva->adjustSize();
    m_nueva->move(width() - m_nueva->width() - 20, height() - m_nueva->height() - 20);
    m_nueva->raise();
}

// The number label is called "valor" in each cell, so it can be told apart only through the cell's
// own name. _fijarPestanas() looks up the cell first and the label inside it. The cell has no
// parent until the banner's layout takes it.
QWidget *HerramientasInventarioScreen::_buildMetricStat(const QString &nombre, const QString &label,
                                                       const QColor &color)
{
    auto *celda = new QWidget;
    celda->setObjectName(nombre);
    auto *v = new QVBoxLayout(celda);
    v->setContentsMargins(4, 2, 4, 2);
    v->setSpacing(0);
    QLabel *valor = etiquetaTexto(u"0"_s, 20, 800, color, celda);
    valor->setObjectName(u"valor"_s);
    valor->setAlignment(Qt::AlignCenter);
    v->addWidget(valor);
    QLabel *rotulo = etiquetaTexto(label, 11, 600, AppTheme::textoSecundario(), celda);
    rotulo->setAlignment(Qt::AlignCenter);
    v->addWidget(rotulo);
    return celda;
}

QWidget *HerramientasInventarioScreen::_buildMetricDivider()
{
    auto *linea = new QFrame;
    linea->setFixedWidth(1);
    linea->setStyleSheet(u"background: %1; border: none;"_s.arg(AppTheme::lineaFina().name()));
    return linea;
}

// The four cell names are the keys _fijarPestanas() uses to write the counts. A name changed only
// here would leave that counter at zero, because a cell that is not found is skipped.
QWidget *HerramientasInventarioScreen::_buildBannerMetricas()
{
    auto *banner = new QFrame(this);
    banner->setObjectName(u"bannerMetricasHerramientas"_s);
    banner->setStyleSheet(u"QFrame#bannerMetricasHerramientas { background: white; border: 1px solid %1; "
                          "border-radius: 14px; }"_s.arg(AppTheme::lineaFina().name()));
    auto *h = new QHBoxLayout(banner);
    h->setContentsMargins(8, 10, 8, 10);
    h->setSpacing(6);
    h->addWidget(_buildMetricStat(u"metricaTotal"_s, u"Total"_s, kHerrPizarra), 1);
    h->addWidget(_buildMetricDivider());
    h->addWidget(_buildMetricStat(u"metricaDisponibles"_s, u"Disponibles"_s, kHerrVerdeEstado), 1);
    h->addWidget(_buildMetricDivider());
    h->addWidget(_buildMetricStat(u"metricaEnUso"_s, u"En Uso"_s, kHerrAzulEstado), 1);
    h->addWidget(_buildMetricDivider());
    h->addWidget(_buildMetricStat(u"metricaMantenimiento"_s, u"Mantenimiento"_s, kHerrAmbarEstado), 1);
    return banner;
}

QWidget *HerramientasInventarioScreen::_buildTabCatalogo()
{
    auto *pagina = new QWidget(this);
    auto *v = new QVBoxLayout(pagina);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);
    auto *fila = new QHBoxLayout;
    fila->setSpacing(8);
    m_searchCtrl = CampoBusqueda::conLupa(u"buscarHerramientas"_s, u"Buscar por nombre, código o serie..."_s, pagina);
    m_searchCtrl->setProperty("variante", u"busqueda"_s);
    // Each change of the text starts a full load at once, with no delay between keystrokes; the
    // load reads the text from this field itself.
    connect(m_searchCtrl, &QLineEdit::textChanged, this, &HerramientasInventarioScreen::_cargarDatos);
    fila->addWidget(m_searchCtrl, 1);

    m_menuEstado = new QToolButton(pagina);
    m_menuEstado->setObjectName(u"btnFiltroEstado"_s);
    m_menuEstado->setToolTip(u"Filtrar por estado"_s);
    m_menuEstado->setIcon(Iconos::icon(Icono::Filtro, 22, AppTheme::textoPrincipal()));
    m_menuEstado->setIconSize(QSize(22, 22));
    m_menuEstado->setFixedSize(42, 42);
    m_menuEstado->setPopupMode(QToolButton::InstantPopup);
    m_menuEstado->setCursor(Qt::PointingHandCursor);
    m_menuEstado->setStyleSheet(u"QToolButton { background: white; border: 1px solid %1; border-radius: 12px; } "
                                "QToolButton::menu-indicator { image: none; width: 0px; }"_s.arg(
                                    AppTheme::lineaFina().name()));
    auto *menu = new QMenu(m_menuEstado);
    menu->setObjectName(u"menuFiltroEstado"_s);
    // The group is exclusive, as QActionGroup is by default, so the menu shows a single state as
    // chosen.
    auto *grupo = new QActionGroup(menu);
    for (const HerramientasInventario::Opcion &o : HerramientasInventario::filtrosEstado()) {
        QAction *accion = menu->addAction(o.texto);
        accion->setCheckable(true);
        accion->setChecked(o.valor == m_filtroEstado);
        accion->setData(o.valor);
        grupo->addAction(accion);
        // The value is copied into the handler because o is a reference that ends with the loop
        // step. triggered comes from the user's choice and not from setChecked(), so setting the
        // marks in code does not start a load.
        connect(accion, &QAction::triggered, this, [this, valor = o.valor] { _elegirEstado(valor); });
    }
    m_menuEstado->setMenu(menu);
    fila->addWidget(m_menuEstado);
    v->addLayout(fila);

    m_chips = new BarraCategorias(kHerrChips, pagina);
    m_chips->setObjectName(u"chipsCategoriasHerramientas"_s);
    QStringList etiquetas{kHerrTodasCategorias};
    etiquetas += HerramientasInventario::categorias();
    m_chips->ponerCategorias(etiquetas, kHerrTodasCategorias);
    connect(m_chips, &BarraCategorias::elegida, this, [this](const QString &etiqueta) {
        _elegirCategoria(etiqueta == kHerrTodasCategorias ? u"todos"_s : etiqueta);
    });
    v->addWidget(m_chips);

    // The bottom margin given to the list below is 80: the floating button is at least 48 high and
    // sits 20 above the edge, which makes 68 and leaves 12 free.
    m_listaHerramientas = new ListaCreditos(u"listaHerramientas"_s, pagina);
    // Room under the last card for the floating button.
    if (QLayout *lienzo = m_listaHerramientas->widget()->layout())
        lienzo->setContentsMargins(0, 4, 4, 80);
    v->addWidget(m_listaHerramientas, 1);
    return pagina;
}

void HerramientasInventarioScreen::_elegirEstado(const QString &estado)
{
    // Must be set before _cargarDatos(), which reads the filter from this member.
    m_filtroEstado = estado;
    for (QAction *accion : m_menuEstado->menu()->actions())
        accion->setChecked(accion->data().toString() == estado);
    _cargarDatos();
}

void HerramientasInventarioScreen::_elegirCategoria(const QString &categoria)
{
    // The chosen chip reloads too, as any chip does.
    m_filtroCategoria = categoria;
    QStringList etiquetas{kHerrTodasCategorias};
    etiquetas += HerramientasInventario::categorias();
    m_chips->ponerCategorias(etiquetas, categoria == u"todos"_s ? kHerrTodasCategorias : categoria);
    _cargarDatos();
}

// Loads and shows everything in one go, on the calling thread. It may be called at any time after
// construction, and a std::exception does not leave it: the error is logged and shown, and the
// method goes on.
void HerramientasInventarioScreen::_cargarDatos()
{
    // Counts attempts, so a load that fails is included.
    ++m_cargas;
    try {
        // The result goes into a local first. If the query throws, none of the members has been
        // touched and lists, counts and mechanics still belong to the same earlier load.
        HerramientasInventario::Carga carga =
            HerramientasInventario::cargar(m_searchCtrl->text(), m_filtroCategoria, m_filtroEstado);
        m_herramientas = std::move(carga.herramientas);
        m_prestamosActivos = std::move(carga.prestamosActivos);
        m_historialPrestamos = std::move(carga.historial);
        m_resumen = carga.resumen;
        m_mecanicos = std::move(carga.mecanicos);
        _mostrarDatos();
    } catch (const std::exception &e) {
        // The lists and counts keep what they showed.
        qWarning().noquote() << "Error al cargar herramientas:" << e.what();
        SnackBar::show(this, u"Error al cargar herramientas: "_s + mensajeParaUsuario(e), AppTheme::error());
    }
    // Done once, after the first attempt, even if it failed. Otherwise an error on opening would
    // leave the user on the loading page, with the refresh button needed for another try still
    // hidden.
    if (m_isLoading) {
        m_isLoading = false;
        m_appBar->setTitle(u"Herramientas y Activos de Taller"_s);
        if (auto *b = m_appBar->findChild<QToolButton *>(u"btnActualizarHerramientas"_s))
            b->show();
        m_raiz->setCurrentIndex(kHerrPaginaContenido);
        m_nueva->show();
        // Sized and placed here too because the button has just become visible, and the next
        // resize event may not come for a long time.
        m_nueva->adjustSize();
        m_nueva->move(width() - m_nueva->width() - 20, height() - m_nueva->height() - 20);
        m_nueva->raise();
        // The first change to the content page must not show the placeholder texts, so the counts
        // are written here from m_resumen; after a failed first load they are the values it
        // started with.
        _fijarPestanas();
    }
}

// Writes the counts of m_resumen into the catalogue tab, the badge of the tab in use and the four
// counters. It reads no data itself, so m_resumen must be up to date before the call.
void HerramientasInventarioScreen::_fijarPestanas()
{
    m_tabs->setTabText(kCatalogo, u"Catálogo (%1)"_s.arg(m_resumen.total));
    const int prestadas = m_resumen.prestadas;
    // The tab bar is the only place where the badge is kept. The result is null when the tab has
    // none, which decides below between making one and reusing it.
    auto *badge = qobject_cast<QLabel *>(m_tabs->tabButton(kEnUso, QTabBar::RightSide));
    if (prestadas <= 0) {
        if (badge) {
            // Taking the badge off the tab only hides it; the label would stay a child of the tab
            // bar, so it is deleted as well. This happens when the last lent tool comes back and
            // the count goes from 1 to 0.
            m_tabs->setTabButton(kEnUso, QTabBar::RightSide, nullptr);
            badge->deleteLater();
        }
    } else {
        if (!badge) {
            badge = new QLabel(m_tabs);
            badge->setObjectName(u"badgeEnUso"_s);
            badge->setFont(AppTheme::fuente(11, 800));
            badge->setAlignment(Qt::AlignCenter);
            // Height and minimum width are equal and the corner radius is half of them, so a
            // single digit sits in a circle and longer numbers stretch it to a pill.
            badge->setFixedHeight(18);
            badge->setMinimumWidth(18);
            badge->setStyleSheet(
                u"color: white; background: %1; border-radius: 9px; padding: 0px 6px;"_s.arg(kHerrAzulEstado.name()));
            m_tabs->setTabButton(kEnUso, QTabBar::RightSide, badge);
        }
        badge->setText(QString::number(prestadas));
        // The label is reused from load to load, so its width must be worked out again when the
        // number gets longer, as from 9 to 10.
        badge->adjustSize();
    }
    const QList<QPair<QString, int>> metricas{{u"metricaTotal"_s, m_resumen.total},
                                              {u"metricaDisponibles"_s, m_resumen.disponibles},
                                              {u"metricaEnUso"_s, m_resumen.prestadas},
                                              {u"metricaMantenimiento"_s, m_resumen.mantenimiento}};
    for (const auto &[nombre, n] : metricas) {
        if (auto *celda = findChild<QWidget *>(nombre))
            celda->findChild<QLabel *>(u"valor"_s)->setText(QString::number(n));
    }
}

// The common path for changes to the store. It runs the given write at once, turns a
// std::exception into a log line and a message that starts with fallo, and reloads in both cases.
// The result speaks of the write alone: a reload that fails reports itself and does not turn true
// into false.
bool HerramientasInventarioScreen::_escribir(const QString &fallo, const std::function<void()> &escritura)
{
    bool bien = false;
    try {
        escritura();
        // Reached only if the write did not throw, which is the sole sign of success here.
        bien = true;
    } catch (const std::exception &e) {
        qWarning().noquote() << fallo << e.what();
        SnackBar::show(this, fallo + mensajeParaUsuario(e), AppTheme::error());
    }
    // Either way the lists show the store as it now is.
    _cargarDatos();
    return bien;
}

// Opens the form without waiting for it; the saving happens later in the callback. Its result goes
// back to the dialog, which closes on true and stays open with the typed text on false.
void HerramientasInventarioScreen::_abrirFormularioHerramienta(const std::optional<Row> &herramienta)
{
    QPointer<HerramientasInventarioScreen> yo(this);
    auto *dialogo = new HerramientaFormDialog(this, herramienta, [yo](const Row &row) {
        // The pointer turns null if the screen is destroyed. False then tells the form that
        // nothing was saved.
        if (!yo)
            return false;
        // Capturing row by reference is fine because _escribir() runs the write before it returns.
        return yo->_escribir(u"No se pudo guardar la herramienta: "_s,
                             [&row] { DatabaseHelper::instance().taller().saveHerramienta(row); });
    });
    // open() returns at once and no pointer to the dialog is kept, so the dialog has to delete
    // itself when it closes.
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->open();
}

void HerramientasInventarioScreen::_confirmarEliminarHerramienta(const Row &herramienta)
{
    Confirmacion::Pregunta pregunta;
    pregunta.titulo = u"Eliminar Herramienta"_s;
    pregunta.texto = u"¿Deseas eliminar permanentemente \"%1\" del inventario de herramientas?"_s.arg(
        rowText(herramienta, u"nombre"_s));
    pregunta.aceptar = u"Eliminar"_s;
    pregunta.destructiva = true;
    // Waits for the answer; anything but acceptance returns before the store is touched.
    if (!Confirmacion::preguntar(this, pregunta))
        return;
    // The id is copied out of the row before the write, so the reload that follows may replace the
    // lists without affecting it.
    const qint64 id = rowInt(herramienta, u"id"_s);
    _escribir(u"No se pudo eliminar la herramienta: "_s,
              [id] { DatabaseHelper::instance().taller().deleteHerramienta(id); });
}

void HerramientasInventarioScreen::_marcarDisponible(const Row &herramienta)
{
    const qint64 id = rowInt(herramienta, u"id"_s);
    // Writes without asking first. The success message appears only if the write worked; on
    // failure _escribir() has already shown its own.
    if (_escribir(u"No se pudo marcar como disponible: "_s,
                  [id] { DatabaseHelper::instance().taller().marcarHerramientaDisponible(id); }))
        SnackBar::show(this, u"Herramienta disponible de nuevo"_s, kHerrVerdeEstado);
}

void HerramientasInventarioScreen::_abrirModalPrestar(const Row &herramienta)
{
    // The callback keeps the id and not the row, because the lists may be reloaded while the
    // dialog is open and the reference would no longer be good.
    const qint64 id = rowInt(herramienta, u"id"_s);
    QPointer<HerramientasInventarioScreen> yo(this);
    auto *dialogo = new PrestarHerramientaDialog(
        this, herramienta, m_mecanicos,
        [yo, id](qint64 mecanicoId, const QString &mecanico, const QString &notas, const QString &folio) {
            if (!yo)
                return;
            // The dialog has closed by now, so an error shows as a message on this screen. The
            // captures by reference hold because the write runs before _escribir() returns.
            yo->_escribir(u"No se pudo prestar la herramienta: "_s, [&] {
                DatabaseHelper::instance().taller().prestarHerramienta(id, mecanicoId, mecanico, notas, folio);
            });
        });
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->open();
}

void HerramientasInventarioScreen::_abrirModalDevolver(qint64 herramientaId, const QString &nombre,
                                                       qint64 prestamoId)
{
    // Both ids are bound into the callback, since the dialog knows only the tool's name. Closing a
    // loan needs the two of them: the tool that changes condition and the loan that ends.
    QPointer<HerramientasInventarioScreen> yo(this);
    auto *dialogo = new DevolverHerramientaDialog(
        this, nombre, [yo, herramientaId, prestamoId](const QString &condicion, const QString &notas) {
            if (!yo)
                return;
            yo->_escribir(u"No se pudo registrar la devolución: "_s, [&] {
                // Mind the order of the arguments: the two texts alternate with the two ids, so
                // swapping either pair would still compile.
                DatabaseHelper::instance().taller().devolverHerramienta(condicion, herramientaId, notas, prestamoId);
            });
        });
    // As with the other dialogs, it deletes itself on closing because nobody here keeps a pointer
    // to it.
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->open();
}
