// The day summary, the open shift, the withdrawal ceiling and the cash cut.
// Totals are summed here over the fetched rows; credit (a sale or payment whose method
// says "crédito") brings no money into the drawer and is kept apart from every total.

#include "database/caja/caja_db.h"
#include "database/caja/caja_types.h"

#include "utils/clock.h"
#include "utils/dinero.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {
// A row is open when its corte_id is NULL or 0. The shift's reads and the stamping UPDATE in
// cerrarCorteCaja must use the same condition, or the counts compared there would differ. The
// workshop query spells it out because it needs the table alias.
const QString kCajaAbierto = u"(corte_id IS NULL OR corte_id = 0)"_s;

// A day key has no wildcard and no letter, so the prefix is a plain text range, which
// the index on the date column can serve (LIKE cannot).
QVariantList cajaRangoPrefijo(const QString &prefijo)
{
    // The upper bound is exclusive and raises the last character by one: "2024-05-09" ends at
    // "2024-05-0:", since ':' follows '9', and "2024-05" ends at "2024-06". Times after the day
    // key therefore fall inside the range. An empty prefix runs up to U+FFFF and so takes in all
    // ordinary dates.
    QString fin = prefijo;
    if (!fin.isEmpty())
        fin[fin.size() - 1] = QChar(fin.at(fin.size() - 1).unicode() + 1);
    else
        fin = QString(QChar(0xFFFF));
    return {prefijo, fin};
}

// Sums run in whole cents, so a shift of many small amounts adds up exactly.
struct CajaPorMetodo {
    Dinero::Suma cobrado; // every method but credit
    Dinero::Suma efectivo;
    Dinero::Suma tarjeta;
    Dinero::Suma transferencia;
    Dinero::Suma credito;

    // Credit returns before the last line, so it never reaches cobrado. Sales of 100 in cash, 50
    // by card and 30 on credit leave cobrado at 150 and credito at 30.
    void sumar(const QVariant &metodo, double monto)
    {
        switch (clasificarMetodoPago(metodo)) {
        case MetodoPago::Credito:
            credito += monto;
            return;
        case MetodoPago::Tarjeta:
            tarjeta += monto;
            break;
        case MetodoPago::Transferencia:
            transferencia += monto;
            break;
        case MetodoPago::Efectivo:
            efectivo += monto;
            break;
        }
        cobrado += monto;
    }

    // The keys are built from the prefix: "ventas" yields "ventasEfectivo", "ventasTarjeta" and so
    // on. cajaEsperado, cajaFilaCorte and validarSalidaDinero read these names as literal texts,
    // so a renamed prefix or suffix must be changed there too.
    void escribir(Row &out, const QString &total, const QString &prefijo) const
    {
        out.insert(total, cobrado.pesos());
        out.insert(prefijo + u"Efectivo"_s, efectivo.pesos());
        out.insert(prefijo + u"Tarjeta"_s, tarjeta.pesos());
        out.insert(prefijo + u"Transferencia"_s, transferencia.pesos());
        out.insert(prefijo + u"Credito"_s, credito.pesos());
    }
};

// Tickets of a shift or a day: cancelled ones are counted, never summed.
struct CajaVentas {
    qint64 tickets = 0;
    qint64 cancelados = 0;
    CajaPorMetodo metodos;

    void sumar(const QString &estado, const QVariant &formaPago, double total)
    {
        ++tickets;
        // Only the state "cancelada", in any letter case, keeps a ticket out of the sums; any
        // other state is treated as a completed sale.
        if (estado.toLower() == u"cancelada"_s)
            ++cancelados;
        else
            metodos.sumar(formaPago, total);
    }

    void escribir(Row &out) const
    {
        // The total keeps the cancelled tickets because the cut stamps them too and checks its
        // count against this number. With 12 tickets and 2 cancelled, 10 are reported as
        // completed.
        out.insert(u"ticketsTotal"_s, tickets);
        out.insert(u"ticketsCompletados"_s, tickets - cancelados);
        out.insert(u"ticketsCancelados"_s, cancelados);
        metodos.escribir(out, u"totalVentasCobrado"_s, u"ventas"_s);
    }
};

void cajaSumarVentas(const Rows &ventas, Row &out)
{
    CajaVentas suma;
    for (const Row &venta : ventas)
        suma.sumar(rowText(venta, u"estado"_s, u"completada"_s), venta.value(u"forma_pago"_s),
                   rowDouble(venta, u"total"_s));
    suma.escribir(out);
}

void cajaSumarPagos(const Rows &pagos, Row &out, const QString &total, const QString &prefijo)
{
    CajaPorMetodo metodos;
    for (const Row &pago : pagos)
        metodos.sumar(pago.value(u"metodo_pago"_s), rowDouble(pago, u"monto"_s));
    metodos.escribir(out, total, prefijo);
}

// A workshop payment made by a sale (its row names the sale) is that sale's money, which
// the sales sums count: the workshop sums and list leave it out, and the cut still
// stamps it (counted apart).
void cajaPagosTaller(const Rows &filas, Row &out)
{
    // Splits the payments in one pass: those without a sale go to the sums and the list, the
    // others only raise porVenta. Summing both would count the same money under sales and again
    // under workshop.
    Rows cobrados;
    qint64 porVenta = 0;
    for (const Row &fila : filas) {
        if (rowInt(fila, u"venta_id"_s) > 0)
            ++porVenta;
        else
            cobrados.append(fila);
    }
    cajaSumarPagos(cobrados, out, u"totalTallerCobrado"_s, u"taller"_s);
    out.insert(u"abonosTallerCount"_s, qint64(cobrados.size()));
    // Kept so that cerrarCorteCaja can add it to abonosTallerCount and reach the number of rows
    // its UPDATE will touch.
    out.insert(u"abonosTallerPorVentaCount"_s, porVenta);
    out.insert(u"listaAbonosTaller"_s, comoLista(cobrados));
}

void cajaSumarMovimientos(const Rows &movimientos, Row &out)
{
    Dinero::Suma totalEntradas, entradasEfectivo, entradasOtros, fondoInicial;
    Dinero::Suma totalSalidas, salidasEfectivo, salidasOtros;
    Rows entradas;
    Rows salidas;
    for (const Row &mov : movimientos) {
        const double monto = rowDouble(mov, u"monto"_s);
        const bool efectivo = esFormaEfectivo(mov.value(u"forma_pago"_s));
        // Whatever is not "entrada" is taken as money going out, including a movement without a
        // type, so doubtful rows lower the expected cash instead of raising it.
        if (rowText(mov, u"tipo"_s, u"salida"_s).toLower() != u"entrada"_s) {
            salidas.append(mov);
            totalSalidas += monto;
            (efectivo ? salidasEfectivo : salidasOtros) += monto;
            continue;
        }
        entradas.append(mov);
        const QString concepto = rowText(mov, u"concepto_nombre"_s).toLower();
        // The opening float is recognised by its concept name and is a part of the entries, not an
        // amount beside them. A float of 500 and another entry of 200 give fondoInicial 500 and
        // totalEntradas 700.
        if (concepto.contains(u"fondo"_s) || concepto.contains(u"apertura"_s))
            fondoInicial += monto;
        totalEntradas += monto;
        (efectivo ? entradasEfectivo : entradasOtros) += monto;
    }
    out.insert(u"totalEntradas"_s, totalEntradas.pesos());
    out.insert(u"entradasEfectivo"_s, entradasEfectivo.pesos());
    out.insert(u"entradasOtros"_s, entradasOtros.pesos());
    out.insert(u"fondoInicial"_s, fondoInicial.pesos());
    out.insert(u"totalSalidas"_s, totalSalidas.pesos());
    out.insert(u"salidasEfectivo"_s, salidasEfectivo.pesos());
    out.insert(u"salidasOtros"_s, salidasOtros.pesos());
    out.insert(u"movimientos"_s, comoLista(movimientos));
    out.insert(u"listaEntradas"_s, comoLista(entradas));
    out.insert(u"listaSalidas"_s, comoLista(salidas));
}

// Reads the totals already written into the row, so the sales, workshop and movement sums must run
// first. Entries 500, sales 1200, workshop 300, credit payments 100 and withdrawals 250, all in
// cash, give 1850 with credit and 1750 without. fondoInicial is not added, because a cash float is
// already inside entradasEfectivo.
double cajaEsperado(const Row &r, bool conCredito)
{
    Dinero::Suma esperado;
    esperado += rowDouble(r, u"entradasEfectivo"_s);
    esperado += rowDouble(r, u"ventasEfectivo"_s);
    esperado += rowDouble(r, u"tallerEfectivo"_s);
    if (conCredito)
        esperado += rowDouble(r, u"creditoEfectivo"_s);
    esperado -= rowDouble(r, u"salidasEfectivo"_s);
    return esperado.pesos();
}

// Selects by date alone and ignores corte_id, so a day's summary covers rows of closed cuts as
// well as open ones.
Row cajaResumenDia(Database &db, const QString &dia)
{
    const QVariantList rango = cajaRangoPrefijo(dia);
    Row r;
    r.insert(u"fecha"_s, dia);
    // Only the three columns the totals need, read without a map per ticket.
    CajaVentas ventas;
    // A null state reads as "completada", the same default cajaSumarVentas uses, so day and shift
    // treat such a ticket alike.
    db.leer(
        u"SELECT estado, forma_pago, total FROM ventas WHERE fecha >= ? AND fecha < ?"_s, rango,
        [&ventas](const Fila &f) { ventas.sumar(f.nulo(0) ? u"completada"_s : f.texto(0), f.valor(1), f.real(2)); });
    ventas.escribir(r);

    const Rows taller = db.rawQuery(u"SELECT a.*, o.folio AS orden_folio FROM orden_servicio_abonos a "
                                    "LEFT JOIN ordenes_servicio o ON o.id = a.orden_id "
                                    "WHERE a.fecha >= ? AND a.fecha < ? ORDER BY a.fecha DESC, a.id DESC"_s,
                                    rango);
    cajaPagosTaller(taller, r);

    cajaSumarMovimientos(db.rawQuery(u"SELECT * FROM caja_movimientos WHERE fecha >= ? AND fecha < ? "
                                     "ORDER BY fecha DESC, id DESC"_s,
                                     rango),
                         r);
    // No credit payments are read for a day, so creditoEfectivo does not exist in this row and
    // must not be asked for.
    r.insert(u"efectivoEsperadoEnCaja"_s, cajaEsperado(r, false));
    return r;
}

// The open shift: every row that no cut has stamped. Any failed read fails the whole
// summary: a shift without its credit payments would show a wrong expected cash.
Row cajaResumenTurno(Database &db)
{
    Row r;
    // The shift opens when the latest cut closed. Before the first cut there is no row and the
    // text is empty, which cajaFilaCorte handles.
    r.insert(u"fechaApertura"_s,
             db.scalar(u"SELECT fecha_cierre FROM cortes_caja ORDER BY id DESC LIMIT 1"_s).toString());
    r.insert(u"fechaConsulta"_s, Clock::nowIso());

    const Rows ventas = db.rawQuery(u"SELECT * FROM ventas WHERE "_s + kCajaAbierto + u" ORDER BY fecha ASC, id ASC"_s);
    cajaSumarVentas(ventas, r);
    r.insert(u"ventas"_s, comoLista(ventas));

    // The left join keeps payments whose order no longer exists. An inner join would drop them
    // from the count while the UPDATE still stamped them, and the cut would then fail on the
    // mismatch.
    const Rows taller = db.rawQuery(u"SELECT a.*, o.folio AS orden_folio FROM orden_servicio_abonos a "
                                    "LEFT JOIN ordenes_servicio o ON o.id = a.orden_id "
                                    "WHERE a.corte_id IS NULL OR a.corte_id = 0 ORDER BY a.fecha ASC, a.id ASC"_s);
    cajaPagosTaller(taller, r);

    const Rows credito = db.rawQuery(u"SELECT id, monto, metodo_pago, fecha, notas, cliente_nombre, folio_abono "
                                     "FROM creditos_abonos WHERE "_s +
                                     kCajaAbierto + u" ORDER BY fecha ASC, id ASC"_s);
    // The "credito" prefix here means payments collected on customers' debts, by the method they
    // were paid with. It is unrelated to ventasCredito, which holds sales that brought in no
    // money.
    cajaSumarPagos(credito, r, u"totalCreditoCobrado"_s, u"credito"_s);
    r.insert(u"abonosCreditoCount"_s, qint64(credito.size()));

    cajaSumarMovimientos(
        db.rawQuery(u"SELECT * FROM caja_movimientos WHERE "_s + kCajaAbierto + u" ORDER BY fecha ASC, id ASC"_s), r);
    r.insert(u"efectivoEsperadoEnCaja"_s, cajaEsperado(r, true));
    return r;
}

// Nothing to close: no completed ticket, no payment of either kind, no movement.
bool cajaTurnoVacio(const Row &turno)
{
    // Cancelled tickets and workshop payments made by a sale do not count as activity. A shift
    // holding only those cannot be closed, and its rows stay open until a later cut stamps them.
    return rowInt(turno, u"ticketsCompletados"_s) == 0 && rowInt(turno, u"abonosTallerCount"_s) == 0 &&
           rowInt(turno, u"abonosCreditoCount"_s) == 0 && turno.value(u"movimientos"_s).toList().isEmpty();
}

Row cajaFilaCorte(const Row &turno, const QString &folio, const QString &cierre, double efectivoReal,
                  const QString &observaciones)
{
    // For the first cut there is no earlier closing time, so the opening takes the closing time
    // itself.
    const QString apertura = rowText(turno, u"fechaApertura"_s);
    // The difference is taken between whole cents, so no floating-point residue reaches the stored
    // value. Counting 1845.50 against an expected 1850.00 stores -4.50: negative means cash is
    // short, positive means there is too much.
    const qint64 esperado = Dinero::aCentavos(rowDouble(turno, u"efectivoEsperadoEnCaja"_s));
    const qint64 contado = Dinero::aCentavos(efectivoReal);
    const auto monto = [&turno](const QString &key) { return rowDouble(turno, key); };
    return Row{
        {u"folio"_s, folio},
        {u"fecha_apertura"_s, apertura.isEmpty() ? cierre : apertura},
        {u"fecha_cierre"_s, cierre},
        {u"usuario"_s, u"Cajero Principal"_s},
        {u"fondo_inicial"_s, monto(u"fondoInicial"_s)},
        {u"ventas_efectivo"_s, monto(u"ventasEfectivo"_s)},
        {u"ventas_tarjeta"_s, monto(u"ventasTarjeta"_s)},
        {u"ventas_transferencia"_s, monto(u"ventasTransferencia"_s)},
        {u"total_ventas"_s, monto(u"totalVentasCobrado"_s)},
        {u"taller_efectivo"_s, monto(u"tallerEfectivo"_s)},
        {u"taller_tarjeta"_s, monto(u"tallerTarjeta"_s)},
        {u"taller_transferencia"_s, monto(u"tallerTransferencia"_s)},
        {u"total_taller"_s, monto(u"totalTallerCobrado"_s)},
        {u"entradas_efectivo"_s, monto(u"entradasEfectivo"_s)},
        {u"salidas_efectivo"_s, monto(u"salidasEfectivo"_s)},
        {u"efectivo_esperado"_s, Dinero::aPesos(esperado)},
        {u"efectivo_real"_s, Dinero::aPesos(contado)},
        {u"diferencia"_s, Dinero::aPesos(contado - esperado)},
        {u"total_tickets"_s, rowInt(turno, u"ticketsCompletados"_s)},
        {u"observaciones"_s, observaciones},
        {u"estado"_s, u"cerrado"_s},
        {u"created_at"_s, cierre},
    };
}
} // namespace

Row CajaDb::getResumenCorteCaja(const QString &dia)
{
    return cajaResumenDia(database(), dia);
}

// For callers that already hold a connection or a transaction: the summary is read through the db
// they pass.
Row CajaDb::getResumenCorteCaja(Database &db, const QString &dia)
{
    return cajaResumenDia(db, dia);
}

Row CajaDb::getResumenTurnoActual()
{
    Row turno = cajaResumenTurno(database());
    // The cut's own emptiness test, so a screen offers the close exactly when it can succeed.
    turno.insert(u"turnoVacio"_s, cajaTurnoVacio(turno));
    return turno;
}

Row CajaDb::validarSalidaDinero(const QString &formaPago, double monto)
{
    // The ceiling rests on today's summary, not on the open shift, so a cut made during the day
    // does not reset it. The first ten characters of the ISO time are the day key.
    const Row dia = cajaResumenDia(database(), Clock::nowIso().left(10));
    const auto centavos = [&dia](const QString &key) { return Dinero::aCentavos(rowDouble(dia, key)); };
    const qint64 v = centavos(u"totalVentasCobrado"_s);
    const qint64 t = centavos(u"totalTallerCobrado"_s);
    const qint64 ve = centavos(u"ventasEfectivo"_s);
    const qint64 te = centavos(u"tallerEfectivo"_s);
    const qint64 se = centavos(u"salidasEfectivo"_s);
    const qint64 s = centavos(u"totalSalidas"_s);
    const qint64 e = centavos(u"efectivoEsperadoEnCaja"_s);

    // Cash withdrawals may use only today's cash sales and workshop cash, less the cash already
    // taken out. With 1000 and 200 taken in and 300 withdrawn the ceiling is 900, even if a 500
    // float raises the drawer to 1400; the smaller of the two figures applies. Other forms use
    // everything collected less all withdrawals: 3000 + 500 - 400 allows 3100. A negative result
    // becomes 0.
    const qint64 maximo = qMax<qint64>(esFormaEfectivo(formaPago.trimmed()) ? qMin(ve + te - se, e) : v + t - s, 0);
    // An amount that is not finite becomes 0, which the test for a positive request then refuses,
    // as it does for zero and negative amounts.
    const qint64 pedido = std::isfinite(monto) ? Dinero::aCentavos(monto) : 0;
    return Row{
        {u"valido"_s, pedido > 0 && pedido <= maximo},     {u"maximoPermitido"_s, Dinero::aPesos(maximo)},
        {u"ventasTotalesDia"_s, Dinero::aPesos(v + t)},    {u"ventasEfectivoDia"_s, Dinero::aPesos(ve + te)},
        {u"salidasEfectivoPrevias"_s, Dinero::aPesos(se)}, {u"totalSalidasPrevias"_s, Dinero::aPesos(s)},
        {u"efectivoEnCaja"_s, Dinero::aPesos(e)},
    };
}

Row CajaDb::cerrarCorteCaja(const QString &observaciones, double efectivoReal)
{
    // Checked before the transaction, since NaN or infinity cannot be turned into cents.
    if (!std::isfinite(efectivoReal))
        throw RechazoCaja(u"El efectivo contado no es un número válido."_s);
    Database &db = database();
    // One immediate transaction: what the cut counts is exactly what it stamps.
    return db.transaction([&](Database &tx) {
        // The shift is read again inside the transaction instead of taking a summary from the
        // screen, which may be out of date by the time the user confirms.
        const Row turno = cajaResumenTurno(tx);
        if (cajaTurnoVacio(turno))
            throw TurnoYaCerrado();

        const QDateTime ahora = Clock::now();
        const QString cierre = Clock::isoOf(ahora);
        const QString folio = u"CORTE-"_s + ahora.toString(u"yyyyMMdd-HHmmss"_s);
        // The cut row goes in first because the stamps need its id. Its totals come from the
        // summary already read, so stamping the rows afterwards does not alter them.
        const qint64 corteId =
            tx.insert(u"cortes_caja"_s, cajaFilaCorte(turno, folio, cierre, efectivoReal, observaciones));

        // Pairs each table with the number of rows the summary read from it, including rows left
        // out of the sums: cancelled tickets, and workshop payments made by a sale. Three counted
        // payments and one made by a sale must stamp four. A new source of shift money needs an
        // entry here as well, or its rows would stay open and be counted again in the next cut.
        const QList<std::pair<QString, qint64>> tablas{
            {u"ventas"_s, rowInt(turno, u"ticketsTotal"_s)},
            {u"caja_movimientos"_s, qint64(turno.value(u"movimientos"_s).toList().size())},
            {u"orden_servicio_abonos"_s,
             rowInt(turno, u"abonosTallerCount"_s) + rowInt(turno, u"abonosTallerPorVentaCount"_s)},
            {u"creditos_abonos"_s, rowInt(turno, u"abonosCreditoCount"_s)},
        };
        for (const auto &[tabla, contadas] : tablas) {
            // Table names cannot be bound as parameters, so they are placed in the text from the
            // fixed list above; the id is bound.
            const int marcadas =
                tx.rawUpdate(u"UPDATE %1 SET corte_id = ? WHERE %2"_s.arg(tabla, kCajaAbierto), {corteId});
            // A different count means the stamped rows are not the ones behind the totals. The
            // exception leaves the callback, so the cut is not returned as done.
            if (marcadas != contadas)
                throw DbError(u"El corte contó %1 registros de %2 y marcó %3"_s.arg(contadas).arg(tabla).arg(marcadas));
        }
        // Reads the row back so the caller gets what the table holds, with its id and any column
        // defaults.
        const Rows guardado = tx.rawQuery(u"SELECT * FROM cortes_caja WHERE id = ?"_s, {corteId});
        return guardado.isEmpty() ? Row() : guardado.constFirst();
    });
}

Rows CajaDb::getHistorialCortes()
{
    // Ordering by id puts the latest inserted cut first, whatever its dates say.
    return database().query(u"cortes_caja"_s, QueryArgs{{}, {}, {}, u"id DESC"_s, 50});
}
