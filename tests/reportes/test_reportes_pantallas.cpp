// The balance, cash book and receivables screens with their figures, states and PDFs.

#include "features/home/presentation/reporte_caja_gastos_screen.h"
#include "features/home/presentation/reporte_cobranza_screen.h"
#include "features/home/presentation/reportes_screen.h"
#include "features/tienda_pos/presentation/caja_movimiento_dialog.h"
#include "pantalla_reportes.h"
#include "theme/app_theme.h"
#include "utils/whatsapp_helper.h"

#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrl>
#include <QUrlQuery>

using namespace ReportesPrueba;
using namespace ReportesPantalla;

// Covers three screens that share the same frame: a chip or filter starts a load, marco() tells
// when it has ended, and the figures are then read by object name. Waiting after each change
// matters, because until the load ends the widgets may still show the previous figures.
class TestReportesPantallas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    void init() { m_e.iniciar(); }
    void cleanup() { m_e.terminar(); }

    void balanceFigurasPorTipo_data();
    void balanceFigurasPorTipo();
    void balancePerdidaEnRojo();
    void balanceFalloPrimeroYDespues();
    void balanceCargaSuperadaSeDescarta();
    void balancePdf();
    void cajaPeriodosYFiltro();
    void cajaDialogoSinGuardarRecarga();
    void cajaVacia();
    void cajaPdfVariasPaginas();
    void cobranzaTarjetasYPie();
    void cobranzaRecordatorio_data();
    void cobranzaRecordatorio();
    void cobranzaVaciaYPdf();

private:
    // Shared by init, cleanup and the tests, which use its fakes to print without a printer and to
    // catch the links the application opens.
    Entorno m_e;
};

// The same data seen by three types of business. The hybrid is the sum of the other two: 500 + 800
// = 1,300 of income and 380 + 620 = 1,000 of profit. The tiles are not a sum, though: the hybrid
// shows no tile for parts.
void TestReportesPantallas::balanceFigurasPorTipo_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QStringList>("tiles");
    QTest::addColumn<QString>("ingresos");
    QTest::addColumn<QString>("utilidad");
    QTest::addColumn<QString>("modo");
    QTest::newRow("tienda") << u"tienda"_s << QStringList{u"tileVentas"_s, u"tileUtilidad"_s} << u"$500.00"_s
                            << u"$380.00"_s << u"Modo Tienda"_s;
    QTest::newRow("taller") << u"taller"_s
                            << QStringList{u"tileManoObra"_s, u"tileRefacciones"_s, u"tileUtilidad"_s} << u"$800.00"_s
                            << u"$620.00"_s << u"Modo Taller"_s;
    QTest::newRow("hibrido") << u"hibrido"_s << QStringList{u"tileVentas"_s, u"tileManoObra"_s, u"tileUtilidad"_s}
                             << u"$1,300.00"_s << u"$1,000.00"_s << u"Modo Híbrido"_s;
}

// Loads the balance for one type of business and checks its tiles, chips, payment rows and
// rankings for the day.
void TestReportesPantallas::balanceFigurasPorTipo()
{
    QFETCH(QString, tipo);
    QFETCH(QStringList, tiles);
    QFETCH(QString, ingresos);
    QFETCH(QString, utilidad);
    QFETCH(QString, modo);
    tiendaDelBalance();
    ReportesScreen screen(tipo);
    screen.resize(1280, 900);
    screen.show();
    QVERIFY(esperarCarga(screen.marco()));
    QCOMPARE(screen.periodo(), u"Este Mes"_s);
    // The screen opens on the month, so the day has to be chosen and a second load waited for
    // before the figures of the data rows apply.
    pulsar(&screen, u"chip_Hoy"_s);
    QVERIFY(esperarCarga(screen.marco()));
    QCOMPARE(texto(&screen, u"tituloIngresos"_s), u"INGRESOS TOTALES · Hoy"_s);
    QCOMPARE(texto(&screen, u"ingresosTotales"_s), ingresos);
    QCOMPARE(texto(&screen, u"chipModo"_s), modo);
    QCOMPARE(texto(&screen, u"chipTickets"_s), u"2 tickets cobrados"_s);
    // A shop has no workshop orders, so the chip must be missing and not just show a zero.
    QCOMPARE(screen.findChild<QLabel *>(u"chipOts"_s) != nullptr, tipo != u"tienda"_s);
    if (tipo != u"tienda"_s)
        QCOMPARE(texto(&screen, u"chipOts"_s), u"1 OT terminada"_s);
    // Goes through the four possible tiles and not just the expected ones, so a tile too many
    // fails as well as one missing.
    for (const QString &t : {u"tileVentas"_s, u"tileManoObra"_s, u"tileRefacciones"_s, u"tileUtilidad"_s})
        QCOMPARE(screen.findChild<QWidget *>(t) != nullptr, tiles.contains(t));
    QCOMPARE(valor(&screen, u"tileUtilidad"_s), utilidad);
    // Credit on a row of its own, never in the cash.
    QCOMPARE(valor(&screen, u"pagoEfectivo"_s), u"$300.00"_s);
    // The payment rows are the same for the three types: the type changes the income shown above,
    // not the split by payment method.
    QCOMPARE(valor(&screen, u"pagoTarjeta"_s), u"$400.00"_s);
    QCOMPARE(valor(&screen, u"pagoTransferencia"_s), u"$0.00"_s);
    QCOMPARE(valor(&screen, u"pagoCredito"_s), u"$300.00"_s);
    const QList<QWidget *> articulos = screen.findChildren<QWidget *>(u"articuloTop"_s);
    QCOMPARE(articulos.size(), 2);
    QCOMPARE(texto(articulos.at(0), u"titulo"_s), u"ACE-1 · Aceite 1L"_s);
    QCOMPARE(texto(articulos.at(0), u"subtitulo"_s), u"4 unidades vendidas"_s);
    // A line with no product key shows N/A in its place, and a single unit takes the singular.
    QCOMPARE(texto(articulos.at(1), u"titulo"_s), u"N/A · Cambio de aceite"_s);
    QCOMPARE(texto(articulos.at(1), u"subtitulo"_s), u"1 unidad vendida"_s);
    const QList<QWidget *> mecanicos = screen.findChildren<QWidget *>(u"mecanicoTop"_s);
    // The shop has no mechanic ranking; the other two types list two mechanics.
    QCOMPARE(mecanicos.size(), tipo == u"tienda"_s ? 0 : 2);
    if (!mecanicos.isEmpty())
        QCOMPARE(texto(mecanicos.at(0), u"subtitulo"_s), u"1 orden concluida"_s);
    // One type is enough for the pictures, so the screenshots are taken in a single data row.
    if (tipo == u"hibrido"_s) {
        QVERIFY(!saveScreenshot(&screen, u"reporte_balance_1280"_s).isEmpty());
        screen.resize(500, 900);
        asentar(4);
        QVERIFY(!saveScreenshot(&screen, u"reporte_balance_500"_s).isEmpty());
    }
}

// A sale below cost: income 10 less cost 40 gives -30. The minus sign goes before the currency
// sign and the figure turns red.
void TestReportesPantallas::balancePerdidaEnRojo()
{
    // The product gets the fixed id 1, which the sale line below uses to find its cost of 40.
    // Without that link there would be no loss to show.
    producto(1, u"CARO"_s, 40.0);
    lineaVenta(venta(u"VTA-9"_s, u"2025-03-09T09:00:00.000"_s, 10.0, u"Efectivo"_s), 1, u"CARO"_s, u"Casco"_s, 1, 10.0);
    ReportesScreen screen(u"tienda"_s);
    screen.show();
    QVERIFY(esperarCarga(screen.marco()));
    QCOMPARE(valor(&screen, u"tileUtilidad"_s), u"-$30.00"_s);
    // The label is looked up inside its tile, since the name "valor" alone does not say which tile
    // it belongs to.
    QCOMPARE(colorDe(screen.findChild<QWidget *>(u"tileUtilidad"_s)->findChild<QLabel *>(u"valor"_s)),
             QColor(0xDC, 0x26, 0x26));
}

// A load can fail with nothing to show yet or with good figures already on screen, and the two
// cases are treated differently. The test goes through failure, retry, success and failure again
// on the same screen.
void TestReportesPantallas::balanceFalloPrimeroYDespues()
{
    tiendaDelBalance();
    // With the table renamed the report's query fails while the connection stays usable, so the
    // same test can later undo the fault.
    db().execute(u"ALTER TABLE ventas RENAME TO ventas_fuera"_s);
    ReportesScreen screen(u"hibrido"_s);
    screen.resize(1280, 800);
    screen.show();
    QVERIFY(esperarCarga(screen.marco()));
    // A first load that fails tells why, offers a retry and prints nothing.
    QVERIFY(screen.findChild<QWidget *>(u"reporteFallido"_s)->isVisible());
    QVERIFY(texto(&screen, u"razonFallo"_s).startsWith(u"No se pudo cargar el reporte: "_s));
    QVERIFY(!screen.findChild<QAbstractButton *>(u"btnImprimirBalance"_s)->isEnabled());
    // No figures at all after a first failure: the label must not exist, or an empty amount could
    // be taken for a real one.
    QVERIFY(screen.findChild<QLabel *>(u"ingresosTotales"_s) == nullptr);
    QVERIFY(!saveScreenshot(&screen, u"reporte_balance_fallido_1280"_s).isEmpty());
    // Restored before the retry, so that this time the same query finds its table.
    db().execute(u"ALTER TABLE ventas_fuera RENAME TO ventas"_s);
    pulsar(&screen, u"btnReintentar"_s);
    QVERIFY(esperarCarga(screen.marco()));
    QCOMPARE(texto(&screen, u"ingresosTotales"_s), u"$1,850.49"_s); // 750.49 + 700 + 400 this month
    // A later failure keeps the figures under a red line.
    db().execute(u"ALTER TABLE ventas RENAME TO ventas_fuera"_s);
    pulsar(&screen, u"chip_Hoy"_s);
    QVERIFY(esperarCarga(screen.marco()));
    QVERIFY(screen.findChild<QLabel *>(u"reporteSinActualizar"_s)->isVisible());
    // The failed load was for the day, which would show $1,300.00. The month's $1,850.49 stays, so
    // the figures on screen are still those of the last good load.
    QCOMPARE(texto(&screen, u"ingresosTotales"_s), u"$1,850.49"_s);
    // Unlike after the first failure, printing stays possible, because there are complete figures
    // to print.
    QVERIFY(screen.findChild<QAbstractButton *>(u"btnImprimirBalance"_s)->isEnabled());
    db().execute(u"ALTER TABLE ventas_fuera RENAME TO ventas"_s);
}

// Checks that a slow answer for a period no longer chosen cannot overwrite the current one. The
// loads are the month on opening, then the day, then all history, with no wait in between.
void TestReportesPantallas::balanceCargaSuperadaSeDescarta()
{
    tiendaDelBalance();
    ReportesScreen screen(u"hibrido"_s);
    screen.show();
    // Three loads at once; only the last chosen period may land.
    pulsar(&screen, u"chip_Hoy"_s);
    pulsar(&screen, u"chip_Histórico"_s);
    QVERIFY(esperarCarga(screen.marco()));
    // Gives the answers of the two earlier loads time to arrive. Without this pause the test could
    // finish before a late one had the chance to replace the right figures.
    QTest::qWait(200);
    asentar(4);
    QCOMPARE(texto(&screen, u"tituloIngresos"_s), u"INGRESOS TOTALES · Histórico"_s);
    // Each period has its own total, so the figure tells which load won: $1,300.00 for the day,
    // $1,850.49 for the month and $2,050.49 for all history.
    QCOMPARE(texto(&screen, u"ingresosTotales"_s), u"$2,050.49"_s); // 800.49 + 850 + 400
    // The title and total alone could come from one load and the payment rows from another;
    // $350.00 is the cash of all history, against $300.00 for the day.
    QCOMPARE(valor(&screen, u"pagoEfectivo"_s), u"$350.00"_s);
}

// Prints the balance of a workshop for the week, then presses the button again with the print
// dialog cancelled.
void TestReportesPantallas::balancePdf()
{
    tiendaDelBalance();
    ReportesScreen screen(u"taller"_s);
    screen.show();
    QVERIFY(esperarCarga(screen.marco()));
    pulsar(&screen, u"chip_Esta Semana"_s);
    QVERIFY(esperarCarga(screen.marco()));
    // The chosen period is part of the file name, space included.
    const PdfLeido pdf = imprimirYLeer(&screen, u"btnImprimirBalance"_s, *m_e.fakes.printing,
                                       u"Reporte_Ravelto_Esta Semana.pdf"_s, u"reporte_balance"_s);
    QVERIFY(pdf.listo);
    QCOMPARE(pdf.paginas(), 1);
    QCOMPARE(pdf.tamanos.at(0), QSizeF(612, 792));
    const QString t = pdf.todo();
    // The total of $1,100.00 is that of a workshop: the $650.50 of counter sales are printed on a
    // line of their own but not added to it. Quantities carry one decimal here, "4.0 pzas", where
    // the screen writes whole units.
    for (const QString &linea :
         {u"RAVELTO - REPORTE Y BALANCE GENERAL"_s, u"Período: Esta Semana · Generado: 09/03/2025"_s,
          u"Total Ingresos: $1,100.00"_s, u"Ventas Mostrador: $650.50 (3 tickets)"_s, u"Mano de Obra: $700.00 (1 OTs)"_s,
          u"• Efectivo: $300.00"_s, u"• Tarjeta Débito/Crédito: $550.50"_s, u"• Transferencia SPEI: $100.00"_s,
          u"• Crédito (por cobrar): $300.00"_s, u"TOP REFACCIONES MÁS VENDIDAS"_s,
          u"• ACE-1 - Aceite 1L: 4.0 pzas ($800.00)"_s, u"• BUJ - Bujía: 3.0 pzas ($150.50)"_s})
        QVERIFY2(t.contains(linea), qPrintable(linea + u"\n---\n"_s + t));
    // A cancelled dialog says nothing.
    m_e.fakes.printing->setDialogAccepts(false);
    pulsar(&screen, u"btnImprimirBalance"_s);
    // The flag must be up as soon as the press returns. Otherwise the wait on the next line could
    // end at once, before the work had begun, and the check for messages would prove nothing.
    QVERIFY(screen.marco()->preparandoDocumento());
    QVERIFY(QTest::qWaitFor([&] { return !screen.marco()->preparandoDocumento(); }, 10000));
    asentar();
    // Cancelling is the user's own choice, so neither an error nor a success message may appear.
    QVERIFY(SnackBar::log().isEmpty());
}

// Walks one screen through periods and filters. The steps build on each other: the chosen filter
// stays in force when the period changes, and the expected counts depend on that.
void TestReportesPantallas::cajaPeriodosYFiltro()
{
    cajaDelLibro();
    ReporteCajaGastosScreen screen;
    screen.resize(1280, 800);
    screen.show();
    QVERIFY(esperarCarga(screen.marco()));
    QCOMPARE(screen.movimientos().size(), 2);
    QCOMPARE(valor(&screen, u"cardIngresos"_s), u"$500.00"_s);
    QCOMPARE(valor(&screen, u"cardSalidas"_s), u"$120.50"_s);
    // 500.00 in less 120.50 out. The figure is used again below, both in the footer and to tell it
    // apart from the filtered one.
    QCOMPARE(valor(&screen, u"cardNeto"_s), u"$379.50"_s);
    QCOMPARE(texto(&screen, u"conteoCaja"_s), u"2 movimientos · Hoy"_s);
    QCOMPARE(texto(&screen, u"balanceCaja"_s), u"Balance: $379.50"_s);
    QCOMPARE(colorDe(screen.findChild<QLabel *>(u"balanceCaja"_s)), QColor(0x05, 0x96, 0x69));
    const QList<QWidget *> tarjetas = screen.findChildren<QWidget *>(u"tarjetaMovimiento"_s);
    QCOMPARE(tarjetas.size(), 2);
    QCOMPARE(texto(tarjetas.at(0), u"concepto"_s), u"Gasolina"_s); // newest first
    QCOMPARE(texto(tarjetas.at(0), u"motivo"_s), u"Moto de reparto"_s);
    // The sign comes from the type of movement: exits are shown with a minus and entries with a
    // plus.
    QCOMPARE(texto(tarjetas.at(0), u"monto"_s), u"-$120.50"_s);
    QCOMPARE(texto(tarjetas.at(0), u"fecha"_s), u"09/03/2025 09:15 AM"_s);
    QCOMPARE(texto(tarjetas.at(1), u"monto"_s), u"+$500.00"_s);
    QVERIFY(!saveScreenshot(&screen, u"reporte_caja_1280"_s).isEmpty());
    screen.resize(500, 800);
    asentar(4);
    // At 500 wide the net flow moves to a second, wide card and the normal one is hidden. Both
    // exist at once, so from here on the test reads cardNetoAncha.
    QVERIFY(screen.findChild<QWidget *>(u"cardNetoAncha"_s)->isVisible());
    QVERIFY(!screen.findChild<QWidget *>(u"cardNeto"_s)->isVisible());
    QVERIFY(!saveScreenshot(&screen, u"reporte_caja_500"_s).isEmpty());

    // Only exits: no entries, a red net flow.
    auto *tipo = screen.findChild<QComboBox *>(u"filtroTipoCaja"_s);
    tipo->setCurrentIndex(2);
    // QComboBox sends activated when a user picks an entry, not when code sets the index. The
    // signal is therefore sent by hand, or the screen would not hear of the change.
    Q_EMIT tipo->activated(2);
    QVERIFY(esperarCarga(screen.marco()));
    QCOMPARE(valor(&screen, u"cardIngresos"_s), u"$0.00"_s);
    // The net follows the filter: with the entries left out it is 0 - 120.50, not the $379.50 of
    // the whole day.
    QCOMPARE(valor(&screen, u"cardNetoAncha"_s), u"-$120.50"_s);
    QCOMPARE(colorDe(screen.findChild<QLabel *>(u"balanceCaja"_s)), QColor(0xDC, 0x26, 0x26));
    QCOMPARE(texto(&screen, u"conteoCaja"_s), u"1 movimiento · Hoy"_s);
    // The week from Monday 03-03; the month; all history.
    pulsar(&screen, u"chip_Esta Semana"_s);
    QVERIFY(esperarCarga(screen.marco()));
    QCOMPARE(texto(&screen, u"conteoCaja"_s), u"2 movimientos · Esta Semana"_s);
    // The filter for exits is still on after the change of period: 120.50 of the day plus 80.00
    // from earlier in the week.
    QCOMPARE(valor(&screen, u"cardSalidas"_s), u"$200.50"_s);
    tipo->setCurrentIndex(0);
    // No wait after this change; the chip pressed next starts another load, and the checks look at
    // the state after both choices.
    Q_EMIT tipo->activated(0);
    pulsar(&screen, u"chip_Histórico"_s);
    QVERIFY(esperarCarga(screen.marco()));
    QCOMPARE(texto(&screen, u"conteoCaja"_s), u"4 movimientos · Histórico"_s);
    // 500 + 1,000 of entries less 120.50 + 80 of exits. Reaching this figure needs both the filter
    // taken off and the full history.
    QCOMPARE(valor(&screen, u"cardNetoAncha"_s), u"$1,299.50"_s);
    // The chosen chip reloads too.
    movimiento(u"salida"_s, 10, u"Agua"_s, u"efectivo"_s, u"2025-03-09T10:20:00.000"_s);
    // The new movement was written straight to the database, so the count can go from 4 to 5 only
    // if pressing the chip already chosen reads the data again.
    pulsar(&screen, u"chip_Histórico"_s);
    QVERIFY(esperarCarga(screen.marco()));
    QCOMPARE(texto(&screen, u"conteoCaja"_s), u"5 movimientos · Histórico"_s);
}

// The list must be read again whenever the movement dialog closes, even without a save, since the
// cash book may have changed in the meantime.
void TestReportesPantallas::cajaDialogoSinGuardarRecarga()
{
    ReporteCajaGastosScreen screen;
    screen.show();
    QVERIFY(esperarCarga(screen.marco()));
    QCOMPARE(screen.movimientos().size(), 0);
    pulsar(&screen, u"btnNuevoMovimiento"_s);
    asentar();
    // The dialog is found as a child of the screen. A null here means that the button did not open
    // it.
    auto *dialogo = screen.findChild<CajaMovimientoDialog *>();
    QVERIFY(dialogo);
    // Recorded elsewhere meanwhile; the dialog closes without a save and the list reloads.
    movimiento(u"entrada"_s, 1, u"Cambio"_s, u"efectivo"_s, u"2025-03-09T10:25:00.000"_s);
    dialogo->reject();
    QVERIFY(esperarCarga(screen.marco()));
    // Nothing was saved through the dialog, so the one movement shown can only have come from a
    // new read.
    QCOMPARE(screen.movimientos().size(), 1);
    QCOMPARE(texto(&screen, u"conteoCaja"_s), u"1 movimiento · Hoy"_s);
}

// With no movements the screen names the chosen period in its message, shows a zero balance in
// green and not in red, and has printing turned off.
void TestReportesPantallas::cajaVacia()
{
    ReporteCajaGastosScreen screen;
    screen.resize(1280, 800);
    screen.show();
    QVERIFY(esperarCarga(screen.marco()));
    QVERIFY(screen.findChild<QWidget *>(u"vacioCaja"_s)->isVisible());
    QCOMPARE(texto(&screen, u"textoVacioCaja"_s), u"No se encontraron entradas ni salidas en el periodo \"Hoy\""_s);
    QCOMPARE(texto(&screen, u"conteoCaja"_s), u"0 movimientos · Hoy"_s);
    QCOMPARE(colorDe(screen.findChild<QLabel *>(u"balanceCaja"_s)), QColor(0x05, 0x96, 0x69));
    QVERIFY(!screen.findChild<QAbstractButton *>(u"btnImprimirCaja"_s)->isEnabled());
}

// Uses 152 movements to check two things that appear only with long lists: cards added in batches
// on screen, and a table that runs over several pages on paper.
void TestReportesPantallas::cajaPdfVariasPaginas()
{
    cajaDelLibro();
    // Odd numbers are entries and even ones exits. The minutes wrap after 59, so several movements
    // share a time, and all lie in the hour from 07:00. That leaves Gasolina, at 09:15, the newest
    // and thus on the first page.
    for (int i = 0; i < 150; ++i)
        movimiento(i % 2 ? u"entrada"_s : u"salida"_s, 10 + i, u"Concepto %1"_s.arg(i), u"efectivo"_s,
                   u"2025-03-09T07:%1:00.000"_s.arg(i % 60, 2, 10, QChar(u'0')), u"Nota %1"_s.arg(i));
    DatabaseHelper::instance().saveConfiguracion(Row{{u"nombre_negocio"_s, u"Motos Ruiz"_s}});
    ReporteCajaGastosScreen screen;
    screen.resize(1280, 800);
    screen.show();
    QVERIFY(esperarCarga(screen.marco()));
    // The cards come a hundred at a time, the rest once the list is scrolled to its end.
    QCOMPARE(screen.findChildren<QWidget *>(u"tarjetaMovimiento"_s).size(), 100);
    auto *lista = screen.findChild<QScrollArea *>(u"listaCaja"_s);
    // Moving the bar to its end is what brings in the remaining 52 cards, 150 from the loop and 2
    // from the fixture less the first 100.
    lista->verticalScrollBar()->setValue(lista->verticalScrollBar()->maximum());
    asentar();
    QCOMPARE(screen.findChildren<QWidget *>(u"tarjetaMovimiento"_s).size(), 152);
    // Printing does not depend on the batches: the PDF states 152 records.
    const PdfLeido pdf = imprimirYLeer(&screen, u"btnImprimirCaja"_s, *m_e.fakes.printing, u"Reporte_Caja_Gastos.pdf"_s,
                                       u"reporte_caja"_s);
    QVERIFY(pdf.listo);
    // At least two pages rather than an exact number, as that depends on how many rows fit on
    // each.
    QVERIFY(pdf.paginas() >= 2);
    for (const QSizeF &s : pdf.tamanos)
        QCOMPARE(s, QSizeF(612, 792));
    const QString p1 = pdf.textos.at(0);
    for (const QString &linea : {u"Motos Ruiz"_s, u"Reporte de Movimientos de Caja y Gastos"_s,
                                 u"Periodo: Hoy · Filtro: TODOS"_s, u"Fecha de emisión: 09/03/2025"_s,
                                 u"Total Registros: 152"_s, u"Gasolina"_s, u"Moto de reparto"_s, u"-$120.50"_s,
                                 u"09/03/2025 09:15 AM"_s})
        QVERIFY2(p1.contains(linea), qPrintable(linea));
    // The header row again at the top of the second page, filled dark green.
    QVERIFY(pdf.textos.at(1).contains(u"Fecha/Hora"_s));
    QVERIFY(pdf.textos.at(1).contains(u"Motivo / Nota"_s));
    // The totals belong to the first page; just the header row of the table is repeated.
    QVERIFY(!pdf.textos.at(1).contains(u"Total Registros"_s));
    QVERIFY(tieneColor(pdf.imagenes.at(0), QColor(0x0B, 0x46, 0x33)));
    QVERIFY(tieneColor(pdf.imagenes.at(1), QColor(0x0B, 0x46, 0x33)));
    QVERIFY(tieneColor(pdf.imagenes.at(0), QColor(0xF5, 0xF5, 0xF5))); // the totals box
    // Margins of 32 points (48 pixels at the 1.5 scale of the read-back).
    const int izquierda = primeraColumnaOscura(pdf.imagenes.at(1));
    // 32 points x 1.5 = 48 pixels, with two pixels of slack on either side for the drawing of the
    // edge. The second page is measured, so the margin is shown to hold after a page break.
    QVERIFY2(izquierda >= 46 && izquierda <= 50, qPrintable(QString::number(izquierda)));
}

// Three orders with a balance belong to two clients, so the test can tell apart the count of
// cases, the count of clients and the total owed.
void TestReportesPantallas::cobranzaTarjetasYPie()
{
    cartera();
    ReporteCobranzaScreen screen;
    screen.resize(1280, 800);
    screen.show();
    QVERIFY(esperarCarga(screen.marco()));
    QCOMPARE(texto(&screen, u"totalCobranza"_s), u"$1,650.00"_s);
    QCOMPARE(texto(&screen, u"clientesCobranza"_s), u"2 cliente(s) con liquidación pendiente"_s);
    QCOMPARE(texto(&screen, u"pieClientesCobranza"_s), u"2 clientes por liquidar"_s);
    QCOMPARE(texto(&screen, u"pieTotalCobranza"_s), u"Por cobrar: $1,650.00"_s);
    // The total is red while something is owed; the empty screen expects green.
    QCOMPARE(colorDe(screen.findChild<QLabel *>(u"pieTotalCobranza"_s)), QColor(0xDC, 0x26, 0x26));
    const QList<QWidget *> tarjetas = screen.findChildren<QWidget *>(u"tarjetaOrdenCobranza"_s);
    QCOMPARE(tarjetas.size(), 3);
    QCOMPARE(texto(tarjetas.at(0), u"lineaOrden"_s), u"OT: OT-0101 · Italika FT150 (ABC-123)"_s);
    // The balance on the card is the order total less the advance: 1,500 - 300 = 1,200. The other
    // two orders make up the remaining 450 of the $1,650.00.
    QCOMPARE(texto(tarjetas.at(0), u"lineaMontos"_s), u"Total: $1,500.00 · Anticipo dado: $300.00"_s);
    QCOMPARE(texto(tarjetas.at(0), u"saldo"_s), u"$1,200.00"_s);
    // The vehicle text is joined from its parts even when some are empty, so without a plate a
    // space is left at the end, and OT-0103 below shows two. The comparison is exact, blanks
    // included.
    QCOMPARE(texto(tarjetas.at(1), u"lineaOrden"_s), u"OT: OT-0102 · Honda Cargo "_s);
    QCOMPARE(texto(tarjetas.at(2), u"lineaOrden"_s), u"OT: OT-0103 ·  "_s);
    // No chat without a phone.
    QVERIFY(tarjetas.at(0)->findChild<QAbstractButton *>(u"btnWhatsAppCobranza"_s));
    QVERIFY(!tarjetas.at(2)->findChild<QAbstractButton *>(u"btnWhatsAppCobranza"_s));
    // The missing phone takes away the chat button but not the way into the order.
    QVERIFY(tarjetas.at(2)->findChild<QAbstractButton *>(u"btnVerOrdenCobranza"_s));
    QVERIFY(!saveScreenshot(&screen, u"reporte_cobranza_1280"_s).isEmpty());
    screen.resize(500, 800);
    asentar(4);
    QVERIFY(!saveScreenshot(&screen, u"reporte_cobranza_500"_s).isEmpty());

    const PdfLeido pdf = imprimirYLeer(&screen, u"btnExportarCobranza"_s, *m_e.fakes.printing,
                                       u"Reporte_Cuentas_Por_Cobrar.pdf"_s, u"reporte_cobranza"_s);
    QVERIFY(pdf.listo);
    QCOMPARE(pdf.tamanos.at(0), QSizeF(612, 792));
    const QString t = pdf.todo();
    // Cases and clients are separate counts on paper: 3 orders, 2 debtors.
    for (const QString &linea :
         {u"Reporte de Cuentas por Cobrar y Saldos Pendientes"_s, u"Fecha: 09/03/2025"_s, u"Total de Casos: 3"_s,
          u"Clientes con Adeudo: 2"_s, u"Cartera Total por Cobrar: $1,650.00"_s, u"Total Orden"_s, u"Teléfono"_s,
          u"(33) 1234-5678"_s, u"Italika FT150"_s, u"$1,200.00"_s})
        QVERIFY2(t.contains(linea), qPrintable(linea + u"\n---\n"_s + t));
    QVERIFY(tieneColor(pdf.imagenes.at(0), QColor(0xD9, 0x77, 0x06)));
}

// The first row has ten digits and gets Mexico's country code 52 in front; the second already has
// it and must not get it twice. In the last row the number is right but opening the link fails.
void TestReportesPantallas::cobranzaRecordatorio_data()
{
    QTest::addColumn<QString>("telefono");
    QTest::addColumn<QString>("numero");
    QTest::addColumn<bool>("abre");
    QTest::newRow("diez digitos con adornos") << u"(33) 1234-5678"_s << u"523312345678"_s << true;
    QTest::newRow("con lada y mas") << u"+52 33 1234 5678"_s << u"523312345678"_s << true;
    QTest::newRow("no se abre") << u"3312345678"_s << u"523312345678"_s << false;
}

void TestReportesPantallas::cobranzaRecordatorio()
{
    QFETCH(QString, telefono);
    QFETCH(QString, numero);
    QFETCH(bool, abre);
    cartera();
    // Client 1 is the one on the first card, so changing this phone changes the link of the button
    // pressed below.
    db().execute(u"UPDATE clientes SET telefono = ? WHERE id = 1"_s, {telefono});
    DatabaseHelper::instance().saveConfiguracion(Row{{u"nombre_negocio"_s, u"Motos Ruiz"_s}});
    // Decides what the fake reports when asked to open a link, which lets the failed case run
    // without any real application.
    m_e.fakes.linkOpener->setLaunchResult(abre);
    ReporteCobranzaScreen screen;
    screen.show();
    QVERIFY(esperarCarga(screen.marco()));
    // value(0) gives a null pointer on an empty list, where at(0) would abort the whole run, so
    // the check after it can report the failure.
    QWidget *primera = screen.findChildren<QWidget *>(u"tarjetaOrdenCobranza"_s).value(0);
    QVERIFY(primera);
    pulsar(primera, u"btnWhatsAppCobranza"_s);
    asentar();
    const QStringList abiertos = m_e.fakes.linkOpener->launched();
    // The fake records the link in the failed case too, so the number and the message are checked
    // in all three rows.
    QCOMPARE(abiertos.size(), 1);
    const QUrl enlace(abiertos.at(0));
    const QUrlQuery consulta(enlace);
    QCOMPARE(consulta.queryItemValue(u"phone"_s), numero);
    // The text travels percent-encoded in the link and is fully decoded before the comparison. The
    // asterisks are part of the message: WhatsApp shows what stands between them in bold.
    QCOMPARE(consulta.queryItemValue(u"text"_s, QUrl::FullyDecoded),
             u"Hola Juan López, le saludamos de Motos Ruiz. Le recordamos que su orden de servicio *OT-0101* "
             "(Italika FT150) cuenta con un saldo pendiente por liquidar de *$1,200.00*. Quedamos a sus órdenes "
             "para cualquier duda o entrega."_s);
    // Silence on success, a message on failure: if WhatsApp does not open, the user would
    // otherwise see nothing happen.
    QCOMPARE(SnackBar::lastText(), abre ? QString() : u"No se pudo abrir WhatsApp"_s);
}

// With nobody owing, the screen shows a zero total in green and its empty notice, and both ways to
// a PDF are turned off.
void TestReportesPantallas::cobranzaVaciaYPdf()
{
    ReporteCobranzaScreen screen;
    screen.show();
    QVERIFY(esperarCarga(screen.marco()));
    QCOMPARE(texto(&screen, u"totalCobranza"_s), u"$0.00"_s);
    QVERIFY(screen.findChild<QWidget *>(u"vacioCobranza"_s)->isVisible());
    QCOMPARE(texto(&screen, u"pieClientesCobranza"_s), u"0 clientes por liquidar"_s);
    QCOMPARE(colorDe(screen.findChild<QLabel *>(u"pieTotalCobranza"_s)), QColor(0x05, 0x96, 0x69));
    QVERIFY(!screen.findChild<QAbstractButton *>(u"btnExportarCobranza"_s)->isEnabled());
    QVERIFY(!screen.findChild<QAbstractButton *>(u"btnImprimirCobranza"_s)->isEnabled());
}

QTEST_MAIN(TestReportesPantallas)
#include "test_reportes_pantallas.moc"
