/*
 * Main frame of the app: a stack of tab pages with a sidebar or a bottom bar around it, chosen by
 * width, and a progress view until the configuration is read. The business type held in m_tipo
 * decides the tab list, and a tab's position in that list serves as its index in the bars, in the
 * page stack and in m_seleccionado. Loading the configuration and choosing a tab both end in
 * reconstruir(), which reuses the cached pages but makes new bars. The close request and the exit
 * button share one confirmation before the app quits.
 */
#include "features/home/presentation/main_scaffold.h"

#include "core/database/database_helper.h"
#include "core/navigation/page_stack.h"
#include "core/navigation/solicitud_cierre.h"
#include "core/navigation/transiciones.h"
#include "core/services/auth_zr_service.h"
#include "core/services/key_value_store.h"
#include "core/theme/app_theme.h"
#include "core/widgets/circulo_progreso.h"
#include "core/widgets/confirmacion.h"
#include "features/auth/presentation/desbloqueo_negocio_screen.h"
#include "features/configuracion/presentation/manual_usuario_screen.h"
#include "features/cotizaciones/presentation/cotizaciones_list_screen.h"
#include "features/home/presentation/home_screen.h"
#include "features/home/presentation/reportes_menu_screen.h"
#include "features/inventario/presentation/inventario_menu_screen.h"
#include "features/servicios/presentation/servicios_menu_screen.h"
#include "features/tienda_pos/presentation/ventas_cotizaciones_menu_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace {
// A clickable row of the sidebar or an item of the bottom bar.
class ShellBoton : public QToolButton {
public:
    using QToolButton::QToolButton;
};

// The font is set with setFont and the colour through the style sheet. color.name() has the form
// #rrggbb, so any transparency in the colour is dropped. The parent owns the label.
QLabel *shellTexto(const QString &text, double size, int weight, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(AppTheme::fuente(size, weight));
    label->setStyleSheet(u"color: %1; background: transparent; border: none;"_s.arg(color.name()));
    return label;
}

// Any value other than the two tested, an empty one included, gets the combined wording.
// shellModo, shellIconoTipo and _getNavItems split the type the same way, so a new type has to be
// added to all four or the header and the tabs will disagree.
QString shellTitulo(const QString &tipo)
{
    if (tipo == u"taller"_s)
        return u"Ravelto Taller"_s;
    if (tipo == u"tienda"_s)
        return u"Ravelto Tienda"_s;
    return u"Ravelto Taller & Tienda"_s;
}

QString shellModo(const QString &tipo)
{
    if (tipo == u"taller"_s)
        return u"Modo TALLER MECÁNICO"_s;
    if (tipo == u"tienda"_s)
        return u"Modo TIENDA / MOSTRADOR"_s;
    return u"Modo TALLER + TIENDA"_s;
}

Icono shellIconoTipo(const QString &tipo)
{
    if (tipo == u"taller"_s)
        return Icono::Moto;
    if (tipo == u"tienda"_s)
        return Icono::Tienda;
    return Icono::Tablero;
}
} // namespace

// Builds the fixed skeleton only. The pages and both bars depend on the business type, so they are
// left to reconstruir(), which first runs once the configuration has been read or has failed to
// load.
MainScaffold::MainScaffold(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"mainScaffold"_s);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"#mainScaffold { background: %1; }"_s.arg(AppTheme::fondoPagina().name()));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_cargandoVista = new QWidget(this);
    auto *loading = new QVBoxLayout(m_cargandoVista);
    loading->addWidget(new CirculoProgreso(36, m_cargandoVista), 0, Qt::AlignCenter);
    outer->addWidget(m_cargandoVista);

    m_contenido = new QWidget(this);
    auto *row = new QHBoxLayout(m_contenido);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // This layout and m_bottomSlot stay empty here and just hold a place, so that each newly built
    // bar lands at the left edge or under the pages without the rest of the layout being touched.
    m_sidebarSlot = new QVBoxLayout;
    m_sidebarSlot->setContentsMargins(0, 0, 0, 0);
    row->addLayout(m_sidebarSlot);
    auto *right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    m_paginas = new QStackedWidget(m_contenido);
    m_paginas->setObjectName(u"paginasShell"_s);
    right->addWidget(m_paginas, 1);
    m_bottomSlot = new QVBoxLayout;
    m_bottomSlot->setContentsMargins(0, 0, 0, 0);
    right->addLayout(m_bottomSlot);
    row->addLayout(right, 1);
    // Hidden until reconstruir() swaps it with the progress view; both sit in the same outer
    // layout.
    m_contenido->hide();
    outer->addWidget(m_contenido);

    // Loaded right after the first frame, so the progress shows while the database opens.
    QTimer::singleShot(0, this, &MainScaffold::_loadConfig);
    m_cierre = new SolicitudCierre(this, [this] { _atenderSolicitudDeCierre(); });
}

void MainScaffold::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Done on show rather than in the constructor, because window() gives the real top-level
    // window only once this widget has been placed in it. It runs again on every later show.
    m_cierre->vigilar(window());
}

void MainScaffold::_atenderSolicitudDeCierre()
{
    // A second request while the question is up is the same request.
    if (m_preguntandoSalida)
        return;
    // Stays set from here until the question has been answered, which includes the wait for the
    // timer below, so requests arriving in between are dropped.
    m_preguntandoSalida = true;
    SolicitudCierre::cerrarDialogos(window());
    // Asked once the closed dialogs' own event loops have ended.
    QTimer::singleShot(0, this, [this] {
        _confirmarSalirDelSistema();
        m_preguntandoSalida = false;
    });
}

// Reads the business type and name, then rebuilds the shell. It runs once at startup and again
// whenever the home page calls the second callback it was given. Each value is taken from the
// database first, then from the key-value store, and last from the literal default.
void MainScaffold::_loadConfig()
{
    // Becomes null if the scaffold is destroyed, so it is tested after the read and before any
    // member is touched.
    QPointer<MainScaffold> self(this);
    QString tipo;
    QString nombre;
    try {
        const Row cfg = DatabaseHelper::instance().getConfiguracion();
        const auto &store = KeyValueStore::instance();
        tipo = rowText(cfg, u"tipo_negocio"_s);
        nombre = rowText(cfg, u"nombre_negocio"_s);
        if (tipo.isEmpty())
            tipo = store.getString(u"tipo_negocio"_s, u"taller"_s);
        if (nombre.isEmpty())
            nombre = store.getString(u"nombre_negocio"_s, u"Mi Negocio"_s);
    } catch (const std::exception &error) {
        // After a failed read m_tipo and m_nombre keep what they had, and the shell is still
        // built, so the user isn't left on the progress view.
        qWarning("No se pudo leer la configuración: %s", error.what());
        if (self) {
            m_cargando = false;
            reconstruir();
        }
        return;
    }
    if (!self)
        return;
    // The members are assigned only after both values were read, so an exception halfway can't
    // leave a new type next to an old name. _getNavItems() below depends on m_tipo being set
    // already.
    m_tipo = tipo;
    m_nombre = nombre;
    m_cargando = false;
    const auto tabs = _getNavItems();
    // The selection is a position, not a key. Going from taller with five tabs to tienda with
    // four, position 4 falls back to 0, while position 1 is kept and now means ventas instead of
    // servicio.
    if (m_seleccionado >= tabs.size())
        m_seleccionado = 0;
    reconstruir();
}

// Returns the cached page for a key or makes it on first use. A new page has no parent here; it
// gets one when reconstruir() adds it to the stack.
QWidget *MainScaffold::pageFor(const QString &key)
{
    if (key == u"reportes"_s && m_pages.value(key) && m_tipoDeReportes != m_tipo) {
        // The reports menu is made with the current business type.
        m_pages.value(key)->deleteLater();
        // Removed from the cache at once, so the lookup below misses and a new menu is made, while
        // the old widget lives until the event loop deletes it.
        m_pages.remove(key);
    }
    if (QWidget *page = m_pages.value(key))
        return page;
    QWidget *page = nullptr;
    if (key == u"inicio"_s) {
        // The home page gets two ways back into the shell: one to jump to a tab by index or key,
        // the other to reload the type and name.
        m_home = new HomeScreen(
            m_tipo, m_nombre, [this](const QVariant &tab) { _onTabTapped(tab); }, [this] { _loadConfig(); });
        page = m_home;
    } else if (key == u"servicio"_s) {
        page = new ServiciosMenuScreen;
    } else if (key == u"cotizaciones"_s) {
        page = new CotizacionesListScreen;
    } else if (key == u"inventario"_s) {
        page = new InventarioMenuScreen;
    } else if (key == u"ventas"_s) {
        page = new VentasCotizacionesMenuScreen;
    } else {
        // Every key without a branch of its own ends up here, so a new tab needs a branch above as
        // well as an entry in _getNavItems().
        page = new ReportesMenuScreen(m_tipo);
        // Remembers the type the menu was made with, which is what the test at the top compares on
        // the next call.
        m_tipoDeReportes = m_tipo;
    }
    m_pages.insert(key, page);
    return page;
}

// Computes the tab list afresh from m_tipo on each call, so it can't go stale after a type change.
// The page pointers are null here; reconstruir() fills them in its own copy.
QList<_NavItemConfig> MainScaffold::_getNavItems()
{
    QStringList keys;
    if (m_tipo == u"taller"_s)
        keys = {u"inicio"_s, u"servicio"_s, u"cotizaciones"_s, u"inventario"_s, u"reportes"_s};
    else if (m_tipo == u"tienda"_s)
        keys = {u"inicio"_s, u"ventas"_s, u"inventario"_s, u"reportes"_s};
    else
        keys = {u"inicio"_s, u"ventas"_s, u"servicio"_s, u"inventario"_s, u"reportes"_s};

    QList<_NavItemConfig> tabs;
    for (const QString &key : std::as_const(keys)) {
        // The keys come from the lists above, and whatever matches no branch is labelled as
        // reports.
        if (key == u"inicio"_s)
            tabs.append({key, u"Inicio"_s, Icono::Inicio, Icono::Inicio, nullptr});
        else if (key == u"servicio"_s)
            tabs.append({key, u"Servicio"_s, Icono::Moto, Icono::Moto, nullptr});
        else if (key == u"cotizaciones"_s)
            tabs.append({key, u"Cotizaciones"_s, Icono::Cotizacion, Icono::Cotizacion, nullptr});
        else if (key == u"inventario"_s)
            tabs.append({key, u"Inventario"_s, Icono::Inventario, Icono::Inventario, nullptr});
        else if (key == u"ventas"_s)
            tabs.append({key, m_tipo == u"tienda"_s ? u"Ventas"_s : u"Venta/Cotizaciones"_s, Icono::PuntoDeVenta,
                         Icono::PuntoDeVenta, nullptr});
        else
            tabs.append({key, u"Reportes"_s, Icono::Grafica, Icono::Grafica, nullptr});
    }
    return tabs;
}

// Brings the whole content area in line with m_tipo, m_nombre and m_seleccionado. It can be called
// any number of times: pages are kept as long as their tab exists, while both bars are replaced on
// each call.
void MainScaffold::reconstruir()
{
    m_cargandoVista->hide();
    m_contenido->show();
    QList<_NavItemConfig> tabs = _getNavItems();

    // Pages of every tab are made together and kept; only the selected one shows.
    QSet<QWidget *> wanted;
    for (auto &tab : tabs) {
        tab.page = pageFor(tab.key);
        wanted.insert(tab.page);
    }
    // Drops pages whose tab is gone, along with entries whose pointer is null. From taller to
    // tienda, servicio and cotizaciones are deleted, while inicio and inventario survive with
    // their state.
    for (auto it = m_pages.begin(); it != m_pages.end();) {
        if (!it.value() || !wanted.contains(it.value())) {
            if (it.value())
                it.value()->deleteLater();
            it = m_pages.erase(it);
        } else {
            ++it;
        }
    }
    // removeWidget() detaches a page without deleting it. Emptying the stack and refilling it in
    // tab order keeps the stack index equal to the tab index, even when a new page belongs in the
    // middle.
    while (m_paginas->count() > 0)
        m_paginas->removeWidget(m_paginas->widget(0));
    for (const auto &tab : std::as_const(tabs))
        m_paginas->addWidget(tab.page);
    // A cached home page was made with an earlier type and name, so the current ones are handed to
    // it on every rebuild.
    if (m_home)
        m_home->setNegocio(m_tipo, m_nombre);
    const int shown = qBound(0, m_seleccionado, int(tabs.size()) - 1);
    m_paginas->setCurrentIndex(shown);

    // The rebuild may be running inside the click handler of a button in one of these bars, so
    // they must be deleted later; deleting them here would destroy the button while its signal is
    // still being emitted.
    if (m_sidebar)
        m_sidebar->deleteLater();
    if (m_bottomBar)
        m_bottomBar->deleteLater();
    m_sidebar = _buildDesktopSidebar(tabs);
    m_sidebarSlot->addWidget(m_sidebar);
    m_bottomBar = buildBottomBar(tabs);
    m_bottomSlot->addWidget(m_bottomBar);
    aplicarAncho();
}

// Shows exactly one of the two bars. A width equal to kAnchoSidebar already gets the sidebar.
void MainScaffold::aplicarAncho()
{
    // Resize events can arrive before the first rebuild, when neither bar exists yet.
    if (!m_sidebar || !m_bottomBar)
        return;
    const bool ancho = width() >= kAnchoSidebar;
    m_sidebar->setVisible(ancho);
    m_bottomBar->setVisible(!ancho);
}

void MainScaffold::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    aplicarAncho();
}

// Builds a complete sidebar for the current type and selection. Nothing in it is updated
// afterwards; a change of type, name or tab shows up because reconstruir() makes a new one.
QWidget *MainScaffold::_buildDesktopSidebar(const QList<_NavItemConfig> &tabs)
{
    auto *sidebar = new QWidget(m_contenido);
    sidebar->setObjectName(u"sidebar"_s);
    sidebar->setAttribute(Qt::WA_StyledBackground);
    sidebar->setFixedWidth(240);
    sidebar->setStyleSheet(u"#sidebar { background: white; border-right: 1px solid %1; }"_s.arg(AppTheme::lineaFina().name()));
    auto *column = new QVBoxLayout(sidebar);
    column->setContentsMargins(14, 18, 14, 14);
    column->setSpacing(6);

    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    auto *tile = Iconos::etiqueta(shellIconoTipo(m_tipo), 22, Qt::white, sidebar);
    tile->setObjectName(u"iconoTipo"_s);
    tile->setFixedSize(40, 40);
    tile->setStyleSheet(u"background: %1; border-radius: 10px;"_s.arg(AppTheme::primario().name()));
    header->addWidget(tile);
    auto *names = new QVBoxLayout;
    names->setSpacing(0);
    auto *title = shellTexto(shellTitulo(m_tipo), 14, 800, AppTheme::textoPrincipal(), sidebar);
    title->setObjectName(u"tituloSidebar"_s);
    title->setWordWrap(true);
    names->addWidget(title);
    auto *name = shellTexto(QString(), 12, 400, AppTheme::textoSecundario(), sidebar);
    name->setObjectName(u"nombreSidebar"_s);
    // The label is created empty so that its own font can measure the name. The 240 wide sidebar
    // less 28 of margins, the 40 tile and 10 of spacing leaves 162 pixels, so a name cut at 160
    // fits; the tooltip holds it in full.
    name->setText(name->fontMetrics().elidedText(m_nombre, Qt::ElideRight, 160));
    name->setToolTip(m_nombre);
    names->addWidget(name);
    header->addLayout(names, 1);
    column->addLayout(header);
    column->addSpacing(12);

    auto *divider = new QFrame(sidebar);
    divider->setFixedHeight(1);
    divider->setStyleSheet(u"background: %1;"_s.arg(AppTheme::lineaFina().name()));
    column->addWidget(divider);
    column->addSpacing(8);
    auto *caption = shellTexto(u"MENÚ"_s, 11, 700, AppTheme::textoSugerencia(), sidebar);
    column->addWidget(caption);

    // The entries fill the free height and scroll when the window is short.
    auto *scroll = new QScrollArea(sidebar);
    scroll->setObjectName(u"scrollTabs"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(u"#scrollTabs, #listaTabs { background: transparent; }"_s);
    // Made without a parent because setWidget() below hands it over to the scroll area.
    auto *list = new QWidget;
    list->setObjectName(u"listaTabs"_s);
    auto *entries = new QVBoxLayout(list);
    entries->setContentsMargins(0, 4, 0, 4);
    entries->setSpacing(4);
    // The same clamp as in reconstruir(), so the highlighted entry is the one whose page is
    // showing.
    const int shown = qBound(0, m_seleccionado, int(tabs.size()) - 1);
    for (int i = 0; i < tabs.size(); ++i) {
        const bool selected = i == shown;
        const auto &tab = tabs.at(i);
        auto *entry = new QPushButton(list);
        entry->setObjectName(u"tab_"_s + tab.key);
        entry->setCursor(Qt::PointingHandCursor);
        entry->setCheckable(true);
        entry->setChecked(selected);
        entry->setIcon(Iconos::icon(selected ? tab.selectedIcon : tab.icon, 20,
                                    selected ? AppTheme::primario() : AppTheme::textoSecundario()));
        entry->setIconSize(QSize(20, 20));
        entry->setText(u"  "_s + tab.label);
        entry->setStyleSheet(
            selected ? u"QPushButton { background: %1; color: %2; font-weight: 700; font-size: 14px; text-align: left;"
                       " border: none; border-right: 4px solid %2; border-radius: 10px; min-height: 42px;"
                       " padding: 0px 12px; }"_s.arg(AppTheme::verdeClaro().name(), AppTheme::primario().name())
                     : u"QPushButton { background: transparent; color: %1; font-weight: 400; font-size: 14px;"
                       " text-align: left; border: none; border-radius: 10px; min-height: 42px; padding: 0px 12px; }"
                       "QPushButton:hover { background: %2; }"_s.arg(AppTheme::textoPrincipal().name(), AppTheme::resaltado().name()));
        // The position is captured by value. It stays valid for as long as the button does,
        // because a changed tab list brings a new sidebar.
        connect(entry, &QPushButton::clicked, this, [this, i] { _onTabTapped(i); });
        entries->addWidget(entry);
    }
    entries->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);

    auto *status = new QFrame(sidebar);
    status->setObjectName(u"estadoCatalogo"_s);
    status->setStyleSheet(u"#estadoCatalogo { background: %1; border-radius: 12px; }"_s.arg(AppTheme::verdeClaro().name()));
    auto *statusColumn = new QVBoxLayout(status);
    statusColumn->setContentsMargins(12, 10, 12, 10);
    statusColumn->setSpacing(2);
    auto *ready = shellTexto(u"●  Catálogo Local Listo"_s, 12, 600, AppTheme::secundario(), status);
    statusColumn->addWidget(ready);
    auto *mode = shellTexto(shellModo(m_tipo), 11, 500, AppTheme::textoSecundario(), status);
    mode->setObjectName(u"modoSidebar"_s);
    statusColumn->addWidget(mode);
    column->addWidget(status);
    column->addSpacing(6);

    // Makes a footer button and adds it to the column right away, so the order of the calls below
    // is the order on screen. The button is returned for the caller to connect.
    const auto action = [sidebar, column](const QString &objectName, Icono icono, const QString &text,
                                                 const QString &badge) {
        auto *button = new QPushButton(sidebar);
        button->setObjectName(objectName);
        button->setCursor(Qt::PointingHandCursor);
        button->setIcon(Iconos::icon(icono, 18, AppTheme::textoSecundario()));
        button->setText(u"  "_s + text);
        // The badge sits in a layout inside the button, pushed to the right edge by the stretch,
        // while the button draws its own icon and text on the left. Without a badge no inner
        // layout is made.
        if (!badge.isEmpty()) {
            auto *row = new QHBoxLayout(button);
            row->setContentsMargins(0, 0, 10, 0);
            row->addStretch(1);
            auto *pill = new QLabel(badge, button);
            pill->setObjectName(u"insignia"_s);
            pill->setFont(AppTheme::fuente(9.5, 700));
            pill->setFixedHeight(18);
            pill->setStyleSheet(u"color: %1; background: %2; border-radius: 6px; padding: 0px 6px;"_s.arg(
                AppTheme::primario().name(), AppTheme::verdeClaro().name()));
            row->addWidget(pill, 0, Qt::AlignVCenter);
        }
        button->setStyleSheet(u"QPushButton { background: transparent; color: %1; font-size: 13px; font-weight: 500;"
                              " text-align: left; border: none; border-radius: 10px; min-height: 36px; padding: 0px 12px; }"
                              "QPushButton:hover { background: %2; }"_s.arg(AppTheme::textoPrincipal().name(), AppTheme::resaltado().name()));
        column->addWidget(button);
        return button;
    };
    connect(action(u"btnManual"_s, Icono::Manual, u"Manual de Usuario"_s, u"PDF"_s), &QPushButton::clicked, this,
            &MainScaffold::abrirManual);
    // Without a stored password the lock would shut the owner out: it is not offered then.
    if (AuthZrService::tienePasswordLocal())
        connect(action(u"btnBloquear"_s, Icono::Candado, u"Bloquear Pantalla"_s, QString()), &QPushButton::clicked,
                this, &MainScaffold::bloquearPantalla);
    connect(action(u"btnSalir"_s, Icono::Apagar, u"Salir del Sistema"_s, QString()), &QPushButton::clicked, this,
            &MainScaffold::_confirmarSalirDelSistema);
    return sidebar;
}

// The narrow-window counterpart of the sidebar, made from the same tab list and with the same
// clamp, so both mark the same tab and switching between them on resize needs no rebuild. It
// offers the tabs only, not the manual, lock or exit actions.
QWidget *MainScaffold::buildBottomBar(const QList<_NavItemConfig> &tabs)
{
    auto *bar = new QWidget(m_contenido);
    bar->setObjectName(u"bottomBar"_s);
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(u"#bottomBar { background: white; border-top: 1px solid %1; }"_s.arg(AppTheme::lineaFina().name()));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 6, 4, 6);
    row->setSpacing(0);
    const int shown = qBound(0, m_seleccionado, int(tabs.size()) - 1);
    for (int i = 0; i < tabs.size(); ++i) {
        const bool selected = i == shown;
        const auto &tab = tabs.at(i);
        auto *item = new QToolButton(bar);
        item->setObjectName(u"item_"_s + tab.key);
        item->setCursor(Qt::PointingHandCursor);
        item->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        item->setIcon(Iconos::icon(selected ? tab.selectedIcon : tab.icon, 24,
                                   selected ? AppTheme::primario() : AppTheme::textoSugerencia()));
        item->setIconSize(QSize(24, 24));
        item->setText(tab.label);
        item->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        item->setStyleSheet(u"QToolButton { border: none; background: transparent; color: %1; font-size: 11px;"
                            " font-weight: %2; padding: 2px; }"_s.arg(
                                (selected ? AppTheme::primario() : AppTheme::textoSugerencia()).name())
                                .arg(selected ? 600 : 500));
        connect(item, &QToolButton::clicked, this, [this, i] { _onTabTapped(i); });
        row->addWidget(item);
    }
    return bar;
}

// Accepts a tab position or a tab key: the bars send an int, and the home page can send either.
// With type tienda, "ventas" resolves to 1, while "servicio" isn't in the list and is ignored, as
// are positions out of range and other value types.
void MainScaffold::_onTabTapped(const QVariant &value)
{
    const auto tabs = _getNavItems();
    int index = -1;
    if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong) {
        index = value.toInt();
        if (index < 0 || index >= tabs.size())
            return;
    } else if (value.typeId() == QMetaType::QString) {
        for (int i = 0; i < tabs.size(); ++i) {
            if (tabs.at(i).key == value.toString()) {
                index = i;
                break;
            }
        }
        if (index < 0)
            return;
    } else {
        return;
    }
    // Selecting comes first because it rebuilds the pages; only then is m_home sure to be the page
    // on show.
    seleccionar(index);
    // The home page is cached, so its figures are loaded again each time its tab is chosen, even
    // if it was already showing.
    if (tabs.at(index).key == u"inicio"_s && m_home)
        m_home->_cargarDatosDashboard();
}

// Stores the position without checking it, since _onTabTapped() has done so by then. The rebuild
// clamps it for display but doesn't write the clamped value back.
void MainScaffold::seleccionar(int index)
{
    m_seleccionado = index;
    reconstruir();
}

QString MainScaffold::tabSeleccionada() const
{
    // _getNavItems() isn't declared const although it only reads m_tipo, so the cast changes
    // nothing in the object.
    auto *self = const_cast<MainScaffold *>(this);
    const auto tabs = self->_getNavItems();
    return tabs.isEmpty() ? QString() : tabs.at(qBound(0, m_seleccionado, int(tabs.size()) - 1)).key;
}

QStringList MainScaffold::tabKeys()
{
    QStringList keys;
    for (const auto &tab : _getNavItems())
        keys << tab.key;
    return keys;
}

QStringList MainScaffold::tabLabels()
{
    QStringList labels;
    for (const auto &tab : _getNavItems())
        labels << tab.label;
    return labels;
}

bool MainScaffold::sidebarVisible() const
{
    // isHidden() reports the bar's own flag as set by aplicarAncho(), whereas isVisible() would
    // also be false whenever a parent or the window isn't shown.
    return m_sidebar && !m_sidebar->isHidden();
}

bool MainScaffold::bottomBarVisible() const
{
    return m_bottomBar && !m_bottomBar->isHidden();
}

bool MainScaffold::bloqueoOfrecido() const
{
    // Looks for the button itself, so the answer reflects whether a password existed when the
    // sidebar was last built, not whether one exists now.
    return m_sidebar && m_sidebar->findChild<QPushButton *>(u"btnBloquear"_s);
}

QWidget *MainScaffold::paginaActual() const
{
    // Null until the first rebuild has filled the stack.
    return m_paginas->currentWidget();
}

void MainScaffold::abrirManual()
{
    if (PageStack *stack = PageStack::of(this))
        stack->push(new ManualUsuarioScreen, this);
}

void MainScaffold::bloquearPantalla()
{
    // Asked again at the time of the call, because the button was put there at the last rebuild
    // and the password may have been removed since.
    if (!AuthZrService::tienePasswordLocal())
        return;
    if (PageStack *stack = PageStack::of(this))
        stack->replace(new DesbloqueoNegocioScreen);
}

// Reached from the sidebar button and from the window's close request. It waits for the answer,
// which is why the close request can clear its flag right after this returns.
void MainScaffold::_confirmarSalirDelSistema()
{
    Confirmacion::Pregunta pregunta;
    pregunta.titulo = u"¿Salir del Sistema?"_s;
    pregunta.texto = u"La aplicación se cerrará en este momento."_s;
    pregunta.aceptar = u"Sí, Salir"_s;
    pregunta.icono = Iconos::glifo(Icono::Apagar);
    if (Confirmacion::preguntar(this, pregunta))
        Transiciones::salirDelSistema(0);
}

HomeScreen *MainScaffold::dashboard() const
{
    // Null until the first rebuild has made the home page.
    return m_home.data();
}
