// Cash movements in and out of the drawer and the catalogue of their concepts.

#include "database/caja/caja_types.h"
#include "database/caja/caja_db.h"

#include "database/sql_busqueda.h"
#include "utils/clock.h"
#include "utils/dinero.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

// The order of the tests decides mixed texts: "Tarjeta de crédito" is card, because "tarjeta" is
// looked for before "créd". An empty or unknown text falls through to cash.
MetodoPago clasificarMetodoPago(const QVariant &metodo)
{
    const QString texto = metodo.isValid() && !metodo.isNull() ? metodo.toString().toLower() : u"efectivo"_s;
    if (texto.contains(u"tarjeta"_s))
        return MetodoPago::Tarjeta;
    if (texto.contains(u"transf"_s))
        return MetodoPago::Transferencia;
    if (texto.contains(u"créd"_s) || texto.contains(u"cred"_s))
        return MetodoPago::Credito;
    return MetodoPago::Efectivo;
}

// Only a missing value defaults to cash. An empty text that is present gives false here, whereas
// clasificarMetodoPago reads the same text as cash.
bool esFormaEfectivo(const QVariant &forma)
{
    if (!forma.isValid() || forma.isNull())
        return true;
    return forma.toString().toLower().contains(u"efectivo"_s);
}

namespace {
QString cajaFolioMovimiento(const QVariant &tipo, const QDateTime &ahora)
{
    const QString prefijo = tipo.toString() == u"salida"_s ? u"SAL-"_s : u"ING-"_s;
    // The milliseconds since the epoch have 13 digits, and mid(8) keeps the last five:
    // 1700000012345 ends the folio in "12345". Any type other than exactly "salida" takes the ING-
    // prefix.
    return prefijo + ahora.toString(u"yyyyMMdd"_s) + u"-"_s + QString::number(ahora.toMSecsSinceEpoch()).mid(8);
}

QString cajaTipoNormal(const QString &tipo)
{
    return tipo.toLower().trimmed();
}
} // namespace

qint64 CajaDb::insertMovimientoCaja(const Row &movimiento)
{
    return registrarMovimiento(database(), movimiento);
}

qint64 CajaDb::registrarMovimiento(Database &db, const Row &movimiento)
{
    Row copia = movimiento;
    // One clock reading serves both dates and the folio, so they cannot disagree around midnight.
    // The checks below look for the key alone: a key that is present with a null value is kept as
    // the caller gave it.
    const QDateTime ahora = Clock::now();
    const QString iso = Clock::isoOf(ahora);
    if (!copia.contains(u"created_at"_s))
        copia.insert(u"created_at"_s, iso);
    if (!copia.contains(u"fecha"_s))
        copia.insert(u"fecha"_s, iso);
    if (!copia.contains(u"folio"_s))
        copia.insert(u"folio"_s, cajaFolioMovimiento(copia.value(u"tipo"_s), ahora));
    // Stored in whole cents; a missing or unreadable amount is left for the column to refuse.
    const QVariant monto = copia.value(u"monto"_s);
    bool numero = false;
    const double pesos = monto.isNull() ? 0.0 : monto.toDouble(&numero);
    if (numero && std::isfinite(pesos))
        copia.insert(u"monto"_s, Dinero::redondear(pesos));
    return db.insert(u"caja_movimientos"_s, copia);
}

int CajaDb::deleteMovimientoCaja(qint64 id)
{
    Database &db = database();
    // The row is read before the delete so that an unknown id and a movement already in a cut get
    // different errors. A corte_id of 0 counts as open, as it does in the shift summary.
    const Rows rows = db.rawQuery(u"SELECT corte_id FROM caja_movimientos WHERE id = ?"_s, {id});
    if (rows.isEmpty())
        throw NoEncontrado(u"Movimiento no encontrado"_s);
    // The cut already counted it: deleting it would leave the cut's totals unexplained.
    if (rowInt(rows.constFirst(), u"corte_id"_s) > 0)
        throw RechazoCaja(u"No se puede eliminar un movimiento que ya forma parte de un corte de caja cerrado."_s);
    return db.remove(u"caja_movimientos"_s, u"id = ?"_s, {id});
}

Rows CajaDb::getMovimientosCaja(const QString &fecha, const QString &fechaInicio, const QString &fechaFin,
                                        const QString &tipo)
{
    Database &db = database();
    // The always-true start lets each filter append its own " AND". Values must be added to params
    // in the same order as their placeholders.
    QString where = u"1 = 1"_s;
    QVariantList params;
    if (!tipo.isEmpty() && tipo != u"todos"_s) {
        where += u" AND tipo = ?"_s;
        params << cajaTipoNormal(tipo);
    }
    // The prefix may be a day or a month: "2024-05" finds all of May. In the range branch date()
    // drops the time, so movements late on the last day are still included. With only one end
    // given, no date filter applies.
    if (!fecha.isEmpty()) {
        where += u" AND fecha LIKE ?"_s + QLatin1String(SqlBusqueda::kEscape);
        params << QString(SqlBusqueda::escapar(fecha) + u"%"_s);
    } else if (!fechaInicio.isEmpty() && !fechaFin.isEmpty()) {
        where += u" AND date(fecha) >= date(?) AND date(fecha) <= date(?)"_s;
        params << fechaInicio << fechaFin;
    }
    return db.query(u"caja_movimientos"_s, QueryArgs{{}, where, params, u"fecha DESC, id DESC"_s});
}

Rows CajaDb::getConceptosCaja(const QString &tipo)
{
    return database().query(u"caja_conceptos"_s,
                            QueryArgs{{}, u"tipo = ? AND is_activo = 1"_s, {cajaTipoNormal(tipo)}, u"nombre ASC"_s});
}

Rows CajaDb::getAllConceptosCaja(const QString &tipo)
{
    Database &db = database();
    // With one type the active concepts come first, then by name; without a type the list is
    // grouped by type before that.
    if (!tipo.isEmpty() && tipo != u"todos"_s) {
        return db.query(u"caja_conceptos"_s,
                        QueryArgs{{}, u"tipo = ?"_s, {cajaTipoNormal(tipo)}, u"is_activo DESC, nombre ASC"_s});
    }
    return db.query(u"caja_conceptos"_s, QueryArgs{{}, {}, {}, u"tipo ASC, is_activo DESC, nombre ASC"_s});
}

qint64 CajaDb::insertConceptoCaja(const QString &nombre, const QString &tipo)
{
    return database().insert(u"caja_conceptos"_s, Row{{u"nombre"_s, nombre.trimmed()},
                                                      {u"tipo"_s, cajaTipoNormal(tipo)},
                                                      {u"is_activo"_s, 1},
                                                      {u"created_at"_s, Clock::nowIso()}});
}

int CajaDb::updateConceptoCaja(qint64 id, int isActivo, const QString &nombre)
{
    // Both columns are written on each call, so a caller that only switches the concept on or off
    // must still pass its current name.
    const int n = database().update(
        u"caja_conceptos"_s, Row{{u"nombre"_s, nombre.trimmed()}, {u"is_activo"_s, isActivo}}, u"id = ?"_s, {id});
    if (n == 0)
        throw NoEncontrado(u"Concepto no encontrado"_s);
    return n;
}
