// Saving a whole service order: the header, the deposit, the lines and their stock.

#include "ordenes_fixture.h"
#include "database/ordenes/ordenes_db.h"
#include "support/test_env.h"
#include "utils/clock.h"

#include <QTest>

#include <cmath>
#include <memory>

using namespace Taller;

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
    void fallaDeshaceTodo_data();
    void fallaDeshaceTodo();

private:
    qint64 m_ana = 0;
    qint64 m_balata = 0; // stock 10
    qint64 m_aceite = 0; // stock 20
    std::unique_ptr<TestEnv> m_env;
};

void TestOrdenesGuardar::init()
{
    m_env.reset();
    m_env = std::make_unique<TestEnv>();
    m_ana = cliente(u"Ana López"_s);
    m_balata = producto(u"BAL-1"_s, 10);
    m_aceite = producto(u"ACE-1"_s, 20);
}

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

void TestOrdenesGuardar::anticipoDeUnaOrdenNueva()
{
    QFETCH(double, anticipo);
    QFETCH(QVariant, metodo);
    QFETCH(double, saldoRestante);
    QFETCH(QString, metodoGuardado);
    Row datos{{u"total"_s, 1000.0},
              {u"anticipo"_s, anticipo},
              {u"motivo_ingreso"_s, u"Ruido en el motor"_s},
              {u"no_es_columna"_s, u"se descarta"_s}};
    if (metodo.isValid())
        datos.insert(u"metodo_anticipo"_s, metodo);
    const qint64 id = helper().ordenes().saveOrdenServicio(orden(m_ana, datos), {}, true);

    const Row guardada = ordenGuardada(id);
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
    QCOMPARE(rowDouble(abono, u"saldo_anterior"_s), 1000.0);
    QCOMPARE(rowDouble(abono, u"saldo_restante"_s), saldoRestante);
    QCOMPARE(rowText(abono, u"notas"_s), u"Anticipo inicial de la orden"_s);
    QCOMPARE(rowText(abono, u"fecha"_s), u"2025-03-09T10:30:00.000"_s);
    QVERIFY(!abono.contains(u"corte_id"_s)); // belongs to the open shift
}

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
        << QList<int>{1, 1, 1, 0, 0, 0, 0, 0};
    QTest::newRow("sin descuento de inventario") << false << QStringList{} << QList<int>{0, 0, 0, 0, 0, 0, 0, 0};
}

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
                      linea(u"Producto borrado"_s, 1, 50, u"refaccion"_s, 999),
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
    QCOMPARE(rowText(guardadas[7], u"tipo_origen"_s), u"sobre_pedido"_s);
    const Row ledger = db().rawQuery(u"SELECT * FROM inventario_movimientos ORDER BY id LIMIT 1"_s).value(0);
    if (descontar) {
        QCOMPARE(rowText(ledger, u"folio_referencia"_s), u"OT-0001"_s);
        QCOMPARE(rowText(ledger, u"descripcion"_s), u"Pieza BAL-1"_s);
        QCOMPARE(rowText(ledger, u"fecha"_s), u"2025-03-09T10:30:00.000"_s);
    }
}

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
    QTest::newRow("producto borrado deja de tomar")
        << true << u"producto 999"_s << true << QStringList{u"BAL-1 8→10 (2) entrada"_s + entrada} << 0 << 10.0 << 20.0;
    QTest::newRow("sin tomar, ahora se descuenta")
        << false << u"cantidad 3"_s << true << QStringList{u"BAL-1 10→7 (-3) salida"_s + salida} << 1 << 7.0 << 20.0;
    QTest::newRow("sin tomar y sin descontar")
        << false << u"cantidad 3"_s << false << QStringList{} << 0 << 10.0 << 20.0;
}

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
    const qint64 antes = ultimoMovimiento();
    // The form hands back the stored lines with their ids and flags.
    Rows lineas = lineasGuardadas(id);
    Row pieza = lineas[0];
    if (cambio.contains(u"producto"_s))
        pieza.insert(u"producto_id"_s, cambio.contains(u"999"_s) ? qint64(999) : m_aceite);
    if (cambio.contains(u"cantidad"_s))
        pieza.insert(u"cantidad"_s, cambio.section(u' ', -1).toDouble());
    if (cambio == u"mano_obra"_s)
        pieza.insert(u"tipo"_s, u"mano_obra"_s);
    // A stale flag from the caller does not decide what the line took.
    pieza.insert(u"descontado_inventario"_s, tomada ? 0 : 1);
    if (cambio == u"quitar"_s)
        lineas.removeFirst();
    else
        lineas[0] = pieza;

    helper().ordenes().saveOrdenServicio(orden(m_ana, {{u"id"_s, id}, {u"folio"_s, u"OT-0001"_s}}), lineas, descontar);

    QCOMPARE(kardex(antes), movimientos);
    QCOMPARE(stock(m_balata), stockBalata);
    QCOMPARE(stock(m_aceite), stockAceite);
    const Rows guardadas = lineasGuardadas(id);
    QCOMPARE(guardadas.size(), bandera < 0 ? 1 : 2);
    if (bandera >= 0)
        QCOMPARE(rowInt(guardadas[0], u"descontado_inventario"_s), bandera);
}

void TestOrdenesGuardar::edicionConservaAnticipoYRenuevaLineas()
{
    const qint64 id = helper().ordenes().saveOrdenServicio(
        orden(m_ana, {{u"total"_s, 1000.0}, {u"anticipo"_s, 300.0}}),
        {linea(u"Balata"_s, 2, 150, u"refaccion"_s, m_balata), linea(u"Ajuste"_s, 1, 700, u"mano_obra"_s)}, true);
    const Rows antes = lineasGuardadas(id);
    Clock::advance(60'000);

    // The form sends a changed deposit; money only comes in through payments.
    Rows lineas = antes;
    lineas << linea(u"Aceite"_s, 1, 200, u"refaccion"_s, m_aceite);
    helper().ordenes().saveOrdenServicio(orden(m_ana, {{u"id"_s, id},
                                             {u"folio"_s, u"OT-0001"_s},
                                             {u"total"_s, 1200.0},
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
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM orden_servicio_abonos"_s).toInt(), 1);

    const Rows despues = lineasGuardadas(id);
    QCOMPARE(despues.size(), 3);
    for (const Row &linea : despues) {
        for (const Row &vieja : antes)
            QVERIFY(rowInt(linea, u"id"_s) != rowInt(vieja, u"id"_s));
    }
    // Kept lines keep their first time stamp; the new one takes the edit's.
    QCOMPARE(rowText(despues[0], u"created_at"_s), u"2025-03-09T10:30:00.000"_s);
    QCOMPARE(rowText(despues[2], u"created_at"_s), u"2025-03-09T10:31:00.000"_s);
    QCOMPARE(stock(m_balata), 8.0);
    QCOMPARE(stock(m_aceite), 19.0);
}

void TestOrdenesGuardar::fallaDeshaceTodo_data()
{
    QTest::addColumn<QString>("caso");
    QTest::newRow("folio de otra orden en la edición") << u"folio duplicado"_s;
    QTest::newRow("línea sin descripción") << u"linea incompleta"_s;
    QTest::newRow("cantidad no numérica") << u"cantidad texto"_s;
    QTest::newRow("falla al escribir el kardex") << u"kardex"_s;
    QTest::newRow("orden nueva: falla el anticipo") << u"anticipo"_s;
    QTest::newRow("edición de una orden que no existe") << u"inexistente"_s;
}

void TestOrdenesGuardar::fallaDeshaceTodo()
{
    QFETCH(QString, caso);
    const qint64 id = helper().ordenes().saveOrdenServicio(
        orden(m_ana, {{u"total"_s, 500.0}, {u"anticipo"_s, 100.0}}),
        {linea(u"Balata"_s, 2, 150, u"refaccion"_s, m_balata), linea(u"Aceite"_s, 1, 200, u"refaccion"_s, m_aceite)},
        true);
    helper().ordenes().saveOrdenServicio(orden(m_ana), {}, true); // OT-0002
    const QString antes = foto();

    Rows lineas = lineasGuardadas(id);
    lineas.removeFirst(); // gives BAL-1 back, unless the save fails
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
    if (caso == u"inexistente"_s)
        cabecera.insert(u"id"_s, 77);
    if (caso == u"anticipo"_s) {
        cabecera.remove(u"id"_s);
        cabecera.insert(u"anticipo"_s, 50.0);
        db().injectFailure(u"INSERT INTO orden_servicio_abonos"_s);
    }

    QVERIFY_THROWS_EXCEPTION(DbError, helper().ordenes().saveOrdenServicio(cabecera, lineas, true));
    QCOMPARE(foto(), antes);
    QVERIFY(!db().inTransaction());
}

QTEST_GUILESS_MAIN(TestOrdenesGuardar)
#include "test_ordenes_guardar.moc"
