// A service order delivered on credit: the charge, the delivery and the move of the
// order's balance to the credit account are one write.

#include "database/ordenes/ordenes_db.h"

#include "database/creditos/creditos_db.h"
#include "database/ordenes/estados_orden.h"
#include "database/ordenes/orden_comun.h"
#include "database/ordenes/orden_types.h"
#include "utils/clock.h"
#include "utils/dinero.h"

using namespace Qt::Literals::StringLiterals;
using namespace OrdenComun;

// Every refusal is thrown before the first write. The steps then depend on each other: the charge
// must exist before the order can store its credit id, and the order is closed last.
EntregaACredito OrdenesDb::entregarACredito(qint64 ordenId, int diasCredito)
{
    Database &db = database();
    // One instant serves both the charge and the order's delivery date, so the two records agree.
    const QDateTime momento = Clock::now();
    const QString ahora = Clock::isoOf(momento);
    return db.transaction([&](Database &tx) {
        const Row orden = ordenExistente(
            tx, ordenId, u"folio, cliente_id, motocicleta_id, estado, total, anticipo, saldo_pendiente, credito_id"_s);
        // Checked before the balance: a delivery on credit leaves `saldo_pendiente` at 0, so a
        // second try would otherwise be told only that nothing is owed.
        if (rowInt(orden, u"credito_id"_s) > 0)
            throw RechazoOrden(u"Esta orden ya fue entregada a crédito."_s);
        const qint64 clienteId = rowInt(orden, u"cliente_id"_s);
        if (clienteId < 1) {
            throw RechazoOrden(u"Esta orden no tiene un cliente registrado para vincular el crédito. "
                               "Edita la orden y asigna un cliente."_s);
        }
        // The stored balance wins. When it is null it is worked out: a total of 1500 with 500 paid
        // gives 1000. The credit part is 0 because no credit is linked yet.
        const double saldo = tieneValor(orden, u"saldo_pendiente"_s)
                                 ? rowDouble(orden, u"saldo_pendiente"_s)
                                 : saldoPendiente(rowDouble(orden, u"total"_s), rowDouble(orden, u"anticipo"_s), 0.0);
        const qint64 centavos = Dinero::aCentavos(saldo);
        if (centavos <= 0)
            throw RechazoOrden(u"La orden ya no tiene saldo pendiente por cobrar."_s);
        const QString rechazo = EstadosOrden::rechazoCambio(rowText(orden, u"estado"_s), EstadosOrden::kEntregado);
        if (!rechazo.isEmpty())
            throw RechazoOrden(rechazo);

        // An order without a folio is named by its id, such as OT-42, so the charge still points
        // to it.
        const QString folio = rowText(orden, u"folio"_s, u"OT-"_s + QString::number(ordenId));
        QString vehiculo;
        if (const qint64 motoId = rowInt(orden, u"motocicleta_id"_s); motoId > 0) {
            const Rows motos = tx.rawQuery(u"SELECT marca_modelo, placas FROM motocicletas WHERE id = ?"_s, {motoId});
            if (!motos.isEmpty()) {
                const QString placas = rowText(motos.constFirst(), u"placas"_s);
                vehiculo = QString(rowText(motos.constFirst(), u"marca_modelo"_s) + u' ' +
                                   (placas.isEmpty() ? QString() : u"("_s + placas + u")"_s))
                               .trimmed();
            }
        }

        CargoCredito cargo;
        cargo.clienteId = clienteId;
        cargo.clienteNombre = nombreCliente(tx, clienteId);
        cargo.concepto = u"Servicio de Taller OT "_s + folio + u" · "_s + vehiculo;
        cargo.diasCredito = diasCredito;
        cargo.folio = folio;
        cargo.monto = Dinero::aPesos(centavos);
        cargo.referenciaId = ordenId;
        cargo.origen = u"TALLER"_s;
        cargo.momento = momento;
        EntregaACredito hecho;
        hecho.creditoId = CreditosDb::registrarCargo(tx, cargo);
        hecho.monto = cargo.monto;
        hecho.folio = folio;
        // Read after the charge and in the same transaction, so the caller gets the customer's
        // balance as it stands once the charge is recorded.
        hecho.saldoCliente = tx.scalar(u"SELECT saldo_actual FROM clientes WHERE id = ?"_s, {clienteId}).toDouble();

        // `saldo_a_credito` keeps the amount that left the order. Saving the header later
        // recalculates the balance, and without it the debt would come back: 1500 − 500 − 1000
        // stays 0.
        tx.update(u"ordenes_servicio"_s,
                  Row{{u"estado"_s, EstadosOrden::kEntregado},
                      {u"fecha_entrega_real"_s, ahora},
                      {u"saldo_pendiente"_s, 0.0},
                      {u"saldo_a_credito"_s, cargo.monto},
                      {u"credito_id"_s, hecho.creditoId},
                      {u"updated_at"_s, ahora}},
                  u"id = ?"_s, {ordenId});
        return hecho;
    });
}
