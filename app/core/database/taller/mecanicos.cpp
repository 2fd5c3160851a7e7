// The workshop's mechanics. They are never removed: "deleting" sets them inactive.

#include "database/catalogo/catalogo_types.h"
#include "database/sql_busqueda.h"
#include "database/taller/niveles_mecanico.h"
#include "database/taller/taller_db.h"

#include "utils/clock.h"

using namespace Qt::Literals::StringLiterals;

namespace {
// Lists, saves and switches mechanics on and off. saveMecanico decides between update and insert
// by whether the row carries an id, while deleteMecanico and toggleMecanicoActivo both go through
// mecanicosActivo and differ only in the flag they write. getMecanicos builds its query from the
// filters given and ranks by the level names that NivelesMecanico defines, so those names and the
// stored ones must match.
const QString kMecanicoNoEncontrado = u"Mecánico no encontrado"_s;

void mecanicosActivo(Database &db, qint64 id, int activo)
{
    if (db.rawUpdate(u"UPDATE mecanicos SET activo = ? WHERE id = ?"_s, {activo, id}) == 0)
        throw NoEncontrado(kMecanicoNoEncontrado);
}
} // namespace

Rows TallerDb::getMecanicos(bool soloActivos, const QString &tipoNivel, const QString &query)
{
    QStringList condiciones;
    QVariantList params;
    // A mechanic without a stored flag is active, as its card shows it.
    if (soloActivos)
        condiciones << u"COALESCE(activo, 1) = 1"_s;
    // The level is compared in lower case as a whole text, so "técnico a" finds "Técnico A" but
    // "A" alone does not.
    if (!tipoNivel.isEmpty() && tipoNivel != "Todos"_L1) {
        condiciones << u"lower(tipo_nivel) = ?"_s;
        params << tipoNivel.toLower();
    }
    const QString texto = query.trimmed();
    if (!texto.isEmpty()) {
        const QStringList columnas{u"nombre"_s, u"especialidad"_s, u"telefono"_s, u"descripcion_nivel"_s};
        condiciones << SqlBusqueda::enAlguna(columnas);
        params += SqlBusqueda::parametros(texto, columnas.size());
    }
    // Only the exact level names rank; any other spelling sorts with the last level.
    QString sql = u"SELECT * FROM mecanicos"_s;
    if (!condiciones.isEmpty())
        sql += u" WHERE "_s + condiciones.join(u" AND "_s);
    sql += u" ORDER BY COALESCE(activo, 1) DESC, CASE tipo_nivel WHEN ? THEN 1 WHEN ? THEN 2 WHEN ? THEN 3 ELSE 4 END, "
           "nombre ASC"_s;
    using NivelesMecanico::Nivel;
    // These three fill the placeholders of the ORDER BY, which come last in the text, so they must
    // be added after the filters' values.
    params << NivelesMecanico::nombre(Nivel::Maestro) << NivelesMecanico::nombre(Nivel::A)
           << NivelesMecanico::nombre(Nivel::B);
    return database().rawQuery(sql, params);
}

// The id is taken out of the row before either write, so it only selects the row and is never
// stored as a column value.
qint64 TallerDb::saveMecanico(const Row &mecanico)
{
    Row copia = mecanico;
    const std::optional<qint64> id = Catalogo::idEntero(copia);
    copia.remove(u"id"_s);
    Database &db = database();
    if (id) {
        Catalogo::actualizarFila(db, u"mecanicos"_s, copia, *id, kMecanicoNoEncontrado);
        return *id;
    }
    copia.insert(u"created_at"_s, Clock::nowIso());
    // Tests for the key and not its value: a new mechanic saved with `activo` 0 stays inactive.
    if (!copia.contains(u"activo"_s))
        copia.insert(u"activo"_s, 1);
    return db.insert(u"mecanicos"_s, copia);
}

void TallerDb::deleteMecanico(qint64 id)
{
    mecanicosActivo(database(), id, 0);
}

// Sets the flag to 1 whatever it was before, so a second call does not switch the mechanic off
// again.
void TallerDb::toggleMecanicoActivo(qint64 id)
{
    mecanicosActivo(database(), id, 1);
}
