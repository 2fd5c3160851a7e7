// Lines added to and removed from a stored order, and the totals recomputed from them.

#include "database/ordenes/ordenes_db.h"
#include "ordenes_fixture.h"
#include "support/test_env.h"
#include "utils/clock.h"

#include <QTest>

#include <cmath>
#include <memory>

using namespace Taller;

namespace {
// Rows are built before init() makes the product: they name it by this mark.
constexpr qint64 kBujia = -1;
} // namespace

// Each test builds an order through the store, changes its lines, then reads back the stored
// order, its lines and the stock movements, so the checks rest on what reached the database.
// init() gives each data row its own environment, customer and product, so nothing carries over
// between rows.
class TestOrdenesPartidas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_env.reset(); }

    void agregarPartida_data();
    void agregarPartida();
    void eliminarPartida_data();
    void eliminarPartida();
    void sinOrdenLineaNiProducto_data();
    void sinOrdenLineaNiProducto();
    void ordenCerradaNoCambiaPartidas_data();
    void ordenCerradaNoCambiaPartidas();
    void fallaDelRecalculoDeshaceLaLinea();

private:
    // An order whose parts sell for 1,000 (one line, not from stock), deposit 500.
    qint64 ordenBase();
    qint64 m_ana = 0;
    qint64 m_bujia = 0; // stock 4
    std::unique_ptr<TestEnv> m_env;
};

void TestOrdenesPartidas::init()
{
    // Destroys any earlier environment before the next one is built; the assignment alone would
    // construct the new one first and drop the old one afterwards.
    m_env.reset();
    m_env = std::make_unique<TestEnv>();
    m_ana = cliente(u"Ana López"_s);
    m_bujia = producto(u"BUJ-1"_s, 4);
}

// The expected figures in both data tables start from here: parts cost 600, parts sale 1,000,
// labour 0, total 1,000, balance 500. The movement texts also depend on the folio OT-0001, so
// changing any of these values means changing the tables.
qint64 TestOrdenesPartidas::ordenBase()
{
    Row pieza = linea(u"Kit de arrastre"_s, 1, 1000);
    pieza.insert(u"costo_unitario"_s, 600.0);
    return helper().ordenes().saveOrdenServicio(
        orden(m_ana, {{u"total"_s, 1000.0}, {u"anticipo"_s, 500.0}, {u"folio"_s, u"OT-0001"_s}}), {pieza}, true);
}

// Expected totals include the base order. In the labour row, 350 on top of 1,000 gives 1,350, and
// less the deposit of 500 leaves 850, while parts cost and sale stay at 600 and 1,000.
void TestOrdenesPartidas::agregarPartida_data()
{
    QTest::addColumn<Row>("partida");
    QTest::addColumn<bool>("descontar");
    // costo_refacciones, venta_refacciones, mano_obra, total, saldo_pendiente
    QTest::addColumn<QList<double>>("totales");
    QTest::addColumn<QString>("piezas"); // tiene_partidas_proveedor + estado_piezas
    QTest::addColumn<QStringList>("movimientos");
    QTest::addColumn<int>("bandera");

    const QString salida = u" | Refacción agregada durante servicio OT-0001 | OT: OT-0001 · Ana López"_s;
    QTest::newRow("mano de obra") << linea(u"Ajuste de válvulas"_s, 1, 350, u"mano_obra"_s) << false
                                  << QList<double>{600, 1000, 350, 1350, 850} << u"0 completas"_s << QStringList{} << 0;
    // Two at 80 that cost 50 each: cost 600 + 100 = 700, sale 1,000 + 160 = 1,160, balance 1,160 -
    // 500 = 660, and stock goes from 4 to 2.
    Row deStock = linea(u"Bujía"_s, 2, 80, u"refaccion"_s);
    deStock.insert(u"producto_id"_s, kBujia);
    deStock.insert(u"costo_unitario"_s, 50.0);
    QTest::newRow("pieza del inventario") << deStock << true << QList<double>{700, 1160, 0, 1160, 660}
                                          << u"0 completas"_s << QStringList{u"BUJ-1 4→2 (-2) salida"_s + salida} << 1;
    // The flag in the incoming row must not decide anything: with descontar false no stock leaves,
    // so the saved line has to say 0 even though it was handed a 1.
    Row marcada = deStock;
    marcada.insert(u"descontado_inventario"_s, 1);
    QTest::newRow("sin descontar aunque diga 1")
        << marcada << false << QList<double>{700, 1160, 0, 1160, 660} << u"0 completas"_s << QStringList{} << 0;
    // A line on order from a supplier marks the whole order as waiting while surtido_proveedor is
    // 0. Its money counts at once: cost 600 + 250 = 850 and sale 1,000 + 400 = 1,400.
    Row proveedor = linea(u"Faro de proveedor"_s, 1, 400);
    proveedor.insert(u"costo_unitario"_s, 250.0);
    proveedor.insert(u"tipo_origen"_s, u"sobre_pedido"_s);
    proveedor.insert(u"proveedor_nombre"_s, u"Refacciones del Norte"_s);
    proveedor.insert(u"surtido_proveedor"_s, 0);
    QTest::newRow("pieza sobre pedido") << proveedor << false << QList<double>{850, 1400, 0, 1400, 900}
                                        << u"1 esperando_proveedor"_s << QStringList{} << 0;
    // The same line already supplied: the order still has supplier lines, so the first figure
    // stays 1, but it no longer waits for them.
    proveedor.insert(u"surtido_proveedor"_s, 1);
    QTest::newRow("pieza de proveedor ya surtida")
        << proveedor << false << QList<double>{850, 1400, 0, 1400, 900} << u"1 completas"_s << QStringList{} << 0;
    // A product id that matches nothing is accepted as long as no stock is to be taken; with
    // descontar true the same id is refused, as sinOrdenLineaNiProducto() checks. The expected
    // cost of 660 counts 60 for this line.
    QTest::newRow("producto inexistente sin descontar")
        << linea(u"Pieza"_s, 1, 100, u"refaccion"_s, 999) << false << QList<double>{660, 1100, 0, 1100, 600}
        << u"0 completas"_s << QStringList{} << 0;
    // The amounts come from quantity × price, never from the stored importe.
    Row importeViejo = linea(u"Bujía"_s, 2, 100, u"Refaccion"_s);
    importeViejo.insert(u"importe"_s, 150.0);
    // Zero cost keeps costo_refacciones at 600, so the sale is what varies: 2 × 100 gives 1,200,
    // where the given importe would give 1,150. The capitalised type must still count as a part,
    // not as labour.
    importeViejo.insert(u"costo_unitario"_s, 0.0);
    QTest::newRow("tipo con mayúscula e importe viejo")
        << importeViejo << false << QList<double>{600, 1200, 0, 1200, 700} << u"0 completas"_s << QStringList{} << 0;
    // Even with descontar true, a type that is not a part takes no stock and leaves the flag at 0;
    // its 300 goes to labour.
    QTest::newRow("tipo desconocido cuenta como mano de obra")
        << linea(u"Grúa"_s, 1, 300, u"traslado"_s) << true << QList<double>{600, 1000, 300, 1300, 800}
        << u"0 completas"_s << QStringList{} << 0;
    QTest::newRow("centavos exactos") << linea(u"Tornillo"_s, 3, 0.1, u"mano_obra"_s) << false
                                      << QList<double>{600, 1000, 0.3, 1000.3, 500.3} << u"0 completas"_s
                                      << QStringList{} << 0;
    // 3 × 33.333 is 99.999, which must become 100.00 before it is added; otherwise the total would
    // be 1,099.999.
    QTest::newRow("importe a centavos") << linea(u"Arandela"_s, 3, 33.333, u"mano_obra"_s) << false
                                        << QList<double>{600, 1000, 100, 1100, 600} << u"0 completas"_s << QStringList{}
                                        << 0;
    // The total drops to 1,000 - 800 = 200, below the deposit of 500. The balance stops at 0
    // instead of going to -300.
    QTest::newRow("anticipo mayor que el total")
        << linea(u"Descuento"_s, 1, -800, u"mano_obra"_s) << false << QList<double>{600, 1000, -800, 200, 0}
        << u"0 completas"_s << QStringList{} << 0;
}

void TestOrdenesPartidas::agregarPartida()
{
    QFETCH(Row, partida);
    QFETCH(bool, descontar);
    QFETCH(QList<double>, totales);
    QFETCH(QString, piezas);
    QFETCH(QStringList, movimientos);
    QFETCH(int, bandera);
    // Swaps the mark for the real id, which differs from the row's data because the product exists
    // only once init() has run.
    if (rowInt(partida, u"producto_id"_s) == kBujia)
        partida.insert(u"producto_id"_s, m_bujia);
    const qint64 id = ordenBase();
    // Moves the clock on to 10:30:05, so the stamps expected below can come only from the write
    // under test and not from ordenBase().
    Clock::advance(5000);
    helper().ordenes().agregarPartidaAOrden(id, partida, descontar);

    const Row guardada = ordenGuardada(id);
    // Exactly the cents, not nearly: a sum of 0.1s must not store 0.30000000000000004.
    QStringList calculados;
    QStringList esperados;
    for (const QString &columna :
         {u"costo_refacciones"_s, u"venta_refacciones"_s, u"mano_obra"_s, u"total"_s, u"saldo_pendiente"_s})
        calculados << QString::number(rowDouble(guardada, columna), 'g', 17);
    for (const double total : totales)
        esperados << QString::number(total, 'g', 17);
    // Compared as text because QCOMPARE on two doubles accepts small differences, while 17
    // significant digits tell any two different doubles apart.
    QCOMPARE(calculados, esperados);
    QCOMPARE(rowText(guardada, u"tiene_partidas_proveedor"_s) + u" "_s + rowText(guardada, u"estado_piezas"_s), piezas);
    QCOMPARE(rowDouble(guardada, u"anticipo"_s), 500.0);
    QCOMPARE(rowText(guardada, u"updated_at"_s), u"2025-03-09T10:30:05.000"_s);
    QCOMPARE(kardex(), movimientos);
    const Rows lineas = lineasGuardadas(id);
    // Guards the indexing that follows: QCOMPARE leaves the test on a mismatch, so lineas[1] is
    // read only when the added line is there behind the base one.
    QCOMPARE(lineas.size(), 2);
    QCOMPARE(rowInt(lineas[1], u"descontado_inventario"_s), bandera);
    QCOMPARE(rowText(lineas[1], u"created_at"_s), u"2025-03-09T10:30:05.000"_s);
    // The line keeps the amount the totals count, not the one it was given.
    QCOMPARE(QString::number(rowDouble(lineas[1], u"importe"_s), 'g', 17),
             QString::number(
                 std::round(rowDouble(partida, u"cantidad"_s) * rowDouble(partida, u"precio_unitario"_s) * 100) / 100,
                 'g', 17));
}

// Before the removal the order totals 1,000 + 240 + 300 + 360 = 1,900. Each expected total is that
// sum less the line removed: 1,660 without the part, 1,600 without the labour, 1,540 without the
// supplier's line.
void TestOrdenesPartidas::eliminarPartida_data()
{
    QTest::addColumn<QString>("cual");
    QTest::addColumn<QStringList>("movimientos");
    QTest::addColumn<QString>("piezas");
    QTest::addColumn<double>("total");
    QTest::addColumn<bool>("devuelta"); // what the store answers: stock given back
    QTest::newRow("pieza que tomó stock") << u"pieza"_s
                                          << QStringList{u"BUJ-1 0→3 (3) entrada | Devolución de refacción cancelada "
                                                         "en OT OT-0001 | Cancelada en OT: OT-0001"_s}
                                          << u"1 esperando_proveedor"_s << 1660.0 << true;
    // With its product gone there is nowhere to return stock to: the line still goes and the
    // totals still change, but no movement is written and the answer is false.
    QTest::newRow("pieza cuyo producto se borró")
        << u"pieza borrada"_s << QStringList{} << u"1 esperando_proveedor"_s << 1660.0 << false;
    QTest::newRow("mano de obra") << u"mano_obra"_s << QStringList{} << u"1 esperando_proveedor"_s << 1600.0
                                  << false;
    // Removing the last supplier line must also clear the order's supplier mark and its waiting
    // state, not just its money.
    QTest::newRow("la única de proveedor") << u"proveedor"_s << QStringList{} << u"0 completas"_s << 1540.0
                                           << false;
}

void TestOrdenesPartidas::eliminarPartida()
{
    QFETCH(QString, cual);
    QFETCH(QStringList, movimientos);
    QFETCH(QString, piezas);
    QFETCH(double, total);
    QFETCH(bool, devuelta);
    const qint64 id = ordenBase();
    helper().ordenes().agregarPartidaAOrden(id, linea(u"Bujía"_s, 3, 80, u"refaccion"_s, m_bujia), true);
    helper().ordenes().agregarPartidaAOrden(id, linea(u"Afinación"_s, 1, 300, u"mano_obra"_s), false);
    // surtido_proveedor is not set here, and the order is still expected to be waiting for the
    // supplier.
    Row proveedor = linea(u"Faro"_s, 1, 360);
    proveedor.insert(u"tipo_origen"_s, u"sobre_pedido"_s);
    helper().ordenes().agregarPartidaAOrden(id, proveedor, false);
    // Adding the line left 4 - 3 = 1 in stock. Forcing it to 0 shows that the return adds to the
    // current figure, 0→3, and does not restore the 4 from before the sale.
    db().execute(u"UPDATE productos SET stock = 0 WHERE id = ?"_s, {m_bujia}); // counted down meanwhile
    if (cual == u"pieza borrada"_s)
        db().execute(u"DELETE FROM productos WHERE id = ?"_s, {m_bujia});
    // Taken after the setup, because adding the part wrote a movement of its own that must stay
    // out of the comparison.
    const qint64 antes = ultimoMovimiento();

    const Rows lineas = lineasGuardadas(id);
    // Lines come back in the order they were added: 0 is the base part, 1 the spark plug, 2 the
    // labour, 3 the supplier's line. Both part cases begin with "pieza" and share index 1.
    const int indice = cual.startsWith(u"pieza"_s) ? 1 : cual == u"mano_obra"_s ? 2 : 3;
    QCOMPARE(helper().ordenes().eliminarPartidaDeOrden(id, rowInt(lineas[indice], u"id"_s)), devuelta);

    QCOMPARE(kardex(antes), movimientos);
    QCOMPARE(lineasGuardadas(id).size(), 3);
    const Row guardada = ordenGuardada(id);
    QCOMPARE(rowText(guardada, u"tiene_partidas_proveedor"_s) + u" "_s + rowText(guardada, u"estado_piezas"_s), piezas);
    QCOMPARE(rowDouble(guardada, u"total"_s), total);
    QCOMPARE(rowDouble(guardada, u"saldo_pendiente"_s), total - 500);
}

// The test matches each caso literally and its last branch takes whatever is left, so a new case
// needs a branch of its own or it will run as the missing product.
void TestOrdenesPartidas::sinOrdenLineaNiProducto_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("agregar a una orden que no existe") << u"agregar 999"_s << u"Orden no encontrada"_s;
    QTest::newRow("agregar a una orden borrada") << u"agregar borrada"_s << u"Orden no encontrada"_s;
    // The line id passed is a real one, from another order, and the expected message is still
    // about the order: a missing order is reported ahead of the line.
    QTest::newRow("quitar de una orden que no existe") << u"quitar 999"_s << u"Orden no encontrada"_s;
    // The order and the line both exist but do not belong together, so finding the line by its id
    // alone would not be enough.
    QTest::newRow("quitar la línea de otra orden") << u"quitar ajena"_s << u"Partida no encontrada"_s;
    QTest::newRow("quitar una línea que no existe") << u"quitar linea 999"_s << u"Partida no encontrada"_s;
    QTest::newRow("pieza del inventario ya borrada") << u"producto 999"_s << u"Producto no encontrado"_s;
}

void TestOrdenesPartidas::sinOrdenLineaNiProducto()
{
    QFETCH(QString, caso);
    QFETCH(QString, mensaje);
    const qint64 id = ordenBase();
    const qint64 otra =
        helper().ordenes().saveOrdenServicio(orden(m_ana), {linea(u"Bujía"_s, 1, 80, u"refaccion"_s, m_bujia)}, true);
    // A deleted order keeps its row with is_deleted set to 1; the store must answer as if it were
    // absent.
    if (caso == u"agregar borrada"_s)
        db().execute(u"UPDATE ordenes_servicio SET is_deleted = 1 WHERE id = ?"_s, {otra});
    // Taken once the setup is complete, so the comparison at the end covers the refused call
    // alone.
    const QString antes = foto();
    try {
        if (caso == u"agregar 999"_s)
            helper().ordenes().agregarPartidaAOrden(999, linea(u"Bujía"_s, 1, 80, u"refaccion"_s, m_bujia), true);
        else if (caso == u"agregar borrada"_s)
            helper().ordenes().agregarPartidaAOrden(otra, linea(u"Ajuste"_s, 1, 80, u"mano_obra"_s), false);
        else if (caso == u"quitar 999"_s)
            helper().ordenes().eliminarPartidaDeOrden(999, rowInt(lineasGuardadas(otra)[0], u"id"_s));
        else if (caso == u"quitar ajena"_s)
            helper().ordenes().eliminarPartidaDeOrden(id, rowInt(lineasGuardadas(otra)[0], u"id"_s));
        else if (caso == u"quitar linea 999"_s)
            helper().ordenes().eliminarPartidaDeOrden(id, 999);
        else
            helper().ordenes().agregarPartidaAOrden(id, linea(u"Bujía"_s, 1, 80, u"refaccion"_s, 999), true);
        // Reached only if the call returned normally. An exception of another type is not caught
        // below, so it cannot pass for the expected refusal.
        QFAIL("the write found what it was given");
    } catch (const NoEncontrado &error) {
        QCOMPARE(error.message(), mensaje);
    }
    QCOMPARE(foto(), antes);
}

// The state is recognised whatever its case, and the message names it in lower case: "CANCELADO"
// gives the same text as "cancelado".
void TestOrdenesPartidas::ordenCerradaNoCambiaPartidas_data()
{
    QTest::addColumn<QString>("estado");
    QTest::addColumn<bool>("agregar");
    QTest::addColumn<QString>("mensaje");
    const QString entregada = u"No se pueden cambiar las partidas de una orden entregada"_s;
    const QString cancelada = u"No se pueden cambiar las partidas de una orden cancelada"_s;
    QTest::newRow("agregar a una entregada") << u"entregado"_s << true << entregada;
    QTest::newRow("agregar a una Entregada") << u"Entregado"_s << true << entregada;
    QTest::newRow("agregar a una cancelada") << u"cancelado"_s << true << cancelada;
    QTest::newRow("quitar de una entregada") << u"entregado"_s << false << entregada;
    QTest::newRow("quitar de una CANCELADA") << u"CANCELADO"_s << false << cancelada;
}

void TestOrdenesPartidas::ordenCerradaNoCambiaPartidas()
{
    QFETCH(QString, estado);
    QFETCH(bool, agregar);
    QFETCH(QString, mensaje);
    const qint64 id = ordenBase();
    // The line goes in while the order is still open, and the state is then written straight to
    // the table. The other way round, this call would itself be refused.
    helper().ordenes().agregarPartidaAOrden(id, linea(u"Bujía"_s, 1, 80, u"refaccion"_s, m_bujia), true);
    db().execute(u"UPDATE ordenes_servicio SET estado = ? WHERE id = ?"_s, {estado, id});
    const QString antes = foto();
    try {
        if (agregar)
            helper().ordenes().agregarPartidaAOrden(id, linea(u"Bujía"_s, 1, 80, u"refaccion"_s, m_bujia), true);
        else
            helper().ordenes().eliminarPartidaDeOrden(id, rowInt(lineasGuardadas(id)[1], u"id"_s));
        QFAIL("the lines of a settled order changed");
    } catch (const RechazoOrden &rechazo) {
        QCOMPARE(rechazo.message(), mensaje);
    }
    QCOMPARE(foto(), antes);
}

// A failure while the order is being updated must undo whatever the same call had written before
// it, so that no line exists without its totals.
void TestOrdenesPartidas::fallaDelRecalculoDeshaceLaLinea()
{
    const qint64 id = ordenBase();
    const QString antes = foto();
    // Armed after the order is saved and the snapshot taken, so the statement that fails belongs
    // to the call under test.
    db().injectFailure(u"UPDATE ordenes_servicio"_s);
    QVERIFY_THROWS_EXCEPTION(
        DbError, helper().ordenes().agregarPartidaAOrden(id, linea(u"Bujía"_s, 2, 80, u"refaccion"_s, m_bujia), true));
    QCOMPARE(foto(), antes);
    // Two units were asked for; a deduction that outlived the failure would leave 2.
    QCOMPARE(stock(m_bujia), 4.0);
}

// Runs on a QCoreApplication, without a GUI. The .moc include that follows is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestOrdenesPartidas)
#include "test_ordenes_partidas.moc"
