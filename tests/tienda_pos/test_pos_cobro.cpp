/*
 * Checks the rules behind the sale screen without any widget. CarritoPos holds the lines and
 * applies stock and price rules, PosEstado adds the catalogue, the customer and a linked quotation
 * or order, and CobroPos follows the payment until it can be confirmed; nuevaVenta() then turns
 * the state into what the store records. Totals and the payment sheet count in whole cents as
 * qint64, while prices and PagoVenta::recibido are pesos as double. Tests that need products,
 * customers or settings write them to the shared DatabaseHelper database before calling cargar(),
 * and TestEnv renews the environment for every row.
 */
#include "database/database_helper.h"
#include "database/ventas/venta_totales.h"
#include "features/tienda_pos/services/cobro_pos.h"
#include "features/tienda_pos/services/pos_estado.h"
#include "features/tienda_pos/services/venta_ticket_acciones.h"
#include "support/test_env.h"
#include "utils/dinero.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <memory>

using namespace Qt::Literals::StringLiterals;

// The cart's operations and amounts, the payment sheet's state and the sale's typed
// input, without widgets.
namespace {
Database &db()
{
    return DatabaseHelper::instance().database();
}

// Sets whether sales without stock are allowed. The UPDATE has no WHERE and would change nothing
// in an empty table, so keep the call that reads the configuration ahead of it. Call this before
// PosEstado::cargar().
void politica(bool libre)
{
    DatabaseHelper::instance().getConfiguracion();
    db().execute(u"UPDATE configuracion SET permitir_ventas_sin_stock = ?"_s, {libre ? 1 : 0});
}

// Returns the new row id. The tests also count on ids 1, 2 and so on in order of insertion. The
// description becomes "Pieza " plus the key, which is the name that refusal messages quote.
qint64 producto(const QString &clave, double stock, double precio)
{
    // The explicit QString turns the concatenation, which may be a string-builder expression, into
    // a value the parameter list accepts.
    return db().rawInsert(u"INSERT INTO productos (clave, descripcion, precio_publico, precio1, stock) "
                          "VALUES (?, ?, ?, ?, ?)"_s,
                          {clave, QString(u"Pieza "_s + clave), precio, precio, stock});
}

// Builds a cart line without the database. A service gets product id 0, the other lines share id
// 1, which does not matter to tests that address lines by index.
PosItem item(const QString &descripcion, double precio, double cantidad, double stock = 10, bool servicio = false)
{
    PosItem i;
    i.idProducto = servicio ? 0 : 1;
    i.descripcion = descripcion;
    i.precio = precio;
    i.cantidad = cantidad;
    i.stock = stock;
    i.esServicio = servicio;
    return i;
}

// Builds a catalogue product without the database; it has the same id as the lines from item(), so
// a test that needs a separate line must change it.
ProductoPos productoPos(double stock, double precio)
{
    ProductoPos p;
    p.id = 1;
    p.clave = u"BAL-1"_s;
    p.descripcion = u"Balata"_s;
    p.stock = stock;
    p.precio = precio;
    return p;
}

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
} // namespace

// Groups the cases by layer: first the cart and its totals, then the payment sheet, then the sale
// handed to the store and the ticket made from it.
class TestPosCobro : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // The old environment goes first. Assigning directly would build the new TestEnv while the
        // previous one still existed.
        m_env.reset();
        m_env = std::make_unique<TestEnv>();
    }
    void cleanup() { m_env.reset(); }

    void reglaDeStock_data();
    void reglaDeStock();
    void modificarCantidad_data();
    void modificarCantidad();
    void eliminarYVaciar();
    void totalesConDescuento();
    void descuentoNuncaDejaTotalNegativo_data();
    void descuentoNuncaDejaTotalNegativo();
    void numerosNoFinitosSeRechazan_data();
    void numerosNoFinitosSeRechazan();
    void vinculoConPrecioInvalidoNoCarga();
    void repreciarNoTomaUnPrecioInvalido();

    void hojaDeCobro_data();
    void hojaDeCobro();
    void creditoSinClienteBloquea();

    void ventaDelMostrador();
    void ventaDeCotizacion();
    void ventaDeOrdenCobraSuSaldoSinDescuento();
    void reinicioTrasVenta();
    void impresionAutomatica_data();
    void impresionAutomatica();
    void mapasDelTicket();

private:
    std::unique_ptr<TestEnv> m_env;
};

// aceptadas is how many single pieces must go in before the next one gives resultado and rechazo.
// The result is kept as an int so that the enum needs no meta-type of its own in the table.
void TestPosCobro::reglaDeStock_data()
{
    QTest::addColumn<bool>("libre");
    QTest::addColumn<double>("stock");
    QTest::addColumn<int>("aceptadas");
    QTest::addColumn<int>("resultado");
    QTest::addColumn<QString>("rechazo");
    const QString agotado =
        u"⛔ Stock agotado (0 pzas) de \"Pieza A\". La regla de configuración impide vender sin existencias."_s;
    QTest::newRow("estricto sin stock") << false << 0.0 << 0 << int(CarritoPos::Resultado::Agotado) << agotado;
    // A negative stock is treated as none, and the message says 0 pieces, not -2.
    QTest::newRow("estricto stock negativo") << false << -2.0 << 0 << int(CarritoPos::Resultado::Agotado) << agotado;
    QTest::newRow("estricto cuarta de tres")
        << false << 3.0 << 3 << int(CarritoPos::Resultado::Insuficiente)
        << u"⛔ Existencias insuficientes. Solo hay 3 pzas disponibles en almacén de \"Pieza A\"."_s;
    // Two pieces fit in 2.5 and a third does not. The message cuts the stock to 2, the number of
    // whole pieces that can be sold.
    QTest::newRow("estricto dos y medio")
        << false << 2.5 << 2 << int(CarritoPos::Resultado::Insuficiente)
        << u"⛔ Existencias insuficientes. Solo hay 2 pzas disponibles en almacén de \"Pieza A\"."_s;
    // With the free policy the sixth piece is accepted too, though there is no stock at all.
    QTest::newRow("libre sin stock") << true << 0.0 << 5 << int(CarritoPos::Resultado::Agregado) << QString();
    QTest::newRow("libre más que el stock") << true << 2.0 << 5 << int(CarritoPos::Resultado::Agregado) << QString();
}

// Adds the accepted pieces one at a time and then tries one more. Under the strict policy the
// store's own function is asked about that same quantity, aceptadas + 1, and must give the
// identical sentence; if either side changes its wording or its limit, this fails.
void TestPosCobro::reglaDeStock()
{
    QFETCH(bool, libre);
    QFETCH(double, stock);
    QFETCH(int, aceptadas);
    QFETCH(int, resultado);
    QFETCH(QString, rechazo);
    politica(libre);
    producto(u"A"_s, stock, 100);
    PosEstado estado;
    estado.cargar();
    // Taken as a copy, so the same product can be added again and again whatever happens inside
    // the state.
    const ProductoPos a = *estado.catalogo().porId(1);
    for (int i = 0; i < aceptadas; ++i)
        QCOMPARE(estado.agregarAlCarrito(a).resultado, CarritoPos::Resultado::Agregado);
    const QList<PosItem> antes = estado.carrito().lineas();
    const CarritoPos::Agregar r = estado.agregarAlCarrito(a);
    QCOMPARE(int(r.resultado), resultado);
    QCOMPARE(r.mensaje, rechazo);
    if (!rechazo.isEmpty()) {
        QCOMPARE(estado.carrito().lineas().size(), antes.size());
        // The number of lines would not reveal an extra piece, since pieces of one product share a
        // line; the count of articles does.
        QCOMPARE(estado.totales().articulos, double(aceptadas));
    }
    // The cart refuses exactly what the store would: the same rule, the same sentence.
    if (!libre)
        QCOMPARE(VentaTotales::rechazoExistencias(u"Pieza A"_s, stock, aceptadas + 1.0), rechazo);
}

// Each row starts from one line, applies a step of +1 or -1 and gives the refusal text and the
// quantity left.
void TestPosCobro::modificarCantidad_data()
{
    QTest::addColumn<bool>("libre");
    QTest::addColumn<PosItem>("linea");
    QTest::addColumn<int>("paso");
    QTest::addColumn<QString>("rechazo");
    QTest::addColumn<double>("queda"); // 0: the line is gone
    const QString maximo = u"⛔ Existencia máxima alcanzada (3 pzas disponibles en inventario)."_s;
    QTest::newRow("más hasta el stock") << false << item(u"A"_s, 10, 2, 3) << 1 << QString() << 3.0;
    QTest::newRow("más sobre el stock") << false << item(u"A"_s, 10, 3, 3) << 1 << maximo << 3.0;
    // 3 + 1 = 4 is over 3.9, so the step is refused, and the message cuts the stock to 3.
    QTest::newRow("stock fraccionario truncado")
        << false << item(u"A"_s, 10, 3, 3.9) << 1
        << u"⛔ Existencia máxima alcanzada (3 pzas disponibles en inventario)."_s << 3.0;
    QTest::newRow("menos en el máximo") << false << item(u"A"_s, 10, 3, 3) << -1 << QString() << 2.0;
    QTest::newRow("libre sobre el stock") << true << item(u"A"_s, 10, 3, 3) << 1 << QString() << 4.0;
    // The service has a stock of 0 under the strict policy and still goes from 1 to 2.
    QTest::newRow("servicio nunca se rechaza")
        << false << item(u"Mano de obra"_s, 300, 1, 0, true) << 1 << QString() << 2.0;
    // kStockSinProducto works as a ceiling of 9999: 9998 + 1 is still accepted, and one more, in
    // the next row, is refused.
    QTest::newRow("vinculada sin producto hasta 9999")
        << false << item(u"X"_s, 5, 9998, PosItem::kStockSinProducto) << 1 << QString() << 9999.0;
    QTest::newRow("vinculada sin producto pasando 9999")
        << false << item(u"X"_s, 5, 9999, PosItem::kStockSinProducto) << 1
        << u"⛔ Existencia máxima alcanzada (9999 pzas disponibles en inventario)."_s << 9999.0;
    QTest::newRow("menos en uno la quita") << false << item(u"A"_s, 10, 1, 3) << -1 << QString() << 0.0;
    // 0.5 - 1 is below zero, so the line goes away instead of keeping a negative quantity.
    QTest::newRow("menos en medio litro la quita") << false << item(u"A"_s, 10, 0.5, 3) << -1 << QString() << 0.0;
}

void TestPosCobro::modificarCantidad()
{
    QFETCH(bool, libre);
    QFETCH(PosItem, linea);
    QFETCH(int, paso);
    QFETCH(QString, rechazo);
    QFETCH(double, queda);
    CarritoPos carrito;
    // The second line shows that a removal takes the right one and leaves its neighbour alone.
    carrito.reemplazar({linea, item(u"Otra"_s, 1, 1)});
    // The return value is the refusal text; an empty one means that the step was not refused.
    QCOMPARE(carrito.modificarCantidad(0, paso, libre), rechazo);
    if (queda == 0) {
        QCOMPARE(carrito.lineas().size(), 1);
        QCOMPARE(carrito.lineas()[0].descripcion, u"Otra"_s);
    } else {
        QCOMPARE(carrito.lineas()[0].cantidad, queda);
    }
    // Outside the cart: nothing.
    QCOMPARE(carrito.modificarCantidad(7, 1, libre), QString());
    // An index outside the cart also returns an empty text, so callers cannot tell it from a step
    // that was carried out.
    QCOMPARE(carrito.modificarCantidad(-1, -1, libre), QString());
}

void TestPosCobro::eliminarYVaciar()
{
    CarritoPos carrito;
    carrito.reemplazar({item(u"A"_s, 10, 1), item(u"B"_s, 20, 2)});
    // With two lines the valid indexes are 0 and 1, so 2 is the first one past the end. Bad
    // indexes give nullopt and change nothing, while a good one returns the line taken out.
    QCOMPARE(carrito.eliminar(2), std::nullopt);
    QCOMPARE(carrito.eliminar(-1), std::nullopt);
    QCOMPARE(carrito.lineas().size(), 2);
    QCOMPARE(carrito.eliminar(0)->descripcion, u"A"_s);
    QCOMPARE(carrito.lineas().size(), 1);
    carrito.vaciar();
    QVERIFY(carrito.vacio());
    // An empty cart has a total of 0 cents.
    QCOMPARE(carrito.totales(0).total, qint64(0));
}

void TestPosCobro::totalesConDescuento()
{
    producto(u"A"_s, 5, 180);
    producto(u"B"_s, 5, 145);
    db().execute(u"INSERT INTO clientes (id, nombre, porcentaje_descuento, fecha_registro) "
                 "VALUES (3, 'Ana', 10, '2025-01-01')"_s);
    PosEstado estado;
    estado.cargar();
    estado.seleccionarCliente(Row{{u"id"_s, 3}, {u"nombre"_s, u"Ana"_s}, {u"porcentaje_descuento"_s, 10}});
    estado.agregarAlCarrito(*estado.catalogo().porId(1));
    estado.agregarAlCarrito(*estado.catalogo().porId(1));
    estado.agregarAlCarrito(*estado.catalogo().porId(2));
    const TotalesVenta t = estado.totales();
    // 2 x 180 + 145 = 505; 10 % of that is 50.50, which leaves 454.50.
    QCOMPARE(t.subtotalPesos(), 505.0);
    QCOMPARE(t.descuentoPesos(), 50.5);
    QCOMPARE(t.totalPesos(), 454.5);
    QCOMPARE(t.articulos, 3.0);
    // The sale is handed the same lines and percentage, so the store charges the same.
    const NuevaVenta v = estado.nuevaVenta({});
    // The total is worked out again from the sale alone and compared in cents, so there is no
    // rounding tolerance to hide a difference.
    QCOMPARE(VentaTotales::calcular(v.lineas, v.porcentajeDescuento).total, t.total);
}

void TestPosCobro::descuentoNuncaDejaTotalNegativo_data()
{
    QTest::addColumn<QVariant>("porcentaje");
    QTest::addColumn<double>("aplicado");
    QTest::addColumn<qint64>("total");
    QTest::newRow("cien") << QVariant(100.0) << 100.0 << qint64(0);
    // A percentage above 100 is held at 100; taken as it stands, 150 % of 500 would leave a total
    // of -250.
    QTest::newRow("sobre cien") << QVariant(150.0) << 100.0 << qint64(0);
    // A negative percentage becomes 0; otherwise it would raise the price instead of lowering it.
    QTest::newRow("negativo") << QVariant(-20.0) << 0.0 << qint64(50000);
    // 12.5 % of 500 is 62.50, so 437.50 is left, or 43750 cents.
    QTest::newRow("doce y medio") << QVariant(12.5) << 12.5 << qint64(43750);
}

void TestPosCobro::descuentoNuncaDejaTotalNegativo()
{
    QFETCH(QVariant, porcentaje);
    QFETCH(double, aplicado);
    QFETCH(qint64, total);
    producto(u"A"_s, 5, 500);
    PosEstado estado;
    estado.cargar();
    estado.seleccionarCliente(Row{{u"id"_s, 3}, {u"nombre"_s, u"Ana"_s}, {u"porcentaje_descuento"_s, porcentaje}});
    estado.agregarAlCarrito(*estado.catalogo().porId(1));
    QCOMPARE(estado.descuentoPorcentaje(), aplicado);
    QCOMPARE(estado.totales().total, total);
    QVERIFY(estado.totales().total >= 0);
    // The sale carries the limited percentage, not the one stored for the customer, so the store
    // works with the same figure as the screen.
    QCOMPARE(estado.nuevaVenta({}).porcentajeDescuento, aplicado);
}

void TestPosCobro::numerosNoFinitosSeRechazan_data()
{
    QTest::addColumn<double>("precio");
    QTest::addColumn<double>("cantidad");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("precio infinito") << kInf << 1.0 << u"El precio de \"A\" no es válido."_s;
    // NaN compares false with every number, so a test such as "below zero" would let it through;
    // it needs a check for finite values.
    QTest::newRow("precio NaN") << kNaN << 1.0 << u"El precio de \"A\" no es válido."_s;
    QTest::newRow("precio negativo") << -4.5 << 1.0 << u"El precio de \"A\" no es válido."_s;
    QTest::newRow("cantidad infinita") << 10.0 << kInf << u"La cantidad de \"A\" no es válida."_s;
    QTest::newRow("cantidad NaN") << 10.0 << kNaN << u"La cantidad de \"A\" no es válida."_s;
}

// Tries the bad line through reemplazar(), which throws, and the bad price through agregar(),
// which reports it in its result. A caller has to handle both ways.
void TestPosCobro::numerosNoFinitosSeRechazan()
{
    QFETCH(double, precio);
    QFETCH(double, cantidad);
    QFETCH(QString, mensaje);
    CarritoPos carrito;
    // A valid line is in place first, to see whether it survives the refused replacement.
    carrito.reemplazar({item(u"B"_s, 20, 1)});
    try {
        carrito.reemplazar({item(u"A"_s, precio, cantidad)});
        QFAIL("a line that is not a valid amount was taken");
    } catch (const RechazoVenta &e) {
        QCOMPARE(e.message(), mensaje);
    }
    // The new lines are checked before the old ones are given up: after the exception the cart
    // still holds B.
    QCOMPARE(carrito.lineas().size(), 1);
    QCOMPARE(carrito.lineas()[0].descripcion, u"B"_s);

    // A catalogue product whose price is not a valid amount is not added.
    if (std::isfinite(cantidad)) {
        // Only the rows with a bad price get here, as a catalogue product has no quantity to
        // spoil.
        ProductoPos p = productoPos(5, precio);
        // A different id from B's, so that the product would need a line of its own. With 5 in
        // stock, the price is what gets it refused.
        p.id = 2;
        p.descripcion = u"A"_s;
        const CarritoPos::Agregar r = carrito.agregar(p, true);
        QCOMPARE(r.resultado, CarritoPos::Resultado::Invalido);
        QCOMPARE(r.mensaje, mensaje);
        QCOMPARE(carrito.lineas().size(), 1);
    }
}

void TestPosCobro::vinculoConPrecioInvalidoNoCarga()
{
    // The first argument is the linked document, the second its lines. The -10 is only examined
    // when cargar() reads them, so the constructor does not throw.
    PosEstado estado({{u"id"_s, 1}, {u"folio"_s, u"COT-1"_s}},
                     {{{u"descripcion"_s, u"Pieza"_s}, {u"precio_unitario"_s, -10}}});
    try {
        estado.cargar();
        QFAIL("a negative price was taken");
    } catch (const RechazoVenta &e) {
        QCOMPARE(e.message(), u"El precio de \"Pieza\" no es válido."_s);
    }
    // A load that throws leaves the state as still loading, with neither link nor lines, so a
    // half-read document can never be charged.
    QVERIFY(estado.cargando());
    QVERIFY(!estado.vinculo());
    QVERIFY(estado.carrito().vacio());
}

void TestPosCobro::repreciarNoTomaUnPrecioInvalido()
{
    producto(u"A"_s, 5, 100);
    PosEstado estado;
    estado.cargar();
    estado.agregarAlCarrito(*estado.catalogo().porId(1));
    // The three tariffs become unusable while precio_publico stays at 100, the only valid price
    // left in the row.
    db().execute(u"UPDATE productos SET precio1 = 0, precio2 = 0, precio3 = -4.5"_s);
    // The catalogue is read again so that the state sees the new prices; choosing the customer
    // afterwards makes the lines take their price anew.
    estado.cargar();
    estado.seleccionarCliente(std::nullopt);
    QCOMPARE(estado.carrito().lineas()[0].precio, 100.0);
}

// Each row opens the sheet on a total, replays the steps in order and lists what must be seen.
// Everything is in cents except entregado, which is pesos because PagoVenta::recibido is.
void TestPosCobro::hojaDeCobro_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QStringList>("pasos"); // "forma:<n>", "escribir:<texto>", "rapido:<centavos>", "exacto"
    QTest::addColumn<QString>("campo");
    QTest::addColumn<qint64>("recibido");
    QTest::addColumn<qint64>("cambio");
    QTest::addColumn<qint64>("faltan");
    QTest::addColumn<bool>("bloqueado");
    QTest::addColumn<double>("entregado"); // PagoVenta::recibido
    QTest::addColumn<qint64>("cambioEntregado");
    const QString tarjeta = u"forma:%1"_s.arg(int(FormaPago::Tarjeta));
    const QString transferencia = u"forma:%1"_s.arg(int(FormaPago::Transferencia));
    const QString credito = u"forma:%1"_s.arg(int(FormaPago::Credito));
    const QString efectivo = u"forma:%1"_s.arg(int(FormaPago::Efectivo));
    // The field holds the amount to the cent: a whole-peso rounding of it would be a figure
    // the cashier reads that is not the one received.
    QTest::newRow("al abrir") << qint64(14960) << QStringList{} << u"149.60"_s << qint64(14960) << qint64(0)
                              << qint64(0) << false << 149.6 << qint64(0);
    // 50500 cents are whole pesos, so the field shows 505 and not 505.00.
    QTest::newRow("al abrir en pesos cerrados") << qint64(50500) << QStringList{} << u"505"_s << qint64(50500)
                                                << qint64(0) << qint64(0) << false << 505.0 << qint64(0);
    // 27500 - 27450 = 50 cents of change.
    QTest::newRow("paga con 275 sobre 274.50")
        << qint64(27450) << QStringList{u"escribir:275"_s} << u"275"_s << qint64(27500) << qint64(50) << qint64(0)
        << false << 275.0 << qint64(50);
    // The banknote first moves the field away from the total, so that going back to 274.50 is
    // really the work of the last step.
    QTest::newRow("exacto sobre 274.50") << qint64(27450) << QStringList{u"rapido:50000"_s, u"exacto"_s} << u"274.50"_s
                                         << qint64(27450) << qint64(0) << qint64(0) << false << 274.5 << qint64(0);
    QTest::newRow("paga con 200") << qint64(14960) << QStringList{u"escribir:200"_s} << u"200"_s << qint64(20000)
                                  << qint64(5040) << qint64(0) << false << 200.0 << qint64(5040);
    // 14960 - 10000 = 4960 cents are missing. The change stays 0 rather than going negative, and
    // the sale is blocked.
    QTest::newRow("paga con 100 faltan") << qint64(14960) << QStringList{u"escribir:100"_s} << u"100"_s << qint64(10000)
                                         << qint64(0) << qint64(4960) << true << 100.0 << qint64(0);
    // The text stays in the field as typed, though it counts as 0; the cashier sees what has to be
    // corrected.
    QTest::newRow("coma cuenta 0") << qint64(14960) << QStringList{u"escribir:150,5"_s} << u"150,5"_s << qint64(0)
                                   << qint64(0) << qint64(14960) << true << 0.0 << qint64(0);
    QTest::newRow("letras cuentan 0") << qint64(14960) << QStringList{u"escribir:abc"_s} << u"abc"_s << qint64(0)
                                      << qint64(0) << qint64(14960) << true << 0.0 << qint64(0);
    // Qt's conversion to double accepts "inf" as a number, so this needs a refusal of its own;
    // otherwise any total would count as paid.
    QTest::newRow("infinito cuenta 0") << qint64(14960) << QStringList{u"escribir:inf"_s} << u"inf"_s << qint64(0)
                                       << qint64(0) << qint64(14960) << true << 0.0 << qint64(0);
    QTest::newRow("exacto") << qint64(14960) << QStringList{u"escribir:20"_s, u"exacto"_s} << u"149.60"_s
                            << qint64(14960) << qint64(0) << qint64(0) << false << 149.6 << qint64(0);
    QTest::newRow("billete de 500") << qint64(14960) << QStringList{u"rapido:50000"_s} << u"500"_s << qint64(50000)
                                    << qint64(35040) << qint64(0) << false << 500.0 << qint64(35040);
    // Choosing the card discards the 1000 typed before: the received amount becomes the total and
    // no change is due.
    QTest::newRow("tarjeta") << qint64(14960) << QStringList{u"escribir:1000"_s, tarjeta} << u"149.60"_s
                             << qint64(14960) << qint64(0) << qint64(0) << false << 149.6 << qint64(0);
    QTest::newRow("transferencia") << qint64(14960) << QStringList{transferencia} << u"149.60"_s << qint64(14960)
                                   << qint64(0) << qint64(0) << false << 149.6 << qint64(0);
    QTest::newRow("tarjeta y luego efectivo") << qint64(14960) << QStringList{tarjeta, efectivo} << u"149.60"_s
                                              << qint64(14960) << qint64(0) << qint64(0) << false << 149.6 << qint64(0);
    // Credit sets the received amount to 0, and going back to cash keeps it there, so the whole
    // total is missing until something is typed.
    QTest::newRow("credito y luego efectivo") << qint64(14960) << QStringList{credito, efectivo} << u"0.00"_s
                                              << qint64(0) << qint64(0) << qint64(14960) << true << 0.0 << qint64(0);
    // Nothing is received on credit, yet nothing counts as missing either, so with a customer the
    // sale can go ahead.
    QTest::newRow("credito con cliente") << qint64(14960) << QStringList{credito} << u"0.00"_s << qint64(0) << qint64(0)
                                         << qint64(0) << false << 0.0 << qint64(0);
    // An empty field counts as 0, and 0 covers a total of 0, so the sale is not blocked.
    QTest::newRow("total cero sin teclear") << qint64(0) << QStringList{u"escribir:"_s} << QString() << qint64(0)
                                            << qint64(0) << qint64(0) << false << 0.0 << qint64(0);
}

void TestPosCobro::hojaDeCobro()
{
    QFETCH(qint64, total);
    QFETCH(QStringList, pasos);
    // The second argument says whether the sale has a customer. It is true here so that the credit
    // rows are judged by their amounts alone.
    CobroPos cobro(total, true);
    for (const QString &paso : pasos) {
        // Everything after the first colon is the value; "exacto" has no colon and needs none,
        // since it uses the total itself.
        const QString valor = paso.section(u':', 1);
        if (paso.startsWith(u"forma:"_s))
            cobro.elegir(FormaPago(valor.toInt()));
        else if (paso.startsWith(u"escribir:"_s))
            cobro.escribir(valor);
        else if (paso.startsWith(u"rapido:"_s))
            cobro.montoRapido(valor.toLongLong());
        else if (paso == u"exacto"_s)
            cobro.montoRapido(total);
    }
    // QTEST compares with the column of that name in the current row, so these names must match
    // those in hojaDeCobro_data().
    QTEST(cobro.textoCampo(), "campo");
    QTEST(cobro.recibidoCentavos(), "recibido");
    QTEST(cobro.cambioCentavos(), "cambio");
    QTEST(cobro.faltanCentavos(), "faltan");
    QTEST(cobro.bloqueado(), "bloqueado");
    QTEST(cobro.pago().recibido, "entregado");
    QTEST(cobro.cambioEntregadoCentavos(), "cambioEntregado");
    QCOMPARE(cobro.pago().forma, cobro.forma());
}

void TestPosCobro::creditoSinClienteBloquea()
{
    CobroPos cobro(50000, false);
    // Cash opens with the full total received, so the missing customer does not block it.
    QVERIFY(!cobro.bloqueado());
    cobro.elegir(FormaPago::Credito);
    QVERIFY(cobro.faltaCliente());
    QVERIFY(cobro.bloqueado());
    // The other methods need no customer.
    for (const FormaPago forma : {FormaPago::Tarjeta, FormaPago::Transferencia}) {
        // Both are chosen after credit had set the received amount to 0, so each must bring it
        // back to the total in order to be unblocked.
        cobro.elegir(forma);
        QVERIFY(!cobro.bloqueado());
    }
}

void TestPosCobro::ventaDelMostrador()
{
    producto(u"A"_s, 5, 180);
    PosEstado estado;
    estado.cargar();
    estado.agregarAlCarrito(*estado.catalogo().porId(1));
    PagoVenta pago;
    pago.forma = FormaPago::Efectivo;
    pago.recibido = 200;
    // The payment is passed in by the caller; lines, customer, tariff and link come from the
    // state.
    const NuevaVenta v = estado.nuevaVenta(pago);
    QCOMPARE(v.lineas.size(), 1);
    QCOMPARE(v.lineas[0].productoId, qint64(1));
    QCOMPARE(v.lineas[0].clave, u"A"_s);
    QCOMPARE(v.lineas[0].cantidad, 1.0);
    QCOMPARE(v.lineas[0].precioUnitario, 180.0);
    QVERIFY(!v.lineas[0].stockTomadoPorOrden);
    QCOMPARE(v.pago.recibido, 200.0);
    // Id 0 stands for a sale without a registered customer.
    QCOMPARE(v.cliente.id, qint64(0));
    QCOMPARE(v.tipoPrecio, u"precio1"_s);
    QCOMPARE(v.vinculo.tipo, VinculoVenta::Tipo::Ninguno);
}

void TestPosCobro::ventaDeCotizacion()
{
    // The document does not say what type it is, and that makes it a quotation; an order has to
    // carry VinculoPos::kClaveTipo.
    PosEstado estado({{u"id"_s, 7}, {u"folio"_s, u"COT-0007"_s}, {u"cliente_nombre"_s, u"Ana"_s}},
                     {{{u"tipo"_s, u"servicio"_s}, {u"descripcion"_s, u"Afinación"_s}, {u"precio_unitario"_s, 400}}});
    estado.cargar();
    const NuevaVenta v = estado.nuevaVenta({});
    QCOMPARE(v.vinculo.tipo, VinculoVenta::Tipo::Cotizacion);
    QCOMPARE(v.vinculo.id, qint64(7));
    QCOMPARE(v.vinculo.folio, u"COT-0007"_s);
    // The quotation gives a customer name but no id, and the name alone is enough to reach the
    // sale.
    QCOMPARE(v.cliente.nombre, u"Ana"_s);
    QVERIFY(v.lineas[0].esServicio);
}

void TestPosCobro::ventaDeOrdenCobraSuSaldoSinDescuento()
{
    const qint64 a = producto(u"A"_s, 5, 300);
    // The customer has a real 10 % discount, so the 0 expected further down shows that the order
    // suppresses it.
    db().execute(u"INSERT INTO clientes (id, nombre, porcentaje_descuento, fecha_registro) "
                 "VALUES (4, 'Juan', 10, '2025-01-01')"_s);
    // The deposit of 400 is only in this table. The document given to PosEstado below does not
    // mention it, so it has to be looked up by the order's id.
    db().execute(u"INSERT INTO ordenes_servicio (id, folio, cliente_id, fecha_ingreso, estado, total, anticipo, "
                 "saldo_pendiente) VALUES (12, 'OT-0012', 4, '2025-03-09', 'terminado', 1000, 400, 600)"_s);
    // The part is marked as already taken from stock and the labour is not. That mark has to reach
    // the sale, line by line, because the store must not take the same piece twice.
    PosEstado estado(
        {{u"id"_s, 12},
         {u"folio"_s, u"OT-0012"_s},
         {u"cliente_id"_s, 4},
         {u"cliente_nombre"_s, u"Juan"_s},
         {VinculoPos::kClaveTipo, VinculoPos::kTipoOrden}},
        {{{u"producto_id"_s, a}, {u"cantidad"_s, 1}, {u"precio_unitario"_s, 300}, {u"descontado_inventario"_s, 1}},
         {{u"tipo"_s, u"mano_obra"_s}, {u"descripcion"_s, u"Afinación"_s}, {u"precio_unitario"_s, 700}}});
    estado.cargar();
    // The customer's 10 % does not touch the order's agreed prices; the deposit is taken off.
    QCOMPARE(estado.descuentoPorcentaje(), 0.0);
    const TotalesVenta t = estado.totales();
    // 300 + 700 = 1000 pesos, less the 400 deposit, leaves 600, here in cents.
    QCOMPARE(t.subtotal, qint64(100000));
    QCOMPARE(t.descuento, qint64(0));
    QCOMPARE(t.anticipo, qint64(40000));
    QCOMPARE(t.total, qint64(60000));
    const NuevaVenta v = estado.nuevaVenta({});
    QCOMPARE(v.vinculo.tipo, VinculoVenta::Tipo::Orden);
    QCOMPARE(v.vinculo.id, qint64(12));
    QCOMPARE(v.porcentajeDescuento, 0.0);
    QCOMPARE(v.cliente.id, qint64(4));
    QVERIFY(v.lineas[0].stockTomadoPorOrden);
    QVERIFY(!v.lineas[1].stockTomadoPorOrden);

    // Unlinked, it is a plain sale again: no deposit, the customer's discount back.
    estado.desvincular();
    // The deposit belongs to the link and goes with it; kept on a plain sale, it would take 400
    // off unrelated goods.
    QCOMPARE(estado.anticipoOrden(), qint64(0));
}

void TestPosCobro::reinicioTrasVenta()
{
    db().execute(u"INSERT INTO clientes (id, nombre, tipo_precio, porcentaje_descuento, fecha_registro) "
                 "VALUES (3, 'Ana', 'precio1', 10, '2025-01-01')"_s);
    PosEstado estado({{u"id"_s, 7}, {u"folio"_s, u"COT-0007"_s}, {u"cliente_id"_s, 3}, {u"cliente_nombre"_s, u"Ana"_s}},
                     {{{u"tipo"_s, u"servicio"_s}, {u"descripcion"_s, u"Afinación"_s}, {u"precio_unitario"_s, 400}}});
    estado.cargar();
    // The document only gives the customer's id and name, so the 10 % comes from the row in
    // clientes.
    QCOMPARE(estado.descuentoPorcentaje(), 10.0);
    estado.reiniciarTrasVenta();
    // Lines, link, customer, tariff and discount must all go back to the start; whatever stayed
    // would pass to the next customer's sale.
    QVERIFY(estado.carrito().vacio());
    QVERIFY(!estado.vinculo());
    QCOMPARE(estado.clienteId(), std::nullopt);
    QCOMPARE(estado.clienteNombre(), std::nullopt);
    QCOMPARE(estado.clienteTelefono(), std::nullopt);
    QVERIFY(!estado.clienteSeleccionado());
    QCOMPARE(estado.tarifa(), u"precio1"_s);
    QCOMPARE(estado.descuentoPorcentaje(), 0.0);
    // The link is read once: a reload brings nothing back.
    estado.cargar();
    // The document given to the constructor must not load a second time, or the quotation just
    // charged would be back in the cart.
    QVERIFY(estado.carrito().vacio());
    QVERIFY(!estado.vinculo());
}

// Printing is on unless the setting says otherwise: a missing row or a null prints, while zero and
// false do not.
void TestPosCobro::impresionAutomatica_data()
{
    QTest::addColumn<Row>("configuracion");
    QTest::addColumn<bool>("imprime");
    QTest::newRow("sin fila") << Row{} << true;
    QTest::newRow("nulo") << Row{{u"auto_imprimir"_s, QVariant()}} << true;
    QTest::newRow("uno") << Row{{u"auto_imprimir"_s, qint64(1)}} << true;
    QTest::newRow("verdadero") << Row{{u"auto_imprimir"_s, true}} << true;
    QTest::newRow("cero") << Row{{u"auto_imprimir"_s, qint64(0)}} << false;
    QTest::newRow("falso") << Row{{u"auto_imprimir"_s, false}} << false;
    // Text is not converted to a number, so even "1" does not print.
    QTest::newRow("texto") << Row{{u"auto_imprimir"_s, u"1"_s}} << false;
}

void TestPosCobro::impresionAutomatica()
{
    QFETCH(Row, configuracion);
    QTEST(PosEstado::impresionAutomatica(configuracion), "imprime");
}

// Checks the rows made from a finished ticket, whose key names and value types are what their
// readers depend on.
void TestPosCobro::mapasDelTicket()
{
    VentaTicket t;
    t.venta.folio = u"VTA-386123"_s;
    t.venta.fecha = u"2025-03-09T10:00:00.000"_s;
    // The totals are left empty on purpose in the sense that each line's importe must come from
    // its own quantity and price.
    t.venta.totales = VentaTotales::calcular({}, 0);
    t.venta.forma = FormaPago::Efectivo;
    t.venta.recibido = 200;
    t.venta.cambio = 50.5;
    LineaVenta litros;
    litros.clave = u"ACE"_s;
    litros.descripcion = u"Aceite"_s;
    litros.cantidad = 2.7;
    litros.precioUnitario = 95;
    // A copy that differs only in its quantity, so one line is fractional and the other whole at
    // the same price.
    LineaVenta piezas = litros;
    piezas.cantidad = 2;
    t.lineas = {litros, piezas};
    t.folioVinculo = u"COT-0007"_s;
    t.tipoPrecio = u"precio1"_s;
    const Row venta = t.mapaVenta();
    // Adding or dropping a field in mapaVenta() changes this count and has to be reflected here.
    QCOMPARE(venta.keys().size(), 12);
    QCOMPARE(venta.value(u"forma_pago"_s).toString(), u"Efectivo"_s);
    QCOMPARE(venta.value(u"cambio"_s).toDouble(), 50.5);
    QCOMPARE(venta.value(u"cotizacion_folio"_s).toString(), u"COT-0007"_s);
    const Rows items = t.mapasLineas();
    QCOMPARE(items[0].value(u"cantidad"_s).toDouble(), 2.7);
    // 2.7 x 95 = 256.50.
    QCOMPARE(items[0].value(u"importe"_s).toDouble(), 256.5);
    // A whole quantity leaves as an integer and a fractional one as a double, so the type is
    // checked and not just the value.
    QCOMPARE(items[1].value(u"cantidad"_s).typeId(), QMetaType::LongLong);
    QCOMPARE(items[1].value(u"importe"_s).toDouble(), 190.0);
}

// No widget is used, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestPosCobro)
#include "test_pos_cobro.moc"
