/*
 * Builds the workshop hub and routes a tap on each card to its screen. items() is the single
 * description of the cards: the constructor lays the grid out from it, and _pintarInsignia()
 * builds it again to take the first card's badge text and colour. The count travels from
 * ListasTaller into _ordenesActivas, through items() and onto m_insignia, so a change of the count
 * shows once the badge is painted again. Ten cards go through abrir(); the order list has its own
 * route because the count must be read again on return, and the cash cut opens as a dialog over
 * the hub.
 */
#include "features/servicios/presentation/servicios_menu_screen.h"

#include "database/db_error.h"
#include "features/clientes/presentation/clientes_list_screen.h"
#include "features/comisiones/presentation/comisiones_screen.h"
#include "features/configuracion/presentation/configuracion_general_screen.h"
#include "features/creditos/presentation/creditos_cuentas_screen.h"
#include "features/home/presentation/reportes_menu_screen.h"
#include "features/inventario/presentation/inventario_menu_screen.h"
#include "features/servicios/presentation/calendario_servicios_screen.h"
#include "features/servicios/presentation/herramientas_inventario_screen.h"
#include "features/servicios/presentation/mecanicos_list_screen.h"
#include "features/servicios/presentation/ordenes_trabajo_list_screen.h"
#include "features/servicios/presentation/vehiculos_historial_screen.h"
#include "features/servicios/services/listas_taller.h"
#include "features/tienda_pos/presentation/corte_caja_dialog.h"
#include "navigation/page_stack.h"
#include "theme/app_theme.h"
#include "widgets/app_bar.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/pagina_desplazable.h"
#include "widgets/ravelto_logo.h"
#include "widgets/snack_bar.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
// Badge colours: the order count switches between the two, the cash card stays on the green one.
const QColor kMenuVerde(0x15, 0x80, 0x3D);
const QColor kMenuRojo(0xDC, 0x26, 0x26);
} // namespace

ServiciosMenuScreen::ServiciosMenuScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"serviciosMenuScreen"_s);
    // A QWidget subclass does not draw a style sheet background by itself; this attribute makes it
    // do so.
    setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new AppBar(u"Servicio"_s, this));

    const PaginaDesplazable pagina = paginaDesplazable(this, u"MenuServicios"_s, MenuTarjetas::kAnchoMaximo);
    QWidget *contenido = pagina.columna;
    QVBoxLayout *v = pagina.contenido;
    v->setSpacing(16);

    auto *cabecera = new QFrame(contenido);
    cabecera->setObjectName(u"cabeceraMenuServicios"_s);
    // The selector names this one frame. QLabel derives from QFrame, so a plain QFrame rule would
    // put the same border and background on every label inside the header.
    cabecera->setStyleSheet(
        u"QFrame#cabeceraMenuServicios { background: %1; border: 1px solid %2; border-radius: 16px; }"_s.arg(
            AppTheme::superficie().name(), AppTheme::lineaFina().name()));
    auto *fila = new QHBoxLayout(cabecera);
    fila->setContentsMargins(16, 14, 16, 14);
    fila->setSpacing(14);
    auto *marco = new QFrame(cabecera);
    marco->setObjectName(u"marcoLogoServicios"_s);
    marco->setFixedSize(48, 48);
    marco->setStyleSheet(u"QFrame#marcoLogoServicios { background: %1; border: none; border-radius: 14px; }"_s.arg(
        AppTheme::verdeClaro().name()));
    auto *centroLogo = new QHBoxLayout(marco);
    centroLogo->setContentsMargins(0, 0, 0, 0);
    centroLogo->addWidget(new RaveltoLogo(30, false, marco), 0, Qt::AlignCenter);
    fila->addWidget(marco, 0, Qt::AlignVCenter);
    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    QLabel *titulo = etiquetaTexto(u"Ravelto Service"_s, 18, 800, AppTheme::textoPrincipal(), cabecera);
    titulo->setObjectName(u"tituloModulo"_s);
    textos->addWidget(titulo);
    textos->addWidget(etiquetaTexto(u"Gestión integral de taller mecánico de motos"_s, 13, 500,
                                    AppTheme::textoSecundario(), cabecera, true));
    fila->addLayout(textos, 1);
    v->addWidget(cabecera);

    // _ordenesActivas is still 0 here, so the first card is created with "0 activas" in green;
    // _cargarConteo() puts the real number on it at the end of the constructor.
    v->addLayout(MenuTarjetas::rejilla(items(), true, contenido));
    v->addStretch();
    column->addWidget(pagina.scroll, 1);

    // The lookup goes by object name, so it has to come after the grid is built and its scroll
    // area is in the layout. It also relies on the orders entry staying first in items().
    QWidget *ordenes = findChild<QWidget *>(u"tarjetaMenu0"_s);
    m_insignia = ordenes->findChild<QLabel *>(u"insigniaMenu"_s);
    // From here on this badge no longer answers to the name shared by the menu badges; later
    // repaints reach it through m_insignia, not by a new search.
    m_insignia->setObjectName(u"insigniaOrdenesActivas"_s);
    _cargarConteo();
}

// Building the list creates no screen: each page is made inside its lambda, when the card is
// tapped, so a repaint can call this freely. The lambdas capture `this` and must not outlive the
// hub. Keep the orders entry at position 0, since the constructor and _pintarInsignia() both take
// the badge from there, and keep its badge set, because the latter dereferences it without a
// check.
QList<TarjetaMenu> ServiciosMenuScreen::items()
{
    const QColor verde = kMenuVerde;
    return {
        {u"Órdenes de trabajo"_s, u"Recepción, diagnóstico y reparaciones"_s, Icono::Portapapeles,
         QColor(0x0B, 0x46, 0x33), u"%1 activas"_s.arg(_ordenesActivas), [this] { abrirOrdenes(); },
         _ordenesActivas > 0 ? kMenuRojo : kMenuVerde},
        {u"Calendario de Citas"_s, u"Agenda y control de horarios"_s, Icono::CalendarioMes, QColor(0x25, 0x63, 0xEB),
         std::nullopt, [this] { abrir(new CalendarioServiciosScreen(false)); }},
        {u"Mecánicos"_s, u"Catálogo, niveles y asignaciones"_s, Icono::Ingeniero, QColor(0x7C, 0x3A, 0xED),
         std::nullopt, [this] { abrir(new MecanicosListScreen); }},
        {u"Clientes"_s, u"Directorio de dueños y contactos"_s, Icono::Persona, QColor(0x02, 0x84, 0xC7), std::nullopt,
         [this] { abrir(new ClientesListScreen(false)); }},
        {u"Inventario"_s, u"Refacciones y consumibles de taller"_s, Icono::Canasta, QColor(0xEA, 0x58, 0x0C),
         std::nullopt, [this] { abrir(new InventarioMenuScreen); }},
        {u"Vehículos"_s, u"Motos registradas, placas y km"_s, Icono::Moto, QColor(0x05, 0x96, 0x69), std::nullopt,
         [this] { abrir(new VehiculosHistorialScreen); }},
        {u"Control de Herramientas"_s, u"Activos, escáneres y bitácora de préstamo a mecánicos"_s,
         Icono::Herramienta, QColor(0x47, 0x55, 0x69), std::nullopt,
         [this] { abrir(new HerramientasInventarioScreen); }},
        {u"Créditos y Cuentas por Cobrar"_s, u"Servicios fiados, abonos de clientes y cobranza por WhatsApp"_s,
         Icono::Billetera, QColor(0x25, 0x63, 0xEB), std::nullopt, [this] { abrir(new CreditosCuentasScreen); }},
        {u"Comisiones de Mecánicos y Vendedores"_s,
         u"Cálculo por mano de obra, reportes térmicos/carta y control con PIN"_s, Icono::Pagos,
         QColor(0x7C, 0x3A, 0xED), std::nullopt, [this] { abrir(new ComisionesScreen); }},
        {u"Corte de Caja del Turno"_s, u"Cerrar turno, arqueo e impresión de corte"_s, Icono::PuntoDeVenta,
         QColor(0xD9, 0x77, 0x06), u"Caja"_s, [this] { abrirCorteCaja(); }, verde},
        {u"Reportes"_s, u"Productividad y mano de obra"_s, Icono::Grafica, QColor(0xDB, 0x27, 0x77), std::nullopt,
         [this] { abrir(new ReportesMenuScreen(u"taller"_s)); }},
        {u"Configuración"_s, u"Tarifas de mano de obra y taller"_s, Icono::Ajustes, QColor(0x47, 0x55, 0x69),
         std::nullopt, [this] { abrir(new ConfiguracionGeneralScreen); }},
    };
}

// Takes charge of `pagina`, which the card's lambda has already created with no parent. With no
// page stack around the hub nobody would own it, so it is deleted here.
void ServiciosMenuScreen::abrir(QWidget *pagina)
{
    PageStack *stack = PageStack::of(this);
    if (!stack) {
        delete pagina;
        return;
    }
    stack->push(pagina, this);
}

// The stack is looked up before the list is created, so the early return leaves nothing to free.
void ServiciosMenuScreen::abrirOrdenes()
{
    PageStack *stack = PageStack::of(this);
    if (!stack)
        return;
    // The count is read again once the list is closed, and only then.
    stack->push(new OrdenesTrabajoListScreen, this, [this](const QVariant &) { _cargarConteo(); });
}

void ServiciosMenuScreen::abrirCorteCaja()
{
    // open() does not wait for the dialog, so the pointer is not kept and the dialog frees itself
    // when it is closed.
    auto *dialogo = new CorteCajaDialog(this);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->open();
}

// A failed read throws before the assignment, so _ordenesActivas keeps its value and the repaint
// below draws the same badge again. At the first read that value is 0.
void ServiciosMenuScreen::_cargarConteo()
{
    try {
        _ordenesActivas = ListasTaller::cargarOrdenesActivas();
    } catch (const std::exception &e) {
        // The badge keeps the count it showed.
        qWarning().noquote() << "Error al cargar órdenes activas:" << e.what();
        SnackBar::show(this, u"Error al cargar órdenes activas: "_s + mensajeParaUsuario(e), AppTheme::error());
    }
    _pintarInsignia();
}

// Takes text and colour from a fresh items(), so the rule for them lives in one place: a count of
// 3 gives "3 activas" in red, 0 gives "0 activas" in green.
void ServiciosMenuScreen::_pintarInsignia()
{
    // Green while none is open, red from one up; the word stays plural.
    const TarjetaMenu primera = items().constFirst();
    MenuTarjetas::pintarInsignia(m_insignia, *primera.insignia, primera.colorInsignia);
    // The card holds the badge text as a property too, so it is renewed together with the label;
    // otherwise the two would disagree after a reload.
    if (QWidget *card = findChild<QWidget *>(u"tarjetaMenu0"_s))
        card->setProperty("insignia", *primera.insignia);
}
