/*
 * Exercises PosEstado, the state behind the point-of-sale screen, together with its catalogue, its
 * cart and the quotation or service order it may be opened with. Most tests follow one path: put
 * rows in the database, build a PosEstado, call cargar(), act on it, then compare what it exposes.
 * Nothing is visible in the state until cargar() has run, and rows changed afterwards show up only
 * after another cargar(). Prices and quantities go in as doubles, while totals come back as whole
 * centavos. The tests share one environment pointer, replaced around every test function and data
 * row, so rows written by one case do not reach the next.
 */
#include "database/clientes/clientes_db.h"
#include "database/database_helper.h"
#include "features/tienda_pos/services/pos_estado.h"
#include "support/test_env.h"
#include "tienda_pos/pos_prueba.h"
#include "utils/precio_venta.h"

#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {
using PosPrueba::db;
using PosPrueba::producto;

// Returns the new row's id, which the tests use as cliente_id. The phone is fixed, so
// clienteDelSelector() can expect 5512345678 back, and an empty QVariant as tipoPrecio stores
// NULL, meaning a customer with no price tier.
qint64 cliente(const QString &nombre, const QVariant &tipoPrecio, double descuento)
{
    return db().rawInsert(u"INSERT INTO clientes (nombre, telefono, tipo_precio, porcentaje_descuento, fecha_registro) "
                          "VALUES (?, '5512345678', ?, ?, '2025-01-01')"_s,
                          {nombre, tipoPrecio, descuento});
}

// A service order handed over to be charged: `anticipo` paid, the rest pending.
void orden(qint64 id, const QString &folio, double total, double anticipo)
{
    const qint64 clienteId = cliente(u"Dueño de la moto"_s, QVariant(), 0);
    // The balance is derived from the arguments so the three amounts agree: a total of 700 with
    // 100 paid leaves 600 in saldo_pendiente.
    db().rawInsert(u"INSERT INTO ordenes_servicio (id, folio, cliente_id, fecha_ingreso, estado, total, anticipo, "
                   "saldo_pendiente) VALUES (?, ?, ?, '2025-03-09T08:00:00.000', 'terminado', ?, ?, ?)"_s,
                   {id, folio, clienteId, total, anticipo, total - anticipo});
}

// Reads the products through mostrados(), after category and text filters, and keeps their order.
// Comparing the result therefore checks both which products are shown and their sequence.
QStringList claves(const PosEstado &estado)
{
    QStringList lista;
    for (int i = 0; i < estado.mostrados().size(); ++i)
        lista << estado.mostrado(i).clave;
    return lista;
}

// Builds a product row holding just the columns given, so a case can tell a column that is absent
// from one that is present but null.
Row fila(std::initializer_list<std::pair<QString, QVariant>> valores)
{
    Row r;
    for (const auto &[k, v] : valores)
        r.insert(k, v);
    return r;
}
} // namespace

// Qt Test runs the private slots in the order declared here. It treats init, cleanup and names
// ending in _data specially: a _data slot fills the table for the slot of the same name, which
// then runs once per row.
class TestPosEstado : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void precioMostrador_data();
    void precioMostrador();
    void precioDelCatalogoDistingueNuloDeCero();
    void catalogoEnOrdenDeDescripcion();
    void politicaDeStock_data();
    void politicaDeStock();
    void politicaDeStockDesdeLaConfiguracion_data();
    void politicaDeStockDesdeLaConfiguracion();

    void categorias();
    void categoriaQueDesapareceVuelveATodos();
    void filtroPorCategoria_data();
    void filtroPorCategoria();
    void filtroPorTexto_data();
    void filtroPorTexto();
    void reglaDeEnter_data();
    void reglaDeEnter();

    void vinculoCotizacion();
    void vinculoOrden_data();
    void vinculoOrden();
    void vinculoSeLeeSoloUnaVez();
    void vinculoConValorNoNumerico();
    void clienteDelVinculo_data();
    void clienteDelVinculo();
    void clienteDelVinculoQueYaNoExiste();
    void clienteDelSelector();
    void clienteConVinculoReprecia();
    void desvincular();

    void carritoAgregar();
    void carritoReglaDeStock_data();
    void carritoReglaDeStock();
    void carritoSumaEnCentavos();
    void textoCantidadYPorcentaje_data();
    void textoCantidadYPorcentaje();

    void fallaDeLecturaNoSeCalla_data();
    void fallaDeLecturaNoSeCalla();
    void fallaEnRecargaConservaLoAnterior();

private:
    // Owns the environment of the running case. Database access through db() belongs between
    // init() and cleanup(), while this is set.
    std::unique_ptr<TestEnv> m_env;
};

void TestPosEstado::init()
{
    // Releasing first matters because the assignment below would build the new environment before
    // destroying the old one, and two would be alive at once.
    m_env.reset();
    m_env = std::make_unique<TestEnv>();
}

void TestPosEstado::cleanup()
{
    m_env.reset();
}

// The rows spell out a fallback chain: preciodeventa if above zero, then precio1, then precio2,
// then precio3. A null precio1 is replaced by precio_publico and a null precio2 by precio_taller,
// but a stored 0 is not replaced and moves on to the next step.
void TestPosEstado::precioMostrador_data()
{
    QTest::addColumn<Row>("producto");
    QTest::addColumn<double>("precio");
    const QVariant nulo;
    QTest::newRow("preciodeventa") << fila({{u"preciodeventa"_s, 50}, {u"precio1"_s, 70}}) << 50.0;
    QTest::newRow("precio1 nulo toma precio_publico")
        << fila({{u"preciodeventa"_s, 0}, {u"precio1"_s, nulo}, {u"precio_publico"_s, 120}}) << 120.0;
    QTest::newRow("precio1 ausente toma precio_publico") << fila({{u"precio_publico"_s, 120}}) << 120.0;
    // The 0 in precio1 blocks precio_publico, and with no further prices the answer is 0, not 120.
    QTest::newRow("precio1 en 0 no toma precio_publico")
        << fila({{u"precio1"_s, 0}, {u"precio_publico"_s, 120}}) << 0.0;
    QTest::newRow("precio1 en 0 cae a precio3")
        << fila({{u"precio1"_s, 0}, {u"precio_publico"_s, 120}, {u"precio3"_s, 35}}) << 35.0;
    QTest::newRow("precio2 nulo toma precio_taller")
        << fila({{u"precio1"_s, 0}, {u"precio2"_s, nulo}, {u"precio_taller"_s, 80}}) << 80.0;
    QTest::newRow("precio2 en 0 no toma precio_taller")
        << fila({{u"precio1"_s, 0}, {u"precio2"_s, 0}, {u"precio_taller"_s, 80}, {u"precio3"_s, 30}}) << 30.0;
    // The last step has no check for being positive: -4.5 comes out unchanged, whereas the
    // negative preciodeventa in the next row is skipped.
    QTest::newRow("precio3 tal cual") << fila({{u"precio1"_s, 0}, {u"precio2"_s, 0}, {u"precio3"_s, -4.5}}) << -4.5;
    QTest::newRow("preciodeventa negativo se salta") << fila({{u"preciodeventa"_s, -1}, {u"precio1"_s, 10}}) << 10.0;
    QTest::newRow("sin precios") << Row{} << 0.0;
    QTest::newRow("todo nulo") << fila({{u"preciodeventa"_s, nulo}, {u"precio1"_s, nulo}, {u"precio3"_s, nulo}}) << 0.0;
}

void TestPosEstado::precioMostrador()
{
    QFETCH(Row, producto);
    QFETCH(double, precio);
    // The leading :: is required, since inside this class the plain name finds the test slot
    // instead of the function under test.
    QCOMPARE(::precioMostrador(producto), precio);
    // The catalogue reads the same rule as SQL: both must answer alike.
    const QStringList columnas{u"preciodeventa"_s, u"precio1"_s,       u"precio_publico"_s,
                               u"precio2"_s,       u"precio_taller"_s, u"precio3"_s};
    // A temporary table with just the six price columns lets the SQL expression run on exactly the
    // values of the row, without the real table's defaults or constraints. Creating it
    // unconditionally works because every data row starts with a new environment.
    db().execute(u"CREATE TEMP TABLE productos (preciodeventa REAL, precio1 REAL, precio_publico REAL, precio2 REAL, "
                 "precio_taller REAL, precio3 REAL)"_s);
    QVariantList valores;
    for (const QString &c : columnas)
        valores << producto.value(c);
    // The values are bound in the order of columnas, which must match the column order of the
    // table above. A column missing from the row yields an empty QVariant, so in SQL absent and
    // null are the same case.
    db().execute(u"INSERT INTO temp.productos VALUES (?, ?, ?, ?, ?, ?)"_s, valores);
    QCOMPARE(db().scalar(u"SELECT "_s + sqlPrecioMostrador() + u" FROM temp.productos"_s).toDouble(), precio);
}

void TestPosEstado::precioDelCatalogoDistingueNuloDeCero()
{
    // Checks the same chain through a real load. Product 1 has a null precio1 and takes
    // precio_publico, 120; product 2 has precio1 at 0 and goes down to precio3, 35; product 3 has
    // precio1 at 0 and a null precio2, so it takes precio_taller, 80.
    db().execute(
        u"INSERT INTO productos (id, clave, descripcion, precio_publico, precio1, precio2, precio3, preciodeventa) "
        "VALUES (1, 'A', 'a', 120, NULL, 0, 0, 0), (2, 'B', 'b', 120, 0, 0, 35, 0), "
        "(3, 'C', 'c', 120, 0, NULL, NULL, NULL)"_s);
    db().execute(u"UPDATE productos SET precio_taller = 80 WHERE id = 3"_s);
    PosEstado estado;
    estado.cargar();
    QCOMPARE(estado.catalogo().porId(1)->precio, 120.0);
    QCOMPARE(estado.catalogo().porId(2)->precio, 35.0);
    QCOMPARE(estado.catalogo().porId(3)->precio, 80.0);
}

void TestPosEstado::catalogoEnOrdenDeDescripcion()
{
    // SQLite's binary order: capitals first, accented letters after "z", equal texts by id.
    for (const QString &d : {u"balata"_s, u"Árbol de levas"_s, u"Zapata"_s, u"Balata"_s, u"balata"_s, u"aceite"_s})
        producto(u"K%1"_s.arg(db().scalar(u"SELECT count(*) FROM productos"_s).toInt()), d, 1, 1);
    PosEstado estado;
    estado.cargar();
    QStringList orden;
    for (const ProductoPos &p : estado.catalogo().productos())
        orden << p.descripcion + u'#' + p.clave;
    // The extra parentheses keep the commas inside the braces from being read as further macro
    // arguments.
    QCOMPARE(orden, (QStringList{u"Balata#K3"_s, u"Zapata#K2"_s, u"aceite#K5"_s, u"balata#K0"_s, u"balata#K4"_s,
                                 u"Árbol de levas#K1"_s}));
    QStringList sqlite;
    // Asking SQLite for the same order guards the hand-written list above: if the catalogue sorted
    // by locale or by UTF-16 rules that differ from the database, the two lists would part.
    db().leer(u"SELECT descripcion, clave FROM productos ORDER BY descripcion, id"_s, {},
              [&sqlite](const Fila &f) { sqlite << f.texto(0) + u'#' + f.texto(1); });
    QCOMPARE(orden, sqlite);
}

// Selling without stock is allowed just for a numeric or boolean value equal to one. The text "1",
// a null and the number 2 all leave the restriction on, so an unexpected value errs towards
// blocking.
void TestPosEstado::politicaDeStock_data()
{
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<bool>("libre");
    QTest::newRow("0") << QVariant(0) << false;
    QTest::newRow("1") << QVariant(1) << true;
    QTest::newRow("1 entero largo") << QVariant(qint64(1)) << true;
    QTest::newRow("1.0") << QVariant(1.0) << true;
    QTest::newRow("true") << QVariant(true) << true;
    QTest::newRow("false") << QVariant(false) << false;
    QTest::newRow("texto 1") << QVariant(u"1"_s) << false;
    QTest::newRow("nulo") << QVariant() << false;
    QTest::newRow("2") << QVariant(2) << false;
}

void TestPosEstado::politicaDeStock()
{
    QFETCH(QVariant, valor);
    QFETCH(bool, libre);
    QCOMPARE(PosEstado::politicaVentaSinStock(valor), libre);
}

void TestPosEstado::politicaDeStockDesdeLaConfiguracion_data()
{
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<bool>("libre");
    QTest::newRow("0") << QVariant(0) << false;
    QTest::newRow("1") << QVariant(1) << true;
    QTest::newRow("nulo") << QVariant() << false;
}

void TestPosEstado::politicaDeStockDesdeLaConfiguracion()
{
    QFETCH(QVariant, valor);
    QFETCH(bool, libre);
    // The UPDATE below changes only rows that already exist, so the configuration is requested
    // first and its result dropped.
    DatabaseHelper::instance().getConfiguracion();
    db().execute(u"UPDATE configuracion SET permitir_ventas_sin_stock = ?"_s, {valor});
    PosEstado estado;
    estado.cargar();
    QCOMPARE(estado.permitirVentaSinStock(), libre);
    producto(u"A"_s, u"Agotado"_s, 0, 10);
    // The product was inserted after the first load, so a second one is needed before porId(1) can
    // find it. With stock 0 it is blocked exactly when free selling is off.
    estado.cargar();
    QCOMPARE(estado.bloqueado(*estado.catalogo().porId(1)), !libre);
}

void TestPosEstado::categorias()
{
    // Leaves at most two of the names already in the table, so the expected list does not depend
    // on the rest. Motor has no product here, which shows that names from the table appear even
    // when unused.
    db().execute(u"DELETE FROM categorias WHERE nombre NOT IN ('Frenos', 'Motor')"_s);
    db().execute(u"INSERT INTO categorias (nombre) VALUES ('Accesorios '), ('null'), ('  ')"_s);
    producto(u"A"_s, u"a"_s, 1, 1, u"frenos"_s);
    producto(u"B"_s, u"b"_s, 1, 1, u"Frenos"_s);
    producto(u"C"_s, u"c"_s, 1, 1, u"null"_s);
    producto(u"D"_s, u"d"_s, 1, 1, u"NULL"_s);
    producto(u"E"_s, u"e"_s, 1, 1, u"   "_s);
    producto(u"F"_s, u"f"_s, 1, 1, QVariant());
    producto(u"G"_s, u"g"_s, 1, 1, u" Eléctrico "_s);
    producto(u"H"_s, u"h"_s, 1, 1, u"frenos"_s);
    PosEstado estado;
    estado.cargar();
    QCOMPARE(estado.categorias(),
             (QStringList{u"Todos"_s, u"Accesorios"_s, u"Eléctrico"_s, u"frenos"_s, u"Frenos"_s, u"Motor"_s}));
}

void TestPosEstado::categoriaQueDesapareceVuelveATodos()
{
    producto(u"A"_s, u"a"_s, 1, 1, u"Solo Hoy"_s);
    producto(u"B"_s, u"b"_s, 1, 1, u"Frenos"_s);
    PosEstado estado;
    estado.cargar();
    estado.seleccionarCategoria(u"Solo Hoy"_s);
    QCOMPARE(claves(estado), QStringList{u"A"_s});
    db().execute(u"DELETE FROM productos WHERE clave = 'A'"_s);
    estado.cargar();
    QCOMPARE(estado.categoriaSeleccionada(), u"Todos"_s);
    QCOMPARE(claves(estado), QStringList{u"B"_s});
}

void TestPosEstado::filtroPorCategoria_data()
{
    QTest::addColumn<QString>("categoria");
    QTest::addColumn<QStringList>("esperadas");
    QTest::newRow("Todos") << u"Todos"_s << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s};
    QTest::newRow("Frenos toma frenos") << u"Frenos"_s << QStringList{u"A"_s, u"B"_s};
    QTest::newRow("General toma sin categoria") << u"General"_s << QStringList{u"C"_s, u"E"_s};
    QTest::newRow("vacia solo bajo Todos") << u"Motor"_s << QStringList{};
}

void TestPosEstado::filtroPorCategoria()
{
    QFETCH(QString, categoria);
    QFETCH(QStringList, esperadas);
    producto(u"A"_s, u"a"_s, 1, 1, u"Frenos"_s);
    producto(u"B"_s, u"b"_s, 1, 1, u" frenos "_s);
    producto(u"C"_s, u"c"_s, 1, 1, QVariant());
    producto(u"D"_s, u"d"_s, 1, 1, u""_s);
    producto(u"E"_s, u"e"_s, 1, 1, u"General"_s);
    PosEstado estado;
    estado.cargar();
    estado.seleccionarCategoria(categoria);
    QCOMPARE(claves(estado), esperadas);
}

// Text is matched without regard to case or accents, against the compatibility column as well as
// key and description, and with the hyphen in a key ignored, so "bal1" finds BAL-1. Blank text
// filters nothing.
void TestPosEstado::filtroPorTexto_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("esperadas");
    QTest::newRow("vacio") << u""_s << QStringList{u"FT150"_s, u"BAL-1"_s, u"FIL-9"_s};
    QTest::newRow("solo blancos") << u"   "_s << QStringList{u"FT150"_s, u"BAL-1"_s, u"FIL-9"_s};
    QTest::newRow("acentos y mayusculas") << u"BALATA"_s << QStringList{u"BAL-1"_s};
    QTest::newRow("por compatibilidad") << u"italika"_s << QStringList{u"FT150"_s, u"BAL-1"_s};
    QTest::newRow("clave sin guion") << u"bal1"_s << QStringList{u"BAL-1"_s};
    QTest::newRow("nada") << u"zzz"_s << QStringList{};
}

void TestPosEstado::filtroPorTexto()
{
    QFETCH(QString, texto);
    QFETCH(QStringList, esperadas);
    db().execute(u"INSERT INTO productos (clave, descripcion, compatibilidad, precio_publico, stock) VALUES "
                 "('FT150', 'Acelerador', 'Italika FT150', 10, 1), ('BAL-1', 'Bálata delantera', 'Italika', 10, 1), "
                 "('FIL-9', 'Filtro de aire', 'Honda', 10, 1)"_s);
    PosEstado estado;
    estado.cargar();
    estado.filtrar(texto);
    QCOMPARE(claves(estado), esperadas);
}

// Enter adds the product whose key equals the typed text, ignoring case and blanks around the
// text. Failing that, it adds the one product left on screen, and with several or none left it
// adds nothing.
void TestPosEstado::reglaDeEnter_data()
{
    QTest::addColumn<QString>("categoria");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("agregada"); // empty: none
    // "ft150" leaves both FT150 and FT150-A on screen, yet the exact key decides.
    QTest::newRow("clave exacta gana aunque haya otras") << u"Todos"_s << u"ft150"_s << u"FT150"_s;
    QTest::newRow("clave con espacios alrededor del texto") << u"Todos"_s << u"  FT150 "_s << u"FT150"_s;
    QTest::newRow("dos coincidencias sin clave") << u"Todos"_s << u"italika"_s << u""_s;
    QTest::newRow("una sola restante") << u"Todos"_s << u"acelerador"_s << u"FT150-A"_s;
    // Blanks are trimmed from the typed text but not from the stored key, so neither " XR" nor "XR
    // " equals "xr". Two products remain and nothing is added.
    QTest::newRow("clave con blanco no coincide") << u"Todos"_s << u"xr"_s << u""_s;
    // FT150 exists under Frenos, but the search for an exact key stays within the selected
    // category.
    QTest::newRow("otra categoria no se busca") << u"Motor"_s << u"ft150"_s << u""_s;
    QTest::newRow("vacio") << u"Todos"_s << u"  "_s << u""_s;
    QTest::newRow("ninguna") << u"Todos"_s << u"7501234567890"_s << u""_s;
}

void TestPosEstado::reglaDeEnter()
{
    QFETCH(QString, categoria);
    QFETCH(QString, texto);
    QFETCH(QString, agregada);
    db().execute(u"INSERT INTO productos (clave, descripcion, compatibilidad, categoria, precio_publico, stock) VALUES "
                 "('FT150', 'Balata', 'Italika FT150', 'Frenos', 10, 1), "
                 "('FT150-A', 'Acelerador', 'Italika FT150', 'Frenos', 10, 1), "
                 "(' XR', 'Cadena', 'XR', 'Motor', 10, 1), ('XR ', 'Cadena larga', 'XR', 'Motor', 10, 1)"_s);
    PosEstado estado;
    estado.cargar();
    estado.seleccionarCategoria(categoria);
    estado.filtrar(texto);
    // The filter is applied first because the rule of the single remaining product depends on what
    // is shown. The raw text is passed again for the key comparison.
    const std::optional<ProductoPos> p = estado.productoParaEnter(texto);
    // An empty optional becomes a null QString, which compares equal to the empty string used in
    // the table for "none".
    QCOMPARE(p ? p->clave : QString(), agregada);
}

void TestPosEstado::vinculoCotizacion()
{
    const qint64 balata = producto(u"BAL-1"_s, u"Balata"_s, 4, 150);
    const qint64 aceite = producto(u"ACE-1"_s, u"Aceite 1L"_s, 20, 90);
    db().execute(u"UPDATE productos SET foto_url = 'local://fotos_productos/b.jpg' WHERE id = ?"_s, {balata});
    const Row encabezado{{u"id"_s, 7},
                         {u"folio"_s, u"COT-0007"_s},
                         {u"cliente_nombre"_s, u"Ana Pérez"_s},
                         {u"cliente_telefono"_s, u"5511112222"_s}};
    // Six lines cover the ways a document line can be filled in: a catalogue product with its own
    // price, a fractional quantity, a missing description, a service without quantity, a product
    // id not in the catalogue, and a service that carries such an id.
    const Rows lineas{
        {{u"cotizacion_id"_s, 7},
         {u"producto_id"_s, balata},
         {u"descripcion"_s, u"Balata"_s},
         {u"cantidad"_s, 2.0},
         {u"precio_unitario"_s, 140.0},
         {u"tipo"_s, u"refaccion"_s}},
        {{u"cotizacion_id"_s, 7},
         {u"producto_id"_s, aceite},
         {u"descripcion"_s, u"Aceite"_s},
         {u"cantidad"_s, 2.7},
         {u"precio_unitario"_s, 90.0}},
        {{u"cotizacion_id"_s, 7}, {u"producto_id"_s, aceite}, {u"cantidad"_s, 0.5}, {u"precio_unitario"_s, 90.0}},
        {{u"cotizacion_id"_s, 7},
         {u"descripcion"_s, u"Mano de obra"_s},
         {u"tipo"_s, u"MANO_OBRA"_s},
         {u"precio_unitario"_s, 300.0}},
        {{u"cotizacion_id"_s, 7},
         {u"producto_id"_s, 999},
         {u"descripcion"_s, u"Borrado"_s},
         {u"cantidad"_s, 1},
         {u"precio_unitario"_s, 55.5}},
        {{u"cotizacion_id"_s, 7}, {u"tipo"_s, u"servicio"_s}, {u"producto_id"_s, 999}, {u"precio_unitario"_s, 10}},
    };
    PosEstado estado(encabezado, lineas);
    estado.cargar();
    QVERIFY(estado.vinculo());
    const VinculoPos &v = *estado.vinculo();
    QCOMPARE(v.tipo, VinculoPos::Tipo::Cotizacion);
    QCOMPARE(v.etiqueta(), u"Cotización Vinculada:"_s);
    QCOMPARE(v.cotizacionId(), std::optional<qint64>(7));
    QCOMPARE(v.ordenId(), std::nullopt);
    QCOMPARE(v.folio, std::optional<QString>(u"COT-0007"_s));
    QCOMPARE(estado.clienteNombre(), std::optional<QString>(u"Ana Pérez"_s));
    QCOMPARE(estado.clienteTelefono(), std::optional<QString>(u"5511112222"_s));
    // The header gives a name and phone but no cliente_id, so the sale shows the customer's data
    // without being tied to a customer record.
    QCOMPARE(estado.clienteId(), std::nullopt);

    const QList<PosItem> &items = estado.carrito().lineas();
    QCOMPARE(items.size(), 6);
    QCOMPARE(items[0].clave, u"BAL-1"_s);
    QCOMPARE(items[0].precio, 140.0); // the document's price, not the catalogue's
    QCOMPARE(items[0].stock, 4.0);
    QCOMPARE(items[0].foto, std::optional<QString>(u"local://fotos_productos/b.jpg"_s));
    QCOMPARE(items[1].cantidad, 2.7);
    QCOMPARE(items[2].cantidad, 0.5);
    // A line without description gets this text, even though its product exists and has a
    // description of its own in the catalogue.
    QCOMPARE(items[2].descripcion, u"Partida"_s);
    // A missing quantity counts as 1. The type is compared ignoring case: "MANO_OBRA" here and
    // "servicio" in the last line both make a service, with key SRV-MO.
    QCOMPARE(items[3].cantidad, 1.0);
    QVERIFY(items[3].esServicio);
    QCOMPARE(items[3].clave, u"SRV-MO"_s);
    QCOMPARE(items[3].stock, 9999.0);
    QCOMPARE(items[3].idProducto, 0);
    // The product is not in the catalogue, so key and stock are filled in with fixed values while
    // the id 999 from the document is kept.
    QCOMPARE(items[4].clave, u"COT-ITEM"_s);
    QCOMPARE(items[4].idProducto, 999);
    QCOMPARE(items[4].stock, 9999.0);
    QCOMPARE(items[4].foto, std::nullopt);
    // Being a service takes precedence over the product id: this line also carries 999 but does
    // not become COT-ITEM.
    QCOMPARE(items[5].clave, u"SRV-MO"_s);
    for (const PosItem &item : items)
        QVERIFY(!item.descontadoInventario);
    // Half a litre is charged as half a litre: 2×140 + 2.7×90 + 0.5×90 + 300 + 55.50 + 10.
    QCOMPARE(estado.totales().subtotal, qint64(28000 + 24300 + 4500 + 30000 + 5550 + 1000));
    QCOMPARE(estado.totales().articulos, 2 + 2.7 + 0.5 + 1 + 1 + 1);
}

// There are two ways to recognise an order: the type key in the header, or an orden_id on its
// lines. The second row has no type in the header, so it depends on the lines alone.
void TestPosEstado::vinculoOrden_data()
{
    QTest::addColumn<Row>("encabezado");
    QTest::addColumn<bool>("marcaEnLineas");
    const Row base{{u"id"_s, 12}, {u"folio"_s, u"OT-0012"_s}, {u"cliente_nombre"_s, u"Luis"_s}};
    Row declarado = base;
    declarado.insert(VinculoPos::kClaveTipo, VinculoPos::kTipoOrden);
    QTest::newRow("declarada en el encabezado") << declarado << false;
    QTest::newRow("por la columna de sus partidas") << base << true;
}

void TestPosEstado::vinculoOrden()
{
    QFETCH(Row, encabezado);
    QFETCH(bool, marcaEnLineas);
    const qint64 balata = producto(u"BAL-1"_s, u"Balata"_s, 4, 150);
    // The first two lines differ just in descontado_inventario. The flag must be carried line by
    // line, since it tells which pieces have already been taken out of stock.
    Rows lineas{
        {{u"producto_id"_s, balata}, {u"cantidad"_s, 1}, {u"precio_unitario"_s, 150}, {u"descontado_inventario"_s, 1}},
        {{u"producto_id"_s, balata}, {u"cantidad"_s, 1}, {u"precio_unitario"_s, 150}, {u"descontado_inventario"_s, 0}},
        {{u"tipo"_s, u"mano_obra"_s}, {u"descripcion"_s, u"Afinación"_s}, {u"precio_unitario"_s, 400}}};
    if (marcaEnLineas) {
        for (Row &l : lineas)
            l.insert(u"orden_id"_s, 12);
    }
    // The header carries no deposit, so the 100 can only come from this row, found by the header's
    // id 12.
    orden(12, u"OT-0012"_s, 700, 100);
    PosEstado estado(encabezado, lineas);
    estado.cargar();
    const VinculoPos &v = *estado.vinculo();
    QCOMPARE(v.tipo, VinculoPos::Tipo::OrdenServicio);
    QCOMPARE(v.etiqueta(), u"Orden Vinculada:"_s);
    QCOMPARE(v.ordenId(), std::optional<qint64>(12));
    QCOMPARE(v.cotizacionId(), std::nullopt);
    const QList<PosItem> &items = estado.carrito().lineas();
    QVERIFY(items[0].descontadoInventario);
    QVERIFY(!items[1].descontadoInventario);
    QCOMPARE(items[2].clave, u"SRV-MO"_s);
    // The order's balance is what is charged: its 700 less the 100 paid at intake.
    QCOMPARE(estado.anticipoOrden(), qint64(10000));
    // The lines add up to 150 + 150 + 400 = 700, and with the deposit of 100 taken off, 600.00
    // remains, that is 60000 centavos.
    QCOMPARE(estado.totales().total, qint64(60000));
}

// The linked document is consumed by the first successful load. Were it read again on each
// cargar(), a refresh would bring back a link and lines the cashier had already removed.
void TestPosEstado::vinculoSeLeeSoloUnaVez()
{
    const Row encabezado{{u"id"_s, 1}, {u"folio"_s, u"COT-0001"_s}};
    PosEstado estado(encabezado, {{{u"descripcion"_s, u"Servicio"_s}, {u"tipo"_s, u"servicio"_s}}});
    estado.cargar();
    estado.desvincular();
    estado.carrito().vaciar();
    estado.cargar();
    QVERIFY(!estado.vinculo());
    QVERIFY(estado.carrito().vacio());
}

void TestPosEstado::vinculoConValorNoNumerico()
{
    PosEstado estado({{u"id"_s, 1}, {u"folio"_s, u"COT-1"_s}}, {{{u"cantidad"_s, u"dos"_s}}});
    try {
        estado.cargar();
        // Reached only if cargar() accepts the text "dos". An exception of another type is not
        // caught below and also fails the test.
        QFAIL("a quantity that is not a number was read");
    } catch (const Rechazo &e) {
        QCOMPARE(e.message(), u"El documento vinculado trae un valor que no es un número en \"cantidad\"."_s);
    }
    // A rejected document leaves the state as before the first load: still loading, with no link
    // and no half-filled cart.
    QVERIFY(estado.cargando());
    QVERIFY(!estado.vinculo());
    QVERIFY(estado.carrito().vacio());
}

// The customer has a 10 percent discount in every row, but it applies only at the first tier.
// "taller" and "precio2" lead to precio2, "mayoreo" and "precio3" to precio3, ignoring case, both
// with discount 0; a null or unknown type falls back to precio1.
void TestPosEstado::clienteDelVinculo_data()
{
    QTest::addColumn<QVariant>("tipoPrecio");
    QTest::addColumn<QString>("tarifa");
    QTest::addColumn<double>("descuento");
    QTest::newRow("sin tipo") << QVariant() << u"precio1"_s << 10.0;
    QTest::newRow("precio1") << QVariant(u"precio1"_s) << u"precio1"_s << 10.0;
    QTest::newRow("taller") << QVariant(u"taller"_s) << u"precio2"_s << 0.0;
    QTest::newRow("PRECIO2") << QVariant(u"PRECIO2"_s) << u"precio2"_s << 0.0;
    QTest::newRow("mayoreo") << QVariant(u"Mayoreo"_s) << u"precio3"_s << 0.0;
    QTest::newRow("precio3") << QVariant(u"precio3"_s) << u"precio3"_s << 0.0;
    QTest::newRow("otro") << QVariant(u"vip"_s) << u"precio1"_s << 10.0;
}

void TestPosEstado::clienteDelVinculo()
{
    QFETCH(QVariant, tipoPrecio);
    QFETCH(QString, tarifa);
    QFETCH(double, descuento);
    const qint64 id = cliente(u"Ana"_s, tipoPrecio, 10);
    // The id arrives as a double with a fraction, so an id of 1 would come in as 1.4 and must
    // still be read as 1.
    PosEstado estado({{u"id"_s, 3}, {u"folio"_s, u"COT-3"_s}, {u"cliente_id"_s, double(id) + 0.4}}, {});
    estado.cargar();
    QCOMPARE(estado.clienteId(), std::optional<qint64>(id));
    QVERIFY(estado.clienteSeleccionado());
    QCOMPARE(rowText(*estado.clienteSeleccionado(), u"nombre"_s), u"Ana"_s);
    QCOMPARE(estado.tarifa(), tarifa);
    QCOMPARE(estado.descuentoPorcentaje(), descuento);

    // The same customer picked from the list: the first tier and the discount, whatever its own tier.
    estado.seleccionarCliente(*DatabaseHelper::instance().clientes().getClienteById(id));
    QCOMPARE(estado.tarifa(), u"precio1"_s);
    QCOMPARE(estado.descuentoPorcentaje(), 10.0);
}

void TestPosEstado::clienteDelVinculoQueYaNoExiste()
{
    const qint64 id = cliente(u"Ana"_s, u"precio1"_s, 10);
    // The row stays in the table but is marked deleted, so the lookup finds no customer. The id,
    // name and phone from the header are kept, while the price falls to the first tier with no
    // discount, because those come from the customer record.
    db().execute(u"UPDATE clientes SET is_deleted = 1 WHERE id = ?"_s, {id});
    PosEstado estado({{u"id"_s, 3},
                      {u"folio"_s, u"COT-3"_s},
                      {u"cliente_id"_s, id},
                      {u"cliente_nombre"_s, u"Ana del encabezado"_s},
                      {u"cliente_telefono"_s, u"551"_s}},
                     {});
    estado.cargar();
    QCOMPARE(estado.clienteId(), std::optional<qint64>(id));
    QCOMPARE(estado.clienteNombre(), std::optional<QString>(u"Ana del encabezado"_s));
    QCOMPARE(estado.clienteTelefono(), std::optional<QString>(u"551"_s));
    QVERIFY(!estado.clienteSeleccionado());
    QCOMPARE(estado.tarifa(), u"precio1"_s);
    QCOMPARE(estado.descuentoPorcentaje(), 0.0);
}

void TestPosEstado::clienteDelSelector()
{
    PosEstado estado;
    estado.cargar();
    const qint64 id = cliente(u"Ana Pérez"_s, u"mayoreo"_s, 7.5);
    const Row fila = *DatabaseHelper::instance().clientes().getClienteById(id);
    // The message rounds 7.5 to a whole 8, but the discount applied remains 7.5, as checked below.
    // The "mayoreo" tier is ignored for a customer picked this way.
    QCOMPARE(estado.seleccionarCliente(fila), u"Cliente \"Ana Pérez\" seleccionado (8% desc)."_s);
    QCOMPARE(estado.clienteId(), std::optional<qint64>(id));
    QCOMPARE(estado.clienteTelefono(), std::optional<QString>(u"5512345678"_s));
    QCOMPARE(estado.tarifa(), u"precio1"_s);
    QCOMPARE(estado.descuentoPorcentaje(), 7.5);

    const qint64 sinDescuento = cliente(u"Luis"_s, QVariant(), 0);
    QCOMPARE(estado.seleccionarCliente(*DatabaseHelper::instance().clientes().getClienteById(sinDescuento)),
             u"Cliente \"Luis\" seleccionado."_s);

    // Passing no customer is how the sale goes back to the general public: id, name, selected row
    // and discount are all cleared together.
    QCOMPARE(estado.seleccionarCliente(std::nullopt), u"Cliente restablecido a Público General."_s);
    QCOMPARE(estado.clienteId(), std::nullopt);
    QCOMPARE(estado.clienteNombre(), std::nullopt);
    QVERIFY(!estado.clienteSeleccionado());
    QCOMPARE(estado.descuentoPorcentaje(), 0.0);
}

void TestPosEstado::clienteConVinculoReprecia()
{
    const qint64 balata = producto(u"BAL-1"_s, u"Balata"_s, 4, 150);
    PosEstado estado({{u"id"_s, 7}, {u"folio"_s, u"COT-7"_s}},
                     {{{u"producto_id"_s, balata}, {u"precio_unitario"_s, 120}},
                      {{u"tipo"_s, u"mano_obra"_s}, {u"precio_unitario"_s, 300}},
                      {{u"producto_id"_s, 999}, {u"precio_unitario"_s, 55}}});
    estado.cargar();
    QCOMPARE(estado.carrito().lineas()[0].precio, 120.0);
    // This row was not inserted in the database: the selection works from the values it is given.
    // Having no discount column, it also covers a sparse row.
    estado.seleccionarCliente(Row{{u"id"_s, 5}, {u"nombre"_s, u"Ana"_s}});
    QVERIFY(estado.vinculo());
    // Choosing a customer replaces the document's 120 with the catalogue's 150 but keeps the link.
    // The service and the line for product 999 have no catalogue price to take, so they stay at
    // 300 and 55.
    QCOMPARE(estado.carrito().lineas()[0].precio, 150.0);
    QCOMPARE(estado.carrito().lineas()[1].precio, 300.0);
    QCOMPARE(estado.carrito().lineas()[2].precio, 55.0);
}

void TestPosEstado::desvincular()
{
    const qint64 balata = producto(u"BAL-1"_s, u"Balata"_s, 4, 150);
    const qint64 id = cliente(u"Ana"_s, u"precio1"_s, 10);
    PosEstado estado({{u"id"_s, 7}, {u"folio"_s, u"COT-7"_s}, {u"cliente_id"_s, id}, {u"cliente_nombre"_s, u"Ana"_s}},
                     {{{u"producto_id"_s, balata}, {u"precio_unitario"_s, 120}},
                      {{u"tipo"_s, u"servicio"_s}, {u"precio_unitario"_s, 300}}});
    estado.cargar();
    QCOMPARE(estado.descuentoPorcentaje(), 10.0);
    // Unlinking drops the customer and the discount that came with the document but keeps its
    // lines as an ordinary sale. The product goes from the agreed 120 to the catalogue's 150, and
    // the service keeps 300.
    estado.desvincular();
    QVERIFY(!estado.vinculo());
    QCOMPARE(estado.clienteId(), std::nullopt);
    QCOMPARE(estado.clienteNombre(), std::nullopt);
    QVERIFY(!estado.clienteSeleccionado());
    QCOMPARE(estado.descuentoPorcentaje(), 0.0);
    QCOMPARE(estado.carrito().lineas().size(), 2);
    QCOMPARE(estado.carrito().lineas()[0].precio, 150.0);
    QCOMPARE(estado.carrito().lineas()[1].precio, 300.0);
}

void TestPosEstado::carritoAgregar()
{
    producto(u"BAL-1"_s, u"Balata"_s, 5, 150);
    PosEstado estado;
    estado.cargar();
    const ProductoPos balata = *estado.catalogo().porId(1);
    QCOMPARE(estado.agregarAlCarrito(balata).resultado, CarritoPos::Resultado::Agregado);
    db().execute(u"UPDATE productos SET precio1 = 200"_s);
    // Reloading refreshes the catalogue and leaves the cart alone. Adding the same product again
    // then raises the quantity of the existing line to 2 instead of opening a second one.
    estado.cargar();
    QCOMPARE(estado.agregarAlCarrito(*estado.catalogo().porId(1)).resultado, CarritoPos::Resultado::Agregado);
    QCOMPARE(estado.carrito().lineas().size(), 1);
    QCOMPARE(estado.carrito().lineas()[0].cantidad, 2.0);
    QCOMPARE(estado.carrito().lineas()[0].precio, 150.0); // kept until a re-pricing runs
    QCOMPARE(estado.carrito().lineas()[0].clave, u"BAL-1"_s);
    QVERIFY(!estado.carrito().lineas()[0].esServicio);
}

// With the restriction on, the first piece needs stock above zero, and each later one needs the
// new quantity to fit. With 2.5 in stock, pieces one and two enter and the third is refused, since
// 3 exceeds 2.5.
void TestPosEstado::carritoReglaDeStock_data()
{
    QTest::addColumn<bool>("libre");
    QTest::addColumn<double>("stock");
    QTest::addColumn<int>("aceptadas");
    QTest::addColumn<QString>("rechazo");
    QTest::newRow("agotado") << false << 0.0 << 0
                             << u"⛔ Stock agotado (0 pzas) de \"Balata\". La regla de configuración impide vender "
                                "sin existencias."_s;
    QTest::newRow("negativo") << false << -1.0 << 0
                              << u"⛔ Stock agotado (0 pzas) de \"Balata\". La regla de configuración impide vender "
                                 "sin existencias."_s;
    QTest::newRow("tres") << false << 3.0 << 3
                          << u"⛔ Existencias insuficientes. Solo hay 3 pzas disponibles en almacén de \"Balata\"."_s;
    QTest::newRow("dos y medio")
        << false << 2.5 << 2 << u"⛔ Existencias insuficientes. Solo hay 2 pzas disponibles en almacén de \"Balata\"."_s;
    // Half a piece is above zero, so the first one is accepted, and the second is refused. The
    // message shows the stock as a whole number, here 0, just as 2.5 appears as 2 and -1 as 0.
    QTest::newRow("medio") << false << 0.5 << 1
                           << u"⛔ Existencias insuficientes. Solo hay 0 pzas disponibles en almacén de \"Balata\"."_s;
    QTest::newRow("venta libre") << true << 0.0 << 6 << QString();
}

void TestPosEstado::carritoReglaDeStock()
{
    QFETCH(bool, libre);
    QFETCH(double, stock);
    QFETCH(int, aceptadas);
    QFETCH(QString, rechazo);
    DatabaseHelper::instance().getConfiguracion();
    db().execute(u"UPDATE configuracion SET permitir_ventas_sin_stock = ?"_s, {libre ? 1 : 0});
    producto(u"BAL-1"_s, u"Balata"_s, stock, 150);
    PosEstado estado;
    estado.cargar();
    const ProductoPos balata = *estado.catalogo().porId(1);
    for (int i = 0; i < aceptadas; ++i)
        QCOMPARE(estado.agregarAlCarrito(balata).resultado, CarritoPos::Resultado::Agregado);
    // An empty text marks the row where free selling is on; there the six additions with stock 0
    // are the whole check.
    if (!rechazo.isEmpty()) {
        const CarritoPos::Agregar r = estado.agregarAlCarrito(balata);
        QVERIFY(r.resultado != CarritoPos::Resultado::Agregado);
        QCOMPARE(r.mensaje, rechazo);
    }
    QCOMPARE(estado.totales().articulos, double(aceptadas));
}

void TestPosEstado::carritoSumaEnCentavos()
{
    CarritoPos carrito;
    PosItem a;
    a.precio = 0.1;
    a.cantidad = 3;
    PosItem b;
    b.precio = 33.335;
    b.cantidad = 1;
    carrito.reemplazar({a, b});
    // 0.1 × 3 is not exactly 0.3 in binary, yet it must give 30 centavos, and 33.335 rounds up to
    // 3334. Together they make 3364.
    QCOMPARE(carrito.totales(0).subtotal, qint64(30 + 3334));
    // 12.5 percent of 3364 centavos is 420.5, which rounds up to 421. The total is found by
    // subtracting that rounded discount, giving 2943, so the figures always add up on the ticket.
    QCOMPARE(carrito.totales(12.5).descuento, qint64(421)); // 33.64 × 12.5 % = 4.205
    QCOMPARE(carrito.totales(12.5).total, qint64(3364 - 421));
    QCOMPARE(carrito.totales(100).total, qint64(0));
}

void TestPosEstado::textoCantidadYPorcentaje_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("cantidad");
    QTest::addColumn<QString>("porcentaje");
    QTest::newRow("entero") << 10.0 << u"10"_s << u"10"_s;
    QTest::newRow("medio") << 7.5 << u"7.5"_s << u"7.5"_s;
    QTest::newRow("litros") << 2.7 << u"2.7"_s << u"2.7"_s;
    QTest::newRow("cero") << 0.0 << u"0"_s << u"0"_s;
    QTest::newRow("tres decimales") << 0.125 << u"0.125"_s << u"0.1"_s;
}

void TestPosEstado::textoCantidadYPorcentaje()
{
    QFETCH(double, valor);
    QFETCH(QString, cantidad);
    QFETCH(QString, porcentaje);
    QCOMPARE(CarritoPos::textoCantidad(valor), cantidad);
    QCOMPARE(PosEstado::textoPorcentaje(valor), porcentaje);
}

// Each fragment is matched against the SQL text, which picks the read that fails: products,
// categories, or the customer named by the linked document.
void TestPosEstado::fallaDeLecturaNoSeCalla_data()
{
    QTest::addColumn<QString>("fragmento");
    QTest::newRow("productos") << u"FROM productos"_s;
    // The chips of a failed read would silently lose the table's names.
    QTest::newRow("categorias") << u"FROM categorias"_s;
    QTest::newRow("cliente del vinculo") << u"FROM clientes"_s;
}

void TestPosEstado::fallaDeLecturaNoSeCalla()
{
    QFETCH(QString, fragmento);
    producto(u"BAL-1"_s, u"Balata"_s, 4, 150);
    const qint64 id = cliente(u"Ana"_s, u"precio1"_s, 10);
    PosEstado estado({{u"id"_s, 1}, {u"folio"_s, u"COT-1"_s}, {u"cliente_id"_s, id}}, {{{u"producto_id"_s, 1}}});
    // Set after the inserts and right before cargar(), so that the load is what meets it. It acts
    // once, which is why the second cargar() succeeds without clearing anything.
    db().injectFailure(fragmento);
    QVERIFY_THROWS_EXCEPTION(DbError, estado.cargar());
    QVERIFY(estado.cargando());
    QVERIFY(!estado.vinculo());
    QVERIFY(estado.carrito().vacio());
    // Holds even when the read that fails is a later one, such as the customer's. The load must
    // therefore gather everything first and publish it in one go, or the catalogue would be left
    // filled here.
    QVERIFY(estado.catalogo().productos().empty());
    // The next attempt reads the link as a first load would.
    estado.cargar();
    QVERIFY(estado.vinculo());
    QCOMPARE(estado.carrito().lineas().size(), 1);
    // The customer's discount is present after the retry, so the failed attempt did not use up the
    // linked document.
    QCOMPARE(estado.descuentoPorcentaje(), 10.0);
}

void TestPosEstado::fallaEnRecargaConservaLoAnterior()
{
    producto(u"BAL-1"_s, u"Balata"_s, 4, 150);
    PosEstado estado;
    estado.cargar();
    estado.filtrar(u"bal"_s);
    db().execute(u"UPDATE productos SET precio1 = 200, precio_publico = 200"_s);
    producto(u"BAL-2"_s, u"Balata trasera"_s, 4, 150);
    // Products are changed and the failure is placed on the categories, so a load that stored its
    // new products early would show two of them, or the price 200.
    db().injectFailure(u"FROM categorias"_s);
    QVERIFY_THROWS_EXCEPTION(DbError, estado.cargar());
    // After one successful load a failed refresh does not return to the loading state. The earlier
    // catalogue, its price of 150 and the "bal" filter all stay usable.
    QVERIFY(!estado.cargando());
    QCOMPARE(estado.catalogo().productos().size(), size_t(1));
    QCOMPARE(estado.catalogo().porId(1)->precio, 150.0);
    QCOMPARE(claves(estado), QStringList{u"BAL-1"_s});
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestPosEstado)
#include "test_pos_estado.moc"
