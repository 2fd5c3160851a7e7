// The inventory and workshop reports and the reports menu, as the owner meets them.

#include "database/caja/caja_db.h"
#include "features/home/presentation/reporte_inventario_screen.h"
#include "features/home/presentation/reporte_taller_screen.h"
#include "features/home/presentation/reportes_menu_screen.h"
#include "features/inventario/presentation/producto_detalle_screen.h"
#include "navigation/page_stack.h"
#include "pantalla_reportes.h"
#include "utils/formato_mx.h"
#include "widgets/texto_cortado.h"

#include <QRegularExpression>

#include <QTabBar>

using namespace ReportesPrueba;
using namespace ReportesPantalla;

namespace {
// Inserts one row into productos and hands back the insert's result, which the tests pass to
// lineaVenta as the product id. The minimum is a QVariant so that a null can stand for a product
// with no minimum, and borrado = 1 stores the product as deleted.
qint64 productoInventario(const QString &clave, const QString &descripcion, double stock, const QVariant &minimo,
                          double costo, double precio, int borrado = 0)
{
    return db().insert(u"productos"_s, Row{{u"clave"_s, clave},
                                           {u"descripcion"_s, descripcion},
                                           {u"stock"_s, stock},
                                           {u"stock_minimo"_s, minimo},
                                           {u"costo"_s, costo},
                                           {u"precio_publico"_s, precio},
                                           {u"is_deleted"_s, borrado}});
}

// Five products, one of them deleted; sales of three of them, one sale cancelled.
void almacen()
{
    // The five live products add up to 10 + 2 + 0 + 5 + 1 = 18 pieces. Against its minimum of 3
    // this one is well stocked, so it shows up among the best sellers but not in the critical
    // list.
    const qint64 ace = productoInventario(u"ACE-1"_s, u"Aceite 1L"_s, 10, 3, 40, 100);
    // The critical list is stock at or below the minimum: 2 against 5 here, 0 against 4 for FIL
    // and 5 against 5 for CAD, the borderline case.
    productoInventario(u"BUJ"_s, u"Bujía"_s, 2, 5, 10, 25);
    productoInventario(u"FIL"_s, u"Filtro"_s, 0, 4, 30, 60);
    productoInventario(u"CAD"_s, u"Cadena"_s, 5, 5, 100, 180);
    // A null minimum is not the same as a low one: with a single piece in stock this product still
    // has to stay out of the critical list.
    productoInventario(u"SIN"_s, u"Sin mínimo"_s, 1, QVariant(), 10, 20);
    // The negative stock makes a leak visible: if this deleted product were counted, the report
    // would read 6 articles and 17 pieces, and its -1 against 5 would put it in the critical list.
    const qint64 viejo = productoInventario(u"VIE"_s, u"Balata vieja"_s, -1, 5, 50, 90, 1);
    // The tests take 2025-03-09 as the current day, as the dates printed in the PDFs show. This
    // sale gives Aceite its 3 pieces and $300.00.
    lineaVenta(venta(u"VTA-1"_s, u"2025-03-09T09:00:00.000"_s, 300.0, u"Efectivo"_s), ace, u"ACE-1"_s, u"Aceite 1L"_s,
               3, 300.0);
    // Dated a month earlier and tied to the deleted product. It still has to appear as second best
    // seller with 2 pieces, so the ranking is not confined to the current month.
    lineaVenta(venta(u"VTA-2"_s, u"2025-02-09T09:00:00.000"_s, 180.0, u"Efectivo"_s), viejo, u"VIE"_s,
               u"Balata vieja"_s, 2, 180.0);
    // The cancelled sale is made large on purpose of the check: counted by mistake, it would turn
    // 3 pieces into 13 and $300.00 into $1,300.00.
    lineaVenta(venta(u"VTA-3"_s, u"2025-03-01T09:00:00.000"_s, 1000.0, u"Efectivo"_s, u"cancelada"_s), ace, u"ACE-1"_s,
               u"Aceite 1L"_s, 10, 1000.0);
}

// Reads the label with the given name inside each card and keeps the order of the cards, so one
// comparison against a QStringList checks the contents, the count and the order together.
QStringList textos(const QList<QWidget *> &tarjetas, const QString &nombre)
{
    QStringList salida;
    for (QWidget *t : tarjetas)
        salida << texto(t, nombre);
    return salida;
}
} // namespace

// Each private slot is a test that fills the database, builds a real screen, waits for its load
// and then looks up widgets by object name. Renaming an object in a screen therefore breaks these
// tests even when nothing changes for the user. A slot ending in _data feeds rows to the slot of
// the same name without the suffix.
class TestReportesInventarioTaller : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    // Qt Test calls init before and cleanup after each test function, and again for each data row,
    // so the rows one case inserts are meant to stay within that case.
    void init() { m_e.iniciar(); }
    void cleanup() { m_e.terminar(); }

    void inventarioCajasYListas();
    void inventarioLimiteDeCincuenta();
    void inventarioCajasPorAncho_data();
    void inventarioCajasPorAncho();
    void inventarioProductoYRecarga();
    void inventarioPdf();
    void inventarioVacioYFallo();
    void tallerTotalesPorOrden();
    void tallerSinConcluidas();
    void tallerAnchos_data();
    void tallerAnchos();
    void tallerPdf();
    void menuPorTipo_data();
    void menuPorTipo();
    void menuResumenFallido();
    void menuColumnas();

private:
    // A member rather than a local because init, the test body and cleanup have to work on the
    // same object; the PDF tests reach the fake printing service through it.
    Entorno m_e;
};

// Checks the four boxes and both tabs against the stock of almacen(). The rows go in before the
// screen is built, so that its first load already finds them.
void TestReportesInventarioTaller::inventarioCajasYListas()
{
    almacen();
    ReporteInventarioScreen screen;
    screen.resize(1280, 800);
    screen.show();
    QVERIFY(esperarCarga(screen.marco()));
    // The deleted product is neither counted nor listed, but its sales still rank.
    QCOMPARE(valor(&screen, u"cajaProductos"_s), u"5 artículos"_s);
    // The deleted product's stock of -1 would bring this down to 17.
    QCOMPARE(valor(&screen, u"cajaPiezas"_s), u"18 piezas"_s);
    QCOMPARE(valor(&screen, u"cajaCosto"_s), u"$930.00"_s);     // 400 + 20 + 0 + 500 + 10
    QCOMPARE(valor(&screen, u"cajaVenta"_s), u"$1,970.00"_s);   // 1000 + 50 + 0 + 900 + 20
    // Two products have sales that count, Aceite and the deleted Balata; the number in the tab
    // title is the length of the list under it.
    QCOMPARE(screen.pestanas()->tabText(0), u"Más Vendidos (2)"_s);
    QCOMPARE(screen.pestanas()->tabText(1), u"Stock Crítico (3)"_s);

    const QList<QWidget *> vendidos = screen.findChildren<QWidget *>(u"tarjetaVendido"_s);
    QCOMPARE(textos(vendidos, u"descripcion"_s), (QStringList{u"Aceite 1L"_s, u"Balata vieja"_s}));
    QCOMPARE(texto(vendidos.at(0), u"linea"_s), u"Clave: ACE-1 · Stock disponible: 10 pzas"_s);
    // 3 and not 13, because the 10 pieces of the cancelled VTA-3 do not count.
    QCOMPARE(texto(vendidos.at(0), u"vendidas"_s), u"3 pzas vendidas"_s);
    QCOMPARE(texto(vendidos.at(0), u"ingreso"_s), u"$300.00"_s);
    QCOMPARE(texto(vendidos.at(1), u"rango"_s), u"#2"_s);

    // Lowest stock first; equal to the minimum counts; no minimum, no listing.
    screen.pestanas()->setCurrentIndex(1);
    asentar();
    // The cards come under two object names, one for no stock and one for low stock. They are
    // gathered in a single pass over the widgets because two separate searches would lose the
    // order in which the two kinds follow each other.
    QList<QWidget *> bajo;
    for (QWidget *w : screen.findChildren<QWidget *>())
        if (w->objectName() == u"tarjetaAgotado"_s || w->objectName() == u"tarjetaBajo"_s)
            bajo << w;
    QCOMPARE(textos(bajo, u"descripcion"_s), (QStringList{u"Filtro"_s, u"Bujía"_s, u"Cadena"_s}));
    // With stock 0 the badge carries a word instead of a number; with stock left it gives the
    // pieces, while the text line below gives the minimum.
    QCOMPARE(textos(bajo, u"badge"_s), (QStringList{u"AGOTADO"_s, u"2 pzas"_s, u"5 pzas"_s}));
    QCOMPARE(bajo.at(0)->objectName(), u"tarjetaAgotado"_s);
    QCOMPARE(texto(bajo.at(1), u"linea"_s), u"Clave: BUJ · Mínimo deseable: 5 pzas"_s);
    QVERIFY(!saveScreenshot(&screen, u"reporte_inventario_1280"_s).isEmpty());
    // Goes back to the first tab so that the narrow screenshot shows the best sellers; the wide
    // one was taken on the critical tab.
    screen.pestanas()->setCurrentIndex(0);
    screen.resize(500, 800);
    asentar(4);
    QVERIFY(!saveScreenshot(&screen, u"reporte_inventario_500"_s).isEmpty());
}

// Puts 60 products under their minimum to show that the critical list stops at 50 and that the cut
// falls on the products with the most stock.
void TestReportesInventarioTaller::inventarioLimiteDeCincuenta()
{
    db().transaction([](Database &) {
        // Stock runs down as the number goes up: P00 has 59 pieces and P59 has 0, each against a
        // minimum of 100. The key is padded to two digits, so 7 becomes P07.
        for (int i = 0; i < 60; ++i)
            productoInventario(u"P%1"_s.arg(i, 2, 10, QLatin1Char('0')), u"Pieza %1"_s.arg(i), 59 - i, 100, 1, 2);
    });
    ReporteInventarioScreen screen;
    screen.show();
    QVERIFY(esperarCarga(screen.marco()));
    QCOMPARE(screen.stockBajo().size(), 50);
    // The tab title gives the length of the cut list, 50, and not the 60 products that meet the
    // condition.
    QCOMPARE(screen.pestanas()->tabText(1), u"Stock Crítico (50)"_s);
    // Ordered by rising stock, the list starts at P59 with 0 pieces and its fiftieth entry is P10
    // with 49. P09 to P00, with 50 to 59 pieces, are left out.
    QCOMPARE(rowText(screen.stockBajo().constFirst().toMap(), u"clave"_s), u"P59"_s);
    QCOMPARE(rowText(screen.stockBajo().constLast().toMap(), u"clave"_s), u"P10"_s);
}

// One row on each side of the limit: a window of 663 leaves 663 - 24 = 639 and wraps the boxes,
// one of 664 leaves exactly 640 and fits them on one line. The limit itself belongs to the single
// row.
void TestReportesInventarioTaller::inventarioCajasPorAncho_data()
{
    QTest::addColumn<int>("ancho");
    QTest::addColumn<bool>("unaFila");
    // The boxes share the page less 24 points of margins.
    QTest::newRow("639 disponibles") << 663 << false;
    QTest::newRow("640 disponibles") << 664 << true;
}

void TestReportesInventarioTaller::inventarioCajasPorAncho()
{
    QFETCH(int, ancho);
    QFETCH(bool, unaFila);
    ReporteInventarioScreen screen;
    screen.resize(ancho, 700);
    screen.show();
    QVERIFY(esperarCarga(screen.marco()));
    QCOMPARE(screen.cajasEnUnaFila(), unaFila);
    auto *costo = screen.findChild<QWidget *>(u"cajaCosto"_s);
    auto *productos = screen.findChild<QWidget *>(u"cajaProductos"_s);
    // Checks the real positions as well as the screen's own flag: two boxes with the same y share
    // a row. Without this a wrong layout could pass as long as the flag was right.
    QCOMPARE(costo->y() == productos->y(), unaFila);
}

// Follows the owner from the critical list into a product and back, and checks that coming back
// refreshes the report.
void TestReportesInventarioTaller::inventarioProductoYRecarga()
{
    almacen();
    PageStack stack;
    stack.resize(1000, 800);
    // This screen lives in a PageStack, unlike the ones in the tests above, because opening a
    // product puts its page on that stack and closing it is a pop.
    auto *screen = new ReporteInventarioScreen;
    stack.push(screen);
    stack.show();
    QVERIFY(esperarCarga(screen->marco()));
    screen->pestanas()->setCurrentIndex(1);
    asentar();
    // Filtro is the one live product with stock 0, so the search by this name can give no other
    // card.
    auto *card = screen->findChild<QWidget *>(u"tarjetaAgotado"_s);
    pulsar(card, u"btnAbrirProducto"_s);
    // The cast yields null if the page on top is of another type, so the check that follows also
    // proves that the button opened the product detail.
    auto *detalle = qobject_cast<ProductoDetalleScreen *>(stack.top());
    QVERIFY(detalle);
    QCOMPARE(rowText(detalle->producto(), u"clave"_s), u"FIL"_s);
    // The detail page carries no reload callback of its own, so the refresh checked below does not
    // come from there but from the return to the report.
    QVERIFY(!detalle->tieneAlRecargar());
    // Stock changed meanwhile: closing the page reads the report again.
    db().execute(u"UPDATE productos SET stock = 9 WHERE clave = 'FIL'"_s);
    // With 9 pieces against a minimum of 4 Filtro leaves the critical list on the next read; Bujía
    // and Cadena remain, hence the 2 expected in the tab title.
    stack.pop();
    QVERIFY(esperarCarga(screen->marco()));
    QCOMPARE(screen->pestanas()->tabText(1), u"Stock Crítico (2)"_s);
}

// Prints the report from its button and checks the text, paper size and colour of the resulting
// PDF.
void TestReportesInventarioTaller::inventarioPdf()
{
    db().transaction([](Database &) {
        // Pieces and income run in opposite directions: Kit 0 sells 60 pieces for $10 and Kit 29
        // sells 31 for $300. A ranking by income would start with Kit 29, so the kits expected on
        // paper also prove that the order goes by pieces.
        for (int i = 0; i < 30; ++i) {
            const qint64 id = productoInventario(u"K%1"_s.arg(i, 2, 10, QLatin1Char('0')), u"Kit %1"_s.arg(i), 4, 1, 10, 20);
            lineaVenta(venta(u"V-%1"_s.arg(i), u"2025-03-01T10:00:00.000"_s, 10.0 * (i + 1), u"Efectivo"_s), id,
                       u"K%1"_s.arg(i, 2, 10, QLatin1Char('0')), u"Kit %1"_s.arg(i), 60 - i, 10.0 * (i + 1));
        }
    });
    ReporteInventarioScreen screen;
    screen.show();
    QVERIFY(esperarCarga(screen.marco()));
    // The screen keeps all 30 best sellers; the cut to 25 applies to the printed table.
    QCOMPARE(screen.topVendidos().size(), 30);
    const PdfLeido pdf = imprimirYLeer(&screen, u"btnImprimirInventario"_s, *m_e.fakes.printing,
                                       u"Reporte_Inventario.pdf"_s, u"reporte_inventario"_s);
    QVERIFY(pdf.listo);
    // US Letter in points, at 72 to the inch: 8.5 x 72 = 612 and 11 x 72 = 792.
    QCOMPARE(pdf.tamanos.at(0), QSizeF(612, 792));
    const QString t = pdf.todo();
    // The totals come from 30 products with 4 pieces each: 120 pieces, 120 x 10 = $1,200.00 at
    // cost and 120 x 20 = $2,400.00 at sale price. On a miss the message includes the whole text
    // of the PDF, so the difference can be read from the test log.
    for (const QString &linea :
         {u"Reporte de Rotación de Inventario y Almacén"_s, u"Fecha: 09/03/2025"_s, u"Piezas en Almacén: 120"_s,
          u"Valor Costo: $1,200.00"_s, u"Valor Venta: $2,400.00"_s, u"TOP PRODUCTOS MÁS VENDIDOS"_s,
          u"Ingreso Generado"_s, u"Stock Actual"_s, u"Kit 0"_s, u"Kit 24"_s})
        QVERIFY2(t.contains(linea), qPrintable(linea + u"\n---\n"_s + t));
    // The first 25 best sellers; no business name in the settings reads "Ravelto".
    QVERIFY(!t.contains(u"Kit 25"_s));
    QVERIFY(t.contains(u"Ravelto"_s) || t.contains(u"Ravelto Taller"_s));
    QVERIFY(tieneColor(pdf.imagenes.at(0), QColor(0x02, 0x84, 0xC7)));
}

// Two states in one test: first a database with no products or sales, then a reload that fails
// after a good one.
void TestReportesInventarioTaller::inventarioVacioYFallo()
{
    ReporteInventarioScreen screen;
    screen.show();
    QVERIFY(esperarCarga(screen.marco()));
    QCOMPARE(screen.pestanas()->tabText(0), u"Más Vendidos (0)"_s);
    QVERIFY(screen.findChild<QWidget *>(u"vacioVendidos"_s)->isVisible());
    QCOMPARE(texto(screen.findChild<QWidget *>(u"vacioVendidos"_s), u"texto"_s),
             u"Aún no hay ventas registradas para generar el ranking"_s);
    // With no products the sums must come out as zero in money format, not as blank text.
    QCOMPARE(valor(&screen, u"cajaCosto"_s), u"$0.00"_s);
    // A failed reload keeps what was shown under a red line.
    almacen();
    pulsar(&screen, u"btnReintentar"_s);
    // Renaming the table makes the report's query on ventas fail while the database itself stays
    // open, which gives a load error on demand.
    db().execute(u"ALTER TABLE ventas RENAME TO ventas_fuera"_s);
    screen.findChild<QAbstractButton *>(u"btnImprimirInventario"_s);
    // Starts the reload by method name through Qt's meta-object system, so no button is involved.
    QMetaObject::invokeMethod(screen.marco(), "reintentar");
    QVERIFY(esperarCarga(screen.marco()));
    QVERIFY(screen.findChild<QLabel *>(u"reporteSinActualizar"_s)->isVisible());
    // The warehouse is filled by now and a good load would show $930.00; the old $0.00 proves that
    // the failed load did not touch the figures.
    QCOMPARE(valor(&screen, u"cajaCosto"_s), u"$0.00"_s);
    db().execute(u"ALTER TABLE ventas_fuera RENAME TO ventas"_s);
}

// Separates two ways of counting: the totals take each finished order once, while the mechanic
// cards credit an order in full to each mechanic on it.
void TestReportesInventarioTaller::tallerTotalesPorOrden()
{
    // This month: one order with two mechanics, one credited to its own text, one to nobody.
    const qint64 doble = orden(u"OT-1"_s, u"2025-03-03T10:00:00.000"_s, u"2025-03-05T10:00:00.000"_s, u"entregado"_s,
                               400, 100, 50);
    // Two mechanics on one order of $500.00. Each is credited with the whole amount and not with
    // half, so the mechanic cards add up to $1,375.00 against a total of $875.00.
    mecanicoEnOrden(doble, u"Ana"_s);
    mecanicoEnOrden(doble, u"Beto"_s);
    // With no mechanic rows the order is credited to the name written on the order itself. OT-3
    // has neither and goes to "Taller General".
    orden(u"OT-2"_s, u"2025-03-04T10:00:00.000"_s, {}, u"terminado"_s, 200, 0, 0, u"Carlos"_s);
    orden(u"OT-3"_s, u"2025-03-06T10:00:00.000"_s, {}, u"terminado"_s, 50, 25, 0);
    // Here the name comes from the order's own text, while in OT-1 Ana comes from a mechanic row.
    // Both must end up on one card: 2 orders, $400 + $100 of labour.
    orden(u"OT-6"_s, u"2025-03-06T10:00:00.000"_s, {}, u"terminado"_s, 100, 0, 0, u"Ana"_s);
    // The unfinished and the cancelled order carry large amounts so that counting either would be
    // plain in the totals. They differ further down: the one in process gets a state card, the
    // cancelled one does not.
    orden(u"OT-4"_s, u"2025-03-07T10:00:00.000"_s, {}, u"en_proceso"_s, 1000, 0, 0);
    orden(u"OT-5"_s, u"2025-03-07T10:00:00.000"_s, {}, u"cancelado"_s, 999, 0, 0);
    ReporteTallerScreen screen;
    screen.resize(1280, 900);
    screen.show();
    QVERIFY(esperarCarga(screen.marco()));
    QCOMPARE(screen.periodo(), u"Este Mes"_s);
    // Each order once in the totals: 4 orders, not the 5 of the mechanic rows.
    QCOMPARE(valor(&screen, u"metricaOrdenes"_s), u"4 OT"_s);
    // 400 + 200 + 50 + 100 = 750 of labour; parts are 100 + 25 = 125, and the two make the $875.00
    // billed. The 50 given as last amount of OT-1 is in none of these sums.
    QCOMPARE(valor(&screen, u"metricaManoObra"_s), u"$750.00"_s);
    QCOMPARE(valor(&screen, u"metricaRefacciones"_s), u"$125.00"_s);
    QCOMPARE(valor(&screen, u"metricaFacturado"_s), u"$875.00"_s);
    QCOMPARE(texto(&screen, u"pieTotalTaller"_s), u"$875.00"_s);
    const QList<QWidget *> mecanicos = screen.findChildren<QWidget *>(u"tarjetaMecanico"_s);
    QCOMPARE(textos(mecanicos, u"mecanico"_s), (QStringList{u"Ana"_s, u"Beto"_s, u"Carlos"_s, u"Taller General"_s}));
    QCOMPARE(texto(mecanicos.at(0), u"linea"_s),
             u"2 orden(es) terminada(s) · Mano de obra: $500.00 · Refacciones: $100.00"_s);
    QCOMPARE(texto(mecanicos.at(0), u"generado"_s), u"$600.00"_s);
    QStringList estados = textos(screen.findChildren<QWidget *>(u"tarjetaEstado"_s), u"estado"_s);
    // Sorted before comparing because this test sets no order for the state cards. In the sorted
    // list ENTREGADO precedes EN_PROCESO, since the letter T has a lower code than the underscore.
    estados.sort();
    QCOMPARE(estados, (QStringList{u"ENTREGADO"_s, u"EN_PROCESO"_s, u"TERMINADO"_s}));
    QVERIFY(screen.findChild<QAbstractButton *>(u"btnExportarTaller"_s)->isEnabled());
    QVERIFY(!saveScreenshot(&screen, u"reporte_taller_1280"_s).isEmpty());
    screen.resize(500, 900);
    asentar(4);
    QVERIFY(!saveScreenshot(&screen, u"reporte_taller_500"_s).isEmpty());
}

// An order that has just come in is not finished work: it gets a state card but adds nothing to
// the totals.
void TestReportesInventarioTaller::tallerSinConcluidas()
{
    orden(u"OT-1"_s, u"2025-03-07T10:00:00.000"_s, {}, u"recepcion"_s, 100, 0, 0);
    ReporteTallerScreen screen;
    screen.show();
    QVERIFY(esperarCarga(screen.marco()));
    QCOMPARE(valor(&screen, u"metricaOrdenes"_s), u"0 OT"_s);
    QCOMPARE(texto(screen.findChild<QWidget *>(u"vacioMecanicos"_s), u"texto"_s),
             u"No hay servicios concluidos registrados en el taller"_s);
    // With no mechanic rows there is nothing to put on paper, so both the export and the print
    // button are off.
    QVERIFY(!screen.findChild<QAbstractButton *>(u"btnExportarTaller"_s)->isEnabled());
    QVERIFY(!screen.findChild<QAbstractButton *>(u"btnImprimirTaller"_s)->isEnabled());
    QCOMPARE(textos(screen.findChildren<QWidget *>(u"tarjetaEstado"_s), u"estado"_s), QStringList{u"RECEPCION"_s});
    // Another period reloads; choosing the same chip again does not.
    pulsar(&screen, u"chip_Histórico"_s);
    QVERIFY(esperarCarga(screen.marco()));
    QCOMPARE(screen.periodo(), u"Histórico"_s);
}

// Covers two limits, each from both sides. The state cards are flexible below 420 and fixed at 160
// from there on; the metrics share one row from 600. At 419 the integer division gives 209 - 5 =
// 204, so two cards take 408 of the 419 points.
void TestReportesInventarioTaller::tallerAnchos_data()
{
    QTest::addColumn<int>("ancho");
    QTest::addColumn<bool>("unaFila");
    QTest::addColumn<int>("anchoEstado");
    // The page less 24 points of margins.
    QTest::newRow("419") << 443 << false << 419 / 2 - 5;
    QTest::newRow("420") << 444 << false << 160;
    QTest::newRow("599") << 623 << false << 160;
    QTest::newRow("600") << 624 << true << 160;
}

void TestReportesInventarioTaller::tallerAnchos()
{
    QFETCH(int, ancho);
    QFETCH(bool, unaFila);
    QFETCH(int, anchoEstado);
    // One order is enough to get a state card, whose real width is measured at the end.
    orden(u"OT-1"_s, u"2025-03-07T10:00:00.000"_s, {}, u"recepcion"_s, 100, 0, 0);
    ReporteTallerScreen screen;
    screen.resize(ancho, 800);
    screen.show();
    QVERIFY(esperarCarga(screen.marco()));
    QCOMPARE(screen.metricasEnUnaFila(), unaFila);
    QCOMPARE(screen.anchoTarjetaEstado(), anchoEstado);
    // Compares the width the card really has after layout, not just the value the screen
    // calculates for it.
    QCOMPARE(screen.findChild<QWidget *>(u"tarjetaEstado"_s)->width(), anchoEstado);
}

// Prints the workshop report for a chosen period with a business name set, using one order shared
// by two mechanics.
void TestReportesInventarioTaller::tallerPdf()
{
    const qint64 doble = orden(u"OT-1"_s, u"2025-03-03T10:00:00.000"_s, u"2025-03-05T10:00:00.000"_s, u"entregado"_s,
                               400, 100, 50);
    mecanicoEnOrden(doble, u"Ana"_s);
    mecanicoEnOrden(doble, u"Beto"_s);
    // Saved before the screen is built; the name must then appear in the PDF.
    DatabaseHelper::instance().saveConfiguracion(Row{{u"nombre_negocio"_s, u"Motos Ruiz"_s}});
    ReporteTallerScreen screen;
    screen.show();
    QVERIFY(esperarCarga(screen.marco()));
    // The week runs from Monday 3 to Sunday 9 March. The order came in on the 3rd and was
    // delivered on the 5th, so both of its dates fall inside.
    pulsar(&screen, u"chip_Esta Semana"_s);
    QVERIFY(esperarCarga(screen.marco()));
    const PdfLeido pdf = imprimirYLeer(&screen, u"btnExportarTaller"_s, *m_e.fakes.printing,
                                       u"Reporte_Productividad_Taller.pdf"_s, u"reporte_taller"_s);
    QVERIFY(pdf.listo);
    const QString t = pdf.todo();
    // One order finished although Ana and Beto each get a line. The total of $500.00 is labour 400
    // plus parts 100, without the order's third amount of 50.
    for (const QString &linea :
         {u"Motos Ruiz"_s, u"Reporte de Productividad de Taller y Mecánicos (Período: Esta Semana)"_s,
          u"Fecha: 09/03/2025"_s, u"Órdenes Concluidas: 1"_s, u"Mano de Obra: $400.00"_s,
          u"Refacciones Taller: $100.00"_s, u"Total Facturado: $500.00"_s, u"DESEMPEÑO Y PRODUCTIVIDAD POR MECÁNICO"_s,
          u"Mecánico Asignado"_s, u"Ana"_s, u"Beto"_s})
        QVERIFY2(t.contains(linea), qPrintable(linea + u"\n---\n"_s + t));
    QVERIFY(tieneColor(pdf.imagenes.at(0), QColor(0x7C, 0x3A, 0xED)));
}

// The shop type has one card fewer, as it lacks workshop productivity. The last row uses a type
// the screen does not know, which must behave like the hybrid one.
void TestReportesInventarioTaller::menuPorTipo_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<int>("tarjetas");
    QTest::newRow("tienda") << u"tienda"_s << 5;
    QTest::newRow("taller") << u"taller"_s << 6;
    QTest::newRow("hibrido") << u"hibrido"_s << 6;
    QTest::newRow("otro tipo") << u"moto"_s << 6;
}

void TestReportesInventarioTaller::menuPorTipo()
{
    QFETCH(QString, tipo);
    QFETCH(int, tarjetas);
    // Both fixtures have to run before the summary is read below, so that the expected figures and
    // the menu come from the same rows.
    tiendaDelBalance();
    cajaDelLibro();
    // The banner reads the day's cash summary: its figures are the expected ones.
    const Row r = DatabaseHelper::instance().caja().getResumenCorteCaja(u"2025-03-09"_s);
    // Formats with the application's own helper, so this test checks which figure lands in which
    // place and not the money format.
    const auto pesos = [&r](const QString &clave) { return FormatoMx::moneda(rowDouble(r, clave)); };
    const qint64 tickets = rowInt(r, u"ticketsCompletados"_s);
    const qint64 abonos = rowInt(r, u"abonosTallerCount"_s);
    // Guards the test itself: if either amount were zero, the combined total would equal the other
    // one and a banner for the wrong type could pass.
    QVERIFY(rowDouble(r, u"totalVentasCobrado"_s) > 0 && rowDouble(r, u"totalTallerCobrado"_s) > 0);
    // These starting values fit both the hybrid and the unknown type, which add shop and workshop;
    // the branches below replace them for the two plain types.
    QString etiqueta = u"Ingresos Totales"_s;
    QString monto = FormatoMx::moneda(rowDouble(r, u"totalVentasCobrado"_s) + rowDouble(r, u"totalTallerCobrado"_s));
    QStringList lineas{pesos(u"totalVentasCobrado"_s) + u" tienda · "_s + pesos(u"totalTallerCobrado"_s) + u" taller"_s,
                       u"%1 operaciones hoy"_s.arg(tickets + abonos)};
    if (tipo == u"tienda"_s) {
        etiqueta = u"Ventas Mostrador"_s;
        monto = pesos(u"totalVentasCobrado"_s);
        lineas = {u"%1 tickets completados"_s.arg(tickets)};
    } else if (tipo == u"taller"_s) {
        etiqueta = u"Cobros de Taller"_s;
        monto = pesos(u"totalTallerCobrado"_s);
        lineas = {u"%1 cobros / órdenes"_s.arg(abonos)};
    }
    ReportesMenuScreen menu(tipo);
    menu.resize(1280, 900);
    menu.show();
    // The menu reports its state through cargando() and not through a marco(), so it is polled
    // here, for at most five seconds, with the event loop running.
    QVERIFY(QTest::qWaitFor([&] { return !menu.cargando(); }, 5000));
    asentar(4);
    QCOMPARE(texto(&menu, u"etiquetaIngresos"_s), etiqueta);
    QCOMPARE(texto(&menu, u"montoIngresos"_s), monto);
    // Compares the full text of each line, so the result does not depend on how much of it fits on
    // the card.
    for (int i = 0; i < lineas.size(); ++i)
        QCOMPARE(menu.findChild<TextoCortado *>(u"lineaIngresos%1"_s.arg(i + 1))->textoCompleto(), lineas.at(i));
    // The line after the last expected one must not exist: the second for a plain shop or
    // workshop, the third for the other types.
    QVERIFY(!menu.findChild<TextoCortado *>(u"lineaIngresos%1"_s.arg(lineas.size() + 1)));
    QCOMPARE(texto(&menu, u"montoSalidas"_s), pesos(u"totalSalidas"_s));
    QCOMPARE(menu.findChild<TextoCortado *>(u"lineaEnCaja"_s)->textoCompleto(),
             u"En caja: "_s + pesos(u"efectivoEsperadoEnCaja"_s));
    const QList<ReportesMenuScreen::_ReporteMenuItem> items = menu.items();
    QCOMPARE(items.size(), tarjetas);
    QStringList titulos;
    for (const auto &i : items)
        titulos << i.titulo;
    QCOMPARE(titulos.indexOf(u"Productividad de Taller y Mecánicos"_s) >= 0, tipo != u"tienda"_s);
    // Productivity sits ahead of receivables, so where it is present receivables moves from index
    // 3 to 4.
    QCOMPARE(titulos.indexOf(u"Cuentas por Cobrar y Saldos"_s), tipo == u"tienda"_s ? 3 : 4);
    QCOMPARE(texto(&menu, u"instruccionMenu"_s).endsWith(tipo == u"tienda"_s ? u"caja o cobranza:"_s
                                                                            : u"caja o productividad de taller:"_s),
             true);
    // Each card opens its report.
    PageStack stack;
    // A second menu, this time on a stack, because the actions open pages there. The menu is depth
    // 1, so each action must bring it to 2, and the pop sets it back for the next card.
    auto *enPila = new ReportesMenuScreen(tipo);
    stack.push(enPila);
    for (int i = 0; i < tarjetas; ++i) {
        enPila->items().at(i).accion();
        QVERIFY(stack.depth() == 2);
        QVERIFY(!stack.top()->objectName().isEmpty());
        stack.pop();
    }
    if (tipo == u"taller"_s) {
        QVERIFY(!saveScreenshot(&menu, u"reportes_menu_1280"_s).isEmpty());
        menu.resize(500, 900);
        asentar(4);
        QVERIFY(!saveScreenshot(&menu, u"reportes_menu_500"_s).isEmpty());
    }
}

// A summary that cannot be read must not look like a day without income, and it must not take the
// report cards away.
void TestReportesInventarioTaller::menuResumenFallido()
{
    db().execute(u"ALTER TABLE ventas RENAME TO ventas_fuera"_s);
    ReportesMenuScreen menu(u"taller"_s);
    menu.resize(1000, 800);
    menu.show();
    QVERIFY(QTest::qWaitFor([&] { return !menu.cargando(); }, 5000));
    asentar(4);
    // The banner says so instead of showing $0.00; the cards stay.
    QCOMPARE(texto(&menu, u"resumenFallido"_s), u"No se pudo cargar el resumen del día."_s);
    // The amount label must not exist at all; a hidden one would fail this check too.
    QVERIFY(!menu.findChild<QLabel *>(u"montoIngresos"_s));
    QCOMPARE(menu.findChildren<QWidget *>(QRegularExpression(u"^tarjetaReporte\\d$"_s)).size(), 6);
    // The table has to be back before the button is pressed, or the retry would fail in the same
    // way.
    db().execute(u"ALTER TABLE ventas_fuera RENAME TO ventas"_s);
    pulsar(&menu, u"btnReintentarResumen"_s);
    // Waits for the amount label to appear rather than for the end of the load, since the label
    // exists only after the summary has been read.
    QVERIFY(QTest::qWaitFor([&] { return menu.findChild<QLabel *>(u"montoIngresos"_s) != nullptr; }, 5000));
    // The same $0.00 that was barred above is right here: the read succeeded and there are no
    // sales.
    QCOMPARE(texto(&menu, u"montoIngresos"_s), u"$0.00"_s);
}

// The limit between one and two columns, from both sides: a window of 751 keeps one column and 752
// gets two.
void TestReportesInventarioTaller::menuColumnas()
{
    ReportesMenuScreen menu(u"tienda"_s);
    menu.resize(751, 800);
    menu.show();
    asentar();
    QVERIFY(!menu.enDosColumnas());
    menu.resize(752, 800);
    asentar();
    QVERIFY(menu.enDosColumnas());
    QCOMPARE(menu.findChild<QWidget *>(u"tarjetaReporte0"_s)->height(), ReportesMenuScreen::kAltoTarjeta);
}

QTEST_MAIN(TestReportesInventarioTaller)
#include "test_reportes_inventario_taller.moc"
