#include "database/catalogo_types.h"
#include "database/database_helper.h"
#include "support/test_env.h"
#include "utils/clock.h"

#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

class TestCatalogoCitas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_env = std::make_unique<TestEnv>(); }
    void cleanup() { m_env.reset(); }

    void folios();
    void staleFolioIsRenumbered();
    void overlap_data();
    void overlap();
    void endMustFollowStart_data();
    void endMustFollowStart();
    void dayListAndCancel();

private:
    DatabaseHelper &helper() { return DatabaseHelper::instance(); }
    Database &db() { return helper().database(); }
    qint64 cita(const QString &dia, const QString &inicio, const QString &fin, qint64 mecanico = 0, qint64 moto = 0,
                const QString &folio = {});
    void agenda();
    QStringList folios(const Rows &rows);
    std::unique_ptr<TestEnv> m_env;
};

qint64 TestCatalogoCitas::cita(const QString &dia, const QString &inicio, const QString &fin, qint64 mecanico,
                               qint64 moto, const QString &folio)
{
    Row row{{u"cliente_id"_s, 1},
            {u"cliente_nombre"_s, u"Ana"_s},
            {u"moto_modelo"_s, u"Moto"_s},
            {u"mecanico_nombre"_s, u"Taller General"_s},
            {u"fecha_cita"_s, dia},
            {u"hora_inicio"_s, inicio},
            {u"hora_fin"_s, fin},
            {u"tipo_servicio"_s, u"Mantenimiento preventivo"_s},
            {u"estado"_s, u"programada"_s}};
    if (mecanico > 0)
        row.insert(u"mecanico_id"_s, mecanico);
    if (moto > 0)
        row.insert(u"motocicleta_id"_s, moto);
    if (!folio.isEmpty())
        row.insert(u"folio"_s, folio);
    return helper().saveCitaServicio(row);
}

QStringList TestCatalogoCitas::folios(const Rows &rows)
{
    QStringList result;
    for (const Row &row : rows)
        result << rowText(row, u"folio"_s);
    return result;
}

void TestCatalogoCitas::folios()
{
    QCOMPARE(helper().getNextCitaFolio(), u"CITA-0001"_s);
    const qint64 primera = cita(u"2025-03-10"_s, u"09:00"_s, u"10:00"_s);
    const qint64 segunda = cita(u"2025-03-10"_s, u"10:00"_s, u"11:00"_s);
    helper().deleteCitaServicio(primera);
    helper().deleteCitaServicio(segunda);
    // Cancelled appointments keep their folios and still count.
    QCOMPARE(helper().getNextCitaFolio(), u"CITA-0003"_s);
    cita(u"2025-03-10"_s, u"12:00"_s, u"13:00"_s);
    // A folio given by hand is kept; numbering goes on from the highest.
    cita(u"2025-03-10"_s, u"14:00"_s, u"15:00"_s, 0, 0, u"CITA-0041"_s);
    cita(u"2025-03-10"_s, u"16:00"_s, u"17:00"_s);
    QCOMPARE(folios(helper().getCitasServicio(u"2025-03-10"_s)),
             (QStringList{u"CITA-0001"_s, u"CITA-0002"_s, u"CITA-0003"_s, u"CITA-0041"_s, u"CITA-0042"_s}));
}

void TestCatalogoCitas::staleFolioIsRenumbered()
{
    cita(u"2025-03-10"_s, u"09:00"_s, u"10:00"_s);
    const QString leido = helper().getNextCitaFolio();
    // Another save takes the folio between the form's read and its save.
    cita(u"2025-03-10"_s, u"10:00"_s, u"11:00"_s);
    const qint64 id = cita(u"2025-03-10"_s, u"11:00"_s, u"12:00"_s, 0, 0, leido);
    QCOMPARE(db().scalar(u"SELECT folio FROM citas_servicio WHERE id = ?"_s, {id}).toString(), u"CITA-0003"_s);
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM citas_servicio"_s).toInt(), 3);
}

void TestCatalogoCitas::agenda()
{
    cita(u"2025-03-10"_s, u"09:00"_s, u"10:00"_s, 1, 10, u"CITA-A"_s);
    cita(u"2025-03-10"_s, u"10:00"_s, u"11:00"_s, 1, 11, u"CITA-B"_s);
    const qint64 cancelada = cita(u"2025-03-10"_s, u"10:30"_s, u"11:30"_s, 2, 12, u"CITA-C"_s);
    helper().deleteCitaServicio(cancelada);
    cita(u"2025-03-10"_s, u"23:30"_s, u"00:30"_s, 3, 13, u"CITA-D"_s);  // runs past midnight
    cita(u"2025-03-11"_s, u"00:15"_s, u"01:00"_s, 4, 14, u"CITA-E"_s);
    cita(u"2025-03-09"_s, u"09:00"_s, u"12:00"_s, 1, 10, u"CITA-F"_s);  // another day
}

void TestCatalogoCitas::overlap_data()
{
    QTest::addColumn<QString>("dia");
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<QString>("fin");
    QTest::addColumn<qint64>("mecanico");
    QTest::addColumn<qint64>("moto");
    QTest::addColumn<QString>("excluir");  // folio of the appointment being edited
    QTest::addColumn<QStringList>("choques");
    const QString lunes = u"2025-03-10"_s;
    const QString martes = u"2025-03-11"_s;
    QTest::newRow("tocar no encima") << lunes << u"10:00"_s << u"11:00"_s << qint64(1) << qint64(0) << QString()
                                     << QStringList{u"CITA-B"_s};
    QTest::newRow("cancelada nunca") << lunes << u"10:30"_s << u"11:30"_s << qint64(2) << qint64(0) << QString()
                                     << QStringList{};
    QTest::newRow("no choca consigo") << lunes << u"10:00"_s << u"11:00"_s << qint64(1) << qint64(0)
                                      << u"CITA-B"_s << QStringList{};
    QTest::newRow("la moto con otro mecánico") << lunes << u"09:30"_s << u"09:45"_s << qint64(7) << qint64(10)
                                               << QString() << QStringList{u"CITA-A"_s};
    QTest::newRow("otro mecánico y otra moto") << lunes << u"09:30"_s << u"10:30"_s << qint64(7) << qint64(70)
                                               << QString() << QStringList{};
    QTest::newRow("sin mecánico ni moto") << lunes << u"09:30"_s << u"10:30"_s << qint64(0) << qint64(0)
                                          << QString() << QStringList{u"CITA-A"_s, u"CITA-B"_s};
    QTest::newRow("planeada pasa medianoche") << lunes << u"23:45"_s << u"00:20"_s << qint64(0) << qint64(0)
                                              << QString() << QStringList{u"CITA-D"_s, u"CITA-E"_s};
    QTest::newRow("la de ayer sigue en curso") << martes << u"00:00"_s << u"00:10"_s << qint64(0) << qint64(0)
                                               << QString() << QStringList{u"CITA-D"_s};
    QTest::newRow("la de ayer ya terminó") << martes << u"00:30"_s << u"00:50"_s << qint64(0) << qint64(0)
                                           << QString() << QStringList{u"CITA-E"_s};
    QTest::newRow("la de mañana no llega") << lunes << u"22:00"_s << u"23:00"_s << qint64(0) << qint64(0)
                                           << QString() << QStringList{};
}

void TestCatalogoCitas::overlap()
{
    QFETCH(QString, dia);
    QFETCH(QString, inicio);
    QFETCH(QString, fin);
    QFETCH(qint64, mecanico);
    QFETCH(qint64, moto);
    QFETCH(QString, excluir);
    QFETCH(QStringList, choques);
    agenda();
    const qint64 excluirId =
        excluir.isEmpty() ? 0 : db().scalar(u"SELECT id FROM citas_servicio WHERE folio = ?"_s, {excluir}).toLongLong();
    const Rows rows = helper().verificarConflictoCita(
        {.excluirId = excluirId, .dia = dia, .horaInicio = inicio, .horaFin = fin, .mecanicoId = mecanico,
         .motocicletaId = moto});
    QCOMPARE(folios(rows), choques);
}

void TestCatalogoCitas::endMustFollowStart_data()
{
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<QString>("fin");
    QTest::addColumn<QVariant>("duracion");
    QTest::addColumn<bool>("guardada");
    QTest::newRow("normal") << u"09:00"_s << u"10:00"_s << QVariant(60) << true;
    QTest::newRow("pasa medianoche") << u"23:30"_s << u"00:30"_s << QVariant(60) << true;
    QTest::newRow("sin duración") << u"09:00"_s << u"09:45"_s << QVariant() << true;
    QTest::newRow("fin igual al inicio") << u"09:00"_s << u"09:00"_s << QVariant(60) << false;
    QTest::newRow("duración cero") << u"09:00"_s << u"10:00"_s << QVariant(0) << false;
    QTest::newRow("hora ilegible") << u"9h"_s << u"10:00"_s << QVariant(60) << false;
    QTest::newRow("hora fuera de rango") << u"24:00"_s << u"10:00"_s << QVariant(60) << false;
}

void TestCatalogoCitas::endMustFollowStart()
{
    QFETCH(QString, inicio);
    QFETCH(QString, fin);
    QFETCH(QVariant, duracion);
    QFETCH(bool, guardada);
    Row row{{u"cliente_id"_s, 1}, {u"cliente_nombre"_s, u"Ana"_s}, {u"fecha_cita"_s, u"2025-03-10"_s},
            {u"hora_inicio"_s, inicio}, {u"hora_fin"_s, fin}, {u"tipo_servicio"_s, u"Otro servicio"_s},
            {u"duracion_minutos"_s, duracion}};
    if (guardada) {
        const qint64 id = helper().saveCitaServicio(row);
        QCOMPARE(db().scalar(u"SELECT hora_fin FROM citas_servicio WHERE id = ?"_s, {id}).toString(), fin);
        // An edit is checked against the stored times it does not carry.
        QVERIFY_THROWS_EXCEPTION(RechazoCatalogo,
                                 helper().saveCitaServicio({{u"id"_s, id}, {u"hora_fin"_s, inicio}}));
        QCOMPARE(db().scalar(u"SELECT hora_fin FROM citas_servicio WHERE id = ?"_s, {id}).toString(), fin);
        return;
    }
    QVERIFY_THROWS_EXCEPTION(RechazoCatalogo, helper().saveCitaServicio(row));
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM citas_servicio"_s).toInt(), 0);
}

void TestCatalogoCitas::dayListAndCancel()
{
    const qint64 tarde = cita(u"2025-03-10"_s, u"16:00"_s, u"17:00"_s);
    cita(u"2025-03-10"_s, u"09:00"_s, u"10:00"_s);
    cita(u"2025-03-08"_s, u"12:00"_s, u"13:00"_s);
    db().execute(u"UPDATE citas_servicio SET estado = 'Programada' WHERE id = ?"_s, {tarde});
    QCOMPARE(folios(helper().getCitasServicio(u"2025-03-10"_s)), (QStringList{u"CITA-0002"_s, u"CITA-0001"_s}));
    QCOMPARE(folios(helper().getCitasServicio({}, u"Todas"_s)),
             (QStringList{u"CITA-0003"_s, u"CITA-0002"_s, u"CITA-0001"_s}));
    QCOMPARE(helper().getCitasServicio({}, u"PROGRAMADA"_s).size(), 3);

    Clock::advance(60'000);
    helper().saveCitaServicio({{u"id"_s, tarde}, {u"motivo"_s, u"Ruido en frenos"_s}});
    const Row editada = helper().getCitasServicio(u"2025-03-10"_s).value(1);
    QCOMPARE(rowText(editada, u"motivo"_s), u"Ruido en frenos"_s);
    QCOMPARE(rowText(editada, u"updated_at"_s), u"2025-03-09T10:31:00.000"_s);
    QCOMPARE(rowText(editada, u"created_at"_s), u"2025-03-09T10:30:00.000"_s);

    helper().deleteCitaServicio(tarde);
    QCOMPARE(helper().getCitasServicio(u"2025-03-10"_s).size(), 2);
    QCOMPARE(folios(helper().getCitasServicio(u"2025-03-10"_s, u"cancelada"_s)), QStringList{u"CITA-0001"_s});
    QCOMPARE(helper().getCitasServicio(u"2025-03-10"_s, u"programada"_s).size(), 1);
}

QTEST_GUILESS_MAIN(TestCatalogoCitas)
#include "test_catalogo_citas.moc"
