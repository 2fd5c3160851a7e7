// Customer credit: one account per charge, payments that settle them, and the figures
// of the accounts-receivable screen. The customer's running balance and the accounts'
// balances are kept side by side.

#include "database/caja/caja_types.h"
#include "database/creditos/creditos_db.h"

#include "utils/clock.h"
#include "utils/formato_mx.h"

#include <QDebug>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {
// An account is settled once what is left is a cent or less.
constexpr double kCreditoCentavo = 0.01;

QString creditoEstado(double saldo)
{
    return saldo > kCreditoCentavo ? u"PENDIENTE"_s : u"PAGADO"_s;
}

Row creditoCliente(Database &db, qint64 clienteId)
{
    const Rows rows = db.rawQuery(u"SELECT id, nombre, saldo_actual FROM clientes WHERE id = ?"_s, {clienteId});
    if (rows.isEmpty())
        throw RechazoCaja(u"Cliente no encontrado"_s);
    return rows.constFirst();
}

void creditoMontoValido(double monto, const QString &que)
{
    if (!std::isfinite(monto) || monto <= 0)
        throw RechazoCaja(u"El monto del %1 debe ser mayor a cero."_s.arg(que));
}

// Lowers one account by at most its balance; returns what it took.
double creditoAplicar(Database &db, const Row &cuenta, double monto, const QString &ahora)
{
    const double saldo = rowDouble(cuenta, u"saldo_pendiente"_s);
    const double toma = qBound(0.0, monto, qMax(saldo, 0.0));
    const double nuevo = qMax(saldo - toma, 0.0);
    db.update(u"creditos_cuentas"_s,
              Row{{u"saldo_pendiente"_s, nuevo}, {u"estado"_s, creditoEstado(nuevo)}, {u"updated_at"_s, ahora}},
              u"id = ?"_s, {cuenta.value(u"id"_s)});
    return toma;
}

void creditoRepartir(Database &db, qint64 clienteId, double monto, const QString &ahora)
{
    const Rows cuentas = db.rawQuery(u"SELECT id, saldo_pendiente FROM creditos_cuentas "
                                     "WHERE cliente_id = ? AND saldo_pendiente > 0.01 AND estado <> 'CANCELADO' "
                                     "ORDER BY fecha_vencimiento ASC, id ASC"_s,
                                     {clienteId});
    double resto = monto;
    for (const Row &cuenta : cuentas) {
        if (resto <= 0.001)
            break;
        resto -= creditoAplicar(db, cuenta, resto, ahora);
    }
}

// A payment to one account: the account must exist, be the customer's and not be cancelled.
Row creditoCuentaDelCliente(Database &db, qint64 creditoId, qint64 clienteId)
{
    const Rows rows = db.rawQuery(u"SELECT id, cliente_id, saldo_pendiente, estado FROM creditos_cuentas "
                                  "WHERE id = ?"_s,
                                  {creditoId});
    if (rows.isEmpty())
        throw RechazoCaja(u"Cuenta de crédito no encontrada"_s);
    const Row &cuenta = rows.constFirst();
    if (rowInt(cuenta, u"cliente_id"_s) != clienteId)
        throw RechazoCaja(u"La cuenta de crédito no pertenece a este cliente"_s);
    if (rowText(cuenta, u"estado"_s) == u"CANCELADO"_s)
        throw RechazoCaja(u"La cuenta de crédito está cancelada"_s);
    return cuenta;
}

QVariant creditoTextoONulo(const QString &text)
{
    return text.isNull() ? QVariant() : QVariant(text);
}

template <typename Read> auto creditoLeerOVacio(const char *operacion, Read &&read) -> decltype(read())
{
    try {
        return read();
    } catch (const DbError &error) {
        // These lists feed a screen that shows an empty state rather than an error.
        qWarning() << operacion << error.message();
        return {};
    }
}
} // namespace

qint64 CreditosDb::registrarCargoCredito(qint64 clienteId, const QString &clienteNombre, const QString &concepto,
                                             int diasCredito, const QString &folio, double monto, qint64 referenciaId)
{
    creditoMontoValido(monto, u"cargo"_s);
    return database().transaction([&](Database &db) {
        creditoCliente(db, clienteId);
        const QDateTime momento = Clock::now();
        const QString ahora = Clock::isoOf(momento);
        const QString vence = Clock::isoOf(momento.addSecs(qint64(diasCredito) * 86'400)).left(10);
        const qint64 id = db.insert(u"creditos_cuentas"_s, Row{
                                                               {u"cliente_id"_s, clienteId},
                                                               {u"cliente_nombre"_s, creditoTextoONulo(clienteNombre)},
                                                               {u"origen"_s, u"TALLER"_s},
                                                               {u"referencia_id"_s, referenciaId},
                                                               {u"folio"_s, folio},
                                                               {u"concepto"_s, concepto},
                                                               {u"monto_total"_s, monto},
                                                               {u"saldo_pendiente"_s, monto},
                                                               {u"fecha_emision"_s, ahora},
                                                               {u"fecha_vencimiento"_s, vence},
                                                               {u"estado"_s, u"PENDIENTE"_s},
                                                               {u"created_at"_s, ahora},
                                                               {u"updated_at"_s, ahora},
                                                           });
        db.execute(u"UPDATE clientes SET saldo_actual = COALESCE(saldo_actual, 0) + ?, updated_at = ? WHERE id = ?"_s,
                   {monto, ahora, clienteId});
        return id;
    });
}

Row CreditosDb::registrarAbonoCredito(qint64 clienteId, qint64 creditoId, const QString &metodoPago,
                                          const QString &notas, double monto)
{
    creditoMontoValido(monto, u"abono"_s);
    return database().transaction([&](Database &db) {
        const QString ahora = Clock::nowIso();
        const Row cliente = creditoCliente(db, clienteId);
        const QString nombre = rowText(cliente, u"nombre"_s, u"Cliente"_s);
        const double anterior = rowDouble(cliente, u"saldo_actual"_s);
        const Row cuenta = creditoId >= 1 ? creditoCuentaDelCliente(db, creditoId, clienteId) : Row();
        // A cent of slack, compared with room for the binary rounding of the amounts.
        if (monto - anterior > kCreditoCentavo + 1e-9) {
            throw RechazoCaja(u"El abono de %1 supera el saldo pendiente del cliente (%2)."_s.arg(
                FormatoMx::moneda(monto), FormatoMx::moneda(anterior)));
        }
        const double restante = qMax(anterior - monto, 0.0);

        if (creditoId >= 1)
            creditoAplicar(db, cuenta, monto, ahora);
        else
            creditoRepartir(db, clienteId, monto, ahora);

        const qint64 previos =
            db.scalar(u"SELECT COUNT(*) FROM creditos_abonos WHERE cliente_id = ?"_s, {clienteId}).toLongLong();
        const QString folio = u"ABO-CR-%1-%2"_s.arg(clienteId).arg(previos + 1);
        Row abono{
            {u"credito_id"_s, creditoId >= 1 ? QVariant(creditoId) : QVariant()},
            {u"cliente_id"_s, clienteId},
            {u"cliente_nombre"_s, nombre},
            {u"folio_abono"_s, folio},
            {u"monto"_s, monto},
            {u"metodo_pago"_s, metodoPago},
            {u"saldo_anterior"_s, anterior},
            {u"saldo_restante"_s, restante},
            {u"notas"_s, creditoTextoONulo(notas)},
            {u"fecha"_s, ahora},
            {u"created_at"_s, ahora},
        };
        const qint64 id = db.insert(u"creditos_abonos"_s, abono);
        db.update(u"clientes"_s, Row{{u"saldo_actual"_s, restante}, {u"updated_at"_s, ahora}}, u"id = ?"_s,
                  {clienteId});

        Row recibo;
        recibo.insert(u"id"_s, id);
        for (const QString &key : {u"folio_abono"_s, u"cliente_id"_s, u"cliente_nombre"_s, u"monto"_s, u"metodo_pago"_s,
                                   u"saldo_anterior"_s, u"saldo_restante"_s, u"fecha"_s, u"notas"_s})
            recibo.insert(key, abono.value(key));
        return recibo;
    });
}

Rows CreditosDb::getCuentasCliente(qint64 clienteId)
{
    return creditoLeerOVacio("getCuentasCliente", [&] {
        return database().query(u"creditos_cuentas"_s,
                                QueryArgs{{}, u"cliente_id = ?"_s, {clienteId}, u"fecha_vencimiento ASC, id DESC"_s});
    });
}

Rows CreditosDb::getTodasCuentasCredito(const QString &estado, const QString &busqueda)
{
    return creditoLeerOVacio("getTodasCuentasCredito", [&] {
        QString where = u"1=1"_s;
        QVariantList params;
        if (!estado.isEmpty() && estado != u"TODAS"_s) {
            where += u" AND estado = ?"_s;
            params << estado;
        }
        const QString texto = busqueda.trimmed();
        if (!texto.isEmpty()) {
            where += u" AND (cliente_nombre LIKE ? OR folio LIKE ? OR concepto LIKE ?)"_s;
            const QString patron = u"%"_s + texto + u"%"_s;
            params << patron << patron << patron;
        }
        return database().query(u"creditos_cuentas"_s,
                                QueryArgs{{}, where, params, u"fecha_vencimiento ASC, id DESC"_s});
    });
}

Rows CreditosDb::getClientesCredito(const QString &busqueda, bool soloConDeuda)
{
    return creditoLeerOVacio("getClientesCredito", [&] {
        QString where = u"(c.is_deleted = 0 OR c.is_deleted IS NULL)"_s;
        QVariantList params{Clock::nowIso().left(10)};
        if (soloConDeuda)
            where += u" AND c.saldo_actual > 0.01"_s;
        const QString texto = busqueda.trimmed();
        if (!texto.isEmpty()) {
            where += u" AND (c.nombre LIKE ? OR c.telefono LIKE ? OR c.correo LIKE ?)"_s;
            const QString patron = u"%"_s + texto + u"%"_s;
            params << patron << patron << patron;
        }
        return database().rawQuery(
            u"SELECT c.*, COALESCE(v.cuentas_vencidas, 0) AS cuentas_vencidas, v.fecha_proximo_vencimiento "
            "FROM clientes c LEFT JOIN ("
            "SELECT cliente_id, COUNT(*) AS cuentas_vencidas, MIN(fecha_vencimiento) AS fecha_proximo_vencimiento "
            "FROM creditos_cuentas WHERE estado NOT IN ('PAGADO', 'CANCELADO') AND fecha_vencimiento < ? "
            "GROUP BY cliente_id) v ON v.cliente_id = c.id WHERE "_s +
                where + u" ORDER BY c.saldo_actual DESC, c.nombre ASC"_s,
            params);
    });
}

Rows CreditosDb::getHistorialAbonosCredito()
{
    return creditoLeerOVacio("getHistorialAbonosCredito", [&] {
        return database().query(u"creditos_abonos"_s, QueryArgs{{}, {}, {}, u"id DESC"_s, 50});
    });
}

Row CreditosDb::getCreditosResumenGlobal()
{
    Row r{
        {u"total_por_cobrar"_s, 0.0}, {u"cuentas_activas"_s, 0}, {u"clientes_con_deuda"_s, 0},
        {u"cuentas_vencidas"_s, 0},   {u"total_vencido"_s, 0.0}, {u"cobrado_hoy"_s, 0.0},
    };
    try {
        Database &db = database();
        const QString hoy = Clock::nowIso().left(10);
        const Row activas = db.rawQuery(u"SELECT COALESCE(SUM(saldo_pendiente), 0.0) AS total, COUNT(*) AS n, "
                                        "COALESCE(SUM(CASE WHEN fecha_vencimiento < ? THEN saldo_pendiente END), "
                                        "0.0) AS vencido, "
                                        "COUNT(CASE WHEN fecha_vencimiento < ? THEN 1 END) AS vencidas "
                                        "FROM creditos_cuentas WHERE estado NOT IN ('PAGADO', 'CANCELADO')"_s,
                                        {hoy, hoy})
                                .value(0);
        const qint64 deudores = db.scalar(u"SELECT COUNT(*) FROM clientes WHERE saldo_actual > 0.01"_s).toLongLong();
        const double hoyCobrado = db.scalar(u"SELECT COALESCE(SUM(monto), 0.0) FROM creditos_abonos "
                                            "WHERE fecha LIKE ?"_s,
                                            {QString(hoy + u"%"_s)})
                                      .toDouble();
        r.insert(u"total_por_cobrar"_s, rowDouble(activas, u"total"_s));
        r.insert(u"cuentas_activas"_s, rowInt(activas, u"n"_s));
        r.insert(u"clientes_con_deuda"_s, deudores);
        r.insert(u"cuentas_vencidas"_s, rowInt(activas, u"vencidas"_s));
        r.insert(u"total_vencido"_s, rowDouble(activas, u"vencido"_s));
        r.insert(u"cobrado_hoy"_s, hoyCobrado);
    } catch (const DbError &error) {
        // The zeros above stay: nothing is written into `r` before every query has answered.
        qWarning() << "getCreditosResumenGlobal:" << error.message();
    }
    return r;
}

int CreditosDb::actualizarConfigCreditoCliente(qint64 clienteId, int diasCredito, bool activo, double limiteCredito)
{
    return database().update(u"clientes"_s,
                             Row{{u"limite_credito"_s, limiteCredito},
                                 {u"dias_credito"_s, diasCredito},
                                 {u"credito_activo"_s, activo ? 1 : 0},
                                 {u"updated_at"_s, Clock::nowIso()}},
                             u"id = ?"_s, {clienteId});
}
