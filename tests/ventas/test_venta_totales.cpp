/*
 * Checks the sale arithmetic of VentaTotales on carts built in memory: the amounts, the refusals
 * and the stock rule. A method ending in _data fills the table that the test of the same name then
 * reads row by row, so column names and types must agree in both. Quantities and prices go in as
 * doubles, amounts come out as qint64 cents: a price of 180 counts as 18000. Refusals arrive as a
 * RechazoVenta whose text is compared word for word, while the stock rule returns its text, empty
 * when the sale may go on.
 */
#include "database/ventas/venta_totales.h"

#include <QTest>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {
// Pairs quantity i with price i. The loop is bounded by cantidades, so precios must be at least as
// long. Ids and names count from 1, which is where "Pieza 1" and "Pieza 2" in the expected
// messages come from.
QList<LineaVenta> lineas(const QList<double> &cantidades, const QList<double> &precios)
{
    QList<LineaVenta> out;
    for (qsizetype i = 0; i < cantidades.size(); ++i) {
        LineaVenta l;
        l.productoId = i + 1;
        l.descripcion = u"Pieza %1"_s.arg(i + 1);
        l.cantidad = cantidades.at(i);
        l.precioUnitario = precios.at(i);
        out << l;
    }
    return out;
}

// An ordered comparison with NaN is false, so a check written as x < 0 || x > 100 would let it
// through; hence rows for NaN beside those for plain out-of-range values.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
} // namespace

// The amounts of a sale as the cart shows them and the store writes them.
class TestVentaTotales : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void totals_data();
    void totals();
    void refusals_data();
    void refusals();
    void stockPolicy_data();
    void stockPolicy();
    void lineAmountInCents();
};

void TestVentaTotales::totals_data()
{
    // A row must stream its values in this order and with exactly these types: a bare 0 is an int
    // and does not fit a qint64 column, hence the qint64(0) casts.
    QTest::addColumn<QList<double>>("cantidades");
    QTest::addColumn<QList<double>>("precios");
    QTest::addColumn<double>("porcentaje");
    QTest::addColumn<qint64>("anticipo");
    QTest::addColumn<qint64>("subtotal");
    QTest::addColumn<qint64>("descuento");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<double>("articulos");

    // 2 x 180 + 1 x 145 = 505.00, so 50500 cents; 10 % is 5050 and leaves 45450. articulos adds
    // the quantities, 2 + 1 = 3, not the lines.
    const QList<double> q{2, 1};
    const QList<double> p{180, 145};
    QTest::newRow("2 x 180 + 1 x 145, 10 %")
        << q << p << 10.0 << qint64(0) << qint64(50500) << qint64(5050) << qint64(45450) << 3.0;
    QTest::newRow("no discount") << q << p << 0.0 << qint64(0) << qint64(50500) << qint64(0) << qint64(50500) << 3.0;
    QTest::newRow("100 % leaves 0") << q << p << 100.0 << qint64(0) << qint64(50500) << qint64(50500) << qint64(0)
                                    << 3.0;
    QTest::newRow("12.5 %") << QList<double>{1} << QList<double>{200} << 12.5 << qint64(0) << qint64(20000)
                            << qint64(2500) << qint64(17500) << 1.0;
    // 10 % of 3333 cents is 333.3, rounded to 333; the total is the difference of the two whole
    // amounts, 3333 - 333 = 3000.
    QTest::newRow("discount rounds to the cent") << QList<double>{1} << QList<double>{33.33} << 10.0 << qint64(0)
                                                 << qint64(3333) << qint64(333) << qint64(3000) << 1.0;
    // None of these prices has an exact double, yet the lines must give 10 + 20 + 70 = 100 cents.
    QTest::newRow("cents add exactly") << QList<double>{1, 1, 1} << QList<double>{0.1, 0.2, 0.7} << 0.0 << qint64(0)
                                       << qint64(100) << qint64(0) << qint64(100) << 3.0;
    // A quantity of 0 is accepted and adds nothing to the subtotal or to articulos; refusals start
    // below zero.
    QTest::newRow("a line of 0 pieces") << QList<double>{0, 1} << QList<double>{50, 10} << 0.0 << qint64(0)
                                        << qint64(1000) << qint64(0) << qint64(1000) << 1.0;
    // The deposit lowers the total alone: 200000 - 50000 = 150000, with subtotal and descuento
    // untouched.
    QTest::newRow("order deposit") << QList<double>{1, 1} << QList<double>{1500, 500} << 0.0 << qint64(50000)
                                   << qint64(200000) << qint64(0) << qint64(150000) << 2.0;
    // 100000 less 60 % leaves 40000, below the deposit of 50000: the total stops at 0 instead of
    // reaching -10000.
    QTest::newRow("deposit above what is left never goes negative")
        << QList<double>{1} << QList<double>{1000} << 60.0 << qint64(50000) << qint64(100000) << qint64(60000)
        << qint64(0) << 1.0;
    // An empty cart has totals of 0 here; it is registering such a sale that is refused.
    QTest::newRow("empty cart") << QList<double>{} << QList<double>{} << 10.0 << qint64(0) << qint64(0) << qint64(0)
                                << qint64(0) << 0.0;
}

void TestVentaTotales::totals()
{
    QFETCH(QList<double>, cantidades);
    QFETCH(QList<double>, precios);
    QFETCH(double, porcentaje);
    QFETCH(qint64, anticipo);
    const TotalesVenta t = VentaTotales::calcular(lineas(cantidades, precios), porcentaje, anticipo);
    QTEST(t.subtotal, "subtotal");
    QTEST(t.descuento, "descuento");
    // The deposit is handed back as given, even where it exceeds what is left to pay.
    QCOMPARE(t.anticipo, anticipo);
    QTEST(t.total, "total");
    QTEST(t.articulos, "articulos");
}

void TestVentaTotales::refusals_data()
{
    QTest::addColumn<QList<double>>("cantidades");
    QTest::addColumn<QList<double>>("precios");
    QTest::addColumn<double>("porcentaje");
    QTest::addColumn<QString>("mensaje");

    const QString descuento = u"El descuento debe estar entre 0% y 100%."_s;
    // A valid quantity and a valid price, so that a row holds one bad value and its message can
    // have one cause.
    const QList<double> uno{1};
    const QList<double> cien{100};
    QTest::newRow("negative discount") << uno << cien << -5.0 << descuento;
    QTest::newRow("discount over 100 %") << uno << cien << 150.0 << descuento;
    QTest::newRow("discount NaN") << uno << cien << kNaN << descuento;
    QTest::newRow("discount infinite") << uno << cien << kInf << descuento;
    const QString cantidad = u"La cantidad de \"Pieza 1\" no es válida."_s;
    QTest::newRow("quantity NaN") << QList<double>{kNaN} << cien << 0.0 << cantidad;
    QTest::newRow("quantity infinite") << QList<double>{kInf} << cien << 0.0 << cantidad;
    QTest::newRow("quantity negative") << QList<double>{-1} << cien << 0.0 << cantidad;
    const QString precio = u"El precio de \"Pieza 1\" no es válido."_s;
    QTest::newRow("price NaN") << uno << QList<double>{kNaN} << 0.0 << precio;
    QTest::newRow("price -infinite") << uno << QList<double>{-kInf} << 0.0 << precio;
    QTest::newRow("price negative") << uno << QList<double>{-10} << 0.0 << precio;
    // The first line is valid: the message has to name the line that failed, not the first of the
    // cart.
    QTest::newRow("second line's price") << QList<double>{1, 1} << QList<double>{10, kNaN} << 0.0
                                         << u"El precio de \"Pieza 2\" no es válido."_s;
    // Both factors are finite and pass their own checks, but 1e18 is 1e20 cents, above the qint64
    // maximum of about 9.2e18. The amount itself must be checked before it is converted.
    QTest::newRow("amount beyond any sale")
        << QList<double>{1e9} << QList<double>{1e9} << 0.0 << u"El importe de \"Pieza 1\" no es válido."_s;
}

void TestVentaTotales::refusals()
{
    QFETCH(QList<double>, cantidades);
    QFETCH(QList<double>, precios);
    QFETCH(double, porcentaje);
    QFETCH(QString, mensaje);
    try {
        VentaTotales::calcular(lineas(cantidades, precios), porcentaje);
        // Reached when nothing was thrown; QFAIL then marks the row as failed.
        QFAIL("not refused");
    } catch (const RechazoVenta &rechazo) {
        QCOMPARE(rechazo.message(), mensaje);
    }
}

void TestVentaTotales::stockPolicy_data()
{
    QTest::addColumn<double>("stock");
    QTest::addColumn<double>("cantidad");
    QTest::addColumn<QString>("rechazo");

    // The text says 0 pieces for a stock of 0, -2 and NaN alike.
    const QString agotado =
        u"⛔ Stock agotado (0 pzas) de \"Balata\". La regla de configuración impide vender sin existencias."_s;
    QTest::newRow("stock 0") << 0.0 << 1.0 << agotado;
    QTest::newRow("stock below 0") << -2.0 << 1.0 << agotado;
    QTest::newRow("stock NaN") << kNaN << 1.0 << agotado;
    // An empty string means no refusal: half a piece in stock still lets one be sold.
    QTest::newRow("first piece below one piece") << 0.5 << 1.0 << QString();
    QTest::newRow("all of 3") << 3.0 << 3.0 << QString();
    QTest::newRow("fourth of 3") << 3.0 << 4.0
                                 << u"⛔ Existencias insuficientes. Solo hay 3 pzas disponibles en almacén de "
                                    "\"Balata\"."_s;
    QTest::newRow("2 of 2.5") << 2.5 << 2.0 << QString();
    // The message rounds the stock down, 2.5 to 2, the number of whole pieces that row 2 of 2.5
    // lets through.
    QTest::newRow("3 of 2.5 names 2") << 2.5 << 3.0
                                      << u"⛔ Existencias insuficientes. Solo hay 2 pzas disponibles en almacén de "
                                         "\"Balata\"."_s;
}

void TestVentaTotales::stockPolicy()
{
    QFETCH(double, stock);
    QFETCH(double, cantidad);
    QTEST(VentaTotales::rechazoExistencias(u"Balata"_s, stock, cantidad), "rechazo");
}

void TestVentaTotales::lineAmountInCents()
{
    LineaVenta l;
    l.cantidad = 3;
    l.precioUnitario = 0.1;
    // 0.30000000000000004 in doubles: one cent too little or too much would show on a ticket.
    QCOMPARE(VentaTotales::importe(l), qint64(30));
    l.cantidad = 1;
    // The nearest double to 1.005 lies slightly below it, so multiplying by 100 and rounding gives
    // 100. The expected 101 follows the decimal as it was typed.
    l.precioUnitario = 1.005;
    QCOMPARE(VentaTotales::importe(l), qint64(101));
}

// Builds a main with a QCoreApplication, so no display is needed. The moc output is included after
// it because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestVentaTotales)
#include "test_venta_totales.moc"
