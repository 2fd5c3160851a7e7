// The catalogue import: the columns of a creation and of an update, the ledger row of
// each mode against the stock read inside the transaction, units, categories and
// suppliers found or created once, a failure at each kind of statement and a cancel
// half-way leaving nothing, a retry importing once, and progress that only grows.
#include "database/catalogo/catalogo_db.h"
#include "database/database_helper.h"
#include "database/importacion/importacion_db.h"
#include "features/inventario/services/vista_previa_importacion.h"
#include "support/test_env.h"
#include "utils/clock.h"

#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace VistaPreviaImportacion;

namespace {

Database &db()
{
    return DatabaseHelper::instance().database();
}

// Inserts straight into the table, so no ledger row is made and the tests can count movements from
// zero. Entries in mas are put in last and replace the defaults. The cost of 30 matters:
// actualizacionNoBorraLoCurado() derives its expected price from it.
qint64 producto(const QString &clave, double stock, const Row &mas = {})
{
    Row fila{{u"clave"_s, clave}, {u"descripcion"_s, QString(u"Guardada "_s + clave)}, {u"precio_publico"_s, 50.0},
             {u"costo"_s, 30.0}};
    for (auto it = mas.cbegin(); it != mas.cend(); ++it)
        fila.insert(it.key(), it.value());
    const qint64 id = db().insert(u"productos"_s, fila);
    if (stock != 0.0)
        db().rawUpdate(u"UPDATE productos SET stock = ? WHERE id = ?"_s, {stock, id});
    return id;
}

// value(0) on an empty result gives an empty Row, so a missing product shows as isEmpty() instead
// of an out-of-range access.
Row leer(qint64 id)
{
    return db().rawQuery(u"SELECT * FROM productos WHERE id = ?"_s, {id}).value(0);
}

Row porClave(const QString &clave)
{
    return db().rawQuery(u"SELECT * FROM productos WHERE clave = ?"_s, {clave}).value(0);
}

// The whole ledger, not that of one product, so a size check also catches rows written for the
// wrong product.
Rows libro()
{
    return db().rawQuery(u"SELECT * FROM inventario_movimientos ORDER BY id"_s);
}

// A table name cannot be a bound parameter, so it is joined into the SQL; the callers pass fixed
// names.
int cuenta(const QString &tabla)
{
    return db().scalar(u"SELECT COUNT(*) FROM "_s + tabla).toInt();
}

// Header: clave, descripcion, cantidad, precio, costo, unidad, categoria, proveedor.
ImportacionMapeo::MapeoColumnas mapeoCompleto()
{
    // Starts from the empty mapping and gives the eight fields the columns 0 to 7, in the order in
    // which the test rows list their cells.
    ImportacionMapeo::MapeoColumnas m = ImportacionMapeo::mapeoVacio();
    const QStringList claves{u"clave"_s, u"descripcion"_s, u"cantidad"_s, u"precio_publico"_s,
                             u"costo"_s, u"unidad_medida"_s, u"categoria"_s, u"proveedor"_s};
    for (int i = 0; i < claves.size(); ++i)
        m[claves.at(i)] = i;
    return m;
}

// Takes the same road as the screen: the rows are matched against the catalogue as it is now, and
// the resulting preview becomes the import. Products that should be updated must be stored before
// this call, and whatever a test changes afterwards counts as happening between preview and
// import. The 30 is the margin used when a row brings no price.
ImportacionCatalogo preparar(const Hojas::Filas &filas, ModoImportacion modo = ModoImportacion::reemplazar,
                             const ImportacionMapeo::MapeoColumnas &mapeo = mapeoCompleto())
{
    const VistaPrevia vista = generar(filas, mapeo, {modo, ModoFijacionPrecio::desdeExcel, 30, true}, leerIndice(db()));
    return paraImportar(vista, modo, u"inventario.xlsx"_s);
}

ResultadoImportacion importar(const ImportacionCatalogo &imp)
{
    return ImportacionDb::importarCatalogo(db(), imp);
}

// Row counts before and after an import, compared field by field. They reveal inserted or deleted
// rows but not updated ones, so a test that must rule out updates also reads the product itself.
struct Conteo {
    int categorias, unidades, proveedores, productos, movimientos;
    bool operator==(const Conteo &) const = default;
};
Conteo conteo()
{
    return {cuenta(u"categorias"_s), cuenta(u"unidades_medida"_s), cuenta(u"proveedores"_s), cuenta(u"productos"_s),
            cuenta(u"inventario_movimientos"_s)};
}

// A file that touches every kind of statement: a new category, unit and supplier, a new
// product, an update with a ledger row.
Hojas::Filas archivoCompleto()
{
    // The second row is an update only if EXI-1 is stored before preparar() runs. The tests store
    // it with 10 pieces, so replacing them with 3 gives a difference and therefore a ledger row;
    // its unit and category are found, not created.
    return {{u"NUE-1"_s, u"Cadena nueva"_s, u"4"_s, u"120"_s, u"80"_s, u"Caja"_s, u"Cadenas"_s, u"Moto Partes"_s},
            {u"EXI-1"_s, u"Balata"_s, u"3"_s, u"90"_s, u""_s, u"PZA"_s, u"frenos"_s, u""_s}};
}

} // namespace

class TestImportacionCatalogo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_env = std::make_unique<TestEnv>(); }
    void cleanup()
    {
        // The hook is static and outlives the test. Clearing it here also covers a
        // conexionAparte() that stops at a failed check before its own reset, which would
        // otherwise leave the failure armed for later tests.
        ImportacionDb::setAlAbrirConexionImportacion({});
        m_env.reset();
    }

    void creacion();
    void actualizacionNoBorraLoCurado();
    void actualizacionEscribeLoDado();
    void libroPorModo_data();
    void libroPorModo();
    void unidades_data();
    void unidades();
    void unidadesNuevas();
    void categoriasYProveedores();
    void falloDejaNada_data();
    void falloDejaNada();
    void cancelarAMitad();
    void productoBorradoRechaza();
    void conexionAparte();

private:
    std::unique_ptr<TestEnv> m_env;
};

// A row with nothing but key, description, quantity, price and cost. The key loses its outer
// blanks but keeps its case, and the empty cells take the defaults checked below.
void TestImportacionCatalogo::creacion()
{
    const ImportacionCatalogo imp = preparar(
        {{u" Nue-1 "_s, u"Cadena"_s, u"0"_s, u"120.456"_s, u"80"_s, u""_s, u""_s, u""_s}});
    const ResultadoImportacion r = importar(imp);
    QCOMPARE(r.creados, 1);
    const Row p = porClave(u"Nue-1"_s);
    QVERIFY(!p.isEmpty());
    QCOMPARE(rowText(p, u"descripcion"_s), u"Cadena"_s);
    // One price from the file fills all six price columns, rounded to cents: 120.456 becomes
    // 120.46.
    for (const char *c : {"preciodeventa", "precio_publico", "precio_taller", "precio1", "precio2", "precio3"})
        QCOMPARE(rowDouble(p, QString::fromLatin1(c)), 120.46);
    QCOMPARE(rowDouble(p, u"costo"_s), 80.0);
    QCOMPARE(rowDouble(p, u"stock"_s), 0.0);
    QCOMPARE(rowDouble(p, u"stock_minimo"_s), 5.0);
    QCOMPARE(rowText(p, u"categoria"_s), u"Refacciones"_s);
    QCOMPARE(rowInt(p, u"categoria_id"_s), 1);
    QCOMPARE(rowText(p, u"unidad_medida"_s), u"PZA"_s);
    QCOMPARE(rowInt(p, u"unidad_medida_id"_s), 1);
    QCOMPARE(rowText(p, u"almacen"_s), u"Almacen General"_s);
    QCOMPARE(rowText(p, u"compatibilidad"_s), u""_s);
    // NULL columns are left out of a Row, so a missing entry means NULL, unlike compatibilidad
    // above, which is stored as empty text.
    QVERIFY(!p.contains(u"marca"_s));
    QVERIFY(!p.contains(u"proveedor_id"_s));
    // Equality with the current time works because the clock stands still during the test.
    QCOMPARE(rowText(p, u"created_at"_s), Clock::nowIso());
    // A product made with 0 pieces still gets its ledger row.
    const Rows l = libro();
    QCOMPARE(l.size(), 1);
    QCOMPARE(rowText(l[0], u"tipo"_s), u"entrada"_s);
    QCOMPARE(rowDouble(l[0], u"diferencia"_s), 0.0);
    // Row numbers follow the spreadsheet, where the header is row 1, so the first data row is
    // reported as 2.
    QCOMPARE(rowText(l[0], u"notas"_s), u"Archivo: inventario.xlsx (Fila 2)"_s);
    QCOMPARE(rowText(l[0], u"motivo"_s), ImportacionDb::kMotivoReemplazar);
    QCOMPARE(rowText(l[0], u"usuario_id"_s), u"usr_lider_default"_s);
}

// Every column that a user may have set by hand gets a value different from the import's defaults,
// so an update that fell back to those defaults would be noticed.
void TestImportacionCatalogo::actualizacionNoBorraLoCurado()
{
    const qint64 id = producto(u"EXI-1"_s, 10,
                               {{u"categoria"_s, u"Frenos"_s}, {u"categoria_id"_s, 2}, {u"unidad_medida"_s, u"JGO"_s},
                                {u"unidad_medida_id"_s, 3}, {u"stock_minimo"_s, 2.0}, {u"stock_maximo"_s, 40.0},
                                {u"almacen"_s, u"Bodega 2"_s}, {u"marca"_s, u"Brembo"_s}});
    // A file of keys and quantities only.
    ImportacionMapeo::MapeoColumnas m = ImportacionMapeo::mapeoVacio();
    // Cost, unit, category and supplier stay unmapped, so the import has nothing to say about them
    // and must leave them alone. The price is mapped, but its cell will be empty.
    m[u"clave"_s] = 0;
    m[u"descripcion"_s] = 1;
    m[u"cantidad"_s] = 2;
    m[u"precio_publico"_s] = 3;
    // The key is matched without regard to case, and the stored spelling stays. With no price
    // given, the stored 50 is replaced by cost plus margin: 30 × 1.30 = 39. The quantity equals
    // the stock, so nothing moves.
    importar(preparar({{u"exi-1"_s, u"Balata nueva"_s, u"10"_s, u""_s}}, ModoImportacion::reemplazar, m));
    const Row p = leer(id);
    QCOMPARE(rowText(p, u"descripcion"_s), u"Balata nueva"_s);
    QCOMPARE(rowText(p, u"categoria"_s), u"Frenos"_s);
    QCOMPARE(rowInt(p, u"categoria_id"_s), 2);
    QCOMPARE(rowText(p, u"unidad_medida"_s), u"JGO"_s);
    QCOMPARE(rowInt(p, u"unidad_medida_id"_s), 3);
    QCOMPARE(rowDouble(p, u"stock_minimo"_s), 2.0);
    QCOMPARE(rowDouble(p, u"stock_maximo"_s), 40.0);
    QCOMPARE(rowText(p, u"almacen"_s), u"Bodega 2"_s);
    QCOMPARE(rowText(p, u"marca"_s), u"Brembo"_s);
    // No price in the file: the margin over the stored cost fills it in; the cost stays.
    QCOMPARE(rowDouble(p, u"precio_publico"_s), 39.0);
    QCOMPARE(rowDouble(p, u"costo"_s), 30.0);
    QCOMPARE(rowText(p, u"clave"_s), u"EXI-1"_s);
    QCOMPARE(cuenta(u"inventario_movimientos"_s), 0); // difference 0: no ledger row
}

// Counterpart of the test above: here every cell has a value, and each one must replace what is
// stored.
void TestImportacionCatalogo::actualizacionEscribeLoDado()
{
    const qint64 id = producto(u"EXI-1"_s, 1, {{u"categoria"_s, u"Motor"_s}, {u"categoria_id"_s, 5}});
    importar(preparar({{u"EXI-1"_s, u"Balata"_s, u"1"_s, u"99.5"_s, u"60"_s, u"Pza"_s, u"frenos"_s, u"Moto Partes"_s}}));
    const Row p = leer(id);
    // The product keeps the file's spelling as text, while the id is that of the existing
    // category: it moves from 5 to 2 without a new category being made.
    QCOMPARE(rowText(p, u"categoria"_s), u"frenos"_s);
    QCOMPARE(rowInt(p, u"categoria_id"_s), 2);
    QCOMPARE(rowText(p, u"unidad_medida"_s), u"Pza"_s);
    QCOMPARE(rowInt(p, u"unidad_medida_id"_s), 1);
    QCOMPARE(rowDouble(p, u"precio_taller"_s), 99.5);
    QCOMPARE(rowDouble(p, u"precio3"_s), 99.5);
    QCOMPARE(rowDouble(p, u"costo"_s), 60.0);
    // No supplier of that name is stored beforehand, so the import creates one and links it.
    QVERIFY(rowInt(p, u"proveedor_id"_s) > 1);
    QCOMPARE(rowText(p, u"updated_at"_s), Clock::nowIso());
}

void TestImportacionCatalogo::libroPorModo_data()
{
    QTest::addColumn<bool>("sumar");
    QTest::addColumn<QString>("cantidad");
    QTest::addColumn<double>("venta"); // pieces sold after the preview
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<double>("anterior");
    QTest::addColumn<double>("nueva");
    QTest::addColumn<double>("diferencia");
    // Replacing takes the file's 4 as the new stock: 4 - 10 = -6, a "salida".
    QTest::newRow("reemplazar baja") << false << u"4"_s << 0.0 << u"salida"_s << 10.0 << 4.0 << -6.0;
    QTest::newRow("sumar entra") << true << u"4"_s << 0.0 << u"entrada"_s << 10.0 << 14.0 << 4.0;
    // When adding, the sign of the quantity decides the type: 10 + (-4) = 6 goes out.
    QTest::newRow("sumar negativo sale") << true << u"-4"_s << 0.0 << u"salida"_s << 10.0 << 6.0 << -4.0;
    // A sale between the preview and the import: the count still lands on the file's quantity.
    QTest::newRow("reemplazar tras venta") << false << u"4"_s << 3.0 << u"salida"_s << 7.0 << 4.0 << -3.0;
    // The 4 is added to the 7 left after the sale, giving 11; with the stock seen in the preview
    // it would be 14 and the sale would be lost.
    QTest::newRow("sumar tras venta") << true << u"4"_s << 3.0 << u"entrada"_s << 7.0 << 11.0 << 4.0;
    QTest::newRow("sumar sobre fracción") << true << u"2"_s << 0.5 << u"entrada"_s << 9.5 << 11.5 << 2.0;
}

void TestImportacionCatalogo::libroPorModo()
{
    QFETCH(bool, sumar);
    QFETCH(QString, cantidad);
    QFETCH(double, venta);
    QFETCH(QString, tipo);
    QFETCH(double, anterior);
    QFETCH(double, nueva);
    QFETCH(double, diferencia);
    const qint64 id = producto(u"EXI-1"_s, 10);
    // The preview is made while the stock is 10; the sale comes after it, so the import has to
    // read the stock again.
    const ImportacionCatalogo imp = preparar({{u"EXI-1"_s, u"Balata"_s, cantidad, u"90"_s, u""_s, u""_s, u""_s, u""_s}},
                                             sumar ? ModoImportacion::sumar : ModoImportacion::reemplazar);
    // Changes the stock without a ledger row, so the one row expected below is the import's own.
    if (venta != 0.0)
        db().rawUpdate(u"UPDATE productos SET stock = stock - ? WHERE id = ?"_s, {venta, id});
    importar(imp);
    const Rows l = libro();
    QCOMPARE(l.size(), 1);
    QCOMPARE(rowText(l[0], u"tipo"_s), tipo);
    QCOMPARE(rowDouble(l[0], u"cantidad_anterior"_s), anterior);
    QCOMPARE(rowDouble(l[0], u"cantidad_nueva"_s), nueva);
    QCOMPARE(rowDouble(l[0], u"diferencia"_s), diferencia);
    QCOMPARE(rowText(l[0], u"motivo"_s), sumar ? ImportacionDb::kMotivoSumar : ImportacionDb::kMotivoReemplazar);
    QCOMPARE(rowDouble(leer(id), u"stock"_s), nueva);
}

// Each text must lead to a unit that already exists, whether by plural, abbreviation, name or key,
// and in upper or lower case.
void TestImportacionCatalogo::unidades_data()
{
    QTest::addColumn<QString>("unidad");
    QTest::addColumn<int>("id");
    QTest::newRow("piezas") << u"piezas"_s << 1;
    QTest::newRow("Pza") << u"Pza"_s << 1;
    QTest::newRow("PCE") << u"PCE"_s << 1;
    QTest::newRow("kilos") << u"kilos"_s << 5;
    QTest::newRow("litro") << u"Litro"_s << 2;
    QTest::newRow("juego por nombre") << u"juego"_s << 3;
    QTest::newRow("pares") << u"pares"_s << 6;
    QTest::newRow("servicio por clave") << u"E48"_s << 7;
    QTest::newRow("servicio por nombre") << u"unidad de servicio"_s << 7;
}

void TestImportacionCatalogo::unidades()
{
    QFETCH(QString, unidad);
    QFETCH(int, id);
    // Counted before the import: a right id is not enough, since a needless extra unit could have
    // been created along the way.
    const int antes = cuenta(u"unidades_medida"_s);
    importar(preparar({{u"U-1"_s, u"Algo"_s, u"1"_s, u"10"_s, u""_s, unidad, u""_s, u""_s}}));
    const Row p = porClave(u"U-1"_s);
    QCOMPARE(rowInt(p, u"unidad_medida_id"_s), id);
    // The product keeps the unit as written in the file; only the id points to the shared unit.
    QCOMPARE(rowText(p, u"unidad_medida"_s), unidad);
    QCOMPARE(cuenta(u"unidades_medida"_s), antes);
}

void TestImportacionCatalogo::unidadesNuevas()
{
    // Five rows, three new units: "Galones" comes twice, and "caja" is the same as "Caja". "Cajas"
    // counts as a unit of its own, since the plural does not lead back to one created in the same
    // file.
    const QStringList textos{u"Caja"_s, u"Cajas"_s, u"Galones"_s, u"Galones"_s, u"caja"_s};
    Hojas::Filas filas;
    for (int i = 0; i < textos.size(); ++i)
        filas << QStringList{u"U-%1"_s.arg(i), u"Algo"_s, u"1"_s, u"10"_s, u""_s, textos.at(i), u""_s, u""_s};
    importar(preparar(filas));
    // The units up to id 7 exist before the import, so this lists just the created ones, in the
    // order of their first appearance.
    const Rows u = db().rawQuery(u"SELECT id, clave, nombre, simbolo FROM unidades_medida WHERE id > 7 ORDER BY id"_s);
    QCOMPARE(u.size(), 3);
    QCOMPARE(rowText(u[0], u"clave"_s), u"CAJ"_s);
    QCOMPARE(rowText(u[0], u"nombre"_s), u"Caja"_s);
    QCOMPARE(rowText(u[0], u"simbolo"_s), u"CAJA"_s);
    // Keys are the first three letters in capitals. "Cajas" would also give CAJ, which is taken,
    // so it gets a number.
    QCOMPARE(rowText(u[1], u"clave"_s), u"CAJ1"_s);
    QCOMPARE(rowText(u[1], u"simbolo"_s), u"CAJAS"_s);
    QCOMPARE(rowText(u[2], u"clave"_s), u"GAL"_s);
    // The symbol is cut to five letters: GALONES becomes GALON, while CAJAS just fits.
    QCOMPARE(rowText(u[2], u"simbolo"_s), u"GALON"_s);
    QCOMPARE(rowInt(porClave(u"U-3"_s), u"unidad_medida_id"_s), rowInt(u[2], u"id"_s));
    QCOMPARE(rowInt(porClave(u"U-4"_s), u"unidad_medida_id"_s), rowInt(u[0], u"id"_s));
}

void TestImportacionCatalogo::categoriasYProveedores()
{
    // Stored in capitals and without blanks, so C-1 finds it only if both case and outer blanks
    // are ignored.
    const qint64 motoPartes = db().rawInsert(u"INSERT INTO proveedores (nombre) VALUES ('MOTO PARTES')"_s);
    const qint64 conProducto = producto(u"OTRO"_s, 0, {{u"categoria"_s, u"Frenos"_s}, {u"categoria_id"_s, 2}});
    importar(preparar({
        {u"C-1"_s, u"A"_s, u"1"_s, u"10"_s, u""_s, u""_s, u"frenos"_s, u"  Moto Partes "_s},
        {u"C-2"_s, u"B"_s, u"1"_s, u"10"_s, u""_s, u""_s, u"Cadenas"_s, u"Refax Norte"_s},
        {u"C-3"_s, u"C"_s, u"1"_s, u"10"_s, u""_s, u""_s, u" CADENAS"_s, u"refax norte"_s},
        {u"C-4"_s, u"D"_s, u"1"_s, u"10"_s, u""_s, u""_s, u"Electrico"_s, u""_s},
    }));
    QCOMPARE(rowInt(porClave(u"C-1"_s), u"categoria_id"_s), 2);
    QCOMPARE(rowText(porClave(u"C-1"_s), u"categoria"_s), u"frenos"_s);
    QCOMPARE(rowInt(porClave(u"C-1"_s), u"proveedor_id"_s), motoPartes);
    const int cadenas = rowInt(porClave(u"C-2"_s), u"categoria_id"_s);
    // The first ten ids belong to the categories that exist from the start, so a higher one means
    // that it was created.
    QVERIFY(cadenas > 10);
    QCOMPARE(rowInt(porClave(u"C-3"_s), u"categoria_id"_s), cadenas);
    // C-3 spells both names differently from C-2 and must reuse what that row created within the
    // same import.
    QCOMPARE(rowInt(porClave(u"C-3"_s), u"proveedor_id"_s), rowInt(porClave(u"C-2"_s), u"proveedor_id"_s));
    QVERIFY(rowInt(porClave(u"C-4"_s), u"categoria_id"_s) > cadenas); // accents count
    // Ten categories from the start plus Cadenas and Electrico.
    QCOMPARE(cuenta(u"categorias"_s), 12);
    // The supplier keeps the spelling of the row that first named it.
    QCOMPARE(db().scalar(u"SELECT nombre FROM proveedores WHERE id = ?"_s, {rowInt(porClave(u"C-2"_s), u"proveedor_id"_s)})
                 .toString(),
             u"Refax Norte"_s);
    // Found categories keep their ids: the products already filed under them stay there.
    QCOMPARE(rowInt(leer(conProducto), u"categoria_id"_s), 2);
    // Finding the category through "frenos" does not rename it.
    QCOMPARE(db().scalar(u"SELECT id FROM categorias WHERE nombre = 'Frenos'"_s).toInt(), 2);
}

// Each text picks out one statement of the import, by a piece of its SQL. If a statement is
// reworded there, its text must change here too; otherwise nothing fails and the row stops for
// want of a DbError.
void TestImportacionCatalogo::falloDejaNada_data()
{
    QTest::addColumn<QString>("sentencia");
    QTest::newRow("lectura de categorías") << u"FROM categorias"_s;
    QTest::newRow("lectura de stock") << u"SELECT id, stock FROM productos"_s;
    QTest::newRow("categoría nueva") << u"INSERT INTO categorias"_s;
    QTest::newRow("unidad nueva") << u"INSERT INTO unidades_medida"_s;
    QTest::newRow("proveedor nuevo") << u"INSERT INTO proveedores"_s;
    QTest::newRow("producto nuevo") << u"INSERT INTO productos"_s;
    QTest::newRow("ids de los nuevos") << u"SELECT id, clave FROM productos"_s;
    QTest::newRow("actualización") << u"UPDATE productos SET descripcion"_s;
    QTest::newRow("libro") << u"INSERT INTO inventario_movimientos"_s;
}

void TestImportacionCatalogo::falloDejaNada()
{
    QFETCH(QString, sentencia);
    const qint64 id = producto(u"EXI-1"_s, 10);
    // Taken after EXI-1 is stored, so that product is part of the state to return to.
    const Conteo antes = conteo();
    const ImportacionCatalogo imp = preparar(archivoCompleto());
    // Both rows must get through the preview, or some of the statements listed above would never
    // run.
    QCOMPARE(imp.filas.size(), 2);
    // Set after preparar(), which reads the same database and could otherwise use up the failure.
    db().injectFailure(sentencia);
    QVERIFY_THROWS_EXCEPTION(DbError, importar(imp));
    QCOMPARE(conteo(), antes);
    // An undone update does not show in the counts, so stock and description are read as well.
    QCOMPARE(rowDouble(leer(id), u"stock"_s), 10.0);
    QCOMPARE(rowText(leer(id), u"descripcion"_s), u"Guardada EXI-1"_s);
    // The same rows again, once.
    const ResultadoImportacion r = importar(imp);
    QCOMPARE(r.creados, 1);
    QCOMPARE(r.actualizados, 1);
    // The injected failure is spent, so the retry goes through and adds one of each. The two
    // movements are the entry of NUE-1 and the change of EXI-1 from 10 to 3.
    QCOMPARE(conteo(), (Conteo{antes.categorias + 1, antes.unidades + 1, antes.proveedores + 1, antes.productos + 1,
                               antes.movimientos + 2}));
    QCOMPARE(rowDouble(leer(id), u"stock"_s), 3.0);
}

void TestImportacionCatalogo::cancelarAMitad()
{
    producto(u"EXI-1"_s, 10);
    Hojas::Filas filas;
    // Enough rows for progress to be reported before the end, all sharing one new unit, category
    // and supplier, so a cancel also has to undo those.
    for (int i = 0; i < 2000; ++i)
        filas << QStringList{u"N-%1"_s.arg(i), u"Algo"_s, u"2"_s, u"10"_s, u""_s, u"Bulto"_s, u"Nueva cat"_s, u"Prov"_s};
    // One update after the 2000 creations makes the total 2001. The row has just four cells; the
    // missing ones count as empty.
    filas << QStringList{u"EXI-1"_s, u"Balata"_s, u"1"_s, u"10"_s};
    const ImportacionCatalogo imp = preparar(filas);
    const Conteo antes = conteo();
    std::stop_source paro;
    QList<int> avances;
    // The stop is requested from inside the progress callback once 1000 rows are reported, so the
    // import is cancelled at a known stage without a second thread.
    QVERIFY_THROWS_EXCEPTION(ImportacionCancelada, ImportacionDb::importarCatalogo(db(), imp, [&](int hechas, int total) {
        QCOMPARE(total, 2001);
        avances << hechas;
        if (hechas >= 1000)
            paro.request_stop();
    }, paro.get_token()));
    QCOMPARE(conteo(), antes);
    QVERIFY(avances.size() >= 2);
    QCOMPARE(avances.first(), 0);
    // The full total was not reported, so the import stopped on the way and not after its last
    // row.
    QVERIFY(avances.last() < 2001);
    // The shared connection must be usable again: a transaction left open would get in the way of
    // the second run.
    QVERIFY(!db().inTransaction());

    // Emptied so that the growth check below sees the second run alone, which starts again from
    // the beginning.
    avances.clear();
    const ResultadoImportacion r =
        ImportacionDb::importarCatalogo(db(), imp, [&](int hechas, int) { avances << hechas; });
    QCOMPARE(r.creados, 2000);
    // One movement for each new product and one for EXI-1, which goes from 10 to 1.
    QCOMPARE(r.movimientos, 2001);
    QCOMPARE(avances.last(), 2001);
    // Strictly greater: a repeated number fails as well. The loop starts at 1 because each value
    // is compared with the one before it.
    for (int i = 1; i < avances.size(); ++i)
        QVERIFY(avances.at(i) > avances.at(i - 1));
    QCOMPARE(cuenta(u"productos"_s), antes.productos + 2000);
    QCOMPARE(cuenta(u"categorias"_s), antes.categorias + 1);
}

void TestImportacionCatalogo::productoBorradoRechaza()
{
    const qint64 id = producto(u"EXI-1"_s, 10);
    const ImportacionCatalogo imp = preparar(archivoCompleto());
    // The preview has already tied the EXI-1 row to this id. The import must refuse the whole
    // file, the new product NUE-1 included, instead of skipping the row or creating the product
    // again.
    db().remove(u"productos"_s, u"id = ?"_s, {id});
    // Counted after the deletion, so the missing product is not taken for an effect of the import.
    const Conteo antes = conteo();
    QVERIFY_THROWS_EXCEPTION(RechazoImportacion, importar(imp));
    QCOMPARE(conteo(), antes);
}

void TestImportacionCatalogo::conexionAparte()
{
    const qint64 id = producto(u"EXI-1"_s, 10);
    const ImportacionCatalogo imp = preparar(archivoCompleto(), ModoImportacion::sumar);
    const QString ruta = DatabaseHelper::instance().databasePath();
    // The hook receives the connection that the import opens for itself. A failure injected into
    // db() would not reach it, because the statements run on the other connection.
    ImportacionDb::setAlAbrirConexionImportacion([](Database &aparte) { aparte.injectFailure(u"UPDATE productos"_s); });
    QVERIFY_THROWS_EXCEPTION(DbError, ImportacionDb::importarCatalogoAparte(ruta, imp));
    QCOMPARE(rowDouble(leer(id), u"stock"_s), 10.0);
    // Without this the next import would open its connection with the same failure armed.
    ImportacionDb::setAlAbrirConexionImportacion({});
    const ResultadoImportacion r = ImportacionDb::importarCatalogoAparte(ruta, imp);
    // The entry of NUE-1 and the addition to EXI-1, whose stock goes from 10 to 10 + 3 = 13.
    QCOMPARE(r.movimientos, 2);
    // The shared connection sees the other's commit.
    QCOMPARE(rowDouble(leer(id), u"stock"_s), 13.0);
}

// Nothing here shows a widget, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestImportacionCatalogo)
#include "test_importacion_catalogo.moc"
