// The sale screen's charge: the payment sheet, the sale transaction and its result, with
// the ticket's printing and sending (kept apart from the catalogue and the cart).
#include "database/database_helper.h"
#include "database/db_error.h"
#include "database/ventas/ventas_db.h"
#include "features/tienda_pos/presentation/pos_cobro_sheet.h"
#include "features/tienda_pos/presentation/pos_screen.h"
#include "features/tienda_pos/presentation/venta_exitosa_dialog.h"
#include "features/tienda_pos/services/venta_ticket_acciones.h"
#include "theme/app_theme.h"
#include "widgets/iconos.h"
#include "widgets/snack_bar.h"

#include <QDebug>
#include <QLineEdit>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

// Takes a cart from the payment sheet to a stored sale and then to its ticket. _mostrarModalCobro
// copies totals and customer into the sheet, whose confirm callback hands the payment to
// _finalizarVenta. That method copies what the ticket needs out of m_estado, registers the sale
// and then resets the state, so the copying must stay ahead of the reset. Printing and WhatsApp
// come last and work on the copied ticket, so a failure there leaves the stored sale as it is.
// Callbacks reach the screen and the success dialog through QPointer guards, because either may be
// gone when they run.
void PosScreen::_mostrarModalCobro()
{
    if (m_estado.carrito().vacio() || (m_hojaCobro && m_hojaCobro->isVisible()))
        return;
    PosCobroSheet::Datos datos;
    try {
        // Totals are computed before the sheet is created: if they throw, the cashier gets the
        // reason, no sheet opens and the cart is untouched.
        datos.totales = m_estado.totales();
    } catch (const std::exception &e) {
        qWarning() << "PosScreen: cart amounts refused:" << e.what();
        SnackBar::show(this, mensajeParaUsuario(e, u"No se pudo calcular el total de la venta."_s), AppTheme::error(),
                       4000, Iconos::glifo(Icono::Error));
        return;
    }
    datos.porcentajeDescuento = m_estado.descuentoPorcentaje();
    // A missing id and an id of 0 or less both count as unregistered; an id of 7 gives true.
    datos.clienteRegistrado = m_estado.clienteId().value_or(0) > 0;
    datos.clienteNombre = m_estado.clienteNombre().value_or(QString());
    if (const auto &cliente = m_estado.clienteSeleccionado()) {
        datos.saldoActual = rowDouble(*cliente, u"saldo_actual"_s);
        datos.limiteCredito = rowDouble(*cliente, u"limite_credito"_s, 5000.0);
    }
    auto *hoja = new PosCobroSheet(this, datos);
    hoja->setAttribute(Qt::WA_DeleteOnClose);
    m_hojaCobro = hoja;
    QPointer<PosScreen> self(this);
    hoja->onConfirmar = [self](const PagoVenta &pago) {
        if (self)
            self->_finalizarVenta(pago);
    };
    hoja->onSeleccionarCliente = [self] {
        if (!self)
            return;
        // Choosing a customer starts the charge over, so a new sheet gets that customer's name,
        // balance and limit. It relies on the earlier sheet no longer being visible, as the check
        // at the top would return otherwise.
        self->_abrirSelectorClientes([self] {
            if (self && self->m_estado.clienteId().value_or(0) > 0)
                self->_mostrarModalCobro();
        });
    };
    hoja->open();
}

void PosScreen::_finalizarVenta(const PagoVenta &pago)
{
    // The store and the ticket both read this one snapshot, so lines, price type, discount and
    // link agree between them.
    const NuevaVenta nueva = m_estado.nuevaVenta(pago);
    VentaTicket ticket;
    ticket.lineas = nueva.lineas;
    ticket.clienteNombre = m_estado.clienteNombre().value_or(QString());
    ticket.clienteTelefono = m_estado.clienteTelefono().value_or(QString());
    ticket.clienteId = m_estado.clienteId();
    ticket.tipoPrecio = nueva.tipoPrecio;
    ticket.porcentajeDescuento = nueva.porcentajeDescuento;
    ticket.tipoVinculo = nueva.vinculo.tipo;
    ticket.folioVinculo = nueva.vinculo.folio;
    // A link of another type stays Ninguno, and the success dialog then shows no note about it.
    VentaExitosaDialog::Vinculo vinculo = VentaExitosaDialog::Vinculo::Ninguno;
    if (nueva.vinculo.tipo == VinculoVenta::Tipo::Cotizacion)
        vinculo = VentaExitosaDialog::Vinculo::Cotizacion;
    else if (nueva.vinculo.tipo == VinculoVenta::Tipo::Orden)
        vinculo = VentaExitosaDialog::Vinculo::Orden;

    try {
        ticket.venta = DatabaseHelper::instance().ventas().registrarVenta(nueva);
    } catch (const std::exception &e) {
        // Rolled back whole by the store: the cart, customer and link stay for another try.
        qWarning() << "PosScreen: sale failed:" << e.what();
        SnackBar::show(this, mensajeParaUsuario(e, u"No se pudo registrar la venta. Intenta de nuevo."_s),
                       AppTheme::error(), 5000, Iconos::glifo(Icono::Error));
        return;
    }

    // Stored: the screen starts over before anything else can fail, so the sold cart can
    // never be charged a second time.
    m_estado.reiniciarTrasVenta();
    m_buscador->clear();
    actualizarVinculo();
    actualizarCliente();
    actualizarCarrito();
    _cargarProductos(); // tells its own failure and keeps the empty cart
    // On a hidden screen the work ends here, with the sale stored and the cart reset: no success
    // dialog opens and no automatic print starts.
    if (!isVisible())
        return;

    // The lambdas below keep this raw pointer, so an m_acciones set from outside has to outlive
    // the dialog's buttons.
    VentaTicketAcciones *acciones = m_acciones ? m_acciones : &VentaTicketRegistro::predeterminado();
    const Row configuracion = m_estado.configuracion();
    QPointer<PosScreen> self(this);
    // An action that could not start is told as such; one that threw, with its reason.
    const auto intentar = [self](const std::function<bool()> &accion, const QString &sinServicio) {
        // Gives true when the action started. A plain false shows the sinServicio text, an
        // exception shows its own reason, and both end in false for the caller.
        try {
            if (accion())
                return true;
            if (self)
                SnackBar::show(self, sinServicio, AppTheme::error(), 4000, Iconos::glifo(Icono::Error));
        } catch (const std::exception &e) {
            qWarning() << "PosScreen: ticket failed:" << e.what();
            if (self) {
                SnackBar::show(self, mensajeParaUsuario(e, u"No se pudo enviar el ticket."_s), AppTheme::error(), 4000,
                               Iconos::glifo(Icono::Error));
            }
        }
        return false;
    };
    const QString sinImpresion = u"No se pudo imprimir el ticket: este equipo aún no tiene el servicio de impresión."_s;
    const QString sinWhatsApp =
        u"No se pudo enviar el ticket por WhatsApp: este equipo aún no tiene el servicio de envío."_s;
    auto *dialogo = new VentaExitosaDialog(this, ticket, vinculo);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<VentaExitosaDialog> guardia(dialogo);
    // The dialog's last line says what the printer answered, never only that a print began.
    const auto imprimir = [guardia, acciones, ticket, intentar, sinImpresion](const Row &config, bool automatica) {
        // The waiting line goes in before the call, so an answer that arrives during the call is
        // not overwritten by it.
        if (guardia)
            guardia->impresionEnCurso();
        const bool inicio = intentar(
            [&] {
                // The answer may come after the dialog was closed, so the callback holds the guard
                // and copies instead of references to this scope.
                return acciones->imprimirYAvisar(ticket, config, [guardia, automatica](const ResultadoImpresion &r) {
                    if (guardia)
                        guardia->mostrarImpresion(r, automatica);
                });
            },
            sinImpresion);
        // A print that did not start gets its failure written here; otherwise the dialog would go
        // on saying that the ticket is being sent.
        if (!inicio && guardia)
            guardia->mostrarImpresion(
                {ResultadoImpresion::Estado::Fallido, ResultadoImpresion::Ruta::Ninguna, sinImpresion}, automatica);
    };
    // WhatsApp reports through the snack bar alone; the dialog's last line is left to the printer.
    dialogo->onWhatsApp = [acciones, ticket, intentar, sinWhatsApp] {
        intentar([&] { return acciones->enviarWhatsApp(ticket); }, sinWhatsApp);
    };
    // The button reads the configuration at each click, while the automatic print uses the copy
    // taken above.
    dialogo->onImprimir = [self, imprimir] { imprimir(self ? self->m_estado.configuracion() : Row{}, false); };
    // open() returns at once, so the automatic print starts with the dialog already showing and
    // its progress can be seen there.
    dialogo->open();
    if (PosEstado::impresionAutomatica(configuracion))
        imprimir(configuracion, true);
}
