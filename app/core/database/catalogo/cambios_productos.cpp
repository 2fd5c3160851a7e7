/*
 * Tells a caller which product ids were written since a mark it took earlier, or that this cannot
 * be known. Temporary triggers log the writes of this connection, data_version reveals commits by
 * other connections, and schema_version reveals a changed schema. A mark from marcar must be
 * handed to desde on the same connection.
 */
#include "database/catalogo/cambios_productos.h"

#include "database/database.h"

#include <QUuid>

using namespace Qt::Literals::StringLiterals;

namespace CambiosProductos {

namespace {
qint64 cambiosPragma(Database &db, const QString &sql)
{
    const QVariant valor = db.scalar(sql);
    // A missing answer must not become 0, which could match another 0 and pass for "unchanged".
    if (!valor.isValid())
        throw DbError(u"Lectura incompleta: %1"_s.arg(sql));
    return valor.toLongLong();
}

// The temporary table and triggers of this connection, made once; their session token
// tells a mark of this connection from one of an earlier one.
QString cambiosSesion(Database &db)
{
    const Rows sesion =
        db.rawQuery(u"SELECT 1 FROM sqlite_temp_master WHERE type = 'table' AND name = 'cambios_productos_sesion'"_s);
    if (sesion.isEmpty()) {
        db.execute(u"CREATE TEMP TABLE cambios_productos_sesion (token TEXT NOT NULL)"_s);
        db.execute(u"INSERT INTO temp.cambios_productos_sesion (token) VALUES (?)"_s,
                   {QUuid::createUuid().toString(QUuid::WithoutBraces)});
        db.execute(u"CREATE TEMP TABLE IF NOT EXISTS cambios_productos "
                   "(secuencia INTEGER PRIMARY KEY, producto_id INTEGER NOT NULL)"_s);
        db.execute(u"CREATE TEMP TRIGGER IF NOT EXISTS cambios_productos_alta AFTER INSERT ON main.productos "
                   "BEGIN INSERT INTO cambios_productos (producto_id) VALUES (NEW.id); END"_s);
        // An update that changes the id logs both: moving 7 to 9 records 9 and then 7, so the old
        // entry is refreshed too.
        db.execute(u"CREATE TEMP TRIGGER IF NOT EXISTS cambios_productos_cambio AFTER UPDATE ON main.productos "
                   "BEGIN INSERT INTO cambios_productos (producto_id) VALUES (NEW.id); "
                   "INSERT INTO cambios_productos (producto_id) SELECT OLD.id WHERE OLD.id <> NEW.id; END"_s);
        db.execute(u"CREATE TEMP TRIGGER IF NOT EXISTS cambios_productos_baja AFTER DELETE ON main.productos "
                   "BEGIN INSERT INTO cambios_productos (producto_id) VALUES (OLD.id); END"_s);
    }
    return db.scalar(u"SELECT token FROM temp.cambios_productos_sesion LIMIT 1"_s).toString();
}
} // namespace

Marca marcar(Database &db)
{
    Marca marca;
    marca.sesion = cambiosSesion(db);
    marca.secuencia = db.scalar(u"SELECT COALESCE(MAX(secuencia), 0) FROM temp.cambios_productos"_s).toLongLong();
    // Taken after the triggers exist: creating them changes only the temporary schema.
    marca.datos = cambiosPragma(db, u"PRAGMA data_version"_s);
    marca.esquema = cambiosPragma(db, u"PRAGMA schema_version"_s);
    return marca;
}

std::optional<QList<qint64>> desde(Database &db, const Marca &desde)
{
    // After a reconnect cambiosSesion makes a new token, so older marks fail here. nullopt means
    // the changes are unknown, while an empty list means there were none.
    if (desde.sesion.isEmpty() || cambiosSesion(db) != desde.sesion ||
        cambiosPragma(db, u"PRAGMA data_version"_s) != desde.datos ||
        cambiosPragma(db, u"PRAGMA schema_version"_s) != desde.esquema)
        return std::nullopt;
    QList<qint64> ids;
    // Asking for one id beyond kMaximo tells a full list from one that was cut short. DISTINCT
    // makes a product edited many times count once.
    db.leer(u"SELECT DISTINCT producto_id FROM temp.cambios_productos WHERE secuencia > ? LIMIT ?"_s,
            {desde.secuencia, kMaximo + 1}, [&](const Fila &f) { ids << f.entero(0); });
    if (ids.size() > kMaximo)
        return std::nullopt;
    return ids;
}

} // namespace CambiosProductos
