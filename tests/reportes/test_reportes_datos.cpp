// The report figures worked out by hand in cents, and checked against the store's own sums.

#include "database/caja/caja_db.h"
#include "database/reportes/periodo_reporte.h"
#include "database/reportes/reportes_db.h"
#include "features/home/services/reportes_documentos.h"
#include "reportes_fixture.h"
#include "support/test_env.h"
#include "utils/dinero.h"
#include "utils/whatsapp_helper.h"

#include <QTest>

#include <memory>

using namespace ReportesPrueba;

// Each test fills the store with a fixture, asks the reports for figures as of an explicit date,
// and compares them in whole cents, which avoids rounding differences between doubles. The date is
// passed in, so the results do not depend on the day the tests run.
class TestReportesDatos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before every test function and again for each data row, so each row
    // starts from its own environment. balancePorPeriodo inserts its shop once per row and would
    // otherwise add up the sales of earlier rows.
    void init() { m_env = std::make_unique<TestEnv>(); }
    // Ends the old environment before init builds the next one. Without this, the assignment in
    // init would construct the new TestEnv while the old one was still alive.
    void cleanup() { m_env.reset(); }

    void lunesDeLaSemana_data();
    void lunesDeLaSemana();
    void condicionesDelPeriodo_data();
    void condicionesDelPeriodo();
    void argumentosDelLibro_data();
    void argumentosDelLibro();
    void balancePorPeriodo_data();
    void balancePorPeriodo();
    void ingresosYUtilidadPorTipo_data();
    void ingresosYUtilidadPorTipo();
    void balanceDeHoyCuadraConElCorte();
    void perdidaEsNegativa();
    void articulosYMecanicos();
    void totalesDelLibroCuadranConSusFilas();
    void carteraYRecordatorio();

private:
    std::unique_ptr<TestEnv> m_env;
};

// The week starts on Monday, so a Sunday goes back six days (9 March to 3 March) and a Monday
// stays where it is. The last two rows step back over a month and a year boundary.
void TestReportesDatos::lunesDeLaSemana_data()
{
    QTest::addColumn<QDate>("dia");
    QTest::addColumn<QDate>("lunes");
    QTest::newRow("domingo") << QDate(2025, 3, 9) << QDate(2025, 3, 3);
    QTest::newRow("lunes") << QDate(2025, 3, 3) << QDate(2025, 3, 3);
    QTest::newRow("sabado") << QDate(2025, 3, 8) << QDate(2025, 3, 3);
    QTest::newRow("cruza el mes") << QDate(2025, 3, 1) << QDate(2025, 2, 24);
    QTest::newRow("cruza el año") << QDate(2025, 1, 1) << QDate(2024, 12, 30);
}

void TestReportesDatos::lunesDeLaSemana()
{
    QFETCH(QDate, dia);
    QFETCH(QDate, lunes);
    QCOMPARE(PeriodoReporte::lunes(dia), lunes);
}

void TestReportesDatos::condicionesDelPeriodo_data()
{
    QTest::addColumn<QString>("periodo");
    QTest::addColumn<QDate>("hoy");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("valores");
    const QDate domingo(2025, 3, 9);
    // The upper bound is the next day and is excluded. Dates are compared as text, so
    // 2025-03-09T23:59 sorts before 2025-03-10 and still belongs to today.
    QTest::newRow("Hoy") << u"Hoy"_s << domingo << u"(v.fecha >= ? AND v.fecha < ?)"_s
                         << QVariantList{u"2025-03-09"_s, u"2025-03-10"_s};
    QTest::newRow("Hoy fin de mes") << u"Hoy"_s << QDate(2025, 2, 28) << u"(v.fecha >= ? AND v.fecha < ?)"_s
                                    << QVariantList{u"2025-02-28"_s, u"2025-03-01"_s};
    // The week has a lower bound alone: a row dated after today would be counted too.
    QTest::newRow("Esta Semana") << u"Esta Semana"_s << domingo << u"v.fecha >= ?"_s << QVariantList{u"2025-03-03"_s};
    // Month bounds are bare year-month prefixes. A longer text sorts after its own prefix, so
    // 2025-03-01T12:00 passes the lower bound 2025-03 and stays below 2025-04.
    QTest::newRow("Este Mes") << u"Este Mes"_s << domingo << u"(v.fecha >= ? AND v.fecha < ?)"_s
                              << QVariantList{u"2025-03"_s, u"2025-04"_s};
    QTest::newRow("Este Mes diciembre") << u"Este Mes"_s << QDate(2025, 12, 31) << u"(v.fecha >= ? AND v.fecha < ?)"_s
                                        << QVariantList{u"2025-12"_s, u"2026-01"_s};
    // All history gives an empty condition, so a caller must leave out its AND as well.
    QTest::newRow("Histórico") << u"Histórico"_s << domingo << QString() << QVariantList{};
}

void TestReportesDatos::condicionesDelPeriodo()
{
    QFETCH(QString, periodo);
    QFETCH(QDate, hoy);
    QFETCH(QString, sql);
    QFETCH(QVariantList, valores);
    // The SQL text is compared literally, parentheses included. They keep the two bounds together
    // when a caller joins the condition to others.
    const PeriodoReporte::Condicion c = PeriodoReporte::condicion(periodo, u"v.fecha"_s, hoy);
    QCOMPARE(c.sql, sql);
    QCOMPARE(c.valores, valores);
    // The order's two dates: each bound on its own, none for all history.
    const PeriodoReporte::Condicion d = PeriodoReporte::condicionDoble(periodo, u"a"_s, u"b"_s, hoy);
    // Today has two values for one date column and so four for two columns; all history has none
    // in either form.
    QCOMPARE(d.valores.size(), valores.size() * 2);
    QCOMPARE(d.sql.isEmpty(), sql.isEmpty());
}

// The cash book takes a date prefix or a start and end day, not SQL. A day or a month fills the
// prefix, a week fills the range, and all history leaves the three of them empty.
void TestReportesDatos::argumentosDelLibro_data()
{
    QTest::addColumn<QString>("periodo");
    QTest::addColumn<QDate>("hoy");
    QTest::addColumn<QStringList>("argumentos");
    QTest::newRow("Hoy") << u"Hoy"_s << QDate(2025, 3, 9) << QStringList{u"2025-03-09"_s, {}, {}};
    // Unlike the SQL condition, the week here ends at today.
    QTest::newRow("Semana en domingo") << u"Esta Semana"_s << QDate(2025, 3, 9)
                                       << QStringList{{}, u"2025-03-03"_s, u"2025-03-09"_s};
    // On a Monday the range shrinks to a single day, with the same start and end.
    QTest::newRow("Semana en lunes") << u"Esta Semana"_s << QDate(2025, 3, 3)
                                     << QStringList{{}, u"2025-03-03"_s, u"2025-03-03"_s};
    QTest::newRow("Este Mes") << u"Este Mes"_s << QDate(2025, 3, 9) << QStringList{u"2025-03"_s, {}, {}};
    QTest::newRow("Histórico") << u"Histórico"_s << QDate(2025, 3, 9) << QStringList{{}, {}, {}};
}

void TestReportesDatos::argumentosDelLibro()
{
    QFETCH(QString, periodo);
    QFETCH(QDate, hoy);
    QFETCH(QStringList, argumentos);
    const PeriodoReporte::ArgumentosCaja a = PeriodoReporte::argumentosCaja(periodo, hoy);
    QCOMPARE((QStringList{a.prefijo, a.inicio, a.fin}), argumentos);
}

void TestReportesDatos::balancePorPeriodo_data()
{
    QTest::addColumn<QString>("periodo");
    QTest::addColumn<QList<qint64>>("esperado");
    // ventas, costo ventas, tickets, mano de obra, refacciones, costo refacciones, OTs
    // terminadas, efectivo, tarjeta, transferencia, crédito (cents).
    // Hoy: VTA-1 200 cash + VTA-4 300 credit; OT-1 delivered today; payments 400 card on
    // OT-1 and 100 cash on the cancelled OT-3.
    QTest::newRow("Hoy") << u"Hoy"_s
                         << QList<qint64>{50000, 12000, 2, 50000, 30000, 18000, 1, 30000, 40000, 0, 30000};
    // From Monday: + VTA-2 150.50 card (3 × 12.50 cost), OT-2 received 03-04, 100 transfer.
    QTest::newRow("Esta Semana") << u"Esta Semana"_s
                                 << QList<qint64>{65050, 15750, 3, 70000, 40000, 24000, 1, 30000, 55050, 10000, 30000};
    // The month: + VTA-3 of Sunday 03-02 (transfer) and the 400 credit payment of 03-01.
    QTest::newRow("Este Mes") << u"Este Mes"_s
                              << QList<qint64>{75049, 17000, 4, 70000, 40000, 24000, 1, 30000, 55050, 19999, 70000};
    // All history: + VTA-6 of February and OT-5 of January.
    QTest::newRow("Histórico") << u"Histórico"_s
                               << QList<qint64>{80049, 18250, 5, 85000, 40000, 24000, 2, 35000, 55050, 19999, 70000};
}

// The figures are listed in the order given above the data rows; a change to one list needs the
// same change in the other, as the comparison goes by position.
void TestReportesDatos::balancePorPeriodo()
{
    QFETCH(QString, periodo);
    QFETCH(QList<qint64>, esperado);
    tiendaDelBalance();
    const BalanceReporte b = DatabaseHelper::instance().reportes().getReporteBalance(periodo, QDate(2025, 3, 9));
    const QList<qint64> cifras{b.ventas,       b.costoVentas, b.numeroVentas, b.manoObra,
                               b.refacciones,  b.costoRefacciones, b.ordenesTerminadas, b.efectivo,
                               b.tarjeta,      b.transferencia, b.credito};
    QCOMPARE(cifras, esperado);
    // Credit stays in the counter sales and out of the money taken in.
    const qint64 pagos = db().scalar(u"SELECT CAST(ROUND(COALESCE(SUM(monto), 0) * 100) AS INTEGER) "
                                     "FROM orden_servicio_abonos a WHERE 1 = 1"_s +
                                         [&] {
                                             // Filters by payment date and does not look at the
                                             // order's state, so the 100 paid on the cancelled
                                             // order is part of the sum.
                                             const auto c = PeriodoReporte::condicion(periodo, u"a.fecha"_s,
                                                                                      QDate(2025, 3, 9));
                                             return c.sql.isEmpty() ? QString() : u" AND "_s + c.sql;
                                         }(),
                                     PeriodoReporte::condicion(periodo, u"a.fecha"_s, QDate(2025, 3, 9)).valores)
                             .toLongLong();
    // For today this is 300 + 400 + 0 + 300 on the left, and sales of 500 plus payments of 500 on
    // the right.
    QCOMPARE(b.efectivo + b.tarjeta + b.transferencia + b.credito, b.ventas + pagos);
}

void TestReportesDatos::ingresosYUtilidadPorTipo_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<qint64>("ingresos");
    QTest::addColumn<qint64>("utilidad");
    // Hoy: sales 500 (cost 120), labour 500, parts 300 (cost 180).
    QTest::newRow("tienda") << u"tienda"_s << qint64(50000) << qint64(38000);
    // A workshop leaves counter sales out: 500 + 300 = 800 of income, less 180 for parts, gives
    // 620.
    QTest::newRow("taller") << u"taller"_s << qint64(80000) << qint64(62000);
    QTest::newRow("hibrido") << u"hibrido"_s << qint64(130000) << qint64(100000);
    // An unknown type counts both sides, like the hybrid one: 1300 of income less 300 of cost.
    QTest::newRow("otro") << u"cualquiera"_s << qint64(130000) << qint64(100000);
}

void TestReportesDatos::ingresosYUtilidadPorTipo()
{
    QFETCH(QString, tipo);
    QFETCH(qint64, ingresos);
    QFETCH(qint64, utilidad);
    tiendaDelBalance();
    const BalanceReporte b = DatabaseHelper::instance().reportes().getReporteBalance(u"Hoy"_s, QDate(2025, 3, 9));
    QCOMPARE(b.ingresos(tipo), ingresos);
    QCOMPARE(b.utilidad(tipo), utilidad);
}

void TestReportesDatos::balanceDeHoyCuadraConElCorte()
{
    tiendaDelBalance();
    const BalanceReporte b = DatabaseHelper::instance().reportes().getReporteBalance(u"Hoy"_s, QDate(2025, 3, 9));
    // The cut returns doubles, so its amounts are turned into cents before comparing. The 10000
    // added below is the cash payment on OT-3; b.efectivo cannot stand in for it, because it also
    // holds the 200 of VTA-1.
    const Row corte = DatabaseHelper::instance().caja().getResumenCorteCaja(u"2025-03-09"_s);
    // The cut counts what was collected: the sale on credit (300, today's only credit) is
    // a sale of the report but no money of the cut.
    QCOMPARE(b.ventas - b.credito, Dinero::aCentavos(rowDouble(corte, u"totalVentasCobrado"_s)));
    // The order payments of the day: card and cash here.
    QCOMPARE(b.tarjeta + 10000, Dinero::aCentavos(rowDouble(corte, u"totalTallerCobrado"_s)));
}

// Sold at 10 with a cost of 40, the profit is 1000 - 4000 = -3000 cents: a loss must not be cut
// off at zero.
void TestReportesDatos::perdidaEsNegativa()
{
    producto(1, u"CARO"_s, 40.0);
    lineaVenta(venta(u"VTA-9"_s, u"2025-03-09T09:00:00.000"_s, 10.0, u"Efectivo"_s), 1, u"CARO"_s, u"Casco"_s, 1, 10.0);
    const BalanceReporte b = DatabaseHelper::instance().reportes().getReporteBalance(u"Hoy"_s, QDate(2025, 3, 9));
    QCOMPARE(b.utilidad(u"tienda"_s), qint64(-3000));
}

void TestReportesDatos::articulosYMecanicos()
{
    tiendaDelBalance();
    const BalanceReporte hoy = DatabaseHelper::instance().reportes().getReporteBalance(u"Hoy"_s, QDate(2025, 3, 9));
    // Sale and order lines together by description; the cancelled sale and order add nothing.
    QCOMPARE(hoy.articulos.size(), 2);
    // Three units from two sales and one from OT-1 make 4, worth 200 + 300 + 300 = 800. The order
    // line has no key, so the key comes from the sale lines.
    QCOMPARE(hoy.articulos.at(0).descripcion, u"Aceite 1L"_s);
    QCOMPARE(hoy.articulos.at(0).clave, u"ACE-1"_s);
    QCOMPARE(hoy.articulos.at(0).cantidad, 4.0);
    QCOMPARE(hoy.articulos.at(0).importe, qint64(80000));
    QCOMPARE(hoy.articulos.at(1).descripcion, u"Cambio de aceite"_s);
    QVERIFY(hoy.articulos.at(1).clave.isEmpty());
    // Both active mechanics carry the whole order; the one taken off does not.
    QStringList nombres;
    // Labour is not split between mechanics: each shows the full 500, so adding up this list gives
    // more than the labour of the balance.
    for (const auto &m : hoy.mecanicos) {
        nombres << m.nombre;
        QCOMPARE(m.ordenes, 1);
        QCOMPARE(m.manoObra, qint64(50000));
    }
    // Both have equal figures, so the names are sorted to keep the check independent of their
    // order.
    nombres.sort();
    QCOMPARE(nombres, (QStringList{u"Juan"_s, u"Pedro"_s}));
    const BalanceReporte todo = DatabaseHelper::instance().reportes().getReporteBalance(u"Histórico"_s, QDate(2025, 3, 9));
    // Pedro, Juan and the general entry. Luis is absent, as his finished order is deleted and OT-1
    // has mechanics of its own.
    QCOMPARE(todo.mecanicos.size(), 3);
    QCOMPARE(todo.mecanicos.last().nombre, u"Taller General"_s); // OT-5 has no mechanic
    QCOMPARE(todo.mecanicos.last().manoObra, qint64(15000));
}

void TestReportesDatos::totalesDelLibroCuadranConSusFilas()
{
    cajaDelLibro();
    CajaDb &caja = DatabaseHelper::instance().caja();
    const TotalesCaja hoy = TotalesCaja::de(caja.getMovimientosCaja(u"2025-03-09"_s));
    QCOMPARE(hoy.entradas, qint64(50000));
    QCOMPARE(hoy.salidas, qint64(12050));
    QCOMPARE(hoy.neto(), qint64(37950));
    // The store's own day summary counts the same exits.
    QCOMPARE(hoy.salidas, Dinero::aCentavos(rowDouble(caja.getResumenCorteCaja(u"2025-03-09"_s), u"totalSalidas"_s)));
    // The fourth argument keeps one type of movement. With no entries left, the entries are zero
    // and the net is the exits with a minus sign.
    const TotalesCaja salidas = TotalesCaja::de(caja.getMovimientosCaja(u"2025-03-09"_s, {}, {}, u"salida"_s));
    QCOMPARE(salidas.entradas, qint64(0));
    QCOMPARE(salidas.neto(), qint64(-12050));
    // With no arguments, the four movements come back: entries of 500 + 1000 and exits of 120.50 +
    // 80.
    const TotalesCaja todo = TotalesCaja::de(caja.getMovimientosCaja());
    QCOMPARE(todo.neto(), qint64(150000 - 20050));
}

void TestReportesDatos::carteraYRecordatorio()
{
    cartera();
    const OrdenesPorCobrar filas = DatabaseHelper::instance().reportes().getReporteCuentasPorCobrar();
    QStringList folios;
    for (const OrdenPorCobrar &o : filas)
        folios << o.folio;
    // The order of the rows is checked as well, and the reminder below relies on it to find Ana's
    // order at index 2.
    QCOMPARE(folios, (QStringList{u"OT-0101"_s, u"OT-0102"_s, u"OT-0103"_s}));
    const ResumenCobranza r = ResumenCobranza::de(filas);
    QCOMPARE(r.total, qint64(120000 + 35075 + 9925));
    // Clients are counted once each: Juan has two of the three orders.
    QCOMPARE(r.clientes, 2);

    // Without a motorcycle the reminder names "su motocicleta"; the shop greets by its name.
    const QString mensaje = ReportesDocumentos::mensajeRecordatorio(filas.at(2), u"Motos Ruiz"_s);
    QCOMPARE(mensaje, u"Hola Ana Ruiz, le saludamos de Motos Ruiz. Le recordamos que su orden de servicio *OT-0103* "
                      "(su motocicleta) cuenta con un saldo pendiente por liquidar de *$99.25*. Quedamos a sus "
                      "órdenes para cualquier duda o entrega."_s);
    // A row without the business name falls back to a default.
    QCOMPARE(ReportesDocumentos::negocioDelReporte(Row{}), u"Ravelto"_s);
    QCOMPARE(ReportesDocumentos::negocioDelReporte(Row{{u"nombre_negocio"_s, QString(u""_s)}}), QString());
}

// Runs on a QCoreApplication without a display, so nothing tested here may create a widget.
QTEST_GUILESS_MAIN(TestReportesDatos)
#include "test_reportes_datos.moc"
