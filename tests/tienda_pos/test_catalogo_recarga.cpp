// A reload of the sale screen reads again only the products written since the last load;
// whatever it does, the catalogue must be the one a full read gives.
#include "database/catalogo/cambios_productos.h"
#include "database/database_helper.h"
#include "database/inventario/libro_inventario.h"
#include "features/tienda_pos/services/pos_estado.h"
#include "support/test_env.h"
#include "tienda_pos/pos_prueba.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {
using PosPrueba::db;
using PosPrueba::producto;

// What the screen shows of the catalogue, in its order, and its chips.
QStringList vista(const CatalogoPos &catalogo)
{
    return PosPrueba::vista(catalogo) << catalogo.categorias().join(u","_s);
}
} // namespace

class TestCatalogoRecarga : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_env.reset(); }

    void recargaIgualALecturaCompleta_data();
    void recargaIgualALecturaCompleta();
    void sinCambiosNoLeeProductos();
    void otraConexionObligaALeerTodo();
    void recargaFallidaNoCambiaNada();
    void muchasRecargasSeguidas();

private:
    void cambiar(const QString &caso);
    std::unique_ptr<TestEnv> m_env;
    qint64 m_balata = 0;
    qint64 m_filtro = 0;
    qint64 m_bujia = 0;
};

void TestCatalogoRecarga::init()
{
    m_env.reset();
    m_env = std::make_unique<TestEnv>();
    m_balata = producto(u"BAL-1"_s, u"Balata delantera"_s, 5, 185);
    m_filtro = producto(u"FIL-1"_s, u"Filtro de aceite"_s, 8, 95, u"Filtros"_s);
    m_bujia = producto(u"BUJ-1"_s, u"Bujía NGK"_s, 0, 60, QVariant());
    producto(u"BAL-2"_s, u"Balata delantera"_s, 2, 170); // same description: by id
}

void TestCatalogoRecarga::recargaIgualALecturaCompleta_data()
{
    QTest::addColumn<QString>("cambio");
    for (const QString &caso :
         {u"venta por el libro"_s, u"precio"_s, u"descripción que cambia el orden"_s, u"categoría nueva"_s, u"alta"_s,
          u"baja"_s, u"categoría de la tabla"_s, u"revertido"_s, u"varios a la vez"_s})
        QTest::newRow(caso.toUtf8().constData()) << caso;
}

void TestCatalogoRecarga::cambiar(const QString &caso)
{
    if (caso == u"venta por el libro"_s || caso == u"varios a la vez"_s) {
        db().transaction([&](Database &tx) {
            const Row balata = *LibroInventario::producto(tx, m_balata);
            LibroInventario::registrar(tx, m_balata, balata, -2, u"Venta"_s, u"VTA-1"_s, {},
                                       u"2025-03-09T10:30:00.000"_s);
        });
    }
    if (caso == u"precio"_s || caso == u"varios a la vez"_s)
        db().execute(u"UPDATE productos SET precio1 = 210, precio_publico = 210 WHERE id = ?"_s, {m_filtro});
    if (caso == u"descripción que cambia el orden"_s || caso == u"varios a la vez"_s)
        db().execute(u"UPDATE productos SET descripcion = 'Aceite 4T' WHERE id = ?"_s, {m_filtro});
    if (caso == u"categoría nueva"_s || caso == u"varios a la vez"_s)
        db().execute(u"UPDATE productos SET categoria = 'Eléctrico' WHERE id = ?"_s, {m_bujia});
    if (caso == u"alta"_s || caso == u"varios a la vez"_s)
        producto(u"CAD-1"_s, u"Cadena 428"_s, 3, 320);
    if (caso == u"baja"_s || caso == u"varios a la vez"_s)
        db().execute(u"DELETE FROM productos WHERE id = ?"_s, {m_bujia});
    if (caso == u"categoría de la tabla"_s)
        db().execute(u"INSERT INTO categorias (nombre) VALUES ('Cascos')"_s);
    if (caso == u"revertido"_s) {
        try {
            db().transaction([&](Database &tx) {
                tx.execute(u"UPDATE productos SET stock = 99 WHERE id = ?"_s, {m_bujia});
                throw Rechazo(u"no"_s);
            });
        } catch (const Rechazo &) {
        }
    }
}

void TestCatalogoRecarga::recargaIgualALecturaCompleta()
{
    QFETCH(QString, cambio);
    PosEstado estado;
    estado.cargar();
    cambiar(cambio);
    estado.cargar();
    QCOMPARE(vista(estado.catalogo()), vista(CatalogoPos::cargar(db())));
    // The keys follow the rows: the filter finds what a full read would.
    PosEstado completo;
    completo.cargar();
    for (const QString &texto : {u"balata"_s, u"aceite"_s, u"cadena"_s, u"bujia"_s, u"electrico"_s}) {
        estado.filtrar(texto);
        completo.filtrar(texto);
        QCOMPARE(estado.mostrados(), completo.mostrados());
    }
}

void TestCatalogoRecarga::sinCambiosNoLeeProductos()
{
    PosEstado estado;
    estado.cargar();
    // A full read would fail here; the reload reads no product.
    db().injectFailure(u"FROM productos"_s);
    estado.cargar();
    QCOMPARE(estado.catalogo().productos().size(), size_t(4));
    db().injectFailure({});
    const CambiosProductos::Marca marca = CambiosProductos::marcar(db());
    QCOMPARE(CambiosProductos::desde(db(), marca), std::optional<QList<qint64>>(QList<qint64>{}));
}

void TestCatalogoRecarga::otraConexionObligaALeerTodo()
{
    PosEstado estado;
    estado.cargar();
    const CambiosProductos::Marca marca = CambiosProductos::marcar(db());
    // An import or a restore writes through a connection of its own: no trigger of this
    // one sees it, so everything is read again.
    {
        QSqlDatabase otra = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"otra"_s);
        otra.setDatabaseName(DatabaseHelper::instance().databasePath());
        QVERIFY(otra.open());
        QVERIFY(QSqlQuery(otra).exec(u"UPDATE productos SET stock = 42 WHERE clave = 'FIL-1'"_s));
        otra.close();
    }
    QSqlDatabase::removeDatabase(u"otra"_s);
    QVERIFY(!CambiosProductos::desde(db(), marca));
    estado.cargar();
    QCOMPARE(vista(estado.catalogo()), vista(CatalogoPos::cargar(db())));
    QVERIFY(vista(estado.catalogo()).join(u";"_s).contains(u"|FIL-1|Filtro de aceite|Filtros|42|"_s));
}

void TestCatalogoRecarga::recargaFallidaNoCambiaNada()
{
    PosEstado estado;
    estado.cargar();
    const QStringList antes = vista(estado.catalogo());
    db().execute(u"UPDATE productos SET precio1 = 1 WHERE id = ?"_s, {m_balata});
    db().injectFailure(u"WHERE id IN"_s);
    QVERIFY_THROWS_EXCEPTION(DbError, estado.cargar());
    QCOMPARE(vista(estado.catalogo()), antes);
    // The change is still owed: the next reload brings it.
    estado.cargar();
    QCOMPARE(vista(estado.catalogo()), vista(CatalogoPos::cargar(db())));
}


void TestCatalogoRecarga::muchasRecargasSeguidas()
{
    // Each reload keeps the rows it read again beside the old ones, which it later packs
    // together: texts and keys must stay those of their rows through every reload.
    PosEstado estado;
    estado.cargar();
    for (int vuelta = 1; vuelta <= 40; ++vuelta) {
        const QString clave = u"BAL-R%1"_s.arg(vuelta);
        db().execute(u"UPDATE productos SET clave = ?, descripcion = ?, stock = ? WHERE id = ?"_s,
                     {clave, u"Balata %1 trasera"_s.arg(40 - vuelta, 2, 10, QLatin1Char('0')), vuelta, m_balata});
        if (vuelta % 7 == 0)
            producto(u"NUE-%1"_s.arg(vuelta), u"Nuevo %1"_s.arg(vuelta), 1, 10);
        estado.cargar();
        QCOMPARE(vista(estado.catalogo()), vista(CatalogoPos::cargar(db())));
        estado.filtrar(clave);
        QCOMPARE(estado.mostrados().size(), 1);
        QCOMPARE(estado.mostrado(0).id, m_balata);
        const std::optional<ProductoPos> enter = estado.productoParaEnter(clave.toLower());
        QVERIFY(enter);
        QCOMPARE(enter->stock, double(vuelta));
    }
}

QTEST_GUILESS_MAIN(TestCatalogoRecarga)
#include "test_catalogo_recarga.moc"
