// A full load of the sale screen's catalogue is read in parts at once where the store can,
// else on its own connection; either way it must be the catalogue SQLite's own order gives,
// every product with its own search key, and a failed part must fail the whole load.
#include "database/database_helper.h"
#include "features/tienda_pos/services/catalogo_pos.h"
#include "support/test_env.h"
#include "tienda_pos/pos_prueba.h"

#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {
using PosPrueba::db;
using PosPrueba::vista;

constexpr int kProductos = 9000;

// Descriptions that repeat across the id ranges the parts read, texts with characters past
// U+FFFF (whose UTF-16 order differs from SQLite's), an empty one, and plain ones.
QString descripcion(int i)
{
    switch (i % 7) {
    case 0:
        return u"Balata delantera"_s;  // the same in every range: equals go by id
    case 1:
        return u"Casco %1 🏍"_s.arg(i % 13);
    case 2:
        return u"Casco %1 \uFFFD"_s.arg(i % 13);
    case 3:
        return QString();
    default:
        return u"Refacción %1"_s.arg((i * 7919) % 10007, 5, 10, QLatin1Char('0'));
    }
}

// id|clave|descripción|categoría|stock|precio, in the order SQLite sorts the descriptions.
QStringList esperado()
{
    QStringList lineas;
    db().leer(u"SELECT id, clave, descripcion, categoria, stock, precio1 FROM productos ORDER BY descripcion, id"_s, {},
              [&lineas](const Fila &f) {
                  lineas << u"%1|%2|%3|%4|%5|%6"_s.arg(f.entero(0))
                                .arg(f.texto(1), f.texto(2), f.nulo(3) ? u"∅"_s : f.texto(3))
                                .arg(f.real(4))
                                .arg(f.real(5));
              });
    return lineas;
}
} // namespace

class TestCatalogoCarga : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase() { m_env.reset(); }
    void cleanup() { db().permitirLecturasDirectas(true); }

    void cargaIgualAlOrdenDeSqlite_data();
    void cargaIgualAlOrdenDeSqlite();
    void parteFallidaFallaLaCarga();
    void lecturaEnParaleloSoloDondeSePuede();

private:
    std::unique_ptr<TestEnv> m_env;
};

void TestCatalogoCarga::initTestCase()
{
    m_env = std::make_unique<TestEnv>();
    QList<QVariantList> filas;
    for (int i = 0; i < kProductos; ++i) {
        // Ids with gaps, so the ranges hold uneven numbers of rows.
        const qint64 id = 1 + i + (i / 1000) * 350;
        const QVariant categoria = i % 5 == 0 ? QVariant() : QVariant(u"Grupo %1"_s.arg(i % 4));
        filas << QVariantList{id, u"C-%1"_s.arg(i), descripcion(i), double(i % 50), double(100 + i % 300), double(100 + i % 300), categoria};
    }
    db().insertarMuchos(u"productos"_s, {u"id"_s, u"clave"_s, u"descripcion"_s, u"stock"_s, u"precio1"_s, u"precio_publico"_s, u"categoria"_s},
                        filas);
}

void TestCatalogoCarga::cargaIgualAlOrdenDeSqlite_data()
{
    QTest::addColumn<QString>("modo");
    QTest::newRow("por partes") << u"partes"_s;
    QTest::newRow("en una conexión (dentro de una transacción)") << u"transaccion"_s;
    QTest::newRow("por el driver") << u"driver"_s;
}

void TestCatalogoCarga::cargaIgualAlOrdenDeSqlite()
{
    QFETCH(QString, modo);
    if (modo == u"driver"_s)
        db().permitirLecturasDirectas(false);
    const CatalogoPos catalogo = modo == u"transaccion"_s
                                     ? db().transaction([](Database &tx) { return CatalogoPos::cargar(tx); })
                                     : CatalogoPos::cargar(db());
    const QStringList visto = vista(catalogo);
    const QStringList debe = esperado();
    QCOMPARE(visto.size(), kProductos);
    for (qsizetype i = 0; i < debe.size(); ++i) {
        if (visto.at(i) != debe.at(i))
            QFAIL(qPrintable(u"posición %1: %2 en lugar de %3"_s.arg(i).arg(visto.at(i), debe.at(i))));
    }

    // Each product keeps its own key: its code finds it, and only it.
    for (int i = 0; i < kProductos; i += 97) {
        const ProductoPos &p = catalogo.productos()[size_t(i)];
        const QList<int> hallados = catalogo.filtrar(CatalogoPos::kTodos, p.clave + u" "_s);
        QVERIFY2(hallados.contains(i), qPrintable(p.clave));
        const std::optional<ProductoPos> enter = catalogo.paraEnter(hallados, p.clave);
        QVERIFY(enter);
        QCOMPARE(enter->id, p.id);
    }
    QCOMPARE(catalogo.categorias().constFirst(), CatalogoPos::kTodos);
    for (const QString &grupo : {u"Grupo 0"_s, u"Grupo 1"_s, u"Grupo 2"_s, u"Grupo 3"_s})
        QCOMPARE(catalogo.categorias().count(grupo), 1);
}

void TestCatalogoCarga::parteFallidaFallaLaCarga()
{
    db().injectFailure(u"FROM productos WHERE id"_s);
    QVERIFY_THROWS_EXCEPTION(DbError, CatalogoPos::cargar(db()));
    // The lock the parts read under is let go: the store writes and reads as before.
    QVERIFY(!db().inTransaction());
    db().execute(u"UPDATE productos SET stock = stock + 1 WHERE id = 1"_s);
    QCOMPARE(int(CatalogoPos::cargar(db()).productos().size()), kProductos);
}

void TestCatalogoCarga::lecturaEnParaleloSoloDondeSePuede()
{
    auto intentar = [](Database &base) {
        return base.leerEnParalelo(3, [](int, Database::Lector &lector) {
            lector.leer(u"SELECT count(*) FROM productos"_s, {}, [](const Fila &) {});
        });
    };
    QVERIFY(intentar(db()));
    // Inside a transaction its writes are not yet visible to other connections.
    db().transaction([&](Database &tx) { QVERIFY(!intentar(tx)); });
    db().permitirLecturasDirectas(false);
    QVERIFY(!intentar(db()));
    db().permitirLecturasDirectas(true);

    // Every part sees what was committed just before.
    db().execute(u"UPDATE productos SET clave = 'NUEVA' WHERE id = 1"_s);
    QAtomicInt vistas;
    QVERIFY(db().leerEnParalelo(4, [&vistas](int, Database::Lector &lector) {
        lector.leer(u"SELECT clave FROM productos WHERE id = 1"_s, {}, [&vistas](const Fila &f) {
            if (f.texto(0) == u"NUEVA"_s)
                vistas.fetchAndAddRelaxed(1);
        });
    }));
    QCOMPARE(vistas.loadRelaxed(), 4);
}

QTEST_GUILESS_MAIN(TestCatalogoCarga)
#include "test_catalogo_carga.moc"
