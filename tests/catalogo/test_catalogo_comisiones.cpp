/*
 * Checks the commission figures and percentages kept by helper().taller(): amounts exact to the
 * cent, errors that reach the caller, and a bulk save that is stored whole or not at all. Each
 * test starts from a fresh TestEnv, which already holds a user with id 1 but none of the mechanics
 * used here, so tests that need one insert it. Faults are planted with db().injectFailure(), which
 * makes a statement containing the given fragment fail. Stored values are then read back with SQL
 * to see what was really written.
 */
#include "database/database_helper.h"
#include "database/taller/taller_db.h"
#include "support/test_env.h"

#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {
// Exact text of a figure: a fuzzy compare would let 0.30000000000000004 pass as 0.3.
QString exacto(double value)
{
    // Seventeen significant digits tell any two different doubles apart. The sum 0.1 + 0.2 prints
    // as 0.30000000000000004 and 0.3 as 0.29999999999999999, so they no longer compare equal.
    return QString::number(value, 'g', 17);
}

// The range covers the whole of March 2025, and the orders and sales below are dated on the 5th to
// fall inside it.
const QDateTime kDesde(QDate(2025, 3, 1), QTime(0, 0));
const QDateTime kHasta(QDate(2025, 3, 31), QTime(23, 59, 59));
} // namespace

class TestCatalogoComisiones : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_env = std::make_unique<TestEnv>(); }
    void cleanup() { m_env.reset(); }

    void figuresInCents_data();
    void figuresInCents();
    void failedReadsThrow_data();
    void failedReadsThrow();
    void updatesOfSomeoneMissing();
    void porcentajesTodosONinguno_data();
    void porcentajesTodosONinguno();
    void porcentajesDeLaEntradaPredeterminada();

private:
    DatabaseHelper &helper() { return DatabaseHelper::instance(); }
    Database &db() { return helper().database(); }
    std::unique_ptr<TestEnv> m_env;
};

void TestCatalogoComisiones::figuresInCents_data()
{
    QTest::addColumn<double>("porcentaje");
    QTest::addColumn<QList<double>>("importes");   // labour of each order, total of each sale
    QTest::addColumn<QList<double>>("comisiones"); // of each item
    QTest::addColumn<double>("base");
    QTest::addColumn<double>("total");
    // Ten percent of 33.33 is 3.333, rounded to 3.33 per item. The total adds the rounded items,
    // 9.99; rounding only at the end would give 10.00 and disagree with the detail.
    QTest::newRow("tercios de centavo") << 10.0 << QList<double>{33.33, 33.33, 33.33} << QList<double>{3.33, 3.33, 3.33}
                                        << 99.99 << 9.99;
    // 12.5 percent of 99.99 is 12.49875, which rounds to 12.50.
    QTest::newRow("medio centavo") << 12.5 << QList<double>{99.99} << QList<double>{12.5} << 99.99 << 12.5;
    // Added as plain doubles, 0.1 + 0.2 and 0.05 + 0.1 both end slightly above 0.3 and 0.15, so
    // the report has to bring its sums back to cents.
    QTest::newRow("décimos que no suman en binario")
        << 50.0 << QList<double>{0.1, 0.2} << QList<double>{0.05, 0.1} << 0.3 << 0.15;
}

void TestCatalogoComisiones::figuresInCents()
{
    QFETCH(double, porcentaje);
    QFETCH(QList<double>, importes);
    QFETCH(QList<double>, comisiones);
    QFETCH(double, base);
    QFETCH(double, total);
    db().execute(
        u"INSERT INTO mecanicos (id, nombre, tipo_nivel, descripcion_nivel) VALUES (1, 'Ana', 'Técnico A', 'x')"_s);
    // The mechanic earns on labour and the user on sales, both at the same percentage.
    helper().taller().updateComisionMecanico(1, u"mano_obra"_s, porcentaje);
    helper().taller().updateComisionUsuario(1, porcentaje);
    for (int i = 0; i < importes.size(); ++i) {
        // The order refers to its mechanic by name, so "Ana" has to match the row inserted above.
        // Labour and total are equal.
        db().insert(u"ordenes_servicio"_s, Row{{u"folio"_s, u"OT-%1"_s.arg(i)},
                                               {u"cliente_id"_s, 1},
                                               {u"fecha_ingreso"_s, u"2025-03-05T10:00:00.000"_s},
                                               {u"estado"_s, u"terminado"_s},
                                               {u"mecanico_asignado"_s, u"Ana"_s},
                                               {u"mano_obra"_s, importes[i]},
                                               {u"total"_s, importes[i]}});
        // The sale names no seller, yet it is expected in the first row of the sellers' group.
        db().insert(u"ventas"_s, Row{{u"folio"_s, u"V-%1"_s.arg(i)},
                                     {u"fecha"_s, u"2025-03-05T11:00:00.000"_s},
                                     {u"subtotal"_s, importes[i]},
                                     {u"total"_s, importes[i]},
                                     {u"estado"_s, u"completada"_s}});
    }
    const Row r = helper().taller().calcularReporteComisiones(kDesde, kHasta);
    // Amounts and percentage are the same on both sides, so one set of expected figures serves
    // mechanics and sellers.
    for (const QString &grupo : {u"mecanicos"_s, u"vendedores"_s}) {
        // If the group is missing or empty this gives an empty row, and the comparison of details
        // below fails instead of the test crashing.
        const Row fila = r.value(grupo).toList().value(0).toMap();
        QStringList detalle;
        for (const QVariant &d : fila.value(u"detalles"_s).toList())
            detalle << exacto(rowDouble(d.toMap(), u"comision"_s));
        QStringList esperado;
        for (double c : comisiones)
            esperado << exacto(c);
        QCOMPARE(detalle, esperado);
        QCOMPARE(exacto(rowDouble(fila, u"base_total"_s)), exacto(base));
        QCOMPARE(exacto(rowDouble(fila, u"comision_total"_s)), exacto(total));
    }
    QCOMPARE(exacto(rowDouble(r, u"total_base_mano_obra"_s)), exacto(base));
    QCOMPARE(exacto(rowDouble(r, u"total_base_ventas"_s)), exacto(base));
    QCOMPARE(exacto(rowDouble(r, u"total_comisiones_mecanicos"_s)), exacto(total));
    QCOMPARE(exacto(rowDouble(r, u"total_comisiones_vendedores"_s)), exacto(total));
    // Doubling a double is exact, so the expected value brings in no rounding of its own: 9.99 for
    // each group makes 19.98.
    QCOMPARE(exacto(rowDouble(r, u"gran_total_comisiones"_s)), exacto(2 * total));
}

void TestCatalogoComisiones::failedReadsThrow_data()
{
    QTest::addColumn<QString>("fragmento"); // of the statement that fails
    QTest::addColumn<int>("operacion");     // 0 mechanics, 1 sellers, 2 the report
    QTest::newRow("mecánicos") << u"FROM mecanicos"_s << 0;
    QTest::newRow("vendedores") << u"FROM usuarios"_s << 1;
    // The report never goes out without its sellers.
    QTest::newRow("reporte sin vendedores") << u"FROM usuarios"_s << 2;
}

void TestCatalogoComisiones::failedReadsThrow()
{
    QFETCH(QString, fragmento);
    QFETCH(int, operacion);
    // Armed just before the call under test, so the read inside that call is the one that fails.
    // An empty list or a partial report in place of the exception would look like real data.
    db().injectFailure(fragmento);
    TallerDb &taller = helper().taller();
    switch (operacion) {
    case 0:
        QVERIFY_THROWS_EXCEPTION(DbError, taller.getMecanicosComisiones());
        break;
    case 1:
        QVERIFY_THROWS_EXCEPTION(DbError, taller.getUsuariosVendedoresComisiones());
        break;
    default:
        QVERIFY_THROWS_EXCEPTION(DbError, taller.calcularReporteComisiones(kDesde, kHasta));
        break;
    }
}

void TestCatalogoComisiones::updatesOfSomeoneMissing()
{
    // A plain try block is used because the exact message matters, not just the type; QFAIL is
    // reached only when nothing was thrown.
    try {
        helper().taller().updateComisionMecanico(99, u"mano_obra"_s, 10);
        QFAIL("a missing mechanic must be told");
    } catch (const NoEncontrado &error) {
        QCOMPARE(error.message(), u"Mecánico no encontrado"_s);
    }
    try {
        helper().taller().updateComisionUsuario(99, 10);
        QFAIL("a missing user must be told");
    } catch (const NoEncontrado &error) {
        QCOMPARE(error.message(), u"Usuario no encontrado"_s);
    }
    QCOMPARE(helper().taller().updateComisionUsuario(1, 7.5), 1);
    QCOMPARE(db().scalar(u"SELECT porcentaje_comision FROM usuarios WHERE id = 1"_s).toDouble(), 7.5);
}

void TestCatalogoComisiones::porcentajesTodosONinguno_data()
{
    QTest::addColumn<QString>("fragmento");  // of the statement that fails; empty: none
    QTest::addColumn<qint64>("mecanicoExtra");
    QTest::addColumn<qint64>("usuarioExtra");
    // The mechanic's percentage is written before the user's update fails, so there is something
    // to roll back.
    QTest::newRow("falla al escribir el usuario") << u"UPDATE usuarios"_s << qint64(0) << qint64(0);
    QTest::newRow("un mecánico que ya no está") << QString() << qint64(99) << qint64(0);
    QTest::newRow("un usuario que ya no está") << QString() << qint64(0) << qint64(99);
}

void TestCatalogoComisiones::porcentajesTodosONinguno()
{
    QFETCH(QString, fragmento);
    QFETCH(qint64, mecanicoExtra);
    QFETCH(qint64, usuarioExtra);
    // Luis starts at 10 percent on labour and the save asks for 25 percent on the order total, so
    // both columns show whether the rollback worked.
    const qint64 luis = db().insert(u"mecanicos"_s, Row{{u"nombre"_s, u"Luis"_s},
                                                       {u"tipo_nivel"_s, u"Técnico A"_s},
                                                       {u"descripcion_nivel"_s, u"Nivel A"_s},
                                                       {u"created_at"_s, u"2025-01-01T00:00:00.000"_s},
                                                       {u"activo"_s, 1},
                                                       {u"porcentaje_comision"_s, 10.0},
                                                       {u"tipo_comision"_s, u"mano_obra"_s}});
    TallerDb::PorcentajesComision p;
    p.mecanicos = {{luis, u"total_orden"_s, 25.0}};
    // The missing mechanic goes after Luis, so a valid entry precedes the one that fails.
    if (mecanicoExtra > 0)
        p.mecanicos.append({mecanicoExtra, u"mano_obra"_s, 5.0});
    p.usuarios = {{1, 8.0, false}};
    if (usuarioExtra > 0)
        p.usuarios.append({usuarioExtra, 5.0, false});
    if (!fragmento.isEmpty())
        db().injectFailure(fragmento);
    // The macro accepts subclasses too, so this one check covers the injected fault as well as a
    // mechanic or user that is not found.
    QVERIFY_THROWS_EXCEPTION(DbError, helper().taller().guardarPorcentajesComision(p));
    QVERIFY(!db().inTransaction());
    // The rows written before the failure went back with it.
    const Rows filas = db().rawQuery(u"SELECT porcentaje_comision, tipo_comision FROM mecanicos WHERE id = ?"_s, {luis});
    QCOMPARE(rowDouble(filas.value(0), u"porcentaje_comision"_s), 10.0);
    QCOMPARE(rowText(filas.value(0), u"tipo_comision"_s), u"mano_obra"_s);
    // User 1 starts at 0 in a fresh environment; 8 here would mean that half of the save had
    // stayed.
    QCOMPARE(db().scalar(u"SELECT porcentaje_comision FROM usuarios WHERE id = 1"_s).toDouble(), 0.0);
    // Without the fault the same save goes through whole.
    if (mecanicoExtra > 0)
        p.mecanicos.removeLast();
    if (usuarioExtra > 0)
        p.usuarios.removeLast();
    // Nothing disarms the injected fault: it is spent after one failure, so the same save now
    // succeeds.
    helper().taller().guardarPorcentajesComision(p);
    QCOMPARE(db().scalar(u"SELECT porcentaje_comision FROM mecanicos WHERE id = ?"_s, {luis}).toDouble(), 25.0);
    QCOMPARE(db().scalar(u"SELECT porcentaje_comision FROM usuarios WHERE id = 1"_s).toDouble(), 8.0);
}

void TestCatalogoComisiones::porcentajesDeLaEntradaPredeterminada()
{
    // With no active user the sheet holds the built-in entry, marked as such.
    db().execute(u"UPDATE usuarios SET activo = 0"_s);
    const Rows usuarios = helper().taller().getUsuariosVendedoresComisiones();
    QCOMPARE(usuarios.size(), 1);
    QVERIFY(rowBool(usuarios.first(), u"predeterminado"_s));
    // The sheet's id goes back with the flag set. The percentage lands on user 1 even though that
    // user is inactive.
    helper().taller().guardarPorcentajesComision({{}, {{rowInt(usuarios.first(), u"id"_s), 4.5, true}}});
    QCOMPARE(db().scalar(u"SELECT porcentaje_comision FROM usuarios WHERE id = 1"_s).toDouble(), 4.5);
    // Where its user is gone it is passed over; a real user that is gone is not.
    db().execute(u"DELETE FROM usuarios"_s);
    // With the flag set, a missing user is neither an error nor a reason to create a row, as the
    // count of 0 confirms. The same id without the flag raises NoEncontrado.
    helper().taller().guardarPorcentajesComision({{}, {{1, 6.0, true}}});
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM usuarios"_s).toInt(), 0);
    QVERIFY_THROWS_EXCEPTION(NoEncontrado, helper().taller().guardarPorcentajesComision({{}, {{1, 6.0, false}}}));
}

QTEST_GUILESS_MAIN(TestCatalogoComisiones)
#include "test_catalogo_comisiones.moc"
