/*
 * Checks what saving a product does to its prices, stock, ledger and photos, and what is left
 * behind when a save is refused. Typed stock is never just a column here: a change also writes a
 * row in inventario_movimientos, and reconciliation later derives the stock from those rows.
 * Photos have a similar pair, the producto_fotos rows and the foto_url column of the product,
 * which must name the same main photo. Most tests create a product with nuevo(), act through the
 * catalogue store, and then read the tables directly. Each starts from a new environment whose
 * clock stands at a known time, so dates can be compared exactly.
 */
#include "database/database_helper.h"
#include "database/catalogo/catalogo_db.h"
#include "support/test_env.h"
#include "utils/clock.h"

#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

class TestCatalogoProductos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_env = std::make_unique<TestEnv>(); }
    // Releases the environment after each test and each data row, which is why init() can simply
    // assign a new one.
    void cleanup() { m_env.reset(); }

    void pricesKeptInStep_data();
    void pricesKeptInStep();
    void editLeavesUngivenColumnsAlone();
    void badNumberWritesNothing_data();
    void badNumberWritesNothing();
    void duplicateCodeWritesNothing();
    void typedStockGoesThroughTheLedger_data();
    void typedStockGoesThroughTheLedger();
    void editedStockWritesTheDifference();
    void formShownStockKeepsALaterSale_data();
    void formShownStockKeepsALaterSale();
    void reconciliationKeepsTypedStock();
    void photosInStep_data();
    void photosInStep();
    void failedPhotoSyncKeepsTheOldPhotos();
    void singlePhotoColumnBecomesARowOnce();
    void deleteRemovesPhotosAndKeepsLedger();

private:
    DatabaseHelper &helper() { return DatabaseHelper::instance(); }
    Database &db() { return helper().database(); }
    Row producto(qint64 id);
    Rows ledger(qint64 id);
    qint64 nuevo(const QString &clave, const Row &extra = {});
    std::unique_ptr<TestEnv> m_env;
};

Row TestCatalogoProductos::producto(qint64 id)
{
    // value(0) gives an empty Row when the id is not found, so callers can test for a missing
    // product with isEmpty().
    return db().query(u"productos"_s, QueryArgs{{}, u"id = ?"_s, {id}, {}}).value(0);
}

Rows TestCatalogoProductos::ledger(qint64 id)
{
    // Ordered by id, so the last element is the newest ledger row; the tests index into it on that
    // basis.
    return db().query(u"inventario_movimientos"_s, QueryArgs{{}, u"producto_id = ?"_s, {id}, u"id"_s});
}

qint64 TestCatalogoProductos::nuevo(const QString &clave, const Row &extra)
{
    // Starts from values that are enough for a valid product. Keys in extra replace these, so a
    // test names just what it cares about. As precio1 is preset to 100, the price test builds its
    // own row instead.
    Row row{{u"clave"_s, clave}, {u"descripcion"_s, u"Balata delantera"_s}, {u"precio1"_s, 100}};
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        row.insert(it.key(), it.value());
    return helper().catalogo().saveProducto(row);
}

void TestCatalogoProductos::pricesKeptInStep_data()
{
    QTest::addColumn<Row>("precios");
    QTest::addColumn<QList<double>>("esperado");  // precio1, precio2, precio3, precio_publico, precio_taller
    QTest::newRow("solo precio1") << Row{{u"precio1"_s, 120}} << QList<double>{120, 120, 120, 120, 120};
    // precio1 takes the public price, 100. precio2 takes the workshop price, 90, and precio3 falls
    // back to the same 90.
    QTest::newRow("publico y taller") << Row{{u"precio_publico"_s, 100}, {u"precio_taller"_s, 90}}
                                      << QList<double>{100, 90, 90, 100, 90};
    // Zero is a given value, not an absent one. precio1 stays at 0, the public price of 50 gives
    // way to it, and the other prices follow.
    QTest::newRow("cero dado se queda") << Row{{u"precio1"_s, 0}, {u"precio_publico"_s, 50}}
                                        << QList<double>{0, 0, 0, 0, 0};
    // A null counts as not given: precio1 falls to the public price of 80.5 and precio2 follows
    // it, while precio3 keeps its own 60.
    QTest::newRow("nulo cae al siguiente") << Row{{u"precio1"_s, QVariant()}, {u"precio_publico"_s, 80.5},
                                                  {u"precio2"_s, QVariant()}, {u"precio3"_s, 60}}
                                           << QList<double>{80.5, 80.5, 60, 80.5, 80.5};
    // When the numbered prices are given they win: the public price is rewritten from precio1, so
    // 999 becomes 150, and the workshop price from precio2, so 888 becomes 130.
    QTest::newRow("los tres niveles") << Row{{u"precio1"_s, 150}, {u"precio2"_s, 130}, {u"precio3"_s, 110},
                                             {u"precio_publico"_s, 999}, {u"precio_taller"_s, 888}}
                                      << QList<double>{150, 130, 110, 150, 130};
    QTest::newRow("texto numérico") << Row{{u"precio1"_s, u" 99.5 "_s}} << QList<double>{99.5, 99.5, 99.5, 99.5, 99.5};
    QTest::newRow("ninguno") << Row{} << QList<double>{0, 0, 0, 0, 0};
}

void TestCatalogoProductos::pricesKeptInStep()
{
    QFETCH(Row, precios);
    QFETCH(QList<double>, esperado);
    Row row = precios;
    row.insert(u"clave"_s, u"P-1"_s);
    row.insert(u"descripcion"_s, u"Pieza"_s);
    row.insert(u"id"_s, QVariant());  // a null id inserts
    const qint64 id = helper().catalogo().saveProducto(row);
    QVERIFY(id > 0);
    const Row stored = producto(id);
    const QStringList columnas{u"precio1"_s, u"precio2"_s, u"precio3"_s, u"precio_publico"_s, u"precio_taller"_s};
    // The fallback of -1 is not among the expected prices, so an unreadable column cannot pass as
    // a stored zero.
    for (int i = 0; i < columnas.size(); ++i)
        QCOMPARE(rowDouble(stored, columnas[i], -1), esperado[i]);
    // Integers given are stored as reals.
    QCOMPARE(db().scalar(u"SELECT typeof(precio1) || typeof(precio_taller) FROM productos WHERE id = ?"_s, {id})
                 .toString(),
             u"realreal"_s);
    QCOMPARE(rowText(stored, u"created_at"_s), u"2025-03-09T10:30:00.000"_s);
}

void TestCatalogoProductos::editLeavesUngivenColumnsAlone()
{
    const qint64 id = nuevo(u"BAL-1"_s, {{u"preciodeventa"_s, 140}, {u"ubicacion"_s, u"A-3"_s}});
    // One minute in milliseconds. It separates the two dates checked at the end: created_at must
    // stay at 10:30 while updated_at moves to 10:31.
    Clock::advance(60'000);
    // A key that is not a column of the table is ignored rather than making the save fail.
    QCOMPARE(helper().catalogo().saveProducto({{u"id"_s, id}, {u"descripcion"_s, u"Balata trasera"_s}, {u"precio1"_s, 110},
                                    {u"no_es_columna"_s, 1}}),
             id);
    const Row stored = producto(id);
    QCOMPARE(rowText(stored, u"descripcion"_s), u"Balata trasera"_s);
    // Not given in the edit, but derived from the new precio1. preciodeventa, checked next, is
    // outside that group and keeps its 140.
    QCOMPARE(rowDouble(stored, u"precio_taller"_s), 110.0);
    QCOMPARE(rowDouble(stored, u"preciodeventa"_s), 140.0);
    QCOMPARE(rowText(stored, u"ubicacion"_s), u"A-3"_s);
    QCOMPARE(rowText(stored, u"created_at"_s), u"2025-03-09T10:30:00.000"_s);
    QCOMPARE(rowText(stored, u"updated_at"_s), u"2025-03-09T10:31:00.000"_s);
}

void TestCatalogoProductos::badNumberWritesNothing_data()
{
    QTest::addColumn<Row>("row");
    QTest::newRow("precio de texto") << Row{{u"precio1"_s, u"abc"_s}};
    // Infinity is a valid double, so converting it succeeds; it takes a separate check for finite
    // values to refuse it.
    QTest::newRow("precio no finito") << Row{{u"precio_publico"_s, qInf()}};
    QTest::newRow("stock de texto") << Row{{u"stock"_s, u"diez"_s}};
    QTest::newRow("id de texto") << Row{{u"id"_s, u"x1"_s}};
}

void TestCatalogoProductos::badNumberWritesNothing()
{
    QFETCH(Row, row);
    row.insert(u"clave"_s, u"P-1"_s);
    row.insert(u"descripcion"_s, u"Pieza"_s);
    // The other fields are valid, so the bad number alone causes the refusal. Both tables are
    // counted because a save can write to the product and to the ledger.
    QVERIFY_THROWS_EXCEPTION(DbError, helper().catalogo().saveProducto(row));
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM productos"_s).toInt(), 0);
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM inventario_movimientos"_s).toInt(), 0);
}

void TestCatalogoProductos::duplicateCodeWritesNothing()
{
    nuevo(u"BAL-1"_s);
    const qint64 otro = nuevo(u"BAL-2"_s);
    // The clash is recognised by SQLite's code and told in the shop's words.
    for (const Row &row : {Row{{u"clave"_s, u"BAL-1"_s}, {u"descripcion"_s, u"Otra"_s}, {u"stock"_s, 5}},
                           Row{{u"id"_s, otro}, {u"clave"_s, u"BAL-1"_s}, {u"stock"_s, 9}}}) {
        try {
            helper().catalogo().saveProducto(row);
            QFAIL("a repeated code must be refused");
        } catch (const RechazoCatalogo &error) {
            QCOMPARE(error.message(), u"Ya existe un producto con la clave BAL-1"_s);
        }
    }
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM productos"_s).toInt(), 2);
    QCOMPARE(rowText(producto(otro), u"clave"_s), u"BAL-2"_s);
    // The two products of the setup were created without stock and wrote no ledger rows, so the
    // expected count is exactly zero.
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM inventario_movimientos"_s).toInt(), 0);
}

void TestCatalogoProductos::typedStockGoesThroughTheLedger_data()
{
    QTest::addColumn<QVariant>("stock");
    // The sign of the change decides the type: above zero is an entrada, below zero a salida.
    QTest::addColumn<QString>("tipo");  // empty: no ledger row
    QTest::newRow("positivo") << QVariant(10) << u"entrada"_s;
    QTest::newRow("fraccion") << QVariant(2.5) << u"entrada"_s;
    QTest::newRow("negativo") << QVariant(-2) << u"salida"_s;
    QTest::newRow("cero") << QVariant(0) << QString();
    // A null stock is stored as 0 and, like a typed zero, moves nothing.
    QTest::newRow("nulo") << QVariant() << QString();
}

void TestCatalogoProductos::typedStockGoesThroughTheLedger()
{
    QFETCH(QVariant, stock);
    QFETCH(QString, tipo);
    const qint64 id = nuevo(u"BAL-1"_s, {{u"stock"_s, stock}});
    // The fallback of -99 is none of the tested stocks, so a null in the column would not be taken
    // for zero.
    QCOMPARE(rowDouble(producto(id), u"stock"_s, -99), stock.toDouble());
    const Rows rows = ledger(id);
    if (tipo.isEmpty()) {
        QVERIFY(rows.isEmpty());
        return;
    }
    QCOMPARE(rows.size(), 1);
    const Row &mov = rows[0];
    QCOMPARE(rowText(mov, u"tipo"_s), tipo);
    // A new product starts from 0, so the difference equals the typed stock: 2.5 gives 0, 2.5 and
    // 2.5. The -1 fallback tells a stored zero from a missing value.
    QCOMPARE(rowDouble(mov, u"cantidad_anterior"_s, -1), 0.0);
    QCOMPARE(rowDouble(mov, u"cantidad_nueva"_s), stock.toDouble());
    QCOMPARE(rowDouble(mov, u"diferencia"_s), stock.toDouble());
    QCOMPARE(rowText(mov, u"motivo"_s), u"Ajuste manual / Conteo físico"_s);
    QCOMPARE(rowText(mov, u"folio_referencia"_s), u"AJUSTE-MANUAL"_s);
    // The ledger row carries its own copy of the code and description, so it can be read without
    // the product.
    QCOMPARE(rowText(mov, u"clave"_s), u"BAL-1"_s);
    QCOMPARE(rowText(mov, u"descripcion"_s), u"Balata delantera"_s);
    QCOMPARE(rowText(mov, u"fecha"_s), u"2025-03-09T10:30:00.000"_s);
}

void TestCatalogoProductos::editedStockWritesTheDifference()
{
    const qint64 id = nuevo(u"BAL-1"_s, {{u"stock"_s, 10}});
    // A sale took 3 meanwhile; the form still shows 10 and the user types 4.
    db().execute(u"INSERT INTO inventario_movimientos (producto_id, tipo, cantidad_anterior, cantidad_nueva, "
                 "diferencia, motivo, fecha) VALUES (?, 'salida', 10, 7, -3, 'Venta en mostrador', ?)"_s,
                 {id, Clock::nowIso()});
    // No stock_cargado is sent, so the 4 is taken as a count made now. The difference starts from
    // the current 7, not from the 10 on the form: 4 - 7 = -3, a salida.
    helper().catalogo().saveProducto({{u"id"_s, id}, {u"stock"_s, 4}, {u"descripcion"_s, u"Balata D"_s}});
    Rows rows = ledger(id);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rowText(rows[2], u"tipo"_s), u"salida"_s);
    QCOMPARE(rowDouble(rows[2], u"cantidad_anterior"_s), 7.0);
    QCOMPARE(rowDouble(rows[2], u"diferencia"_s), -3.0);
    // The ledger takes the description given in this same save, not the one stored before it.
    QCOMPARE(rowText(rows[2], u"descripcion"_s), u"Balata D"_s);
    QCOMPARE(rowDouble(producto(id), u"stock"_s), 4.0);
    // An unchanged stock, or none given, writes no row.
    helper().catalogo().saveProducto({{u"id"_s, id}, {u"stock"_s, 4.0}});
    helper().catalogo().saveProducto({{u"id"_s, id}, {u"ubicacion"_s, u"B-1"_s}});
    QCOMPARE(ledger(id).size(), 3);
    // A product that does not exist is told as such and gets no ledger row.
    QVERIFY_THROWS_EXCEPTION(NoEncontrado, helper().catalogo().saveProducto({{u"id"_s, 999}, {u"stock"_s, 8}}));
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM inventario_movimientos"_s).toInt(), 3);
}

void TestCatalogoProductos::formShownStockKeepsALaterSale_data()
{
    QTest::addColumn<QVariant>("tecleado");
    // The number of adjustment rows expected on top of the opening row and the sale.
    QTest::addColumn<double>("stockFinal");
    QTest::addColumn<int>("ajustes");
    // The form opened showing 10; a sale of 3 came in before it was saved.
    QTest::newRow("sin tocar el stock") << QVariant(10) << 7.0 << 0;
    // The form may send text; it is compared as a number, so "10.00" equals the 10 shown and
    // counts as untouched.
    QTest::newRow("igual con decimales") << QVariant(u"10.00"_s) << 7.0 << 0;
    // 12 differs from the 10 shown, so it is a real count: the stock goes from 7 to 12 with one
    // adjustment.
    QTest::newRow("conteo fisico de 12") << QVariant(12) << 12.0 << 1;
    QTest::newRow("conteo fisico de 0") << QVariant(0) << 0.0 << 1;
}

void TestCatalogoProductos::formShownStockKeepsALaterSale()
{
    QFETCH(QVariant, tecleado);
    QFETCH(double, stockFinal);
    QFETCH(int, ajustes);
    const qint64 id = nuevo(u"BAL-2"_s, {{u"stock"_s, 10}});
    db().execute(u"INSERT INTO inventario_movimientos (producto_id, tipo, cantidad_anterior, cantidad_nueva, "
                 "diferencia, motivo, fecha) VALUES (?, 'salida', 10, 7, -3, 'Venta en mostrador', ?)"_s,
                 {id, Clock::nowIso()});
    // stock_cargado tells the save what the form had displayed. If the typed stock equals it, the
    // stock is left alone and the sale survives; the new price is stored in either case.
    helper().catalogo().saveProducto({{u"id"_s, id}, {u"stock"_s, tecleado}, {u"stock_cargado"_s, 10.0}, {u"precio1"_s, 120}});
    QCOMPARE(rowDouble(producto(id), u"stock"_s), stockFinal);
    QCOMPARE(rowDouble(producto(id), u"precio1"_s), 120.0);
    QCOMPARE(ledger(id).size(), 2 + ajustes);
    helper().catalogo().reconciliarStock();  // the ledger agrees with the product
    QCOMPARE(rowDouble(producto(id), u"stock"_s), stockFinal);

    // A new product takes its opening stock whatever the form says it showed.
    const qint64 copia = nuevo(u"BAL-3"_s, {{u"stock"_s, 5}, {u"stock_cargado"_s, 5}});
    QCOMPARE(rowDouble(producto(copia), u"stock"_s), 5.0);
    QCOMPARE(ledger(copia).size(), 1);
}

void TestCatalogoProductos::reconciliationKeepsTypedStock()
{
    // The opening stock is itself a ledger row of +10. Without it, reconciling after the sale
    // would have just the -3 to work from.
    const qint64 tecleado = nuevo(u"A"_s, {{u"stock"_s, 10}});
    db().execute(u"INSERT INTO inventario_movimientos (producto_id, tipo, cantidad_anterior, cantidad_nueva, "
                 "diferencia, motivo, fecha) VALUES (?, 'salida', 10, 7, -3, 'Venta en mostrador', ?)"_s,
                 {tecleado, Clock::nowIso()});
    // Written around the ledger, as an old import would have.
    db().execute(u"INSERT INTO productos (id, clave, descripcion, precio_publico, stock, updated_at) VALUES "
                 "(50, 'B', 'Sin libro', 1, 5, '2024-01-01T00:00:00.000'), "
                 "(51, 'C', 'Desfasado', 1, 99, '2024-01-01T00:00:00.000')"_s);
    db().execute(u"INSERT INTO inventario_movimientos (producto_id, tipo, cantidad_anterior, cantidad_nueva, "
                 "diferencia, motivo, fecha) VALUES (51, 'entrada', 0, 9, 9, 'Compra', '2024-01-01'), "
                 "(51, 'salida', 9, 7, -2, 'Venta', '2024-01-02')"_s);
    // Set again after the ledger rows are in, so the product surely disagrees with its ledger: 99
    // against 0 + 9 - 2 = 7.
    db().execute(u"UPDATE productos SET stock = 99 WHERE id = 51"_s);
    // Five minutes, so a row touched by the reconciliation is dated 10:35 and can be told from one
    // left alone.
    Clock::advance(5 * 60'000);

    // The table holds three products and 3 comes back, although product 50 is left as it was.
    QCOMPARE(helper().catalogo().reconciliarStock(), 3);
    QCOMPARE(rowDouble(producto(tecleado), u"stock"_s), 7.0);
    // A product with no ledger rows keeps its stock of 5 and its old date; treating the empty
    // ledger as a sum of zero would wipe it.
    QCOMPARE(rowDouble(producto(50), u"stock"_s), 5.0);
    QCOMPARE(rowText(producto(50), u"updated_at"_s), u"2024-01-01T00:00:00.000"_s);
    QCOMPARE(rowDouble(producto(51), u"stock"_s), 7.0);
    QCOMPARE(rowText(producto(51), u"updated_at"_s), u"2025-03-09T10:35:00.000"_s);
}

void TestCatalogoProductos::photosInStep_data()
{
    QTest::addColumn<Rows>("fotos");
    QTest::addColumn<QStringList>("urls");      // stored, in order
    QTest::addColumn<QList<int>>("principal");  // es_principal of each
    QTest::addColumn<QList<int>>("orden");
    QTest::addColumn<QString>("fotoUrl");
    QTest::newRow("la marcada") << Rows{{{u"url"_s, u"a.jpg"_s}, {u"es_principal"_s, 0}},
                                        {{u"url"_s, u"b.jpg"_s}, {u"es_principal"_s, true}}}
                                << QStringList{u"a.jpg"_s, u"b.jpg"_s} << QList<int>{0, 1} << QList<int>{0, 1}
                                << u"b.jpg"_s;
    // With no photo marked, the first one becomes the main photo.
    QTest::newRow("ninguna marcada") << Rows{{{u"url"_s, u"a.jpg"_s}}, {{u"url"_s, u"b.jpg"_s}}}
                                     << QStringList{u"a.jpg"_s, u"b.jpg"_s} << QList<int>{1, 0} << QList<int>{0, 1}
                                     << u"a.jpg"_s;
    // The blank entry is dropped although it was the marked one, so b.jpg becomes main. It keeps
    // the position it had in the given list, 1, not 0, and its url is stored trimmed.
    QTest::newRow("vacia se salta") << Rows{{{u"url"_s, u"   "_s}, {u"es_principal"_s, 1}}, {{u"url"_s, u" b.jpg "_s}}}
                                    << QStringList{u"b.jpg"_s} << QList<int>{1} << QList<int>{1} << u"b.jpg"_s;
    // At most one photo may be main: the first marked one wins and the second is stored with 0.
    QTest::newRow("dos marcadas, una principal")
        << Rows{{{u"url"_s, u"a.jpg"_s}, {u"es_principal"_s, 1}}, {{u"url"_s, u"b.jpg"_s}, {u"es_principal"_s, 1}}}
        << QStringList{u"a.jpg"_s, u"b.jpg"_s} << QList<int>{1, 0} << QList<int>{0, 1} << u"a.jpg"_s;
    // An empty list removes the photos and also clears foto_url, so the product does not go on
    // naming a photo that is gone.
    QTest::newRow("lista vacia") << Rows{} << QStringList{} << QList<int>{} << QList<int>{} << QString();
}

void TestCatalogoProductos::photosInStep()
{
    QFETCH(Rows, fotos);
    QFETCH(QStringList, urls);
    QFETCH(QList<int>, principal);
    QFETCH(QList<int>, orden);
    QFETCH(QString, fotoUrl);
    const qint64 id = nuevo(u"BAL-1"_s);
    // Leaves a main photo behind so that the next call has something to replace; if the sync only
    // added rows, the sizes below would not match.
    helper().catalogo().sincronizarFotosProducto(id, {{{u"url"_s, u"vieja.jpg"_s}, {u"es_principal"_s, 1}}});
    helper().catalogo().sincronizarFotosProducto(id, fotos);
    // Read straight from the table by position, because getFotosProducto() puts the main photo
    // first and can itself create a row from foto_url.
    const Rows stored = db().query(u"producto_fotos"_s, QueryArgs{{}, u"producto_id = ?"_s, {id}, u"orden"_s});
    QCOMPARE(stored.size(), urls.size());
    for (int i = 0; i < stored.size(); ++i) {
        QCOMPARE(rowText(stored[i], u"url"_s), urls[i]);
        QCOMPARE(rowInt(stored[i], u"es_principal"_s), principal[i]);
        QCOMPARE(rowInt(stored[i], u"orden"_s), orden[i]);
    }
    QCOMPARE(rowText(producto(id), u"foto_url"_s), fotoUrl);
    // The main photo is read first.
    const Rows leidas = helper().catalogo().getFotosProducto(id);
    // In the first data row this gives b.jpg although its position is 1. With an empty list there
    // is no first photo to compare.
    if (!fotoUrl.isEmpty())
        QCOMPARE(rowText(leidas.value(0), u"url"_s), fotoUrl);
}

void TestCatalogoProductos::failedPhotoSyncKeepsTheOldPhotos()
{
    const qint64 id = nuevo(u"BAL-1"_s);
    helper().catalogo().sincronizarFotosProducto(id, {{{u"url"_s, u"a.jpg"_s}}});
    // Makes the step that updates the product fail during the sync, so replaced photo rows have to
    // be rolled back along with it.
    db().injectFailure(u"UPDATE productos"_s);
    QVERIFY_THROWS_EXCEPTION(DbError, helper().catalogo().sincronizarFotosProducto(id, {{{u"url"_s, u"b.jpg"_s}}}));
    const Rows stored = helper().catalogo().getFotosProducto(id);
    QCOMPARE(stored.size(), 1);
    QCOMPARE(rowText(stored[0], u"url"_s), u"a.jpg"_s);
    // Both places must still name the old photo; one changed without the other would leave the
    // product pointing at a photo it has no row for.
    QCOMPARE(rowText(producto(id), u"foto_url"_s), u"a.jpg"_s);
}

void TestCatalogoProductos::singlePhotoColumnBecomesARowOnce()
{
    // Saving a product with foto_url alone creates no photo row. The row appears on the first
    // getFotosProducto() call, trimmed and marked as main.
    const qint64 conFoto = nuevo(u"A"_s, {{u"foto_url"_s, u"  x.jpg  "_s}});
    const qint64 sinFoto = nuevo(u"B"_s, {{u"foto_url"_s, u"   "_s}});
    const Rows primera = helper().catalogo().getFotosProducto(conFoto);
    QCOMPARE(primera.size(), 1);
    QCOMPARE(rowText(primera[0], u"url"_s), u"x.jpg"_s);
    QCOMPARE(rowInt(primera[0], u"es_principal"_s), 1);
    QVERIFY(rowInt(primera[0], u"id"_s) > 0);
    const Rows segunda = helper().catalogo().getFotosProducto(conFoto);
    QCOMPARE(segunda.size(), 1);
    // The same id on the second read shows that the row was stored the first time and not made
    // again.
    QCOMPARE(segunda[0].value(u"id"_s), primera[0].value(u"id"_s));
    // A blank foto_url gives no photo, and neither does an id without a product. The count below
    // confirms that these reads stored nothing.
    QVERIFY(helper().catalogo().getFotosProducto(sinFoto).isEmpty());
    QVERIFY(helper().catalogo().getFotosProducto(777).isEmpty());
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM producto_fotos"_s).toInt(), 1);
}

void TestCatalogoProductos::deleteRemovesPhotosAndKeepsLedger()
{
    // The opening stock of 3 writes the single ledger row that must outlive the product.
    const qint64 id = nuevo(u"BAL-1"_s, {{u"stock"_s, 3}});
    const qint64 otro = nuevo(u"BAL-2"_s);
    helper().catalogo().sincronizarFotosProducto(id, {{{u"url"_s, u"a.jpg"_s}}, {{u"url"_s, u"b.jpg"_s}}});
    helper().catalogo().sincronizarFotosProducto(otro, {{{u"url"_s, u"c.jpg"_s}}});
    helper().catalogo().deleteProducto(id);
    QVERIFY(producto(id).isEmpty());
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM producto_fotos WHERE producto_id = ?"_s, {id}).toInt(), 0);
    // The one photo left belongs to the other product, so the deletion was limited to this id.
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM producto_fotos"_s).toInt(), 1);
    QCOMPARE(ledger(id).size(), 1);
}

QTEST_GUILESS_MAIN(TestCatalogoProductos)
#include "test_catalogo_productos.moc"
