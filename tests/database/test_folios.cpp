// The next folio of each numbered table, read through the index of folio numbers.
#include "database/database_helper.h"
#include "database/folios.h"
#include "support/test_env.h"

#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// QTest calls init and cleanup around each data row, so every row starts with its own TestEnv and
// no folio from an earlier row can shift the next number.
class TestFolios : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_env = std::make_unique<TestEnv>(); }
    void cleanup() { m_env.reset(); }

    void siguiente_data();
    void siguiente();
    void leeElIndiceDeNumeros_data();
    void leeElIndiceDeNumeros();
    void conflictoTomaElSiguiente_data();
    void conflictoTomaElSiguiente();

private:
    Database &db() { return DatabaseHelper::instance().database(); }
    void insertar(const QString &tabla, const QString &folio);
    std::unique_ptr<TestEnv> m_env;
};

// Stores the folio exactly as given, without going through Folios, so odd suffixes can be planted.
// A table name other than the first two lands in citas_servicio. A duplicate folio makes the
// insert throw, which conflictoTomaElSiguiente relies on.
void TestFolios::insertar(const QString &tabla, const QString &folio)
{
    if (tabla == u"ordenes_servicio"_s)
        db().execute(u"INSERT INTO ordenes_servicio (folio, cliente_id, fecha_ingreso) VALUES (?, 1, '2025-03-01')"_s,
                     {folio});
    else if (tabla == u"cotizaciones"_s)
        db().execute(u"INSERT INTO cotizaciones (folio, cliente_id, fecha, total) VALUES (?, 1, '2025-03-01', 0)"_s,
                     {folio});
    else
        db().execute(u"INSERT INTO citas_servicio (folio, cliente_id, cliente_nombre, fecha_cita, hora_inicio, "
                     "hora_fin, tipo_servicio) VALUES (?, 1, 'Ana', '2025-03-10', '10:00', '11:00', 'Servicio')"_s,
                     {folio});
}

void TestFolios::siguiente_data()
{
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("prefijo");
    QTest::addColumn<QStringList>("existentes");
    QTest::addColumn<QString>("esperado");

    QTest::newRow("vacía") << u"ordenes_servicio"_s << u"OT-"_s << QStringList{} << u"OT-0001"_s;
    // The next folio is the highest number plus one: 2, 40 and 7 give 41. Gaps are not filled, and
    // the order of insertion does not count.
    QTest::newRow("huecos") << u"ordenes_servicio"_s << u"OT-"_s
                            << QStringList{u"OT-0002"_s, u"OT-0040"_s, u"OT-0007"_s} << u"OT-0041"_s;
    // As text "OT-9999" sorts after "OT-10000"; the number decides.
    QTest::newRow("cinco cifras") << u"ordenes_servicio"_s << u"OT-"_s
                                  << QStringList{u"OT-9999"_s, u"OT-10000"_s, u"OT-0500"_s} << u"OT-10001"_s;
    // Only a suffix made of digits alone counts. "OT-99 " fails by its trailing space and "OT-1e5"
    // by its letter, so 0003 is the highest and the answer is 0004.
    QTest::newRow("sufijos no numéricos")
        << u"ordenes_servicio"_s << u"OT-"_s
        << QStringList{u"OT-0003"_s, u"OT-0007-B"_s, u"OT-X"_s, u"OT-"_s, u"OT-99 "_s, u"OT-1e5"_s} << u"OT-0004"_s;
    QTest::newRow("solo no numéricos") << u"ordenes_servicio"_s << u"OT-"_s
                                       << QStringList{u"OT-0009-B"_s, u"OT-X"_s} << u"OT-0001"_s;
    // The prefix is matched without regard to case, so ot-0012 beats OT-0004. The new folio is
    // written with the prefix as the caller passed it.
    QTest::newRow("prefijo en minúsculas cuenta")
        << u"ordenes_servicio"_s << u"OT-"_s << QStringList{u"OT-0004"_s, u"ot-0012"_s} << u"OT-0013"_s;
    QTest::newRow("otro prefijo no cuenta") << u"ordenes_servicio"_s << u"OT-"_s
                                            << QStringList{u"OT-0004"_s, u"XOT-0090"_s, u"OTA-0050"_s}
                                            << u"OT-0005"_s;
    // Four digits are a minimum width and not a limit: 10002 is above 42 and gives 10003.
    QTest::newRow("cotizaciones") << u"cotizaciones"_s << u"COT-"_s
                                  << QStringList{u"COT-0042"_s, u"COT-10002"_s, u"COT-A"_s} << u"COT-10003"_s;
    QTest::newRow("citas") << u"citas_servicio"_s << u"CITA-"_s
                           << QStringList{u"CITA-0007"_s, u"CITA-0003"_s, u"CITA-0010-2"_s} << u"CITA-0008"_s;
}

void TestFolios::siguiente()
{
    QFETCH(QString, tabla);
    QFETCH(QString, prefijo);
    QFETCH(QStringList, existentes);
    QFETCH(QString, esperado);
    for (const QString &folio : std::as_const(existentes))
        insertar(tabla, folio);
    QCOMPARE(Folios::siguiente(db(), tabla, u"folio"_s, prefijo), esperado);
}

// The rows come from Folios::series(), so a series added there is checked here with its own index,
// table and prefix.
void TestFolios::leeElIndiceDeNumeros_data()
{
    QTest::addColumn<QString>("indice");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("prefijo");
    for (const Folios::Serie &serie : Folios::series())
        QTest::newRow(qPrintable(serie.tabla)) << serie.indice << serie.tabla << serie.prefijo;
}

void TestFolios::leeElIndiceDeNumeros()
{
    QFETCH(QString, indice);
    QFETCH(QString, tabla);
    QFETCH(QString, prefijo);
    // The read the next folio makes, with the planner's answer instead of its rows.
    const Rows plan = db().rawQuery(u"EXPLAIN QUERY PLAN SELECT MAX(%1) FROM %2 WHERE %3"_s.arg(
        Folios::expresionNumero(u"folio"_s, prefijo), tabla, Folios::condicionNumerica(u"folio"_s, prefijo)));
    QStringList pasos;
    for (const Row &paso : plan)
        pasos << rowText(paso, u"detail"_s);
    // The index may be named in any step of the plan, so the details are joined before the search;
    // the whole plan is printed on failure.
    QVERIFY2(pasos.join(u" | "_s).contains(u"USING INDEX "_s + indice), qPrintable(pasos.join(u" | "_s)));
}

// tomadoAntes is both the folio chosen first and the one the other writer takes. With 0001 and
// 0003 stored, the first choice is 0004 and the retry must give 0005.
void TestFolios::conflictoTomaElSiguiente_data()
{
    QTest::addColumn<QStringList>("existentes");
    QTest::addColumn<QString>("tomadoAntes");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("cuatro cifras") << QStringList{u"OT-0001"_s, u"OT-0003"_s} << u"OT-0004"_s << u"OT-0005"_s;
    QTest::newRow("cinco cifras") << QStringList{u"OT-9999"_s} << u"OT-10000"_s << u"OT-10001"_s;
}

void TestFolios::conflictoTomaElSiguiente()
{
    QFETCH(QStringList, existentes);
    QFETCH(QString, tomadoAntes);
    QFETCH(QString, esperado);
    for (const QString &folio : std::as_const(existentes))
        insertar(u"ordenes_servicio"_s, folio);
    // Another writer takes the folio between the read and the insert of the same save.
    int intentos = 0;
    // The rival insert and the retry share one transaction, so the second read already sees the
    // taken folio.
    const QString folio = db().transaction([&](Database &tx) {
        return Folios::conReintento(tx, u"ordenes_servicio"_s, u"folio"_s, u"OT-"_s, [&](const QString &elegido) {
            // Only the first attempt plants the rival row. The insert after this block then
            // repeats the same folio and fails, and conReintento reads the next number and calls
            // the lambda again; on that second call the block is skipped.
            if (++intentos == 1) {
                QCOMPARE(elegido, tomadoAntes);
                insertar(u"ordenes_servicio"_s, elegido);
            }
            insertar(u"ordenes_servicio"_s, elegido);
        });
    });
    QCOMPARE(intentos, 2);
    QCOMPARE(folio, esperado);
    // Both rows must be there after the commit: the failed insert may not undo what the
    // transaction had written before it.
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM ordenes_servicio WHERE folio IN (?, ?)"_s, {tomadoAntes, esperado})
                 .toInt(),
             2);
}

// No widget is made here, so a QCoreApplication is enough and the test needs no display.
QTEST_GUILESS_MAIN(TestFolios)
#include "test_folios.moc"
