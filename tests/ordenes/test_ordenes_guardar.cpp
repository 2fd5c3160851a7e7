// Saving a whole service order: the header, the deposit, the lines and their stock.

#include "database/ordenes/ordenes_db.h"
#include "ordenes_fixture.h"
#include "support/test_env.h"
#include "utils/clock.h"

#include <QTest>

#include <cmath>
#include <memory>

using namespace Taller;

// Exercises saveOrdenServicio(), the one call that stores a new order (no id in the header) or
// rewrites a stored one (id given) together with its lines. The tests fix who decides what: totals
// and balance follow from the lines, the deposit is taken from the caller on a new order but not
// on an edit, and what a stored line took from stock is not read from the caller's flag. Stock is
// checked through the product's figure and the ledger text from kardex(). Refused or failed saves
// are checked by comparing foto() before and after.
class TestOrdenesGuardar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_env.reset(); }

    void anticipoDeUnaOrdenNueva_data();
    void anticipoDeUnaOrdenNueva();
    void lineasNuevasTomanStock_data();
    void lineasNuevasTomanStock();
    void edicionDeUnaLineaGuardada_data();
    void edicionDeUnaLineaGuardada();
    void edicionConservaAnticipoYRenuevaLineas();
    void totalesSalenDeLasLineas_data();
    void totalesSalenDeLasLineas();
    void productoBorradoNoSeToma_data();
    void productoBorradoNoSeToma();
    void estadoAlGuardar_data();
    void estadoAlGuardar();
    void ordenCerradaConservaSusLineas_data();
    void ordenCerradaConservaSusLineas();
    void fallaDeshaceTodo_data();
    void fallaDeshaceTodo();

private:
    qint64 m_ana = 0;
    qint64 m_balata = 0; // stock 10
    qint64 m_aceite = 0; // stock 20
    std::unique_ptr<TestEnv> m_env;
};

// The two products start at different figures, 10 and 20, so a stock check or ledger text cannot
// mistake one for the other. The reset comes first so that the old environment is gone before the
// new one is built.
void TestOrdenesGuardar::init()
{
    m_env.reset();
    m_env = std::make_unique<TestEnv>();
    m_ana = cliente(u"Ana López"_s);
    m_balata = producto(u"BAL-1"_s, 10);
    m_aceite = producto(u"ACE-1"_s, 20);
}

// The lines come to 1,000, so 300 leaves 700. A deposit of 1,200 is stored in full, but the
// balance stops at 0 instead of going to -200. Without a deposit no payment row is written, even
// when a method is given. An invalid QVariant means the method key is not sent, and "Efectivo" is
// then the default.
void TestOrdenesGuardar::anticipoDeUnaOrdenNueva_data()
{
    QTest::addColumn<double>("anticipo");
    QTest::addColumn<QVariant>("metodo");
    QTest::addColumn<double>("saldoRestante");
    QTest::addColumn<QString>("metodoGuardado"); // empty: no payment row
    QTest::newRow("anticipo parcial sin método") << 300.0 << QVariant() << 700.0 << u"Efectivo"_s;
    QTest::newRow("anticipo mayor que el total") << 1200.0 << QVariant(u"Tarjeta"_s) << 0.0 << u"Tarjeta"_s;
    QTest::newRow("sin anticipo") << 0.0 << QVariant(u"Tarjeta"_s) << 1000.0 << QString();
}

// The header carries a total and a balance of 5 and a key that is no column. The save must replace
// the figures and drop the key without failing.
void TestOrdenesGuardar::anticipoDeUnaOrdenNueva()
{
    QFETCH(double, anticipo);
    QFETCH(QVariant, metodo);
    QFETCH(double, saldoRestante);
    QFETCH(QString, metodoGuardado);
    // The caller's figures are stale: the total follows from the lines (600 + 400).
    Row datos{{u"total"_s, 5.0},
              {u"saldo_pendiente"_s, 5.0},
              {u"anticipo"_s, anticipo},
              {u"motivo_ingreso"_s, u"Ruido en el motor"_s},
              {u"no_es_columna"_s, u"se descarta"_s}};
    if (metodo.isValid())
        datos.insert(u"metodo_anticipo"_s, metodo);
    const qint64 id = helper().ordenes().saveOrdenServicio(
        orden(m_ana, datos), {linea(u"Cadena"_s, 1, 600), linea(u"Ajuste"_s, 1, 400, u"mano_obra"_s)}, true);

    const Row guardada = ordenGuardada(id);
    QCOMPARE(rowDouble(guardada, u"total"_s), 1000.0);
    QCOMPARE(rowText(guardada, u"motivo_ingreso"_s), u"Ruido en el motor"_s);
    QCOMPARE(rowText(guardada, u"created_at"_s), u"2025-03-09T10:30:00.000"_s);
    QCOMPARE(rowDouble(guardada, u"saldo_pendiente"_s), saldoRestante);
    const Rows abonos = db().rawQuery(u"SELECT * FROM orden_servicio_abonos"_s);
    if (metodoGuardado.isEmpty()) {
        QVERIFY(abonos.isEmpty());
        return;
    }
    QCOMPARE(abonos.size(), 1);
    const Row &abono = abonos[0];
    QCOMPARE(rowInt(abono, u"orden_id"_s), id);
    QCOMPARE(rowText(abono, u"folio_abono"_s), u"ANT-OT-0001"_s);
    QCOMPARE(rowDouble(abono, u"monto"_s), anticipo);
    QCOMPARE(rowText(abono, u"metodo_pago"_s), metodoGuardado);
    // The deposit counts as the order's first payment, so the balance before it is the full total
    // of the lines.
    QCOMPARE(rowDouble(abono, u"saldo_anterior"_s), 1000.0);
    QCOMPARE(rowDouble(abono, u"saldo_restante"_s), saldoRestante);
    QCOMPARE(rowText(abono, u"notas"_s), u"Anticipo inicial de la orden"_s);
    QCOMPARE(rowText(abono, u"fecha"_s), u"2025-03-09T10:30:00.000"_s);
    QVERIFY(!abono.contains(u"corte_id"_s)); // belongs to the open shift
}

// `banderas` holds the expected descontado_inventario of the seven lines in the order they are
// passed. Movements follow that order too, and each starts where the last one on the same product
// ended: 10 → 9 → 7 for BAL-1, then 20 → 19 for ACE-1.
void TestOrdenesGuardar::lineasNuevasTomanStock_data()
{
    QTest::addColumn<bool>("descontar");
    QTest::addColumn<QStringList>("movimientos");
    QTest::addColumn<QList<int>>("banderas");
    const QString notas = u" | Refacción para Orden de Trabajo OT-0001 | Orden: OT-0001 · Ana López"_s;
    QTest::newRow("con descuento de inventario")
        << true
        << QStringList{u"BAL-1 10→9 (-1) salida"_s + notas, u"BAL-1 9→7 (-2) salida"_s + notas,
                       u"ACE-1 20→19 (-1) salida"_s + notas}
        << QList<int>{1, 1, 1, 0, 0, 0, 0};
    QTest::newRow("sin descuento de inventario") << false << QStringList{} << QList<int>{0, 0, 0, 0, 0, 0, 0};
}

// Each of the seven lines tries a condition for taking stock. The type is matched in any case, so
// "REFACCION" takes; a quantity left out counts as 1, and a quantity of 0 takes nothing. A labour
// line takes nothing even with a product id, and neither does a service without a product or a
// part with origin "sobre_pedido".
void TestOrdenesGuardar::lineasNuevasTomanStock()
{
    QFETCH(bool, descontar);
    QFETCH(QStringList, movimientos);
    QFETCH(QList<int>, banderas);
    Row sinCantidad = linea(u"Aceite sin cantidad"_s, 1, 120, u"refaccion"_s, m_aceite);
    sinCantidad.remove(u"cantidad"_s);
    Row deProveedor = linea(u"Balata de proveedor"_s, 1, 300, u"refaccion"_s, m_balata);
    deProveedor.insert(u"tipo_origen"_s, u"sobre_pedido"_s);
    const Rows lineas{linea(u"Balata"_s, 1, 150, u"refaccion"_s, m_balata),
                      linea(u"Balata otra vez"_s, 2, 150, u"REFACCION"_s, m_balata),
                      sinCantidad,
                      linea(u"Cantidad cero"_s, 0, 50, u"refaccion"_s, m_aceite),
                      linea(u"Ajuste"_s, 2, 200, u"mano_obra"_s, m_balata),
                      linea(u"Lavado"_s, 1, 90, u"servicio"_s),
                      deProveedor};
    const qint64 id = helper().ordenes().saveOrdenServicio(orden(m_ana), lineas, descontar);

    QCOMPARE(kardex(), movimientos);
    QCOMPARE(stock(m_balata), descontar ? 7.0 : 10.0);
    QCOMPARE(stock(m_aceite), descontar ? 19.0 : 20.0);
    const Rows guardadas = lineasGuardadas(id);
    QList<int> flags;
    for (const Row &guardada : guardadas)
        flags << int(rowInt(guardada, u"descontado_inventario"_s));
    QCOMPARE(flags, banderas);
    QCOMPARE(rowDouble(guardadas[2], u"cantidad"_s), 1.0); // the column default
    QCOMPARE(rowText(guardadas[6], u"tipo_origen"_s), u"sobre_pedido"_s);
    // value(0) gives an empty row when the ledger has no entries, so the read stays in range in
    // the case that takes no stock.
    const Row ledger = db().rawQuery(u"SELECT * FROM inventario_movimientos ORDER BY id LIMIT 1"_s).value(0);
    if (descontar) {
        QCOMPARE(rowText(ledger, u"folio_referencia"_s), u"OT-0001"_s);
        QCOMPARE(rowText(ledger, u"descripcion"_s), u"Pieza BAL-1"_s);
        QCOMPARE(rowText(ledger, u"fecha"_s), u"2025-03-09T10:30:00.000"_s);
    }
}

// Stock before the edit is 8 if the line was taken and 10 if not. A taken line whose quantity
// changes moves just the difference: 2 to 5 takes 3 more, 2 to 1 gives 1 back. When the product or
// the type changes, both units go back first, and the new line then takes its own quantity if it
// is still a part.
void TestOrdenesGuardar::edicionDeUnaLineaGuardada_data()
{
    // One stored part line: 2 × BAL-1 (stock 10), taken from stock or not. The edit
    // passes it back changed (or leaves it out).
    QTest::addColumn<bool>("tomada");
    QTest::addColumn<QString>("cambio");
    QTest::addColumn<bool>("descontar");
    QTest::addColumn<QStringList>("movimientos");
    QTest::addColumn<int>("bandera"); // -1: line removed
    QTest::addColumn<double>("stockBalata");
    QTest::addColumn<double>("stockAceite");

    const QString salida = u" | Refacción para Orden de Trabajo OT-0001 | Orden: OT-0001 · Ana López"_s;
    const QString entrada = u" | Devolución de refacción eliminada de OT OT-0001 | Orden: OT-0001 · Ana López"_s;
    QTest::newRow("quitada devuelve") << true << u"quitar"_s << true
                                      << QStringList{u"BAL-1 8→10 (2) entrada"_s + entrada} << -1 << 10.0 << 20.0;
    QTest::newRow("quitada sin haber tomado") << false << u"quitar"_s << true << QStringList{} << -1 << 10.0 << 20.0;
    QTest::newRow("igual no mueve") << true << u"igual"_s << true << QStringList{} << 1 << 8.0 << 20.0;
    QTest::newRow("crece 2 a 5") << true << u"cantidad 5"_s << true << QStringList{u"BAL-1 8→5 (-3) salida"_s + salida}
                                 << 1 << 5.0 << 20.0;
    // The flag decides for lines that have not taken stock yet. A line already taken stays tied to
    // the stock, so its growth of 3 goes out even with false.
    QTest::newRow("crece aunque no se descuente")
        << true << u"cantidad 5"_s << false << QStringList{u"BAL-1 8→5 (-3) salida"_s + salida} << 1 << 5.0 << 20.0;
    QTest::newRow("baja 2 a 1") << true << u"cantidad 1"_s << true << QStringList{u"BAL-1 8→9 (1) entrada"_s + entrada}
                                << 1 << 9.0 << 20.0;
    QTest::newRow("otro producto") << true << u"producto"_s << true
                                   << QStringList{u"BAL-1 8→10 (2) entrada"_s + entrada,
                                                  u"ACE-1 20→18 (-2) salida"_s + salida}
                                   << 1 << 10.0 << 18.0;
    QTest::newRow("otro producto y cantidad")
        << true << u"producto cantidad 3"_s << true
        << QStringList{u"BAL-1 8→10 (2) entrada"_s + entrada, u"ACE-1 20→17 (-3) salida"_s + salida} << 1 << 10.0
        << 17.0;
    QTest::newRow("pasa a mano de obra") << true << u"mano_obra"_s << true
                                         << QStringList{u"BAL-1 8→10 (2) entrada"_s + entrada} << 0 << 10.0 << 20.0;
    // Nothing was taken before, so the full new quantity of 3 goes out, 10 → 7, and not the
    // difference of 1.
    QTest::newRow("sin tomar, ahora se descuenta")
        << false << u"cantidad 3"_s << true << QStringList{u"BAL-1 10→7 (-3) salida"_s + salida} << 1 << 7.0 << 20.0;
    QTest::newRow("sin tomar y sin descontar")
        << false << u"cantidad 3"_s << false << QStringList{} << 0 << 10.0 << 20.0;
}

// Saves an order, then does what an edit does: reads the stored lines, alters the first as
// `cambio` says and saves them back. The labour line is left alone, so the order still has a line
// when the part is removed.
void TestOrdenesGuardar::edicionDeUnaLineaGuardada()
{
    QFETCH(bool, tomada);
    QFETCH(QString, cambio);
    QFETCH(bool, descontar);
    QFETCH(QStringList, movimientos);
    QFETCH(int, bandera);
    QFETCH(double, stockBalata);
    QFETCH(double, stockAceite);

    const qint64 id = helper().ordenes().saveOrdenServicio(
        orden(m_ana),
        {linea(u"Balata"_s, 2, 150, u"refaccion"_s, m_balata), linea(u"Ajuste"_s, 1, 200, u"mano_obra"_s)}, tomada);
    // Read after the first save, so that kardex(antes) leaves out its own 10 → 8.
    const qint64 antes = ultimoMovimiento();
    // The form hands back the stored lines with their ids and flags.
    Rows lineas = lineasGuardadas(id);
    Row pieza = lineas[0];
    // contains() lets one text ask for two changes: "producto cantidad 3" swaps the product here,
    // and the last word, 3, becomes the quantity below.
    if (cambio.contains(u"producto"_s))
        pieza.insert(u"producto_id"_s, m_aceite);
    if (cambio.contains(u"cantidad"_s))
        pieza.insert(u"cantidad"_s, cambio.section(u' ', -1).toDouble());
    if (cambio == u"mano_obra"_s)
        pieza.insert(u"tipo"_s, u"mano_obra"_s);
    // A stale flag from the caller does not decide what the line took.
    pieza.insert(u"descontado_inventario"_s, tomada ? 0 : 1);
    // Leaving a line out of the list is how a caller deletes it: a stored line that does not come
    // back is dropped and the stock it took is returned.
    if (cambio == u"quitar"_s)
        lineas.removeFirst();
    else
        lineas[0] = pieza;

    helper().ordenes().saveOrdenServicio(orden(m_ana, {{u"id"_s, id}, {u"folio"_s, u"OT-0001"_s}}), lineas, descontar);

    QCOMPARE(kardex(antes), movimientos);
    QCOMPARE(stock(m_balata), stockBalata);
    QCOMPARE(stock(m_aceite), stockAceite);
    const Rows guardadas = lineasGuardadas(id);
    // With -1 the part is gone and the labour line remains; otherwise both are stored and the part
    // is still first.
    QCOMPARE(guardadas.size(), bandera < 0 ? 1 : 2);
    if (bandera >= 0)
        QCOMPARE(rowInt(guardadas[0], u"descontado_inventario"_s), bandera);
}

// The first save gives 2 × 150 + 700 = 1,000 with 300 paid. The edit adds 200, so the total must
// be 1,200 and the balance 1,200 - 300 = 900. Had the deposit of 900 sent with the edit been
// stored, the balance would be 300.
void TestOrdenesGuardar::edicionConservaAnticipoYRenuevaLineas()
{
    const qint64 id = helper().ordenes().saveOrdenServicio(
        orden(m_ana, {{u"total"_s, 1000.0}, {u"anticipo"_s, 300.0}}),
        {linea(u"Balata"_s, 2, 150, u"refaccion"_s, m_balata), linea(u"Ajuste"_s, 1, 700, u"mano_obra"_s)}, true);
    const Rows antes = lineasGuardadas(id);
    Clock::advance(60'000);

    // The form sends a changed deposit and a stale total; money only comes in through
    // payments, and the total follows from the lines.
    Rows lineas = antes;
    lineas << linea(u"Aceite"_s, 1, 200, u"refaccion"_s, m_aceite);
    helper().ordenes().saveOrdenServicio(orden(m_ana, {{u"id"_s, id},
                                                       {u"folio"_s, u"OT-0001"_s},
                                                       {u"total"_s, 50.0},
                                                       {u"anticipo"_s, 900.0},
                                                       {u"estado"_s, u"diagnostico"_s},
                                                       {u"diagnostico"_s, u"Cambiar balatas"_s}}),
                                         lineas, true);

    const Row guardada = ordenGuardada(id);
    QCOMPARE(rowDouble(guardada, u"anticipo"_s), 300.0);
    QCOMPARE(rowDouble(guardada, u"saldo_pendiente"_s), 900.0);
    QCOMPARE(rowDouble(guardada, u"total"_s), 1200.0);
    QCOMPARE(rowText(guardada, u"estado"_s), u"diagnostico"_s);
    QCOMPARE(rowText(guardada, u"created_at"_s), u"2025-03-09T10:30:00.000"_s);
    QCOMPARE(rowText(guardada, u"updated_at"_s), u"2025-03-09T10:31:00.000"_s);
    // Still the one row of the original deposit: the edit writes no payment for the `anticipo` it
    // was sent.
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM orden_servicio_abonos"_s).toInt(), 1);

    const Rows despues = lineasGuardadas(id);
    QCOMPARE(despues.size(), 3);
    // An edit stores its lines under new ids, so ids read before a save no longer fit the order
    // afterwards and the lines have to be read again. Inside this loop `linea` is a row and hides
    // the fixture's function.
    for (const Row &linea : despues) {
        for (const Row &vieja : antes)
            QVERIFY(rowInt(linea, u"id"_s) != rowInt(vieja, u"id"_s));
    }
    // Kept lines keep their first time stamp; the new one takes the edit's.
    QCOMPARE(rowText(despues[0], u"created_at"_s), u"2025-03-09T10:30:00.000"_s);
    QCOMPARE(rowText(despues[2], u"created_at"_s), u"2025-03-09T10:31:00.000"_s);
    // The first save took the two units of BAL-1. They are not taken again, although the line now
    // has another id.
    QCOMPARE(stock(m_balata), 8.0);
    QCOMPARE(stock(m_aceite), 19.0);
}

void TestOrdenesGuardar::totalesSalenDeLasLineas_data()
{
    // Lines as "<tipo> <cantidad> <precio> <costo>"; the order's stored figures after the save.
    QTest::addColumn<QStringList>("partidas");
    QTest::addColumn<bool>("edicion");
    // costo_refacciones, venta_refacciones, mano_obra, total, saldo_pendiente (deposit 100)
    QTest::addColumn<QStringList>("cifras");
    QTest::addColumn<QString>("piezas"); // tiene_partidas_proveedor + estado_piezas
    // Cost is 2 × 90 = 180 and parts are 2 × 150 = 300. The service counts with labour, 350 + 90 =
    // 440, so the total is 740, and the deposit of 100 leaves 640.
    QTest::newRow("partes y mano de obra")
        << QStringList{u"refaccion 2 150 90"_s, u"mano_obra 1 350 0"_s, u"servicio 1 90 0"_s} << false
        << QStringList{u"180"_s, u"300"_s, u"440"_s, u"740"_s, u"640"_s} << u"0 completas"_s;
    QTest::newRow("en la edición") << QStringList{u"refaccion 2 150 90"_s, u"mano_obra 1 350 0"_s} << true
                                   << QStringList{u"180"_s, u"300"_s, u"350"_s, u"650"_s, u"550"_s} << u"0 completas"_s;
    // An unknown type such as "traslado" is added to labour, so its 250 still reaches the total:
    // 100 + 250 = 350.
    QTest::newRow("tipo con mayúsculas y desconocido")
        << QStringList{u"REFACCION 1 100 60"_s, u"traslado 1 250 0"_s} << false
        << QStringList{u"60"_s, u"100"_s, u"250"_s, u"350"_s, u"250"_s} << u"0 completas"_s;
    // In doubles 0.1 + 0.2 gives 0.30000000000000004, so a plain sum fails here; the stored figure
    // has to be the double nearest to 0.3. The deposit of 100 is larger than the total, which puts
    // the balance at 0.
    QTest::newRow("centavos exactos") << QStringList{u"mano_obra 1 0.1 0"_s, u"mano_obra 1 0.2 0"_s} << false
                                      << QStringList{u"0"_s, u"0"_s, u"0.3"_s, u"0.3"_s, u"0"_s} << u"0 completas"_s;
    // Amounts are rounded to the cent, price and cost alike: 3 × 33.333 = 99.999 becomes 100, and
    // 3 × 3.3333 = 9.9999 becomes 10.
    QTest::newRow("importe de cada línea a centavos")
        << QStringList{u"refaccion 3 33.333 3.3333"_s} << false
        << QStringList{u"10"_s, u"100"_s, u"0"_s, u"100"_s, u"0"_s} << u"0 completas"_s;
    // An edit that sends no lines leaves the order without any and with its figures at 0. The
    // balance does not fall to -100 because of the deposit.
    QTest::newRow("sin líneas") << QStringList{} << true << QStringList{u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s}
                                << u"0 completas"_s;
    // A part with origin "sobre_pedido" counts in the totals like the others; it also sets
    // tiene_partidas_proveedor to 1 and estado_piezas to "esperando_proveedor".
    QTest::newRow("pieza de proveedor pendiente")
        << QStringList{u"refaccion 1 400 250 sobre_pedido"_s} << false
        << QStringList{u"250"_s, u"400"_s, u"0"_s, u"400"_s, u"300"_s} << u"1 esperando_proveedor"_s;
}

// Holds new orders and edits to the same sums. On the edit path the order first exists with one
// line of 800 and a deposit of 100, so a figure left over from the first save would show.
void TestOrdenesGuardar::totalesSalenDeLasLineas()
{
    QFETCH(QStringList, partidas);
    QFETCH(bool, edicion);
    QFETCH(QStringList, cifras);
    QFETCH(QString, piezas);
    // Exactly the cents, not nearly: compare every digit of the stored doubles.
    const auto exacto = [](double value) { return QString::number(value, 'g', 17); };
    // The expected texts take the same route through a double, so "0.3" turns into the digits of
    // its nearest double and both lists can be compared as text.
    for (QString &cifra : cifras)
        cifra = exacto(cifra.toDouble());
    Rows lineas;
    for (const QString &partida : partidas) {
        const QStringList campos = partida.split(u' ');
        Row fila = linea(u"Línea"_s, campos[1].toDouble(), campos[2].toDouble(), campos[0]);
        fila.insert(u"costo_unitario"_s, campos[3].toDouble());
        fila.insert(u"importe"_s, 1.0); // stale: never counted
        if (campos.size() > 4)
            fila.insert(u"tipo_origen"_s, campos[4]);
        lineas << fila;
    }
    // Figures the caller worked out wrongly; none of them is stored.
    const Row cifrasViejas{{u"total"_s, 9999.0},
                           {u"saldo_pendiente"_s, 9999.0},
                           {u"mano_obra"_s, 1.0},
                           {u"venta_refacciones"_s, 2.0},
                           {u"costo_refacciones"_s, 3.0},
                           {u"tiene_partidas_proveedor"_s, 1},
                           {u"estado_piezas"_s, u"esperando_proveedor"_s},
                           {u"anticipo"_s, 100.0}};
    qint64 id = 0;
    // The edit sends the same deposit of 100 that was stored, so `cifras` holds for both paths.
    if (edicion) {
        id = helper().ordenes().saveOrdenServicio(orden(m_ana, {{u"anticipo"_s, 100.0}}), {linea(u"Cadena"_s, 1, 800)},
                                                  true);
        Row cabecera = orden(m_ana, cifrasViejas);
        cabecera.insert(u"id"_s, id);
        helper().ordenes().saveOrdenServicio(cabecera, lineas, true);
    } else {
        id = helper().ordenes().saveOrdenServicio(orden(m_ana, cifrasViejas), lineas, true);
    }

    const Row guardada = ordenGuardada(id);
    QStringList calculadas;
    for (const QString &columna :
         {u"costo_refacciones"_s, u"venta_refacciones"_s, u"mano_obra"_s, u"total"_s, u"saldo_pendiente"_s})
        calculadas << exacto(rowDouble(guardada, columna));
    QCOMPARE(calculadas, cifras);
    QCOMPARE(rowText(guardada, u"tiene_partidas_proveedor"_s) + u" "_s + rowText(guardada, u"estado_piezas"_s), piezas);
    // Each line keeps its amount as the totals count it.
    const Rows guardadas = lineasGuardadas(id);
    QCOMPARE(guardadas.size(), lineas.size());
    for (qsizetype i = 0; i < guardadas.size(); ++i) {
        // Worked out from the quantity and price as they were sent, so an `importe` of 1.0 copied
        // from the caller would not match.
        const double esperado =
            std::round(rowDouble(lineas[i], u"cantidad"_s) * rowDouble(lineas[i], u"precio_unitario"_s) * 100) / 100;
        QCOMPARE(exacto(rowDouble(guardadas[i], u"importe"_s)), exacto(esperado));
    }
    // Left out for edits: there the deposit row dates from the first save and belongs to a total
    // of 800, not to the figures in `cifras`.
    if (!edicion) {
        const Row abono = db().rawQuery(u"SELECT * FROM orden_servicio_abonos"_s).value(0);
        QCOMPARE(exacto(rowDouble(abono, u"saldo_anterior"_s)), cifras[3]);
        QCOMPARE(exacto(rowDouble(abono, u"saldo_restante"_s)), cifras[4]);
    }
}

// What counts is whether units would have to leave the stock. A new line, a changed product and a
// grown line all need that and are refused; a save that takes no stock, or a line that shrinks,
// goes through.
void TestOrdenesGuardar::productoBorradoNoSeToma_data()
{
    // A part line of a product that is no longer in the catalogue cannot take stock:
    // the save is refused and writes nothing.
    QTest::addColumn<QString>("caso");
    QTest::addColumn<bool>("rechazada");
    QTest::newRow("orden nueva") << u"nueva"_s << true;
    QTest::newRow("orden nueva sin descontar") << u"nueva sin descontar"_s << false;
    QTest::newRow("línea nueva en la edición") << u"edicion"_s << true;
    QTest::newRow("línea guardada cambia a un producto borrado") << u"cambia producto"_s << true;
    QTest::newRow("crece una línea cuyo producto se borró") << u"crece"_s << true;
    // The line goes from 2 to 1, but the freed unit has no product to return to, so the edit is
    // saved without a ledger entry.
    QTest::newRow("baja una línea cuyo producto se borró") << u"baja"_s << false;
}

void TestOrdenesGuardar::productoBorradoNoSeToma()
{
    QFETCH(QString, caso);
    QFETCH(bool, rechazada);
    const qint64 id = helper().ordenes().saveOrdenServicio(
        orden(m_ana), {linea(u"Balata"_s, 2, 150, u"refaccion"_s, m_balata)}, true);
    Rows lineas = lineasGuardadas(id);
    Row cabecera = orden(m_ana, {{u"id"_s, id}});
    bool descontar = true;
    // Without an id the header describes a new order, and the stored one is left alone. The id 999
    // belongs to no product.
    if (caso.startsWith(u"nueva"_s)) {
        cabecera.remove(u"id"_s);
        lineas = {linea(u"Producto borrado"_s, 1, 50, u"refaccion"_s, 999)};
        descontar = !caso.contains(u"sin descontar"_s);
    } else if (caso == u"edicion"_s) {
        lineas << linea(u"Producto borrado"_s, 1, 50, u"refaccion"_s, 999);
    } else if (caso == u"cambia producto"_s) {
        lineas[0].insert(u"producto_id"_s, 999);
    } else {
        // The product goes after its stock was taken, so the stored line points at a product that
        // is gone. foto() comes later, because this deletion is part of the setup and must not
        // count as a difference.
        db().execute(u"DELETE FROM productos WHERE id = ?"_s, {m_balata});
        lineas[0].insert(u"cantidad"_s, caso == u"crece"_s ? 3 : 1);
    }
    const QString antes = foto();
    if (!rechazada) {
        const qint64 guardada = helper().ordenes().saveOrdenServicio(cabecera, lineas, descontar);
        QCOMPARE(kardex().size(), 1); // only the first take of BAL-1
        // The shrunk line keeps its flag because one unit is still out; a line saved without
        // taking stock has 0.
        QCOMPARE(rowInt(lineasGuardadas(guardada).value(0), u"descontado_inventario"_s), caso == u"baja"_s ? 1 : 0);
        return;
    }
    try {
        helper().ordenes().saveOrdenServicio(cabecera, lineas, descontar);
        QFAIL("the save took stock of a product that is gone");
    } catch (const NoEncontrado &error) {
        QCOMPARE(error.message(), u"Producto no encontrado"_s);
    }
    QCOMPARE(foto(), antes);
}

// A save may move an order between open phases, but may neither enter nor leave the delivered and
// cancelled states. What counts is a real change: "entregado" to "Entregado" is none and is saved.
// In the same way an old state outside the vocabulary may stay as it is but cannot be entered.
void TestOrdenesGuardar::estadoAlGuardar_data()
{
    // `desde` empty: a new order.
    QTest::addColumn<QString>("desde");
    QTest::addColumn<QString>("hacia");
    QTest::addColumn<QString>("mensaje"); // empty: saved
    const QString nueva = u"Una orden nueva no puede guardarse entregada ni cancelada"_s;
    const QString cambio = u"Una orden se entrega o se cancela con el cambio de estado, no al guardarla"_s;
    QTest::newRow("nueva en recepción") << QString() << u"recepcion"_s << QString();
    QTest::newRow("nueva en proceso") << QString() << u"En_Proceso"_s << QString();
    QTest::newRow("nueva entregada") << QString() << u"entregado"_s << nueva;
    QTest::newRow("nueva Cancelada") << QString() << u"Cancelado"_s << nueva;
    QTest::newRow("nueva en un estado desconocido") << QString() << u"lista"_s << u"Estado de orden no válido: lista"_s;
    QTest::newRow("edición entre fases") << u"recepcion"_s << u"terminado"_s << QString();
    QTest::newRow("edición a entregado") << u"terminado"_s << u"entregado"_s << cambio;
    QTest::newRow("edición a cancelado") << u"en_proceso"_s << u"CANCELADO"_s << cambio;
    QTest::newRow("edición que deja entregado")
        << u"entregado"_s << u"en_proceso"_s << u"Una orden entregada no puede cambiar de estado al guardarla"_s;
    QTest::newRow("edición que deja cancelado")
        << u"cancelado"_s << u"recepcion"_s << u"Una orden cancelada no puede cambiar de estado"_s;
    QTest::newRow("edición de entregada sin cambiar estado") << u"entregado"_s << u"Entregado"_s << QString();
    QTest::newRow("edición de cancelada sin cambiar estado") << u"cancelado"_s << u"cancelado"_s << QString();
    QTest::newRow("estado viejo que se conserva") << u"en_reparacion"_s << u"en_reparacion"_s << QString();
    QTest::newRow("edición a un estado desconocido")
        << u"recepcion"_s << u"en_reparacion"_s << u"Estado de orden no válido: en_reparacion"_s;
}

void TestOrdenesGuardar::estadoAlGuardar()
{
    QFETCH(QString, desde);
    QFETCH(QString, hacia);
    QFETCH(QString, mensaje);
    Row cabecera = orden(m_ana, {{u"estado"_s, hacia}, {u"notas"_s, u"Editada"_s}});
    Rows lineas{linea(u"Ajuste"_s, 1, 200, u"mano_obra"_s)};
    if (!desde.isEmpty()) {
        // The order is first saved normally and then moved with SQL, since a save refuses to reach
        // a closed state.
        const qint64 id = helper().ordenes().saveOrdenServicio(orden(m_ana), lineas, true);
        db().execute(u"UPDATE ordenes_servicio SET estado = ? WHERE id = ?"_s, {desde, id});
        cabecera.insert(u"id"_s, id);
        // The stored lines go back unchanged, ids included. A closed order also refuses changed
        // lines, and that refusal would get in the way of the state check tested here.
        lineas = lineasGuardadas(id);
    }
    const QString antes = foto();
    if (mensaje.isEmpty()) {
        const qint64 id = helper().ordenes().saveOrdenServicio(cabecera, lineas, true);
        // The state is stored as it was sent, so "En_Proceso" keeps its capitals. The notes show
        // that the rest of the header was saved too, on closed orders as well.
        QCOMPARE(rowText(ordenGuardada(id), u"estado"_s), hacia);
        QCOMPARE(rowText(ordenGuardada(id), u"notas"_s), u"Editada"_s);
        return;
    }
    try {
        helper().ordenes().saveOrdenServicio(cabecera, lineas, true);
        QFAIL("the save changed the state");
    } catch (const RechazoOrden &rechazo) {
        QCOMPARE(rechazo.message(), mensaje);
    }
    QCOMPARE(foto(), antes);
}

// Once an order is delivered or cancelled, its header can still be edited but its lines must come
// back as they are stored. The capital in "Entregado" must not open a way around this.
void TestOrdenesGuardar::ordenCerradaConservaSusLineas_data()
{
    QTest::addColumn<QString>("estado");
    QTest::addColumn<QString>("cambio");
    QTest::addColumn<QString>("mensaje"); // empty: saved
    const QString entregada = u"No se pueden cambiar las partidas de una orden entregada"_s;
    const QString cancelada = u"No se pueden cambiar las partidas de una orden cancelada"_s;
    QTest::newRow("entregada: solo la cabecera") << u"entregado"_s << u"nada"_s << QString();
    QTest::newRow("cancelada: solo la cabecera") << u"cancelado"_s << u"nada"_s << QString();
    QTest::newRow("entregada: otra cantidad") << u"entregado"_s << u"cantidad"_s << entregada;
    QTest::newRow("entregada: otro precio") << u"Entregado"_s << u"precio"_s << entregada;
    QTest::newRow("entregada: línea nueva") << u"entregado"_s << u"nueva"_s << entregada;
    QTest::newRow("cancelada: línea quitada") << u"cancelado"_s << u"quitar"_s << cancelada;
    QTest::newRow("cancelada: línea sin id") << u"cancelado"_s << u"sin id"_s << cancelada;
}

void TestOrdenesGuardar::ordenCerradaConservaSusLineas()
{
    QFETCH(QString, estado);
    QFETCH(QString, cambio);
    QFETCH(QString, mensaje);
    // Saved without taking stock, so that the header-only rows can check that a later save asking
    // for stock leaves it at 10.
    const qint64 id = helper().ordenes().saveOrdenServicio(
        orden(m_ana),
        {linea(u"Balata"_s, 2, 150, u"refaccion"_s, m_balata), linea(u"Ajuste"_s, 1, 200, u"mano_obra"_s)}, false);
    db().execute(u"UPDATE ordenes_servicio SET estado = ? WHERE id = ?"_s, {estado, id});
    Rows lineas = lineasGuardadas(id);
    if (cambio == u"cantidad"_s)
        lineas[0].insert(u"cantidad"_s, 3);
    // This is the labour line, which has no stock to protect; its price is fixed all the same, as
    // it feeds the order's total.
    if (cambio == u"precio"_s)
        lineas[1].insert(u"precio_unitario"_s, 250.0);
    if (cambio == u"nueva"_s)
        lineas << linea(u"Aceite"_s, 1, 120, u"refaccion"_s, m_aceite);
    if (cambio == u"quitar"_s)
        lineas.removeLast();
    // The contents stay the same, but without an id the line does not count as the stored one, so
    // this is a change too.
    if (cambio == u"sin id"_s)
        lineas[1].remove(u"id"_s);
    // The header repeats the stored state, so the state check has nothing to refuse and a refusal
    // can come from the lines alone.
    const Row cabecera = orden(m_ana, {{u"id"_s, id}, {u"estado"_s, estado}, {u"notas"_s, u"Garantía de 30 días"_s}});
    const QString antes = foto();
    if (mensaje.isEmpty()) {
        // The lines never took stock; a settled order does not take it now either.
        helper().ordenes().saveOrdenServicio(cabecera, lineas, true);
        QCOMPARE(rowText(ordenGuardada(id), u"notas"_s), u"Garantía de 30 días"_s);
        QVERIFY(kardex().isEmpty());
        QCOMPARE(stock(m_balata), 10.0);
        QCOMPARE(lineasGuardadas(id).size(), 2);
        return;
    }
    try {
        helper().ordenes().saveOrdenServicio(cabecera, lineas, true);
        QFAIL("the lines of a settled order changed");
    } catch (const RechazoOrden &rechazo) {
        QCOMPARE(rechazo.message(), mensaje);
    }
    QCOMPARE(foto(), antes);
}

// Bad data and injected faults must end alike, in a DbError that reaches the caller and a database
// left as it was. The refusals tested above come as RechazoOrden or NoEncontrado instead.
void TestOrdenesGuardar::fallaDeshaceTodo_data()
{
    QTest::addColumn<QString>("caso");
    QTest::newRow("folio de otra orden en la edición") << u"folio duplicado"_s;
    QTest::newRow("línea sin descripción") << u"linea incompleta"_s;
    QTest::newRow("cantidad no numérica") << u"cantidad texto"_s;
    QTest::newRow("falla al escribir el kardex") << u"kardex"_s;
    QTest::newRow("orden nueva: falla el anticipo") << u"anticipo"_s;
    QTest::newRow("orden nueva: anticipo negativo") << u"anticipo negativo"_s;
    QTest::newRow("edición de una orden que no existe") << u"inexistente"_s;
}

void TestOrdenesGuardar::fallaDeshaceTodo()
{
    QFETCH(QString, caso);
    const qint64 id = helper().ordenes().saveOrdenServicio(
        orden(m_ana, {{u"total"_s, 500.0}, {u"anticipo"_s, 100.0}}),
        {linea(u"Balata"_s, 2, 150, u"refaccion"_s, m_balata), linea(u"Aceite"_s, 1, 200, u"refaccion"_s, m_aceite)},
        true);
    // A second order, without lines, whose folio the duplicate case borrows.
    helper().ordenes().saveOrdenServicio(orden(m_ana), {}, true); // OT-0002
    const QString antes = foto();

    Rows lineas = lineasGuardadas(id);
    lineas.removeFirst(); // gives BAL-1 back, unless the save fails
    // Together with the removed line, this edit would return 2 of BAL-1 and take 3 of ACE-1, so a
    // save that fails late has stock changes to undo.
    lineas << linea(u"Aceite"_s, 3, 200, u"refaccion"_s, m_aceite);
    Row cabecera = orden(m_ana, {{u"id"_s, id}, {u"folio"_s, u"OT-0001"_s}});
    if (caso == u"folio duplicado"_s)
        cabecera.insert(u"folio"_s, u"OT-0002"_s);
    if (caso == u"linea incompleta"_s)
        lineas.last().remove(u"descripcion"_s);
    if (caso == u"cantidad texto"_s)
        lineas.last().insert(u"cantidad"_s, u"tres"_s);
    if (caso == u"kardex"_s)
        db().injectFailure(u"INSERT INTO inventario_movimientos"_s);
    // No order has the id 77. The save must fail and not fall back to creating an order under that
    // id.
    if (caso == u"inexistente"_s)
        cabecera.insert(u"id"_s, 77);
    // Removing the id turns the edit into a new order. That is needed here and in the deposit case
    // below, because an edit ignores the `anticipo` it is sent.
    if (caso == u"anticipo negativo"_s) {
        cabecera.remove(u"id"_s);
        cabecera.insert(u"anticipo"_s, -50.0);
    }
    if (caso == u"anticipo"_s) {
        cabecera.remove(u"id"_s);
        cabecera.insert(u"anticipo"_s, 50.0);
        db().injectFailure(u"INSERT INTO orden_servicio_abonos"_s);
    }

    QVERIFY_THROWS_EXCEPTION(DbError, helper().ordenes().saveOrdenServicio(cabecera, lineas, true));
    QCOMPARE(foto(), antes);
    // A failed save must also end its transaction. If it stayed open, later writes on this
    // connection would join it and be kept or lost together with it.
    QVERIFY(!db().inTransaction());
}

// Defines main(), so these tests link as a program of their own, apart from the state tests.
QTEST_GUILESS_MAIN(TestOrdenesGuardar)
#include "test_ordenes_guardar.moc"
