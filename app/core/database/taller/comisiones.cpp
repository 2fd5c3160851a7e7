// Commissions of mechanics (on finished orders) and sellers (on completed sales) for a
// period, computed anew on every call, and each collaborator's percentage.

#include "database/taller/taller_db.h"

#include "utils/dinero.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace {
// Works out what active mechanics and sellers earned in a period, and reads and writes the
// percentages behind it. calcularReporteComisiones loads people, orders, assignments and sales
// once, then passes the same lists to comisionMecanico or comisionVendedor, which pick one
// person's items, round them and add them up. Each person gets a fresh ComisionSuma that is then
// folded into the group's total. The key on this line is both the default seller of a sale and the
// uuid of the built-in leader used when no user is active, so the two must stay the same text.
const QString kComisionLiderDefault = u"usr_lider_default"_s;

// Bases and commissions are added in cents; each item's commission is rounded to cents
// first, so the lines of a report add up to its total.
struct ComisionSuma {
    qint64 cantidad = 0;
    Dinero::Suma base;
    Dinero::Suma comision;

    // Folds one person's sums into a group's total. The amounts added are already rounded per
    // item, so nothing is recalculated from a percentage here.
    void agregar(const ComisionSuma &otra)
    {
        cantidad += otra.cantidad;
        base += otra.base.pesos();
        comision += otra.comision.pesos();
    }
};

// The percentage is a plain percent, not a fraction: 12.5 on a base of 333.33 gives 41.66625,
// which is returned as 41.67.
double comisionDe(double porcentaje, double base)
{
    return Dinero::redondear(porcentaje / 100.0 * base);
}

// An order counts for a mechanic through either of two links: an active assignment row, or the
// name written on the order itself. The assignment is tried first because it holds ids and
// survives a change of name.
bool comisionCuentaParaMecanico(const Row &orden, const Row &mecanico, const QSet<QPair<qint64, qint64>> &asignadas)
{
    const qint64 ordenId = rowInt(orden, u"id"_s);
    const qint64 mecanicoId = rowInt(mecanico, u"id"_s);
    if (asignadas.contains({ordenId, mecanicoId}))
        return true;
    // The name comparison ignores case and outer spaces, so " LUIS " on the order matches "Luis".
    // A mechanic with an empty name must not match, or every order without a written name would
    // count as theirs.
    const QString nombre = rowText(mecanico, u"nombre"_s).trimmed().toLower();
    return !nombre.isEmpty() && rowText(orden, u"mecanico_asignado"_s).trimmed().toLower() == nombre;
}

// `suma` must arrive empty, because its count and sums become the totals of the returned row as
// well as the caller's input for the group total. An order shared by two mechanics gives each of
// them the full base; it is not divided.
Row comisionMecanico(const Row &mecanico, const Rows &ordenes, const QSet<QPair<qint64, qint64>> &asignadas,
                     ComisionSuma &suma)
{
    const double porcentaje = rowDouble(mecanico, u"porcentaje_comision"_s);
    const QString tipo = rowText(mecanico, u"tipo_comision"_s, u"mano_obra"_s);
    QVariantList detalles;
    for (const Row &orden : ordenes) {
        if (!comisionCuentaParaMecanico(orden, mecanico, asignadas))
            continue;
        // Only the exact type "total_orden" pays on the order's total; any other text pays on
        // labour. At 10 percent, an order with 400 of labour and a total of 1000 earns 100 under
        // "total_orden" and 40 otherwise.
        const double base = Dinero::redondear(tipo == u"total_orden"_s ? rowDouble(orden, u"total"_s)
                                                                         : rowDouble(orden, u"mano_obra"_s));
        const double comision = comisionDe(porcentaje, base);
        // `base` and `comision` are the rounded figures that enter the sums, while `mano_obra` and
        // `total` show the order's amounts as read, whichever of them served as base.
        detalles.append(Row{
            {u"orden_id"_s, orden.value(u"id"_s)},
            {u"folio"_s, orden.value(u"folio"_s)},
            {u"fecha"_s, orden.value(u"fecha_ingreso"_s)},
            {u"cliente"_s, rowText(orden, u"cliente_nombre"_s, u"Cliente General"_s)},
            {u"mano_obra"_s, rowDouble(orden, u"mano_obra"_s)},
            {u"total"_s, rowDouble(orden, u"total"_s)},
            {u"base"_s, base},
            {u"comision"_s, comision},
            {u"estado"_s, orden.value(u"estado"_s)},
        });
        ++suma.cantidad;
        suma.base += base;
        suma.comision += comision;
    }
    return Row{
        {u"id"_s, rowInt(mecanico, u"id"_s)},
        {u"nombre"_s, rowText(mecanico, u"nombre"_s, u"Mecánico"_s)},
        {u"telefono"_s, rowText(mecanico, u"telefono"_s, u""_s)},
        {u"tipo"_s, u"mecanico"_s},
        {u"porcentaje"_s, porcentaje},
        {u"tipo_comision"_s, tipo},
        {u"cantidad_trabajos"_s, suma.cantidad},
        {u"base_total"_s, suma.base.pesos()},
        {u"comision_total"_s, suma.comision.pesos()},
        {u"detalles"_s, detalles},
    };
}

// The seller's counterpart of comisionMecanico, with the same need for an empty `suma`. The base
// is the sale's total in each case; the seller's tipo_comision is not consulted.
Row comisionVendedor(const Row &vendedor, const Rows &ventas, bool unicoVendedor, ComisionSuma &suma)
{
    const double porcentaje = rowDouble(vendedor, u"porcentaje_comision"_s);
    const QString clave = rowText(vendedor, u"uuid"_s, kComisionLiderDefault);
    QVariantList detalles;
    for (const Row &venta : ventas) {
        const QString claveVenta = rowText(venta, u"usuario_id"_s, kComisionLiderDefault);
        // With a single seller, sales under the default key are that seller's too.
        const bool porDefecto = claveVenta.isEmpty() || claveVenta == kComisionLiderDefault;
        // A sale under another user's key is skipped even when there is a single seller. With two
        // or more sellers, a sale under the default key goes only to the one whose own key is that
        // default.
        if (claveVenta != clave && !(unicoVendedor && porDefecto))
            continue;
        const double total = Dinero::redondear(rowDouble(venta, u"total"_s));
        const double comision = comisionDe(porcentaje, total);
        detalles.append(Row{
            {u"venta_id"_s, venta.value(u"id"_s)},
            {u"folio"_s, venta.value(u"folio"_s)},
            {u"fecha"_s, venta.value(u"fecha"_s)},
            {u"cliente"_s, rowText(venta, u"cliente_nombre"_s, u"Mostrador"_s)},
            {u"total"_s, total},
            {u"comision"_s, comision},
        });
        ++suma.cantidad;
        suma.base += total;
        suma.comision += comision;
    }
    return Row{
        {u"id"_s, rowInt(vendedor, u"id"_s)},
        {u"uuid"_s, vendedor.value(u"uuid"_s)},
        {u"nombre"_s, rowText(vendedor, u"nombre"_s, u"Vendedor"_s)},
        {u"tipo"_s, u"vendedor"_s},
        {u"porcentaje"_s, porcentaje},
        {u"cantidad_trabajos"_s, suma.cantidad},
        {u"base_total"_s, suma.base.pesos()},
        {u"comision_total"_s, suma.comision.pesos()},
        {u"detalles"_s, detalles},
    };
}
} // namespace

// Only the date parts of both arguments matter, and both days are included. The result holds the
// period, one row per person with its details, and the group totals.
Row TallerDb::calcularReporteComisiones(const QDateTime &desde, const QDateTime &hasta)
{
    Database &db = database();
    const QString inicio = desde.date().toString(u"yyyy-MM-dd"_s);
    // `fin` is only reported back as the period's last day; the queries use the exclusive bound. A
    // text stamped 18:20 on the last day sorts after that day's bare date, so comparing against
    // `fin` would drop it.
    const QString fin = hasta.date().toString(u"yyyy-MM-dd"_s);
    // Stored dates are ISO text: the period's days are the texts from its first day up to
    // (not including) the day after its last, which the date indexes can serve.
    const QString finExclusivo = hasta.date().addDays(1).toString(u"yyyy-MM-dd"_s);

    // People without matching work still get a row, with zero totals and no details. A mechanic
    // set inactive has no row, even for a period in which they worked.
    const Rows mecanicos = db.query(u"mecanicos"_s, QueryArgs{{}, u"activo = 1"_s, {}, u"nombre ASC"_s});
    const Rows ordenes =
        db.leerFilas(u"SELECT o.id, o.folio, o.fecha_ingreso, o.fecha_entrega_real, o.cliente_id, o.mano_obra, o.total, "
                    "o.mecanico_asignado, o.estado, COALESCE(c.nombre, 'Cliente General') AS cliente_nombre "
                    "FROM ordenes_servicio o LEFT JOIN clientes c ON c.id = o.cliente_id "
                    "WHERE o.estado IN ('terminado', 'entregado') AND o.fecha_ingreso >= ? AND o.fecha_ingreso < ? "
                    "ORDER BY o.fecha_ingreso ASC, o.id ASC"_s,
                    {inicio, finExclusivo});
    // Only the assignments of the period's orders.
    QSet<QPair<qint64, qint64>> asignadas;
    // The state and date conditions repeat those of the orders query above and must change
    // together with them. The set drops repeated pairs, so a double assignment cannot pay twice,
    // and the lookup for each order and mechanic needs no further query.
    db.leer(u"SELECT a.orden_id, a.mecanico_id FROM orden_servicio_mecanicos a JOIN ordenes_servicio o ON "
            "o.id = a.orden_id WHERE a.activo = 1 AND o.estado IN ('terminado', 'entregado') "
            "AND o.fecha_ingreso >= ? AND o.fecha_ingreso < ?"_s,
            {inicio, finExclusivo}, [&](const Fila &f) { asignadas.insert({f.entero(0), f.entero(1)}); });

    QVariantList filasMecanicos;
    ComisionSuma totalMecanicos;
    for (const Row &mecanico : mecanicos) {
        ComisionSuma suma;
        filasMecanicos.append(comisionMecanico(mecanico, ordenes, asignadas, suma));
        totalMecanicos.agregar(suma);
    }

    const Rows vendedores = getUsuariosVendedoresComisiones();
    const Rows ventas = db.leerFilas(u"SELECT id, folio, fecha, total, subtotal, usuario_id, COALESCE(cliente_nombre, "
                                    u"'Mostrador') AS cliente_nombre "
                                    "FROM ventas WHERE estado = 'completada' AND fecha >= ? AND fecha < ? "
                                    "ORDER BY fecha ASC, id ASC"_s,
                                    {inicio, finExclusivo});
    QVariantList filasVendedores;
    ComisionSuma totalVendedores;
    for (const Row &vendedor : vendedores) {
        ComisionSuma suma;
        // The size test counts the built-in leader too, so when no user is active that entry takes
        // the sales under the default key.
        filasVendedores.append(comisionVendedor(vendedor, ventas, vendedores.size() == 1, suma));
        totalVendedores.agregar(suma);
    }

    // The mechanics' base adds whatever each one is paid on, so it includes order totals for those
    // on "total_orden". `total_ots` adds the mechanics' counts: one order shared by two of them
    // counts as 2.
    return Row{
        {u"periodo_desde"_s, inicio},
        {u"periodo_hasta"_s, fin},
        {u"mecanicos"_s, filasMecanicos},
        {u"vendedores"_s, filasVendedores},
        {u"total_base_mano_obra"_s, totalMecanicos.base.pesos()},
        {u"total_comisiones_mecanicos"_s, totalMecanicos.comision.pesos()},
        {u"total_ots"_s, totalMecanicos.cantidad},
        {u"total_base_ventas"_s, totalVendedores.base.pesos()},
        {u"total_comisiones_vendedores"_s, totalVendedores.comision.pesos()},
        {u"total_ventas"_s, totalVendedores.cantidad},
        {u"gran_total_comisiones"_s,
         Dinero::aPesos(totalMecanicos.comision.centavos() + totalVendedores.comision.centavos())},
    };
}

Rows TallerDb::getMecanicosComisiones()
{
    return database().query(u"mecanicos"_s, QueryArgs{{}, u"activo = 1"_s, {}, u"nombre ASC"_s});
}

// Answers the active users, whatever their role, or exactly one built-in entry when there are
// none, so callers never get an empty list. That entry earns 0 percent.
Rows TallerDb::getUsuariosVendedoresComisiones()
{
    const Rows usuarios = database().query(u"usuarios"_s, QueryArgs{{}, u"activo = 1"_s, {}, u"nombre ASC"_s});
    if (!usuarios.isEmpty())
        return usuarios;
    return {Row{
        {u"id"_s, 1},
        {u"uuid"_s, kComisionLiderDefault},
        {u"nombre"_s, u"Líder / Vendedor Principal"_s},
        {u"rol"_s, u"lider"_s},
        {u"porcentaje_comision"_s, 0.0},
        {u"tipo_comision"_s, u"ventas"_s},
        {u"activo"_s, 1},
        {u"predeterminado"_s, 1},  // no row of its own: guardarPorcentajesComision knows it by this
    }};
}

// Writes type and percentage together, since the type decides what the percentage applies to. No
// changed row means the id is unknown, which is raised as an error instead of returned as 0.
int TallerDb::updateComisionMecanico(qint64 id, const QString &tipoComision, double porcentaje)
{
    const int cambiados = database().update(
        u"mecanicos"_s, Row{{u"porcentaje_comision"_s, porcentaje}, {u"tipo_comision"_s, tipoComision}}, u"id = ?"_s,
        {id});
    if (cambiados == 0)
        throw NoEncontrado(u"Mecánico no encontrado"_s);
    return cambiados;
}

int TallerDb::updateComisionUsuario(qint64 id, double porcentaje)
{
    const int cambiados =
        database().update(u"usuarios"_s, Row{{u"porcentaje_comision"_s, porcentaje}}, u"id = ?"_s, {id});
    if (cambiados == 0)
        throw NoEncontrado(u"Usuario no encontrado"_s);
    return cambiados;
}

// Reuses the two single updates inside one transaction, so a NoEncontrado from a later row also
// undoes the rows written before it.
void TallerDb::guardarPorcentajesComision(const PorcentajesComision &porcentajes)
{
    database().transaction([&](Database &db) {
        for (const PorcentajesComision::Mecanico &m : porcentajes.mecanicos)
            updateComisionMecanico(m.id, m.tipoComision, m.porcentaje);
        for (const PorcentajesComision::Usuario &u : porcentajes.usuarios) {
            // The lookup does not ask whether the user is active: if the built-in entry's id
            // belongs to an inactive user, that user receives the percentage. With no such user
            // the entry is skipped, where the update would throw and undo the whole sheet.
            if (u.predeterminado && !db.scalar(u"SELECT 1 FROM usuarios WHERE id = ?"_s, {u.id}).isValid())
                continue;
            updateComisionUsuario(u.id, u.porcentaje);
        }
    });
}
