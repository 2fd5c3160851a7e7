// The import's automatic column mapping as a table of headers and the assignments they
// give, the required fields of each price mode, and the choosers' column names.
#include "features/inventario/services/importacion_mapeo.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ImportacionMapeo;

using Asignadas = QMap<QString, int>;
// The test table stores its cells through Qt's metatype system, so the price mode needs a metatype
// before it can be a column type.
Q_DECLARE_METATYPE(ModoFijacionPrecio)

namespace {
// Keeps only the targets that received a column, so the tables can list just those. Column 0 is a
// real assignment and stays in the result.
Asignadas asignadas(const MapeoColumnas &m)
{
    Asignadas a;
    for (auto it = m.begin(); it != m.end(); ++it)
        if (it.value() != kSinAsignar)
            a.insert(it.key(), it.value());
    return a;
}
} // namespace

// The pure mapping functions are checked without any screen. Each _data method fills a table and
// the method of the same name runs once per row. The price mode goes into autoMapearColumnas as a
// variable that the call may rewrite, so the rows state it before and after.
class TestImportacionMapeo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void autoMapeo_data();
    void autoMapeo();
    void olvidaLoAnterior();
    void obligatorios_data();
    void obligatorios();
    void textosDeLosCampos();
    void nombreColumna();
};

// Expected assignments run from target key to the zero-based position of the header in the list.
void TestImportacionMapeo::autoMapeo_data()
{
    QTest::addColumn<QStringList>("encabezados");
    QTest::addColumn<ModoFijacionPrecio>("modoAntes");
    QTest::addColumn<Asignadas>("esperado");
    QTest::addColumn<ModoFijacionPrecio>("modoDespues");
    const auto excel = ModoFijacionPrecio::desdeExcel;
    const auto margen = ModoFijacionPrecio::margenSobreCosto;

    // A header for the public price switches the mode from margin to the price read from the file.
    QTest::newRow("código, descripción, existencia, precio")
        << QStringList{u"Código"_s, u"Descripción"_s, u"Existencia"_s, u"Precio"_s} << margen
        << Asignadas{{u"clave"_s, 0}, {u"descripcion"_s, 1}, {u"cantidad"_s, 2}, {u"precio_publico"_s, 3}} << excel;
    // Starts in the opposite mode to show the switch: a cost at 3 with no public price moves it to
    // margin.
    QTest::newRow("sin precio, con costo: margen")
        << QStringList{u"Clave"_s, u"Nombre"_s, u"Stock"_s, u"Costo"_s} << excel
        << Asignadas{{u"clave"_s, 0}, {u"descripcion"_s, 1}, {u"cantidad"_s, 2}, {u"costo"_s, 3}} << margen;
    QTest::newRow("ni precio ni costo: el modo se queda")
        << QStringList{u"Clave"_s, u"Nombre"_s} << margen << Asignadas{{u"clave"_s, 0}, {u"descripcion"_s, 1}} << margen;
    // Trimming includes the no-break space, so the first header still matches. "Código de barras"
    // gets nothing and leaves codigo_barras free for header 2.
    QTest::newRow("mayúsculas y blancos no cuentan; acentos y espacios internos sí")
        << QStringList{u"  CLAVE \u00A0"_s, u"Código de barras"_s, u"Codigo_Barras"_s} << excel
        << Asignadas{{u"clave"_s, 0}, {u"codigo_barras"_s, 2}} << excel;
    QTest::newRow("stock minimo sin acento va al mínimo")
        << QStringList{u"Stock Minimo"_s} << excel << Asignadas{{u"stock_minimo"_s, 0}} << excel;
    // The accented header takes cantidad because nothing holds it yet. The second header then
    // finds it taken and ends without a target, not even stock_minimo.
    QTest::newRow("mínimo con acento pasa la regla 3 mientras cantidad está libre")
        << QStringList{u"Stock Mínimo"_s, u"Existencia Mínima"_s} << excel << Asignadas{{u"cantidad"_s, 0}} << excel;
    // Header order decides here: "Cantidad" at 0 comes first, so "Stock Mínimo" at 1 can no longer
    // take cantidad and reaches stock_minimo.
    QTest::newRow("con cantidad ya asignada, stock mínimo va al mínimo")
        << QStringList{u"Cantidad"_s, u"Stock Mínimo"_s, u"Stock Máximo"_s} << excel
        << Asignadas{{u"cantidad"_s, 0}, {u"stock_minimo"_s, 1}, {u"stock_maximo"_s, 2}} << excel;
    // The first three headers end without a target and do not block cantidad for "Unidades" at 3.
    // "Existencia Costo" must not become costo either; with no price present, that would also turn
    // the mode to margin.
    QTest::newRow("la regla 3 consume lo que no es existencia")
        << QStringList{u"Stock Vendido"_s, u"Existencia en Salidas"_s, u"Existencia Costo"_s, u"Unidades"_s} << excel
        << Asignadas{{u"cantidad"_s, 3}} << excel;
    QTest::newRow("existencia sin IVA sigue a las demás reglas")
        << QStringList{u"Existencia Sin IVA"_s, u"Existencia sin SAT"_s} << excel << Asignadas{{u"sat_clave"_s, 1}} << excel;
    // "Precio Compra" counts as a cost, not as a public price, which is why the mode ends in
    // margin.
    QTest::newRow("compras al costo; costo promedio a nada")
        << QStringList{u"Precio Compra"_s, u"Fecha Compra"_s, u"Costo Promedio"_s} << excel
        << Asignadas{{u"costo"_s, 0}} << margen;
    // The same text twice gives two results: the first takes proveedor, and the second, finding it
    // held, falls to precio3.
    QTest::newRow("precio distribuidor: proveedor si está libre, si no precio 3")
        << QStringList{u"Precio Distribuidor"_s, u"Precio Distribuidor"_s} << excel
        << Asignadas{{u"proveedor"_s, 0}, {u"precio3"_s, 1}} << excel;
    // "Precio de venta" is left out although it reads like a price; "P.Venta" at 1 is the one that
    // maps and changes the mode.
    QTest::newRow("solo las formas listadas del precio")
        << QStringList{u"Precio de venta"_s, u"P.Venta"_s} << margen << Asignadas{{u"precio_publico"_s, 1}} << excel;
    QTest::newRow("unidades y unidad")
        << QStringList{u"Unidades"_s, u"Unidad"_s} << excel << Asignadas{{u"cantidad"_s, 0}, {u"unidad_medida"_s, 1}}
        << excel;
    QTest::newRow("dos claves: la primera gana")
        << QStringList{u"Clave"_s, u"SKU"_s} << excel << Asignadas{{u"clave"_s, 0}} << excel;
    // "Tags" at 4 gets no target, so etiqueta belongs to "Etiquetas" at 5. Neither precio_publico
    // nor costo is assigned, so the mode stays as it was.
    QTest::newRow("resto de campos")
        << QStringList{u"Marca"_s, u"Type"_s, u"Bodega"_s, u"Foto"_s, u"Tags"_s, u"Etiquetas"_s, u"Aplicacion motos"_s,
                       u"Familia"_s, u"Pasillo"_s, u"Maxima"_s, u"Distribuidor"_s, u"Precio2"_s, u"Especial"_s,
                       u"prod_serv"_s}
        << excel
        << Asignadas{{u"marca"_s, 0}, {u"tipo"_s, 1}, {u"almacen"_s, 2}, {u"imagen"_s, 3}, {u"etiqueta"_s, 5},
                     {u"compatibilidad"_s, 6}, {u"categoria"_s, 7}, {u"ubicacion"_s, 8}, {u"stock_maximo"_s, 9},
                     {u"proveedor"_s, 10}, {u"precio_taller"_s, 11}, {u"precio3"_s, 12}, {u"sat_clave"_s, 13}}
        << excel;
}

void TestImportacionMapeo::autoMapeo()
{
    QFETCH(QStringList, encabezados);
    QFETCH(ModoFijacionPrecio, modoAntes);
    // The alias matters to this macro: the comma in QMap<QString, int> would split its arguments.
    QFETCH(Asignadas, esperado);
    QFETCH(ModoFijacionPrecio, modoDespues);
    ModoFijacionPrecio modo = modoAntes;
    const MapeoColumnas mapeo = autoMapearColumnas(encabezados, modo);
    // The mapping holds a key for every target, assigned or not, so the size is the same for each
    // row. Adding or removing a target means changing this number.
    QCOMPARE(mapeo.keys().size(), 21);
    QCOMPARE(asignadas(mapeo), esperado);
    QCOMPARE(modo, modoDespues);
}

// Two calls in a row must be independent: neither the first call's clave and precio_publico nor
// the hand-set marca may show up in the second result.
void TestImportacionMapeo::olvidaLoAnterior()
{
    ModoFijacionPrecio modo = ModoFijacionPrecio::desdeExcel;
    MapeoColumnas primero = autoMapearColumnas({u"Clave"_s, u"Precio"_s}, modo);
    primero[u"marca"_s] = 1; // a manual choice
    const MapeoColumnas segundo = autoMapearColumnas({u"Nombre"_s}, modo);
    // The outer parentheses keep the commas inside the braces from being read as extra macro
    // arguments.
    QCOMPARE(asignadas(segundo), (Asignadas{{u"descripcion"_s, 0}}));
}

void TestImportacionMapeo::obligatorios_data()
{
    QTest::addColumn<Asignadas>("asignadas");
    QTest::addColumn<ModoFijacionPrecio>("modo");
    QTest::addColumn<QStringList>("faltan");
    const auto excel = ModoFijacionPrecio::desdeExcel;
    const auto margen = ModoFijacionPrecio::margenSobreCosto;
    // The missing fields are compared as a list, so their order is part of the expectation, with
    // the price or cost last.
    QTest::newRow("nada, desde el archivo")
        << Asignadas{} << excel
        << QStringList{u"Clave / SKU único"_s, u"Descripción"_s, u"Cantidad / Existencia"_s, u"Precio de Venta / Público"_s};
    QTest::newRow("nada, margen")
        << Asignadas{} << margen
        << QStringList{u"Clave / SKU único"_s, u"Descripción"_s, u"Cantidad / Existencia"_s, u"Precio de Costo / Compra"_s};
    QTest::newRow("precio no basta en margen")
        << Asignadas{{u"clave"_s, 0}, {u"descripcion"_s, 1}, {u"cantidad"_s, 2}, {u"precio_publico"_s, 3}} << margen
        << QStringList{u"Precio de Costo / Compra"_s};
    // All four targets point at column 0 and still count as complete, because sharing a column is
    // allowed.
    QTest::newRow("completo")
        << Asignadas{{u"clave"_s, 0}, {u"descripcion"_s, 0}, {u"cantidad"_s, 0}, {u"precio_publico"_s, 0}} << excel
        << QStringList{};
}

void TestImportacionMapeo::obligatorios()
{
    // This local hides the helper function of the same name for the rest of the method.
    QFETCH(Asignadas, asignadas);
    QFETCH(ModoFijacionPrecio, modo);
    QFETCH(QStringList, faltan);
    // Starting from the empty mapping leaves the targets not listed in the row present but
    // unassigned.
    MapeoColumnas mapeo = mapeoVacio();
    for (auto it = asignadas.begin(); it != asignadas.end(); ++it)
        mapeo[it.key()] = it.value();
    QCOMPARE(validarMapeoObligatorio(mapeo, modo), faltan);
}

void TestImportacionMapeo::textosDeLosCampos()
{
    const auto excel = ModoFijacionPrecio::desdeExcel;
    const auto margen = ModoFijacionPrecio::margenSobreCosto;
    // The "(Opcional)" ending and the requerido flag must change together with the price mode:
    // cost is optional when prices come from the file and required with a margin.
    QCOMPARE(campo(u"costo"_s, excel, ModoImportacion::reemplazar).etiqueta, u"Precio de Costo / Compra ($) (Opcional)"_s);
    QVERIFY(!campo(u"costo"_s, excel, ModoImportacion::reemplazar).requerido);
    QCOMPARE(campo(u"costo"_s, margen, ModoImportacion::reemplazar).etiqueta, u"Precio de Costo / Compra ($)"_s);
    QVERIFY(campo(u"costo"_s, margen, ModoImportacion::reemplazar).requerido);
    // Here the import mode, not the price mode, picks the help text.
    QCOMPARE(campo(u"cantidad"_s, excel, ModoImportacion::sumar).ayuda, u"Cantidad de piezas a sumar al stock actual."_s);
    QCOMPARE(campo(u"cantidad"_s, excel, ModoImportacion::reemplazar).ayuda, u"Nuevo stock total a fijar."_s);
    // Each target is offered once in each mode.
    for (const auto modo : {excel, margen}) {
        // Joining both lists and sorting them makes a key that is missing, or present in both,
        // fail the comparison, while the order within each list does not matter.
        QStringList todas = clavesObligatorias(modo) + clavesOpcionales(modo);
        std::sort(todas.begin(), todas.end());
        QStringList esperadas = claves();
        std::sort(esperadas.begin(), esperadas.end());
        QCOMPARE(todas, esperadas);
    }
}

void TestImportacionMapeo::nombreColumna()
{
    const QStringList encabezados{u"Clave"_s, u"  "_s, QString()};
    // The namespace is spelled out because inside this class the plain name means the test method,
    // which takes no arguments.
    QCOMPARE(ImportacionMapeo::nombreColumna(encabezados, 0), u"Clave"_s);
    // A blank header falls back to its position counted from one, so index 1 gives "Columna 2".
    // The null string at index 2 is handled the same way.
    QCOMPARE(ImportacionMapeo::nombreColumna(encabezados, 1), u"Columna 2"_s);
    QCOMPARE(ImportacionMapeo::nombreColumna(encabezados, 2), u"Columna 3"_s);
}

// No window is created by these tests, so an application object without GUI support is enough.
QTEST_GUILESS_MAIN(TestImportacionMapeo)
#include "test_importacion_mapeo.moc"
