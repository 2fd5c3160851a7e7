// Mechanics assigned to an order: the active set, the history and the order's text.

#include "database/ordenes/ordenes_db.h"
#include "ordenes_fixture.h"
#include "support/test_env.h"
#include "utils/clock.h"

#include <QTest>

#include <memory>
#include <optional>

using namespace Taller;

// Runs an order through successive calls to asignarMecanicosAOrden and checks the outcome in the
// active assignments, the history rows and the order's own mecanico_asignado text. Before each
// test, and each data row, init() builds a new environment with one order and three mechanics, so
// the tests share no stored state. The given list is the complete wanted set: mechanics left out
// are released, those already active are kept and new ones are added. Failure tests compare foto()
// before and after the call to show that nothing changed.
class TestOrdenesMecanicos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    // Qt Test calls this even when a check has failed, so an early return from a test still drops
    // its environment.
    void cleanup() { m_env.reset(); }

    void reasignacion_data();
    void reasignacion();
    void listaVaciaLiberaATodos();
    void mismaListaNoCambiaNada();
    void fallaDeshaceLasBajas();
    void ordenInexistente();

private:
    QStringList historial(qint64 ordenId);
    qint64 m_orden = 0;
    QList<qint64> m_mecanicos; // Luis (Senior), Pepe (Junior), Rosa (Master)
    std::unique_ptr<TestEnv> m_env;
};

void TestOrdenesMecanicos::init()
{
    // make_unique would build the new environment before the assignment destroyed the old one, so
    // the old one must go first for the two never to coexist.
    m_env.reset();
    m_env = std::make_unique<TestEnv>();
    m_orden = helper().ordenes().saveOrdenServicio(orden(cliente(u"Ana"_s)), {}, true);
    m_mecanicos = {mecanico(u"Luis"_s, u"Senior"_s), mecanico(u"Pepe"_s, u"Junior"_s),
                   mecanico(u"Rosa"_s, u"Master"_s)};
}

// Newest first: "<name> <activo> <assigned>/<released> <notes>", times as HH:mm.
QStringList TestOrdenesMecanicos::historial(qint64 ordenId)
{
    // For a stamp such as 2025-03-09T11:30:00.000, mid(11, 5) yields 11:30. A mechanic still
    // assigned has no release time, which leaves the slash followed directly by a space.
    QStringList rows;
    for (const Row &row : helper().ordenes().getHistorialMecanicosOrden(ordenId)) {
        rows << u"%1 %2 %3/%4 %5"_s.arg(rowText(row, u"mecanico_nombre"_s), rowText(row, u"activo"_s),
                                        rowText(row, u"fecha_asignacion"_s).mid(11, 5),
                                        rowText(row, u"fecha_desasignacion"_s).mid(11, 5), rowText(row, u"notas"_s));
    }
    return rows;
}

void TestOrdenesMecanicos::reasignacion_data()
{
    QTest::addColumn<std::optional<QString>>("notas");
    QTest::addColumn<QString>("alta");
    QTest::addColumn<QString>("baja");
    // Absent notes give both rows default texts. An engaged but empty optional leaves the new
    // assignment's note empty while the release keeps its default, and real text is stored as
    // given on assignment but prefixed with "Reasignado: " on release.
    QTest::newRow("sin notas") << std::optional<QString>() << u"Asignado a la orden"_s
                               << u"Desasignado / Relevado de la orden"_s;
    QTest::newRow("notas vacías") << std::optional<QString>(QString()) << QString()
                                  << u"Desasignado / Relevado de la orden"_s;
    QTest::newRow("desde el detalle") << std::optional<QString>(u"Reasignación desde detalle de orden"_s)
                                      << u"Reasignación desde detalle de orden"_s
                                      << u"Reasignado: Reasignación desde detalle de orden"_s;
}

void TestOrdenesMecanicos::reasignacion()
{
    QFETCH(std::optional<QString>, notas);
    QFETCH(QString, alta);
    QFETCH(QString, baja);
    const qint64 luis = m_mecanicos[0], pepe = m_mecanicos[1], rosa = m_mecanicos[2];
    helper().ordenes().asignarMecanicosAOrden(m_orden, {luis, pepe});
    QCOMPARE(rowText(ordenGuardada(m_orden), u"mecanico_asignado"_s), u"Luis (Senior), Pepe (Junior)"_s);
    // One hour moves the clock from 10:30 to 11:30, so the second call's rows and updated_at can
    // be told from the first's.
    Clock::advance(3'600'000);

    // An unknown id is skipped, a repeated one assigned once.
    helper().ordenes().asignarMecanicosAOrden(m_orden, {rosa, 999, pepe, rosa}, notas);

    // Pepe is in both lists, so his row keeps its 10:30 start and original note; the new notes
    // reach only Rosa's and Luis's rows.
    QCOMPARE(historial(m_orden), (QStringList{u"Rosa 1 11:30/ "_s + alta, u"Pepe 1 10:30/ Asignado a la orden"_s,
                                              u"Luis 0 10:30/11:30 "_s + baja}));
    // The text doesn't follow argument order: Rosa was passed first, yet Pepe leads.
    QCOMPARE(rowText(ordenGuardada(m_orden), u"mecanico_asignado"_s), u"Pepe (Junior), Rosa (Master)"_s);
    QCOMPARE(rowText(ordenGuardada(m_orden), u"updated_at"_s), u"2025-03-09T11:30:00.000"_s);
    const Rows activos = helper().ordenes().getAsignacionesMecanicos(m_orden);
    QCOMPARE(activos.size(), 2);
    QCOMPARE(rowText(activos[0], u"mecanico_nombre"_s), u"Rosa"_s);
    QCOMPARE(rowText(activos[0], u"descripcion_nivel"_s), u"Nivel Master"_s);
    QCOMPARE(rowText(activos[0], u"especialidad"_s), u"Motor"_s);
    QCOMPARE(rowText(activos[0], u"telefono"_s), u"555-0101"_s);
    QCOMPARE(rowText(activos[0], u"tipo_nivel"_s), u"Master"_s);
}

void TestOrdenesMecanicos::listaVaciaLiberaATodos()
{
    helper().ordenes().asignarMecanicosAOrden(m_orden, m_mecanicos);
    helper().ordenes().asignarMecanicosAOrden(m_orden, {});
    // Releasing closes rows rather than deleting them: no active ones remain, but all three stay
    // in the history, and the order's text falls back to a general label.
    QVERIFY(helper().ordenes().getAsignacionesMecanicos(m_orden).isEmpty());
    QCOMPARE(helper().ordenes().getHistorialMecanicosOrden(m_orden).size(), 3);
    QCOMPARE(rowText(ordenGuardada(m_orden), u"mecanico_asignado"_s), u"Taller General"_s);
}

void TestOrdenesMecanicos::mismaListaNoCambiaNada()
{
    helper().ordenes().asignarMecanicosAOrden(m_orden, {m_mecanicos[0], m_mecanicos[2]});
    const QStringList antes = historial(m_orden);
    Clock::advance(60'000);
    // Reversed order still counts as the same set, so no row is closed or reopened. The order
    // itself is still touched: updated_at moves one minute, to 10:31.
    helper().ordenes().asignarMecanicosAOrden(m_orden, {m_mecanicos[2], m_mecanicos[0]});
    QCOMPARE(historial(m_orden), antes);
    QCOMPARE(rowText(ordenGuardada(m_orden), u"mecanico_asignado"_s), u"Luis (Senior), Rosa (Master)"_s);
    QCOMPARE(rowText(ordenGuardada(m_orden), u"updated_at"_s), u"2025-03-09T10:31:00.000"_s);
}

void TestOrdenesMecanicos::fallaDeshaceLasBajas()
{
    helper().ordenes().asignarMecanicosAOrden(m_orden, {m_mecanicos[0]});
    const QString antes = foto();
    // Armed only after Luis is assigned, since that first call needs the same insert. Replacing
    // him with Pepe then fails, and the equal snapshots prove his release was not kept.
    db().injectFailure(u"INSERT INTO orden_servicio_mecanicos"_s);
    QVERIFY_THROWS_EXCEPTION(DbError, helper().ordenes().asignarMecanicosAOrden(m_orden, {m_mecanicos[1]}));
    QCOMPARE(foto(), antes);
}

void TestOrdenesMecanicos::ordenInexistente()
{
    const QString antes = foto();
    // A try block is used because the message is checked as well as the type. QFAIL returns from
    // the test, so the final comparison is reached only after the exception.
    try {
        helper().ordenes().asignarMecanicosAOrden(999, {m_mecanicos[0]});
        QFAIL("mechanics were assigned to no order");
    } catch (const NoEncontrado &error) {
        QCOMPARE(error.message(), u"Orden no encontrada"_s);
    }
    QCOMPARE(foto(), antes);
}

// The guiless main creates a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestOrdenesMecanicos)
#include "test_ordenes_mecanicos.moc"
