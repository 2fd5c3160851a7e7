// The settings row: one row of `configuracion`, read by nearly every screen.

#include "database/database_helper.h"

#include "services/key_value_store.h"
#include "utils/clock.h"

#include <QDebug>

using namespace Qt::Literals::StringLiterals;

// Supplies the one settings row and keeps it in step with the key-value store. A read creates the
// row from the defaults when the table is empty, and a save runs that read first so it has a row
// to update. Reads and saves both settle on the row with the lowest id. The initial setup instead
// finds its row by uuid, and the business type has a lighter read that never writes.
Row DatabaseHelper::configuracionPorDefecto()
{
    const QString ahora = Clock::nowIso();
    return Row{
        {u"uuid"_s, u"cfg_root_local"_s},
        {u"tipo_negocio"_s, u"taller"_s},
        {u"nombre_negocio"_s, u"Ravelto Taller & Refacciones"_s},
        {u"responsable"_s, u"Administrador"_s},
        {u"telefono"_s, QString()},
        {u"direccion"_s, QString()},
        {u"rfc"_s, QString()},
        {u"logo_base64"_s, QString()},
        {u"permitir_ventas_sin_stock"_s, 0},
        {u"impresora_default"_s, QString()},
        {u"impresora_mac"_s, QString()},
        {u"tipo_impresora"_s, u"bluetooth"_s},
        {u"ancho_ticket_mm"_s, 58},
        {u"auto_imprimir"_s, 1},
        {u"mensaje_ticket"_s, u"¡Gracias por su preferencia!"_s},
        {u"folio_prefijo"_s, u"COT-"_s},
        {u"folio_siguiente"_s, 1},
        {u"modo_operacion"_s, u"standalone"_s},
        {u"created_at"_s, ahora},
        {u"updated_at"_s, ahora},
    };
}

// The result carries an `id` when it came from the table or was just inserted; after a failed read
// or insert it is the bare defaults without one.
Row DatabaseHelper::getConfiguracion()
{
    Database &db = database();
    const Row defaults = configuracionPorDefecto();
    Rows rows;
    try {
        rows = db.query(u"configuracion"_s, QueryArgs{{}, {}, {}, u"id"_s, 1});
    } catch (const DbError &error) {
        // A passing read error must not add a second settings row: answer the defaults.
        qWarning() << "getConfiguracion:" << error.message();
        return defaults;
    }
    if (!rows.isEmpty())
        return rows.constFirst();
    // Reached only when the read succeeded and found nothing, so the defaults are stored and the
    // new id is added to the answer.
    try {
        Row stored = defaults;
        stored.insert(u"id"_s, db.insert(u"configuracion"_s, defaults));
        return stored;
    } catch (const DbError &error) {
        qWarning() << "getConfiguracion:" << error.message();
        return defaults;
    }
}

void DatabaseHelper::saveConfiguracion(const Row &values)
{
    Database &db = database();
    getConfiguracion();  // makes the default row when the table is empty
    Row copy = values;
    // The caller's id is dropped so the update cannot renumber the row it is aimed at.
    copy.remove(u"id"_s);
    copy.insert(u"updated_at"_s, Clock::nowIso());

    // Keys that are not columns are dropped by the handle. The settings row is the
    // first one; any later row is never read, so it is never written either.
    const QVariant firstId = db.scalar(u"SELECT MIN(id) FROM configuracion"_s);
    // MIN over an empty table still yields one row holding NULL, hence the null test as well as
    // the validity test.
    if (firstId.isValid() && !firstId.isNull())
        db.update(u"configuracion"_s, copy, u"id = ?"_s, {firstId});
    else
        db.insert(u"configuracion"_s, copy);

    // The copies are refreshed after the database write, so a write that throws leaves them as
    // they were. A key absent from `values` leaves its copy alone.
    auto &store = KeyValueStore::instance();
    if (values.contains(u"nombre_negocio"_s))
        store.setString(u"nombre_negocio"_s, values.value(u"nombre_negocio"_s).toString());
    if (values.contains(u"tipo_negocio"_s))
        store.setString(u"tipo_negocio"_s, values.value(u"tipo_negocio"_s).toString());
    if (values.contains(u"permitir_ventas_sin_stock"_s)) {
        // The flag may arrive as a bool, text or number. Only true, exactly "1" or 1.0 turns it
        // on: "true", 2 and null all store false.
        const QVariant value = values.value(u"permitir_ventas_sin_stock"_s);
        bool permitir = false;
        if (value.typeId() == QMetaType::Bool)
            permitir = value.toBool();
        else if (value.typeId() == QMetaType::QString)
            permitir = value.toString() == u"1"_s;
        else if (value.isValid() && !value.isNull())
            permitir = value.toDouble() == 1.0;
        store.setBool(u"permitir_ventas_sin_stock"_s, permitir);
    }
}

void DatabaseHelper::guardarConfiguracionInicial(const Row &fila)
{
    const QString uuid = rowText(fila, u"uuid"_s, u"cfg_root_local"_s);
    // The uuid has no unique key: update the row that carries it.
    database().transaction([&](Database &tx) {
        // Looking up and writing in one transaction keeps the choice between update and insert
        // valid until the row is written.
        if (tx.scalar(u"SELECT id FROM configuracion WHERE uuid = ? LIMIT 1"_s, {uuid}).isValid())
            tx.update(u"configuracion"_s, fila, u"uuid = ?"_s, {uuid});
        else
            tx.insert(u"configuracion"_s, fila);
    });
}

// Reads a single column and, unlike getConfiguracion, inserts nothing. An empty table or a
// database error gives "taller".
QString DatabaseHelper::getTipoNegocio()
{
    try {
        const Rows rows = database().query(u"configuracion"_s, QueryArgs{{u"tipo_negocio"_s}, {}, {}, u"id"_s, 1});
        if (rows.isEmpty())
            return u"taller"_s;
        return rowText(rows.constFirst(), u"tipo_negocio"_s, u"taller"_s);
    } catch (const DbError &) {
        return u"taller"_s;
    }
}
