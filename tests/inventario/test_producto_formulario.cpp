// The product form's texts without its widgets: the figures it opens with, its checks and
// its margin line.
#include "features/inventario/services/producto_formulario.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Qt Test runs each _data slot first and then the slot of the same name once per row, so a new
// case is just a new row. The functions under test are static and take plain texts or a Row, which
// is why no widget is ever built here.
class TestProductoFormulario : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textosAlAbrir_data();
    void textosAlAbrir();
    void validadores_data();
    void validadores();
    void lineaMargen_data();
    void lineaMargen();
};

void TestProductoFormulario::textosAlAbrir_data()
{
    QTest::addColumn<Row>("producto");
    QTest::addColumn<QString>("costo");
    QTest::addColumn<QString>("precio");
    QTest::addColumn<QString>("stock");
    QTest::addColumn<QString>("minimo");
    // An empty product has no values to read, so the fallbacks show: "0" for cost and stock, "5"
    // for the minimum.
    QTest::newRow("nuevo") << Row{} << u"0"_s << u"0"_s << u"0"_s << u"5"_s;
    // Whole numbers open differently by field: cost 120.0 keeps its decimal as "120.0", while
    // price 150.0 opens as "150". They go through textoNumero and textoPrecio, so merging the two
    // would change one of these texts.
    QTest::newRow("enteros guardados") << Row{{u"costo"_s, 120.0},
                                              {u"preciodeventa"_s, 150.0},
                                              {u"stock"_s, 12.0},
                                              {u"stock_minimo"_s, 3.0}}
                                       << u"120.0"_s << u"150"_s << u"12.0"_s << u"3.0"_s;
    QTest::newRow("decimales") << Row{{u"costo"_s, 99.5}, {u"preciodeventa"_s, 2.5}, {u"stock"_s, -1.25}} << u"99.5"_s
                               << u"2.5"_s << u"-1.25"_s << u"5"_s;
    // A stored 0 is a real price, so precio1 with 150 must not replace it. Testing for a non-zero
    // value instead of a present one would open this product at "150".
    QTest::newRow("un 0 guardado es el precio")
        << Row{{u"preciodeventa"_s, 0.0}, {u"precio1"_s, 150.0}} << u"0"_s << u"0"_s << u"0"_s << u"5"_s;
    // With preciodeventa absent and precio1 null, the search goes on to precio_publico and opens
    // at "80".
    QTest::newRow("sin precio de venta") << Row{{u"precio1"_s, QVariant()}, {u"precio_publico"_s, 80.0}} << u"0"_s
                                         << u"80"_s << u"0"_s << u"5"_s;
    // A negative price opens as "0", unlike a negative stock, which keeps its sign (-1.25 above).
    QTest::newRow("precio negativo") << Row{{u"preciodeventa"_s, -3.0}} << u"0"_s << u"0"_s << u"0"_s << u"5"_s;
}

void TestProductoFormulario::textosAlAbrir()
{
    QFETCH(Row, producto);
    QFETCH(QString, costo);
    QFETCH(QString, precio);
    QFETCH(QString, stock);
    QFETCH(QString, minimo);
    QCOMPARE(ProductoFormulario::textoNumero(producto.value(u"costo"_s), u"0"_s), costo);
    QCOMPARE(ProductoFormulario::textoPrecio(producto), precio);
    QCOMPARE(ProductoFormulario::textoNumero(producto.value(u"stock"_s), u"0"_s), stock);
    QCOMPARE(ProductoFormulario::textoNumero(producto.value(u"stock_minimo"_s), u"5"_s), minimo);
}

void TestProductoFormulario::validadores_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("clave vacía") << u"clave"_s << u"   "_s << u"Ingresa la clave"_s;
    QTest::newRow("clave") << u"clave"_s << u"fa-001"_s << QString();
    QTest::newRow("descripción vacía") << u"descripcion"_s << u""_s << u"Ingresa la descripción"_s;
    QTest::newRow("precio vacío") << u"precio"_s << u""_s << u"Precio inválido"_s;
    // A decimal comma is refused, not dropped, so 150,5 can never turn into 1505.
    QTest::newRow("precio con coma decimal") << u"precio"_s << u"150,5"_s << u"Precio inválido"_s;
    QTest::newRow("precio negativo") << u"precio"_s << u"-1"_s << u"Precio inválido"_s;
    QTest::newRow("precio con exponente") << u"precio"_s << u"1e3"_s << u"Precio inválido"_s;
    QTest::newRow("precio letras") << u"precio"_s << u"abc"_s << u"Precio inválido"_s;
    QTest::newRow("precio 0") << u"precio"_s << u"0"_s << QString();
    QTest::newRow("precio con espacios") << u"precio"_s << u" 150.50 "_s << QString();
    QTest::newRow("existencia vacía") << u"stock"_s << u""_s << u"Inválido"_s;
    // Stock may go below zero, while the price row with -1 is refused.
    QTest::newRow("existencia negativa") << u"stock"_s << u"-3"_s << QString();
    QTest::newRow("existencia con coma decimal") << u"stock"_s << u"2,5"_s << u"Inválido"_s;
    QTest::newRow("existencia fraccionaria") << u"stock"_s << u"2.5"_s << QString();
}

void TestProductoFormulario::validadores()
{
    QFETCH(QString, campo);
    QFETCH(QString, texto);
    QFETCH(QString, mensaje);
    // The last branch takes every other field name, so a new field needs its own branch before it.
    // An empty result means the text was accepted.
    const QString dado = campo == u"clave"_s         ? ProductoFormulario::validarClave(texto)
                         : campo == u"descripcion"_s ? ProductoFormulario::validarDescripcion(texto)
                         : campo == u"precio"_s      ? ProductoFormulario::validarPrecio(texto)
                                                     : ProductoFormulario::validarExistencia(texto);
    QCOMPARE(dado, mensaje);
}

void TestProductoFormulario::lineaMargen_data()
{
    QTest::addColumn<QString>("costo");
    QTest::addColumn<QString>("precio");
    QTest::addColumn<QString>("linea"); // empty: hidden
    QTest::addColumn<bool>("perdida");
    QTest::newRow("ganancia") << u"100"_s << u"150"_s << u"Margen de utilidad: +50.0% (Ganancia: +$50.00)"_s << false;
    // The percentage is taken over the cost: (10 - 3) / 3 gives 233.3%. Over the price it would be
    // 70.0%.
    QTest::newRow("sobre el costo") << u"3"_s << u"10"_s << u"Margen de utilidad: +233.3% (Ganancia: +$7.00)"_s
                                    << false;
    // The comma in "2,500" is read as a thousands separator: 2500 - 1000 = 1500, or 150% of the
    // cost.
    QTest::newRow("miles") << u"1000"_s << u"2,500"_s << u"Margen de utilidad: +150.0% (Ganancia: +$1,500.00)"_s
                           << false;
    // Breaking even counts as a gain, with plus signs and perdida false.
    QTest::newRow("igual") << u"80"_s << u"80"_s << u"Margen de utilidad: +0.0% (Ganancia: +$0.00)"_s << false;
    QTest::newRow("pérdida") << u"120"_s << u"96"_s << u"Margen de utilidad: -20.0% (Pérdida: -$24.00)"_s << true;
    // A cost of 0 leaves nothing to divide by, so the line is hidden.
    QTest::newRow("sin costo") << u"0"_s << u"150"_s << QString() << false;
    QTest::newRow("sin precio") << u"100"_s << u"0"_s << QString() << false;
    QTest::newRow("costo ilegible") << u"cien"_s << u"150"_s << QString() << false;
}

void TestProductoFormulario::lineaMargen()
{
    QFETCH(QString, costo);
    QFETCH(QString, precio);
    QFETCH(QString, linea);
    QFETCH(bool, perdida);
    const auto dada = ProductoFormulario::lineaMargen(costo, precio);
    // No result stands for a hidden line, compared here as an empty text and no loss.
    QCOMPARE(dada ? dada->texto : QString(), linea);
    QCOMPARE(dada && dada->perdida, perdida);
}

// This main creates a QCoreApplication only, so the test runs without a display; a QWidget needs a
// QApplication and could not be created here.
QTEST_GUILESS_MAIN(TestProductoFormulario)
#include "test_producto_formulario.moc"
