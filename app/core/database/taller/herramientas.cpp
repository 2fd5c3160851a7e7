// Workshop tools and their loans to mechanics. Each loan step moves the tool's state
// with it in one transaction.

#include "database/catalogo/catalogo_types.h"
#include "database/sql_busqueda.h"
#include "database/taller/taller_db.h"

#include "utils/clock.h"

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kHerramientasTodos = u"todos"_s;
const QString kHerramientasDisponible = u"disponible"_s;
const QString kHerramientasPrestada = u"prestada"_s;
const QString kHerramientasEnUso = u"en_uso"_s;
const QString kHerramientaNoEncontrada = u"Herramienta no encontrada"_s;

// Open loans: not handed back yet, or still marked in use. The same words as the partial
// index of open loans, so the planner reads that index.
const QString kHerramientasAbierto = u"(p.fecha_devolucion IS NULL OR p.estado_entrega = 'en_uso')"_s;

bool herramientasFiltra(const QString &valor)
{
    return !valor.isEmpty() && valor != kHerramientasTodos;
}

// Takes the caller's transaction, so that the answer still holds when the caller writes. The
// shared condition names its columns through the alias `p`, which every query using it must give
// to the loans table.
bool herramientaTienePrestamoAbierto(Database &tx, qint64 herramientaId)
{
    return tx.scalar(u"SELECT 1 FROM taller_herramientas_prestamos p WHERE p.herramienta_id = ? AND "_s
                         + kHerramientasAbierto + u" LIMIT 1"_s,
                     {herramientaId})
        .isValid();
}
} // namespace

// Lists tools with the open loan of each, if any. The left join keeps tools that are not lent,
// with NULL in the loan columns. A tool appears once as long as it has at most one open loan,
// which prestarHerramienta ensures by refusing a second.
Rows TallerDb::getHerramientas(const QString &busqueda, const QString &categoria, const QString &estado)
{
    QString sql = u"SELECT h.*, a.id AS prestamo_activo_id, a.mecanico_nombre AS prestado_a, "
                  "a.fecha_prestamo AS prestado_desde, a.orden_folio AS prestado_ot "
                  "FROM taller_herramientas h LEFT JOIN (SELECT p.id, p.herramienta_id, p.mecanico_nombre, "
                  "p.fecha_prestamo, p.orden_folio FROM taller_herramientas_prestamos p WHERE "_s
                  + kHerramientasAbierto + u") a ON a.herramienta_id = h.id"_s;
    // Conditions and parameters grow in step, because the placeholders are filled by position:
    // state first, then category, then the search values.
    QStringList condiciones;
    QVariantList params;
    if (herramientasFiltra(estado)) {
        condiciones << u"h.estado = ?"_s;
        params << estado;
    }
    if (herramientasFiltra(categoria)) {
        condiciones << u"h.categoria = ?"_s;
        params << categoria;
    }
    const QString texto = busqueda.trimmed();
    if (!texto.isEmpty()) {
        const QStringList columnas{u"h.nombre"_s, u"h.codigo_interno"_s, u"h.marca"_s, u"h.numero_serie"_s};
        condiciones << SqlBusqueda::enAlguna(columnas);
        // The number of columns is passed on because the text is bound once for each searched
        // column; a column added to the list needs no other change here.
        params += SqlBusqueda::parametros(texto, columnas.size());
    }
    if (!condiciones.isEmpty())
        sql += u" WHERE "_s + condiciones.join(u" AND "_s);
    sql += u" ORDER BY h.nombre ASC"_s;
    return database().leerFilas(sql, params);
}

// Counts the tools in a single pass over the table. A tool whose state is none of the five words
// still counts in the total, so the parts can add up to less than it.
TallerDb::ResumenHerramientas TallerDb::getResumenHerramientas()
{
    const Rows rows = database().rawQuery(
        u"SELECT COUNT(*) AS total, "
        "SUM(CASE WHEN estado = 'disponible' THEN 1 ELSE 0 END) AS disponibles, "
        "SUM(CASE WHEN estado = 'prestada' THEN 1 ELSE 0 END) AS prestadas, "
        "SUM(CASE WHEN estado = 'mantenimiento' THEN 1 ELSE 0 END) AS mantenimiento, "
        "SUM(CASE WHEN estado IN ('baja', 'extraviada') THEN 1 ELSE 0 END) AS bajas "
        "FROM taller_herramientas"_s);
    // The query has no grouping and so gives one row even for an empty table, where COUNT is 0 but
    // the sums are NULL and are left to rowInt to read.
    const Row row = rows.value(0);
    return {int(rowInt(row, u"total"_s)), int(rowInt(row, u"disponibles"_s)), int(rowInt(row, u"prestadas"_s)),
            int(rowInt(row, u"mantenimiento"_s)), int(rowInt(row, u"bajas"_s))};
}

// Goes by the loan rows and not by the tool's `estado`, newest loan first. The mechanic's name
// comes from the loan itself, as it was written when the tool was lent.
Rows TallerDb::getPrestamosActivos()
{
    return database().leerFilas(u"SELECT p.*, h.nombre AS herramienta_nombre, h.codigo_interno, h.marca, h.ubicacion "
                               "FROM taller_herramientas_prestamos p "
                               "JOIN taller_herramientas h ON h.id = p.herramienta_id WHERE "_s
                               + kHerramientasAbierto + u" ORDER BY p.fecha_prestamo DESC"_s);
}

// Open and closed loans together, the 50 most recent by loan date. The inner join leaves out a
// loan whose tool row no longer exists.
Rows TallerDb::getHistorialPrestamos()
{
    return database().leerFilas(u"SELECT p.*, h.nombre AS herramienta_nombre, h.codigo_interno, h.marca "
                               "FROM taller_herramientas_prestamos p "
                               "JOIN taller_herramientas h ON h.id = p.herramienta_id "
                               "ORDER BY p.fecha_prestamo DESC LIMIT ?"_s,
                               {50});
}

// Updates when the row carries a positive id and inserts otherwise, returning the tool's id in
// both cases.
qint64 TallerDb::saveHerramienta(const Row &herramienta)
{
    Row copia = herramienta;
    const QString ahora = Clock::nowIso();
    const std::optional<qint64> id = Catalogo::idEntero(copia);
    copia.insert(u"updated_at"_s, ahora);
    Database &db = database();
    if (id && *id > 0) {
        Catalogo::actualizarFila(db, u"taller_herramientas"_s, copia, *id, kHerramientaNoEncontrada);
        return *id;
    }
    // An id of 0 or less marks a new tool and must not be stored, so it is dropped and the table
    // assigns one. The default state is filled in only here; an update writes the state it is
    // given.
    copia.remove(u"id"_s);
    copia.insert(u"created_at"_s, ahora);
    if (rowText(copia, u"estado"_s).isEmpty())
        copia.insert(u"estado"_s, kHerramientasDisponible);
    return db.insert(u"taller_herramientas"_s, copia);
}

int TallerDb::deleteHerramienta(qint64 id)
{
    const int borradas = database().remove(u"taller_herramientas"_s, u"id = ?"_s, {id});
    if (borradas == 0)
        throw NoEncontrado(kHerramientaNoEncontrada);
    return borradas;
}

// Lends a tool and returns the new loan's id. The checks run from the general to the particular,
// so the caller learns whether the tool is unknown, already lent or out of service.
qint64 TallerDb::prestarHerramienta(qint64 herramientaId, qint64 mecanicoId, const QString &mecanicoNombre,
                                          const QString &notas, const QString &ordenFolio)
{
    const QString ahora = Clock::nowIso();
    return database().transaction([&](Database &tx) {
        Catalogo::exigirFila(tx, u"taller_herramientas"_s, herramientaId, kHerramientaNoEncontrada);
        if (herramientaTienePrestamoAbierto(tx, herramientaId))
            throw RechazoCatalogo(u"La herramienta ya está prestada."_s);
        // The state is read inside the write: a card drawn before the tool went to
        // maintenance cannot lend it.
        const QString estado = tx.scalar(u"SELECT estado FROM taller_herramientas WHERE id = ?"_s, {herramientaId})
                                   .toString();
        // Anything but "disponible" is refused, including an empty state or a tool marked
        // "prestada" that has no open loan.
        if (estado != kHerramientasDisponible)
            throw RechazoCatalogo(u"La herramienta no está disponible para préstamo."_s);
        // The new row is open on both counts: it has no return date and its `estado_entrega` is
        // "en_uso". The order is kept only by its folio text, with `orden_id` left NULL.
        const qint64 prestamo = tx.insert(u"taller_herramientas_prestamos"_s,
                                          Row{{u"herramienta_id"_s, herramientaId},
                                              {u"mecanico_id"_s, mecanicoId},
                                              {u"mecanico_nombre"_s, mecanicoNombre},
                                              {u"orden_id"_s, QVariant()},
                                              {u"orden_folio"_s, Catalogo::textoONulo(ordenFolio)},
                                              {u"fecha_prestamo"_s, ahora},
                                              {u"estado_entrega"_s, kHerramientasEnUso},
                                              {u"notas_prestamo"_s, Catalogo::textoONulo(notas)}});
        // The same `ahora` stamps the loan and the tool, so the two rows agree on the moment.
        tx.execute(u"UPDATE taller_herramientas SET estado = ?, updated_at = ? WHERE id = ?"_s,
                   {kHerramientasPrestada, ahora, herramientaId});
        return prestamo;
    });
}

// Closes one loan and moves its tool to `estadoFinal`, which must be one of four states.
// "prestada" is not among them, since a return cannot leave the tool lent.
void TallerDb::devolverHerramienta(const QString &estadoFinal, qint64 herramientaId, const QString &notas,
                                         qint64 prestamoId)
{
    static const QStringList estados{kHerramientasDisponible, u"mantenimiento"_s, u"baja"_s, u"extraviada"_s};
    if (!estados.contains(estadoFinal))
        throw RechazoCatalogo(u"El estado de devolución no es válido."_s);
    const QString ahora = Clock::nowIso();
    database().transaction([&](Database &tx) {
        Catalogo::exigirFila(tx, u"taller_herramientas"_s, herramientaId, kHerramientaNoEncontrada);
        Catalogo::exigirFila(tx, u"taller_herramientas_prestamos"_s, prestamoId, u"Préstamo no encontrado"_s);
        // The loan must be open and must belong to this very tool. Without the second condition a
        // mismatched pair of ids would close one tool's loan and free another tool; without the
        // first, returning twice would overwrite the first return's date and notes.
        const bool abierto =
            tx.scalar(u"SELECT 1 FROM taller_herramientas_prestamos p WHERE p.id = ? AND p.herramienta_id = ? AND "_s
                          + kHerramientasAbierto,
                      {prestamoId, herramientaId})
                .isValid();
        if (!abierto)
            throw RechazoCatalogo(u"Ese préstamo no está abierto para esta herramienta."_s);
        // Both the date and `estado_entrega` have to change, because either one alone would leave
        // the loan open under the shared condition. Only a return to "disponible" is recorded as
        // "devuelto_bueno"; the other three states, "extraviada" included, give "devuelto_danado".
        tx.execute(u"UPDATE taller_herramientas_prestamos SET fecha_devolucion = ?, estado_entrega = ?, "
                   "notas_devolucion = ? WHERE id = ?"_s,
                   {ahora, estadoFinal == kHerramientasDisponible ? u"devuelto_bueno"_s : u"devuelto_danado"_s,
                    Catalogo::textoONulo(notas), prestamoId});
        tx.execute(u"UPDATE taller_herramientas SET estado = ?, updated_at = ? WHERE id = ?"_s,
                   {estadoFinal, ahora, herramientaId});
    });
}

void TallerDb::marcarHerramientaDisponible(qint64 herramientaId)
{
    const QString ahora = Clock::nowIso();
    database().transaction([&](Database &tx) {
        Catalogo::exigirFila(tx, u"taller_herramientas"_s, herramientaId, kHerramientaNoEncontrada);
        // State and loans are both checked because saveHerramienta can write a tool's state
        // without touching its loans, so neither one alone proves that the tool is back.
        const QString estado = tx.scalar(u"SELECT estado FROM taller_herramientas WHERE id = ?"_s, {herramientaId})
                                   .toString();
        // A lent tool comes back only through its return, which closes the loan.
        if (estado == kHerramientasPrestada || herramientaTienePrestamoAbierto(tx, herramientaId))
            throw RechazoCatalogo(u"La herramienta está prestada: registra su devolución primero."_s);
        tx.execute(u"UPDATE taller_herramientas SET estado = ?, updated_at = ? WHERE id = ?"_s,
                   {kHerramientasDisponible, ahora, herramientaId});
    });
}
