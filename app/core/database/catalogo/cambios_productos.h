#pragma once

#include <QList>
#include <QString>

#include <optional>

class Database;

// Which products this connection wrote since a mark, kept by temporary triggers on
// `productos`, so a screen holding the whole catalogue reads again only those rows. When
// that cannot be known (another connection committed, the schema changed, the connection
// was opened again, or too many rows changed) the answer is "read everything".
namespace CambiosProductos {

struct Marca {
    QString sesion; // the triggers' session: a connection opened again has another one
    qint64 secuencia = 0;
    qint64 datos = -1;
    qint64 esquema = -1;
};

// Beyond this many changed rows a full read is the cheaper one.
inline constexpr qsizetype kMaximo = 2000;

// The mark of now; installs the triggers on the first call of a connection. Throws DbError.
Marca marcar(Database &db);

// Ids of the products written since `desde` (changed, added or deleted), each once;
// std::nullopt when everything must be read again. Throws DbError.
std::optional<QList<qint64>> desde(Database &db, const Marca &desde);

} // namespace CambiosProductos
