/*
 * Tests the workshop appointments through the real database: numbering, clashes between times, the
 * checks made on saving and editing, and the list of a day. The tests work on a TestEnv made anew
 * for each run, and fill the table either through saveCitaServicio, which checks the times, or by
 * plain SQL when they need a row that the save would refuse or alter. Clashes are then asked of
 * verificarConflictoCita and compared by folio. Times are "HH:mm" texts with the day stored apart,
 * so much of what is tested is how an end at or before the start is read: past midnight, a whole
 * day, or an error.
 */
#include "database/catalogo/catalogo_types.h"
#include "database/database_helper.h"
#include "database/taller/taller_db.h"
#include "support/test_env.h"
#include "utils/clock.h"

#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

class TestCatalogoCitas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init and cleanup around each data row too, so folios restart at CITA-0001 and
    // agenda() can insert the same folios again.
    void init() { m_env = std::make_unique<TestEnv>(); }
    // Destroys the old environment before the next init builds one; the assignment in init alone
    // would build the new one while the old still lived.
    void cleanup() { m_env.reset(); }

    void folios();
    void staleFolioIsRenumbered();
    void overlap_data();
    void overlap();
    void overlapReadsTheDuration_data();
    void overlapReadsTheDuration();
    void endMustFollowStart_data();
    void endMustFollowStart();
    void editChecksOnlyTheSchedule_data();
    void editChecksOnlyTheSchedule();
    void editOfAMissingRowChangesNothing();
    void dayListAndCancel();

private:
    DatabaseHelper &helper() { return DatabaseHelper::instance(); }
    Database &db() { return helper().database(); }
    qint64 cita(const QString &dia, const QString &inicio, const QString &fin, qint64 mecanico = 0, qint64 moto = 0,
                const QString &folio = {});
    void agenda();
    // Shares its name with the test slot above, but it takes an argument and is not a slot, so Qt
    // Test does not run it.
    QStringList folios(const Rows &rows);
    qint64 citaGuardada(const QString &folio, const QString &dia, const QString &inicio, const QString &fin,
                        const QVariant &duracion, qint64 mecanico);
    QString rechazo(const Row &cita);
    std::unique_ptr<TestEnv> m_env;
};

// Saves an appointment the normal way and returns its id. A mechanic or motorcycle of 0 and an
// empty folio are left out of the row, so the save sees them as not given and numbers the
// appointment itself. No duration is sent either, so it is worked out from the two times.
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
    return helper().taller().saveCitaServicio(row);
}

// Keeps the order of the rows, so comparing the result also checks how the query sorts.
QStringList TestCatalogoCitas::folios(const Rows &rows)
{
    QStringList result;
    for (const Row &row : rows)
        result << rowText(row, u"folio"_s);
    return result;
}

// A row written straight to the table, as older versions or a restored backup left it.
qint64 TestCatalogoCitas::citaGuardada(const QString &folio, const QString &dia, const QString &inicio,
                                       const QString &fin, const QVariant &duracion, qint64 mecanico)
{
    // Goes around the checks in saveCitaServicio, which would refuse an end that contradicts the
    // duration and would fill in a missing one.
    db().execute(u"INSERT INTO citas_servicio (folio, cliente_id, cliente_nombre, fecha_cita, hora_inicio, hora_fin, "
                 "duracion_minutos, tipo_servicio, estado, mecanico_id) VALUES (?, 1, 'Ana', ?, ?, ?, ?, 'Otro', "
                 "'programada', ?)"_s,
                 {folio, dia, inicio, fin, duracion, mecanico});
    // The id is looked up by folio, so the caller must pass one that is not yet in the table.
    return db().scalar(u"SELECT id FROM citas_servicio WHERE folio = ?"_s, {folio}).toLongLong();
}

// The refusal's message, or "" when the save went through.
QString TestCatalogoCitas::rechazo(const Row &cita)
{
    // Turns a RechazoCatalogo into its text so that a table can hold accepted and refused cases
    // side by side. Other kinds of exception pass through to the test.
    try {
        helper().taller().saveCitaServicio(cita);
    } catch (const RechazoCatalogo &error) {
        return error.message();
    }
    return {};
}

void TestCatalogoCitas::folios()
{
    // An empty table starts the numbering at 1.
    QCOMPARE(helper().taller().getNextCitaFolio(), u"CITA-0001"_s);
    const qint64 primera = cita(u"2025-03-10"_s, u"09:00"_s, u"10:00"_s);
    const qint64 segunda = cita(u"2025-03-10"_s, u"10:00"_s, u"11:00"_s);
    helper().taller().deleteCitaServicio(primera);
    helper().taller().deleteCitaServicio(segunda);
    // Cancelled appointments keep their folios and still count.
    QCOMPARE(helper().taller().getNextCitaFolio(), u"CITA-0003"_s);
    cita(u"2025-03-10"_s, u"12:00"_s, u"13:00"_s);
    // A folio given by hand is kept; numbering goes on from the highest.
    cita(u"2025-03-10"_s, u"14:00"_s, u"15:00"_s, 0, 0, u"CITA-0041"_s);
    // The highest folio is now 41, so this one becomes CITA-0042 and the gap from 4 to 40 is not
    // filled.
    cita(u"2025-03-10"_s, u"16:00"_s, u"17:00"_s);
    // Without a state filter the day still lists the two cancelled appointments.
    QCOMPARE(folios(helper().taller().getCitasServicio(u"2025-03-10"_s)),
             (QStringList{u"CITA-0001"_s, u"CITA-0002"_s, u"CITA-0003"_s, u"CITA-0041"_s, u"CITA-0042"_s}));
}

void TestCatalogoCitas::staleFolioIsRenumbered()
{
    cita(u"2025-03-10"_s, u"09:00"_s, u"10:00"_s);
    // This reads CITA-0002 but reserves nothing, so the save that follows takes the same number.
    const QString leido = helper().taller().getNextCitaFolio();
    // Another save takes the folio between the form's read and its save.
    cita(u"2025-03-10"_s, u"10:00"_s, u"11:00"_s);
    // The folio arrives already in use. It is replaced by the next free one rather than refused,
    // and neither of the earlier rows is overwritten.
    const qint64 id = cita(u"2025-03-10"_s, u"11:00"_s, u"12:00"_s, 0, 0, leido);
    QCOMPARE(db().scalar(u"SELECT folio FROM citas_servicio WHERE id = ?"_s, {id}).toString(), u"CITA-0003"_s);
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM citas_servicio"_s).toInt(), 3);
}

// The calendar for overlap(): mechanic 1 has two appointments back to back on Monday, mechanic 2 a
// cancelled one, and D and E lie around midnight into Tuesday. Folios are given by hand so that
// the expected lists can name them.
void TestCatalogoCitas::agenda()
{
    cita(u"2025-03-10"_s, u"09:00"_s, u"10:00"_s, 1, 10, u"CITA-A"_s);
    cita(u"2025-03-10"_s, u"10:00"_s, u"11:00"_s, 1, 11, u"CITA-B"_s);
    const qint64 cancelada = cita(u"2025-03-10"_s, u"10:30"_s, u"11:30"_s, 2, 12, u"CITA-C"_s);
    helper().taller().deleteCitaServicio(cancelada);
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
    // CITA-A ends at 10:00, just when this one starts, and does not clash: an end is not part of
    // the time taken.
    QTest::newRow("tocar no encima") << lunes << u"10:00"_s << u"11:00"_s << qint64(1) << qint64(0) << QString()
                                     << QStringList{u"CITA-B"_s};
    QTest::newRow("cancelada nunca") << lunes << u"10:30"_s << u"11:30"_s << qint64(2) << qint64(0) << QString()
                                     << QStringList{};
    // The appointment being edited is left out, otherwise saving it at its own time would always
    // clash.
    QTest::newRow("no choca consigo") << lunes << u"10:00"_s << u"11:00"_s << qint64(1) << qint64(0)
                                      << u"CITA-B"_s << QStringList{};
    // The same motorcycle is enough for a clash, even though mechanic 7 has nothing that day.
    QTest::newRow("la moto con otro mecánico") << lunes << u"09:30"_s << u"09:45"_s << qint64(7) << qint64(10)
                                               << QString() << QStringList{u"CITA-A"_s};
    QTest::newRow("otro mecánico y otra moto") << lunes << u"09:30"_s << u"10:30"_s << qint64(7) << qint64(70)
                                               << QString() << QStringList{};
    // With neither mechanic nor motorcycle given, the time is checked against everybody's
    // appointments.
    QTest::newRow("sin mecánico ni moto") << lunes << u"09:30"_s << u"10:30"_s << qint64(0) << qint64(0)
                                          << QString() << QStringList{u"CITA-A"_s, u"CITA-B"_s};
    // An end of 00:20 after a start of 23:45 falls on Tuesday, so the search must reach E, stored
    // under the next day, as well as D.
    QTest::newRow("planeada pasa medianoche") << lunes << u"23:45"_s << u"00:20"_s << qint64(0) << qint64(0)
                                              << QString() << QStringList{u"CITA-D"_s, u"CITA-E"_s};
    // D is stored under Monday but lasts until Tuesday 00:30, so the day before has to be searched
    // too. E starts at 00:15, after this one ends.
    QTest::newRow("la de ayer sigue en curso") << martes << u"00:00"_s << u"00:10"_s << qint64(0) << qint64(0)
                                               << QString() << QStringList{u"CITA-D"_s};
    // D ends exactly at 00:30 and is over; E runs until 01:00 and still clashes.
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
    // Ids exist only once agenda() has run, so the table names the excluded appointment by folio.
    // An id of 0 excludes nothing.
    const qint64 excluirId =
        excluir.isEmpty() ? 0 : db().scalar(u"SELECT id FROM citas_servicio WHERE folio = ?"_s, {excluir}).toLongLong();
    // No duration is passed here, so the length of the planned appointment comes from its two
    // times.
    const Rows rows = helper().taller().verificarConflictoCita(
        {.excluirId = excluirId, .dia = dia, .horaInicio = inicio, .horaFin = fin, .mecanicoId = mecanico,
         .motocicletaId = moto});
    QCOMPARE(folios(rows), choques);
}

void TestCatalogoCitas::overlapReadsTheDuration_data()
{
    QTest::addColumn<QString>("dia");
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<QString>("fin");
    QTest::addColumn<int>("duracion");
    QTest::addColumn<qint64>("mecanico");
    QTest::addColumn<QStringList>("choques");
    const QString lunes = u"2025-03-10"_s;
    const QString martes = u"2025-03-11"_s;
    const QString miercoles = u"2025-03-12"_s;
    // Mechanic 5: an old 10:00-09:00 row of 60 minutes; 6: a whole day from Tuesday 08:00;
    // 7: an old 22:00-01:00 row with no duration.
    QTest::newRow("la duración decide un fin anterior") << lunes << u"10:30"_s << u"10:45"_s << 0 << qint64(5)
                                                       << QStringList{u"CITA-L"_s};
    // Reading 09:00 as the next morning would keep mechanic 5 busy until Tuesday and clash here.
    QTest::newRow("y no ocupa el resto del día") << lunes << u"14:00"_s << u"15:00"_s << 0 << qint64(5)
                                                 << QStringList{};
    QTest::newRow("día completo, la misma tarde") << martes << u"20:00"_s << u"21:00"_s << 0 << qint64(6)
                                                  << QStringList{u"CITA-M"_s};
    // The whole day runs from Tuesday 08:00 to Wednesday 08:00, so it still clashes at 07:00 and,
    // in the next case, no longer at 08:00.
    QTest::newRow("día completo, la mañana siguiente") << miercoles << u"07:00"_s << u"07:30"_s << 0 << qint64(6)
                                                       << QStringList{u"CITA-M"_s};
    QTest::newRow("día completo ya terminó") << miercoles << u"08:00"_s << u"09:00"_s << 0 << qint64(6)
                                             << QStringList{};
    // Equal times with 1440 minutes mean a whole day: Monday 09:00 to Tuesday 09:00 reaches the
    // start of CITA-M at 08:00. The next case has the same times without a duration, takes no time
    // at all and clashes with nothing.
    QTest::newRow("planeada de 24 horas") << lunes << u"09:00"_s << u"09:00"_s << 24 * 60 << qint64(6)
                                          << QStringList{u"CITA-M"_s};
    QTest::newRow("planeada que no dura") << lunes << u"09:00"_s << u"09:00"_s << 0 << qint64(6) << QStringList{};
    // With no stored duration the times decide, and 22:00 to 01:00 is read as ending on Tuesday.
    QTest::newRow("vieja sin duración pasa medianoche") << martes << u"00:30"_s << u"00:45"_s << 0 << qint64(7)
                                                        << QStringList{u"CITA-N"_s};
}

void TestCatalogoCitas::overlapReadsTheDuration()
{
    QFETCH(QString, dia);
    QFETCH(QString, inicio);
    QFETCH(QString, fin);
    QFETCH(int, duracion);
    QFETCH(qint64, mecanico);
    QFETCH(QStringList, choques);
    // Both rows need plain SQL: the save would refuse the first, and would give the second a
    // duration, which this test needs to be missing.
    citaGuardada(u"CITA-L"_s, u"2025-03-10"_s, u"10:00"_s, u"09:00"_s, 60, 5);
    citaGuardada(u"CITA-N"_s, u"2025-03-10"_s, u"22:00"_s, u"01:00"_s, QVariant(), 7);
    Row diaCompleto{{u"cliente_id"_s, 1},          {u"cliente_nombre"_s, u"Ana"_s},  {u"folio"_s, u"CITA-M"_s},
                    {u"fecha_cita"_s, u"2025-03-11"_s}, {u"hora_inicio"_s, u"08:00"_s}, {u"hora_fin"_s, u"08:00"_s},
                    {u"duracion_minutos"_s, 24 * 60}, {u"tipo_servicio"_s, u"Restauración"_s}, {u"mecanico_id"_s, 6}};
    // This one goes through the normal save, which accepts equal times because the 1440 minutes
    // agree with them.
    helper().taller().saveCitaServicio(diaCompleto);
    const Rows rows = helper().taller().verificarConflictoCita(
        {.dia = dia, .horaInicio = inicio, .horaFin = fin, .mecanicoId = mecanico, .duracionMinutos = duracion});
    QCOMPARE(folios(rows), choques);
}

void TestCatalogoCitas::endMustFollowStart_data()
{
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<QString>("fin");
    QTest::addColumn<QVariant>("duracion");
    QTest::addColumn<bool>("guardada");
    QTest::addColumn<QString>("mensaje");  // the refusal's opening, or the stored duration
    const QString fijo = u"La hora de fin debe ser posterior a la hora de inicio."_s;
    const QString noCorresponde = u"La hora de fin no corresponde a la duración de la cita."_s;
    const QString invalido = u"El horario de la cita no es válido."_s;
    // A declared duration must lead from the start to the end on the clock, going past midnight if
    // need be: 10:00 plus 1380 minutes is 09:00 the next day.
    QTest::newRow("normal") << u"09:00"_s << u"10:00"_s << QVariant(60) << true << u"60"_s;
    QTest::newRow("pasa medianoche") << u"23:30"_s << u"00:30"_s << QVariant(60) << true << u"60"_s;
    QTest::newRow("23 horas declaradas") << u"10:00"_s << u"09:00"_s << QVariant(23 * 60) << true << u"1380"_s;
    QTest::newRow("día completo") << u"10:00"_s << u"10:00"_s << QVariant(24 * 60) << true << u"1440"_s;
    QTest::newRow("duración en texto") << u"09:00"_s << u"09:30"_s << QVariant(u" 30 "_s) << true << u"30"_s;
    QTest::newRow("sin duración") << u"09:00"_s << u"09:45"_s << QVariant() << true << u"45"_s;
    QTest::newRow("sin duración pasa medianoche") << u"23:30"_s << u"00:30"_s << QVariant() << true << u"60"_s;
    // Without a duration, an end before the start is taken as past midnight for up to 12 hours.
    // 20:00 to 08:00 is exactly 720 minutes and is stored; 08:01, further down, would be 721 and
    // is refused.
    QTest::newRow("sin duración, 12 horas tras medianoche") << u"20:00"_s << u"08:00"_s << QVariant() << true
                                                            << u"720"_s;
    QTest::newRow("fin igual al inicio") << u"09:00"_s << u"09:00"_s << QVariant(60) << false << noCorresponde;
    QTest::newRow("fin anterior de 60 minutos") << u"10:00"_s << u"09:00"_s << QVariant(60) << false << noCorresponde;
    QTest::newRow("duración distinta") << u"09:00"_s << u"10:00"_s << QVariant(90) << false << noCorresponde;
    // The fraction is not cut off: as 60 it would have matched the times and been saved.
    QTest::newRow("duración fraccionaria") << u"09:00"_s << u"10:00"_s << QVariant(60.5) << false << noCorresponde;
    // 1500 minutes from 10:00 also land on 11:00, a day later, so comparing clock times cannot
    // catch this and the 24-hour limit has to.
    QTest::newRow("más de un día") << u"10:00"_s << u"11:00"_s << QVariant(25 * 60) << false
                                   << u"Una cita no puede durar más de 24 horas."_s;
    // A zero that is sent is an error with its own message, unlike a missing duration, which is
    // worked out.
    QTest::newRow("duración cero") << u"09:00"_s << u"10:00"_s << QVariant(0) << false
                                   << u"La duración de la cita debe ser mayor a cero."_s;
    // Equal times get the plain message. The hint to give a duration is added when the end is
    // before the start.
    QTest::newRow("sin duración, fin igual") << u"09:00"_s << u"09:00"_s << QVariant() << false << fijo;
    const QString indicaDuracion = fijo + u" Si la cita termina después de medianoche, indica su duración."_s;
    QTest::newRow("sin duración, fin anterior") << u"10:00"_s << u"09:00"_s << QVariant() << false << indicaDuracion;
    QTest::newRow("sin duración, pasa de 12 horas") << u"20:00"_s << u"08:01"_s << QVariant() << false
                                                    << indicaDuracion;
    QTest::newRow("hora ilegible") << u"9h"_s << u"10:00"_s << QVariant(60) << false << invalido;
    QTest::newRow("hora fuera de rango") << u"24:00"_s << u"10:00"_s << QVariant(60) << false << invalido;
}

void TestCatalogoCitas::endMustFollowStart()
{
    QFETCH(QString, inicio);
    QFETCH(QString, fin);
    QFETCH(QVariant, duracion);
    QFETCH(bool, guardada);
    QFETCH(QString, mensaje);
    Row row{{u"cliente_id"_s, 1}, {u"cliente_nombre"_s, u"Ana"_s}, {u"fecha_cita"_s, u"2025-03-10"_s},
            {u"hora_inicio"_s, inicio}, {u"hora_fin"_s, fin}, {u"tipo_servicio"_s, u"Otro servicio"_s},
            {u"duracion_minutos"_s, duracion}};
    if (guardada) {
        const qint64 id = helper().taller().saveCitaServicio(row);
        QCOMPARE(db().scalar(u"SELECT hora_fin FROM citas_servicio WHERE id = ?"_s, {id}).toString(), fin);
        // A save without a duration stores the one its times give, not the column's default.
        QCOMPARE(db().scalar(u"SELECT duracion_minutos FROM citas_servicio WHERE id = ?"_s, {id}).toString(), mensaje);
        // An edit is checked against the stored times it does not carry.
        const QString otroFin = fin != inicio ? inicio : u"25:00"_s;
        // The edit carries just the new end. Setting it to the stored start leaves no time between
        // the two, so it is refused; a whole-day appointment already has equal times, so it gets
        // an unreadable hour instead.
        QVERIFY_THROWS_EXCEPTION(RechazoCatalogo,
                                 helper().taller().saveCitaServicio({{u"id"_s, id}, {u"hora_fin"_s, otroFin}}));
        // The refused edit must leave the stored end untouched.
        QCOMPARE(db().scalar(u"SELECT hora_fin FROM citas_servicio WHERE id = ?"_s, {id}).toString(), fin);
        return;
    }
    QCOMPARE(rechazo(row), mensaje);
    // A refused save leaves no row behind.
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM citas_servicio"_s).toInt(), 0);
}

void TestCatalogoCitas::editChecksOnlyTheSchedule_data()
{
    QTest::addColumn<bool>("vieja");  // the row with a start "9:00 AM" from old data
    QTest::addColumn<Row>("cambios");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<QString>("columna");  // a column to read back after an accepted edit
    QTest::addColumn<QString>("valor");
    const QString invalido = u"El horario de la cita no es válido."_s;
    // The start "9:00 AM" would not pass today's check, but an edit that leaves the times alone
    // must still go through.
    QTest::newRow("estado de una cita vieja") << true << Row{{u"estado"_s, u"confirmada"_s}} << QString()
                                              << u"estado"_s << u"confirmada"_s;
    QTest::newRow("mecánico de una cita vieja") << true << Row{{u"mecanico_id"_s, 3}} << QString() << u"mecanico_id"_s
                                                << u"3"_s;
    // The day can move without the old times being checked.
    QTest::newRow("otro día para una cita vieja") << true << Row{{u"fecha_cita"_s, u"2025-03-12"_s}} << QString()
                                                  << u"fecha_cita"_s << u"2025-03-12"_s;
    // A form sends back all its fields. The times equal the stored ones, so they do not count as a
    // change and the note is saved.
    QTest::newRow("formulario completo de una cita vieja")
        << true
        << Row{{u"fecha_cita"_s, u"2025-03-10"_s}, {u"hora_inicio"_s, u"9:00 AM"_s}, {u"hora_fin"_s, u"10:00 AM"_s},
               {u"duracion_minutos"_s, 60}, {u"notas"_s, u"Trae sus propias balatas"_s}}
        << QString() << u"notas"_s << u"Trae sus propias balatas"_s;
    // A new end has to be measured from the stored start, which cannot be read, so the edit is
    // refused until both times are replaced, as in the next case.
    QTest::newRow("fin de una cita vieja") << true << Row{{u"hora_fin"_s, u"10:00"_s}} << invalido << QString()
                                           << QString();
    // The stored 60 minutes give way to the 90 that the new times make.
    QTest::newRow("cita vieja corregida") << true << Row{{u"hora_inicio"_s, u"09:00"_s}, {u"hora_fin"_s, u"10:30"_s}}
                                          << QString() << u"duracion_minutos"_s << u"90"_s;
    QTest::newRow("día ilegible") << false << Row{{u"fecha_cita"_s, u"10/03/2025"_s}}
                                  << u"La fecha de la cita no es válida."_s << QString() << QString();
    // The other way round from a new time: the new duration is checked against the stored 09:00 to
    // 10:00.
    QTest::newRow("duración contra las horas guardadas") << false << Row{{u"duracion_minutos"_s, 90}}
                                                         << u"La hora de fin no corresponde a la duración de la cita."_s
                                                         << QString() << QString();
    // The stored 60 minutes are not held against the new end; 09:00 to 10:15 is stored as 75.
    QTest::newRow("horas nuevas sin duración") << false << Row{{u"hora_fin"_s, u"10:15"_s}} << QString()
                                               << u"duracion_minutos"_s << u"75"_s;
}

void TestCatalogoCitas::editChecksOnlyTheSchedule()
{
    QFETCH(bool, vieja);
    QFETCH(Row, cambios);
    QFETCH(QString, mensaje);
    QFETCH(QString, columna);
    QFETCH(QString, valor);
    // The plain row has to be written by cita, which stores a valid 09:00 to 10:00 with its 60
    // minutes.
    const qint64 id = vieja ? citaGuardada(u"CITA-V"_s, u"2025-03-10"_s, u"9:00 AM"_s, u"10:00 AM"_s, 60, 0)
                            : cita(u"2025-03-10"_s, u"09:00"_s, u"10:00"_s);
    const Row antes = helper().taller().getCitasServicio(u"2025-03-10"_s).value(0);
    // The id is what makes the save an edit instead of a new appointment.
    cambios.insert(u"id"_s, id);
    QCOMPARE(rechazo(cambios), mensaje);
    // An accepted edit is judged by one column. A refused one must leave the whole row equal to
    // the copy taken before, its updated_at included.
    const Row despues = db().rawQuery(u"SELECT * FROM citas_servicio WHERE id = ?"_s, {id}).value(0);
    if (mensaje.isEmpty())
        QCOMPARE(rowText(despues, columna), valor);
    else
        QCOMPARE(despues, antes);
}

void TestCatalogoCitas::editOfAMissingRowChangesNothing()
{
    cita(u"2025-03-10"_s, u"09:00"_s, u"10:00"_s);
    // An empty day lists the appointments of all days.
    const Rows antes = helper().taller().getCitasServicio({});
    // The edit is told as not found, never as saved.
    QVERIFY_THROWS_EXCEPTION(NoEncontrado, helper().taller().saveCitaServicio({{u"id"_s, 999}, {u"estado"_s, u"confirmada"_s}}));
    // This edit carries a time, so the schedule check might be reached first; the answer must
    // still be that the row does not exist.
    QVERIFY_THROWS_EXCEPTION(NoEncontrado, helper().taller().saveCitaServicio({{u"id"_s, 999}, {u"hora_fin"_s, u"08:00"_s}}));
    QCOMPARE(helper().taller().getCitasServicio({}), antes);
}

void TestCatalogoCitas::dayListAndCancel()
{
    const qint64 tarde = cita(u"2025-03-10"_s, u"16:00"_s, u"17:00"_s);
    cita(u"2025-03-10"_s, u"09:00"_s, u"10:00"_s);
    cita(u"2025-03-08"_s, u"12:00"_s, u"13:00"_s);
    // Written with a capital by plain SQL, so that the state filter below has to ignore case to
    // count 3.
    db().execute(u"UPDATE citas_servicio SET estado = 'Programada' WHERE id = ?"_s, {tarde});
    // A day is sorted by start time, not by folio: 09:00 was saved second and comes first.
    QCOMPARE(folios(helper().taller().getCitasServicio(u"2025-03-10"_s)), (QStringList{u"CITA-0002"_s, u"CITA-0001"_s}));
    // No day and "Todas" lift both filters. The order is by day and then by start, so the
    // appointment of the 8th leads although it was saved last.
    QCOMPARE(folios(helper().taller().getCitasServicio({}, u"Todas"_s)),
             (QStringList{u"CITA-0003"_s, u"CITA-0002"_s, u"CITA-0001"_s}));
    QCOMPARE(helper().taller().getCitasServicio({}, u"PROGRAMADA"_s).size(), 3);

    // One minute in milliseconds. The exact stamps below rely on a test clock that stands still
    // between calls, and show that an edit moves updated_at from 10:30 to 10:31 and leaves
    // created_at alone.
    Clock::advance(60'000);
    helper().taller().saveCitaServicio({{u"id"_s, tarde}, {u"motivo"_s, u"Ruido en frenos"_s}});
    // Position 1 is the 16:00 appointment, the later of the two that day.
    const Row editada = helper().taller().getCitasServicio(u"2025-03-10"_s).value(1);
    QCOMPARE(rowText(editada, u"motivo"_s), u"Ruido en frenos"_s);
    QCOMPARE(rowText(editada, u"updated_at"_s), u"2025-03-09T10:31:00.000"_s);
    QCOMPARE(rowText(editada, u"created_at"_s), u"2025-03-09T10:30:00.000"_s);

    // Cancelling changes the state and keeps the row: the day still lists 2, one under "cancelada"
    // and one under "programada".
    helper().taller().deleteCitaServicio(tarde);
    QCOMPARE(helper().taller().getCitasServicio(u"2025-03-10"_s).size(), 2);
    QCOMPARE(folios(helper().taller().getCitasServicio(u"2025-03-10"_s, u"cancelada"_s)), QStringList{u"CITA-0001"_s});
    QCOMPARE(helper().taller().getCitasServicio(u"2025-03-10"_s, u"programada"_s).size(), 1);
}

QTEST_GUILESS_MAIN(TestCatalogoCitas)
#include "test_catalogo_citas.moc"
