/*
 * Exercises the provider catalogue through DatabaseHelper: which provider is the default, the
 * image address cached in KeyValueStore, the margins per category and the suggested sale price.
 * Tests save through the catalogue, then check the outcome by its getters, by raw SQL or in the
 * key-value store, so a save that updates the table but not the cached address is noticed. The
 * helper and the store are singletons, so the TestEnv built before a test and dropped after it is
 * what separates one test from the next. The tests count on finding no providers when they start.
 */
#include "database/database_helper.h"
#include "database/catalogo/catalogo_db.h"
#include "services/key_value_store.h"
#include "support/test_env.h"

#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

class TestCatalogoProveedores : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QTest runs this before each data row too, so suggestedPrice() can insert the same two
    // providers again for every row.
    void init() { m_env = std::make_unique<TestEnv>(); }
    void cleanup() { m_env.reset(); }

    void oneDefaultAtATime();
    void deletingTheDefaultLeavesNone();
    void failedSaveChangesNothing();
    void categoryMarginsIgnoreCase();
    void suggestedPrice_data();
    void suggestedPrice();

private:
    DatabaseHelper &helper() { return DatabaseHelper::instance(); }
    Database &db() { return helper().database(); }
    qint64 proveedor(const QString &nombre, bool porDefecto, const QString &imagenes, double margen = 30);
    QStringList defaults();
    // Reads the stored entry itself, so an address left over from an earlier default shows up.
    QString cache() { return KeyValueStore::instance().getString(u"url_imagenes_default"_s); }
    std::unique_ptr<TestEnv> m_env;
};

// No id is passed, so each call adds a provider and returns its new id. `porDefecto` is a request,
// not the final state: the first provider saved becomes the default even with false.
qint64 TestCatalogoProveedores::proveedor(const QString &nombre, bool porDefecto, const QString &imagenes,
                                          double margen)
{
    return helper().catalogo().saveProveedorDatos({{u"nombre"_s, nombre},
                                        {u"url_api"_s, u"https://api.example.mx"_s},
                                        {u"url_imagenes"_s, imagenes},
                                        {u"margen_defecto"_s, margen},
                                        {u"es_default"_s, porDefecto}});
}

QStringList TestCatalogoProveedores::defaults()
{
    QStringList nombres;
    // Callers compare the whole list with one name, which also proves that no second row carries
    // the mark.
    for (const Row &row : db().rawQuery(u"SELECT nombre FROM proveedores_datos WHERE es_default = 1"_s))
        nombres << rowText(row, u"nombre"_s);
    return nombres;
}

void TestCatalogoProveedores::oneDefaultAtATime()
{
    const qint64 primero = proveedor(u"Zeta"_s, false, u"https://img.zeta.mx"_s);
    QCOMPARE(defaults(), QStringList{u"Zeta"_s});
    // proveedor() never passes `activo`, so this 1 is the value a new provider gets by itself.
    QCOMPARE(rowInt(*helper().catalogo().getProveedorDatosById(primero), u"activo"_s), 1);
    QCOMPARE(cache(), u"https://img.zeta.mx"_s);

    // Saving with the mark takes it away from Zeta in the same call, and the cached address
    // follows.
    const qint64 segundo = proveedor(u"Alfa"_s, true, u"https://img.alfa.mx"_s);
    QCOMPARE(defaults(), QStringList{u"Alfa"_s});
    QCOMPARE(cache(), u"https://img.alfa.mx"_s);
    QCOMPARE(DatabaseHelper::imageBase(), u"https://img.alfa.mx"_s);
    const qint64 tercero = proveedor(u"Beta"_s, false, u"https://img.beta.mx"_s);
    const Rows lista = helper().catalogo().getProveedoresDatos();
    // Saved as Zeta, Alfa, Beta but listed as Alfa, Beta, Zeta: insertion order does not decide
    // the list.
    QCOMPARE(rowInt(lista[0], u"id"_s), segundo);
    QCOMPARE(rowText(lista[1], u"nombre"_s), u"Beta"_s);
    QCOMPARE(rowText(lista[2], u"nombre"_s), u"Zeta"_s);

    helper().catalogo().setProveedorDatosDefault(tercero);
    QCOMPARE(defaults(), QStringList{u"Beta"_s});
    QCOMPARE(cache(), u"https://img.beta.mx"_s);

    // Editing the default without the mark and with nothing else active keeps it default.
    db().execute(u"UPDATE proveedores_datos SET activo = 0 WHERE id <> ?"_s, {tercero});
    helper().catalogo().saveProveedorDatos({{u"id"_s, tercero}, {u"notas"_s, u"x"_s}, {u"es_default"_s, false}});
    QCOMPARE(defaults(), QStringList{u"Beta"_s});
    // With true the list leaves out inactive providers: three were saved, two switched off, one
    // remains.
    QCOMPARE(helper().catalogo().getProveedoresDatos(true).size(), 1);
    QVERIFY(!helper().catalogo().getProveedorDatosById(999));
}

void TestCatalogoProveedores::deletingTheDefaultLeavesNone()
{
    const qint64 a = proveedor(u"A"_s, true, u"https://a.mx"_s);
    const qint64 b = proveedor(u"B"_s, false, u"https://b.mx"_s);
    proveedor(u"C"_s, false, u"https://c.mx"_s);
    // D takes the mark from A here, so once D is deleted no provider has it and none is promoted.
    const qint64 d = proveedor(u"D"_s, true, u"https://d.mx"_s);
    helper().catalogo().saveMargenCategoriaProveedor(u"Frenos"_s, d, 25);
    helper().catalogo().saveMargenCategoriaProveedor(u"Frenos"_s, a, 20);
    helper().catalogo().deleteProveedorDatos(d);
    QVERIFY(defaults().isEmpty());
    // Both providers had a "Frenos" rule; deleting D removes its own and leaves the one of A.
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM proveedor_margenes_categoria"_s).toInt(), 1);
    // The image base then comes from the active provider with the lowest id.
    QCOMPARE(cache(), u"https://a.mx"_s);
    db().execute(u"UPDATE proveedores_datos SET activo = 0 WHERE id = ?"_s, {a});
    helper().catalogo().deleteProveedorDatos(a);
    // B and C are still active, and B has the lower id.
    QCOMPARE(cache(), u"https://b.mx"_s);
    Q_UNUSED(b);
}

void TestCatalogoProveedores::failedSaveChangesNothing()
{
    const qint64 a = proveedor(u"A"_s, true, u"https://a.mx"_s);
    // The map asks for the mark along with an unreadable id; the throw must leave A as the
    // default.
    QVERIFY_THROWS_EXCEPTION(DbError, helper().catalogo().saveProveedorDatos({{u"id"_s, u"abc"_s}, {u"es_default"_s, true}}));
    QCOMPARE(defaults(), QStringList{u"A"_s});
    db().injectFailure(u"UPDATE proveedores_datos SET es_default = 1"_s);
    // B is saved first, as the argument, and the failure then hits the switch of default. A must
    // still hold the mark afterwards, so taking it from A cannot outlast a failed switch.
    QVERIFY_THROWS_EXCEPTION(DbError, helper().catalogo().setProveedorDatosDefault(proveedor(u"B"_s, false, u"https://b.mx"_s)));
    QCOMPARE(defaults(), QStringList{u"A"_s});
    QCOMPARE(rowInt(*helper().catalogo().getProveedorDatosById(a), u"es_default"_s), 1);
}

void TestCatalogoProveedores::categoryMarginsIgnoreCase()
{
    const qint64 p = proveedor(u"A"_s, true, {});
    const qint64 otro = proveedor(u"B"_s, false, {});
    const qint64 frenos = helper().catalogo().saveMargenCategoriaProveedor(u" Frenos "_s, p, 20);
    // Getting the same id back shows that the rule was updated, not duplicated; blanks around the
    // name do not count either.
    QCOMPARE(helper().catalogo().saveMargenCategoriaProveedor(u"FRENOS"_s, p, 25), frenos);
    const qint64 electrico = helper().catalogo().saveMargenCategoriaProveedor(u"Eléctrico"_s, p, 35);
    // Folding only ASCII letters would keep É and é apart and create a second rule here.
    QCOMPARE(helper().catalogo().saveMargenCategoriaProveedor(u"ELÉCTRICO"_s, p, 40), electrico);
    helper().catalogo().saveMargenCategoriaProveedor(u"Frenos"_s, otro, 10);
    const Rows reglas = helper().catalogo().getMargenesCategoriasProveedor(p);
    QCOMPARE(reglas.size(), 2);
    // The name stays as first written, without its blanks, while the margin is the last one saved.
    // The 10 saved for the other provider does not reach this list.
    QCOMPARE(rowText(reglas[0], u"categoria"_s), u"Eléctrico"_s);
    QCOMPARE(rowDouble(reglas[0], u"margen_porcentaje"_s), 40.0);
    QCOMPARE(rowText(reglas[1], u"categoria"_s), u"Frenos"_s);
    QCOMPARE(rowDouble(reglas[1], u"margen_porcentaje"_s), 25.0);
    helper().catalogo().deleteMargenCategoriaProveedor(frenos);
    QCOMPARE(helper().catalogo().getMargenesCategoriasProveedor(p).size(), 1);
}

void TestCatalogoProveedores::suggestedPrice_data()
{
    QTest::addColumn<QString>("categoria");
    QTest::addColumn<int>("cualProveedor");  // 0 with rules and margin 40, 1 margin 0, 2 unknown
    QTest::addColumn<double>("costo");
    QTest::addColumn<double>("precio");
    QTest::addColumn<double>("margen");
    QTest::addColumn<QString>("origen");
    // The margin is added on top of the cost: 100 × 1.25 = 125.
    QTest::newRow("regla de categoría") << u"Frenos"_s << 0 << 100.0 << 125.0 << 25.0 << u"categoria"_s;
    QTest::newRow("categoría con blancos y mayúsculas") << u"  FRENOS "_s << 0 << 100.0 << 125.0 << 25.0
                                                       << u"categoria"_s;
    // A category rule of 0 counts as a rule and does not fall through to the provider's 40.
    QTest::newRow("regla de cero se aplica") << u"Llantas"_s << 0 << 100.0 << 100.0 << 0.0 << u"categoria"_s;
    QTest::newRow("margen del proveedor") << u"Motor"_s << 0 << 100.0 << 140.0 << 40.0 << u"proveedor"_s;
    QTest::newRow("sin categoría") << u""_s << 0 << 50.0 << 70.0 << 40.0 << u"proveedor"_s;
    // A provider margin of 0, unlike a category rule of 0, counts as not set, so the global 30
    // applies.
    QTest::newRow("proveedor en cero") << u"Frenos"_s << 1 << 100.0 << 130.0 << 30.0 << u"global"_s;
    QTest::newRow("proveedor desconocido") << u"Frenos"_s << 2 << 100.0 << 130.0 << 30.0 << u"global"_s;
    // Without a positive cost both price and margin are 0, even though "Frenos" has a rule.
    QTest::newRow("sin costo") << u"Frenos"_s << 0 << 0.0 << 0.0 << 0.0 << u"sin_costo"_s;
    QTest::newRow("costo negativo") << u"Frenos"_s << 0 << -5.0 << 0.0 << 0.0 << u"sin_costo"_s;
    // The price comes rounded to cents: 33.33 × 1.25 is 41.6625.
    QTest::newRow("a centavos") << u"Frenos"_s << 0 << 33.33 << 41.66 << 25.0 << u"categoria"_s;
    // 0.99 × 1.30 is 1.287, which rounds up, where the row above rounds down.
    QTest::newRow("a centavos, global") << u"Frenos"_s << 2 << 0.99 << 1.29 << 30.0 << u"global"_s;
}

void TestCatalogoProveedores::suggestedPrice()
{
    QFETCH(QString, categoria);
    QFETCH(int, cualProveedor);
    QFETCH(double, costo);
    QFETCH(double, precio);
    QFETCH(double, margen);
    QFETCH(QString, origen);
    const qint64 conReglas = proveedor(u"A"_s, true, {}, 40);
    const qint64 enCero = proveedor(u"B"_s, false, {}, 0);
    helper().catalogo().saveMargenCategoriaProveedor(u"Frenos"_s, conReglas, 25);
    helper().catalogo().saveMargenCategoriaProveedor(u"Llantas"_s, conReglas, 0);
    // `cualProveedor` indexes this array; 999 matches no provider, since only two were saved.
    const qint64 ids[] = {conReglas, enCero, 999};
    const CatalogoDb::PrecioSugerido sugerido =
        helper().catalogo().calcularPrecioVentaProveedor(categoria, ids[cualProveedor], costo);
    // QCOMPARE allows doubles a tiny relative difference, which shrinks to nothing at 0, so the
    // rows expecting 0.0 need an exact zero.
    QCOMPARE(sugerido.precioSugerido, precio);
    QCOMPARE(sugerido.margenAplicado, margen);
    QCOMPARE(sugerido.origenRegla, origen);
}

QTEST_GUILESS_MAIN(TestCatalogoProveedores)
#include "test_catalogo_proveedores.moc"
