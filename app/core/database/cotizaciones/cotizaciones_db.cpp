// Quotes: list and look-ups, the folio, saving with lines, state, soft delete, and the
// conversion of a quote into a service order.

#include "database/cotizaciones/cotizaciones_db.h"
#include "database/ordenes/ordenes_db.h"

#include "database/folios.h"
#include "database/ordenes/orden_comun.h"
#include "database/ordenes/orden_types.h"
#include "database/sql_busqueda.h"
#include "utils/clock.h"
#include "utils/dinero.h"

using namespace Qt::Literals::StringLiterals;
using namespace OrdenComun;

namespace {

// Reads and writes quotes with their lines, and turns a quote into a service order. A save
// replaces the lines as a whole within one transaction. State changes and deletes share one guard
// that refuses a converted quote, while the conversion has its own check, which also refuses a
// rejected one. Converting copies the quote and its lines into an order, lets OrdenesDb store it,
// then writes the order's id and folio back on the quote, all in the same transaction. Reads of
// quotes skip the soft-deleted ones.
const QString kCotizaciones = u"cotizaciones"_s;
const QString kCotizacionDetalles = u"cotizacion_detalles"_s;

// The columns a save writes; the order link is written only by the conversion.
const QStringList kCotizacionColumnas{u"uuid"_s,
                                      u"folio"_s,
                                      u"cliente_id"_s,
                                      u"cliente_uuid"_s,
                                      u"motocicleta_id"_s,
                                      u"motocicleta_uuid"_s,
                                      u"fecha"_s,
                                      u"vigencia_dias"_s,
                                      u"costo_refacciones"_s,
                                      u"utilidad_refacciones"_s,
                                      u"venta_refacciones"_s,
                                      u"mano_obra"_s,
                                      u"total"_s,
                                      u"estado"_s,
                                      u"notas"_s,
                                      u"usuario_id"_s,
                                      u"is_deleted"_s,
                                      u"sync_status"_s,
                                      u"fotos"_s,
                                      u"created_at"_s,
                                      u"updated_at"_s};
// The line columns a save accepts. `cotizacion_id` is in the list, but saveCotizacion overwrites
// it with the id of the quote being saved.
const QStringList kCotizacionLineaColumnas{
    u"uuid"_s,           u"cotizacion_id"_s, u"cotizacion_uuid"_s,  u"producto_id"_s,     u"descripcion"_s,
    u"tipo"_s,           u"cantidad"_s,      u"costo_unitario"_s,   u"precio_unitario"_s, u"importe"_s,
    u"tipo_origen"_s,    u"proveedor_id"_s,  u"proveedor_nombre"_s, u"clave_externa"_s,   u"costo_proveedor"_s,
    u"margen_aplicado"_s};
// Supplier columns a quote line hands to its order line.
const QStringList kCotizacionOrigen{u"tipo_origen"_s,   u"proveedor_id"_s,    u"proveedor_nombre"_s,
                                    u"clave_externa"_s, u"costo_proveedor"_s, u"margen_aplicado"_s};

// Keeps only the listed columns that are present in `values`. An absent column stays absent rather
// than becoming null, so an update leaves its stored value untouched; joined extras such as
// `cliente_nombre` are dropped.
Row cotizacionSolo(const Row &values, const QStringList &columns)
{
    Row kept;
    for (const QString &column : columns) {
        const auto it = values.constFind(column);
        if (it != values.constEnd())
            kept.insert(column, *it);
    }
    return kept;
}

// Ends inside the WHERE clause so that callers can append " AND ...". The left joins keep a quote
// that has no customer or motorcycle, and they do not test is_deleted on either, so a quote still
// shows the name of a customer who was soft deleted.
const QString kCotizacionSelect =
    u"SELECT q.*, c.nombre AS cliente_nombre, c.telefono AS cliente_telefono, c.correo AS cliente_correo, "
    "c.direccion AS cliente_direccion, m.marca_modelo AS moto_modelo, m.placas AS moto_placas, "
    "m.color AS moto_color, m.anio AS moto_anio, m.cilindrada AS moto_cilindrada, m.foto_base64 AS moto_foto "
    "FROM cotizaciones q LEFT JOIN clientes c ON c.id = q.cliente_id "
    "LEFT JOIN motocicletas m ON m.id = q.motocicleta_id WHERE q.is_deleted = 0"_s;

} // namespace

// A blank or all-space query returns every live quote, newest id first.
Rows CotizacionesDb::getCotizaciones(const QString &query)
{
    QString sql = kCotizacionSelect;
    QVariantList args;
    const QString texto = query.trimmed();
    if (!texto.isEmpty()) {
        // The parentheses keep the OR terms together; without them a match on the name or plates
        // would bypass the is_deleted test, since AND binds tighter.
        sql += u" AND ("_s + SqlBusqueda::coincide(u"q.folio"_s) + u" OR "_s + SqlBusqueda::coincide(u"c.nombre"_s) + u" OR "_s +
               SqlBusqueda::coincide(u"m.marca_modelo"_s) + u" OR "_s + SqlBusqueda::coincide(u"m.placas"_s) + u")"_s;
        // The 4 must equal the number of columns searched above: folio, customer name, model and
        // plates. Adding a column means raising it.
        args += SqlBusqueda::parametros(texto, 4);
    }
    return database().rawQuery(sql + u" ORDER BY q.id DESC"_s, args);
}

// A soft-deleted quote gives nullopt, the same as an id that does not exist.
std::optional<Row> CotizacionesDb::getCotizacionById(qint64 cotizacionId)
{
    const Rows rows = database().rawQuery(kCotizacionSelect + u" AND q.id = ? LIMIT 1"_s, {cotizacionId});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.constFirst();
}

// Lines come back in id order, the order in which the save inserted them. The left join keeps
// lines without a catalogue product, with an empty key and compatibility.
Rows CotizacionesDb::getCotizacionDetalles(qint64 cotizacionId)
{
    return database().rawQuery(
        u"SELECT d.*, p.clave AS producto_clave, p.compatibilidad FROM cotizacion_detalles d "
        "LEFT JOIN productos p ON p.id = d.producto_id WHERE d.cotizacion_id = ? ORDER BY d.id"_s,
        {cotizacionId});
}

// Gives a folio without writing a quote. The one a new quote is stored with is settled in
// saveCotizacion, through insertarConFolio.
QString CotizacionesDb::getNextCotizacionFolio()
{
    return Folios::siguiente(database(), kCotizaciones, u"folio"_s, u"COT-"_s);
}

// Inserts when the row has no id and updates otherwise, then writes the lines anew. Returns the
// quote's id in both cases. `lineas` must be the full set: a line left out of an update is gone
// afterwards.
qint64 CotizacionesDb::saveCotizacion(const Row &cotizacion, const Rows &lineas)
{
    Database &db = database();
    const QString ahora = Clock::nowIso();
    return db.transaction([&](Database &tx) {
        Row copia = cotizacionSolo(cotizacion, kCotizacionColumnas);
        copia.insert(u"updated_at"_s, ahora);
        qint64 cotizacionId = 0;
        if (!tieneValor(cotizacion, u"id"_s)) {
            copia.insert(u"created_at"_s, ahora);
            // The insert happens inside the callback because the folio to store is handed to it
            // there; it replaces the one copied from the caller. The callback also sets the new
            // id, which the lines below need.
            insertarConFolio(tx, kCotizaciones, u"COT-"_s, rowText(cotizacion, u"folio"_s), [&](const QString &folio) {
                copia.insert(u"folio"_s, folio);
                cotizacionId = tx.insert(kCotizaciones, copia);
            });
        } else {
            cotizacionId = entero(cotizacion, u"id"_s, 0);
            // Checked before anything is written, so an unknown or deleted quote throws and does
            // not gain orphan lines.
            if (!tx.scalar(u"SELECT 1 FROM cotizaciones WHERE id = ? AND is_deleted = 0"_s, {cotizacionId}).isValid())
                throw NoEncontrado(u"Cotización no encontrada"_s);
            tx.update(kCotizaciones, copia, u"id = ?"_s, {cotizacionId});
            // The old lines are removed and inserted again below, so line ids change with every
            // update and should not be kept elsewhere.
            tx.remove(kCotizacionDetalles, u"cotizacion_id = ?"_s, {cotizacionId});
        }
        for (const Row &linea : lineas) {
            Row fila = cotizacionSolo(linea, kCotizacionLineaColumnas);
            // Set after the copy so that a line loaded from another quote cannot keep pointing to
            // it.
            fila.insert(u"cotizacion_id"_s, cotizacionId);
            tx.insert(kCotizacionDetalles, fila);
        }
        return cotizacionId;
    });
}

namespace {

// A write on a live quote that a converted one refuses with `rechazo`.
void escribirSiNoConvertida(Database &db, qint64 cotizacionId, const Row &valores, const QString &rechazo)
{
    db.transaction([&](Database &tx) {
        // COALESCE separates two cases: a live quote with a null state gives an empty but valid
        // text, while a missing or deleted one gives an invalid value.
        const QVariant estado =
            tx.scalar(u"SELECT COALESCE(estado, '') FROM cotizaciones WHERE id = ? AND is_deleted = 0"_s, {cotizacionId});
        if (!estado.isValid())
            throw NoEncontrado(u"Cotización no encontrada"_s);
        // The state is compared trimmed and in lower case, so " Convertida" is refused as well.
        // Reading and writing share the transaction, so the test holds for the row updated.
        if (estado.toString().trimmed().toLower() == u"convertida"_s)
            throw RechazoOrden(rechazo);
        tx.update(kCotizaciones, valores, u"id = ?"_s, {cotizacionId});
    });
}

} // namespace

void CotizacionesDb::updateEstadoCotizacion(qint64 cotizacionId, const QString &estado)
{
    escribirSiNoConvertida(database(), cotizacionId, Row{{u"estado"_s, estado}, {u"updated_at"_s, Clock::nowIso()}},
                           u"Una cotización ya convertida está finalizada y no puede cambiar de estado."_s);
}

// Only marks the row as deleted; its lines stay in the table.
void CotizacionesDb::deleteCotizacion(qint64 cotizacionId)
{
    escribirSiNoConvertida(database(), cotizacionId, Row{{u"is_deleted"_s, 1}, {u"updated_at"_s, Clock::nowIso()}},
                           u"No se puede eliminar una cotización que ya fue convertida."_s);
}

// Runs on the caller's `tx` and opens no transaction of its own, so that its exceptions undo the
// caller's work too. A converted or rejected quote is refused.
void CotizacionesDb::marcarConvertida(Database &tx, qint64 cotizacionId, const QString &estado, qint64 ordenId,
                                      const QString &ordenFolio)
{
    const QVariant actual =
        tx.scalar(u"SELECT COALESCE(estado, '') FROM cotizaciones WHERE id = ? AND is_deleted = 0"_s, {cotizacionId});
    if (!actual.isValid())
        throw NoEncontrado(u"Cotización no encontrada"_s);
    const QString minusculas = actual.toString().trimmed().toLower();
    if (minusculas == u"convertida"_s)
        throw RechazoOrden(u"Esta cotización ya fue convertida previamente."_s);
    if (minusculas == u"rechazada"_s)
        throw RechazoOrden(u"No se puede convertir una cotización rechazada"_s);
    Row valores{{u"estado"_s, estado}, {u"updated_at"_s, Clock::nowIso()}};
    // An `ordenId` of zero or less changes the state alone and leaves the link columns as they
    // are.
    if (ordenId > 0) {
        valores.insert(u"orden_servicio_id"_s, ordenId);
        valores.insert(u"orden_servicio_folio"_s, ordenFolio);
    }
    tx.update(kCotizaciones, valores, u"id = ?"_s, {cotizacionId});
}

// Reads just the columns the list shows, by position and without building a Row for each quote.
// The indexes below follow the SELECT order, so both must change together.
QList<CotizacionesDb::Resumen> CotizacionesDb::getCotizacionesLista()
{
    QList<Resumen> lista;
    // "+q.is_deleted": the table walked backwards by id, rather than the state index looked
    // up row by row and its result sorted again (nearly every quote is live).
    database().leer(
        u"SELECT q.id, q.folio, q.fecha, q.estado, q.total, c.nombre, c.telefono, m.marca_modelo "
        "FROM cotizaciones q LEFT JOIN clientes c ON c.id = q.cliente_id "
        "LEFT JOIN motocicletas m ON m.id = q.motocicleta_id WHERE +q.is_deleted = 0 ORDER BY q.id DESC"_s,
        {}, [&](const Fila &f) {
            Resumen r;
            r.id = f.entero(0);
            r.folio = f.texto(1);
            r.fecha = f.texto(2);
            // A null or blank state is shown as "Borrador"; the stored value is not changed.
            r.estado = f.texto(3).trimmed().isEmpty() ? u"Borrador"_s : f.texto(3);
            r.total = f.real(4);
            // Tested on the joined name, so a missing customer and a customer whose name is null
            // both count as none.
            r.tieneCliente = !f.nulo(5);
            r.clienteNombre = f.texto(5);
            r.clienteTelefono = f.texto(6);
            r.motoModelo = f.texto(7);
            // Lower-cased once here for filtering, so the text searched for must be in lower case
            // too. The line breaks stop a match from running from the end of one field into the
            // next.
            r.busqueda = (r.folio + u'\n' + r.clienteNombre + u'\n' + r.motoModelo).toLower();
            lista << r;
        });
    return lista;
}

// Returns the new order's id. A missing or deleted quote throws NoEncontrado before any write.
qint64 CotizacionesDb::convertirCotizacionAOrden(qint64 cotizacionId)
{
    Database &db = database();
    // Read once, so the entry time and the estimated delivery derive from the same instant.
    const QDateTime momento = Clock::now();
    const QString ahora = Clock::isoOf(momento);
    // The order, its lines, their stock and the quote's new state are one unit.
    return db.transaction([&](Database &tx) {
        const auto cotizacion = getCotizacionById(cotizacionId);
        if (!cotizacion)
            throw NoEncontrado(u"Cotización no encontrada"_s);
        const QString folioCotizacion = rowText(*cotizacion, u"folio"_s);
        const QString notas = rowText(*cotizacion, u"notas"_s, u""_s);

        Rows lineas;
        for (const Row &detalle : getCotizacionDetalles(cotizacionId)) {
            // A line without a quantity counts as 1 and one without a type as "refaccion". Both
            // flags start at 0 because a quote line has taken nothing from stock or from a
            // supplier.
            Row linea{{u"producto_id"_s, detalle.value(u"producto_id"_s)},
                      {u"descripcion"_s, detalle.value(u"descripcion"_s)},
                      {u"cantidad"_s, rowDouble(detalle, u"cantidad"_s, 1.0)},
                      {u"costo_unitario"_s, rowDouble(detalle, u"costo_unitario"_s)},
                      {u"precio_unitario"_s, rowDouble(detalle, u"precio_unitario"_s)},
                      {u"importe"_s, rowDouble(detalle, u"importe"_s)},
                      {u"tipo"_s, rowText(detalle, u"tipo"_s, u"refaccion"_s)},
                      {u"descontado_inventario"_s, 0},
                      {u"surtido_proveedor"_s, 0}};
            for (const QString &column : kCotizacionOrigen) {
                // Supplier columns without a value are left out of the order line instead of being
                // passed on as empty.
                if (tieneValor(detalle, column))
                    linea.insert(column, detalle.value(column));
            }
            lineas << linea;
        }

        // The estimated delivery is 48 * 3600 = 172800 seconds, two days, after entry. The quote's
        // notes fill both the diagnosis and the order's notes, and its photos become the reception
        // photos, or an empty list when it has none.
        const Row orden{
            {u"cotizacion_id"_s, cotizacionId},
            {u"cotizacion_folio"_s, folioCotizacion},
            {u"cliente_id"_s, cotizacion->value(u"cliente_id"_s)},
            {u"motocicleta_id"_s, cotizacion->value(u"motocicleta_id"_s)},
            {u"fecha_ingreso"_s, ahora},
            {u"fecha_estimada_entrega"_s, Clock::isoOf(momento.addSecs(48 * 3600))},
            {u"kilometraje"_s, 0},
            {u"nivel_combustible"_s, u"1/2"_s},
            {u"motivo_ingreso"_s, QString(u"Servicio según cotización "_s + folioCotizacion)},
            {u"diagnostico"_s, notas},
            {u"mecanico_asignado"_s, u"Taller General"_s},
            {u"estado"_s, u"en_proceso"_s},
            {u"anticipo"_s, 0.0},
            {u"notas"_s, notas},
            {u"fotos_recepcion"_s, rowText(*cotizacion, u"fotos"_s, u"[]"_s)},
            {u"fotos_entrega"_s, u"[]"_s},
        };
        // The order's totals follow from its lines; a quote without lines hands over its own.
        TotalesOrden propios;
        // Amounts go through Dinero::aCentavos before they reach the order code.
        propios.costoRefacciones = Dinero::aCentavos(rowDouble(*cotizacion, u"costo_refacciones"_s));
        propios.ventaRefacciones = Dinero::aCentavos(rowDouble(*cotizacion, u"venta_refacciones"_s));
        propios.manoObra = Dinero::aCentavos(rowDouble(*cotizacion, u"mano_obra"_s));
        propios.total = Dinero::aCentavos(rowDouble(*cotizacion, u"total"_s));
        const qint64 ordenId = OrdenesDb::_guardarOrdenServicio(tx, orden, lineas, true, ahora, propios);
        // Read back from the stored order, since `orden` was built without a folio.
        const QString folio = tx.scalar(u"SELECT folio FROM ordenes_servicio WHERE id = ?"_s, {ordenId}).toString();
        // Comes last because it needs the order's id and folio. The refusal of a converted or
        // rejected quote also happens here, after the order was written; its exception leaves the
        // transaction, which takes the order back with it.
        marcarConvertida(tx, cotizacionId, u"convertida"_s, ordenId, folio);
        return ordenId;
    });
}
