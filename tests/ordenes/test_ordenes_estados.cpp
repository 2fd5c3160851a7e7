// Order states, payments and cancellation.

#include "database/caja/caja_db.h"
#include "database/ordenes/estados_orden.h"
#include "database/ordenes/ordenes_db.h"
#include "ordenes_fixture.h"
#include "support/test_env.h"
#include "utils/clock.h"

#include <QTest>

#include <limits>
#include <memory>

using namespace Taller;

// Drives the operations that change a stored order's state or money: updateEstadoOrdenServicio,
// registrarAbonoOrdenServicio and cancelarOrdenServicio, plus the rules in EstadosOrden. init()
// builds a new TestEnv with one client and one product; a test then stores an order through one of
// the two private builders and, where the case needs it, writes a state straight into the table.
// Refusal and failure tests take foto() before the call and compare it afterwards, so a half-done
// write shows up. Time comes from Clock, which the tests move by hand; the expected stamps count
// from 10:30 on 2025-03-09.
class TestOrdenesEstados : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_env.reset(); }

    void cambioDeEstado();
    void tablaDeEstados_data();
    void tablaDeEstados();
    void cambioRechazado_data();
    void cambioRechazado();
    void ordenInexistente_data();
    void ordenInexistente();
    void abono_data();
    void abono();
    void abonoRechazado_data();
    void abonoRechazado();
    void conteoDeAbonosFallidoFallaElAbono();
    void cancelacionDevuelveStockYLiberaMecanicos();
    void cancelacionRechazada_data();
    void cancelacionRechazada();
    void fallasDeLaCancelacion_data();
    void fallasDeLaCancelacion();
    void cancelacionConAnticipo_data();
    void cancelacionConAnticipo();
    void anticipoDevueltoSeRevierteConLaCancelacion_data();
    void anticipoDevueltoSeRevierteConLaCancelacion();

private:
    // OT-0001: one labour line of 1,000, deposit 300 (its ANT- row stored), in `estado`.
    qint64 ordenConAnticipo(const QString &estado, const QString &notas = {});
    // An order with a part taken from stock (2 × BUJ-1, stock 7 → 5), a part line not
    // taken and a labour line; mechanics 1 and 2 active, an older release kept.
    qint64 ordenEnTaller();
    qint64 m_ana = 0;
    qint64 m_bujia = 0;
    std::unique_ptr<TestEnv> m_env;
};

// Qt Test runs this before each test function and each data row, so orders, stock and cash
// movements start over. The expected folios, such as OT-0001, and the stock figures rely on that.
void TestOrdenesEstados::init()
{
    // Drop the old environment first: with the assignment alone, make_unique would build the
    // second TestEnv while the first was still alive.
    m_env.reset();
    m_env = std::make_unique<TestEnv>();
    m_ana = cliente(u"Ana López"_s);
    m_bujia = producto(u"BUJ-1"_s, 7);
}

// Goes through the real save, so the deposit row and the balance come from the code under test: 1
// × 1,000 less 300 leaves 700, the figure the payment tests count from. The state is then written
// with plain SQL, past the state rules, which lets a test start from any spelling, such as
// "Terminado".
qint64 TestOrdenesEstados::ordenConAnticipo(const QString &estado, const QString &notas)
{
    Row extra{{u"anticipo"_s, 300.0}};
    if (!notas.isEmpty())
        extra.insert(u"notas"_s, notas);
    const qint64 id = helper().ordenes().saveOrdenServicio(orden(m_ana, extra),
                                                           {linea(u"Servicio mayor"_s, 1, 1000, u"mano_obra"_s)}, true);
    // A closed state is reached only through the state operations; the tests set it directly.
    db().execute(u"UPDATE ordenes_servicio SET estado = ? WHERE id = ?"_s, {estado, id});
    return id;
}

// Takes two saves and two assignments, because one of each cannot give the mix a cancellation has
// to handle: a line that took stock beside one that did not, and released mechanics beside active
// ones. The order has no deposit; a test that needs one adds it.
qint64 TestOrdenesEstados::ordenEnTaller()
{
    const qint64 id = helper().ordenes().saveOrdenServicio(orden(m_ana, {{u"notas"_s, u"Cliente espera en sala"_s}}),
                                                           {linea(u"Bujía"_s, 2, 80, u"refaccion"_s, m_bujia)}, true);
    // This save passes false for taking stock, so the new part line stays untaken. The stored line
    // comes back through lineasGuardadas() and keeps its two units, which leaves the stock at 5.
    helper().ordenes().saveOrdenServicio(orden(m_ana, {{u"id"_s, id}}),
                                         lineasGuardadas(id)
                                             << linea(u"Bujía sin stock"_s, 1, 80, u"refaccion"_s, m_bujia)
                                             << linea(u"Ajuste"_s, 1, 200, u"mano_obra"_s),
                                         false);
    const qint64 luis = mecanico(u"Luis"_s, u"Senior"_s);
    const qint64 pepe = mecanico(u"Pepe"_s, u"Junior"_s);
    const qint64 rosa = mecanico(u"Rosa"_s, u"Master"_s);
    helper().ordenes().asignarMecanicosAOrden(id, {rosa});
    // The second assignment replaces the first: Rosa is released with a note of her own, and the
    // history ends with three rows, two of them active.
    helper().ordenes().asignarMecanicosAOrden(id, {luis, pepe});
    return id;
}

// Takes one order through a plain change, a delivery and a repeated delivery, then cancels another
// through the same state call. A plain change stores the state as the caller spelled it, here
// "Diagnostico" with a capital, whereas a cancellation writes its own lower-case "cancelado".
void TestOrdenesEstados::cambioDeEstado()
{
    const qint64 id = ordenConAnticipo(u"recepcion"_s);
    helper().ordenes().updateEstadoOrdenServicio(id, u"Diagnostico"_s);
    QCOMPARE(rowText(ordenGuardada(id), u"estado"_s), u"Diagnostico"_s);
    QVERIFY(!ordenGuardada(id).contains(u"fecha_entrega_real"_s));

    // Clock counts in milliseconds: 60,000 moves 10:30 to 10:31, so the delivery stamp can be told
    // from the creation time.
    Clock::advance(60'000);
    helper().ordenes().updateEstadoOrdenServicio(id, u"entregado"_s);
    QCOMPARE(rowText(ordenGuardada(id), u"fecha_entrega_real"_s), u"2025-03-09T10:31:00.000"_s);
    Clock::advance(60'000);
    // Setting "entregado" on a delivered order is accepted and stamps it again: the delivery time
    // moves from 10:31 to 10:32.
    helper().ordenes().updateEstadoOrdenServicio(id, u"entregado"_s);
    QCOMPARE(rowText(ordenGuardada(id), u"fecha_entrega_real"_s), u"2025-03-09T10:32:00.000"_s);
    QCOMPARE(rowText(ordenGuardada(id), u"updated_at"_s), u"2025-03-09T10:32:00.000"_s);

    // "Cancelado" in any case is the cancellation with its default reason.
    const qint64 otra = ordenConAnticipo(u"en_proceso"_s);
    helper().ordenes().updateEstadoOrdenServicio(otra, u"CANCELADO"_s);
    QCOMPARE(rowText(ordenGuardada(otra), u"estado"_s), u"cancelado"_s);
    // No one was asked about its deposit: it is kept, and the notes say so.
    QCOMPARE(rowText(ordenGuardada(otra), u"notas"_s),
             u"[Cancelada]: Cancelada por el usuario\n[Anticipo conservado]: $300.00 no se devuelve al cliente"_s);
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM caja_movimientos"_s).toInt(), 0);
}

// `fases` is what fasesPermitidas() must offer from `desde`, and `cancelable` says whether
// "Cancelado" is allowed from there. Case and surrounding spaces must not matter. A cancelled
// order has nowhere to go, while an old state outside the vocabulary can still move to all six
// phases, so such an order is not stuck.
void TestOrdenesEstados::tablaDeEstados_data()
{
    QTest::addColumn<QString>("desde");
    QTest::addColumn<QStringList>("fases");
    QTest::addColumn<bool>("cancelable");
    const QStringList todas = EstadosOrden::fases();
    QTest::newRow("recepcion") << u"recepcion"_s << todas << true;
    QTest::newRow("Terminado con mayúscula") << u"Terminado"_s << todas << true;
    QTest::newRow("entregado") << u"entregado"_s << todas << false;
    QTest::newRow("Entregado con espacios") << u" Entregado "_s << todas << false;
    QTest::newRow("cancelado") << u"cancelado"_s << QStringList{} << false;
    QTest::newRow("CANCELADO") << u"CANCELADO"_s << QStringList{} << false;
    QTest::newRow("en_reparacion de una base vieja") << u"en_reparacion"_s << todas << true;
}

void TestOrdenesEstados::tablaDeEstados()
{
    QFETCH(QString, desde);
    QFETCH(QStringList, fases);
    QFETCH(bool, cancelable);
    // Spelled out here because the data rows take their list from fases() itself and would follow
    // any change in it. The comparison covers the order of the phases too.
    QCOMPARE(EstadosOrden::fases(), (QStringList{u"recepcion"_s, u"diagnostico"_s, u"en_proceso"_s,
                                                 u"espera_refacciones"_s, u"terminado"_s, u"entregado"_s}));
    QCOMPARE(EstadosOrden::fasesPermitidas(desde), fases);
    QCOMPARE(EstadosOrden::permitido(desde, u"Cancelado"_s), cancelable);
    // Nothing moves an order into a state outside the vocabulary.
    QVERIFY(!EstadosOrden::permitido(desde, u"en_reparacion"_s));
    QVERIFY(!EstadosOrden::permitido(desde, u"terminada"_s));
}

// From a cancelled order the message depends on the target: the phases tried here give the general
// refusal, while cancelling again has a text of its own. An unknown target is named in the message
// as the caller wrote it.
void TestOrdenesEstados::cambioRechazado_data()
{
    QTest::addColumn<QString>("desde");
    QTest::addColumn<QString>("hacia");
    QTest::addColumn<QString>("mensaje");
    const QString cancelada = u"Una orden cancelada no puede cambiar de estado"_s;
    QTest::newRow("cancelada a recepción") << u"cancelado"_s << u"recepcion"_s << cancelada;
    QTest::newRow("cancelada a entregado") << u"Cancelado"_s << u"entregado"_s << cancelada;
    QTest::newRow("cancelada a terminado") << u"cancelado"_s << u"TERMINADO"_s << cancelada;
    QTest::newRow("cancelada otra vez") << u"cancelado"_s << u"cancelado"_s << u"La orden ya está cancelada"_s;
    QTest::newRow("entregada a cancelada")
        << u"entregado"_s << u"Cancelado"_s << u"No se puede cancelar una orden que ya fue entregada"_s;
    QTest::newRow("estado desconocido") << u"en_proceso"_s << u"terminada"_s
                                        << u"Estado de orden no válido: terminada"_s;
}

void TestOrdenesEstados::cambioRechazado()
{
    QFETCH(QString, desde);
    QFETCH(QString, hacia);
    QFETCH(QString, mensaje);
    const qint64 id = ordenEnTaller();
    db().execute(u"UPDATE ordenes_servicio SET estado = ? WHERE id = ?"_s, {desde, id});
    const QString antes = foto();
    try {
        helper().ordenes().updateEstadoOrdenServicio(id, hacia);
        // Reached only when the call returned normally, so a silently accepted change cannot pass.
        // An exception of another type is not caught here and fails the test as well.
        QFAIL("the state changed");
    } catch (const RechazoOrden &rechazo) {
        QCOMPARE(rechazo.message(), mensaje);
    }
    QCOMPARE(foto(), antes);
}

// `operacion` picks the call: "estado cancelado" enters the cancellation through the state change,
// "cancelar" calls it directly. "borrada" repeats the plain state change on an order that is
// stored but marked is_deleted, which must answer just like an id that was never stored.
void TestOrdenesEstados::ordenInexistente_data()
{
    QTest::addColumn<QString>("operacion");
    QTest::newRow("cambio de estado") << u"estado"_s;
    QTest::newRow("cambio a cancelado") << u"estado cancelado"_s;
    QTest::newRow("cancelación") << u"cancelar"_s;
    QTest::newRow("orden borrada") << u"borrada"_s;
}

void TestOrdenesEstados::ordenInexistente()
{
    QFETCH(QString, operacion);
    ordenEnTaller(); // something a wrong write could change
    qint64 otra = 999;
    if (operacion == u"borrada"_s) {
        otra = ordenConAnticipo(u"en_proceso"_s);
        db().execute(u"UPDATE ordenes_servicio SET is_deleted = 1 WHERE id = ?"_s, {otra});
    }
    // Taken after the deleted mark is set; any earlier, that UPDATE itself would count as a
    // difference.
    const QString antes = foto();
    try {
        if (operacion == u"estado"_s || operacion == u"borrada"_s)
            helper().ordenes().updateEstadoOrdenServicio(otra, u"terminado"_s);
        else if (operacion == u"estado cancelado"_s)
            helper().ordenes().updateEstadoOrdenServicio(otra, u"Cancelado"_s);
        else
            helper().ordenes().cancelarOrdenServicio(otra, u"Sin motivo"_s);
        QFAIL("the operation found an order");
    } catch (const NoEncontrado &error) {
        QCOMPARE(error.message(), u"Orden no encontrada"_s);
    }
    QCOMPARE(foto(), antes);
}

// The rows start from a balance of 700, so `saldoRestante` is 700 less `monto`, with 0 as the
// floor. An empty `notasFinales` means the notes must stay as `notasPrevias`. Paying in full turns
// "terminado" into "entregado" but leaves an order in process where it is.
void TestOrdenesEstados::abono_data()
{
    QTest::addColumn<QString>("estado");
    QTest::addColumn<QString>("notasPrevias");
    QTest::addColumn<double>("monto");
    QTest::addColumn<QString>("notas");
    QTest::addColumn<double>("saldoRestante");
    QTest::addColumn<QString>("estadoFinal");
    QTest::addColumn<QString>("notasFinales");
    QTest::newRow("abono parcial") << u"en_proceso"_s << QString() << 200.0 << QString() << 500.0 << u"en_proceso"_s
                                   << QString();
    QTest::newRow("liquida una orden terminada")
        << u"terminado"_s << QString() << 700.0 << QString() << 0.0 << u"entregado"_s << QString();
    QTest::newRow("liquida una orden en proceso")
        << u"en_proceso"_s << QString() << 700.0 << QString() << 0.0 << u"en_proceso"_s << QString();
    // The automatic delivery compares the state exactly: the capital in "Terminado" leaves the
    // order undelivered, although the payment itself goes through.
    QTest::newRow("Terminado con mayúscula no se entrega")
        << u"Terminado"_s << QString() << 700.0 << QString() << 0.0 << u"Terminado"_s << QString();
    // 700 - 700.01 is -0.01, within the one cent allowed, and must be stored as a balance of 0 and
    // not as a negative figure. The paid sum keeps the cent: 300 + 700.01 = 1,000.01.
    QTest::newRow("un centavo de más se acepta")
        << u"terminado"_s << QString() << 700.01 << QString() << 0.0 << u"entregado"_s << QString();
    QTest::newRow("notas en una orden sin notas") << u"en_proceso"_s << QString() << 120.0 << u"Pago parcial"_s << 580.0
                                                  << u"en_proceso"_s << u"Abono: Pago parcial"_s;
    // With earlier notes, the payment's note goes on a new line and names the amount, here as
    // 120.0 and in the next row as 99.5. An order without notes gets the plain "Abono: " form.
    QTest::newRow("notas en una orden con notas")
        << u"en_proceso"_s << u"Revisar frenos"_s << 120.0 << u"Pago"_s << 580.0 << u"en_proceso"_s
        << u"Revisar frenos\n[Abono $120.0]: Pago"_s;
    QTest::newRow("monto con decimales") << u"en_proceso"_s << u"Revisar frenos"_s << 99.5 << u"Pago"_s << 600.5
                                         << u"en_proceso"_s << u"Revisar frenos\n[Abono $99.5]: Pago"_s;
}

void TestOrdenesEstados::abono()
{
    QFETCH(QString, estado);
    QFETCH(QString, notasPrevias);
    QFETCH(double, monto);
    QFETCH(QString, notas);
    QFETCH(double, saldoRestante);
    QFETCH(QString, estadoFinal);
    QFETCH(QString, notasFinales);
    const qint64 id = ordenConAnticipo(estado, notasPrevias);
    Clock::advance(3'600'000);

    const Row recibo = helper().ordenes().registrarAbonoOrdenServicio(id, monto, u"Transferencia"_s, notas);

    // The deposit's row counts as payment 1, so the first later payment is number 2.
    QCOMPARE(rowText(recibo, u"folio_abono"_s), u"ABO-OT-0001-2"_s);
    QCOMPARE(rowDouble(recibo, u"monto"_s), monto);
    QCOMPARE(rowDouble(recibo, u"saldo_anterior"_s), 700.0);
    // QCOMPARE gives doubles a relative tolerance, which leaves no room at zero: where 0.0 is
    // expected, the balance must be exactly 0.
    QCOMPARE(rowDouble(recibo, u"saldo_restante"_s), saldoRestante);
    QCOMPARE(rowDouble(recibo, u"total_orden"_s), 1000.0);
    QCOMPARE(rowDouble(recibo, u"nuevo_anticipo"_s), 300.0 + monto);
    QCOMPARE(rowText(recibo, u"fecha"_s), u"2025-03-09T11:30:00.000"_s);
    const Rows abonos = helper().ordenes().getAbonosOrdenServicio(id);
    QCOMPARE(abonos.size(), 2);
    QCOMPARE(rowInt(abonos[1], u"id"_s), rowInt(recibo, u"id"_s));
    QCOMPARE(rowText(abonos[1], u"metodo_pago"_s), u"Transferencia"_s);
    QCOMPARE(rowDouble(abonos[1], u"saldo_restante"_s), saldoRestante);
    QVERIFY(!abonos[1].contains(u"corte_id"_s));

    const Row guardada = ordenGuardada(id);
    QCOMPARE(rowDouble(guardada, u"anticipo"_s), 300.0 + monto);
    QCOMPARE(rowDouble(guardada, u"saldo_pendiente"_s), saldoRestante);
    // The deposit's method, as its ANT- row holds it, not the later payment's.
    QCOMPARE(rowText(guardada, u"metodo_anticipo"_s), u"Efectivo"_s);
    QCOMPARE(rowText(abonos[0], u"metodo_pago"_s), u"Efectivo"_s);
    QCOMPARE(rowText(guardada, u"estado"_s), estadoFinal);
    QCOMPARE(rowText(guardada, u"notas"_s), notasFinales.isEmpty() ? notasPrevias : notasFinales);
    QCOMPARE(rowText(guardada, u"fecha_entrega_real"_s),
             estadoFinal == u"entregado"_s ? u"2025-03-09T11:30:00.000"_s : QString());
}

// The limit lies one cent over the balance: 700.02 is refused here, while abono_data() accepts
// 700.01. An amount of 0.004 is positive, yet it is refused as if it were zero.
void TestOrdenesEstados::abonoRechazado_data()
{
    QTest::addColumn<qint64>("orden"); // 0: the order with a balance of 700
    QTest::addColumn<double>("monto");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<bool>("noEncontrado");
    const QString cero = u"El monto del abono debe ser mayor a $0.00"_s;
    QTest::newRow("cero") << qint64(0) << 0.0 << cero << false;
    QTest::newRow("negativo") << qint64(0) << -50.0 << cero << false;
    QTest::newRow("menos de medio centavo") << qint64(0) << 0.004 << cero << false;
    // NaN compares false with every number, so a plain `monto <= 0` would let it through. Infinity
    // gets this same message and not the one about the balance, so it has to be stopped before the
    // balance is compared.
    QTest::newRow("no es número") << qint64(0) << std::numeric_limits<double>::quiet_NaN() << cero << false;
    QTest::newRow("infinito") << qint64(0) << std::numeric_limits<double>::infinity() << cero << false;
    QTest::newRow("mayor que el saldo") << qint64(0) << 800.0
                                        << u"El abono de $800.00 es mayor que el saldo pendiente de $700.00"_s << false;
    QTest::newRow("dos centavos de más") << qint64(0) << 700.02
                                         << u"El abono de $700.02 es mayor que el saldo pendiente de $700.00"_s
                                         << false;
    QTest::newRow("orden inexistente") << qint64(999) << 100.0 << u"Orden no encontrada"_s << true;
}

void TestOrdenesEstados::abonoRechazado()
{
    // Within this test `orden` is the fetched id and hides the fixture's orden() function.
    QFETCH(qint64, orden);
    QFETCH(double, monto);
    QFETCH(QString, mensaje);
    QFETCH(bool, noEncontrado);
    const qint64 id = ordenConAnticipo(u"terminado"_s);
    const QString antes = foto();
    try {
        helper().ordenes().registrarAbonoOrdenServicio(orden ? orden : id, monto, u"Efectivo"_s, u"nota"_s);
        QFAIL("the payment was accepted");
    } catch (const Rechazo &rechazo) {
        QCOMPARE(rechazo.message(), mensaje);
        // Both refusals are caught as Rechazo, so the casts tell them apart: NoEncontrado for the
        // order that does not exist, RechazoOrden for a bad amount, and not both at once.
        QCOMPARE(dynamic_cast<const NoEncontrado *>(&rechazo) != nullptr, noEncontrado);
        QCOMPARE(dynamic_cast<const RechazoOrden *>(&rechazo) != nullptr, !noEncontrado);
    }
    QCOMPARE(foto(), antes);

    // A payment row that cannot be written leaves the order as it was.
    db().injectFailure(u"INSERT INTO orden_servicio_abonos"_s);
    QVERIFY_THROWS_EXCEPTION(DbError,
                             helper().ordenes().registrarAbonoOrdenServicio(id, 100, u"Efectivo"_s, u"nota"_s));
    QCOMPARE(foto(), antes);
}

// A failed attempt must not use up a number. The injected failure hits one call: the second
// attempt, with nothing reset in between, succeeds as number 2, right after the deposit's row.
void TestOrdenesEstados::conteoDeAbonosFallidoFallaElAbono()
{
    // The payment folio numbers the order's payments; it is never guessed.
    const qint64 id = ordenConAnticipo(u"en_proceso"_s);
    const QString antes = foto();
    db().injectFailure(u"SELECT COUNT(*) FROM orden_servicio_abonos"_s);
    QVERIFY_THROWS_EXCEPTION(DbError, helper().ordenes().registrarAbonoOrdenServicio(id, 100, u"Efectivo"_s, {}));
    QCOMPARE(foto(), antes);
    const Row recibo = helper().ordenes().registrarAbonoOrdenServicio(id, 100, u"Efectivo"_s, {});
    QCOMPARE(rowText(recibo, u"folio_abono"_s), u"ABO-OT-0001-2"_s);
}

// Follows one cancellation through stock, lines, order and mechanics. It must undo just what is
// still in force: the two units taken go back and the two active mechanics are released, while the
// line that took nothing and the earlier release stay as they are.
void TestOrdenesEstados::cancelacionDevuelveStockYLiberaMecanicos()
{
    const qint64 id = ordenEnTaller();
    QCOMPARE(stock(m_bujia), 5.0);
    const Row antes = ordenGuardada(id);
    // Marks the end of the earlier ledger entries, so that kardex(ultimo) leaves out the take of 7
    // → 5.
    const qint64 ultimo = ultimoMovimiento();
    Clock::advance(60'000);

    helper().ordenes().cancelarOrdenServicio(id, u"Cliente no regresó"_s);

    // A single entry, 5 + 2 = 7, for the taken line. If the untaken line of the same product were
    // returned too, a second entry of 1 would follow.
    QCOMPARE(kardex(ultimo), QStringList{u"BUJ-1 5→7 (2) entrada | Cancelación de Orden de Servicio OT-0001 "
                                         "(Cliente no regresó) | Cancelación general de OT: OT-0001"_s});
    QCOMPARE(stock(m_bujia), 7.0);
    const Rows lineas = lineasGuardadas(id);
    // The flag has to be cleared with the return; a line still marked as taken would claim two
    // units that are back in stock.
    QCOMPARE(rowInt(lineas[0], u"descontado_inventario"_s), 0);
    QCOMPARE(rowText(lineas[0], u"notas"_s), u"[Stock devuelto por cancelación]"_s);
    QVERIFY(!lineas[1].contains(u"notas"_s)); // never took stock: untouched
    QVERIFY(!lineas[2].contains(u"notas"_s));

    const Row despues = ordenGuardada(id);
    QCOMPARE(rowText(despues, u"estado"_s), u"cancelado"_s);
    QCOMPARE(rowText(despues, u"notas"_s), u"Cliente espera en sala\n[Cancelada]: Cliente no regresó"_s);
    QCOMPARE(rowText(despues, u"updated_at"_s), u"2025-03-09T10:31:00.000"_s);
    for (const QString &column : {u"total"_s, u"anticipo"_s, u"saldo_pendiente"_s})
        QCOMPARE(despues.value(column), antes.value(column));

    const Rows historial = helper().ordenes().getHistorialMecanicosOrden(id);
    QCOMPARE(historial.size(), 3);
    // getAsignacionesMecanicos() gives the active mechanics, so it must be empty while the history
    // keeps all three rows. The two just released come first there and Rosa's row last, which the
    // index checks below rely on.
    QVERIFY(helper().ordenes().getAsignacionesMecanicos(id).isEmpty());
    for (const Row &fila : historial.mid(0, 2)) {
        QCOMPARE(rowText(fila, u"notas"_s), u"Desasignado por cancelación de OT"_s);
        QCOMPARE(rowText(fila, u"fecha_desasignacion"_s), u"2025-03-09T10:31:00.000"_s);
    }
    // The mechanic released earlier keeps the note of that release.
    QCOMPARE(rowText(historial[2], u"notas"_s), u"Desasignado / Relevado de la orden"_s);
}

void TestOrdenesEstados::cancelacionRechazada_data()
{
    QTest::addColumn<QString>("estado");
    QTest::addColumn<QString>("mensaje");
    const QString entregada = u"No se puede cancelar una orden que ya fue entregada"_s;
    const QString cancelada = u"La orden ya está cancelada"_s;
    QTest::newRow("entregado") << u"entregado"_s << entregada;
    QTest::newRow("Entregado") << u"Entregado"_s << entregada;
    QTest::newRow("cancelado") << u"cancelado"_s << cancelada;
    QTest::newRow("CANCELADO") << u"CANCELADO"_s << cancelada;
}

// Tries both ways to cancel on the same order. That works because a refused attempt must leave the
// order unchanged; foto() is compared inside the loop, so the first attempt is judged before the
// second runs.
void TestOrdenesEstados::cancelacionRechazada()
{
    QFETCH(QString, estado);
    QFETCH(QString, mensaje);
    const qint64 id = ordenEnTaller();
    db().execute(u"UPDATE ordenes_servicio SET estado = ? WHERE id = ?"_s, {estado, id});
    const QString antes = foto();
    for (const bool porEstado : {false, true}) {
        try {
            if (porEstado)
                helper().ordenes().updateEstadoOrdenServicio(id, u"cancelado"_s);
            else
                helper().ordenes().cancelarOrdenServicio(id);
            QFAIL("the order was cancelled");
        } catch (const RechazoOrden &rechazo) {
            QCOMPARE(rechazo.message(), mensaje);
        }
        QCOMPARE(foto(), antes);
    }
}

// Each fragment picks the statement to break, one for each part of the cancellation: mechanics,
// stock ledger and order row. Whichever fails, both mechanics must still be active afterwards.
void TestOrdenesEstados::fallasDeLaCancelacion_data()
{
    QTest::addColumn<QString>("fragmento");
    QTest::addColumn<bool>("cancelada");
    QTest::addColumn<int>("mecanicosActivos");
    // Mechanics left busy on a cancelled order: the whole cancellation fails.
    QTest::newRow("los mecánicos no se liberan") << u"UPDATE orden_servicio_mecanicos"_s << false << 2;
    QTest::newRow("el kardex falla") << u"INSERT INTO inventario_movimientos"_s << false << 2;
    QTest::newRow("la orden no se actualiza") << u"UPDATE ordenes_servicio"_s << false << 2;
}

void TestOrdenesEstados::fallasDeLaCancelacion()
{
    QFETCH(QString, fragmento);
    QFETCH(bool, cancelada);
    QFETCH(int, mecanicosActivos);
    const qint64 id = ordenEnTaller();
    const QString antes = foto();
    db().injectFailure(fragmento);
    if (cancelada) {
        helper().ordenes().cancelarOrdenServicio(id);
        QCOMPARE(rowText(ordenGuardada(id), u"estado"_s), u"cancelado"_s);
        QCOMPARE(stock(m_bujia), 7.0);
    } else {
        QVERIFY_THROWS_EXCEPTION(DbError, helper().ordenes().cancelarOrdenServicio(id));
        QCOMPARE(foto(), antes);
    }
    QCOMPARE(helper().ordenes().getAsignacionesMecanicos(id).size(), mecanicosActivos);
}

// `destino` is an AnticipoAlCancelar carried as int and cast back at the call. `retiros` is the
// number of cash rows expected, one if the money is given back and none if it is kept.
void TestOrdenesEstados::cancelacionConAnticipo_data()
{
    QTest::addColumn<int>("destino"); // AnticipoAlCancelar
    QTest::addColumn<QString>("nota");
    QTest::addColumn<int>("retiros");
    QTest::newRow("devuelto") << int(AnticipoAlCancelar::Devolver)
                              << u"[Anticipo devuelto]: $800.00 en efectivo al cliente"_s << 1;
    QTest::newRow("conservado") << int(AnticipoAlCancelar::Conservar)
                                << u"[Anticipo conservado]: $800.00 no se devuelve al cliente"_s << 0;
}

// The deposit and a later card payment (300 + 500) are the money the order holds: given
// back, one cash withdrawal of it in the open shift, named by the order's folio.
void TestOrdenesEstados::cancelacionConAnticipo()
{
    QFETCH(int, destino);
    QFETCH(QString, nota);
    QFETCH(int, retiros);
    const qint64 id = ordenConAnticipo(u"en_proceso"_s, u"Frenos"_s);
    // Paid by card, yet the refund is expected wholly in cash: 800, and not just the 300 that came
    // in as cash.
    helper().ordenes().registrarAbonoOrdenServicio(id, 500, u"Tarjeta"_s, {});
    // The test compares the shift's cash-out figure before and after, so it does not depend on
    // that figure starting at zero.
    const double salidasAntes = rowDouble(helper().caja().getResumenTurnoActual(), u"salidasEfectivo"_s);
    Clock::advance(60'000);

    helper().ordenes().cancelarOrdenServicio(id, u"Cliente desistió"_s, AnticipoAlCancelar(destino));

    const Row o = ordenGuardada(id);
    QCOMPARE(rowText(o, u"estado"_s), u"cancelado"_s);
    QCOMPARE(rowText(o, u"notas"_s), u"Frenos\n[Cancelada]: Cliente desistió\n"_s + nota);
    // The payment rows and the order's figures stay as they were.
    QCOMPARE(helper().ordenes().getAbonosOrdenServicio(id).size(), 2);
    // Even when the money is given back, `anticipo` stays at 800; the refund shows in the notes
    // and in the cash row, not in this figure.
    QCOMPARE(rowDouble(o, u"anticipo"_s), 800.0);
    const Rows movimientos = db().rawQuery(u"SELECT * FROM caja_movimientos"_s);
    QCOMPARE(movimientos.size(), retiros);
    const double salidas = rowDouble(helper().caja().getResumenTurnoActual(), u"salidasEfectivo"_s);
    QCOMPARE(salidas, salidasAntes + (retiros ? 800.0 : 0.0));
    if (!retiros)
        return;
    const Row &m = movimientos.constFirst();
    QCOMPARE(rowText(m, u"tipo"_s), u"salida"_s);
    QCOMPARE(rowDouble(m, u"monto"_s), 800.0);
    QCOMPARE(rowText(m, u"forma_pago"_s), u"efectivo"_s);
    QCOMPARE(rowText(m, u"concepto_nombre"_s), u"Devolución de anticipo OT-0001"_s);
    QCOMPARE(rowText(m, u"motivo"_s), u"Cancelación de OT-0001: Cliente desistió"_s);
    QCOMPARE(rowText(m, u"fecha"_s), u"2025-03-09T10:31:00.000"_s);
    QVERIFY(rowText(m, u"folio"_s).startsWith(u"SAL-20250309-"_s));
    QVERIFY(!m.contains(u"corte_id"_s));

    // Cancelled once: nothing is given back a second time.
    QVERIFY_THROWS_EXCEPTION(RechazoOrden,
                             helper().ordenes().cancelarOrdenServicio(id, {}, AnticipoAlCancelar::Devolver));
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM caja_movimientos"_s).toInt(), 1);
}

// Each fragment breaks one of the writes: the withdrawal, the order row or the stock ledger.
// Whichever fails, the others must be undone with it.
void TestOrdenesEstados::anticipoDevueltoSeRevierteConLaCancelacion_data()
{
    QTest::addColumn<QString>("fragmento");
    QTest::newRow("el retiro no se escribe") << u"INSERT INTO caja_movimientos"_s;
    QTest::newRow("la orden no se actualiza") << u"UPDATE ordenes_servicio"_s;
    QTest::newRow("el kardex falla") << u"INSERT INTO inventario_movimientos"_s;
}

// The stock, the mechanics, the withdrawal and the state are one write: all or nothing,
// and the retry then gives the deposit back once.
void TestOrdenesEstados::anticipoDevueltoSeRevierteConLaCancelacion()
{
    QFETCH(QString, fragmento);
    const qint64 id = ordenEnTaller();
    // Sets the amount in the order row alone, with no payment row behind it. The 250 returned at
    // the end therefore comes from `anticipo` and not from adding up payments.
    db().execute(u"UPDATE ordenes_servicio SET anticipo = 250 WHERE id = ?"_s, {id});
    const QString antes = foto();
    db().injectFailure(fragmento);
    QVERIFY_THROWS_EXCEPTION(DbError, helper().ordenes().cancelarOrdenServicio(id, {}, AnticipoAlCancelar::Devolver));
    QCOMPARE(foto(), antes);
    QCOMPARE(stock(m_bujia), 5.0);

    // The same call on the same order goes through now that the injected failure is spent. One
    // cash row of 250 and a stock of 7 show that the failed try left nothing to be counted twice.
    helper().ordenes().cancelarOrdenServicio(id, {}, AnticipoAlCancelar::Devolver);
    QCOMPARE(stock(m_bujia), 7.0);
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM caja_movimientos"_s).toInt(), 1);
    QCOMPARE(db().scalar(u"SELECT monto FROM caja_movimientos"_s).toDouble(), 250.0);
}

// Gives a main() on QCoreApplication, so no display is needed. The .moc include below is required
// because the Q_OBJECT class is declared in a .cpp.
QTEST_GUILESS_MAIN(TestOrdenesEstados)
#include "test_ordenes_estados.moc"
