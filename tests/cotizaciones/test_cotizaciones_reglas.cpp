// Quote totals in cents, and the one gate of conversion: a quote is converted once, by
// whichever path, and its parts leave stock once.

#include "database/cotizaciones/cotizaciones_db.h"
#include "database/cotizaciones/totales_cotizacion.h"
#include "database/ordenes/ordenes_db.h"
#include "database/ventas/venta_types.h"
#include "database/ventas/ventas_db.h"
#include "ordenes_fixture.h"
#include "support/test_env.h"
#include "utils/clock.h"

#include <QTest>

#include <functional>
#include <memory>

using namespace Taller;

namespace {

// Checks the arithmetic of quote totals and the rules that guard a converted or rejected quote,
// without any screen. The totals tests feed hand-made rows straight to TotalesCotizacion and
// TotalesDetalleCotizacion and expect whole cents. The others store a quote with guardar(), run a
// database operation on it, and compare stock, exception messages or a foto() snapshot with what
// stood before. init() builds a new environment for every data row, so each starts with the same
// customer and five pieces in stock.
Row lineaCot(const QString &tipo, double cantidad, double precio, double costo = 0)
{
    Row r{{u"descripcion"_s, tipo}, {u"cantidad"_s, cantidad}, {u"precio_unitario"_s, precio},
          {u"costo_unitario"_s, costo}};
    // An empty type leaves the key out of the row altogether, which is how the tests build a line
    // whose type is missing rather than blank.
    if (!tipo.isEmpty())
        r.insert(u"tipo"_s, tipo);
    return r;
}

} // namespace

class TestCotizacionesReglas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_env.reset(); }

    void totales_data();
    void totales();
    void totalesDelDetalle_data();
    void totalesDelDetalle();
    void convertidaSeRechazaPorTodaVia_data();
    void convertidaSeRechazaPorTodaVia();
    void estadoYBorradoRechazanConvertida_data();
    void estadoYBorradoRechazanConvertida();
    void ventaMarcaUnaVez();
    void listaSinFotos();

private:
    qint64 guardar(const QString &estado);
    qint64 m_ana = 0;
    qint64 m_bujia = 0;
    std::unique_ptr<TestEnv> m_env;
};

void TestCotizacionesReglas::init()
{
    // Destroys the old environment before the new one is built; the assignment alone would
    // construct the new one while the old was still alive.
    m_env.reset();
    m_env = std::make_unique<TestEnv>();
    m_ana = cliente(u"Ana López"_s, u"555-1234"_s);
    m_bujia = producto(u"BUJ-1"_s, 5);
}

// Stores a quote of two parts at 80 and labour at 350, 510 in total, and returns its id. The part
// line carries a product id, so converting the quote takes two of the five pieces from stock.
qint64 TestCotizacionesReglas::guardar(const QString &estado)
{
    Row bujia = lineaCot(u"refaccion"_s, 2, 80, 50);
    bujia.insert(u"producto_id"_s, m_bujia);
    bujia.insert(u"importe"_s, 160.0);
    Row mano = lineaCot(u"mano_obra"_s, 1, 350);
    mano.insert(u"importe"_s, 350.0);
    const Rows lineas{bujia, mano};
    Row header{{u"cliente_id"_s, m_ana}, {u"fecha"_s, u"2025-03-09 10:30:00"_s}, {u"estado"_s, estado}};
    // The header takes its totals from the same lines that are saved with it, so the stored
    // columns and the lines agree.
    for (auto [k, v] : TotalesCotizacion::deLineas(lineas).columnas().asKeyValueRange())
        header.insert(k, v);
    return helper().cotizaciones().saveCotizacion(header, lineas);
}

// Amounts are in cents and the margin is a rounded percentage. In the first row the labour line
// has a cost of 999 that must not count: the cost stays 2 × 90 + 50 = 230, or 23000 cents.
void TestCotizacionesReglas::totales_data()
{
    QTest::addColumn<Rows>("lineas");
    QTest::addColumn<qint64>("refacciones");
    QTest::addColumn<qint64>("costo");
    QTest::addColumn<qint64>("manoObra");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("utilidad");
    QTest::addColumn<int>("margen");

    // 2 × 150 at cost 90, 1 × 80 at cost 50 and 300 of labour: 450 of 680 is 66 %.
    QTest::newRow("tienda, proveedor y mano de obra")
        << Rows{lineaCot(u"refaccion"_s, 2, 150, 90), lineaCot(u"refaccion"_s, 1, 80, 50),
                lineaCot(u"mano_obra"_s, 1, 300, 999)}
        << qint64(38000) << qint64(23000) << qint64(30000) << qint64(68000) << qint64(45000) << 66;
    QTest::newRow("solo mano de obra: 100 %") << Rows{lineaCot(u"mano_obra"_s, 1, 250)} << qint64(0) << qint64(0)
                                              << qint64(25000) << qint64(25000) << qint64(25000) << 100;
    // With a total of zero the margin has to be 0 and not the result of a division by zero.
    QTest::newRow("vacía: 0 %") << Rows{} << qint64(0) << qint64(0) << qint64(0) << qint64(0) << qint64(0) << 0;
    // The same product twice counts twice; a missing type is a part.
    QTest::newRow("un producto dos veces") << Rows{lineaCot(u"refaccion"_s, 1, 99.99, 60), lineaCot({}, 1, 99.99, 60)}
                                           << qint64(19998) << qint64(12000) << qint64(0) << qint64(19998)
                                           << qint64(7998) << 40;
    // The 1500 of service appears in neither the subtotals nor the total, and its cost is ignored
    // too; the margin is 60 of 100.
    QTest::newRow("servicio: en ningún total")
        << Rows{lineaCot(u"servicio"_s, 3, 500, 100), lineaCot(u"refaccion"_s, 1, 100, 40)} << qint64(10000)
        << qint64(4000) << qint64(0) << qint64(10000) << qint64(6000) << 60;
    // Ten lines of 0.1 × 1.01: each rounds to 10 cents, the sum is exactly $1.00, not 1.0100000000000002.
    QTest::newRow("en centavos") << Rows(10, lineaCot(u"refaccion"_s, 0.1, 1.01, 0.335)) << qint64(100)
                                 << qint64(30) << qint64(0) << qint64(100) << qint64(70) << 70;
}

void TestCotizacionesReglas::totales()
{
    QFETCH(qint64, refacciones);
    QFETCH(qint64, costo);
    QFETCH(qint64, manoObra);
    QFETCH(qint64, total);
    QFETCH(qint64, utilidad);
    QFETCH(int, margen);
    QFETCH(Rows, lineas);
    const TotalesCotizacion t = TotalesCotizacion::deLineas(lineas);
    QCOMPARE(t.subtotalRefacciones, refacciones);
    // Costs are rounded per line as well: 0.1 × 0.335 is 0.0335, which becomes 3 cents, and ten
    // such lines give 30.
    QCOMPARE(t.costoRefacciones, costo);
    QCOMPARE(t.subtotalManoObra, manoObra);
    QCOMPARE(t.total(), total);
    QCOMPARE(t.utilidadTotal(), utilidad);
    // The margin itself is not whole: 45000 of 68000 is about 66.18, and 7998 of 19998 about
    // 39.99, which rounds to 40.
    QCOMPARE(qRound(t.margen()), margen);
    const Row columnas = t.columnas();
    // The columns hold currency units, not cents, so 68000 is stored as 680.0.
    QCOMPARE(rowDouble(columnas, u"total"_s), double(t.total()) / 100.0);
    // Profit on parts alone, without labour: 38000 less 23000 in the first row, stored as 150.0.
    QCOMPARE(rowDouble(columnas, u"utilidad_refacciones"_s), double(t.utilidadRefacciones()) / 100.0);
}

void TestCotizacionesReglas::totalesDelDetalle_data()
{
    QTest::addColumn<Row>("cotizacion");
    QTest::addColumn<Rows>("lineas");
    QTest::addColumn<qint64>("refacciones");
    QTest::addColumn<qint64>("manoObra");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<double>("margen");

    // Parts and labour add up to 200 while the total says 1000. The mismatch is deliberate: it
    // shows that the total is read from its own column and not summed. The margin follows from it,
    // (1000 − 600) / 1000 = 40 %.
    const Row guardada{{u"venta_refacciones"_s, 120.0}, {u"mano_obra"_s, 80.0}, {u"total"_s, 1000.0},
                       {u"costo_refacciones"_s, 600.0}};
    QTest::newRow("sin líneas: columnas guardadas") << guardada << Rows{} << qint64(12000) << qint64(8000)
                                                    << qint64(100000) << 40.0;
    Row conImporte = lineaCot(u"refaccion"_s, 2, 10);
    // Differs from quantity times price, which would be 20. The expected 2500 cents show that a
    // stored amount wins, while the labour line without one is worked out as 1 × 40.
    conImporte.insert(u"importe"_s, 25.0);
    QTest::newRow("importe guardado, servicio fuera")
        << guardada << Rows{conImporte, lineaCot(u"mano_obra"_s, 1, 40), lineaCot(u"servicio"_s, 1, 500)}
        << qint64(2500) << qint64(4000) << qint64(100000) << 40.0;
    // The row has no total column, which counts as zero; despite the cost the margin is 0.
    QTest::newRow("total 0 con costo: margen 0")
        << Row{{u"costo_refacciones"_s, 50.0}} << Rows{} << qint64(0) << qint64(0) << qint64(0) << 0.0;
}

void TestCotizacionesReglas::totalesDelDetalle()
{
    QFETCH(qint64, refacciones);
    QFETCH(qint64, manoObra);
    QFETCH(qint64, total);
    QFETCH(double, margen);
    QFETCH(Row, cotizacion);
    QFETCH(Rows, lineas);
    const TotalesDetalleCotizacion t = TotalesDetalleCotizacion::de(cotizacion, lineas);
    QCOMPARE(t.refacciones, refacciones);
    QCOMPARE(t.manoObra, manoObra);
    QCOMPARE(t.total, total);
    QCOMPARE(t.margen(), margen);
}

using Via = std::function<void(qint64 cotizacionId)>;
// Lets a test data column hold a function, so that one test body can run every conversion path.
Q_DECLARE_METATYPE(Via)

void TestCotizacionesReglas::convertidaSeRechazaPorTodaVia_data()
{
    QTest::addColumn<QString>("estado");
    QTest::addColumn<Via>("via");
    QTest::addColumn<QString>("mensaje");
    const QString ya = u"Esta cotización ya fue convertida previamente."_s;
    const QString rechazada = u"No se puede convertir una cotización rechazada"_s;
    const Via conversion = [](qint64 id) { helper().cotizaciones().convertirCotizacionAOrden(id); };
    // Captures this and not the ids themselves. The data function runs before init() has prepared
    // the row, so m_ana and m_bujia must be read when the path is called; copies taken here would
    // be out of date.
    const Via formulario = [this](qint64 id) {
        helper().ordenes().guardarOrdenFormulario(orden(m_ana), {linea(u"Bujía"_s, 2, 80, u"refaccion"_s, m_bujia)},
                                                  true, {}, id);
    };
    const Via venta = [this](qint64 id) {
        NuevaVenta v;
        LineaVenta l;
        l.productoId = m_bujia;
        l.clave = u"BUJ-1"_s;
        l.descripcion = u"Bujía"_s;
        l.cantidad = 2;
        l.precioUnitario = 80;
        v.lineas = {l};
        v.pago.forma = FormaPago::Tarjeta;
        v.cliente = {m_ana, u"Ana López"_s};
        // This link is what makes the sale a conversion of the quote, and so subject to the same
        // refusal as the other two paths.
        v.vinculo = VinculoVenta::cotizacion(id, u"COT-0001"_s);
        helper().ventas().registrarVenta(v);
    };
    // Three paths by three states give nine rows. Both spellings of converted must give the same
    // message, and the leading blank and capitals in the rejected state show that it is compared
    // trimmed and without regard to case.
    for (const auto &[nombre, v] : {std::pair{"conversión", conversion}, std::pair{"formulario", formulario},
                                    std::pair{"venta", venta}}) {
        QTest::addRow("%s: convertida (orden)", nombre) << u"convertida"_s << v << ya;
        QTest::addRow("%s: Convertida (venta)", nombre) << u"Convertida"_s << v << ya;
        QTest::addRow("%s: rechazada", nombre) << u" RECHAZADA"_s << v << rechazada;
    }
}

void TestCotizacionesReglas::convertidaSeRechazaPorTodaVia()
{
    QFETCH(QString, estado);
    QFETCH(Via, via);
    QFETCH(QString, mensaje);
    const qint64 id = guardar(estado);
    // Sales are counted apart from the snapshot, so a sale recorded before the refusal would be
    // noticed in any case.
    const qint64 ventas = db().scalar(u"SELECT COUNT(*) FROM ventas"_s).toLongLong();
    const QString antes = foto();
    try {
        via(id);
        // Reached only if the path did not throw. An exception of another type is not caught below
        // and fails the test as well.
        QFAIL("the quote was converted again");
    } catch (const RechazoOrden &rechazo) {
        QCOMPARE(rechazo.message(), mensaje);
    }
    QCOMPARE(foto(), antes);
    QCOMPARE(stock(m_bujia), 5.0);
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM ventas"_s).toLongLong(), ventas);
}

void TestCotizacionesReglas::estadoYBorradoRechazanConvertida_data()
{
    QTest::addColumn<QString>("estado");
    QTest::newRow("convertida") << u"convertida"_s;
    QTest::newRow("Convertida") << u"Convertida"_s;
}

// A converted quote is final: neither a return to draft nor a deletion may get through, and the
// snapshot after both attempts must equal the one before.
void TestCotizacionesReglas::estadoYBorradoRechazanConvertida()
{
    QFETCH(QString, estado);
    const qint64 id = guardar(estado);
    const QString antes = foto();
    try {
        helper().cotizaciones().updateEstadoCotizacion(id, u"Borrador"_s);
        QFAIL("state changed");
    } catch (const Rechazo &r) {
        QCOMPARE(r.message(), u"Una cotización ya convertida está finalizada y no puede cambiar de estado."_s);
    }
    try {
        helper().cotizaciones().deleteCotizacion(id);
        QFAIL("deleted");
    } catch (const Rechazo &r) {
        QCOMPARE(r.message(), u"No se puede eliminar una cotización que ya fue convertida."_s);
    }
    QCOMPARE(foto(), antes);

    // A live quote of any other state still changes and deletes.
    const qint64 otra = guardar(u"Rechazada"_s);
    helper().cotizaciones().updateEstadoCotizacion(otra, u"Borrador"_s);
    helper().cotizaciones().deleteCotizacion(otra);
    QVERIFY(!helper().cotizaciones().getCotizacionById(otra));
    // Deleting a quote that is already gone is reported as an error rather than passed over in
    // silence.
    QVERIFY_THROWS_EXCEPTION(NoEncontrado, helper().cotizaciones().deleteCotizacion(otra));
}

void TestCotizacionesReglas::ventaMarcaUnaVez()
{
    // The first conversion wins; the second path meets the gate and writes nothing.
    const qint64 id = guardar(u"enviada"_s);
    // Takes two pieces, leaving three. Were the second attempt to pass the gate, the stock would
    // drop to one.
    const qint64 ordenId = helper().cotizaciones().convertirCotizacionAOrden(id);
    QCOMPARE(stock(m_bujia), 3.0);
    const Row cot = helper().cotizaciones().getCotizacionById(id).value();
    QCOMPARE(rowText(cot, u"estado"_s), u"convertida"_s);
    // The link also runs from the quote to the order, so the order can be found from the quote.
    QCOMPARE(rowInt(cot, u"orden_servicio_id"_s), ordenId);
    QVERIFY_THROWS_EXCEPTION(RechazoOrden, helper().cotizaciones().convertirCotizacionAOrden(id));
    QCOMPARE(stock(m_bujia), 3.0);
}

void TestCotizacionesReglas::listaSinFotos()
{
    const qint64 a = guardar(u"enviada"_s);
    // Written directly to the table to obtain a blank state, which the list must then present as
    // "Borrador".
    db().update(u"cotizaciones"_s, Row{{u"estado"_s, u" "_s}, {u"fotos"_s, u"[\"x\"]"_s}}, u"id = ?"_s, {a});
    const qint64 b = guardar(u"Aceptada"_s);
    const auto lista = helper().cotizaciones().getCotizacionesLista();
    QCOMPARE(lista.size(), 2);
    QCOMPARE(lista[0].id, b); // newest first
    QCOMPARE(lista[1].estado, u"Borrador"_s);
    QCOMPARE(lista[0].clienteNombre, u"Ana López"_s);
    QCOMPARE(lista[0].total, 510.0);
    // The search text is kept in lower case, although folios are displayed in capitals.
    QVERIFY(lista[0].busqueda.contains(u"cot-0002"_s));
}

// Runs with a QCoreApplication, since nothing here creates a widget.
QTEST_GUILESS_MAIN(TestCotizacionesReglas)
#include "test_cotizaciones_reglas.moc"
