/*
 * Runs the three closing actions of a service order: handing it over on credit, cancelling it, and
 * passing its balance to the sale screen. The first two share one path: values are copied out of
 * the order row, a self-deleting dialog opens without blocking, and its accepted signal does the
 * store write, shows the result and calls the reload callback. The sale path asks the store for
 * the amount first, waits for a yes or no, then pushes a sale screen and leaves the charging to
 * it. Store failures are caught here and end as a snack-bar over the calling widget.
 */
#include "orden_entrega_acciones.h"

#include "database/clientes/clientes_db.h"
#include "database/database_helper.h"
#include "database/db_error.h"
#include "database/ordenes/ordenes_db.h"
#include "database/ventas/ventas_db.h"
#include "features/servicios/presentation/cancelacion_orden_dialog.h"
#include "features/servicios/presentation/entrega_credito_dialog.h"
#include "features/servicios/presentation/orden_detalle_estilo.h"
#include "features/servicios/services/orden_detalle.h"
#include "features/tienda_pos/presentation/pos_screen.h"
#include "features/tienda_pos/presentation/venta_ticket_servicio.h"
#include "features/tienda_pos/services/vinculo_pos.h"
#include "navigation/page_stack.h"
#include "theme/app_theme.h"
#include "utils/dinero.h"
#include "utils/formato_mx.h"
#include "widgets/confirmacion.h"
#include "widgets/iconos.h"
#include "widgets/snack_bar.h"

#include <QDebug>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace {

void avisarFallo(QWidget *pantalla, const QString &prefijo, const std::exception &e)
{
    // The log gets the raw exception text, while the screen gets the wording that
    // mensajeParaUsuario makes of it.
    qWarning() << "OrdenEntregaAcciones:" << prefijo << e.what();
    SnackBar::show(pantalla, prefijo + mensajeParaUsuario(e), AppTheme::error(), 4000, Iconos::glifo(Icono::Error));
}

// A blank folio gives way to the caller's substitute: order 42 without one reads OT-42 in the
// credit dialog and OT-0000 in the cancellation dialog.
QString folioDe(const Row &orden, const QString &sinFolio)
{
    const QString folio = rowText(orden, u"folio"_s);
    return folio.isEmpty() ? sinFolio : folio;
}

} // namespace

namespace OrdenEntregaAcciones {

// Checks run on the row the caller holds, before any read or dialog: a registered client, no
// credit yet, a balance left. The store is written only once the dialog is accepted.
void entregarACredito(QWidget *pantalla, const Row &orden, std::function<void()> recargar)
{
    const qint64 ordenId = rowInt(orden, u"id"_s);
    const qint64 clienteId = rowInt(orden, u"cliente_id"_s);
    if (clienteId < 1) {
        SnackBar::show(pantalla,
                       u"Esta orden no tiene un cliente registrado para vincular el crédito. Edita la orden y asigna "
                       "un cliente."_s,
                       AppTheme::error(), 4000);
        return;
    }
    if (rowInt(orden, u"credito_id"_s) > 0) {
        SnackBar::show(pantalla, u"Esta orden ya fue entregada a crédito."_s, AppTheme::error(), 4000);
        return;
    }
    const double saldo = OrdenDetalle::saldo(orden);
    // The balance is judged in cents, so a remainder too small to make one cent counts as paid and
    // opens no dialog.
    if (Dinero::aCentavos(saldo) <= 0) {
        SnackBar::show(pantalla, u"La orden ya no tiene saldo pendiente por cobrar."_s, AppTheme::secundario(), 4000);
        return;
    }
    std::optional<Row> cliente;
    try {
        cliente = DatabaseHelper::instance().clientes().getClienteById(clienteId);
    } catch (const std::exception &e) {
        avisarFallo(pantalla, u"No se pudo leer el cliente: "_s, e);
        return;
    }
    // A client that is not found is no error: the empty row lets the fallbacks below apply, namely
    // the name held in the order, a limit of 5000 and 15 days.
    const Row c = cliente.value_or(Row{});
    EntregaCreditoDialog::Datos datos;
    datos.cliente = rowText(c, u"nombre"_s, rowText(orden, u"cliente_nombre"_s, u"Cliente"_s));
    if (datos.cliente.isEmpty())
        datos.cliente = u"Cliente"_s;
    datos.limite = rowDouble(c, u"limite_credito"_s, 5000.0);
    datos.deuda = rowDouble(c, u"saldo_actual"_s);
    datos.dias = int(rowInt(c, u"dias_credito"_s, 15));
    datos.saldo = saldo;
    datos.folio = folioDe(orden, u"OT-"_s + QString::number(ordenId));
    const QString placas = rowText(orden, u"moto_placas"_s);
    // Trimming drops the joining space when one half is absent: model X150 with plates ABC gives
    // "X150 (ABC)", the model alone gives "X150", the plates alone "(ABC)".
    datos.vehiculo =
        QString(rowText(orden, u"moto_modelo"_s) + u' ' + (placas.isEmpty() ? QString() : u"("_s + placas + u")"_s))
            .trimmed();

    auto *dialogo = new EntregaCreditoDialog(pantalla, datos);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> guardia(pantalla);
    // With pantalla as context, Qt drops this connection when the widget dies; guardia covers the
    // widget going away while the slot itself runs. The order's id is captured instead of the row,
    // because the caller's row may have been replaced by then.
    QObject::connect(dialogo, &QDialog::accepted, pantalla, [guardia, dialogo, ordenId, recargar] {
        // The dialog can still be read here: WA_DeleteOnClose deletes it later, from the event
        // loop, not during the signal.
        const int dias = dialogo->dias();
        try {
            const EntregaACredito hecho = DatabaseHelper::instance().ordenes().entregarACredito(ordenId, dias);
            if (!guardia)
                return;
            // The amount shown is the one the store reports as charged, not the balance computed
            // before the dialog opened.
            SnackBar::show(guardia,
                           u"✅ Orden entregada a crédito por "_s + FormatoMx::moneda(hecho.monto) +
                               u". Cargo registrado en Cuentas por Cobrar."_s,
                           OrdenDetalleEstilo::morado(), 4000);
            if (recargar)
                recargar();
        } catch (const std::exception &e) {
            if (guardia)
                avisarFallo(guardia, u"No se pudo entregar a crédito: "_s, e);
        }
    });
    dialogo->open();
}

void confirmarCancelacion(QWidget *pantalla, const Row &orden, std::function<void()> recargar)
{
    const qint64 ordenId = rowInt(orden, u"id"_s);
    const double anticipo = Dinero::redondear(rowDouble(orden, u"anticipo"_s));
    auto *dialogo = new CancelacionOrdenDialog(pantalla, folioDe(orden, u"OT-0000"_s), anticipo);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> guardia(pantalla);
    QObject::connect(dialogo, &QDialog::accepted, pantalla, [guardia, dialogo, ordenId, anticipo, recargar] {
        const QString motivo = dialogo->motivo();
        // No choice in the dialog means the deposit is kept, so a refund needs an explicit
        // Devolver.
        const AnticipoAlCancelar destino = dialogo->destinoAnticipo().value_or(AnticipoAlCancelar::Conservar);
        try {
            // A blank reason is the store's own "Cancelada por el usuario".
            DatabaseHelper::instance().ordenes().cancelarOrdenServicio(ordenId, motivo, destino);
            if (!guardia)
                return;
            QString aviso = u"Orden de trabajo cancelada y refacciones devueltas al inventario."_s;
            if (anticipo > 0 && destino == AnticipoAlCancelar::Devolver)
                aviso += u" Anticipo de %1 devuelto: salida de caja registrada."_s.arg(FormatoMx::moneda(anticipo));
            SnackBar::show(guardia, aviso, AppTheme::error(), 4000);
            if (recargar)
                recargar();
        } catch (const std::exception &e) {
            if (guardia)
                avisarFallo(guardia, u"No se pudo cancelar la orden: "_s, e);
        }
    });
    dialogo->open();
}

void cobrarEnPos(QWidget *pantalla, const Row &orden, const Rows &partidas, std::function<void()> recargar)
{
    const qint64 ordenId = rowInt(orden, u"id"_s);
    if (ordenId < 1)
        return;
    // What the sale will charge, by the sale's own rule; a refusal (no balance, cancelled) is told here.
    CobroOrden cobro;
    try {
        cobro = DatabaseHelper::instance().ventas().cobroDeOrden(ordenId);
    } catch (const std::exception &e) {
        avisarFallo(pantalla, u"No se puede cobrar en POS: "_s, e);
        return;
    }
    Confirmacion::Pregunta pregunta;
    pregunta.titulo = u"Cobrar en Punto de Venta (POS)"_s;
    pregunta.texto =
        u"¿Deseas transferir la Orden %1 al POS para cobrar su saldo (%2) e imprimir ticket térmico?"_s.arg(
            cobro.folio, FormatoMx::moneda(Dinero::aPesos(cobro.saldo)));
    pregunta.aceptar = u"Abrir en POS"_s;
    pregunta.icono = Iconos::glifo(Icono::PuntoDeVenta);
    if (!Confirmacion::preguntar(pantalla, pregunta))
        return;
    PageStack *stack = PageStack::of(pantalla);
    if (!stack)
        return;
    // The sale screen tells an order from a quote by this key: the sale then settles the
    // order's balance, leaves its deducted parts in place and touches no quote.
    const Row encabezado{{u"id"_s, ordenId},
                         {u"folio"_s, orden.value(u"folio"_s)},
                         {u"cliente_id"_s, orden.value(u"cliente_id"_s)},
                         {u"cliente_nombre"_s, orden.value(u"cliente_nombre"_s)},
                         {u"cliente_telefono"_s, orden.value(u"cliente_telefono"_s)},
                         {VinculoPos::kClaveTipo, VinculoPos::kTipoOrden}};
    // The callback ignores the value the sale screen returns: the order is read again however that
    // screen ended, since a payment may have been made.
    stack->push(conTicketsReales(new PosScreen(encabezado, partidas)), pantalla, [recargar](const QVariant &) {
        if (recargar)
            recargar();
    });
}

} // namespace OrdenEntregaAcciones
