// The goods reception's store: what its screen loads (catalogue, suppliers, totals), the
// in-memory matching, the suppliers, and the reception applied in one transaction.
#include "database/catalogo/catalogo_db.h"
#include "database/database_helper.h"
#include "database/importacion/importacion_db.h"
#include "database/inventario/libro_inventario.h"
#include "support/test_env.h"
#include "utils/clock.h"

#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {
// Looked up through the singleton on each call instead of being kept, so no reference is carried
// over from one test's TestEnv to the next.
Database &db()
{
    return DatabaseHelper::instance().database();
}

ImportacionDb &importacion()
{
    return DatabaseHelper::instance().importacion();
}

// A product as stored; an invalid value in `columnas` is stored as NULL.
qint64 producto(const QString &clave, const QString &descripcion, const QVariantMap &columnas = {})
{
    // The price is only a default: an entry for the same column in `columnas` replaces it, as
    // interruptorDeCosto does with 60 and 15.
    Row fila{{u"clave"_s, clave}, {u"descripcion"_s, descripcion}, {u"precio_publico"_s, 10.0}};
    for (auto it = columnas.cbegin(); it != columnas.cend(); ++it)
        fila.insert(it.key(), it.value().isValid() ? it.value() : QVariant(QMetaType::fromType<double>()));
    return db().insert(u"productos"_s, fila);
}

// An unknown id gives an empty Row, because value_or supplies one in place of the missing
// optional.
Row fila(qint64 id)
{
    return DatabaseHelper::instance().catalogo().getProductoById(id).value_or(Row{});
}

// Ordered by id so that positions follow the order of insertion; the tests rely on it when they
// read filas[0], at(1) or constLast().
Rows libro()
{
    return db().rawQuery(u"SELECT * FROM inventario_movimientos ORDER BY id"_s);
}

// The table name is joined into the SQL because an identifier cannot be a bound parameter; pass
// literals only.
int cuenta(const QString &tabla)
{
    return db().scalar(u"SELECT COUNT(*) FROM "_s + tabla).toInt();
}

// Copies the product's code and description as they are now, so build the line while the product
// still exists. The stock is not carried in the line: the reception has to read it when it is
// applied.
LineaRecepcion linea(qint64 id, double cantidad, double costo)
{
    const Row p = fila(id);
    return {id, rowText(p, u"clave"_s), rowText(p, u"descripcion"_s), cantidad, costo};
}

// Positions are indexes into the catalogue that returned them, so both arguments must belong
// together. The order is kept, which lets a test check sorting and matching in one comparison.
QStringList claves(const CatalogoRecepcion &catalogo, const std::vector<size_t> &posiciones)
{
    QStringList out;
    for (size_t i : posiciones)
        out << catalogo.producto(i).clave;
    return out;
}
} // namespace

// Qt Test runs the private slots as tests, with init() before and cleanup() after each one, and
// again for each data row. Rows of a data-driven test therefore don't see each other's products or
// movements.
class TestRecepcionDatos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_env = std::make_unique<TestEnv>(); }
    // Destroys the environment before the next init() builds another. Without it, make_unique
    // would construct the new one while the old was still alive, since the assignment drops the
    // old object last.
    void cleanup() { m_env.reset(); }

    void totalesDelAlmacen();
    void proveedoresEnOrdenSinBlancos();
    void catalogoEnOrdenDeLaTienda();
    // A slot ending in _data is not a test of its own: it fills the table from which the slot of
    // the same name runs once per row.
    void exacto_data();
    void exacto();
    void exactoGanaElPrimeroPorDescripcion();
    void buscarConLimite();
    void proveedorNuevo();

    void filaExactaDelLibro_data();
    void filaExactaDelLibro();
    void folioGeneradoYEscrito();
    void interruptorDeCosto_data();
    void interruptorDeCosto();
    void cantidadCeroRechazada();
    void productoBorradoDetiene();
    void proveedorAntesYDespuesDeUnFallo();
    void falloEnCadaSentencia_data();
    void falloEnCadaSentencia();
    void ventaEntreAgregarYAplicar();
    void mismoProductoEnDosLineas();

private:
    std::unique_ptr<TestEnv> m_env;
};

void TestRecepcionDatos::totalesDelAlmacen()
{
    // 10 + 2.5 - 3 pieces; 10·100 + 2.5·20 - 3·10 = 1,020; a NULL cost or stock adds no value.
    producto(u"A"_s, u"Uno"_s, {{u"stock"_s, 10.0}, {u"costo"_s, 100.0}});
    producto(u"B"_s, u"Dos"_s, {{u"stock"_s, 2.5}, {u"costo"_s, 20.0}});
    producto(u"C"_s, u"Tres"_s, {{u"stock"_s, -3.0}, {u"costo"_s, 10.0}});
    // The two totals treat NULL separately. D's 4 pieces count although its cost is missing: 10 +
    // 2.5 - 3 + 4 = 13.5, while the investment stays at 1,020.
    producto(u"D"_s, u"Cuatro"_s, {{u"stock"_s, 4.0}, {u"costo"_s, QVariant()}});
    producto(u"E"_s, u"Cinco"_s, {{u"stock"_s, QVariant()}, {u"costo"_s, 50.0}});
    const TotalesAlmacen t = importacion().getTotalesAlmacen();
    QCOMPARE(t.piezas, 13.5);
    QCOMPARE(t.inversion, 1020.0);

    // An empty catalogue reads 0, not a failure.
    db().execute(u"DELETE FROM productos"_s);
    // SQL's SUM over no rows is NULL, not 0, so this fails if the totals query or its reader stops
    // turning that into a number.
    const TotalesAlmacen vacio = importacion().getTotalesAlmacen();
    QCOMPARE(vacio.piezas, 0.0);
    QCOMPARE(vacio.inversion, 0.0);

    // Armed with a fragment of SQL: a statement containing that text fails. The totals are part of
    // what cargarRecepcion loads, and their error must reach the caller instead of showing as
    // zeros.
    db().injectFailure(u"SUM(stock"_s);
    QVERIFY_THROWS_EXCEPTION(DbError, importacion().cargarRecepcion());
}

void TestRecepcionDatos::proveedoresEnOrdenSinBlancos()
{
    // Inserted directly because guardarProveedor trims names and refuses blank ones, so it could
    // not produce the untrimmed and blank rows this test needs.
    for (const QString &nombre : {u"alfa"_s, u"Zeta"_s, u"   "_s, u" Mayorista"_s, u"Ágil"_s})
        db().rawInsert(u"INSERT INTO proveedores (nombre) VALUES (?)"_s, {nombre});
    // Character-code order (capitals before small letters, accented letters after both),
    // untrimmed, the blank name left out; the seeded counter supplier among them.
    QCOMPARE(importacion().getProveedores(),
             (QStringList{u" Mayorista"_s, u"Distribuidor Local / Mostrador"_s, u"Zeta"_s, u"alfa"_s, u"Ágil"_s}));
}

void TestRecepcionDatos::catalogoEnOrdenDeLaTienda()
{
    // The descriptions are chosen to tell orders apart: by code the result would be A1, B2, M1,
    // Z1, and an order blind to case and accents would start with Ácido. By character code,
    // "Balata" and "Zapata" precede "balata", and "Ácido" comes last.
    producto(u"Z1"_s, u"balata"_s);
    producto(u"A1"_s, u"Zapata"_s, {{u"stock"_s, 4.0}, {u"costo"_s, 45.5}, {u"categoria"_s, u"Frenos"_s},
                                   {u"ubicacion"_s, u"A-3"_s}, {u"codigo_barras"_s, u"7501234567890"_s}});
    producto(u"M1"_s, u"Ácido"_s);
    producto(u"B2"_s, u"Balata"_s);
    const CatalogoRecepcion catalogo = CatalogoRecepcion::cargar(db());
    // An empty search matches the whole catalogue, so this also fixes the positions: A1 is at 1,
    // the one read below.
    QCOMPARE(claves(catalogo, catalogo.buscar({})), (QStringList{u"B2"_s, u"A1"_s, u"Z1"_s, u"M1"_s}));
    const ProductoRecepcion p = catalogo.producto(1);
    QCOMPARE(p.descripcion, u"Zapata"_s);
    QCOMPARE(p.codigoBarras, u"7501234567890"_s);
    QCOMPARE(p.categoria, u"Frenos"_s);
    QCOMPARE(p.ubicacion, u"A-3"_s);
    QCOMPARE(p.stock, 4.0);
    QCOMPARE(p.costo, 45.5);
}

void TestRecepcionDatos::exacto_data()
{
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("esperada"); // clave found, empty for none
    QTest::newRow("clave igual") << u"FIL-ÚNICO"_s << u"FIL-ÚNICO"_s;
    QTest::newRow("minúsculas") << u"fil-único"_s << u"FIL-ÚNICO"_s;
    QTest::newRow("sin acento") << u"fil-unico"_s << u"FIL-ÚNICO"_s;
    // Here the accent is in the entry and not in the stored code, the reverse of the row above, so
    // both sides have to be folded before comparing.
    QTest::newRow("diéresis") << u"pingüino"_s << u"PINGUINO"_s;
    QTest::newRow("código de barras") << u"7501234567890"_s << u"BAL-1"_s;
    // ñ is a letter of its own and not an accented n: "pina-1" must not find PIÑA-1, although ú
    // and ü do fold to u.
    QTest::newRow("ñ no se pliega") << u"pina-1"_s << QString();
    QTest::newRow("ñ exacta") << u"PIÑA-1"_s << u"PIÑA-1"_s;
    QTest::newRow("parte de la clave") << u"BAL"_s << QString();
    // SIN-BARRAS is stored with an empty barcode, which would equal an empty entry if blanks were
    // compared like other values.
    QTest::newRow("barras vacías no empatan") << u""_s << QString();
}

void TestRecepcionDatos::exacto()
{
    QFETCH(QString, entrada);
    QFETCH(QString, esperada);
    producto(u"FIL-ÚNICO"_s, u"Filtro de aire"_s);
    producto(u"PINGUINO"_s, u"Calcomanía"_s);
    producto(u"PIÑA-1"_s, u"Piñón 14T"_s);
    producto(u"BAL-1"_s, u"Balata delantera"_s, {{u"codigo_barras"_s, u"7501234567890"_s}});
    producto(u"SIN-BARRAS"_s, u"Bujía"_s, {{u"codigo_barras"_s, u""_s}});
    const CatalogoRecepcion catalogo = CatalogoRecepcion::cargar(db());
    const std::optional<size_t> i = catalogo.exacto(entrada);
    // No match is turned into an empty string, the value the data rows use for "none".
    QCOMPARE(i ? catalogo.producto(*i).clave : QString(), esperada);
}

void TestRecepcionDatos::exactoGanaElPrimeroPorDescripcion()
{
    // The code of one and the barcode of another: the first by description wins.
    producto(u"X-100"_s, u"Manubrio"_s);
    // This product is inserted second and matches only by its barcode, in another letter case. It
    // still wins because "Aceite" sorts before "Manubrio": neither insertion order nor a match on
    // the code takes precedence.
    producto(u"OTRA"_s, u"Aceite"_s, {{u"codigo_barras"_s, u"x-100"_s}});
    const CatalogoRecepcion catalogo = CatalogoRecepcion::cargar(db());
    QCOMPARE(catalogo.producto(*catalogo.exacto(u"X-100"_s)).clave, u"OTRA"_s);
}

void TestRecepcionDatos::buscarConLimite()
{
    // Codes F00 to F44, padded to two digits so that text order equals numeric order. With the
    // extra product there are 46, more than the limit of 40 used below.
    for (int i = 0; i < 45; ++i)
        producto(u"F%1"_s.arg(i, 2, 10, QChar(u'0')), u"Filtro %1"_s.arg(i, 2, 10, QChar(u'0')));
    producto(u"ZZ"_s, u"Aceite"_s);
    const CatalogoRecepcion catalogo = CatalogoRecepcion::cargar(db());
    QCOMPARE(catalogo.buscar({}, 40).size(), size_t(40));
    // ZZ was inserted last but its description sorts first, so the limit must cut the sorted list
    // and not the insertion order.
    QCOMPARE(catalogo.producto(catalogo.buscar({}, 40).front()).clave, u"ZZ"_s);
    QCOMPARE(catalogo.buscar(u"filtro"_s).size(), size_t(45));
    // The words match separately: "Filtro 04" does not contain "filtro 4" as one piece, yet it is
    // found. F34 and F40 to F44 match too, and the limit of 3 keeps the first ones in catalogue
    // order.
    QCOMPARE(claves(catalogo, catalogo.buscar(u"filtro 4"_s, 3)), (QStringList{u"F04"_s, u"F14"_s, u"F24"_s}));
}

void TestRecepcionDatos::proveedorNuevo()
{
    // The outer spaces are removed before storing, and the missing phone is kept as an empty
    // string, as the row comparison below shows.
    const qint64 id = importacion().guardarProveedor({u"  Mayorista Centro "_s, u" Juan "_s, u""_s, u"XAXX010101000"_s});
    const Rows filas = db().rawQuery(u"SELECT nombre, contacto, telefono, rfc FROM proveedores WHERE id = ?"_s, {id});
    QCOMPARE(filas.size(), 1);
    QCOMPARE(filas[0], (Row{{u"nombre"_s, u"Mayorista Centro"_s}, {u"contacto"_s, u"Juan"_s}, {u"telefono"_s, u""_s},
                            {u"rfc"_s, u"XAXX010101000"_s}}));
    // Counted after the first insert, so the later checks don't depend on how many suppliers the
    // database is seeded with.
    const int antes = cuenta(u"proveedores"_s);
    try {
        importacion().guardarProveedor({u"Mayorista Centro"_s, {}, {}, {}});
        QFAIL("a supplier stored twice");
    } catch (const RechazoRecepcion &rechazo) {
        QCOMPARE(rechazo.message(), u"Ya existe un proveedor llamado \"Mayorista Centro\"."_s);
    }
    // A name of spaces only is empty once trimmed and is refused like a duplicate, with no row
    // written.
    QVERIFY_THROWS_EXCEPTION(RechazoRecepcion, importacion().guardarProveedor({u"   "_s, {}, {}, {}}));
    QCOMPARE(cuenta(u"proveedores"_s), antes);
    // Letter case makes another name.
    importacion().guardarProveedor({u"MAYORISTA CENTRO"_s, {}, {}, {}});
    QCOMPARE(cuenta(u"proveedores"_s), antes + 1);
}

void TestRecepcionDatos::filaExactaDelLibro_data()
{
    QTest::addColumn<QString>("proveedor");
    QTest::addColumn<QString>("factura");
    QTest::addColumn<QString>("notas");
    QTest::addColumn<QString>("folio");
    // Blank text counts as missing: the notes get their placeholders, and the folio is derived
    // from the clock instead of the invoice.
    QTest::newRow("sin proveedor ni factura")
        << u"  "_s << u""_s << u"Proveedor: No especificado · Factura: S/F · Costo Unitario: $45.50"_s
        << u"REC-800123"_s;
    // The invoice number, trimmed, serves both in the notes and as the movement's folio.
    QTest::newRow("con ambos")
        << u" Mayorista "_s << u" FAC-9821 "_s
        << u"Proveedor: Mayorista · Factura: FAC-9821 · Costo Unitario: $45.50"_s << u"FAC-9821"_s;
}

void TestRecepcionDatos::filaExactaDelLibro()
{
    QFETCH(QString, proveedor);
    QFETCH(QString, factura);
    QFETCH(QString, notas);
    QFETCH(QString, folio);
    // The clock must be fixed before the reception is applied, since the generated folio, the
    // movement's date and the product's stamp are all compared with it.
    Clock::setFixed(QDateTime::fromMSecsSinceEpoch(1741537800123));
    const qint64 id = producto(u"BAL-1"_s, u"Balata trasera"_s, {{u"stock"_s, 4.0}, {u"costo"_s, 40.0}});
    const ResultadoRecepcion r =
        importacion().aplicarRecepcion({{linea(id, 10, 45.5)}, proveedor, factura, true});
    QCOMPARE(r.folio, folio);
    QCOMPARE(r.lineas, 1);
    QCOMPARE(r.piezas, 10.0);
    QCOMPARE(r.inversion, 455.0);
    const Rows filas = libro();
    QCOMPARE(filas.size(), 1);
    // The whole row is compared, so a column added to the ledger has to be added here as well. The
    // change is held in diferencia (14 - 4 = 10), while cantidad stays at 0.
    Row esperada{{u"producto_id"_s, id},
                 {u"clave"_s, u"BAL-1"_s},
                 {u"descripcion"_s, u"Balata trasera"_s},
                 {u"tipo"_s, u"entrada"_s},
                 {u"cantidad_anterior"_s, 4.0},
                 {u"cantidad_nueva"_s, 14.0},
                 {u"diferencia"_s, 10.0},
                 {u"motivo"_s, u"Entrada por compra / Recepción de mercancía"_s},
                 {u"notas"_s, notas},
                 {u"fecha"_s, Clock::nowIso()},
                 {u"usuario_id"_s, u"usr_lider_default"_s},
                 {u"folio_referencia"_s, folio},
                 {u"cantidad"_s, 0.0}};
    Row leida = filas[0];
    leida.remove(u"id"_s);
    QCOMPARE(leida, esperada);
    const Row p = fila(id);
    QCOMPARE(rowDouble(p, u"stock"_s), 14.0);
    QCOMPARE(rowDouble(p, u"costo"_s), 45.5);
    QCOMPARE(rowText(p, u"updated_at"_s), Clock::nowIso());
}

void TestRecepcionDatos::folioGeneradoYEscrito()
{
    // The milliseconds' digits from the eighth on: 1741537800123 gives 800123.
    Clock::setFixed(QDateTime::fromMSecsSinceEpoch(1741537800123));
    QCOMPARE(ImportacionDb::folioRecepcion(u"  "_s), u"REC-800123"_s);
    // Five milliseconds later the clock reads 1741537800128, so the folio ends in 128; the
    // generated number changes with each millisecond.
    Clock::advance(5);
    QCOMPARE(ImportacionDb::folioRecepcion({}), u"REC-800128"_s);
    // A written invoice is trimmed but keeps its letter case.
    QCOMPARE(ImportacionDb::folioRecepcion(u" Rem-04 "_s), u"Rem-04"_s);
}

void TestRecepcionDatos::interruptorDeCosto_data()
{
    QTest::addColumn<bool>("actualizar");
    QTest::addColumn<double>("costoA"); // after: the line of 0 keeps its product's cost
    QTest::addColumn<double>("costoB");
    // B's cost of 12.345 is stored rounded to cents, as 12.35. A was received at 0, which means no
    // cost given, so it keeps 40 even with the switch on.
    QTest::newRow("encendido") << true << 40.0 << 12.35;
    QTest::newRow("apagado") << false << 40.0 << 9.0;
}

void TestRecepcionDatos::interruptorDeCosto()
{
    QFETCH(bool, actualizar);
    QFETCH(double, costoA);
    QFETCH(double, costoB);
    const qint64 a = producto(u"A"_s, u"Uno"_s, {{u"costo"_s, 40.0}, {u"precio_publico"_s, 60.0}});
    const qint64 b = producto(u"B"_s, u"Dos"_s, {{u"costo"_s, 9.0}, {u"precio_publico"_s, 15.0}});
    const QString antesA = rowText(fila(a), u"updated_at"_s);
    importacion().aplicarRecepcion({{linea(a, 2, 0.0), linea(b, 2.5, 12.345)}, {}, {}, actualizar});
    QCOMPARE(rowDouble(fila(a), u"costo"_s), costoA);
    QCOMPARE(rowDouble(fila(b), u"costo"_s), costoB);
    // A new cost leaves the sale price alone, with the switch on or off.
    QCOMPARE(rowDouble(fila(b), u"precio_publico"_s), 15.0);
    QCOMPARE(rowDouble(fila(a), u"stock"_s), 2.0);
    QCOMPARE(rowDouble(fila(b), u"stock"_s), 2.5);
    // The trigger stamps the product whatever the switch says.
    QVERIFY(rowText(fila(a), u"updated_at"_s) != antesA);
    // The second movement is B's. Its note records the cost received, rounded to 12.35, even when
    // the switch keeps the product's own cost at 9.
    QCOMPARE(libro().at(1).value(u"notas"_s).toString(),
             u"Proveedor: No especificado · Factura: S/F · Costo Unitario: $12.35"_s);
}

void TestRecepcionDatos::cantidadCeroRechazada()
{
    const qint64 a = producto(u"A"_s, u"Uno"_s);
    // Removes the seeded supplier too, so the final count of 0 proves that a refused reception did
    // not store "Nuevo" either.
    db().rawInsert(u"DELETE FROM proveedores"_s);
    // No lines, a zero quantity, and a valid line followed by a negative one. The last shows that
    // one bad line refuses the whole reception, including the good line before it.
    for (const QList<LineaRecepcion> &lineas : {QList<LineaRecepcion>{}, QList<LineaRecepcion>{linea(a, 0, 5)},
                                                 QList<LineaRecepcion>{linea(a, 2, 5), linea(a, -1, 5)}}) {
        try {
            importacion().aplicarRecepcion({lineas, u"Nuevo"_s, {}, true});
            QFAIL("applied");
        } catch (const RechazoRecepcion &rechazo) {
            QCOMPARE(rechazo.message(), lineas.isEmpty()
                                            ? u"La lista de recepción está vacía."_s
                                            : u"Todas las refacciones deben tener una cantidad recibida mayor a cero."_s);
        }
    }
    QCOMPARE(cuenta(u"inventario_movimientos"_s), 0);
    QCOMPARE(cuenta(u"proveedores"_s), 0);
}

void TestRecepcionDatos::productoBorradoDetiene()
{
    const qint64 a = producto(u"A-1"_s, u"Uno"_s, {{u"stock"_s, 1.0}});
    const qint64 b = producto(u"B-2"_s, u"Dos"_s);
    // Built before the deletion, so the line for B-2 still carries its code, and the refusal can
    // name a product that is no longer in the catalogue.
    const Recepcion recepcion{{linea(a, 1, 5), linea(b, 1, 5)}, {}, {}, true};
    DatabaseHelper::instance().catalogo().deleteProducto(b);
    try {
        importacion().aplicarRecepcion(recepcion);
        QFAIL("applied");
    } catch (const RechazoRecepcion &rechazo) {
        QVERIFY2(rechazo.message().contains(u"B-2"_s), qPrintable(rechazo.message()));
    }
    QCOMPARE(cuenta(u"inventario_movimientos"_s), 0);
    // The first line was valid, yet its stock is unchanged: the reception goes in whole or not at
    // all.
    QCOMPARE(rowDouble(fila(a), u"stock"_s), 1.0);
}

void TestRecepcionDatos::proveedorAntesYDespuesDeUnFallo()
{
    const qint64 a = producto(u"A"_s, u"Uno"_s);
    // The failure hits the ledger insert, after the supplier has been stored. The supplier
    // survives the rollback, so it must be written outside the reception's transaction.
    db().injectFailure(u"INSERT INTO inventario_movimientos"_s);
    QVERIFY_THROWS_EXCEPTION(DbError, importacion().aplicarRecepcion({{linea(a, 1, 5)}, u" Refaccionaria Sur "_s, {}, true}));
    QCOMPARE(cuenta(u"inventario_movimientos"_s), 0);
    QVERIFY(importacion().getProveedores().contains(u"Refaccionaria Sur"_s));
    // Stored once, not at the retry; a name known in another case is another supplier.
    QVERIFY(!importacion().aplicarRecepcion({{linea(a, 1, 5)}, u"Refaccionaria Sur"_s, {}, true}).proveedorNuevo);
    QVERIFY(importacion().aplicarRecepcion({{linea(a, 1, 5)}, u"REFACCIONARIA SUR"_s, {}, true}).proveedorNuevo);
    // LIKE disregards letter case here, so it counts both spellings: the one from the failed
    // attempt and the one in capitals.
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM proveedores WHERE nombre LIKE 'refaccionaria sur'"_s).toInt(), 2);
    // A failing supplier insert is left behind: the reception still goes in.
    db().injectFailure(u"INSERT INTO proveedores"_s);
    const ResultadoRecepcion r = importacion().aplicarRecepcion({{linea(a, 1, 5)}, u"Otro"_s, {}, true});
    QVERIFY(!r.proveedorNuevo);
    // One movement from each of the three receptions that succeeded; the first, failed attempt
    // left none.
    QCOMPARE(cuenta(u"inventario_movimientos"_s), 3);
    QVERIFY(!importacion().getProveedores().contains(u"Otro"_s));
}

void TestRecepcionDatos::falloEnCadaSentencia_data()
{
    // Each fragment has to appear in the SQL that applying a reception runs. If a statement is
    // reworded, its row fails because no exception is thrown, and the fragment must be updated
    // with it.
    QTest::addColumn<QString>("fragmento");
    QTest::newRow("inicio") << u"BEGIN"_s;
    QTest::newRow("lectura de existencias") << u"SELECT id, stock FROM productos"_s;
    QTest::newRow("filas del libro") << u"INSERT INTO inventario_movimientos"_s;
    QTest::newRow("costos") << u"UPDATE productos SET costo"_s;
    // At this point all the writes have been made, so this row checks that a failed commit is
    // rolled back as well.
    QTest::newRow("confirmación") << u"COMMIT"_s;
}

void TestRecepcionDatos::falloEnCadaSentencia()
{
    QFETCH(QString, fragmento);
    const qint64 a = producto(u"A"_s, u"Uno"_s, {{u"stock"_s, 3.0}, {u"costo"_s, 10.0}});
    const qint64 b = producto(u"B"_s, u"Dos"_s, {{u"stock"_s, 1.0}, {u"costo"_s, 20.0}});
    // Whole rows are kept, so the later comparison covers every column, including the updated_at
    // stamp, and not just stock and cost.
    const Row antesA = fila(a);
    const Row antesB = fila(b);
    const Recepcion recepcion{{linea(a, 4, 12.0), linea(b, 1.5, 22.0)}, {}, u"FAC-1"_s, true};
    db().injectFailure(fragmento);
    QVERIFY_THROWS_EXCEPTION(DbError, importacion().aplicarRecepcion(recepcion));
    QCOMPARE(cuenta(u"inventario_movimientos"_s), 0);
    QCOMPARE(fila(a), antesA);
    QCOMPARE(fila(b), antesB);
    // The retry stores the reception once.
    importacion().aplicarRecepcion(recepcion);
    // Two movements for two lines, and stocks of 3 + 4 = 7 and 1 + 1.5 = 2.5: nothing from the
    // failed attempt is counted again.
    QCOMPARE(cuenta(u"inventario_movimientos"_s), 2);
    QCOMPARE(rowDouble(fila(a), u"stock"_s), 7.0);
    QCOMPARE(rowDouble(fila(b), u"stock"_s), 2.5);
    QCOMPARE(rowDouble(fila(a), u"costo"_s), 12.0);
    QCOMPARE(rowDouble(fila(b), u"costo"_s), 22.0);
}

void TestRecepcionDatos::ventaEntreAgregarYAplicar()
{
    const qint64 a = producto(u"A"_s, u"Uno"_s, {{u"stock"_s, 4.0}});
    const LineaRecepcion l = linea(a, 10, 5); // put on the reception at stock 4
    // A sale of one piece, recorded after the line was built, takes the stock from 4 to 3.
    db().transaction([&](Database &tx) {
        LibroInventario::registrar(tx, a, *LibroInventario::producto(tx, a), -1, u"Venta en mostrador"_s, u"VTA-1"_s,
                                   {}, Clock::nowIso());
    });
    importacion().aplicarRecepcion({{l}, {}, {}, true});
    const Row ultima = libro().constLast();
    // The reception starts from the stock at the moment it is applied: 3 + 10 = 13. Using the 4
    // seen when the line was added would give 14 and lose the sale.
    QCOMPARE(rowDouble(ultima, u"cantidad_anterior"_s), 3.0);
    QCOMPARE(rowDouble(ultima, u"cantidad_nueva"_s), 13.0);
    QCOMPARE(rowDouble(fila(a), u"stock"_s), 13.0);
}

void TestRecepcionDatos::mismoProductoEnDosLineas()
{
    const qint64 a = producto(u"A"_s, u"Uno"_s, {{u"stock"_s, 1.0}});
    // The second line must start from what the first one left: 1 + 2 = 3, then 3 + 3 = 6. If both
    // started from the stock read at the beginning, the first line's pieces would be lost.
    importacion().aplicarRecepcion({{linea(a, 2, 5), linea(a, 3, 6)}, {}, {}, true});
    const Rows filas = libro();
    QCOMPARE(rowDouble(filas[0], u"cantidad_anterior"_s), 1.0);
    QCOMPARE(rowDouble(filas[1], u"cantidad_anterior"_s), 3.0);
    QCOMPARE(rowDouble(filas[1], u"cantidad_nueva"_s), 6.0);
    QCOMPARE(rowDouble(fila(a), u"stock"_s), 6.0);
    // With two costs for one product, the later line's cost, 6, is the one that remains.
    QCOMPARE(rowDouble(fila(a), u"costo"_s), 6.0);
}

// Runs with a QCoreApplication, so no display is needed. The .moc include after it is required
// because a class with Q_OBJECT is declared in this .cpp.
QTEST_GUILESS_MAIN(TestRecepcionDatos)
#include "test_recepcion_datos.moc"
