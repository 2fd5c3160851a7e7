/*
 * Checks the pure functions behind the commissions screen, with no window or database: dates for a
 * named period, the texts for a person's rate and work count, and the choice of people from a
 * report. The day is passed in as an argument, so no clock has to be set and a table can try any
 * date. The dates and texts run from tables, each row going through the slot of the same name
 * without "_data"; the grouping is checked on one small report.
 */
#include "features/comisiones/services/comisiones_periodo.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
namespace CP = ComisionesPeriodo;

class TestComisionesPeriodo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void periodos_data();
    void periodos();
    void sinFechasPropias_data();
    void sinFechasPropias();
    void tasaYBase_data();
    void tasaYBase();
    void grupos();
};

// hoy is the day asked about, desde and hasta the first and last days expected, both inside the
// period. The rows stay close to the edges: first and last days, month and year changes, and leap
// years.
void TestComisionesPeriodo::periodos_data()
{
    QTest::addColumn<QString>("periodo");
    QTest::addColumn<QDate>("hoy");
    QTest::addColumn<QDate>("desde");
    QTest::addColumn<QDate>("hasta");
    QTest::newRow("hoy") << u"hoy"_s << QDate(2025, 3, 9) << QDate(2025, 3, 9) << QDate(2025, 3, 9);
    // Weeks run from Monday to Sunday, so Sunday the 9th closes the week begun on the 3rd;
    // counting from Sunday would start a new one.
    QTest::newRow("semana en domingo") << u"semana"_s << QDate(2025, 3, 9) << QDate(2025, 3, 3) << QDate(2025, 3, 9);
    QTest::newRow("semana en lunes") << u"semana"_s << QDate(2025, 3, 10) << QDate(2025, 3, 10)
                                     << QDate(2025, 3, 16);
    // 2 April 2025 is a Wednesday: two days back is Monday 31 March and four days on is Sunday 6
    // April.
    QTest::newRow("semana entre meses") << u"semana"_s << QDate(2025, 4, 2) << QDate(2025, 3, 31) << QDate(2025, 4, 6);
    QTest::newRow("semana entre años") << u"semana"_s << QDate(2025, 1, 1) << QDate(2024, 12, 30)
                                       << QDate(2025, 1, 5);
    QTest::newRow("quincena el 1") << u"quincena"_s << QDate(2025, 3, 1) << QDate(2025, 3, 1) << QDate(2025, 3, 15);
    QTest::newRow("quincena el 15") << u"quincena"_s << QDate(2025, 3, 15) << QDate(2025, 3, 1) << QDate(2025, 3, 15);
    QTest::newRow("quincena el 16") << u"quincena"_s << QDate(2025, 3, 16) << QDate(2025, 3, 16)
                                    << QDate(2025, 3, 31);
    // The 16th is already the second half, and its end comes from the month's real length: 29 in
    // 2024, 28 in the row below.
    QTest::newRow("segunda de febrero bisiesto") << u"quincena"_s << QDate(2024, 2, 16) << QDate(2024, 2, 16)
                                                 << QDate(2024, 2, 29);
    QTest::newRow("segunda de febrero") << u"quincena"_s << QDate(2025, 2, 20) << QDate(2025, 2, 16)
                                        << QDate(2025, 2, 28);
    QTest::newRow("segunda de abril") << u"quincena"_s << QDate(2025, 4, 30) << QDate(2025, 4, 16)
                                      << QDate(2025, 4, 30);
    QTest::newRow("mes de diciembre") << u"mes"_s << QDate(2025, 12, 17) << QDate(2025, 12, 1) << QDate(2025, 12, 31);
    QTest::newRow("febrero bisiesto") << u"mes"_s << QDate(2024, 2, 3) << QDate(2024, 2, 1) << QDate(2024, 2, 29);
}

void TestComisionesPeriodo::periodos()
{
    QFETCH(QString, periodo);
    QFETCH(QDate, hoy);
    QFETCH(QDate, desde);
    QFETCH(QDate, hasta);
    const std::optional<CP::Rango> r = CP::rangoDe(periodo, hoy);
    QVERIFY(r);
    QCOMPARE(r->inicio, QDateTime(desde, QTime(0, 0, 0)));
    QCOMPARE(r->fin, QDateTime(hasta, QTime(23, 59, 59)));
    // The end is the last whole second, so a time such as 23:59:59.500 would fall after it.
    QCOMPARE(r->fin.time().msec(), 0);
}

// Keys for which no dates can be worked out. A custom period has its dates chosen by the user, and
// an unknown or empty key gets no fallback period.
void TestComisionesPeriodo::sinFechasPropias_data()
{
    QTest::addColumn<QString>("periodo");
    QTest::newRow("personalizado") << u"personalizado"_s;
    QTest::newRow("otra clave") << u"anio"_s;
    QTest::newRow("vacía") << QString();
}

void TestComisionesPeriodo::sinFechasPropias()
{
    QFETCH(QString, periodo);
    // An empty optional, so the caller has to decide and cannot mistake some default range for an
    // answer.
    QVERIFY(!CP::rangoDe(periodo, QDate(2025, 3, 9)));
}

// Rows leave keys out on purpose to fix the defaults: no basis reads as labour, no count as 0 and
// no percentage as 0.0.
void TestComisionesPeriodo::tasaYBase_data()
{
    QTest::addColumn<Row>("colaborador");
    QTest::addColumn<QString>("tasa");
    QTest::addColumn<QString>("trabajos");
    QTest::newRow("mecánico entero") << Row{{u"tipo"_s, u"mecanico"_s}, {u"porcentaje"_s, 10.0},
                                            {u"cantidad_trabajos"_s, 3}}
                                     << u"10.0% s/Mano Obra"_s << u"3 OTs"_s;
    QTest::newRow("mecánico medio") << Row{{u"tipo"_s, u"mecanico"_s}, {u"porcentaje"_s, 7.5},
                                           {u"tipo_comision"_s, u"mano_obra"_s}}
                                    << u"7.5% s/Mano Obra"_s << u"0 OTs"_s;
    // The percentage keeps its second decimal when it has one, and the unit does not change for a
    // single job: "1 OTs".
    QTest::newRow("total de la orden") << Row{{u"tipo"_s, u"mecanico"_s}, {u"porcentaje"_s, 12.25},
                                              {u"tipo_comision"_s, u"total_orden"_s}, {u"cantidad_trabajos"_s, 1}}
                                       << u"12.25% s/Total OT"_s << u"1 OTs"_s;
    QTest::newRow("vendedor en cero") << Row{{u"tipo"_s, u"vendedor"_s}, {u"cantidad_trabajos"_s, 1}}
                                      << u"0.0% s/Venta mostrador"_s << u"1 tickets"_s;
    // Anything that is not a mechanic is a seller, whatever its basis says.
    QTest::newRow("sin tipo") << Row{{u"porcentaje"_s, 5.0}, {u"tipo_comision"_s, u"total_orden"_s}}
                              << u"5.0% s/Venta mostrador"_s << u"0 tickets"_s;
}

void TestComisionesPeriodo::tasaYBase()
{
    QFETCH(Row, colaborador);
    QFETCH(QString, tasa);
    QFETCH(QString, trabajos);
    QCOMPARE(CP::textoTasa(colaborador), tasa);
    QCOMPARE(CP::textoTrabajos(colaborador), trabajos);
}

// The people come out in the report's own order, mechanics before sellers. "B" stands before "A"
// in the report so that any sorting by name would show.
void TestComisionesPeriodo::grupos()
{
    // Each list is a QVariantList of rows, the shape in which the function receives the report.
    const Row reporte{{u"mecanicos"_s, QVariantList{Row{{u"nombre"_s, u"B"_s}}, Row{{u"nombre"_s, u"A"_s}}}},
                      {u"vendedores"_s, QVariantList{Row{{u"nombre"_s, u"C"_s}}}}};
    const auto nombres = [](const Rows &rows) {
        QStringList s;
        for (const Row &r : rows)
            s << rowText(r, u"nombre"_s);
        return s;
    };
    QCOMPARE(nombres(CP::colaboradores(reporte, u"todos"_s)), (QStringList{u"B"_s, u"A"_s, u"C"_s}));
    QCOMPARE(nombres(CP::colaboradores(reporte, u"mecanico"_s)), (QStringList{u"B"_s, u"A"_s}));
    QCOMPARE(nombres(CP::colaboradores(reporte, u"vendedor"_s)), QStringList{u"C"_s});
    QVERIFY(CP::colaboradores(Row{}, u"todos"_s).isEmpty());  // absent lists count as empty
}

// Starts a QCoreApplication only, so the functions tested here must not come to need widgets or
// fonts.
QTEST_GUILESS_MAIN(TestComisionesPeriodo)
#include "test_comisiones_periodo.moc"
