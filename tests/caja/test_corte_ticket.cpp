/*
 * Renders cash-cut tickets to PDF, reads the PDF back and checks the text of its first page, so
 * wording, money format and optional sections are tested as printed. Most tests start from the row
 * of corte(), change a few columns through con(), turn it into ticket data with deCorte() and hand
 * the result of pdf() to leer(). The pre-cut test takes its figures from the test database
 * instead, and the printing test goes through fake plug-ins. A new TestEnv is built before each
 * run, so stored settings and fakes are set up inside the test that needs them.
 */
#include "caja_fixture.h"
#include "documentos/lectura_pdf.h"
#include "features/tienda_pos/services/corte_ticket.h"
#include "pdf/documento_pdf.h"
#include "support/fakes/fake_plugins.h"
#include "support/test_env.h"
#include "utils/app_paths.h"
#include "utils/clock.h"

#include <QDir>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Settings for the ticket's heading. The name is in mixed case while the tests look for MOTOS
// RAVELTO, so the capitals must come from the ticket code.
Row configuracion()
{
    return Row{{u"nombre_negocio"_s, u"Motos Ravelto"_s},
               {u"rfc"_s, u"RAV010203AB1"_s},
               {u"direccion"_s, u"Av. Juárez 12, Centro, Guadalajara"_s}};
}

// A cut closed on 5 March 2025 at 18:30 with workshop money and a note.
Row corte()
{
    // The figures agree with one another and several tests rely on it: 500 + 1200 + 300 - 400 =
    // 1600 expected, 1612.50 counted, 12.50 over. Sales are 1200 + 200 + 50 = 1450 and workshop
    // money 300 + 120 + 80 = 500, together the $1,950.00 of the grand total. Changing the expected
    // cash alone brings up the credit line.
    return Row{{u"id"_s, 12},
               {u"folio"_s, u"CORTE-20250305-183000"_s},
               {u"fecha_cierre"_s, u"2025-03-05T18:30:00.000"_s},
               {u"usuario"_s, u"Cajero Principal"_s},
               {u"entradas_efectivo"_s, 500.0},
               {u"ventas_efectivo"_s, 1200.0},
               {u"taller_efectivo"_s, 300.0},
               {u"salidas_efectivo"_s, 400.0},
               {u"efectivo_esperado"_s, 1600.0},
               {u"efectivo_real"_s, 1612.5},
               {u"diferencia"_s, 12.5},
               {u"total_ventas"_s, 1450.0},
               {u"ventas_tarjeta"_s, 200.0},
               {u"ventas_transferencia"_s, 50.0},
               {u"total_taller"_s, 500.0},
               {u"taller_tarjeta"_s, 120.0},
               {u"taller_transferencia"_s, 80.0},
               {u"observaciones"_s, u"Retiro parcial para depósito"_s}};
}

// Lays the changes over a copy of the base row. An invalid QVariant removes the key, as if the
// column were missing; a null QString is still a valid QVariant, so it stays in the row as an
// empty value.
Row con(Row base, const Row &cambios)
{
    for (auto it = cambios.cbegin(); it != cambios.cend(); ++it) {
        if (it.value().isValid())
            base.insert(it.key(), it.value());
        else
            base.remove(it.key());
    }
    return base;
}

// The page count covers the whole document, but the size (in points) and the text are those of the
// first page.
struct Leido {
    int paginas = 0;
    QSizeF tamano;
    QString texto;
};

// The ticket read back as a reader would; a PDF that does not read fails the test instead
// of reading as a page with no text, which every "not printed" check would pass.
Leido leer(const QByteArray &pdf, const QString &nombre = {})
{
    const PdfLeido l = leerPdf(pdf, 6); // 6 pixels per point, for a person to look at
    if (!l.listo || l.paginas() == 0) {
        // QVERIFY returns without a value, which does not fit a function with a result, so the
        // failure is recorded directly. qFail does not stop the caller: it goes on with zero pages
        // and empty text, and the test stays failed whatever it checks next.
        QTest::qFail("the ticket's PDF does not read", __FILE__, __LINE__);
        return {};
    }
    Leido leido{l.paginas(), l.tamanos.constFirst(), l.textos.constFirst()};
    // A picture is written just for calls that give a name; the table tests give none, so their
    // rows do not overwrite one another's image.
    if (!nombre.isEmpty()) {
        const QString carpeta = QStringLiteral(RAVELTO_BUILD_DIR "/screenshots");
        QDir().mkpath(carpeta);
        l.imagenes.constFirst().save(carpeta + u"/corte_ticket_"_s + nombre + u".png"_s);
    }
    return leido;
}

} // namespace

class TestCorteTicket : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs init() and cleanup() around each data row too, so every row gets its own
    // TestEnv. The _data functions run before init() and cannot count on that environment.
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        AppPaths::setAssetsDir(QStringLiteral(RAVELTO_DATA_DIR));
    }
    void cleanup() { m_env.reset(); }

    void ticketDeCorte();
    void preCorte();
    void diferencia_data();
    void diferencia();
    void seccionesOpcionales_data();
    void seccionesOpcionales();
    void abonosDeCreditoCuadranElBalance();
    void nombreDelTrabajo_data();
    void nombreDelTrabajo();
    void imprimeConElDialogo_data();
    void imprimeConElDialogo();

private:
    std::unique_ptr<TestEnv> m_env;
};

// The Z ticket of a stored cut: its own figures and closing time, on a 58 mm page.
void TestCorteTicket::ticketDeCorte()
{
    const Leido l = leer(CorteTicket::pdf(CorteTicket::deCorte(corte()), configuracion()), u"corte"_s);
    QCOMPARE(l.paginas, 1);
    // 58 mm is 58 / 25.4 * 72 = 164.41 points; the tolerance takes up the rounding.
    QVERIFY2(qAbs(l.tamano.width() - 164.41) < 0.01, qPrintable(QString::number(l.tamano.width())));
    // Labels and amounts are separate entries because each string is looked up on its own in the
    // page text. On a miss the message shows the whole text that was read.
    for (const QString &t : {u"MOTOS RAVELTO"_s,
                             u"RFC: RAV010203AB1"_s,
                             u"Av. Juárez 12, Centro, Guadalajara"_s,
                             u"CORTE DE CAJA Z (CIERRE)"_s,
                             u"Folio: CORTE-20250305-183000"_s,
                             u"Fecha/Hora: 05/03/2025 18:30"_s,
                             u"Atendió: Cajero Principal"_s,
                             u"BALANCE DE EFECTIVO:"_s,
                             u"(+) Fondo / Entradas:"_s,
                             u"$500.00"_s,
                             u"(+) Ventas Efectivo:"_s,
                             u"$1,200.00"_s,
                             u"(+) Taller Efectivo:"_s,
                             u"$300.00"_s,
                             u"(-) Salidas / Gastos:"_s,
                             u"$400.00"_s,
                             u"EFECTIVO ESPERADO:"_s,
                             u"$1,600.00"_s,
                             u"EFECTIVO CONTADO:"_s,
                             u"$1,612.50"_s,
                             u"DIFERENCIA:"_s,
                             u"+$12.50 (SOBRANTE)"_s,
                             u"VENTAS MOSTRADOR:"_s,
                             u"Total Mostrador:"_s,
                             u"$1,450.00"_s,
                             u"COBROS TALLER / OT:"_s,
                             u"Total Taller:"_s,
                             u"GRAN TOTAL COBRADO:"_s,
                             u"$1,950.00"_s,
                             u"Notas: Retiro parcial para depósito"_s,
                             QString(23, u'_'),
                             u"Firma Cajero / Supervisor"_s})
        QVERIFY2(l.texto.contains(t), qPrintable(t + u" in:\n"_s + l.texto));
    // The four cash lines already add up to the expected 1600, so nothing is left over for a
    // credit line.
    QVERIFY(!l.texto.contains(u"Abonos Crédito"_s));
}

// The live figures with the dialog's counted cash, without closing anything.
void TestCorteTicket::preCorte()
{
    CajaPrueba::diaCompleto();
    const Row resumen = DatabaseHelper::instance().caja().getResumenTurnoActual();
    // No difference is passed in: it comes from the counted cash and the summary's expected cash,
    // 1740 - 1750 = -10. The blanks around the note have to be trimmed for "Notas: Conteo de media
    // tarde" to match.
    const CorteTicket::Datos datos =
        CorteTicket::dePreCorte(resumen, 1740.0, u"  Conteo de media tarde  "_s, Clock::now());
    const Leido l = leer(CorteTicket::pdf(datos, configuracion()), u"precorte"_s);
    // The date is fixed text, so this relies on Clock::now() giving the test's 9 March 2025,
    // 10:30, and not the machine's time.
    for (const QString &t : {u"PRE-CORTE DE CAJA (AUDITORÍA)"_s, u"Folio: PRE-CORTE"_s,
                             u"Fecha/Hora: 09/03/2025 10:30"_s, u"Atendió: Cajero Actual"_s, u"$1,750.00"_s,
                             u"$1,740.00"_s, u"-$10.00 (FALTANTE)"_s, u"Notas: Conteo de media tarde"_s})
        QVERIFY2(l.texto.contains(t), qPrintable(t + u" in:\n"_s + l.texto));
    QCOMPARE(datos.diferencia, -10.0);
    // Reading the summary and making the ticket must leave the table of cuts empty.
    QCOMPARE(DatabaseHelper::instance().database().scalar(u"SELECT COUNT(*) FROM cortes_caja"_s).toInt(), 0);
}

void TestCorteTicket::diferencia_data()
{
    QTest::addColumn<double>("diferencia");
    QTest::addColumn<QString>("texto");
    // Less than a cent counts as exact, and the limit itself does not: 0.004 gives EXACTO, while
    // 0.01 and -0.01 already print a sign and a word. The sign goes before the currency mark.
    QTest::newRow("below a cent") << 0.004 << u"EXACTO ($0.00)"_s;
    QTest::newRow("a cent over") << 0.01 << u"+$0.01 (SOBRANTE)"_s;
    QTest::newRow("a cent short") << -0.01 << u"-$0.01 (FALTANTE)"_s;
    QTest::newRow("over") << 12.5 << u"+$12.50 (SOBRANTE)"_s;
    QTest::newRow("short") << -25.0 << u"-$25.00 (FALTANTE)"_s;
}

void TestCorteTicket::diferencia()
{
    QFETCH(double, diferencia);
    QFETCH(QString, texto);
    // The difference is the one column replaced; expected and counted cash stay at 1600 and
    // 1612.50. The ticket must print the stored value, since a recalculated one would read +$12.50
    // in the -25.00 row too.
    const Leido l =
        leer(CorteTicket::pdf(CorteTicket::deCorte(con(corte(), {{u"diferencia"_s, diferencia}})), configuracion()));
    QVERIFY2(l.texto.contains(texto), qPrintable(l.texto));
}

void TestCorteTicket::seccionesOpcionales_data()
{
    QTest::addColumn<Row>("cambiosCorte");
    QTest::addColumn<Row>("configuracion");
    QTest::addColumn<QStringList>("presentes");
    QTest::addColumn<QStringList>("ausentes");

    // taller_efectivo stays at 300 here, so it is the workshop total that decides whether the
    // section appears.
    QTest::newRow("no workshop money: no workshop section")
        << Row{{u"total_taller"_s, 0.0}} << configuracion() << QStringList{u"$1,450.00"_s}
        << QStringList{u"COBROS TALLER"_s, u"Total Taller:"_s};
    QTest::newRow("no note") << Row{{u"observaciones"_s, QVariant()}} << configuracion() << QStringList{}
                             << QStringList{u"Notas:"_s};
    // The name key is missing altogether, while rfc and direccion are present but null. The name
    // falls back to a text with RAVELTO in it; the other two lose their lines.
    QTest::newRow("settings without name, RFC or address")
        << Row{} << Row{{u"rfc"_s, QString()}, {u"direccion"_s, QString()}} << QStringList{u"RAVELTO"_s}
        << QStringList{u"RFC:"_s, u"Juárez"_s};
    // con() drops both keys, and the ticket must put general words in their place. The absent text
    // shows that nothing of the fixture's folio is left.
    QTest::newRow("a restored cut without folio or cashier")
        << Row{{u"folio"_s, QVariant()}, {u"usuario"_s, QVariant()}} << configuracion()
        << QStringList{u"Folio: CORTE"_s, u"Atendió: Cajero"_s} << QStringList{u"CORTE-2025"_s};
    // 09/03/2025 is the test clock's day, as in preCorte(), so its absence shows that an
    // unreadable time is not replaced by the current one.
    QTest::newRow("a closing time that is no date is printed as stored")
        << Row{{u"fecha_cierre"_s, u"ayer por la tarde"_s}} << configuracion()
        << QStringList{u"Fecha/Hora: ayer por la tarde"_s} << QStringList{u"09/03/2025"_s};
    QTest::newRow("a missing closing time is a dash, never today")
        << Row{{u"fecha_cierre"_s, QVariant()}} << configuracion() << QStringList{u"Fecha/Hora: —"_s}
        << QStringList{u"09/03/2025"_s};
}

void TestCorteTicket::seccionesOpcionales()
{
    QFETCH(Row, cambiosCorte);
    // This local hides the helper function of the same name for the rest of the test, so
    // configuracion below means the data row's settings.
    QFETCH(Row, configuracion);
    QFETCH(QStringList, presentes);
    QFETCH(QStringList, ausentes);
    const Leido l = leer(CorteTicket::pdf(CorteTicket::deCorte(con(corte(), cambiosCorte)), configuracion));
    for (const QString &t : std::as_const(presentes))
        QVERIFY2(l.texto.contains(t), qPrintable(t + u" in:\n"_s + l.texto));
    for (const QString &t : std::as_const(ausentes))
        QVERIFY2(!l.texto.contains(t), qPrintable(t + u" in:\n"_s + l.texto));
}

// Cash paid on credit accounts is in the expected cash; its own line makes the balance add up.
void TestCorteTicket::abonosDeCreditoCuadranElBalance()
{
    // The cash lines still give 1600, so the ticket has to derive the credit payments as the
    // remainder, 1750 - 1600 = 150. No column of the row holds that amount.
    const Leido l =
        leer(CorteTicket::pdf(CorteTicket::deCorte(con(corte(), {{u"efectivo_esperado"_s, 1750.0}})), configuracion()));
    QVERIFY2(l.texto.contains(u"(+) Abonos Crédito Efvo:"_s), qPrintable(l.texto));
    QVERIFY(l.texto.contains(u"$150.00"_s));
}

void TestCorteTicket::nombreDelTrabajo_data()
{
    QTest::addColumn<bool>("preCorte");
    QTest::addColumn<QString>("nombre");
    QTest::newRow("cut") << false << u"CORTE-20250305-183000_05_03_2025_18_30.pdf"_s;
    QTest::newRow("pre-cut") << true << u"PRE-CORTE_09_03_2025_10_30.pdf"_s;
}

// The date's slashes, blank and colon would break a file or job name.
void TestCorteTicket::nombreDelTrabajo()
{
    QFETCH(bool, preCorte);
    QFETCH(QString, nombre);
    // An empty summary is enough for the pre-cut, as its expected name holds just the fixed folio
    // and the clock's time. For the cut, 05/03/2025 18:30 becomes 05_03_2025_18_30.
    const CorteTicket::Datos datos =
        preCorte ? CorteTicket::dePreCorte(Row{}, 0, {}, Clock::now()) : CorteTicket::deCorte(corte());
    QCOMPARE(CorteTicket::nombreTrabajo(datos), nombre);
}

void TestCorteTicket::imprimeConElDialogo_data()
{
    QTest::addColumn<bool>("acepta");
    QTest::addColumn<bool>("sinPlugin");
    QTest::newRow("printed") << true << false;
    QTest::newRow("cancelled") << false << false;
    // A cancel is a successful call whose value is false; a missing plug-in is a failed call, with
    // ok false. acepta is false in both because neither leaves a job.
    QTest::newRow("no printing plug-in: a failure, not a cancel") << false << true;
}

// Always the print dialog, with the stored settings row and the sanitised job name.
void TestCorteTicket::imprimeConElDialogo()
{
    QFETCH(bool, acepta);
    QFETCH(bool, sinPlugin);
    // Has to be stored before printing: imprimir() receives the ticket data but no settings, and
    // the last check looks for this name in capitals.
    DatabaseHelper::instance().saveConfiguracion(Row{{u"nombre_negocio"_s, u"Taller Los Primos"_s}});
    FakePlugins fakes = installFakePlugins();
    fakes.printing->setDialogAccepts(acepta);
    if (sinPlugin)
        fakes.printing->setFailure(u"printing: no widget application"_s);
    QObject contexto;
    std::optional<PlatformResult<bool>> impreso;
    CorteTicket::imprimir(&contexto, CorteTicket::deCorte(corte()),
                          [&impreso](const PlatformResult<bool> &r) { impreso = r; });
    // Runs the event loop until the callback has filled impreso, and leaves the test on a timeout,
    // so the dereferences below have a value to read.
    QTRY_VERIFY(impreso.has_value());
    QCOMPARE(impreso->ok, !sinPlugin);
    QCOMPARE(impreso->ok && impreso->value, acepta);
    QCOMPARE(fakes.printing->jobs().size(), acepta ? 1 : 0);
    // The other rows recorded no job, and constFirst() needs a list that is not empty.
    if (!acepta)
        return;
    const FakePrintJob job = fakes.printing->jobs().constFirst();
    QVERIFY(job.viaDialog);
    QCOMPARE(job.jobName, u"CORTE-20250305-183000_05_03_2025_18_30.pdf"_s);
    QVERIFY(leer(job.pdf).texto.contains(u"TALLER LOS PRIMOS"_s));
}

QTEST_MAIN(TestCorteTicket)
#include "test_corte_ticket.moc"
