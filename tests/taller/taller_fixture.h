/*
 * Fills the shared database and reads it back: mechanics are inserted as raw rows, tools and the
 * loan go through the helper's taller() layer, and a tool's state is then forced with a plain
 * UPDATE. tallerConHerramientas() chains those steps and hands back the ids, which a test passes
 * to the readers. The readers run their own SELECT on the tables, so a check on stored data does
 * not lean on the queries being tested.
 */
#pragma once

// A small workshop for the tools, commissions and workshop-list tests: mechanics, tools
// in every state with one open loan, orders by state, and the readers the tests share.

#include "database/database_helper.h"
#include "database/taller/taller_db.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace TallerPrueba {

inline DatabaseHelper &helper()
{
    return DatabaseHelper::instance();
}

inline Database &db()
{
    return DatabaseHelper::instance().database();
}

// Inserts straight into the table and returns what insert() gives. The defaults describe an active
// engine mechanic, and a test names just the columns it cares about through extra.
inline qint64 mecanico(const QString &nombre, int activo = 1, const QString &nivel = u"Técnico A"_s,
                       const Row &extra = {})
{
    Row row{{u"nombre"_s, nombre},
            {u"activo"_s, activo},
            {u"tipo_nivel"_s, nivel},
            {u"descripcion_nivel"_s, QString(u"Nivel "_s + nivel)},
            {u"especialidad"_s, u"Motor"_s},
            {u"telefono"_s, u"555-0101"_s},
            {u"created_at"_s, u"2025-01-01T00:00:00.000"_s}};
    // Copied last, so a key that is already in the row is replaced and a new one is added:
    // {"porcentaje_comision", 0.0} adds a column, while {"especialidad", ...} would take the place
    // of "Motor".
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        row.insert(it.key(), it.value());
    return db().insert(u"mecanicos"_s, row);
}

inline qint64 herramienta(const Row &campos)
{
    return helper().taller().saveHerramienta(campos);
}

// Writes the text as given and touches no loan, so a tool can be put in a state without going
// through the operations that normally lead there.
inline void fijarEstado(qint64 id, const QString &estado)
{
    db().execute(u"UPDATE taller_herramientas SET estado = ? WHERE id = ?"_s, {estado, id});
}

inline Row fila(qint64 id)
{
    const Rows rows = db().rawQuery(u"SELECT * FROM taller_herramientas WHERE id = ?"_s, {id});
    // value(0) gives an empty Row for an id with no tool, where at(0) would assert.
    return rows.value(0);
}

// No filter on the loan's state, so closed loans come too; by id, the first one made is first.
inline Rows prestamosDe(qint64 herramientaId)
{
    return db().rawQuery(u"SELECT * FROM taller_herramientas_prestamos WHERE herramienta_id = ? ORDER BY id"_s,
                         {herramientaId});
}

// Seven tools: three available, one lent to Ana, one in maintenance, one written off and
// one lost; "llave" is in a name, a code, a make and a serial, and in a location (not searched).
struct Taller {
    // Ids stay 0 until tallerConHerramientas() fills them in.
    qint64 ana = 0, zoe = 0, beto = 0;
    qint64 impacto = 0, torque = 0, escaner = 0, multimetro = 0, gato = 0, compresor = 0, rampa = 0;
    qint64 prestamoTorque = 0;
};

inline Taller tallerConHerramientas()
{
    Taller t;
    // Zoe goes in before Ana, so an order by id and an order by name give different lists.
    t.zoe = mecanico(u"Zoe Ramírez"_s);
    t.ana = mecanico(u"Ana López"_s);
    t.beto = mecanico(u"Alberto Inactivo"_s, 0);
    t.impacto = herramienta({{u"nombre"_s, u"Llave de impacto"_s}, {u"categoria"_s, u"Neumática / Impacto"_s}});
    t.torque = herramienta({{u"nombre"_s, u"Torquímetro"_s},
                            {u"codigo_interno"_s, u"HT-LLAVE"_s},
                            {u"marca"_s, u"Truper"_s},
                            {u"ubicacion"_s, u"Gaveta 3"_s},
                            {u"categoria"_s, u"Medición y Torque"_s}});
    t.escaner = herramienta(
        {{u"nombre"_s, u"Escáner OBD2"_s}, {u"marca"_s, u"Llaves MX"_s}, {u"categoria"_s, u"Diagnóstico / Escáner"_s}});
    t.multimetro = herramienta({{u"nombre"_s, u"Multímetro"_s},
                                {u"numero_serie"_s, u"SN-llave-77"_s},
                                {u"categoria"_s, u"Eléctrica / Baterías"_s}});
    t.gato = herramienta({{u"nombre"_s, u"Gato hidráulico"_s}, {u"categoria"_s, u"Rampas y Elevación"_s}});
    t.compresor = herramienta({{u"nombre"_s, u"Compresor"_s}, {u"categoria"_s, u"Neumática / Impacto"_s}});
    t.rampa = herramienta({{u"nombre"_s, u"Rampa"_s}, {u"ubicacion"_s, u"Junto a la llave"_s}});
    fijarEstado(t.multimetro, u"mantenimiento"_s);
    fijarEstado(t.gato, u"baja"_s);
    fijarEstado(t.compresor, u"extraviada"_s);
    // Last, because it needs the ids of both the tool and Ana. The loan is what takes the torque
    // wrench out of the available ones; its state is not forced as the three above are.
    t.prestamoTorque = helper().taller().prestarHerramienta(t.torque, t.ana, u"Ana López"_s, {}, u"OT-0007"_s);
    return t;
}

// Keeps the order of the rows and any repeats, so one comparison checks both content and sorting.
inline QStringList nombres(const Rows &rows, const QString &columna = u"nombre"_s)
{
    QStringList s;
    for (const Row &r : rows)
        s << rowText(r, columna);
    return s;
}

} // namespace TallerPrueba
