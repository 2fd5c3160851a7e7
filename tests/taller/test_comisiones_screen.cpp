/*
 * Drives the commissions screen through its widgets and compares the texts, cards and totals with
 * figures worked out by hand from seeded sales and orders. A test that needs data seeds the store
 * before building a Pantalla, because the first load happens while Pantalla is being built; period
 * chips then trigger further loads, while the group buttons filter what is already loaded.
 * Printing and WhatsApp end in the fakes held by m_e, where the tests read back the PDF and the
 * link.
 */
#include "features/comisiones/presentation/comisiones_screen.h"
#include "lectura_pdf.h"
#include "comisiones_prueba.h"
#include "support/fakes/fake_link_opener.h"
#include "support/fakes/fake_printing.h"
#include "theme/app_theme.h"
#include "widgets/app_bar.h"
#include "widgets/bottom_sheet.h"

#include <QPushButton>
#include <QToolButton>
#include <QUrl>

using namespace ComisionesPrueba;

class TestComisionesScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    // Qt Test calls init and cleanup around each data row too, not just each function. impresion
    // needs that: it expects exactly one print job in every one of its four rows.
    void init() { m_e.iniciar(); }
    void cleanup() { m_e.terminar(); }

    void totalesYTarjetas();
    void periodosYRecargas();
    void gruposSinRecargar();
    void accionesHabilitadas();
    void impresion_data();
    void impresion();
    void resumenPorWhatsApp();
    void cargaFallida();
    void sinColaboradores();
    void capturaAngosta();

private:
    Entorno m_e;
};

void TestComisionesScreen::totalesYTarjetas()
{
    tiendaConComisiones();
    Pantalla p;
    QCOMPARE(p.screen->findChild<AppBar *>()->title(), u"Comisiones y Productividad"_s);
    QCOMPARE(p.periodoActivo(), u"Período activo: 01/03/2025 al 15/03/2025"_s);
    QVERIFY(p.screen->findChild<QPushButton *>(u"chip_quincena"_s)->isChecked());
    // 130 + 187.50 + 72.52 + 4.00; 1,300 + 1,500; 1,450.40 + 200.
    QCOMPARE(p.kpi(u"kpiTotalComisiones"_s), u"$394.02"_s);
    QCOMPARE(p.kpi(u"kpiTotalComisiones"_s, u"subtitulo"_s), u"A pagar en el período"_s);
    QCOMPARE(p.kpi(u"kpiManoObra"_s), u"$2,800.00"_s);
    QCOMPARE(p.kpi(u"kpiManoObra"_s, u"subtitulo"_s), u"3 órdenes de taller"_s);
    QCOMPARE(p.kpi(u"kpiVentasMostrador"_s), u"$1,650.40"_s);
    QCOMPARE(p.kpi(u"kpiVentasMostrador"_s, u"subtitulo"_s), u"3 tickets emitidos"_s);
    QCOMPARE(p.encabezado(), u"COLABORADORES (4)"_s);
    // The mechanics by name, then the sellers by name.
    QCOMPARE(p.nombres(),
             (QStringList{u"Ana Torres"_s, u"Luis Pérez"_s, u"Carla Mostrador"_s, u"Líder / Administrador"_s}));
    QFrame *ana = p.tarjeta(u"Ana Torres"_s);
    QCOMPARE(texto(ana, u"tagColaborador"_s), u"TALLER"_s);
    QCOMPARE(texto(ana, u"tasaColaborador"_s), u"12.5% s/Total OT"_s);
    QCOMPARE(texto(ana, u"comisionColaborador"_s), u"$187.50"_s);
    QCOMPARE(texto(ana, u"trabajosColaborador"_s), u"1 OTs"_s);
    QCOMPARE(texto(ana, u"baseColaborador"_s), u"$1,500.00"_s);
    QFrame *luis = p.tarjeta(u"Luis Pérez"_s);
    QCOMPARE(texto(luis, u"tasaColaborador"_s), u"10.0% s/Mano Obra"_s);
    QCOMPARE(texto(luis, u"comisionColaborador"_s), u"$130.00"_s);
    QCOMPARE(texto(luis, u"trabajosColaborador"_s), u"2 OTs"_s);
    QFrame *carla = p.tarjeta(u"Carla Mostrador"_s);
    QCOMPARE(texto(carla, u"tagColaborador"_s), u"TIENDA"_s);
    QCOMPARE(texto(carla, u"tasaColaborador"_s), u"5.0% s/Venta mostrador"_s);
    QCOMPARE(texto(carla, u"comisionColaborador"_s), u"$72.52"_s);
    QCOMPARE(texto(carla, u"trabajosColaborador"_s), u"2 tickets"_s);
    QCOMPARE(texto(carla, u"baseColaborador"_s), u"$1,450.40"_s);
    QCOMPARE(texto(p.tarjeta(u"Líder / Administrador"_s), u"comisionColaborador"_s), u"$4.00"_s);
    QVERIFY(!saveScreenshot(p.screen, u"comisiones_1280"_s).isEmpty());
}

void TestComisionesScreen::periodosYRecargas()
{
    tiendaConComisiones();
    Pantalla p;  // Sunday 9 March 2025
    QCOMPARE(p.screen->cargas(), 1);
    p.chip(u"quincena"_s);  // the chip already chosen: nothing
    QCOMPARE(p.screen->cargas(), 1);
    QVERIFY(p.screen->findChild<QPushButton *>(u"chip_quincena"_s)->isChecked());
    p.chip(u"semana"_s);
    QCOMPARE(p.screen->cargas(), 2);
    QCOMPARE(p.screen->periodo(), u"semana"_s);
    // The week runs Monday to Sunday. The 9th is a Sunday, so it closes the week that began on the
    // 3rd; a week starting on Sunday would give 09/03 to 15/03.
    QCOMPARE(p.periodoActivo(), u"Período activo: 03/03/2025 al 09/03/2025"_s);
    // The end is the last second of the day, not its midnight, so sales made during Sunday still
    // count.
    QCOMPARE(p.screen->fin(), QDateTime(QDate(2025, 3, 9), QTime(23, 59, 59)));
    QVERIFY(!p.screen->findChild<QPushButton *>(u"chip_quincena"_s)->isChecked());
    // Carla's two sales; no order (OT-1 came in on Sunday the 2nd, OT-2 on the 15th).
    QCOMPARE(p.kpi(u"kpiVentasMostrador"_s), u"$1,450.40"_s);
    QCOMPARE(p.kpi(u"kpiManoObra"_s, u"subtitulo"_s), u"0 órdenes de taller"_s);
    p.chip(u"hoy"_s);
    QCOMPARE(p.periodoActivo(), u"Período activo: 09/03/2025 al 09/03/2025"_s);
    // Of Carla's 1,450.40 for the week, 450.40 was sold today; the other 1,000.00 belongs to an
    // earlier day.
    QCOMPARE(p.kpi(u"kpiTotalComisiones"_s), u"$22.52"_s);  // 5 % of 450.40
    p.chip(u"mes"_s);
    // One load on opening, then semana, hoy and mes; pressing the chosen quincena added none.
    QCOMPARE(p.screen->cargas(), 4);
    QCOMPARE(p.periodoActivo(), u"Período activo: 01/03/2025 al 31/03/2025"_s);
    QCOMPARE(p.kpi(u"kpiVentasMostrador"_s, u"subtitulo"_s), u"4 tickets emitidos"_s);
    // texto looks for a label and answers with this marker when there is none, so a mistyped
    // object name shows up in the failed comparison.
    QCOMPARE(texto(p.screen, u"chipPersonalizado"_s), u"<sin chipPersonalizado>"_s);  // a button, not a label
    QCOMPARE(p.screen->findChild<QPushButton *>(u"chipPersonalizado"_s)->text(), u"Personalizado"_s);
}

void TestComisionesScreen::gruposSinRecargar()
{
    tiendaConComisiones();
    Pantalla p;
    p.grupo(u"mecanico"_s);
    QCOMPARE(p.nombres(), (QStringList{u"Ana Torres"_s, u"Luis Pérez"_s}));
    QCOMPARE(p.encabezado(), u"COLABORADORES (2)"_s);
    p.grupo(u"vendedor"_s);
    QCOMPARE(p.nombres(), (QStringList{u"Carla Mostrador"_s, u"Líder / Administrador"_s}));
    p.grupo(u"todos"_s);
    QCOMPARE(p.encabezado(), u"COLABORADORES (4)"_s);
    // Still the load made on opening: the three group changes worked on rows already in memory.
    QCOMPARE(p.screen->cargas(), 1);
    // The group outlives a reload.
    p.grupo(u"vendedor"_s);
    p.chip(u"mes"_s);
    QCOMPARE(p.screen->filtroGrupo(), u"vendedor"_s);
    QCOMPARE(p.nombres().size(), 2);
    QVERIFY(p.screen->findChild<QPushButton *>(u"segmento_vendedor"_s)->isChecked());
}

void TestComisionesScreen::accionesHabilitadas()
{
    tiendaConComisiones();
    Pantalla p;
    auto *pin = p.screen->findChild<QToolButton *>(u"btnConfigurarComisiones"_s);
    QCOMPARE(pin->toolTip(), u"Configurar % de Comisión (PIN)"_s);
    QVERIFY(pin->isVisible() && pin->isEnabled());
    QVERIFY(p.screen->findChild<QPushButton *>(u"btnModificarPorcentajes"_s)->isEnabled());
    QVERIFY(p.screen->findChild<QPushButton *>(u"chipPersonalizado"_s)->isEnabled());
    for (QFrame *t : p.tarjetas()) {
        QVERIFY(t->findChild<QPushButton *>(u"btnVerDesglose"_s)->isEnabled());
        QVERIFY(t->findChild<QPushButton *>(u"btnWhatsAppColaborador"_s)->isEnabled());
    }
}

void TestComisionesScreen::impresion_data()
{
    QTest::addColumn<QString>("entrada");  // empty: the "PDF Carta Formal" button
    QTest::addColumn<double>("ancho");     // page width in points: the rolls' printable 48 and 70 mm
    QTest::addColumn<bool>("carta");
    // At 72 points an inch, 48 mm is 136.06 points and 70 mm is 198.43; the table holds them as
    // whole points. Letter is 8.5 by 11 inches, 612 by 792.
    QTest::newRow("58 mm") << u"opcion58mm"_s << 136.0 << false;
    QTest::newRow("80 mm") << u"opcion80mm"_s << 198.0 << false;
    QTest::newRow("carta del menú") << u"opcionCarta"_s << 612.0 << true;
    QTest::newRow("PDF Carta Formal") << QString() << 612.0 << true;
}

void TestComisionesScreen::impresion()
{
    QFETCH(QString, entrada);
    QFETCH(double, ancho);
    QFETCH(bool, carta);
    tiendaConComisiones();
    Pantalla p;
    // An empty entrada means the direct button, which opens no sheet; the other rows go through
    // the menu and pick one entry.
    if (entrada.isEmpty()) {
        pulsar(p.screen, u"btnPdfCarta"_s);
    } else {
        pulsar(p.screen, u"btnImprimirReporte"_s);
        auto *sheet = p.screen->findChild<BottomSheet *>(u"opcionesImpresionComisiones"_s);
        QVERIFY(sheet && sheet->isVisible());
        QVERIFY(sheet->findChild<QWidget *>(u"opcion58mm"_s));
        QVERIFY(sheet->findChild<QWidget *>(u"opcion80mm"_s));
        QWidget *fila = sheet->findChild<QWidget *>(entrada);
        // The entry is known here just as a QWidget, which has no click(), so a mouse event is
        // sent to its centre.
        QTest::mouseClick(fila, Qt::LeftButton, {}, fila->rect().center());
        asentar();
        // findChild also finds hidden widgets, so this proves the sheet was destroyed rather than
        // merely hidden. asentar gives the event loop time to do it.
        QVERIFY(!p.screen->findChild<BottomSheet *>(u"opcionesImpresionComisiones"_s));
    }
    asentar();
    const QList<FakePrintJob> jobs = m_e.fakes.printing->jobs();
    QCOMPARE(jobs.size(), 1);
    QVERIFY(jobs.first().viaDialog);
    QCOMPARE(jobs.first().jobName, u"Reporte_Comisiones_2025-03-01_2025-03-15.pdf"_s);
    const PdfLeido pdf = leerPdf(jobs.first().pdf);
    QVERIFY(pdf.listo);
    // Both sides are rounded because a real page width has a fraction, such as 136.06 against the
    // table's 136. listo comes first, as first() needs a list with at least one page.
    QCOMPARE(qRound(pdf.tamanos.first().width()), qRound(ancho));
    QVERIFY(pdf.todo().contains(u"Carla Mostrador"_s));
    if (carta) {
        QCOMPARE(qRound(pdf.tamanos.first().height()), 792);
        guardarPaginas(jobs.first().pdf, pdf, u"comisiones_carta"_s);
    }
}

void TestComisionesScreen::resumenPorWhatsApp()
{
    tiendaConComisiones();
    Pantalla p;
    pulsar(p.tarjeta(u"Luis Pérez"_s), u"btnWhatsAppColaborador"_s);
    asentar();
    const QStringList enlaces = m_e.fakes.linkOpener->launched();
    QCOMPARE(enlaces.size(), 1);
    // The message travels percent-encoded in the link, with a space as %20 for example, so it is
    // decoded before readable text is searched for.
    const QString enlace = QUrl::fromPercentEncoding(enlaces.first().toUtf8());
    QVERIFY2(enlace.contains(u"523312345678"_s), qPrintable(enlace));
    QVERIFY2(enlace.contains(u"01/03/2025 al 15/03/2025"_s), qPrintable(enlace));
    QVERIFY2(enlace.contains(u"$130.00"_s), qPrintable(enlace));
}

void TestComisionesScreen::cargaFallida()
{
    tiendaConComisiones();
    Pantalla p;
    // Armed after Pantalla exists, or the opening load would use it up. The fragment has to match
    // the SQL text of the orders query, so rewording that query means changing it here.
    db().injectFailure(u"FROM ordenes_servicio o LEFT JOIN clientes"_s);
    p.chip(u"mes"_s);
    auto *error = p.screen->findChild<QLabel *>(u"errorComisiones"_s);
    QVERIFY(error->isVisible());
    QVERIFY2(error->text().startsWith(u"Error al cargar comisiones: "_s), qPrintable(error->text()));
    // The loading view is gone and the figures shown stay.
    QVERIFY(!p.screen->findChild<QWidget *>(u"cargandoComisiones"_s)->isVisible());
    // 394.02 is the fortnight's total: the failed change to mes left the earlier figures in place.
    QCOMPARE(p.kpi(u"kpiTotalComisiones"_s), u"$394.02"_s);
    QCOMPARE(p.nombres().size(), 4);
    // The injected failure worked once and is spent, so this load succeeds. error still points to
    // the same label, which is hidden and not replaced.
    p.chip(u"hoy"_s);  // the next load clears it
    QVERIFY(!error->isVisible());
}

void TestComisionesScreen::sinColaboradores()
{
    // No mechanics at all: the seeded leader is the one seller, with zero figures.
    Pantalla p;
    QCOMPARE(p.nombres(), QStringList{u"Líder / Administrador"_s});
    QCOMPARE(texto(p.tarjetas().first(), u"tasaColaborador"_s), u"0.0% s/Venta mostrador"_s);
    QCOMPARE(texto(p.tarjetas().first(), u"comisionColaborador"_s), u"$0.00"_s);
    p.grupo(u"mecanico"_s);
    QVERIFY(p.tarjetas().isEmpty());
    QCOMPARE(p.encabezado(), u"COLABORADORES (0)"_s);
    // The empty notice depends on the filtered list: the leader is still loaded, but the mecanico
    // group leaves no card.
    QCOMPARE(texto(p.screen->findChild<QFrame *>(u"sinColaboradores"_s), u"vacioTitulo"_s),
             u"No se encontraron registros de comisión."_s);
}

void TestComisionesScreen::capturaAngosta()
{
    tiendaConComisiones();
    Pantalla p(500, 900);
    QCOMPARE(p.nombres().size(), 4);
    QVERIFY(!saveScreenshot(p.screen, u"comisiones_500"_s).isEmpty());
}

// QTEST_MAIN creates a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class lives in a .cpp file.
QTEST_MAIN(TestComisionesScreen)
#include "test_comisiones_screen.moc"
