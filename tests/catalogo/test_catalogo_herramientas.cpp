/*
 * Follows workshop tools through lending, return, repair, loss and deletion, and checks that a
 * tool's state and its loan rows stay in step. The tests act through helper().taller() and then
 * compare the views it offers: the tool list, the open loans, the loan history and the summary
 * counts. Each test and each data row starts with two available tools created by init(), a torque
 * wrench and a scanner. Failures planted with db().injectFailure() show that the tool and the loan
 * are written together or not at all. Timestamps are exact because Clock moves only when a test
 * advances it.
 */
#include "database/catalogo/catalogo_types.h"
#include "database/database_helper.h"
#include "database/taller/taller_db.h"
#include "support/test_env.h"
#include "utils/clock.h"

#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

class TestCatalogoHerramientas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_env.reset(); }

    void lendShowsTheLoanEverywhere();
    void toolOutCannotBeLentAgain();
    void returnMustNameAnOpenLoan();
    void returnStates_data();
    void returnStates();
    void failedLoanWritesNothing();
    void everyLoanWriteRollsBack_data();
    void everyLoanWriteRollsBack();
    void onlyAnAvailableToolIsLent_data();
    void onlyAnAvailableToolIsLent();
    void backIntoService();
    void listFilters_data();
    void listFilters();
    void historyKeepsTheFiftyNewest();
    void deletedToolLeavesTheLists();
    void saveRules();

private:
    DatabaseHelper &helper() { return DatabaseHelper::instance(); }
    Database &db() { return helper().database(); }
    Row herramienta(qint64 id);
    // Counts the raw loan rows, open or closed and including those of deleted tools, which the
    // normal lists leave out.
    int prestamos() { return db().scalar(u"SELECT COUNT(*) FROM taller_herramientas_prestamos"_s).toInt(); }
    qint64 m_torque = 0;
    qint64 m_scanner = 0;
    std::unique_ptr<TestEnv> m_env;
};

void TestCatalogoHerramientas::init()
{
    m_env.reset();
    m_env = std::make_unique<TestEnv>();
    // No state is given, so the tool starts as "disponible". The wrench has a code and a brand,
    // the scanner a serial number, which gives each search in listFilters_data() a single tool to
    // find.
    m_torque = helper().taller().saveHerramienta({{u"nombre"_s, u"Torquímetro"_s}, {u"codigo_interno"_s, u"HT-01"_s},
                                         {u"marca"_s, u"Truper"_s}, {u"categoria"_s, u"Medición"_s}});
    m_scanner = helper().taller().saveHerramienta({{u"nombre"_s, u"Escáner OBD"_s}, {u"numero_serie"_s, u"SN-778"_s},
                                          {u"categoria"_s, u"Diagnóstico"_s}});
}

// Finds the tool in the public list instead of reading its table, so the row also carries the
// fields of its open loan. A tool the list leaves out, such as a deleted one, comes back as an
// empty row.
Row TestCatalogoHerramientas::herramienta(qint64 id)
{
    for (const Row &row : helper().taller().getHerramientas()) {
        if (rowInt(row, u"id"_s) == id)
            return row;
    }
    return {};
}

void TestCatalogoHerramientas::lendShowsTheLoanEverywhere()
{
    Clock::advance(60'000);
    // Returns the id of the loan, which devolverHerramienta() needs later to close it. The blank
    // notes are passed on purpose, to see them stored as no notes.
    const qint64 prestamo = helper().taller().prestarHerramienta(m_torque, 3, u"Luis"_s, u"  "_s, u"OT-0007"_s);
    const Row row = herramienta(m_torque);
    QCOMPARE(rowText(row, u"estado"_s), u"prestada"_s);
    QCOMPARE(rowInt(row, u"prestamo_activo_id"_s), prestamo);
    QCOMPARE(rowText(row, u"prestado_a"_s), u"Luis"_s);
    QCOMPARE(rowText(row, u"prestado_desde"_s), u"2025-03-09T10:31:00.000"_s);
    QCOMPARE(rowText(row, u"prestado_ot"_s), u"OT-0007"_s);
    QCOMPARE(rowText(row, u"updated_at"_s), u"2025-03-09T10:31:00.000"_s);
    // The loan fields are absent, not blank, on a tool that is not lent.
    QVERIFY(!herramienta(m_scanner).contains(u"prestado_a"_s));

    const Rows activos = helper().taller().getPrestamosActivos();
    QCOMPARE(activos.size(), 1);
    QCOMPARE(rowText(activos[0], u"herramienta_nombre"_s), u"Torquímetro"_s);
    QCOMPARE(rowText(activos[0], u"codigo_interno"_s), u"HT-01"_s);
    QCOMPARE(rowText(activos[0], u"estado_entrega"_s), u"en_uso"_s);
    QVERIFY(!activos[0].contains(u"notas_prestamo"_s));  // blank notes stored as NULL
    // The work order given when lending is kept as text only; it does not fill in orden_id.
    QVERIFY(!activos[0].contains(u"orden_id"_s));

    const TallerDb::ResumenHerramientas resumen = helper().taller().getResumenHerramientas();
    QCOMPARE(resumen.total, 2);
    QCOMPARE(resumen.prestadas, 1);
    QCOMPARE(resumen.disponibles, 1);
}

void TestCatalogoHerramientas::toolOutCannotBeLentAgain()
{
    helper().taller().prestarHerramienta(m_torque, 3, u"Luis"_s);
    QVERIFY_THROWS_EXCEPTION(RechazoCatalogo, helper().taller().prestarHerramienta(m_torque, 4, u"Ana"_s));
    QVERIFY_THROWS_EXCEPTION(NoEncontrado, helper().taller().prestarHerramienta(999, 4, u"Ana"_s));
    // Neither refused call left a loan row behind, and the borrower is still the first one.
    QCOMPARE(prestamos(), 1);
    QCOMPARE(rowText(herramienta(m_torque), u"prestado_a"_s), u"Luis"_s);
    // The tool list joins in loan data, so this also guards against a tool appearing twice.
    QCOMPARE(helper().taller().getHerramientas().size(), 2);
}

void TestCatalogoHerramientas::returnMustNameAnOpenLoan()
{
    // Both tools are out, so the scanner's loan is real and open, and is refused below only
    // because it belongs to another tool.
    const qint64 torque = helper().taller().prestarHerramienta(m_torque, 3, u"Luis"_s);
    const qint64 scanner = helper().taller().prestarHerramienta(m_scanner, 4, u"Ana"_s);
    // Another tool's loan, an unknown loan, a state that is no return.
    QVERIFY_THROWS_EXCEPTION(RechazoCatalogo, helper().taller().devolverHerramienta(u"disponible"_s, m_torque, {}, scanner));
    QVERIFY_THROWS_EXCEPTION(NoEncontrado, helper().taller().devolverHerramienta(u"disponible"_s, m_torque, {}, 999));
    QVERIFY_THROWS_EXCEPTION(RechazoCatalogo, helper().taller().devolverHerramienta(u"prestada"_s, m_torque, {}, torque));
    // All three refusals left both loans open.
    QCOMPARE(helper().taller().getPrestamosActivos().size(), 2);
    QCOMPARE(rowText(herramienta(m_scanner), u"estado"_s), u"prestada"_s);

    helper().taller().devolverHerramienta(u"disponible"_s, m_torque, u"Completo"_s, torque);
    // The loan is closed: a second return of it is refused.
    QVERIFY_THROWS_EXCEPTION(RechazoCatalogo, helper().taller().devolverHerramienta(u"baja"_s, m_torque, {}, torque));
    // The refused second return asked for "baja"; the state from the first return has to remain.
    QCOMPARE(rowText(herramienta(m_torque), u"estado"_s), u"disponible"_s);
    // Returned, it can be lent again.
    QVERIFY(helper().taller().prestarHerramienta(m_torque, 5, u"Mario"_s) > scanner);
}

void TestCatalogoHerramientas::returnStates_data()
{
    QTest::addColumn<QString>("estado");
    QTest::addColumn<QString>("entrega");
    QTest::addColumn<QList<int>>("resumen");  // disponibles, prestadas, mantenimiento, bajas
    // Only "disponible" is recorded as a good return; the other three states close the loan as
    // damaged. The scanner is never touched, which accounts for one available tool in every row.
    QTest::newRow("bueno") << u"disponible"_s << u"devuelto_bueno"_s << QList<int>{2, 0, 0, 0};
    QTest::newRow("mantenimiento") << u"mantenimiento"_s << u"devuelto_danado"_s << QList<int>{1, 0, 1, 0};
    QTest::newRow("baja") << u"baja"_s << u"devuelto_danado"_s << QList<int>{1, 0, 0, 1};
    // Lost tools share the last counter with those written off.
    QTest::newRow("extraviada") << u"extraviada"_s << u"devuelto_danado"_s << QList<int>{1, 0, 0, 1};
}

void TestCatalogoHerramientas::returnStates()
{
    QFETCH(QString, estado);
    QFETCH(QString, entrega);
    QFETCH(QList<int>, resumen);
    const qint64 prestamo = helper().taller().prestarHerramienta(m_torque, 3, u"Luis"_s, u"Para la OT"_s);
    // One hour after 10:30 gives the 11:30 expected as the return date.
    Clock::advance(3'600'000);
    helper().taller().devolverHerramienta(estado, m_torque, u"  Golpeado  "_s, prestamo);
    const Row loan = helper().taller().getHistorialPrestamos().value(0);
    QCOMPARE(rowText(loan, u"estado_entrega"_s), entrega);
    QCOMPARE(rowText(loan, u"fecha_devolucion"_s), u"2025-03-09T11:30:00.000"_s);
    QCOMPARE(rowText(loan, u"notas_devolucion"_s), u"Golpeado"_s);
    QCOMPARE(rowText(loan, u"notas_prestamo"_s), u"Para la OT"_s);
    QCOMPARE(rowText(herramienta(m_torque), u"estado"_s), estado);
    QVERIFY(helper().taller().getPrestamosActivos().isEmpty());
    const TallerDb::ResumenHerramientas r = helper().taller().getResumenHerramientas();
    // The parentheses protect the commas of the braces from the macro.
    QCOMPARE((QList<int>{r.disponibles, r.prestadas, r.mantenimiento, r.bajas}), resumen);
    QCOMPARE(r.total, 2);
}

void TestCatalogoHerramientas::failedLoanWritesNothing()
{
    // The space after the table name matters: the fragment matches the update of the tool's state
    // but not one on taller_herramientas_prestamos.
    db().injectFailure(u"UPDATE taller_herramientas SET estado"_s);
    QVERIFY_THROWS_EXCEPTION(DbError, helper().taller().prestarHerramienta(m_torque, 3, u"Luis"_s));
    QCOMPARE(prestamos(), 0);
    // Lending works again without disarming anything, because an injected fault fires once. It
    // therefore has to be planted again for the return.
    const qint64 prestamo = helper().taller().prestarHerramienta(m_torque, 3, u"Luis"_s);
    db().injectFailure(u"UPDATE taller_herramientas SET estado"_s);
    QVERIFY_THROWS_EXCEPTION(DbError, helper().taller().devolverHerramienta(u"baja"_s, m_torque, {}, prestamo));
    // The loan is still open and the tool still lent, so the return can be tried again.
    QCOMPARE(helper().taller().getPrestamosActivos().size(), 1);
    QCOMPARE(rowText(herramienta(m_torque), u"estado"_s), u"prestada"_s);
}

void TestCatalogoHerramientas::everyLoanWriteRollsBack_data()
{
    QTest::addColumn<bool>("devolucion");
    QTest::addColumn<QString>("sentencia");
    // Each row breaks one of the two writes, the loan's or the tool's, first when lending and then
    // when returning.
    QTest::newRow("préstamo: fila del préstamo") << false << u"INSERT INTO taller_herramientas_prestamos"_s;
    QTest::newRow("préstamo: estado de la herramienta") << false << u"UPDATE taller_herramientas SET estado"_s;
    QTest::newRow("devolución: cierre del préstamo") << true << u"UPDATE taller_herramientas_prestamos SET"_s;
    QTest::newRow("devolución: estado de la herramienta") << true << u"UPDATE taller_herramientas SET estado"_s;
}

void TestCatalogoHerramientas::everyLoanWriteRollsBack()
{
    QFETCH(bool, devolucion);
    QFETCH(QString, sentencia);
    // A return needs a loan to close; when lending is tested the id stays 0 and goes unused.
    const qint64 prestamo = devolucion ? helper().taller().prestarHerramienta(m_torque, 3, u"Luis"_s) : 0;
    // Takes a snapshot of tools and loans together. The left join keeps tools without loans in it,
    // and the fixed order lets two snapshots be compared directly.
    const auto foto = [this] {
        return db().rawQuery(u"SELECT h.estado, h.updated_at, p.id, p.fecha_devolucion, p.estado_entrega, "
                             "p.notas_devolucion FROM taller_herramientas h LEFT JOIN taller_herramientas_prestamos p "
                             "ON p.herramienta_id = h.id ORDER BY h.id, p.id"_s);
    };
    const Rows antes = foto();
    // Moving the clock gives a leaked write a different timestamp, so it would show in the
    // snapshot even if the state were the same.
    Clock::advance(60'000);
    db().injectFailure(sentencia);
    if (devolucion)
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 helper().taller().devolverHerramienta(u"mantenimiento"_s, m_torque, u"Golpe"_s, prestamo));
    else
        QVERIFY_THROWS_EXCEPTION(DbError, helper().taller().prestarHerramienta(m_torque, 3, u"Luis"_s, u"x"_s));
    QCOMPARE(foto(), antes);
    // The same write goes through once the failure is gone.
    if (devolucion)
        helper().taller().devolverHerramienta(u"mantenimiento"_s, m_torque, u"Golpe"_s, prestamo);
    else
        helper().taller().prestarHerramienta(m_torque, 3, u"Luis"_s, u"x"_s);
    QCOMPARE(rowText(herramienta(m_torque), u"estado"_s), devolucion ? u"mantenimiento"_s : u"prestada"_s);
}

void TestCatalogoHerramientas::onlyAnAvailableToolIsLent_data()
{
    QTest::addColumn<QString>("estado");
    QTest::newRow("mantenimiento") << u"mantenimiento"_s;
    QTest::newRow("baja") << u"baja"_s;
    QTest::newRow("extraviada") << u"extraviada"_s;
    // The state says lent but no loan row exists; the refusal has to come from the state itself,
    // not from a search for open loans.
    QTest::newRow("prestada sin préstamo") << u"prestada"_s;
}

void TestCatalogoHerramientas::onlyAnAvailableToolIsLent()
{
    QFETCH(QString, estado);
    // A card drawn while the tool was still available: the state changed behind it.
    db().execute(u"UPDATE taller_herramientas SET estado = ? WHERE id = ?"_s, {estado, m_torque});
    try {
        helper().taller().prestarHerramienta(m_torque, 3, u"Luis"_s);
        QFAIL("lent a tool that is not available");
    } catch (const RechazoCatalogo &e) {
        // what() returns bytes, read here as UTF-8 so that the accents compare correctly.
        QCOMPARE(QString::fromUtf8(e.what()), u"La herramienta no está disponible para préstamo."_s);
    }
    QCOMPARE(prestamos(), 0);
    QCOMPARE(rowText(herramienta(m_torque), u"estado"_s), estado);
}

void TestCatalogoHerramientas::backIntoService()
{
    const qint64 prestamo = helper().taller().prestarHerramienta(m_torque, 3, u"Luis"_s);
    // A lent tool comes back through its return only.
    QVERIFY_THROWS_EXCEPTION(RechazoCatalogo, helper().taller().marcarHerramientaDisponible(m_torque));
    // The refusal changed nothing, so the tool can still be returned the normal way on the next
    // line.
    QCOMPARE(rowText(herramienta(m_torque), u"estado"_s), u"prestada"_s);
    helper().taller().devolverHerramienta(u"mantenimiento"_s, m_torque, {}, prestamo);
    Clock::advance(5000);
    helper().taller().marcarHerramientaDisponible(m_torque);
    const Row row = herramienta(m_torque);
    QCOMPARE(rowText(row, u"estado"_s), u"disponible"_s);
    // Five seconds after the start, so the stamp comes from the return to service and not from the
    // earlier loan or return, which happened at 10:30:00.
    QCOMPARE(rowText(row, u"updated_at"_s), u"2025-03-09T10:30:05.000"_s);
    QCOMPARE(helper().taller().getHistorialPrestamos().size(), 1);  // the loan log keeps the return
    // Back in service, it can be lent again.
    QVERIFY(helper().taller().prestarHerramienta(m_torque, 4, u"Ana"_s) > prestamo);
    QVERIFY_THROWS_EXCEPTION(NoEncontrado, helper().taller().marcarHerramientaDisponible(999));
    // A tool with an open loan left by an older version is refused too.
    db().execute(u"UPDATE taller_herramientas SET estado = 'baja' WHERE id = ?"_s, {m_torque});
    // Ana's loan is still open although the state now reads "baja", so the check has to look at
    // the loans and not just at the state.
    QVERIFY_THROWS_EXCEPTION(RechazoCatalogo, helper().taller().marcarHerramientaDisponible(m_torque));
}

void TestCatalogoHerramientas::listFilters_data()
{
    QTest::addColumn<QString>("busqueda");
    QTest::addColumn<QString>("categoria");
    QTest::addColumn<QString>("estado");
    QTest::addColumn<QStringList>("nombres");
    QTest::newRow("todas") << QString() << u"todos"_s << u"todos"_s
                           << QStringList{u"Escáner OBD"_s, u"Llave de impacto"_s, u"Torquímetro"_s};
    // The state filter is exact: by now the wrench is "extraviada" and stays out, even though the
    // summary counts it among the bajas.
    QTest::newRow("baja no incluye extraviada") << QString() << u"todos"_s << u"baja"_s
                                                << QStringList{u"Llave de impacto"_s};
    QTest::newRow("categoría exacta") << QString() << u"Medición"_s << QString() << QStringList{u"Torquímetro"_s};
    // The blanks are trimmed, case is ignored and part of SN-778 is enough.
    QTest::newRow("serie") << u" sn-77 "_s << u"todos"_s << u"todos"_s << QStringList{u"Escáner OBD"_s};
    QTest::newRow("marca sin mayúsculas") << u"truper"_s << QString() << QString() << QStringList{u"Torquímetro"_s};
    // Text and state apply together; "HT-0" finds the wrench, which is also the lost one.
    QTest::newRow("código") << u"HT-0"_s << QString() << u"extraviada"_s << QStringList{u"Torquímetro"_s};
    QTest::newRow("sin acento") << u"escaner"_s << QString() << QString() << QStringList{u"Escáner OBD"_s};
    QTest::newRow("acento en mayúscula") << u"TORQUÍMETRO"_s << QString() << QString() << QStringList{u"Torquímetro"_s};
    // As a wildcard the underscore would match the hyphen of HT-01 and find the wrench.
    QTest::newRow("guion bajo literal") << u"HT_01"_s << QString() << QString() << QStringList{};
}

void TestCatalogoHerramientas::listFilters()
{
    QFETCH(QString, busqueda);
    QFETCH(QString, categoria);
    QFETCH(QString, estado);
    QFETCH(QStringList, nombres);
    // A new tool may be given its state when it is saved, here straight to "baja".
    const qint64 llave = helper().taller().saveHerramienta({{u"nombre"_s, u"Llave de impacto"_s}, {u"estado"_s, u"baja"_s}});
    QVERIFY(llave > 0);
    // The inner call runs first: it lends the wrench and hands its loan id to the return, which
    // marks the tool as lost.
    helper().taller().devolverHerramienta(u"extraviada"_s, m_torque, {}, helper().taller().prestarHerramienta(m_torque, 1, u"L"_s));
    QStringList result;
    for (const Row &row : helper().taller().getHerramientas(busqueda, categoria, estado))
        result << rowText(row, u"nombre"_s);
    QCOMPARE(result, nombres);
    QCOMPARE(helper().taller().getResumenHerramientas().bajas, 2);
}

void TestCatalogoHerramientas::historyKeepsTheFiftyNewest()
{
    QList<qint64> ids;
    for (int i = 0; i < 60; ++i) {
        // One minute apart, each loan has its own date, so newest first is a clear order. The tool
        // is returned in each round because a lent one would be refused in the next.
        Clock::advance(60'000);
        ids << helper().taller().prestarHerramienta(m_torque, 3, u"Luis"_s);
        helper().taller().devolverHerramienta(u"disponible"_s, m_torque, {}, ids.last());
    }
    const Rows historial = helper().taller().getHistorialPrestamos();
    QCOMPARE(historial.size(), 50);
    QCOMPARE(rowInt(historial.first(), u"id"_s), ids.last());
    // Of the loans at indexes 0 to 59, the newest fifty are 59 down to 10, so the last row listed
    // is ids[10] and the ten oldest drop out.
    QCOMPARE(rowInt(historial.last(), u"id"_s), ids[10]);
}

void TestCatalogoHerramientas::deletedToolLeavesTheLists()
{
    helper().taller().prestarHerramienta(m_torque, 3, u"Luis"_s);
    // An open loan does not prevent the deletion, but a tool already deleted counts as not found.
    QCOMPARE(helper().taller().deleteHerramienta(m_torque), 1);
    QVERIFY_THROWS_EXCEPTION(NoEncontrado, helper().taller().deleteHerramienta(m_torque));
    QVERIFY(herramienta(m_torque).isEmpty());
    // Open loans and history both leave out the loans of a deleted tool, so nobody is shown
    // holding something that is no longer listed.
    QVERIFY(helper().taller().getPrestamosActivos().isEmpty());
    QVERIFY(helper().taller().getHistorialPrestamos().isEmpty());
    QCOMPARE(prestamos(), 1);  // the loan row itself stays
    QCOMPARE(helper().taller().getResumenHerramientas().total, 1);
}

void TestCatalogoHerramientas::saveRules()
{
    Row row = herramienta(m_torque);
    QCOMPARE(rowText(row, u"estado"_s), u"disponible"_s);
    QCOMPARE(rowText(row, u"created_at"_s), u"2025-03-09T10:30:00.000"_s);
    helper().taller().prestarHerramienta(m_torque, 3, u"Luis"_s);
    // The form's save carries no state and leaves the loan's state alone.
    Clock::advance(1000);
    // Only the id and the location are sent. A save that filled in a default state would mark the
    // tool as available while Luis still has it.
    QCOMPARE(helper().taller().saveHerramienta({{u"id"_s, m_torque}, {u"ubicacion"_s, u"Tablero 2"_s}}), m_torque);
    row = herramienta(m_torque);
    QCOMPARE(rowText(row, u"estado"_s), u"prestada"_s);
    QCOMPARE(rowText(row, u"ubicacion"_s), u"Tablero 2"_s);
    QCOMPARE(rowText(row, u"updated_at"_s), u"2025-03-09T10:30:01.000"_s);
    // An id of 0 means a new tool, which gets the next number.
    QVERIFY(helper().taller().saveHerramienta({{u"id"_s, 0}, {u"nombre"_s, u"Nueva"_s}}) > m_scanner);
    // Unlike a customer's, a tool's id that is not a number is an error and does not create a row.
    // The total of 3 below confirms it: two tools from init() and "Nueva".
    QVERIFY_THROWS_EXCEPTION(DbError, helper().taller().saveHerramienta({{u"id"_s, u"x"_s}, {u"nombre"_s, u"Mala"_s}}));
    QCOMPARE(helper().taller().getResumenHerramientas().total, 3);
}

QTEST_GUILESS_MAIN(TestCatalogoHerramientas)
#include "test_catalogo_herramientas.moc"
