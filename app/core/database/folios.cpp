#include "database/folios.h"

#include "database/database.h"
#include "database/sql_busqueda.h"

using namespace Qt::Literals::StringLiterals;

namespace Folios {

namespace {
QString formatear(const QString &prefix, qint64 number, int digits)
{
    return prefix + u"%1"_s.arg(number, digits, 10, QLatin1Char('0'));
}

qint64 mayorEnUso(Database &db, const QString &table, const QString &column, const QString &prefix)
{
    // Only suffixes made of digits count; "OT-0007-B" or "OT-X" do not hold a number.
    const int start = int(prefix.size()) + 1;
    const QString pattern = SqlBusqueda::escapar(prefix);
    return db.scalar(u"SELECT MAX(CAST(substr(%1, ?) AS INTEGER)) FROM %2 "
                     "WHERE %1 LIKE ? ESCAPE '\\' AND substr(%1, ?) <> '' AND substr(%1, ?) NOT GLOB '*[^0-9]*'"_s
                         .arg(column, table),
                     {start, QString(pattern + u"%"_s), start, start})
        .toLongLong();
}
} // namespace

QString siguiente(Database &db, const QString &table, const QString &column, const QString &prefix, int digits)
{
    return formatear(prefix, mayorEnUso(db, table, column, prefix) + 1, digits);
}

QString conReintento(Database &db, const QString &table, const QString &column, const QString &prefix,
                     const std::function<void(const QString &folio)> &insertar, int digits)
{
    const qint64 next = mayorEnUso(db, table, column, prefix) + 1;
    QString folio = formatear(prefix, next, digits);
    try {
        insertar(folio);
    } catch (const DbError &error) {
        if (!error.esConflictoUnico())
            throw;
        folio = formatear(prefix, qMax(next, mayorEnUso(db, table, column, prefix)) + 1, digits);
        insertar(folio);
    }
    return folio;
}

} // namespace Folios
