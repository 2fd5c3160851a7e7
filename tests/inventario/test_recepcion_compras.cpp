// A supplier's purchase file read into a reception, without the screen: the columns its
// headers propose, its cells, its codes matched against the catalogue, the new products
// created one by one in one transaction, the lines they make and the CSV template.
#include "database/catalogo/catalogo_db.h"
#include "database/database_helper.h"
#include "database/importacion/importacion_db.h"
#include "features/inventario/services/recepcion_compras.h"
#include "hojas/lectura_archivo.h"
#include "platform/explorador_archivos.h"
#include "support/test_env.h"

#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace ComprasRecepcion;

namespace {
// Asked of the singleton on every call, so no test keeps a reference beyond the TestEnv it ran in.
Database &db()
{
    return DatabaseHelper::instance().database();
}

// Writes the row straight into the table and returns what insert() gives, which the tests use as
// the product's id. Stock 4 and public price 10 are fixed; the cost is 10 unless the test needs
// another.
qint64 producto(const QString &clave, const QString &descripcion, const QString &barras = {}, double costo = 10)
{
    Row fila{{u"clave"_s, clave}, {u"descripcion"_s, descripcion}, {u"costo"_s, costo}, {u"stock"_s, 4.0},
             {u"precio_publico"_s, 10.0}};
    // The barcode column is left out of the row when there is none, rather than stored as an empty
    // text.
    if (!barras.isEmpty())
        fila.insert(u"codigo_barras"_s, barras);
    return db().insert(u"productos"_s, fila);
}

// Loads the catalogue as it stands at the moment of the call, so a test inserts or creates its
// products first and calls this afterwards.
CatalogoRecepcion catalogo()
{
    return CatalogoRecepcion::cargar(db());
}

// Builds a purchase row as if it had been read from a file. The parameters come in a different
// order from the fields of FilaCompra, so that a test can stop at the code or the quantity; a
// missing cost is nullopt, which is not the same as 0.
FilaCompra fila(const QString &clave, double cantidad = 1, std::optional<double> costo = std::nullopt,
          const QString &descripcion = {}, bool dudosa = false)
{
    return FilaCompra{clave, descripcion, Cantidad{cantidad, dudosa}, costo};
}
} // namespace

// Lets a Mapeo be a column of test data for addColumn and QFETCH. The macro has to stand outside
// any namespace, hence the full name of the type.
Q_DECLARE_METATYPE(ComprasRecepcion::Mapeo)

class TestRecepcionCompras : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before every test function and again before each data row, so no row sees
    // the products of another.
    void init() { m_env = std::make_unique<TestEnv>(); }
    // Runs after a failed check too, so the environment is gone before the next init() builds its
    // own.
    void cleanup() { m_env.reset(); }

    void propuestas_data();
    void propuestas();
    void vistaPrevia_data();
    void vistaPrevia();
    void cantidades_data();
    void cantidades();
    void costos_data();
    void costos();
    void filasSinClaveSeSaltan();
    void emparejaPorClaveYBarras();
    void claveCompartidaTomaLaUltima();
    void loteComoUnoPorUno();
    void marcaDudosaHastaEditar();
    void altasEnUnaTransaccion();
    void altaFallidaSoloLaSuya();
    void nuevasEncuentranSuProducto();
    void precios_data();
    void precios();
    void plantillaExacta();
    void mensajeFinal_data();
    void mensajeFinal();
    void ordenExplorador();

private:
    // Held by pointer because the test object lives for the whole run while the environment is
    // built and destroyed around each test.
    std::unique_ptr<TestEnv> m_env;
};

// Expected values are column positions from 0. Cost and description are -1 when no header proposes
// them; code and quantity are never -1 here, since they fall back to a position.
void TestRecepcionCompras::propuestas_data()
{
    QTest::addColumn<QStringList>("encabezados");
    QTest::addColumn<Mapeo>("esperado");
    // Mapeo{clave, cantidad, costo, descripcion}
    QTest::newRow("plantilla") << QStringList{u"CLAVE"_s, u"DESCRIPCION"_s, u"CANTIDAD"_s, u"COSTO_UNITARIO"_s}
                               << Mapeo{0, 2, 3, 1};
    // With no match the code falls back to column 0 and the quantity to column 1.
    QTest::newRow("nada coincide") << QStringList{u"Foo"_s, u"Bar"_s, u"Baz"_s} << Mapeo{0, 1, -1, -1};
    // There is no column 1 to fall back to, so the quantity shares column 0 with the code.
    QTest::newRow("una columna") << QStringList{u"Foo"_s} << Mapeo{0, 0, -1, -1};
    QTest::newRow("Código, Artículo, Cantidad")
        << QStringList{u"Código"_s, u"Artículo"_s, u"Cantidad"_s} << Mapeo{0, 2, -1, 1};
    // "art" makes the description the code column; the later Clave is left over.
    QTest::newRow("descripción antes que clave")
        << QStringList{u"Descripción del artículo"_s, u"Clave"_s, u"Cant"_s} << Mapeo{0, 2, -1, -1};
    QTest::newRow("Qty sí") << QStringList{u"SKU"_s, u"Nombre"_s, u"Qty"_s} << Mapeo{0, 2, -1, 1};
    // "Quantity" is not recognised, so the quantity falls back to column 1 even though "Nombre"
    // already made that column the description. Two fields may point at the same column.
    QTest::newRow("Quantity no") << QStringList{u"SKU"_s, u"Nombre"_s, u"Quantity"_s} << Mapeo{0, 1, -1, 1};
    // "Identificador" comes first and begins with "id", yet the code is column 2: that short word
    // counts only as the whole header.
    QTest::newRow("id exacto") << QStringList{u"Cant"_s, u"Identificador"_s, u"id"_s} << Mapeo{2, 0, -1, -1};
    QTest::newRow("Unidad antes que Cantidad")
        << QStringList{u"Clave"_s, u"Unidad"_s, u"Cantidad"_s} << Mapeo{0, 1, -1, -1};
    // "Producto" becomes the description because "Clave" already holds the code. "Piezas" counts
    // as a quantity and "Precio neto" as a cost.
    QTest::newRow("Producto con la clave tomada")
        << QStringList{u"Clave"_s, u"Producto"_s, u"Piezas"_s, u"Precio neto"_s} << Mapeo{0, 2, 3, 1};
    // Blanks around a header and its capitals do not matter. The 1 for "Surtido" is also what the
    // fallback would give, so this row proves more about the code and the cost.
    QTest::newRow("p_costo y blancos") << QStringList{u" Ref "_s, u"Surtido"_s, u"P_COSTO"_s} << Mapeo{0, 1, 2, -1};
    // Columns 0 and 1 both look like quantities; the leftmost is kept. The code is found although
    // it comes last.
    QTest::newRow("primera que coincide gana")
        << QStringList{u"Cantidad"_s, u"Cant. surtida"_s, u"Clave"_s} << Mapeo{2, 0, -1, -1};
}

void TestRecepcionCompras::propuestas()
{
    QFETCH(QStringList, encabezados);
    QFETCH(Mapeo, esperado);
    const Mapeo m = proponerColumnas(encabezados);
    // Flattened to lists so that a mismatch reports its index: 0 is the code, 1 the quantity, 2
    // the cost and 3 the description.
    QCOMPARE(QList<int>({m.clave, m.cantidad, m.costo, m.descripcion}),
             QList<int>({esperado.clave, esperado.cantidad, esperado.costo, esperado.descripcion}));
}

// The preview shows the cells as they came, blanks included, so the user sees the file and not its
// interpretation: " Pastillas " keeps its spaces and "10 pzas" its unit.
void TestRecepcionCompras::vistaPrevia_data()
{
    QTest::addColumn<QStringList>("fila");
    QTest::addColumn<Mapeo>("mapeo");
    QTest::addColumn<QString>("linea");
    const QStringList f{u"PF-002"_s, u" Pastillas "_s, u"10 pzas"_s, u"$45.50"_s};
    QTest::newRow("todas") << f << Mapeo{0, 2, 3, 1}
                           << u"Fila 1: \"PF-002\"  |  \" Pastillas \"  |  Cant: 10 pzas  |  Costo: $45.50"_s;
    // A column that is not mapped shows a word for what will be used in its place: "Auto" for the
    // description, "Catálogo" for the cost.
    QTest::newRow("omitidas") << f << Mapeo{0, 2, -1, -1}
                              << u"Fila 1: \"PF-002\"  |  \"Auto\"  |  Cant: 10 pzas  |  Costo: Catálogo"_s;
    // Here the columns are mapped but the row ends at column 0. The missing cells show as empty
    // text, not as "Auto" or "Catálogo", which are kept for unmapped columns.
    QTest::newRow("fila corta") << QStringList{u"X"_s} << Mapeo{0, 2, 3, 1}
                                << u"Fila 1: \"X\"  |  \"\"  |  Cant:   |  Costo: "_s;
    QTest::newRow("misma columna dos veces") << f << Mapeo{0, 0, -1, 0}
                                             << u"Fila 1: \"PF-002\"  |  \"PF-002\"  |  Cant: PF-002  |  Costo: Catálogo"_s;
}

void TestRecepcionCompras::vistaPrevia()
{
    QFETCH(QStringList, fila);
    QFETCH(Mapeo, mapeo);
    QFETCH(QString, linea);
    QCOMPARE(lineaVistaPrevia(1, fila, mapeo), linea);
}

// An unreadable or zero quantity becomes 1 and is marked doubtful, so the row is still loaded and
// the user is told to look at it. The mark is also set when a number was read but may not be what
// the supplier meant.
void TestRecepcionCompras::cantidades_data()
{
    QTest::addColumn<QString>("celda");
    QTest::addColumn<bool>("falta");
    QTest::addColumn<double>("valor");
    QTest::addColumn<bool>("dudosa");
    QTest::newRow("3 pzas") << u"3 pzas"_s << false << 3.0 << false;
    QTest::newRow("2.5") << u"2.5"_s << false << 2.5 << false;
    // A comma followed by three digits is taken as a thousands separator, so 1250 is not doubtful.
    QTest::newRow("miles 1,250") << u"1,250"_s << false << 1250.0 << false;
    // The comma is dropped here as well, giving 15 instead of 1.5. Only one digit follows it, so
    // the value is marked; in the next row 12,50 becomes 1250 in the same way.
    QTest::newRow("coma decimal 1,5") << u"1,5"_s << false << 15.0 << true;
    QTest::newRow("coma decimal 12,50 pzas") << u"12,50 pzas"_s << false << 1250.0 << true;
    // The sign is dropped and the 2 kept, but marked.
    QTest::newRow("signo -2") << u"-2"_s << false << 2.0 << true;
    // The escape takes exactly four hexadecimal digits, so this is the character U+2212 followed
    // by the digit 3.
    QTest::newRow("signo menos unicode") << u"\u22123"_s << false << 3.0 << true;
    QTest::newRow("cero") << u"0"_s << false << 1.0 << true;
    QTest::newRow("vacía") << QString() << false << 1.0 << true;
    QTest::newRow("texto") << u"N/D"_s << false << 1.0 << true;
    QTest::newRow("1.2.3") << u"1.2.3"_s << false << 1.0 << true;
    // The cell does not exist in the row, unlike the empty cell above; both end as a doubtful 1.
    QTest::newRow("fila corta") << QString() << true << 1.0 << true;
}

void TestRecepcionCompras::cantidades()
{
    QFETCH(QString, celda);
    QFETCH(bool, falta);
    QFETCH(double, valor);
    QFETCH(bool, dudosa);
    // A null pointer is how a caller says that the row has no such cell.
    const Cantidad c = leerCantidad(falta ? nullptr : &celda);
    QCOMPARE(c.valor, valor);
    QCOMPARE(c.dudosa, dudosa);
}

void TestRecepcionCompras::costos_data()
{
    QTest::addColumn<QString>("celda");
    // The tests use -1 for "no cost" because a double column cannot hold an empty optional, and no
    // cost in these rows is negative.
    QTest::addColumn<double>("valor"); // -1: none
    QTest::newRow("$1,250.50") << u"$1,250.50"_s << 1250.5;
    QTest::newRow("N/D") << u"N/D"_s << -1.0;
    QTest::newRow("vacía") << QString() << -1.0;
    // A written 0 is a cost of 0, not an absent one. The lines treat both alike later, but the
    // reading keeps them apart.
    QTest::newRow("cero") << u"0"_s << 0.0;
    // Costs are rounded to cents when read: 45.555 becomes 45.56.
    QTest::newRow("centavos de más") << u"45.555"_s << 45.56;
}

void TestRecepcionCompras::costos()
{
    QFETCH(QString, celda);
    QFETCH(double, valor);
    const std::optional<double> c = leerCosto(celda);
    QCOMPARE(c.value_or(-1.0), valor);
}

void TestRecepcionCompras::filasSinClaveSeSaltan()
{
    // The first row is the header and is not read as data. Of the other four, one has a blank
    // code, one is empty and one holds only its code, so two remain.
    const Hojas::Filas filas{{u"Clave"_s, u"Cant"_s, u"Costo"_s},
                             {u" A-1 "_s, u"2"_s, u"N/D"_s},
                             {u"  "_s, u"5"_s},
                             {},
                             {u"B-2"_s}};
    // The description is mapped to column 3, which no row reaches; that alone does not drop a row.
    const QList<FilaCompra> leidas = leerFilas(filas, Mapeo{0, 1, 2, 3});
    QCOMPARE(leidas.size(), 2);
    QCOMPARE(leidas[0].clave, u"A-1"_s);
    QCOMPARE(leidas[0].cantidad.valor, 2.0);
    // "N/D" in the cost gives no cost, and unlike the quantity it leaves no mark.
    QVERIFY(!leidas[0].costo);
    QCOMPARE(leidas[1].clave, u"B-2"_s);
    QVERIFY(leidas[1].cantidad.dudosa); // its quantity cell is missing
    // A code column beyond every row: nothing is read.
    QVERIFY(leerFilas(filas, Mapeo{7, 1, -1, -1}).isEmpty());
}

void TestRecepcionCompras::emparejaPorClaveYBarras()
{
    const qint64 balata = producto(u"BAL-DEL"_s, u"Balata delantera"_s, u"7501234567890"_s, 100);
    const qint64 filtro = producto(u"Fíl-01"_s, u"Filtro"_s);
    // Five rows: a code in small letters, a barcode, a code without its accent, and two codes that
    // no product has.
    const Emparejado e =
        emparejar({fila(u"bal-del"_s, 2), fila(u"7501234567890"_s, 3, 90.0), fila(u"FIL-01"_s, 1, std::nullopt),
                   fila(u"nuevo-1"_s, 4, 12.5, u"Cadena"_s), fila(u"nuevo-2"_s, 1.5, std::nullopt, {}, true)},
                  catalogo());
    // Known rows keep the order of the file and are not merged: the first and second are the same
    // product and still take two entries.
    QCOMPARE(e.conocidas.size(), 3);
    QCOMPARE(e.conocidas[0].producto.id, balata);
    QCOMPARE(e.conocidas[1].producto.id, balata); // by its barcode
    QCOMPARE(e.conocidas[1].costo, std::optional<double>(90.0));
    QCOMPARE(e.conocidas[2].producto.id, filtro); // accents and case folded
    QCOMPARE(e.nuevas.size(), 2);
    // A new code is put in capitals, so later spellings of it meet the same product.
    QCOMPARE(e.nuevas[0].clave, u"NUEVO-1"_s);
    QCOMPARE(e.nuevas[0].descripcion, u"Cadena"_s);
    QCOMPARE(e.nuevas[0].costo, 12.5);
    // Without a description in the file, one is made from the code, as a product needs a name to
    // be created.
    QCOMPARE(e.nuevas[1].descripcion, u"Refacción NUEVO-2"_s);
    // A new product carries a plain number as its cost, so a missing cost becomes 0 here, whereas
    // a known row keeps its empty optional.
    QCOMPARE(e.nuevas[1].costo, 0.0);
    QVERIFY(e.nuevas[1].dudosa);
}

void TestRecepcionCompras::claveCompartidaTomaLaUltima()
{
    // "X-1" is the code of one product and the barcode of another, later by description.
    producto(u"X-1"_s, u"Aceite"_s);
    // The barcode in small letters equals the other product's code once case is folded, so both
    // products claim the same key.
    const qint64 bujia = producto(u"BUJ-9"_s, u"Bujía"_s, u"x-1"_s);
    const Emparejado e = emparejar({fila(u"X-1"_s)}, catalogo());
    // One row of the file gives one match, never one for each product that shares the key.
    QCOMPARE(e.conocidas.size(), 1);
    QCOMPARE(e.conocidas[0].producto.id, bujia);
}

// Adding a batch must leave the same lines as adding its rows one at a time, whatever the mix of
// repeated products, missing costs and zero costs.
void TestRecepcionCompras::loteComoUnoPorUno()
{
    const CatalogoRecepcion cat = [] {
        producto(u"A"_s, u"Alfa"_s, {}, 10);
        producto(u"B"_s, u"Beta"_s, {}, 20);
        producto(u"C"_s, u"Gama"_s, {}, 30);
        return catalogo();
    }();
    // The positions 0, 1 and 2 agree with the order of insertion and with that of the
    // descriptions.
    const ProductoRecepcion a = cat.producto(0), b = cat.producto(1), c = cat.producto(2);
    // Each product comes twice and interleaved. With the line already there, C goes 4, 5, 6; A
    // goes 2, 5; B goes 1, 3.
    const QList<AgregadoRecepcion> agregados{{b, 1, std::nullopt, false}, {a, 2, 0.0, false}, {c, 1, 5.0, false},
                                             {a, 3, 7.5, false},          {b, 2, 0.0, false}, {c, 1, std::nullopt, false}};
    LineasRecepcion uno, lote;
    uno.agregarOIncrementar(c, 4, 1.0);
    lote.agregarOIncrementar(c, 4, 1.0);
    for (const AgregadoRecepcion &x : agregados)
        uno.agregarOIncrementar(x.producto, x.cantidad, x.costo);
    lote.agregarLote(agregados);
    QCOMPARE(lote.size(), uno.size());
    // The sizes were compared first, and a failed QCOMPARE leaves the function, so the same index
    // is valid in both lists.
    for (int i = 0; i < uno.size(); ++i) {
        const ItemRecepcion &u = uno.items()[i], &l = lote.items()[i];
        QCOMPARE(l.productoId, u.productoId);
        QCOMPARE(l.cantidadTexto, u.cantidadTexto);
        QCOMPARE(l.costoTexto, u.costoTexto);
    }
    // The order: the newest on top, the line that was there at the bottom.
    QCOMPARE(lote.items()[0].clave, u"A"_s);
    QCOMPARE(lote.items()[1].clave, u"B"_s);
    QCOMPARE(lote.items()[2].cantidadTexto, u"6"_s);
    QCOMPARE(lote.items()[2].costoTexto, u"5.00"_s); // a cost above 0 replaces; none and 0 keep
}

void TestRecepcionCompras::marcaDudosaHastaEditar()
{
    producto(u"A"_s, u"Alfa"_s);
    producto(u"B"_s, u"Beta"_s);
    const CatalogoRecepcion cat = catalogo();
    LineasRecepcion lineas;
    // A starts clean and turns doubtful with its second row; B is doubtful from its only row.
    lineas.agregarLote({{cat.producto(0), 1, std::nullopt, false},
                        {cat.producto(1), 15, std::nullopt, true},
                        {cat.producto(0), 1, std::nullopt, true}});
    // B on top (newest), then A; a doubtful row marks the line it raised.
    QVERIFY(lineas.items()[0].cantidadDudosa);
    QVERIFY(lineas.items()[1].cantidadDudosa);
    // Typing a quantity clears the mark, and so does the plus step further down: either one means
    // that the user has looked at the line.
    lineas.escribirCantidad(0, u"1.5"_s);
    QVERIFY(!lineas.items()[0].cantidadDudosa);
    lineas.mas(1);
    QVERIFY(!lineas.items()[1].cantidadDudosa);
    // A later scan of a marked product adds without clearing or setting anything else.
    lineas.agregarLote({{cat.producto(1), 1, std::nullopt, false}});
    QVERIFY(!lineas.items()[0].cantidadDudosa);
}

void TestRecepcionCompras::altasEnUnaTransaccion()
{
    producto(u"YA-EXISTE"_s, u"De antes"_s);
    // The fields are code, description, quantity, cost and mark. The third repeats a code of this
    // same batch and the fourth one that was in the table before, so both ways of being taken are
    // covered.
    const QList<EntradaNueva> nuevas{{u"PF-002"_s, u" Pastillas "_s, 10, 45.5, false},
                                     {u"SIN-COSTO"_s, u"Refacción SIN-COSTO"_s, 1, 0, false},
                                     {u"PF-002"_s, u"Pastillas otra vez"_s, 2, 45.5, false},
                                     {u"YA-EXISTE"_s, u"Tomada por el catálogo"_s, 1, 1, false}};
    Rows filas;
    for (const EntradaNueva &n : nuevas)
        filas << filaProducto(n, 50);
    const AltasCompra altas = DatabaseHelper::instance().importacion().crearProductosCompra(filas);
    // The ids run parallel to the rows given, with 0 where no product was created, so a caller can
    // tell which row got which product.
    QCOMPARE(altas.ids.size(), 4);
    QVERIFY(altas.ids[0] > 0 && altas.ids[1] > 0);
    QCOMPARE(altas.ids[2], 0);
    QCOMPARE(altas.ids[3], 0);
    QCOMPARE(altas.tomadas, 2); // taken codes are skipped without a word
    QCOMPARE(altas.fallidas, 0);
    // The transaction must be closed on return, or the next write would land inside it.
    QVERIFY(!db().inTransaction());
    const Row pf = db().rawQuery(u"SELECT * FROM productos WHERE id = ?"_s, {altas.ids[0]}).constFirst();
    QCOMPARE(pf.value(u"descripcion"_s).toString(), u"Pastillas"_s);
    QCOMPARE(pf.value(u"categoria"_s).toString(), u"Refacciones"_s);
    QCOMPARE(pf.value(u"unidad_medida"_s).toString(), u"PZA"_s);
    QCOMPARE(pf.value(u"costo"_s).toDouble(), 45.5);
    // The quantity of 10 in the file does not become stock at creation; the product starts at 0.
    QCOMPARE(pf.value(u"stock"_s).toDouble(), 0.0);
    QCOMPARE(pf.value(u"stock_minimo"_s).toDouble(), 5.0);
    // All six prices start equal, at cost plus margin: 45.5 × 1.5 = 68.25.
    for (const QString &c : {u"preciodeventa"_s, u"precio1"_s, u"precio2"_s, u"precio3"_s, u"precio_publico"_s,
                             u"precio_taller"_s})
        QCOMPARE(pf.value(c).toDouble(), 68.25);
    // With no cost there is nothing to put a margin on, so the prices stay at 0 and the product is
    // created all the same.
    const Row sin = db().rawQuery(u"SELECT * FROM productos WHERE id = ?"_s, {altas.ids[1]}).constFirst();
    for (const QString &c : {u"costo"_s, u"preciodeventa"_s, u"precio1"_s, u"precio2"_s, u"precio3"_s})
        QCOMPARE(sin.value(c).toDouble(), 0.0);
    // Nothing reached stock.
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM inventario_movimientos"_s).toInt(), 0);
}

void TestRecepcionCompras::altaFallidaSoloLaSuya()
{
    const QList<EntradaNueva> nuevas{{u"UNO"_s, u"Uno"_s, 1, 1, false}, {u"DOS"_s, u"Dos"_s, 1, 1, false},
                                     {u"TRES"_s, u"Tres"_s, 1, 1, false}};
    Rows filas;
    for (const EntradaNueva &n : nuevas)
        filas << filaProducto(n, 30);
    // The first insert of a product fails as if the disk had refused it.
    db().injectFailure(u"INSERT INTO productos"_s);
    // Has to be registered before the call that warns. It also works as a check, since Qt Test
    // fails the test when the announced message does not arrive.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^crearProductosCompra:"_s));
    const AltasCompra altas = DatabaseHelper::instance().importacion().crearProductosCompra(filas);
    QCOMPARE(altas.fallidas, 1);
    QCOMPARE(altas.tomadas, 0);
    QVERIFY(!altas.motivo.isEmpty());
    // The failed row keeps its place with a 0, and the two after it are still created: one failure
    // does not undo the batch.
    QCOMPARE(altas.ids[0], 0);
    QVERIFY(altas.ids[1] > 0 && altas.ids[2] > 0);
    QCOMPARE(db().scalar(u"SELECT group_concat(clave, ',') FROM productos ORDER BY id"_s).toString(), u"DOS,TRES"_s);

    // A code whose later entry saved it is not told as missing.
    db().injectFailure(u"INSERT INTO productos"_s);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^crearProductosCompra:"_s));
    // The same code twice: the first insert fails and the second succeeds. Failures are counted at
    // the end by the codes still missing, so the result is 0 and no reason is given.
    const AltasCompra otra = DatabaseHelper::instance().importacion().crearProductosCompra(
        {filaProducto({u"CUATRO"_s, u"Cuatro"_s, 1, 1, false}, 30), filaProducto({u"CUATRO"_s, u"Cuatro"_s, 1, 1, false}, 30)});
    QCOMPARE(otra.fallidas, 0);
    QVERIFY(otra.motivo.isEmpty());
    QVERIFY(otra.ids[1] > 0);
}

void TestRecepcionCompras::nuevasEncuentranSuProducto()
{
    producto(u"OTRO"_s, u"Otro"_s, u"rep-1"_s); // a barcode alone does not answer for a new code
    // The first and third entries share a code and only that one is created below, so "FALTA" has
    // no product to find.
    const QList<EntradaNueva> nuevas{{u"REP-1"_s, u"Repetida"_s, 2, 3, false},
                                     {u"FALTA"_s, u"No creada"_s, 1, 0, false},
                                     {u"REP-1"_s, u"Repetida"_s, 5, 0, true}};
    Rows filas{filaProducto(nuevas[0], 30)};
    const qint64 id = DatabaseHelper::instance().importacion().crearProductosCompra(filas).ids.constFirst();
    // The catalogue is loaded after the creation; one loaded earlier would not hold the new
    // product. Entries without a product give no line, so three become two.
    const QList<AgregadoRecepcion> lineas = lineasDeNuevas(nuevas, catalogo());
    QCOMPARE(lineas.size(), 2);
    QCOMPARE(lineas[0].producto.id, id);
    QCOMPARE(lineas[1].producto.id, id);
    // The 0 of the entry arrives as a present cost of 0, which the lines then ignore.
    QCOMPARE(lineas[1].costo, std::optional<double>(0.0));
    LineasRecepcion l;
    l.agregarLote(lineas);
    QCOMPARE(l.size(), 1);
    // 2 + 5 = 7. The cost stays at 3 because the second row brings 0, and the mark of that row
    // passes to the line.
    QCOMPARE(l.items()[0].cantidad, 7.0);
    QCOMPARE(l.items()[0].costo, 3.0);
    QVERIFY(l.items()[0].cantidadDudosa);
}

void TestRecepcionCompras::precios_data()
{
    QTest::addColumn<double>("costo");
    QTest::addColumn<double>("margen");
    QTest::addColumn<double>("precio");
    QTest::addColumn<QString>("cantidad");
    QTest::newRow("45.50 al 30") << 45.5 << 30.0 << 59.15 << u"10.0"_s;
    QTest::newRow("45.50 al 50") << 45.5 << 50.0 << 68.25 << u"2.5"_s;
    // 33.33 × 1.2 = 39.996: the suggestion itself is not rounded, neither to pesos nor to cents.
    QTest::newRow("sin redondeo a pesos") << 33.33 << 20.0 << 39.996 << u"0.25"_s;
    QTest::newRow("costo 0") << 0.0 << 40.0 << 0.0 << u"1.0"_s;
}

void TestRecepcionCompras::precios()
{
    QFETCH(double, costo);
    QFETCH(double, margen);
    QFETCH(double, precio);
    QFETCH(QString, cantidad);
    // An absolute tolerance, because the product of two doubles need not equal the literal
    // exactly.
    QVERIFY(qAbs(precioSugerido(costo, margen) - precio) < 1e-9);
    // The column is both input and expected text: "10.0" becomes 10 and must come back with one
    // decimal, while 0.25 keeps its two.
    QCOMPARE(cantidadConDecimal(cantidad.toDouble()), cantidad);
    // Stored in cents.
    const Row f = filaProducto({u"x"_s, u"d"_s, 1, costo, false}, margen);
    // The row rounds what the suggestion leaves alone: 39.996 is stored as 40.
    QCOMPARE(f.value(u"precio1"_s).toDouble(), std::round(precio * 100) / 100);
}

void TestRecepcionCompras::plantillaExacta()
{
    // Compared byte by byte, so the line endings, the order of the columns and the final line
    // break are all part of the check.
    QCOMPARE(plantilla(), QByteArray("CLAVE,DESCRIPCION,CANTIDAD,COSTO_UNITARIO\r\n"
                                     "PF-002,PASTILLAS DE FRENO DELANTERAS FT150,10,45.50\r\n"
                                     "BAL-001,BALATAS TRASERAS TAMBOR UNIVERSAL,5,85.00\r\n"
                                     "ACE-201,ACEITE REPSOL 20W50 4T 1L,12,110.00\r\n"));
    // Read back, it maps its own columns and gives its three rows.
    const Hojas::Filas filas = Hojas::leerArchivo(kNombrePlantilla, plantilla());
    // The header and three products; the final line break does not add a fifth row.
    QCOMPARE(filas.size(), 4);
    const Mapeo m = proponerColumnas(filas.constFirst());
    // The outer parentheses keep the commas inside the braces from being split into macro
    // arguments.
    QCOMPARE(m, (Mapeo{0, 2, 3, 1}));
    const QList<FilaCompra> leidas = leerFilas(filas, m);
    QCOMPARE(leidas.size(), 3);
    QCOMPARE(leidas[0].descripcion, u"PASTILLAS DE FRENO DELANTERAS FT150"_s);
    const double cantidades[] = {10, 5, 12}, costos[] = {45.5, 85, 110};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(leidas[i].cantidad.valor, cantidades[i]);
        QVERIFY(!leidas[i].cantidad.dudosa);
        QCOMPARE(leidas[i].costo, std::optional<double>(costos[i]));
    }
}

// Every row passes the same reason, "Disco lleno", which must appear only when something failed.
void TestRecepcionCompras::mensajeFinal_data()
{
    QTest::addColumn<int>("cargadas");
    QTest::addColumn<int>("dudosas");
    QTest::addColumn<int>("fallidas");
    QTest::addColumn<QString>("texto");
    QTest::newRow("limpio") << 3 << 0 << 0 << u"✅ Se cargaron 3 refacciones a la recepción de mercancía."_s;
    QTest::newRow("dudosas") << 3 << 2 << 0
                             << u"✅ Se cargaron 3 refacciones a la recepción de mercancía. (2 con cantidad dudosa: "
                                "revísalas antes de aplicar)"_s;
    QTest::newRow("fallidas") << 0 << 0 << 2
                              << u"✅ Se cargaron 0 refacciones a la recepción de mercancía. (2 no se pudieron crear: "
                                 "Disco lleno)"_s;
}

void TestRecepcionCompras::mensajeFinal()
{
    QFETCH(int, cargadas);
    QFETCH(int, dudosas);
    QFETCH(int, fallidas);
    QFETCH(QString, texto);
    // Written with its namespace because inside this class the bare name would find the test slot.
    QCOMPARE(ComprasRecepcion::mensajeFinal({cargadas, dudosas, fallidas, u"Disco lleno"_s}), texto);
}

void TestRecepcionCompras::ordenExplorador()
{
    using ExploradorArchivos::Orden;
    // An argument list: a path with blanks or quotes is one argument, never a command line.
    QCOMPARE(ExploradorArchivos::ordenMostrar(u"C:/Users/Ana Díaz/Documents/Plantilla \"x\".csv"_s, true),
             (Orden{u"explorer.exe"_s, {u"/select,"_s, u"C:\\Users\\Ana Díaz\\Documents\\Plantilla \"x\".csv"_s}, {}}));
    // Outside Windows there is no program or argument, only the folder that holds the file; the
    // file itself is not selected.
    QCOMPARE(ExploradorArchivos::ordenMostrar(u"/home/ana/Documentos/Plantilla.csv"_s, false),
             (Orden{{}, {}, u"/home/ana/Documentos"_s}));
    QList<Orden> lanzadas;
    // The orders are collected instead of run, so the test opens no window. The lambda refers to a
    // local list and is removed before the function ends.
    ExploradorArchivos::setLanzador([&lanzadas](const Orden &o) { lanzadas << o; });
    ExploradorArchivos::mostrarArchivo(u"/tmp/a b/P.csv"_s);
    ExploradorArchivos::setLanzador({});
    // Both sides use the default platform, so the check holds wherever the test runs.
    QCOMPARE(lanzadas, QList<Orden>{ExploradorArchivos::ordenMostrar(u"/tmp/a b/P.csv"_s)});
}

// A core application is enough, since no widget is built here. The include that follows is needed
// because the class with Q_OBJECT lives in this source file.
QTEST_GUILESS_MAIN(TestRecepcionCompras)
#include "test_recepcion_compras.moc"
