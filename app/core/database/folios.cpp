/*
 * Works out folio numbers inside SQL: the suffix after the prefix is cut out and cast, MAX picks
 * the highest, and that plus one is padded and put back behind the prefix. Nothing here reserves a
 * number, so conReintento depends on a UNIQUE conflict from the insert to learn that its folio was
 * taken.
 */
#include "database/folios.h"

#include "database/database.h"

using namespace Qt::Literals::StringLiterals;

namespace Folios {

namespace {
// `digits` is a minimum width: with 4, number 7 gives 0007, while 12345 keeps its five digits.
QString formatear(const QString &prefix, qint64 number, int digits)
{
    return prefix + u"%1"_s.arg(number, digits, 10, QLatin1Char('0'));
}

QString literal(const QString &text)
{
    return u'\'' + QString(text).replace(u'\'', u"''"_s) + u'\'';
}

QString sufijo(const QString &column, const QString &prefix)
{
    // SQLite's substr counts from 1, so the 3 characters of "OT-" put the suffix at position 4.
    return u"substr(%1, %2)"_s.arg(column).arg(prefix.size() + 1);
}

qint64 mayorEnUso(Database &db, const QString &table, const QString &column, const QString &prefix)
{
    // MAX over no rows is NULL, which converts to 0, so a series starts at 1.
    return db.scalar(u"SELECT MAX(%1) FROM %2 WHERE %3"_s.arg(expresionNumero(column, prefix), table,
                                                            condicionNumerica(column, prefix)))
        .toLongLong();
}
} // namespace

QString expresionNumero(const QString &column, const QString &prefix)
{
    return u"CAST(%1 AS INTEGER)"_s.arg(sufijo(column, prefix));
}

QString condicionNumerica(const QString &column, const QString &prefix)
{
    // The prefix in any ASCII case, as LIKE took it; only suffixes made of digits count:
    // "OT-0007-B" or "OT-X" do not hold a number.
    const QString resto = sufijo(column, prefix);
    return u"substr(%1, 1, %2) = %3 COLLATE NOCASE AND %4 <> '' AND %4 NOT GLOB '*[^0-9]*'"_s.arg(column)
        .arg(prefix.size())
        .arg(literal(prefix), resto);
}

const QList<Serie> &series()
{
    static const QList<Serie> all{
        {u"idx_ordenes_folio_num"_s, u"ordenes_servicio"_s, u"OT-"_s},
        {u"idx_cotizaciones_folio_num"_s, u"cotizaciones"_s, u"COT-"_s},
        {u"idx_citas_folio_num"_s, u"citas_servicio"_s, u"CITA-"_s},
    };
    return all;
}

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
        // The refused number counts as used even if the new read does not show it: with 8 refused
        // and 7 still the highest, 9 is tried. A second conflict goes to the caller.
        folio = formatear(prefix, qMax(next, mayorEnUso(db, table, column, prefix)) + 1, digits);
        insertar(folio);
    }
    return folio;
}

} // namespace Folios
