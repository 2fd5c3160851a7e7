/*
 * Shows the counter's menu: a header card and a grid of cards that open the commercial screens and
 * the two cash dialogs. The constructor asks items() for the cards once and hands them to the
 * grid; each card carries the action to run when it is chosen. Screens go through abrir, which
 * pushes them on the page stack that holds this one, while the cash movement and the cash cut open
 * as dialogs over the menu. Pages are created at the tap, so opening the menu builds none of them.
 */
#include "features/tienda_pos/presentation/ventas_cotizaciones_menu_screen.h"

#include "features/clientes/presentation/clientes_list_screen.h"
#include "features/comisiones/presentation/comisiones_screen.h"
#include "features/configuracion/presentation/respaldos_nube_screen.h"
#include "features/cotizaciones/presentation/cotizaciones_list_screen.h"
#include "features/creditos/presentation/creditos_cuentas_screen.h"
#include "features/inventario/presentation/productos_list_screen.h"
#include "features/tienda_pos/presentation/caja_movimiento_dialog.h"
#include "features/tienda_pos/presentation/corte_caja_dialog.h"
#include "features/tienda_pos/presentation/pos_screen.h"
#include "features/tienda_pos/presentation/venta_ticket_servicio.h"
#include "features/tienda_pos/presentation/ventas_historial_screen.h"
#include "navigation/page_stack.h"
#include "theme/app_theme.h"
#include "widgets/app_bar.h"
#include "widgets/pagina_desplazable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;


VentasCotizacionesMenuScreen::VentasCotizacionesMenuScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"ventasCotizacionesMenuScreen"_s);
    // A QWidget subclass does not paint a style sheet background by itself; this attribute makes
    // it do so.
    setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new AppBar(u"Ventas / Cotizaciones"_s, this));

    // The helper returns three handles: the column that parents the widgets, the layout they go
    // into, and the scroll area, which joins the screen's layout at the end.
    const PaginaDesplazable pagina = paginaDesplazable(this, u"MenuVentas"_s, kAnchoMaximo);
    QWidget *contenido = pagina.columna;
    QVBoxLayout *v = pagina.contenido;
    v->setSpacing(16);

    auto *cabecera = new QFrame(contenido);
    cabecera->setObjectName(u"cabeceraMenuVentas"_s);
    // Selected by name so the border and the rounding apply to the header frame and not to the
    // labels in it, which are QFrames as well.
    cabecera->setStyleSheet(
        u"QFrame#cabeceraMenuVentas { background: %1; border: 1px solid %2; border-radius: 16px; }"_s.arg(
            AppTheme::superficie().name(), AppTheme::lineaFina().name()));
    auto *fila = new QHBoxLayout(cabecera);
    fila->setContentsMargins(16, 14, 16, 14);
    fila->setSpacing(14);
    fila->addWidget(Iconos::baldosa(Icono::Tienda, 26, AppTheme::primario(), 48, 14, cabecera));
    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    auto *titulo = new QLabel(u"Módulo Comercial"_s, cabecera);
    titulo->setObjectName(u"tituloModulo"_s);
    titulo->setStyleSheet(AppTheme::css(18, 800, AppTheme::textoPrincipal()) + u" border: none;"_s);
    textos->addWidget(titulo);
    auto *linea = new QLabel(u"Selecciona una opción para gestionar mostrador, cotizaciones o catálogo."_s, cabecera);
    linea->setWordWrap(true);
    linea->setStyleSheet(AppTheme::css(13, 500, AppTheme::textoSecundario()) + u" border: none;"_s);
    textos->addWidget(linea);
    fila->addLayout(textos, 1);
    v->addWidget(cabecera);

    // items() is read here and not again, so a card whose text or action should change later needs
    // the grid rebuilt.
    v->addLayout(MenuTarjetas::rejilla(items(), false, contenido));
    // Keeps the cards together at the top when the window is taller than the grid.
    v->addStretch();
    column->addWidget(pagina.scroll, 1);
}

// The order of this list is the order handed to the grid. Each action captures this screen as a
// plain pointer, so a copy of the list must not be used after the screen is destroyed.
QList<VentasCotizacionesMenuScreen::_MenuItem> VentasCotizacionesMenuScreen::items()
{
    // The optional text of the first five cards. Three others bring a word of their own, and the
    // last two pass no value.
    const auto activo = std::optional<QString>(u"Activo"_s);
    // The point of sale and the sales history go through conTicketsReales before abrir, so their
    // ticket service is in place before they are shown. That service is a child of the page and is
    // destroyed with it.
    return {
        {u"Punto de Venta"_s, u"Cobro rápido en mostrador y escáner"_s, Icono::PuntoDeVenta, QColor(0x0B, 0x46, 0x33),
         activo, [this] { abrir(conTicketsReales(new PosScreen)); }},
        {u"Historial de Ventas"_s, u"Tickets, reimpresión y cancelaciones"_s, Icono::Recibo, QColor(0x05, 0x96, 0x69),
         activo, [this] { abrir(conTicketsReales(new VentasHistorialScreen)); }},
        {u"Cotizaciones"_s, u"Presupuestos de refacciones y mano de obra"_s, Icono::Cotizacion,
         QColor(0x25, 0x63, 0xEB), activo, [this] { abrir(new CotizacionesListScreen); }},
        {u"Clientes"_s, u"Directorio, motocicletas y teléfonos"_s, Icono::Personas, QColor(0x7C, 0x3A, 0xED), activo,
         [this] { abrir(new ClientesListScreen(false)); }},
        {u"Catálogo de Refacciones"_s, u"Consulta de existencias, precios y piezas"_s, Icono::LibroAbierto,
         QColor(0x02, 0x84, 0xC7), activo, [this] { abrir(new ProductosListScreen); }},
        {u"Movimientos de Caja"_s, u"Ingresos, salidas de dinero y catálogo"_s, Icono::Pagos, QColor(0xEA, 0x58, 0x0C),
         std::optional<QString>(u"Caja"_s), [this] { abrirMovimientoCaja(); }},
        {u"Corte de Caja"_s, u"Arqueo del día, cobros y balance de turno"_s, Icono::Billetera, QColor(0xD9, 0x77, 0x06),
         std::optional<QString>(u"Resumen"_s), [this] { abrirCorteCaja(); }},
        {u"Respaldos en la Nube"_s, u"Sincronización en la Nube, auto-corte y restauración en 1 clic"_s,
         Icono::NubeSincronizar, QColor(0x0B, 0x46, 0x33), std::optional<QString>(u"Nube"_s),
         [this] { abrir(new RespaldosNubeScreen); }},
        {u"Créditos y Cuentas por Cobrar"_s, u"Clientes fiados, abonos, límites y cobranza por WhatsApp"_s,
         Icono::Billetera, QColor(0x25, 0x63, 0xEB), std::nullopt,
         [this] { abrir(new CreditosCuentasScreen); }},
        {u"Comisiones de Vendedores y Mecánicos"_s,
         u"Cálculo automatizado, reportes térmicos/carta y control con PIN"_s, Icono::Pagos, QColor(0x7C, 0x3A, 0xED),
         std::nullopt, [this] { abrir(new ComisionesScreen); }},
    };
}

// Takes over a freshly built page that has no parent yet: it is either pushed on the stack or
// destroyed here, so callers must not touch it afterwards.
void VentasCotizacionesMenuScreen::abrir(QWidget *pagina)
{
    PageStack *stack = PageStack::of(this);
    if (!stack) {
        // Without a stack above this screen the page would have no owner, and neither it nor its
        // ticket service would ever be freed.
        delete pagina;
        return;
    }
    stack->push(pagina, this);
}

void VentasCotizacionesMenuScreen::abrirMovimientoCaja()
{
    // From the menu the dialog opens on a withdrawal, as from the cut and the cash book.
    auto *dialogo = new CajaMovimientoDialog(this, u"salida"_s);
    // open() returns at once, so the dialog lives on the heap and frees itself when it closes. No
    // result is collected here.
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->open();
}

// Builds a new dialog at each tap, so one cut leaves no state behind for the next.
void VentasCotizacionesMenuScreen::abrirCorteCaja()
{
    auto *dialogo = new CorteCajaDialog(this);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->open();
}
