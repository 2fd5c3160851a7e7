// Customer credit: one account per charge, payments that settle them, and the figures
// of the accounts-receivable screen. The customer's running balance is derived from its
// open accounts by one writer, so the two can never drift apart.

#include "database/creditos/creditos_db.h"
#include "database/caja/caja_types.h"

#include "database/sql_busqueda.h"
#include "utils/clock.h"
#include "utils/dinero.h"
#include "utils/formato_mx.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {
// An account is settled once what is left is a cent or less.
constexpr qint64 kCreditoCentavo = 1;

// Accounts that still count towards what the customer owes.
const QString kCreditoAbierta = u"estado NOT IN ('PAGADO', 'CANCELADO')"_s;

// A balance of 2 cents stays PENDIENTE, one of 1 cent becomes PAGADO. The leftover cent remains on
// the account but, no longer open, drops out of what the customer owes.
QString creditoEstado(qint64 saldoCentavos)
{
    return saldoCentavos > kCreditoCentavo ? u"PENDIENTE"_s : u"PAGADO"_s;
}

// A REAL money column as whole cents, for sums in SQL.
QString creditoCentavosSql(const QString &columna)
{
    return u"CAST(ROUND(%1 * 100) AS INTEGER)"_s.arg(columna);
}

// Doubles as the existence check: callers run it before writing, so no account or payment is
// stored for an unknown customer.
Row creditoCliente(Database &db, qint64 clienteId)
{
    const Rows rows = db.rawQuery(u"SELECT id, nombre FROM clientes WHERE id = ?"_s, {clienteId});
    if (rows.isEmpty())
        throw NoEncontrado(u"Cliente no encontrado"_s);
    return rows.constFirst();
}

// The amount in cents; refused unless it is a number of at least one cent.
qint64 creditoMontoValido(double monto, const QString &que)
{
    // NaN and infinity become 0 here and are refused below, as is an amount such as 0.004 that
    // rounds to no cents.
    const qint64 centavos = std::isfinite(monto) ? Dinero::aCentavos(monto) : 0;
    if (centavos <= 0)
        throw RechazoCaja(u"El monto del %1 debe ser mayor a cero."_s.arg(que));
    return centavos;
}

// The customer's open accounts, oldest due first (then by id): the order a payment settles them.
Rows creditoCuentasAbiertas(Database &db, qint64 clienteId)
{
    return db.rawQuery(u"SELECT id, saldo_pendiente FROM creditos_cuentas WHERE cliente_id = ? AND "_s +
                           kCreditoAbierta + u" ORDER BY fecha_vencimiento ASC, id ASC"_s,
                       {clienteId});
}

// Sums rows already read, so a payment gets its previous balance from the very list it will
// settle.
qint64 creditoSaldoAbierto(const Rows &abiertas)
{
    Dinero::Suma saldo;
    for (const Row &cuenta : abiertas)
        saldo += rowDouble(cuenta, u"saldo_pendiente"_s);
    return saldo.centavos();
}

// Reads the accounts again, which is what a caller needs after changing one of them.
qint64 creditoSaldoAbierto(Database &db, qint64 clienteId)
{
    return creditoSaldoAbierto(creditoCuentasAbiertas(db, clienteId));
}

// Lowers one account by at most its balance; returns the cents it took.
qint64 creditoAplicar(Database &db, const Row &cuenta, qint64 monto, const QString &ahora)
{
    // A negative balance is taken as 0, which also keeps the upper bound of qBound from falling
    // below its lower one.
    const qint64 saldo = qMax<qint64>(Dinero::aCentavos(rowDouble(cuenta, u"saldo_pendiente"_s)), 0);
    // With a balance of 5000 cents and 8000 offered, it takes 5000, leaves 0 and marks the account
    // PAGADO; the caller still has 3000 to place.
    const qint64 toma = qBound<qint64>(0, monto, saldo);
    const qint64 nuevo = saldo - toma;
    db.update(u"creditos_cuentas"_s,
              Row{{u"saldo_pendiente"_s, Dinero::aPesos(nuevo)},
                  {u"estado"_s, creditoEstado(nuevo)},
                  {u"updated_at"_s, ahora}},
              u"id = ?"_s, {cuenta.value(u"id"_s)});
    return toma;
}

// A payment spread over the open accounts with a balance, oldest due first.
void creditoRepartir(Database &db, const Rows &abiertas, qint64 monto, const QString &ahora)
{
    // 10000 cents over balances of 3000, 5000 and 9000 settle the first two and take 2000 from the
    // third, which stays open with 7000.
    qint64 resto = monto;
    for (const Row &cuenta : abiertas) {
        if (resto <= 0)
            break;
        // Accounts holding a cent or less are passed over without a write, so they keep their
        // state and `updated_at`.
        if (rowDouble(cuenta, u"saldo_pendiente"_s) > 0.01)
            resto -= creditoAplicar(db, cuenta, resto, ahora);
    }
}

// A payment to one account: the account must exist, be the customer's and still be open.
Row creditoCuentaDelCliente(Database &db, qint64 creditoId, qint64 clienteId)
{
    // Reads without the open-account filter so that a missing, foreign, cancelled or paid account
    // each gets its own message.
    const Rows rows = db.rawQuery(u"SELECT id, cliente_id, saldo_pendiente, estado FROM creditos_cuentas "
                                  "WHERE id = ?"_s,
                                  {creditoId});
    if (rows.isEmpty())
        throw NoEncontrado(u"Cuenta de crédito no encontrada"_s);
    const Row &cuenta = rows.constFirst();
    if (rowInt(cuenta, u"cliente_id"_s) != clienteId)
        throw RechazoCaja(u"La cuenta de crédito no pertenece a este cliente"_s);
    const QString estado = rowText(cuenta, u"estado"_s);
    if (estado == u"CANCELADO"_s)
        throw RechazoCaja(u"La cuenta de crédito está cancelada"_s);
    if (estado == u"PAGADO"_s)
        throw RechazoCaja(u"La cuenta de crédito ya está pagada"_s);
    // Returned by value, so the row outlives the local result that `cuenta` refers to.
    return cuenta;
}

// Only a null QString becomes NULL; an empty but non-null one is stored as empty text.
QVariant creditoTextoONulo(const QString &text)
{
    return text.isNull() ? QVariant() : QVariant(text);
}

// An order is charged to credit once: a second "TALLER" account for it would make the
// customer owe the same work twice, whoever asked for it.
void creditoOrdenSinCuenta(Database &db, qint64 ordenId)
{
    // A paid account still blocks a second charge; only a cancelled one frees the order to be
    // charged again.
    const Rows previas = db.rawQuery(u"SELECT folio FROM creditos_cuentas WHERE origen = 'TALLER' AND "
                                     "referencia_id = ? AND estado <> 'CANCELADO' ORDER BY id LIMIT 1"_s,
                                     {ordenId});
    if (!previas.isEmpty()) {
        throw RechazoCaja(u"La orden %1 ya tiene su cuenta de crédito: no se puede cargar dos veces."_s.arg(
            rowText(previas.constFirst(), u"folio"_s)));
    }
}

} // namespace

// Recomputes the balance from the open accounts instead of adding or subtracting, so it must run
// after the accounts change and on the same transaction handle. With 300 and 200 open, cancelling
// the second account stores 300.
double CreditosDb::actualizarSaldoCliente(Database &db, qint64 clienteId, const QString &ahora)
{
    const double saldo = Dinero::aPesos(creditoSaldoAbierto(db, clienteId));
    const int n =
        db.update(u"clientes"_s, Row{{u"saldo_actual"_s, saldo}, {u"updated_at"_s, ahora}}, u"id = ?"_s, {clienteId});
    // No updated row means the customer does not exist; throwing keeps the caller's transaction
    // from finishing normally with a balance nobody holds.
    if (n == 0)
        throw NoEncontrado(u"Cliente no encontrado"_s);
    return saldo;
}

// Lowers the credit account of a store sale, or closes it when `cancelar` is set, and returns the
// cents really taken off the debt. That can be less than `centavos`, since part of the account may
// already be paid.
qint64 CreditosDb::rebajarCuentaDeVenta(Database &db, qint64 ventaId, qint64 centavos, bool cancelar,
                                        const QString &ahora)
{
    return db.transaction([&](Database &tx) {
        const Rows rows = tx.rawQuery(u"SELECT id, cliente_id, saldo_pendiente, estado FROM creditos_cuentas "
                                      "WHERE origen = 'TIENDA' AND referencia_id = ? ORDER BY id LIMIT 1"_s,
                                      {ventaId});
        if (rows.isEmpty())
            throw NoEncontrado(u"Cuenta de crédito no encontrada"_s);
        const Row &cuenta = rows.constFirst();
        const QString estado = rowText(cuenta, u"estado"_s);
        const bool abierta = estado != u"PAGADO"_s && estado != u"CANCELADO"_s;
        // A paid or cancelled account counts as owing nothing, so whatever balance it still holds
        // is not reported as taken.
        const qint64 saldo = abierta ? qMax<qint64>(Dinero::aCentavos(rowDouble(cuenta, u"saldo_pendiente"_s)), 0) : 0;
        qint64 toma = 0;
        if (cancelar) {
            // Cancelling ignores `centavos` and takes the whole open balance. An account already
            // paid returns 0 but is marked CANCELADO all the same.
            toma = saldo;
            tx.update(u"creditos_cuentas"_s,
                      Row{{u"saldo_pendiente"_s, 0.0}, {u"estado"_s, u"CANCELADO"_s}, {u"updated_at"_s, ahora}},
                      u"id = ?"_s, {cuenta.value(u"id"_s)});
        } else if (abierta) {
            // A negative amount is raised to 0, so this path can never increase the debt.
            toma = creditoAplicar(tx, cuenta, qMax<qint64>(centavos, 0), ahora);
        }
        // Runs even when nothing was taken, because a cancellation may have removed the account
        // from the open set.
        actualizarSaldoCliente(tx, rowInt(cuenta, u"cliente_id"_s), ahora);
        return toma;
    });
}

// Opens one account for the full amount and refreshes the customer's balance in the same
// transaction, so neither is stored without the other. Returns the new account's id.
qint64 CreditosDb::registrarCargo(Database &db, const CargoCredito &cargo)
{
    const qint64 monto = creditoMontoValido(cargo.monto, u"cargo"_s);
    // A term below 0 would open the account already overdue.
    if (cargo.diasCredito < 0)
        throw RechazoCaja(u"Los días de crédito no pueden ser negativos."_s);
    // A savepoint inside the caller's transaction, a transaction of its own otherwise.
    return db.transaction([&](Database &tx) {
        // The returned row is not needed; the call is here to throw for an unknown customer before
        // anything is inserted.
        creditoCliente(tx, cargo.clienteId);
        // Checked inside the transaction that inserts the account. Other origins, and workshop
        // charges without an order id, skip it.
        if (cargo.origen == u"TALLER"_s && cargo.referenciaId >= 1)
            creditoOrdenSinCuenta(tx, cargo.referenciaId);
        // One moment gives both the issue and the due date; the caller may supply it, otherwise it
        // is the present.
        const QDateTime momento = cargo.momento.isValid() ? cargo.momento : Clock::now();
        const QString ahora = Clock::isoOf(momento);
        // The widening to 64 bits matters: above 24,855 days the product in seconds no longer fits
        // an int. Only the first ten characters, the date, are kept.
        const QString vence = Clock::isoOf(momento.addSecs(qint64(cargo.diasCredito) * 86'400)).left(10);
        const qint64 id =
            tx.insert(u"creditos_cuentas"_s, Row{
                                                 {u"cliente_id"_s, cargo.clienteId},
                                                 {u"cliente_nombre"_s, creditoTextoONulo(cargo.clienteNombre)},
                                                 {u"origen"_s, cargo.origen},
                                                 {u"referencia_id"_s, cargo.referenciaId},
                                                 {u"folio"_s, cargo.folio},
                                                 {u"concepto"_s, cargo.concepto},
                                                 {u"monto_total"_s, Dinero::aPesos(monto)},
                                                 {u"saldo_pendiente"_s, Dinero::aPesos(monto)},
                                                 {u"fecha_emision"_s, ahora},
                                                 {u"fecha_vencimiento"_s, vence},
                                                 {u"estado"_s, u"PENDIENTE"_s},
                                                 {u"created_at"_s, ahora},
                                                 {u"updated_at"_s, ahora},
                                             });
        // Must follow the insert, or the new account would be missing from the sum.
        actualizarSaldoCliente(tx, cargo.clienteId, ahora);
        return id;
    });
}

// A form of registrarCargo with its own transaction. It sets neither `origen` nor `momento`, so
// those keep the values CargoCredito starts with.
qint64 CreditosDb::registrarCargoCredito(qint64 clienteId, const QString &clienteNombre, const QString &concepto,
                                         int diasCredito, const QString &folio, double monto, qint64 referenciaId)
{
    CargoCredito cargo;
    cargo.clienteId = clienteId;
    cargo.clienteNombre = clienteNombre;
    cargo.concepto = concepto;
    cargo.diasCredito = diasCredito;
    cargo.folio = folio;
    cargo.monto = monto;
    cargo.referenciaId = referenciaId;
    return registrarCargo(database(), cargo);
}

// Records a payment to one account when `creditoId` is 1 or more, or else spreads it over the open
// ones. Both limits are checked before the first write; then the accounts are lowered, the balance
// is recomputed and the payment is stored with the figures before and after. Returns the receipt's
// data.
Row CreditosDb::registrarAbonoCredito(qint64 clienteId, qint64 creditoId, const QString &metodoPago,
                                      const QString &notas, double monto)
{
    const qint64 centavos = creditoMontoValido(monto, u"abono"_s);
    return database().transaction([&](Database &db) {
        const QString ahora = Clock::nowIso();
        const Row cliente = creditoCliente(db, clienteId);
        const QString nombre = rowText(cliente, u"nombre"_s, u"Cliente"_s);
        // Read once: the previous balance and the spreading both work from this list.
        const Rows abiertas = creditoCuentasAbiertas(db, clienteId);
        const qint64 anterior = creditoSaldoAbierto(abiertas);
        const Row cuenta = creditoId >= 1 ? creditoCuentaDelCliente(db, creditoId, clienteId) : Row();
        // A cent of slack: what no account absorbs is at most that cent.
        if (creditoId >= 1) {
            // On a balance of 100.00, a payment of 100.01 passes and one of 100.02 is refused.
            const qint64 saldoCuenta = Dinero::aCentavos(rowDouble(cuenta, u"saldo_pendiente"_s));
            if (centavos - saldoCuenta > kCreditoCentavo) {
                throw RechazoCaja(u"El abono de %1 supera el saldo pendiente de la cuenta (%2)."_s.arg(
                    FormatoMx::moneda(Dinero::aPesos(centavos)), FormatoMx::moneda(Dinero::aPesos(saldoCuenta))));
            }
        }
        // Applies to a payment on a single account too, after that account's own limit.
        if (centavos - anterior > kCreditoCentavo) {
            throw RechazoCaja(u"El abono de %1 supera el saldo pendiente del cliente (%2)."_s.arg(
                FormatoMx::moneda(Dinero::aPesos(centavos)), FormatoMx::moneda(Dinero::aPesos(anterior))));
        }

        if (creditoId >= 1)
            creditoAplicar(db, cuenta, centavos, ahora);
        else
            creditoRepartir(db, abiertas, centavos, ahora);
        // Comes from the accounts as they now stand, not from a subtraction. Paying 99.99 of a
        // single 100.00 account settles it and leaves 0.00, not 0.01.
        const double restante = actualizarSaldoCliente(db, clienteId, ahora);

        // A failed count fails the payment: a folio is never guessed.
        const qint64 previos =
            db.scalar(u"SELECT COUNT(*) FROM creditos_abonos WHERE cliente_id = ?"_s, {clienteId}).toLongLong();
        // The customer's id and the payment's ordinal: customer 7 with two earlier payments gets
        // "ABO-CR-7-3".
        const QString folio = u"ABO-CR-%1-%2"_s.arg(clienteId).arg(previos + 1);
        // `credito_id` is NULL for a spread payment, so its row does not tell which accounts it
        // reached.
        Row abono{
            {u"credito_id"_s, creditoId >= 1 ? QVariant(creditoId) : QVariant()},
            {u"cliente_id"_s, clienteId},
            {u"cliente_nombre"_s, nombre},
            {u"folio_abono"_s, folio},
            {u"monto"_s, Dinero::aPesos(centavos)},
            {u"metodo_pago"_s, metodoPago},
            {u"saldo_anterior"_s, Dinero::aPesos(anterior)},
            {u"saldo_restante"_s, restante},
            {u"notas"_s, creditoTextoONulo(notas)},
            {u"fecha"_s, ahora},
            {u"created_at"_s, ahora},
        };
        const qint64 id = db.insert(u"creditos_abonos"_s, abono);

        Row recibo;
        recibo.insert(u"id"_s, id);
        // Copied from the map just inserted, so the receipt repeats what was stored.
        for (const QString &key : {u"folio_abono"_s, u"cliente_id"_s, u"cliente_nombre"_s, u"monto"_s, u"metodo_pago"_s,
                                   u"saldo_anterior"_s, u"saldo_restante"_s, u"fecha"_s, u"notas"_s})
            recibo.insert(key, abono.value(key));
        return recibo;
    });
}

// Paid accounts are included. Among equal due dates the newest comes first, the reverse of the
// order in which payments settle them.
Rows CreditosDb::getCuentasCliente(qint64 clienteId)
{
    // A cancelled sale's account is no debt and no note of the customer's statement.
    return database().query(
        u"creditos_cuentas"_s,
        QueryArgs{{}, u"cliente_id = ? AND estado <> 'CANCELADO'"_s, {clienteId}, u"fecha_vencimiento ASC, id DESC"_s});
}

// An empty `estado` or "TODAS" lists every state except cancelled. Asking for "CANCELADO" gives no
// rows, since the fixed condition excludes it.
Rows CreditosDb::getTodasCuentasCredito(const QString &estado, const QString &busqueda, int limite, int desde)
{
    QString where = u"estado <> 'CANCELADO'"_s;
    QVariantList params;
    if (!estado.isEmpty() && estado != u"TODAS"_s) {
        where += u" AND estado = ?"_s;
        params << estado;
    }
    const QString texto = busqueda.trimmed();
    if (!texto.isEmpty()) {
        where += u" AND "_s + SqlBusqueda::enAlguna({u"cliente_nombre"_s, u"folio"_s, u"concepto"_s});
        // The 3 must match the number of columns searched, or the values after it would bind to
        // the wrong placeholders.
        params += SqlBusqueda::parametros(texto, 3);
    }
    // Last in the list because LIMIT and OFFSET close the statement; a negative offset becomes 0.
    params << limite << qMax(desde, 0);
    return database().rawQuery(u"SELECT * FROM creditos_cuentas WHERE "_s + where +
                                   u" ORDER BY fecha_vencimiento ASC, id DESC LIMIT ? OFFSET ?"_s,
                               params);
}

Rows CreditosDb::getClientesCredito(const QString &busqueda, bool soloConDeuda, int limite, int desde)
{
    QString where = u"(c.is_deleted = 0 OR c.is_deleted IS NULL)"_s;
    // Today's date goes first because the subquery's placeholder precedes those of the outer WHERE
    // in the SQL text.
    QVariantList params{Clock::nowIso().left(10)};
    // More than a cent, the same threshold at which an account stops being open.
    if (soloConDeuda)
        where += u" AND c.saldo_actual > 0.01"_s;
    const QString texto = busqueda.trimmed();
    if (!texto.isEmpty()) {
        where += u" AND "_s + SqlBusqueda::enAlguna({u"c.nombre"_s, u"c.telefono"_s, u"c.correo"_s});
        params += SqlBusqueda::parametros(texto, 3);
    }
    params << limite << qMax(desde, 0);
    // The left join keeps customers with nothing overdue, giving them a count of 0 and a NULL
    // date. For the others, `fecha_proximo_vencimiento` is the earliest due date among their
    // overdue accounts.
    return database().rawQuery(
        u"SELECT c.id, c.nombre, c.telefono, c.correo, c.saldo_actual, c.limite_credito, c.dias_credito, "
        "c.credito_activo, COALESCE(v.cuentas_vencidas, 0) AS cuentas_vencidas, v.fecha_proximo_vencimiento "
        "FROM clientes c LEFT JOIN ("
        "SELECT cliente_id, COUNT(*) AS cuentas_vencidas, MIN(fecha_vencimiento) AS fecha_proximo_vencimiento "
        "FROM creditos_cuentas WHERE "_s +
            kCreditoAbierta +
            u" AND fecha_vencimiento < ? "
            "GROUP BY cliente_id) v ON v.cliente_id = c.id WHERE "_s +
            where + u" ORDER BY c.saldo_actual DESC, c.nombre ASC, c.id ASC LIMIT ? OFFSET ?"_s,
        params);
}

// The 50 payments with the highest ids, across all customers.
Rows CreditosDb::getHistorialAbonosCredito()
{
    return database().query(u"creditos_abonos"_s, QueryArgs{{}, {}, {}, u"id DESC"_s, 50});
}

Row CreditosDb::getCreditosResumenGlobal()
{
    Database &db = database();
    const QString hoy = Clock::nowIso().left(10);
    // Rounding each balance to cents before SUM keeps binary fractions from building up in the
    // total.
    const QString saldo = creditoCentavosSql(u"saldo_pendiente"_s);
    // A single arg() fills both %1, while `hoy` is bound twice, once for each placeholder. An
    // account due today is not overdue, as the comparison is strict. CASE without ELSE yields
    // NULL, which SUM and COUNT skip.
    const Rows activas = db.rawQuery(u"SELECT COALESCE(SUM(%1), 0) AS total, COUNT(*) AS n, "
                                     "COALESCE(SUM(CASE WHEN fecha_vencimiento < ? THEN %1 END), 0) AS vencido, "
                                     "COUNT(CASE WHEN fecha_vencimiento < ? THEN 1 END) AS vencidas "
                                     "FROM creditos_cuentas WHERE "_s.arg(saldo) +
                                         kCreditoAbierta,
                                     {hoy, hoy});
    const QVariant deudores = db.scalar(u"SELECT COUNT(*) FROM clientes WHERE saldo_actual > 0.01"_s);
    // Today's payments as a range of their ISO text, so the index on `fecha` serves it.
    const QString manana = Clock::today().addDays(1).toString(u"yyyy-MM-dd"_s);
    // The upper end is excluded, so a payment stamped at tomorrow's midnight belongs to tomorrow.
    const QVariant cobrado =
        db.scalar(u"SELECT COALESCE(SUM(%1), 0) FROM creditos_abonos WHERE fecha >= ? AND fecha < ?"_s.arg(
                      creditoCentavosSql(u"monto"_s)),
                  {hoy, manana});
    // Aggregates always give one row; anything else is a failed read, never zeros.
    if (activas.size() != 1 || !deudores.isValid() || !cobrado.isValid())
        throw DbError(u"getCreditosResumenGlobal: lectura incompleta"_s);
    const Row &a = activas.constFirst();
    return Row{
        {u"total_por_cobrar"_s, Dinero::aPesos(rowInt(a, u"total"_s))},
        {u"cuentas_activas"_s, rowInt(a, u"n"_s)},
        {u"clientes_con_deuda"_s, deudores.toLongLong()},
        {u"cuentas_vencidas"_s, rowInt(a, u"vencidas"_s)},
        {u"total_vencido"_s, Dinero::aPesos(rowInt(a, u"vencido"_s))},
        {u"cobrado_hoy"_s, Dinero::aPesos(cobrado.toLongLong())},
    };
}

// Checks both numbers before writing, and leaves `saldo_actual` alone: switching credit off does
// not change what the customer owes.
int CreditosDb::actualizarConfigCreditoCliente(qint64 clienteId, int diasCredito, bool activo, double limiteCredito)
{
    if (!std::isfinite(limiteCredito))
        throw RechazoCaja(u"El límite de crédito no es un número válido."_s);
    if (diasCredito < 0)
        throw RechazoCaja(u"Los días de crédito no pueden ser negativos."_s);
    const int n = database().update(u"clientes"_s,
                                    Row{{u"limite_credito"_s, Dinero::redondear(limiteCredito)},
                                        {u"dias_credito"_s, diasCredito},
                                        {u"credito_activo"_s, activo ? 1 : 0},
                                        {u"updated_at"_s, Clock::nowIso()}},
                                    u"id = ?"_s, {clienteId});
    // The update's row count serves as the existence check, which spares a separate read.
    if (n == 0)
        throw NoEncontrado(u"Cliente no encontrado"_s);
    return n;
}
