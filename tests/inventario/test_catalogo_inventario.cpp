// The product list's catalogue: the stock rules behind its filter, counts and pills, its
// category chips, its order and price, and reloads that read only what changed.
#include "database/catalogo/catalogo_db.h"
#include "database/database_helper.h"
#include "database/db_error.h"
#include "features/inventario/services/catalogo_inventario.h"
#include "support/test_env.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {
Database &db()
{
    return DatabaseHelper::instance().database();
}

// A product row as stored, with the columns the case gives (an invalid value is NULL).
qint64 producto(const QString &clave, const QString &descripcion, const QVariantMap &columnas = {})
{
    Row fila{{u"clave"_s, clave}, {u"descripcion"_s, descripcion}, {u"precio_publico"_s, 10.0}};
    for (auto it = columnas.cbegin(); it != columnas.cend(); ++it)
        fila.insert(it.key(), it.value().isValid() ? it.value() : QVariant(QMetaType::fromType<double>()));
    return db().insert(u"productos"_s, fila);
}

// The result is a snapshot: insert the products first, because rows written later show only after
// another cargar.
CatalogoInventario cargado()
{
    CatalogoInventario catalogo;
    catalogo.cargar(db());
    return catalogo;
}

// Takes positions in the catalogue, not database ids, and keeps their order, so one comparison
// checks both which products came out and how they were sorted.
QStringList claves(const CatalogoInventario &catalogo, const QList<int> &posiciones)
{
    QStringList out;
    for (int i : posiciones)
        out << catalogo.producto(i).clave;
    return out;
}

QStringList todas(const CatalogoInventario &catalogo)
{
    // kTodos stands for "no narrowing" in both the category and the stock argument.
    return claves(catalogo, catalogo.filtrar(CatalogoInventario::kTodos, CatalogoInventario::kTodos, {}));
}
} // namespace

// Each test writes rows through the shared database, loads a CatalogoInventario and checks what it
// reports. Qt Test runs init and cleanup around each test function and each data row, and the
// tests count on that: reglasDeStock inserts P-1 once per row and expects a catalogue of one
// product.
class TestCatalogoInventario : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_env = std::make_unique<TestEnv>(); }
    // Dropping the environment here means the old one is gone before init builds the next;
    // assigning over it would have both alive for a moment.
    void cleanup() { m_env.reset(); }

    void reglasDeStock_data();
    void reglasDeStock();
    void cuentasSobreTodoElCatalogo();
    void chipsDeCategorias();
    void categoriaIgnoraMayusculasYFaltaEsRefacciones();
    void ordenPorBytes();
    void precioPrimeroGuardado_data();
    void precioPrimeroGuardado();
    void recargaLeeSoloLosCambiados();
    void otraConexionObligaALeerTodo();
    void recargaFallidaNoCambiaNada();

private:
    std::unique_ptr<TestEnv> m_env;
};

// Three rules are pinned side by side. A product is out of stock when its stock is NULL, zero or
// negative. It is low when its stock is above zero and at or below its minimum, with 5 in place of
// a NULL minimum. The pill is red when out of stock, amber up to 5 and green above, whatever the
// minimum says.
void TestCatalogoInventario::reglasDeStock_data()
{
    QTest::addColumn<QVariant>("stock");
    QTest::addColumn<QVariant>("minimo");
    QTest::addColumn<bool>("agotado");
    QTest::addColumn<bool>("bajo");
    QTest::addColumn<QString>("pastilla");
    QTest::addColumn<int>("color");
    // The colours travel as int, which a test data column takes without registering the enum as a
    // metatype.
    const int rojo = int(ReglasStock::Pastilla::Agotado);
    const int ambar = int(ReglasStock::Pastilla::Ambar);
    const int verde = int(ReglasStock::Pastilla::Verde);
    const QVariant nulo;
    // Out of stock and low exclude each other: the minimum of 5 does not make a missing stock low.
    QTest::newRow("sin stock") << nulo << QVariant(5.0) << true << false << u"Agotado"_s << rojo;
    QTest::newRow("negativo") << QVariant(-2.0) << QVariant(5.0) << true << false << u"Agotado"_s << rojo;
    QTest::newRow("cero") << QVariant(0.0) << QVariant(5.0) << true << false << u"Agotado"_s << rojo;
    // A stored 0 is a real minimum and is not replaced by 5: 3 is above 0, so not low, yet the
    // pill is amber because 3 is within 5.
    QTest::newRow("mínimo 0") << QVariant(3.0) << QVariant(0.0) << false << false << u"Stock: 3"_s << ambar;
    QTest::newRow("igual al mínimo") << QVariant(4.0) << QVariant(4.0) << false << true << u"Stock: 4"_s << ambar;
    QTest::newRow("3 con mínimo 2: ámbar, no bajo")
        << QVariant(3.0) << QVariant(2.0) << false << false << u"Stock: 3"_s << ambar;
    // The opposite mix: 8 is within its minimum of 10, so low, but above 5, so green.
    QTest::newRow("8 con mínimo 10: verde, bajo")
        << QVariant(8.0) << QVariant(10.0) << false << true << u"Stock: 8"_s << verde;
    // This row and the next fix the edge of the default minimum: 5 is still low, 6 is not.
    QTest::newRow("5 sin mínimo") << QVariant(5.0) << nulo << false << true << u"Stock: 5"_s << ambar;
    QTest::newRow("6 sin mínimo") << QVariant(6.0) << nulo << false << false << u"Stock: 6"_s << verde;
    // Whole numbers lose their decimals in the pill, as in "Stock: 3" above, while a fraction
    // keeps them.
    QTest::newRow("fracción") << QVariant(2.5) << QVariant(5.0) << false << true << u"Stock: 2.5"_s << ambar;
}

void TestCatalogoInventario::reglasDeStock()
{
    QFETCH(QVariant, stock);
    QFETCH(QVariant, minimo);
    QFETCH(bool, agotado);
    QFETCH(bool, bajo);
    QFETCH(QString, pastilla);
    QFETCH(int, color);
    // With a single product the counts can only be 0 or 1, and position 0 below is this product.
    producto(u"P-1"_s, u"Pieza"_s, {{u"stock"_s, stock}, {u"stock_minimo"_s, minimo}});
    const CatalogoInventario catalogo = cargado();
    QCOMPARE(catalogo.agotados(), agotado ? 1 : 0);
    QCOMPARE(catalogo.bajoStock(), bajo ? 1 : 0);
    // The stock chips must list the same products that the counts promise, so both are checked
    // against the same flags.
    QCOMPARE(catalogo.filtrar(CatalogoInventario::kTodos, CatalogoInventario::kAgotados, {}).size(), agotado ? 1 : 0);
    QCOMPARE(catalogo.filtrar(CatalogoInventario::kTodos, CatalogoInventario::kBajoStock, {}).size(), bajo ? 1 : 0);
    // The pill is worked out from the stock as loaded, so the NULL case also shows that a missing
    // stock arrives as a number that reads as out of stock.
    const double cifra = catalogo.producto(0).stock;
    QCOMPARE(ReglasStock::textoPastilla(cifra), pastilla);
    // The pill's colour follows the fixed 5, never the product's minimum.
    QCOMPARE(int(ReglasStock::pastilla(cifra)), color);
}

void TestCatalogoInventario::cuentasSobreTodoElCatalogo()
{
    producto(u"BAL-1"_s, u"Balata delantera"_s, {{u"stock"_s, 2.0}, {u"categoria"_s, u"Frenos"_s}});
    producto(u"BAL-2"_s, u"Balata trasera"_s, {{u"stock"_s, 0.0}, {u"categoria"_s, u"Frenos"_s}});
    producto(u"FIL-1"_s, u"Filtro de aceite"_s, {{u"stock"_s, 30.0}, {u"categoria"_s, u"Filtros"_s}});
    producto(u"FIL-2"_s, u"Filtro de aire"_s, {{u"stock"_s, 1.0}, {u"categoria"_s, u"Filtros"_s}});
    producto(u"ACE-1"_s, u"Aceite 4T"_s, {{u"stock"_s, -1.0}, {u"categoria"_s, u"Lubricantes"_s}});
    const CatalogoInventario catalogo = cargado();
    QCOMPARE(catalogo.total(), 5);
    // Of the stocks 2, 0, 30, 1 and -1, the low ones are 2 and 1, and the ones out of stock are 0
    // and -1. The 30 belongs to neither group.
    QCOMPARE(catalogo.bajoStock(), 2);
    QCOMPARE(catalogo.agotados(), 2);
    // Search, category and stock chip narrow together; the counts stay as they were.
    QCOMPARE(claves(catalogo, catalogo.filtrar(u"Frenos"_s, CatalogoInventario::kTodos, u"balata"_s)),
             QStringList({u"BAL-1"_s, u"BAL-2"_s}));
    QCOMPARE(claves(catalogo, catalogo.filtrar(u"Frenos"_s, CatalogoInventario::kAgotados, u"balata"_s)),
             QStringList({u"BAL-2"_s}));
    QCOMPARE(
        claves(catalogo, catalogo.filtrar(CatalogoInventario::kTodos, CatalogoInventario::kBajoStock, u"filtro"_s)),
        QStringList({u"FIL-2"_s}));
    // Filtros holds stocks 30 and 1, so the category and the stock filter each match something,
    // but no product meets both.
    QCOMPARE(catalogo.filtrar(u"Filtros"_s, CatalogoInventario::kAgotados, {}).size(), 0);
    // Another stock filter text shows everything.
    QCOMPARE(catalogo.filtrar(CatalogoInventario::kTodos, u"Otro"_s, {}).size(), 5);
    // Counted again after the filtering: the figures describe the whole catalogue, not the last
    // filter.
    QCOMPARE(catalogo.total(), 5);
    QCOMPARE(catalogo.bajoStock(), 2);
    QCOMPARE(catalogo.agotados(), 2);
}

// The chips merge two sources, the products' own category texts and the categorias table. Motor
// comes only from a product, Accesorios and eléctrico only from the table, and Frenos from both
// but shows once.
void TestCatalogoInventario::chipsDeCategorias()
{
    producto(u"A"_s, u"A"_s, {{u"categoria"_s, u"Frenos"_s}});
    producto(u"B"_s, u"B"_s, {{u"categoria"_s, u"frenos"_s}});
    producto(u"C"_s, u"C"_s, {{u"categoria"_s, u"  Motor "_s}});
    producto(u"D"_s, u"D"_s, {{u"categoria"_s, u""_s}});
    // This is the word NULL stored as text, unlike the real NULL of the last product; neither
    // makes a chip.
    producto(u"E"_s, u"E"_s, {{u"categoria"_s, u"NULL"_s}});
    producto(u"F"_s, u"F"_s, {{u"categoria"_s, QVariant()}});
    // The table's own names in place of the seeded ones.
    db().execute(u"DELETE FROM categorias"_s);
    for (const QString &nombre : {u"Accesorios"_s, u"Frenos"_s, u"   "_s, u"null"_s, u"eléctrico"_s})
        db().insert(u"categorias"_s, Row{{u"nombre"_s, nombre}});
    const CatalogoInventario catalogo = cargado();
    // Trimmed, each text once (case kept apart), blank and "null" dropped, by lower case.
    QCOMPARE(catalogo.categorias(),
             QStringList({u"Todos"_s, u"Accesorios"_s, u"eléctrico"_s, u"Frenos"_s, u"frenos"_s, u"Motor"_s}));
}

void TestCatalogoInventario::categoriaIgnoraMayusculasYFaltaEsRefacciones()
{
    producto(u"A"_s, u"A"_s, {{u"categoria"_s, u"Frenos"_s}});
    // Unlike the chips, which keep Frenos and frenos apart, the category filter ignores case, so
    // either spelling finds both products.
    producto(u"B"_s, u"B"_s, {{u"categoria"_s, u"FRENOS"_s}});
    producto(u"C"_s, u"C"_s, {{u"categoria"_s, QVariant()}});
    producto(u"D"_s, u"D"_s, {{u"categoria"_s, u""_s}});
    producto(u"E"_s, u"E"_s, {{u"categoria"_s, u"Refacciones"_s}});
    const CatalogoInventario catalogo = cargado();
    const QString todos = CatalogoInventario::kTodos;
    QCOMPARE(claves(catalogo, catalogo.filtrar(u"Frenos"_s, todos, {})), QStringList({u"A"_s, u"B"_s}));
    QCOMPARE(claves(catalogo, catalogo.filtrar(u"FRENOS"_s, todos, {})), QStringList({u"A"_s, u"B"_s}));
    // No category counts as "Refacciones"; an empty one shows only under "Todos".
    QCOMPARE(claves(catalogo, catalogo.filtrar(u"Refacciones"_s, todos, {})), QStringList({u"C"_s, u"E"_s}));
    QCOMPARE(todas(catalogo), QStringList({u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s}));
}

void TestCatalogoInventario::ordenPorBytes()
{
    // The order compares UTF-8 bytes: B is 0x42, Z 0x5A, a 0x61, and á starts with 0xC3. An
    // alphabetical order would have put árbol near the front.
    producto(u"1"_s, u"árbol de levas"_s);
    producto(u"2"_s, u"Zapata"_s);
    producto(u"3"_s, u"amortiguador"_s);
    producto(u"4"_s, u"Balata"_s);
    // Same description as product 2 but inserted later, so its higher id places it second of the
    // pair.
    producto(u"5"_s, u"Zapata"_s);
    // Capitals before small letters, accented initials last, equal texts by id.
    QCOMPARE(todas(cargado()), QStringList({u"4"_s, u"2"_s, u"5"_s, u"3"_s, u"1"_s}));
}

// The price is the first column that is not NULL, in the order preciodeventa, precio1,
// precio_publico. The test is for NULL, not for zero, so a product deliberately stored at 0 does
// not fall through to 150 in the first row.
void TestCatalogoInventario::precioPrimeroGuardado_data()
{
    QTest::addColumn<QVariant>("preciodeventa");
    QTest::addColumn<QVariant>("precio1");
    QTest::addColumn<double>("precioPublico");
    QTest::addColumn<double>("precio");
    const QVariant nulo;
    QTest::newRow("un 0 guardado cuenta") << QVariant(0.0) << QVariant(150.0) << 150.0 << 0.0;
    QTest::newRow("sin precio de venta") << nulo << QVariant(150.0) << 99.0 << 150.0;
    QTest::newRow("sólo el público") << nulo << nulo << 99.0 << 99.0;
    QTest::newRow("precio de venta") << QVariant(120.5) << QVariant(0.0) << 0.0 << 120.5;
}

void TestCatalogoInventario::precioPrimeroGuardado()
{
    QFETCH(QVariant, preciodeventa);
    QFETCH(QVariant, precio1);
    QFETCH(double, precioPublico);
    QFETCH(double, precio);
    // precio_publico here replaces the 10.0 that producto puts in by default.
    producto(u"P"_s, u"Pieza"_s,
             {{u"preciodeventa"_s, preciodeventa}, {u"precio1"_s, precio1}, {u"precio_publico"_s, precioPublico}});
    QCOMPARE(cargado().producto(0).precio, precio);
}

// One catalogue object is kept through several reloads. filasLeidas tells how many rows the latest
// cargar brought, so it shows whether the reload was partial while the other checks show that the
// merged list is right.
void TestCatalogoInventario::recargaLeeSoloLosCambiados()
{
    // A stock of 9 is chosen for the steps below: it is not low at first, and becomes low once the
    // minimum is raised to 10.
    const qint64 balata = producto(u"BAL-1"_s, u"Balata"_s, {{u"stock"_s, 9.0}, {u"ubicacion"_s, u"A-1"_s}});
    const qint64 filtro = producto(u"FIL-1"_s, u"Filtro"_s, {{u"stock"_s, 9.0}});
    producto(u"ACE-1"_s, u"Aceite"_s, {{u"stock"_s, 9.0}, {u"ubicacion"_s, u"C-1"_s}});
    CatalogoInventario catalogo;
    catalogo.cargar(db());
    QCOMPARE(catalogo.filasLeidas(), 3);
    QCOMPARE(catalogo.bajoStock(), 0);

    // An edit through the store: its location, minimum and price reach the list.
    CatalogoDb &almacen = DatabaseHelper::instance().catalogo();
    // The row names only the id and the columns to change. The stock stays at 9, which the low
    // stock count after the reload depends on.
    almacen.saveProducto(
        Row{{u"id"_s, balata}, {u"ubicacion"_s, u"B-7"_s}, {u"stock_minimo"_s, 10.0}, {u"preciodeventa"_s, 185.0}});
    catalogo.cargar(db());
    QCOMPARE(catalogo.filasLeidas(), 1);
    // Positions follow the sort order and can shift on a reload, so the product is searched for
    // again instead of reusing an old position.
    const int posicion = catalogo.filtrar(CatalogoInventario::kTodos, CatalogoInventario::kTodos, u"BAL-1"_s).first();
    QCOMPARE(catalogo.producto(posicion).ubicacion, u"B-7"_s);
    QCOMPARE(catalogo.producto(posicion).precio, 185.0);
    QCOMPARE(catalogo.bajoStock(), 1);

    // A delete and a new product: two rows asked for, one of them gone.
    almacen.deleteProducto(filtro);
    producto(u"BUJ-1"_s, u"Bujía"_s, {{u"stock"_s, 0.0}});
    catalogo.cargar(db());
    // Only the new product comes back as a row; the deleted one leaves the list without being
    // counted.
    QCOMPARE(catalogo.filasLeidas(), 1);
    QCOMPARE(todas(catalogo), QStringList({u"ACE-1"_s, u"BAL-1"_s, u"BUJ-1"_s}));
    QCOMPARE(catalogo.agotados(), 1);

    // A description that moves the product: every other product keeps its own columns.
    almacen.saveProducto(Row{{u"id"_s, balata}, {u"descripcion"_s, u"Zapata"_s}});
    catalogo.cargar(db());
    QCOMPARE(catalogo.filasLeidas(), 1);
    // Zapata sorts after Bujía, so BAL-1 moves from position 1 to position 2. The checks that
    // follow catch columns left behind at the old position: B-7 and 185 must travel with BAL-1,
    // and ACE-1 must keep C-1.
    QCOMPARE(todas(catalogo), QStringList({u"ACE-1"_s, u"BUJ-1"_s, u"BAL-1"_s}));
    QCOMPARE(catalogo.producto(2).ubicacion, u"B-7"_s);
    QCOMPARE(catalogo.producto(2).precio, 185.0);
    QCOMPARE(catalogo.producto(0).ubicacion, u"C-1"_s);
    QCOMPARE(catalogo.bajoStock(), 1);
    QCOMPARE(catalogo.agotados(), 1);

    // Nothing written: nothing read.
    catalogo.cargar(db());
    QCOMPARE(catalogo.filasLeidas(), 0);
    QCOMPARE(catalogo.total(), 3);
}

// A write from another connection does not tell this one which rows it touched, so the catalogue
// has to read everything again to stay correct.
void TestCatalogoInventario::otraConexionObligaALeerTodo()
{
    producto(u"BAL-1"_s, u"Balata"_s, {{u"stock"_s, 9.0}});
    producto(u"FIL-1"_s, u"Filtro"_s, {{u"stock"_s, 9.0}});
    CatalogoInventario catalogo;
    catalogo.cargar(db());
    {
        // The inner block matters: the QSqlDatabase handle must be gone before removeDatabase, or
        // Qt warns that the connection is still in use. The query is a temporary for the same
        // reason.
        QSqlDatabase otra = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"otra"_s);
        otra.setDatabaseName(DatabaseHelper::instance().databasePath());
        QVERIFY(otra.open());
        QVERIFY(QSqlQuery(otra).exec(u"UPDATE productos SET stock = 0, ubicacion = 'Z-9' WHERE clave = 'FIL-1'"_s));
        otra.close();
    }
    QSqlDatabase::removeDatabase(u"otra"_s);
    catalogo.cargar(db());
    // Both rows are read although only FIL-1 changed.
    QCOMPARE(catalogo.filasLeidas(), 2);
    QCOMPARE(catalogo.agotados(), 1);
    QCOMPARE(catalogo.producto(1).ubicacion, u"Z-9"_s);
}

void TestCatalogoInventario::recargaFallidaNoCambiaNada()
{
    const qint64 balata = producto(u"BAL-1"_s, u"Balata"_s, {{u"stock"_s, 9.0}, {u"ubicacion"_s, u"A-1"_s}});
    CatalogoInventario catalogo;
    catalogo.cargar(db());
    // A plain UPDATE on the shared connection, without going through CatalogoDb, is noticed as a
    // changed row too, as the last reload shows.
    db().execute(u"UPDATE productos SET ubicacion = 'C-3', stock_minimo = 20 WHERE id = ?"_s, {balata});
    // The sale screen's part reads, the list's own part fails: neither is applied.
    db().injectFailure(u"COALESCE(stock_minimo"_s);
    QVERIFY_THROWS_EXCEPTION(DbError, catalogo.cargar(db()));
    QCOMPARE(catalogo.producto(0).ubicacion, u"A-1"_s);
    // With the new minimum of 20 a stock of 9 would be low, so 0 here shows that the old values
    // are still in place.
    QCOMPARE(catalogo.bajoStock(), 0);
    // The change is still owed: the next reload brings it.
    catalogo.cargar(db());
    // The failed reload must not mark the change as seen; had it done so, this would be 0 and the
    // list would stay out of date.
    QCOMPARE(catalogo.filasLeidas(), 1);
    QCOMPARE(catalogo.producto(0).ubicacion, u"C-3"_s);
    QCOMPARE(catalogo.bajoStock(), 1);
}

// No widgets are involved, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestCatalogoInventario)
#include "test_catalogo_inventario.moc"
