// The counter sale: one transaction writes the sale, its lines, the stock it takes, the
// credit it opens and what it settles, so a sale is stored whole or not at all.

#include "database/ventas/ventas_db.h"

#include "database/cotizaciones/cotizaciones_db.h"
#include "database/creditos/creditos_db.h"
#include "database/database_helper.h"
#include "database/inventario/libro_inventario.h"
#include "database/ordenes/estados_orden.h"
#include "database/ordenes/orden_comun.h"
#include "database/ordenes/ordenes_db.h"
#include "database/ventas/venta_totales.h"
#include "utils/clock.h"
#include "utils/conteo_texto.h"
#include "utils/dinero.h"
#include "utils/formato_mx.h"

#include <QHash>
#include <QSet>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kCreditoSinCliente =
    u"Para vender a crédito es obligatorio seleccionar un cliente registrado (no se puede otorgar crédito a "
    "\"Público General\")."_s;

// "VTA-" and the clock's milliseconds from their eighth digit on (six digits today). They
// repeat every 1,000,000 ms, so a folio in use takes the next free number; the caller's
// immediate transaction holds the write lock, so the number stays free until the insert.
QString ventaFolioLibre(Database &tx, const QDateTime &momento)
{
    const QString reloj = QString::number(momento.toMSecsSinceEpoch());
    const QString sufijo = reloj.mid(7);
    if (!sufijo.isEmpty()) {
        const int ancho = int(sufijo.size());
        const qint64 modulo = qint64(std::llround(std::pow(10.0, ancho)));
        const auto folioDe = [ancho](qint64 n) { return u"VTA-%1"_s.arg(n, ancho, 10, QLatin1Char('0')); };
        // The first number is looked up alone; past a taken one, the next numbers are looked
        // up together, so a run taken by a busy minute costs a few reads, not one per number.
        // Point look-ups on the folio index: folios of other forms are never walked over.
        constexpr qint64 kTramo = 64;
        const qint64 inicio = sufijo.toLongLong();
        for (qint64 probados = 0; probados < modulo;) {
            const qint64 n = probados == 0 ? 1 : std::min(kTramo, modulo - probados);
            QStringList folios;
            QVariantList params;
            for (qint64 i = 0; i < n; ++i) {
                folios << folioDe((inicio + probados + i) % modulo);
                params << folios.constLast();
            }
            QSet<QString> ocupados;
            tx.leer(u"SELECT folio FROM ventas WHERE folio IN ("_s + QStringList(n, u"?"_s).join(u", "_s) + u")"_s,
                    params, [&ocupados](const Fila &f) { ocupados.insert(f.texto(0)); });
            for (const QString &folio : std::as_const(folios)) {
                if (!ocupados.contains(folio))
                    return folio;
            }
            probados += n;
        }
    }
    // Every number of that form is taken: the whole clock, counting up.
    for (qint64 n = momento.toMSecsSinceEpoch();; ++n) {
        const QString folio = u"VTA-%1"_s.arg(n);
        if (!tx.scalar(u"SELECT 1 FROM ventas WHERE folio = ?"_s, {folio}).isValid())
            return folio;
    }
}

// What the sale charges on a linked service order, read inside the transaction.
struct OrdenACobrar {
    qint64 id = 0;
    QString folio;
    qint64 saldo = 0;             // cents
    qint64 anticipo = 0;          // cents paid before: the order's total less its balance
    QHash<qint64, double> tomado; // pieces the order already took out of stock, by product
};

OrdenACobrar ventaOrden(Database &tx, qint64 ordenId)
{
    const Row orden = OrdenComun::ordenExistente(tx, ordenId, u"folio, estado, total, anticipo, saldo_pendiente"_s);
    if (EstadosOrden::clave(rowText(orden, u"estado"_s)) == EstadosOrden::kCancelado)
        throw RechazoVenta(u"No se puede cobrar una orden cancelada."_s);
    OrdenACobrar o;
    o.id = ordenId;
    o.folio = rowText(orden, u"folio"_s, u"OT-"_s + QString::number(ordenId));
    const double total = rowDouble(orden, u"total"_s);
    const double saldo = OrdenComun::tieneValor(orden, u"saldo_pendiente"_s)
                             ? rowDouble(orden, u"saldo_pendiente"_s)
                             : OrdenComun::saldoPendiente(total, rowDouble(orden, u"anticipo"_s), 0.0);
    o.saldo = Dinero::aCentavos(saldo);
    if (o.saldo <= 0)
        throw RechazoVenta(u"La orden ya no tiene saldo pendiente por cobrar."_s);
    o.anticipo = qMax<qint64>(0, Dinero::aCentavos(total) - o.saldo);
    tx.leer(u"SELECT producto_id, TOTAL(cantidad) FROM orden_servicio_detalles "
            "WHERE orden_id = ? AND descontado_inventario = 1 AND producto_id > 0 GROUP BY producto_id"_s,
            {ordenId}, [&o](const Fila &f) { o.tomado.insert(f.entero(0), f.real(1)); });
    return o;
}

bool ventaPermiteSinStock(Database &tx)
{
    // No settings row yet reads as the default: sales need stock.
    bool permite = false;
    tx.leer(u"SELECT permitir_ventas_sin_stock FROM configuracion ORDER BY id LIMIT 1"_s, {},
            [&permite](const Fila &f) { permite = !f.nulo(0) && f.entero(0) == 1; });
    return permite;
}

// A quantity as the ledger notes show it.
QString ventaPiezas(double cantidad)
{
    return QString::number(cantidad, 'g', 12);
}

} // namespace

VentasDb::VentasDb(DatabaseHelper &helper) : AreaDb(helper), m_helper(helper)
{
}

CobroOrden VentasDb::cobroDeOrden(qint64 ordenId)
{
    const OrdenACobrar orden = ventaOrden(database(), ordenId);
    return {orden.folio, orden.saldo, orden.anticipo};
}

VentaRegistrada VentasDb::registrarVenta(const NuevaVenta &venta)
{
    using Tipo = VinculoVenta::Tipo;
    if (venta.lineas.isEmpty())
        throw RechazoVenta(u"El carrito está vacío."_s);
    if (venta.pago.forma == FormaPago::Credito && venta.cliente.id < 1)
        throw RechazoVenta(kCreditoSinCliente);
    for (const LineaVenta &linea : venta.lineas) {
        if (linea.stockTomadoPorOrden && venta.vinculo.tipo != Tipo::Orden)
            throw RechazoVenta(u"Solo una orden de servicio entrega partidas ya descontadas del inventario."_s);
    }
    // Refuses a bad number before anything is read.
    VentaTotales::calcular(venta.lineas, venta.porcentajeDescuento);

    const QDateTime momento = Clock::now();
    const QString fecha = Clock::isoOf(momento);
    const QString metodo = textoFormaPago(venta.pago.forma);

    return database().transaction([&](Database &tx) {
        OrdenACobrar orden;
        if (venta.vinculo.tipo == Tipo::Orden)
            orden = ventaOrden(tx, venta.vinculo.id);

        VentaRegistrada r;
        r.fecha = fecha;
        r.forma = venta.pago.forma;
        r.totales = VentaTotales::calcular(venta.lineas, venta.porcentajeDescuento, orden.anticipo);
        if (orden.id > 0 && r.totales.total < orden.saldo) {
            throw RechazoVenta(u"El total de la venta (%1) no cubre el saldo pendiente de la orden %2 (%3)."_s.arg(
                FormatoMx::moneda(r.totales.totalPesos()), orden.folio,
                FormatoMx::moneda(Dinero::aPesos(orden.saldo))));
        }

        qint64 recibido = 0;
        switch (venta.pago.forma) {
        case FormaPago::Efectivo:
            if (!std::isfinite(venta.pago.recibido) || venta.pago.recibido < 0)
                throw RechazoVenta(u"El efectivo recibido no es un número válido."_s);
            recibido = Dinero::aCentavos(venta.pago.recibido);
            if (recibido < r.totales.total) {
                throw RechazoVenta(u"El efectivo recibido (%1) no cubre el total de la venta (%2)."_s.arg(
                    FormatoMx::moneda(Dinero::aPesos(recibido)), FormatoMx::moneda(r.totales.totalPesos())));
            }
            break;
        case FormaPago::Tarjeta:
        case FormaPago::Transferencia:
            recibido = r.totales.total;
            break;
        case FormaPago::Credito:
            break;
        }
        r.recibido = Dinero::aPesos(recibido);
        r.cambio = venta.pago.forma == FormaPago::Efectivo ? Dinero::aPesos(recibido - r.totales.total) : 0.0;

        const bool sinStock = ventaPermiteSinStock(tx);
        r.folio = ventaFolioLibre(tx, momento);

        const bool conCotizacion = venta.vinculo.tipo == Tipo::Cotizacion;
        const bool conOrden = orden.id > 0;
        const QString folioCotizacion = conCotizacion ? venta.vinculo.folio : QString();
        const QVariant nulo;
        // Constant SQL: one prepared statement serves every sale.
        r.id = tx.rawInsert(
            u"INSERT INTO ventas (folio, fecha, subtotal, descuento, anticipo, total, forma_pago, recibido, cambio, "
            "cliente_id, cliente_nombre, cotizacion_id, cotizacion_folio, orden_servicio_id, orden_servicio_folio, "
            "tipo_precio, porcentaje_descuento, estado, created_at, updated_at) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'completada', ?, ?)"_s,
            {r.folio, fecha, r.totales.subtotalPesos(), r.totales.descuentoPesos(), r.totales.anticipoPesos(),
             r.totales.totalPesos(), metodo, r.recibido, r.cambio,
             venta.cliente.id > 0 ? QVariant(venta.cliente.id) : nulo,
             venta.cliente.nombre.isEmpty() ? nulo : QVariant(venta.cliente.nombre),
             conCotizacion ? QVariant(venta.vinculo.id) : nulo, conCotizacion ? QVariant(folioCotizacion) : nulo,
             conOrden ? QVariant(orden.id) : nulo, conOrden ? QVariant(orden.folio) : nulo, venta.tipoPrecio,
             venta.porcentajeDescuento, fecha, fecha});

        QString notas = u"Ticket: "_s + r.folio + u" ("_s + metodo + u")"_s;
        if (conCotizacion && !folioCotizacion.isEmpty())
            notas += u" · Cotización: "_s + folioCotizacion;
        else if (conOrden)
            notas += u" · Orden: "_s + orden.folio;

        // The stock of every product the sale takes, read once; each line then starts from
        // what the earlier lines left (the ledger's trigger adds the same differences), so a
        // repeated product's rows chain. A product that is gone reads as 0.
        QHash<qint64, double> stockActual;
        {
            QVariantList ids;
            for (const LineaVenta &linea : venta.lineas) {
                if (linea.productoId > 0 && !linea.esServicio && linea.cantidad > 0 && !linea.stockTomadoPorOrden)
                    ids << linea.productoId;
            }
            if (!ids.isEmpty()) {
                tx.leer(u"SELECT id, stock FROM productos WHERE id IN ("_s +
                            QStringList(ids.size(), u"?"_s).join(u", "_s) + u")"_s,
                        ids, [&stockActual](const Fila &f) { stockActual.insert(f.entero(0), f.real(1)); });
            }
        }
        const QHash<qint64, double> stockInicial = stockActual; // before this sale, for the policy
        QHash<qint64, double> vendido;
        // The lines and their ledger rows are written together once every line passed.
        QList<QVariantList> detalles;
        QList<LibroInventario::Movimiento> movimientos;
        detalles.reserve(venta.lineas.size());
        movimientos.reserve(venta.lineas.size());
        for (const LineaVenta &linea : venta.lineas) {
            detalles << QVariantList{r.id,
                                     linea.productoId > 0 ? QVariant(linea.productoId) : nulo,
                                     linea.clave,
                                     linea.descripcion,
                                     linea.cantidad,
                                     linea.precioUnitario,
                                     Dinero::aPesos(VentaTotales::importe(linea))};
            if (linea.productoId < 1 || linea.esServicio || linea.cantidad <= 0)
                continue;
            if (linea.stockTomadoPorOrden) {
                // The order took these pieces already; more than it took is not its part.
                double &quedan = orden.tomado[linea.productoId];
                if (linea.cantidad > quedan + 1e-9) {
                    throw RechazoVenta(u"La orden %1 no descontó del inventario %2 de \"%3\"."_s.arg(
                        orden.folio, ConteoTexto::conteo(ventaPiezas(linea.cantidad), u"pza"_s, u"pzas"_s),
                        linea.descripcion));
                }
                quedan -= linea.cantidad;
                continue;
            }
            const double stock = stockActual.value(linea.productoId, 0.0);
            if (!sinStock) {
                const double antes = stockInicial.value(linea.productoId, 0.0);
                double &total = vendido[linea.productoId];
                total += linea.cantidad;
                const QString rechazo = VentaTotales::rechazoExistencias(linea.descripcion, antes, total);
                if (!rechazo.isEmpty())
                    throw RechazoVenta(rechazo);
            }
            movimientos << LibroInventario::Movimiento{linea.productoId,
                                                       linea.clave,
                                                       linea.descripcion,
                                                       u"salida"_s,
                                                       stock,
                                                       -linea.cantidad,
                                                       u"Venta en mostrador"_s,
                                                       r.folio,
                                                       notas,
                                                       fecha};
            stockActual[linea.productoId] = stock - linea.cantidad;
        }
        // Constant SQL: the same few prepared statements serve every sale.
        tx.insertarFilas(u"INSERT INTO venta_detalles (venta_id, producto_id, clave, descripcion, cantidad, "
                         "precio_unitario, importe, cantidad_devuelta) VALUES "_s,
                         u"(?, ?, ?, ?, ?, ?, ?, 0)"_s, detalles);
        LibroInventario::registrar(tx, movimientos);

        if (venta.pago.forma == FormaPago::Credito) {
            const QVariant dias = tx.scalar(u"SELECT dias_credito FROM clientes WHERE id = ?"_s, {venta.cliente.id});
            CargoCredito cargo;
            cargo.clienteId = venta.cliente.id;
            cargo.clienteNombre = venta.cliente.nombre.isEmpty() ? u"Cliente Registrado"_s : venta.cliente.nombre;
            cargo.concepto = u"Venta mostrador ticket %1 (%2)"_s.arg(
                r.folio, ConteoTexto::conteo(venta.lineas.size(), u"producto"_s, u"productos"_s));
            cargo.diasCredito = dias.isValid() && !dias.isNull() ? int(std::trunc(dias.toDouble())) : 15;
            cargo.folio = r.folio;
            cargo.monto = r.totales.totalPesos();
            cargo.referenciaId = r.id;
            cargo.origen = u"TIENDA"_s;
            cargo.momento = momento;
            r.creditoId = CreditosDb::registrarCargo(tx, cargo);
            r.saldoCliente =
                tx.scalar(u"SELECT saldo_actual FROM clientes WHERE id = ?"_s, {venta.cliente.id}).toDouble();
        }

        // Inside the transaction: a sale is never stored without its quote's new state.
        if (conCotizacion)
            CotizacionesDb::marcarConvertida(tx, venta.vinculo.id, u"Convertida"_s);

        if (conOrden) {
            const Row abono = OrdenesDb::_registrarAbono(tx, orden.id, Dinero::aPesos(orden.saldo), metodo,
                                                         u"Cobrado en punto de venta, ticket "_s + r.folio, fecha,
                                                         AbonoPorVenta{r.id, r.folio});
            r.abonoOrdenId = rowInt(abono, u"id"_s);
        }
        return r;
    });
}
