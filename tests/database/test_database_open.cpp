/*
 * Opens database files of many shapes through DatabaseHelper and checks what the open creates,
 * adds, repairs or refuses. A test either writes a raw file before the first open(), or changes an
 * open one and calls closeForTests(), so that the next call runs the whole open again. A refused
 * file throws and leaves the helper closed, and a later call tries again. Results are read through
 * the helper's database, or through a separate connection where it matters that they are
 * committed. Two tests run Esquema::aplicarMigraciones() directly on an open database to make one
 * of its steps fail.
 */
#include "database/database_helper.h"
#include "database/esquema.h"
#include "database_open_fixture.h"
#include "support/archivo_crudo.h"
#include "support/test_env.h"
#include "ventas/ventas_fixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

#include <future>
#include <memory>
#include <thread>

using namespace Qt::Literals::StringLiterals;

class TestDatabaseOpen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A new environment for each test: no database file exists until the test writes one or opens
    // the helper.
    void init() { m_env = std::make_unique<TestEnv>(); }
    void cleanup() { m_env.reset(); }

    void newFileHasTheWholeSchema();
    void newFileHasTheSeeds();
    void childRowsAreReadByIndex_data();
    void childRowsAreReadByIndex();
    void toolListsComeInIndexOrder_data();
    void toolListsComeInIndexOrder();
    void reopeningChangesNothing();
    void olderFileGetsItsColumnsAndKeepsItsRows();
    void olderFileMissingAWritersColumnTakesASale();
    void missingKeyColumnRefusesTheFile();
    void lockedFileUpgradesOnceTheLockGoes_data();
    void lockedFileUpgradesOnceTheLockGoes();
    void versionZeroWithTablesFailsAndRetries();
    void versionAboveOneIsSetBack();
    void fileWithoutTheBaseTablesDoesNotOpen();
    void columnThatCannotBeAddedFailsTheOpen();
    void failedAdditionIsNamed();
    void guardedFailureKeepsTheOtherSteps_data();
    void guardedFailureKeepsTheOtherSteps();
    void fatalFailureKeepsTheEarlierSteps();
    void columnNamesIgnoreCase();
    void seedsAreRestoredButNeverOverwritten();
    void dataFixes_data();
    void dataFixes();
    void commitsAreDurable();

private:
    // Opens the file on the first call and after closeForTests(); in between it returns the
    // database already open. It throws when the file is refused, so tests that expect a refusal
    // call it inside a try or an exception check. Take the reference again after closing.
    Database &open() { return DatabaseHelper::instance().database(); }
    // The planner's steps for `consulta` with one bound value, joined by " | ".
    QString plan(const QString &consulta, const QVariant &valor)
    {
        QStringList pasos;
        // The statement is planned and not run, so the tables may be empty and the bound value
        // just fills the placeholder.
        for (const Row &paso : open().rawQuery(u"EXPLAIN QUERY PLAN "_s + consulta, {valor}))
            pasos << rowText(paso, u"detail"_s);
        return pasos.join(u" | "_s);
    }
    std::unique_ptr<TestEnv> m_env;
};

void TestDatabaseOpen::newFileHasTheWholeSchema()
{
    // Makes sure that the file found below was made by this open.
    QVERIFY(!QFile::exists(DatabaseHelper::instance().databasePath()));
    Database &db = open();
    QVERIFY(QFile::exists(m_env->root() + u"/documents/ravelto_local.db"_s));
    // Version 1 marks a file whose creation is complete; a new SQLite file starts at 0.
    QCOMPARE(db.scalar(u"PRAGMA user_version"_s).toInt(), 1);

    const auto expected = esquemaEsperado();
    QStringList tables;
    for (const auto &column : expected) {
        if (!tables.contains(column.tabla))
            tables << column.tabla;
    }
    // The number is stated here as well, so an expectation file that lost a table cannot agree
    // with a schema that lost the same one.
    QCOMPARE(tables.size(), 37);
    // sqlite_sequence is SQLite's own table for AUTOINCREMENT and no part of the schema. The full
    // lists are compared, so a table too many fails as well as one too few.
    const QStringList actualTables = [&db] {
        QStringList names;
        for (const Row &row : db.rawQuery(u"SELECT name FROM sqlite_master WHERE type = 'table' "
                                          "AND name <> 'sqlite_sequence' ORDER BY name"_s))
            names << rowText(row, u"name"_s);
        return names;
    }();
    QStringList sortedTables = tables;
    sortedTables.sort();
    QCOMPARE(actualTables, sortedTables);

    for (const QString &table : tables) {
        // table_info lists the columns in their declared order and the loop below compares by
        // position, so the order of the columns is checked too.
        const Rows info = db.rawQuery(u"PRAGMA table_info(%1)"_s.arg(table));
        const QStringList unique = uniqueColumns(db, table);
        QList<ColumnaEsperada> wanted;
        for (const auto &column : expected) {
            if (column.tabla == table)
                wanted << column;
        }
        // Must come before the loop, which reads info at the positions of wanted.
        QCOMPARE(info.size(), wanted.size());
        for (int i = 0; i < wanted.size(); ++i) {
            const Row &actual = info.at(i);
            const auto &want = wanted.at(i);
            // Names the table and column in a failure, since the same checks run for every column
            // of every table.
            const QByteArray where = (table + u'.' + want.columna).toUtf8();
            QVERIFY2(rowText(actual, u"name"_s) == want.columna, where.constData());
            QVERIFY2(rowText(actual, u"type"_s) == want.tipo, where.constData());
            QVERIFY2(rowBool(actual, u"notnull"_s) == want.notNull, where.constData());
            // dflt_value holds the default as SQL text, quotes included: a text default reads
            // 'taller' with its quotes, not taller. The expected value has to be written the same
            // way.
            QVERIFY2(rowText(actual, u"dflt_value"_s) == want.defecto,
                     QByteArray(where + " default " + rowText(actual, u"dflt_value"_s).toUtf8()).constData());
            // Compares in both directions: a missing UNIQUE fails, and so does one that nobody
            // expected.
            QVERIFY2(unique.contains(want.columna) == want.unique, where.constData());
        }
    }

    // The exact list of named indexes. Adding or dropping one in the schema needs the same change
    // here.
    QStringList indexes{u"idx_prov_margenes_cat"_s,
                        u"idx_producto_fotos_prod"_s,
                        u"idx_ventas_corte"_s,
                        u"idx_caja_mov_corte"_s,
                        u"idx_abonos_corte"_s,
                        u"idx_creditos_cliente"_s,
                        u"idx_creditos_estado"_s,
                        u"idx_creditos_abonos_cliente"_s,
                        u"idx_creditos_abonos_corte"_s,
                        u"idx_creditos_cliente_estado_venc"_s,
                        u"idx_creditos_abonos_fecha"_s,
                        u"idx_ventas_fecha"_s,
                        u"idx_ordenes_estado"_s,
                        u"idx_cotizaciones_estado"_s,
                        u"idx_os_detalles_orden"_s,
                        u"idx_ordenes_cliente"_s,
                        u"idx_ordenes_moto"_s,
                        u"idx_ordenes_lista"_s,
                        u"idx_ordenes_busqueda"_s,
                        u"idx_motocicletas_cliente"_s,
                        u"idx_ordenes_folio_num"_s,
                        u"idx_cotizaciones_folio_num"_s,
                        u"idx_citas_folio_num"_s,
                        u"idx_inv_mov_producto"_s,
                        u"idx_inv_mov_fecha"_s,
                        u"idx_citas_fecha"_s,
                        u"idx_productos_sin_precio_venta"_s,
                        u"idx_productos_foto_en_linea"_s,
                        u"idx_ordenes_abiertas"_s,
                        u"idx_venta_detalles_venta"_s,
                        u"idx_cot_detalles_cotizacion"_s,
                        u"idx_os_abonos_orden"_s,
                        u"idx_os_mecanicos_orden"_s,
                        u"idx_prestamos_herramienta"_s,
                        u"idx_creditos_referencia"_s,
                        u"idx_herramientas_nombre"_s,
                        u"idx_prestamos_fecha"_s,
                        u"idx_prestamos_abiertos"_s,
                        u"idx_prestamos_abiertos_fecha"_s};
    indexes.sort();
    QStringList actualIndexes;
    // Leaves out the indexes that SQLite makes by itself for UNIQUE and primary key constraints;
    // their names start with sqlite_autoindex.
    for (const Row &row : db.rawQuery(u"SELECT name FROM sqlite_master WHERE type = 'index' "
                                      "AND name NOT LIKE 'sqlite_autoindex%' ORDER BY name"_s))
        actualIndexes << rowText(row, u"name"_s);
    QCOMPARE(actualIndexes, indexes);
    QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' "
                       "AND name = 'trg_actualizar_stock_movimiento' AND tbl_name = 'inventario_movimientos'"_s)
                 .toInt(),
             1);
    // Declared references stay declarations.
    QCOMPARE(db.scalar(u"PRAGMA foreign_keys"_s).toInt(), 0);
    // The reference is declared, but with foreign_keys off SQLite does not enforce it: deleting a
    // client does not fail because motorcycles still point to it.
    QCOMPARE(db.rawQuery(u"PRAGMA foreign_key_list(motocicletas)"_s).size(), 1);
}

void TestDatabaseOpen::childRowsAreReadByIndex_data()
{
    // Each row pairs a query with the index that must serve it. Keep the text in step with the
    // query the screen sends, because the plan depends on its conditions and its order.
    QTest::addColumn<QString>("consulta");
    QTest::addColumn<QString>("indice");
    // The reads of rows by their parent, as the screens make them.
    QTest::newRow("a sale's lines") << u"SELECT * FROM venta_detalles WHERE venta_id = ? ORDER BY id"_s
                                    << u"idx_venta_detalles_venta"_s;
    QTest::newRow("a quote's lines") << u"SELECT d.* FROM cotizacion_detalles d LEFT JOIN productos p ON p.id = "
                                        "d.producto_id WHERE d.cotizacion_id = ? ORDER BY d.id"_s
                                     << u"idx_cot_detalles_cotizacion"_s;
    QTest::newRow("an order's payments") << u"SELECT * FROM orden_servicio_abonos WHERE orden_id = ? ORDER BY id"_s
                                         << u"idx_os_abonos_orden"_s;
    QTest::newRow("an order's mechanics") << u"SELECT a.* FROM orden_servicio_mecanicos a LEFT JOIN mecanicos m ON "
                                             "m.id = a.mecanico_id WHERE a.orden_id = ? ORDER BY a.id DESC"_s
                                          << u"idx_os_mecanicos_orden"_s;
    QTest::newRow("an order's lines") << u"SELECT * FROM orden_servicio_detalles WHERE orden_id = ? ORDER BY id"_s
                                      << u"idx_os_detalles_orden"_s;
    QTest::newRow("a tool's loans") << u"SELECT 1 FROM taller_herramientas_prestamos p WHERE p.herramienta_id = ?"_s
                                    << u"idx_prestamos_herramienta"_s;
    // The inner query finds the open loans and the join looks them up by tool, so the index has to
    // serve a lookup by herramienta_id and not just the filter on open loans.
    QTest::newRow("a tool's open loan") << u"SELECT h.id, a.id FROM taller_herramientas h LEFT JOIN (SELECT p.id, "
                                           "p.herramienta_id FROM taller_herramientas_prestamos p WHERE "
                                           "(p.fecha_devolucion IS NULL OR p.estado_entrega = 'en_uso')) a "
                                           "ON a.herramienta_id = h.id WHERE h.id > ?"_s
                                        << u"idx_prestamos_abiertos"_s;
    // referencia_id is not enough to pick out a sale's account: origen is part of the condition,
    // and the lowest id wins when there are several.
    QTest::newRow("a sale's credit account")
        << u"SELECT id FROM creditos_cuentas WHERE origen = 'TIENDA' AND referencia_id = ? ORDER BY id LIMIT 1"_s
        << u"idx_creditos_referencia"_s;
}

void TestDatabaseOpen::childRowsAreReadByIndex()
{
    QFETCH(QString, consulta);
    QFETCH(QString, indice);
    // The planner's answer instead of the rows: a walk of the whole table grows with the shop.
    const QString pasos = plan(consulta, 1);
    // A lookup reads "SEARCH venta_detalles USING INDEX idx_venta_detalles_venta (venta_id=?)".
    // The " (" after the name asks for such a lookup: a walk through the whole index has no
    // bracket and fails. It also keeps idx_prestamos_abiertos from matching
    // idx_prestamos_abiertos_fecha.
    QVERIFY2(pasos.contains(u"INDEX "_s + indice + u" ("_s), qPrintable(pasos));
}

void TestDatabaseOpen::toolListsComeInIndexOrder_data()
{
    // These lists have no parent to look up. Their index is there for the order of the rows, so
    // that LIMIT can stop after the first ones.
    QTest::addColumn<QString>("consulta");
    QTest::addColumn<QString>("indice");
    QTest::newRow("the tools by name") << u"SELECT h.* FROM taller_herramientas h ORDER BY h.nombre ASC LIMIT ?"_s
                                       << u"idx_herramientas_nombre"_s;
    QTest::newRow("the loan log") << u"SELECT p.*, h.nombre FROM taller_herramientas_prestamos p JOIN "
                                     "taller_herramientas h ON h.id = p.herramienta_id "
                                     "ORDER BY p.fecha_prestamo DESC LIMIT ?"_s
                                  << u"idx_prestamos_fecha"_s;
    // Uses the same condition for open loans as the single tool's query above, but needs another
    // index, because here the rows must come by date.
    QTest::newRow("the open loans") << u"SELECT p.*, h.nombre FROM taller_herramientas_prestamos p JOIN "
                                       "taller_herramientas h ON h.id = p.herramienta_id WHERE "
                                       "(p.fecha_devolucion IS NULL OR p.estado_entrega = 'en_uso') "
                                       "ORDER BY p.fecha_prestamo DESC LIMIT ?"_s
                                    << u"idx_prestamos_abiertos_fecha"_s;
}

void TestDatabaseOpen::toolListsComeInIndexOrder()
{
    QFETCH(QString, consulta);
    QFETCH(QString, indice);
    // Walked in the index's order: no sort of the whole table before the first row.
    const QString pasos = plan(consulta, 50);
    // No bracket is asked for after the name here, since a list is walked in index order and not
    // searched by a value.
    QVERIFY2(pasos.contains(u"USING INDEX "_s + indice), qPrintable(pasos));
    // "USE TEMP B-TREE FOR ORDER BY" is how the planner reports a sort. With it, even a list of 50
    // would read every matching row first.
    QVERIFY2(!pasos.contains(u"TEMP B-TREE"_s), qPrintable(pasos));
}

void TestDatabaseOpen::newFileHasTheSeeds()
{
    Database &db = open();
    // A new file starts with exactly one user, the leader, under a fixed id and uuid.
    const Rows users = db.rawQuery(u"SELECT * FROM usuarios"_s);
    QCOMPARE(users.size(), 1);
    QCOMPARE(rowInt(users[0], u"id"_s), 1);
    QCOMPARE(rowText(users[0], u"uuid"_s), u"usr_lider_default"_s);
    QCOMPARE(rowText(users[0], u"nombre"_s), u"Líder / Administrador"_s);
    QCOMPARE(rowText(users[0], u"pin"_s), Database::defaultLeaderPin());
    QCOMPARE(rowText(users[0], u"pin"_s).size(), 4);
    QCOMPARE(rowText(users[0], u"rol"_s), u"lider"_s);
    // The exact time can be compared because the test clock starts at this fixed moment.
    QCOMPARE(rowText(users[0], u"created_at"_s), u"2025-03-09T10:30:00.000"_s);
    // The open seeds no settings row; getConfiguracion() inserts it at the first read.
    QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM configuracion"_s).toInt(), 0);

    // Joins the first column of each row with '|', so that a whole catalogue is compared as one
    // text. The queries select a single value, which makes firstKey() that value whatever its
    // name.
    const auto column = [&db](const QString &sql) {
        QStringList values;
        for (const Row &row : db.rawQuery(sql))
            values << row.value(row.firstKey()).toString();
        return values.join(u'|');
    };
    // The ids are part of the expected text because products point to these rows by id: a product
    // without a unit gets unit 1, Pieza.
    QCOMPARE(
        column(u"SELECT id || ' ' || clave || ' ' || nombre || ' ' || simbolo AS v FROM unidades_medida ORDER BY id"_s),
        u"1 H87 Pieza PZA|2 LTR Litro LTS|3 SET Juego JGO|4 MTR Metro MTO|5 KGM Kilogramo KG|6 PR Par PAR|"
        "7 E48 Unidad de servicio SRV"_s);
    QCOMPARE(column(u"SELECT nombre FROM categorias ORDER BY id"_s),
             u"Refacciones|Frenos|Filtros|Lubricantes|Motor|Transmisión|Eléctrico|Suspensión|Llantas|Accesorios"_s);
    QCOMPARE(column(u"SELECT clave || ' ' || descripcion AS v FROM sat_claves_prod_serv ORDER BY id"_s),
             u"25174800 Componentes y sistemas para motocicletas|25172400 Pastillas y zapatas de freno|"
             "15121500 Lubricantes y aceites de motor|25172500 Llantas y neumáticos para motocicletas|"
             "25172900 Bujías y componentes de ignición|78181500 Servicios de mantenimiento y reparación vehicular|"
             "01010101 No existe en el catálogo"_s);
    QCOMPARE(column(u"SELECT clave || ' ' || nombre AS v FROM sat_impuestos ORDER BY id"_s),
             u"002 IVA|001 ISR|003 IEPS"_s);
    // printf fixes two decimals, so the text does not depend on how SQLite writes a REAL. The last
    // two rates are both 0.00 and differ only in their description: a zero rate and an exemption
    // are separate rows.
    QCOMPARE(column(u"SELECT printf('%.2f ', valor) || descripcion AS v FROM sat_tasas ORDER BY id"_s),
             u"0.16 16% (Tasa general)|0.08 8% (Frontera norte)|0.00 0% (Tasa cero)|0.00 Exento"_s);
    QCOMPARE(column(u"SELECT clave FROM sat_tipos_factor ORDER BY id"_s), u"Tasa|Cuota|Exento"_s);
    // The brackets make empty fields visible. In SQL a NULL joined with || makes the whole text
    // NULL, so "[][]" also proves that telefono and contacto are '' and not NULL.
    QCOMPARE(column(u"SELECT id || ' ' || nombre || ' ' || rfc || '[' || telefono || '][' || contacto || ']' AS v "
                    "FROM proveedores"_s),
             u"1 Distribuidor Local / Mostrador XAXX010101000[][]"_s);
    // The type is part of each row because cash going out and cash coming in share this one
    // catalogue: ids 1 to 7 are salida, 8 to 12 entrada.
    QCOMPARE(
        column(u"SELECT id || ' ' || tipo || ' ' || nombre || ' ' || is_activo AS v FROM caja_conceptos ORDER BY id"_s),
        u"1 salida Pago a Proveedor 1|2 salida Servicios (Luz, Agua, Internet) 1|3 salida Alimentos y Viáticos 1|"
        "4 salida Compra de Refacción Urgente 1|5 salida Retiro de Efectivo / Depósito 1|"
        "6 salida Mantenimiento de Local / Taller 1|7 salida Otro Gasto 1|"
        "8 entrada Fondo Inicial de Caja (Apertura) 1|9 entrada Aportación de Capital / Dueño 1|"
        "10 entrada Cobro de Deuda / Préstamo 1|11 entrada Cambio / Monralla 1|12 entrada Otro Ingreso 1"_s);

    // A product given only its required columns takes the catalogue defaults.
    const qint64 id = db.insert(u"productos"_s, Row{{u"clave"_s, u"X-1"_s},
                                                    {u"descripcion"_s, u"Balata"_s},
                                                    {u"precio_publico"_s, 99.0},
                                                    {u"no_es_columna"_s, 1}});
    // The insert was given no_es_columna, which the table lacks, and still stored the row:
    // insert() leaves out keys that are not columns.
    const Row p = db.rawQuery(u"SELECT * FROM productos WHERE id = ?"_s, {id}).constFirst();
    // Each default is id 1, the first seed of its catalogue, so the order of the seeds decides
    // what a bare product gets: for the tax rate, 16%.
    for (const QString &c : {u"unidad_medida_id"_s, u"categoria_id"_s, u"sat_clave_prod_serv_id"_s,
                             u"sat_impuesto_id"_s, u"sat_tasa_id"_s, u"sat_tipo_factor_id"_s})
        QCOMPARE(rowInt(p, c), 1);
    QCOMPARE(rowText(p, u"unidad_medida"_s), u"PZA"_s);
    QCOMPARE(rowText(p, u"almacen"_s), u"Almacen General"_s);
    QCOMPARE(rowDouble(p, u"stock_maximo"_s), 5.0);
    // X-1 is taken and clave is unique. The insert must throw, not replace the first product or
    // pass over the second in silence.
    QVERIFY_THROWS_EXCEPTION(
        DbError, db.insert(u"productos"_s,
                           Row{{u"clave"_s, u"X-1"_s}, {u"descripcion"_s, u"Otra"_s}, {u"precio_publico"_s, 1.0}}));
}

void TestDatabaseOpen::reopeningChangesNothing()
{
    // The fingerprint holds the schema text and the row counts, so it shows a seed added twice or
    // an index made anew with other text, but not a value changed inside a row.
    const QString first = fingerprint(open());
    // Twice, because the second reopen starts from what the first one left behind.
    for (int i = 0; i < 2; ++i) {
        DatabaseHelper::instance().closeForTests();
        QCOMPARE(fingerprint(open()), first);
    }
}

void TestDatabaseOpen::olderFileGetsItsColumnsAndKeepsItsRows()
{
    // A file of an early release: the base tables in their early form, few columns, an
    // old trigger that ignored NULL stock, user rows, and concepts the owner switched off.
    const QString path = DatabaseHelper::instance().databasePath();
    // The statements run in the order given, so tables come before their trigger and rows. The
    // version 1 at the end makes the open take this as an existing file to upgrade; with version 0
    // it would try to create the tables and fail on those already there.
    escribirArchivoCrudo(
        path,
        {
            u"CREATE TABLE usuarios (id INTEGER PRIMARY KEY AUTOINCREMENT, uuid TEXT NOT NULL UNIQUE, "
            "nombre TEXT NOT NULL, pin TEXT NOT NULL, rol TEXT NOT NULL DEFAULT 'lider', activo INTEGER DEFAULT 1, "
            "created_at TEXT)"_s,
            u"CREATE TABLE configuracion (id INTEGER PRIMARY KEY AUTOINCREMENT, uuid TEXT, "
            "tipo_negocio TEXT NOT NULL DEFAULT 'taller', nombre_negocio TEXT NOT NULL)"_s,
            u"CREATE TABLE servicios (id INTEGER PRIMARY KEY AUTOINCREMENT, folio TEXT NOT NULL UNIQUE)"_s,
            u"CREATE TABLE servicio_evidencias (id INTEGER PRIMARY KEY AUTOINCREMENT, servicio_id INTEGER NOT NULL)"_s,
            u"CREATE TABLE venta_detalles (id INTEGER PRIMARY KEY AUTOINCREMENT, venta_id INTEGER NOT NULL, "
            "descripcion TEXT NOT NULL, cantidad REAL NOT NULL, precio_unitario REAL NOT NULL, importe REAL NOT NULL)"_s,
            u"CREATE TABLE productos (id INTEGER PRIMARY KEY AUTOINCREMENT, uuid TEXT, clave TEXT NOT NULL UNIQUE, "
            "descripcion TEXT NOT NULL, precio_publico REAL NOT NULL, stock REAL DEFAULT 0.0, updated_at TEXT)"_s,
            u"CREATE TABLE ventas (id INTEGER PRIMARY KEY AUTOINCREMENT, folio TEXT NOT NULL UNIQUE, fecha TEXT NOT "
            u"NULL, "
            "subtotal REAL NOT NULL, total REAL NOT NULL, forma_pago TEXT NOT NULL DEFAULT 'efectivo')"_s,
            u"CREATE TABLE inventario_movimientos (id INTEGER PRIMARY KEY AUTOINCREMENT, producto_id INTEGER NOT NULL, "
            "clave TEXT, descripcion TEXT, tipo TEXT NOT NULL, cantidad_anterior REAL NOT NULL, cantidad_nueva REAL "
            "NOT NULL, "
            "diferencia REAL NOT NULL, motivo TEXT NOT NULL, notas TEXT, fecha TEXT NOT NULL, "
            "usuario_id TEXT DEFAULT 'usr_lider_default')"_s,
            u"CREATE TRIGGER trg_actualizar_stock_movimiento AFTER INSERT ON inventario_movimientos BEGIN "
            "UPDATE productos SET stock = stock + NEW.diferencia, updated_at = NEW.fecha WHERE id = NEW.producto_id; END"_s,
            u"CREATE TABLE caja_conceptos (id INTEGER PRIMARY KEY AUTOINCREMENT, nombre TEXT NOT NULL, tipo TEXT NOT "
            u"NULL, "
            "is_activo INTEGER DEFAULT 1, created_at TEXT)"_s,
            u"INSERT INTO caja_conceptos (nombre, tipo, is_activo) VALUES ('Gasolina', 'salida', 0)"_s,
            u"INSERT INTO productos (clave, descripcion, precio_publico, stock) VALUES ('FA-001', 'Filtro de aire', 150, 4)"_s,
            u"INSERT INTO productos (clave, descripcion, precio_publico, stock) VALUES ('ZZ-9', 'Sin existencia', 80, NULL)"_s,
            u"INSERT INTO ventas (folio, fecha, subtotal, total) VALUES ('VTA-1', '2024-01-02T10:00:00.000', 100, 100)"_s,
            u"PRAGMA user_version = 1"_s,
        });

    Database &db = open();
    QCOMPARE(db.scalar(u"PRAGMA user_version"_s).toInt(), 1);
    const QStringList productColumns = db.columnsOf(u"productos"_s);
    // The old columns keep their places and the new ones follow, as ALTER TABLE ADD COLUMN leaves
    // them. Code that read these columns by position would still find them.
    QCOMPARE(productColumns.mid(0, 7), (QStringList{u"id"_s, u"uuid"_s, u"clave"_s, u"descripcion"_s,
                                                    u"precio_publico"_s, u"stock"_s, u"updated_at"_s}));
    for (const QString &c : {u"preciodeventa"_s, u"almacen"_s, u"categoria_id"_s, u"proveedor_datos_id"_s})
        QVERIFY2(productColumns.contains(c), qPrintable(c));
    QVERIFY(db.columnsOf(u"ventas"_s).contains(u"corte_id"_s));
    QVERIFY(db.columnsOf(u"inventario_movimientos"_s).contains(u"folio_referencia"_s));
    // A table the old file did not have at all is created, not just the missing columns of those
    // it had.
    QVERIFY(db.tableExists(u"ordenes_servicio"_s));

    const Row filtro = db.rawQuery(u"SELECT * FROM productos WHERE clave = 'FA-001'"_s).constFirst();
    QCOMPARE(rowDouble(filtro, u"stock"_s), 4.0);
    // The new column starts without a price, and the same open then fills it from precio_publico,
    // 150. Compatibility and location below come from a list by product code, which knows FA-001.
    QCOMPARE(rowDouble(filtro, u"preciodeventa"_s), 150.0);
    QCOMPARE(rowText(filtro, u"almacen"_s), u"Almacen General"_s);
    QCOMPARE(rowText(filtro, u"compatibilidad"_s), u"Italika 250Z, RT250, DM250, Vort-X 200/300"_s);
    QCOMPARE(rowText(filtro, u"ubicacion"_s), u"Estante A-1"_s);
    QCOMPARE(db.scalar(u"SELECT folio FROM ventas"_s).toString(), u"VTA-1"_s);
    // The old sale was stored before the column existed, so it reads the declared default.
    QCOMPARE(db.scalar(u"SELECT estado FROM ventas"_s).toString(), u"completada"_s);
    // Concepts exist already (all off): no seeding.
    QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM caja_conceptos"_s).toInt(), 1);

    // The old trigger is replaced by one that moves a NULL stock too.
    db.execute(u"INSERT INTO inventario_movimientos (producto_id, tipo, cantidad_anterior, cantidad_nueva, "
               "diferencia, motivo, fecha) VALUES (2, 'entrada', 0, 3, 3, 'Compra', '2025-03-09T10:00:00.000')"_s);
    QCOMPARE(db.scalar(u"SELECT stock FROM productos WHERE clave = 'ZZ-9'"_s).toDouble(), 3.0);
    // Exactly one trigger on the table: with the old one left beside the new, a movement would be
    // applied twice.
    QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' "
                       "AND tbl_name = 'inventario_movimientos'"_s)
                 .toInt(),
             1);

    // Every column of the current schema is there now, the first-release ones the early
    // tables lacked too (ventas.descuento, productos.costo): no writer meets a table
    // without one of its columns.
    for (const auto &column : esquemaEsperado())
        QVERIFY2(db.columnsOf(column.tabla).contains(column.columna, Qt::CaseInsensitive),
                 qPrintable(column.tabla + u'.' + column.columna));
}

void TestDatabaseOpen::olderFileMissingAWritersColumnTakesASale()
{
    // The base tables of a later release, but the sale tables of an early one: no date
    // (which an index of the script names), no discount, no customer fields, no code on
    // the lines.
    QStringList statements;
    // The other base tables take today's definition, so what the open has to mend is in the two
    // sale tables alone.
    for (const QString &table : Esquema::tablasBase()) {
        if (table != u"ventas"_s && table != u"venta_detalles"_s)
            statements << Esquema::createTable(table, false);
    }
    statements << u"CREATE TABLE ventas (id INTEGER PRIMARY KEY AUTOINCREMENT, folio TEXT NOT NULL UNIQUE, "
                  "subtotal REAL NOT NULL, total REAL NOT NULL)"_s
               << u"CREATE TABLE venta_detalles (id INTEGER PRIMARY KEY AUTOINCREMENT, venta_id INTEGER NOT NULL, "
                  "descripcion TEXT NOT NULL, cantidad REAL NOT NULL, precio_unitario REAL NOT NULL, "
                  "importe REAL NOT NULL)"_s
               << u"INSERT INTO ventas (folio, subtotal, total) VALUES ('VTA-1', 80, 80)"_s
               << u"PRAGMA user_version = 1"_s;
    escribirArchivoCrudo(DatabaseHelper::instance().databasePath(), statements);

    // The first open completes it.
    Database &db = open();
    // These are columns a sale writes; one of them missing would make the sale fail much later
    // than the open.
    for (const QString &column : {u"fecha"_s, u"descuento"_s, u"forma_pago"_s, u"cliente_id"_s, u"uuid"_s})
        QVERIFY2(db.columnsOf(u"ventas"_s).contains(column), qPrintable(column));
    // The index names fecha, so it can exist only if the column was added before the index step
    // ran.
    QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM sqlite_master WHERE name = 'idx_ventas_fecha'"_s).toInt(), 1);
    QVERIFY(db.columnsOf(u"venta_detalles"_s).contains(u"clave"_s));
    // The old sale reads the declared defaults.
    QCOMPARE(db.scalar(u"SELECT descuento FROM ventas WHERE folio = 'VTA-1'"_s).toDouble(), 0.0);
    QCOMPARE(db.scalar(u"SELECT forma_pago FROM ventas WHERE folio = 'VTA-1'"_s).toString(), u"efectivo"_s);

    const qint64 producto = Tienda::producto(u"BAL-1"_s, 5, 120);
    // Two pieces at 120 make 240; paid with 300 the change is 60, and the stock goes from 5 to 3.
    // The sale passes through the added columns of both tables, so it shows that the upgraded file
    // can be written to and not just read.
    const VentaRegistrada venta = DatabaseHelper::instance().ventas().registrarVenta(
        Tienda::venta({Tienda::linea(producto, u"BAL-1"_s, 2, 120)}, FormaPago::Efectivo, 300));
    const Row guardada = Tienda::fila(u"ventas"_s, venta.id);
    QCOMPARE(rowDouble(guardada, u"total"_s), 240.0);
    QCOMPARE(rowDouble(guardada, u"descuento"_s), 0.0);
    QCOMPARE(rowDouble(guardada, u"cambio"_s), 60.0);
    // clave is one of the columns that the open added to the old lines table.
    QCOMPARE(db.scalar(u"SELECT clave FROM venta_detalles WHERE venta_id = ?"_s, {venta.id}).toString(), u"BAL-1"_s);
    QCOMPARE(Tienda::stock(producto), 3.0);
}

void TestDatabaseOpen::missingKeyColumnRefusesTheFile()
{
    // A sale table without its folio: SQLite cannot add a UNIQUE column, so the file is
    // refused with a sentence for the user, before any sale is tried on it.
    QStringList statements;
    // Every base table except ventas is complete, so the message can name exactly one missing
    // column.
    for (const QString &table : Esquema::tablasBase()) {
        if (table != u"ventas"_s)
            statements << Esquema::createTable(table, false);
    }
    statements << u"CREATE TABLE ventas (id INTEGER PRIMARY KEY AUTOINCREMENT, fecha TEXT NOT NULL, "
                  "subtotal REAL NOT NULL, total REAL NOT NULL)"_s
               << u"PRAGMA user_version = 1"_s;
    escribirArchivoCrudo(DatabaseHelper::instance().databasePath(), statements);
    auto &helper = DatabaseHelper::instance();
    // Caught by its own type, because the sentence is checked as well. An error of another kind
    // passes this handler and fails the test.
    try {
        helper.database();
        QFAIL("the open must fail");
    } catch (const ArchivoIncompleto &error) {
        QCOMPARE(error.message(), u"El archivo de datos no se puede usar: falta la columna ventas.folio. "
                                  "Pide ayuda técnica para repararlo."_s);
        // The sentence must reach the user as it is, since it names the column that whoever
        // repairs the file needs to know.
        QCOMPARE(mensajeParaUsuario(error), error.message());
    }
    QVERIFY(!helper.isOpen());
}

void TestDatabaseOpen::lockedFileUpgradesOnceTheLockGoes_data()
{
    // Three kinds of lock. BEGIN IMMEDIATE holds off other writers, and the DELETE leaves a change
    // pending. BEGIN EXCLUSIVE in a rollback journal holds off readers too. A plain BEGIN locks
    // nothing by itself, so the SELECT is needed to take the shared lock.
    QTest::addColumn<QStringList>("cerrojo");
    QTest::newRow("escritura") << QStringList{u"BEGIN IMMEDIATE"_s, u"DELETE FROM categorias"_s};
    QTest::newRow("exclusivo") << QStringList{u"BEGIN EXCLUSIVE"_s};
    QTest::newRow("lectura") << QStringList{u"BEGIN"_s, u"SELECT COUNT(*) FROM ventas"_s};
}

void TestDatabaseOpen::lockedFileUpgradesOnceTheLockGoes()
{
    // An older file, still in the rollback journal, that another program holds for 1.5 s
    // while this one starts: the switch to WAL and the upgrade wait for it.
    QFETCH(QStringList, cerrojo);
    const QString path = DatabaseHelper::instance().databasePath();
    QStringList statements;
    for (const QString &table : Esquema::tablasBase())
        statements << Esquema::createTable(table, false);
    statements << u"PRAGMA user_version = 1"_s;
    escribirArchivoCrudo(path, statements);

    // Carries word from the other thread that the lock is held. Without it the open could run
    // before the lock was taken, and the test would pass without any waiting.
    std::promise<bool> tomado;
    // The connection is added, used and closed inside this thread, because Qt allows a database
    // connection to be used only in the thread that created it.
    std::thread otroPrograma([&] {
        const QString nombre = u"otro_programa"_s;
        {
            QSqlDatabase conexion = QSqlDatabase::addDatabase(u"QSQLITE"_s, nombre);
            conexion.setDatabaseName(path);
            bool ok = conexion.open();
            QSqlQuery query(conexion);
            for (const QString &sql : std::as_const(cerrojo))
                ok = ok && query.exec(sql);
            // Sent after the last statement, so the lock is in place when the main thread wakes;
            // it is then held for the whole sleep.
            tomado.set_value(ok);
            QThread::msleep(1500);
            // Ends the SELECT of the "lectura" case, so that no open read keeps the shared lock
            // past the COMMIT.
            query.finish();
            query.exec(u"COMMIT"_s);
            conexion.close();
        }
        QSqlDatabase::removeDatabase(nombre);
    });
    const bool bloqueado = tomado.get_future().get();
    // Started once the lock is known to be held, so that it measures the open and not the start of
    // the thread.
    QElapsedTimer espera;
    espera.start();
    QString fallo;
    // The error is kept as text and judged later. A check that failed here would leave the
    // function before join(), and destroying a std::thread that was not joined ends the whole
    // program.
    try {
        open();
    } catch (const DbError &error) {
        fallo = error.message();
    }
    const qint64 esperado = espera.elapsed();
    otroPrograma.join();
    QVERIFY(bloqueado);
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
    // The limit is below the 1500 ms of the lock because the clock starts a little after the sleep
    // does. An open that returned sooner than 1000 ms cannot have waited for the lock.
    QVERIFY2(esperado >= 1000, "the lock was not held while the file opened");
    Database &db = open();
    // The switch to WAL needs the file to itself, so it is the step that meets the lock; the
    // checks below show that the upgrade ran after it.
    QCOMPARE(db.scalar(u"PRAGMA journal_mode"_s).toString(), u"wal"_s);
    QVERIFY(db.tableExists(u"ordenes_servicio"_s));
    QVERIFY(db.columnsOf(u"ventas"_s).contains(u"corte_id"_s));
}

void TestDatabaseOpen::versionZeroWithTablesFailsAndRetries()
{
    // Version 0 says "new file", so the open starts the creation and runs into the configuracion
    // table that is already there.
    escribirArchivoCrudo(DatabaseHelper::instance().databasePath(),
                 {u"CREATE TABLE configuracion (id INTEGER PRIMARY KEY, nombre_negocio TEXT)"_s});
    auto &helper = DatabaseHelper::instance();
    QVERIFY_THROWS_EXCEPTION(DbError, helper.database());
    QVERIFY(!helper.isOpen());
    // The creation was rolled back whole: no leader user, no other table.
    {
        // The helper is closed after the failure, so the file is read through a connection of its
        // own. The block releases it before removeDatabase().
        QSqlDatabase raw = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"check"_s);
        raw.setDatabaseName(helper.databasePath());
        QVERIFY(raw.open());
        QSqlQuery query(raw);
        QVERIFY(query.exec(u"SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"_s));
        QVERIFY(query.next());
        // Just configuracion is left. sqlite_sequence would count as well, but it appears with the
        // first AUTOINCREMENT table, and the one in this file has none.
        QCOMPARE(query.value(0).toInt(), 1);
        // The SELECT must be ended before the DROP: SQLite does not drop a table while a statement
        // on the same connection is still reading.
        query.finish();
        QVERIFY(query.exec(u"DROP TABLE configuracion"_s));
        raw.close();
    }
    QSqlDatabase::removeDatabase(u"check"_s);
    // The next call tries the whole open again.
    QCOMPARE(helper.database().scalar(u"PRAGMA user_version"_s).toInt(), 1);
    // One leader user: the second attempt ran the creation from the start and to the end.
    QCOMPARE(helper.database().scalar(u"SELECT COUNT(*) FROM usuarios"_s).toInt(), 1);
}

void TestDatabaseOpen::versionAboveOneIsSetBack()
{
    // A file a later release made: its base tables are there, its version is above 1.
    QStringList statements;
    // The base tables have to be there because a version above 0 skips the creation, and the
    // upgrade script does not make them.
    for (const QString &table : Esquema::tablasBase())
        statements << Esquema::createTable(table, false);
    statements << u"PRAGMA user_version = 7"_s;
    escribirArchivoCrudo(DatabaseHelper::instance().databasePath(), statements);
    Database &db = open();
    // A higher version does not keep the file from opening; it goes through the same upgrade
    // script and is marked 1 again.
    QCOMPARE(db.scalar(u"PRAGMA user_version"_s).toInt(), 1);
    // Nothing was created by the creation step: no leader user.
    QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM usuarios"_s).toInt(), 0);
    // A table outside the base ones, so the script did run although the creation did not.
    QVERIFY(db.tableExists(u"ordenes_servicio"_s));
}

void TestDatabaseOpen::fileWithoutTheBaseTablesDoesNotOpen()
{
    // An empty file that says it is past the creation: the script cannot make the base
    // tables, so the open fails rather than leave every sale without its table.
    escribirArchivoCrudo(DatabaseHelper::instance().databasePath(), {u"PRAGMA user_version = 7"_s});
    auto &helper = DatabaseHelper::instance();
    try {
        helper.database();
        QFAIL("the open must fail");
    } catch (const DbError &error) {
        // Just the start is compared: the sentence goes on with the other base tables, and this
        // file lacks them all.
        QVERIFY2(error.message().startsWith(
                     u"El archivo de datos no se puede usar: faltan la tabla usuarios, la tabla configuracion"_s),
                 qPrintable(error.message()));
    }
    QVERIFY(!helper.isOpen());
}

void TestDatabaseOpen::columnThatCannotBeAddedFailsTheOpen()
{
    // The mechanics table of this file is a virtual table: SQLite refuses to add a column
    // to it, and the script drops that error as it drops "the column is already there".
    // Its missing id is a key column, which no file can be given afterwards.
    escribirArchivoCrudo(DatabaseHelper::instance().databasePath(),
                 {u"CREATE VIRTUAL TABLE mecanicos USING fts4(nombre, telefono, tipo_nivel, descripcion_nivel, "
                  "especialidad, activo, created_at)"_s});
    // The file has version 0 and no base table, so the creation itself succeeds; the refusal comes
    // from the mechanics table.
    auto &helper = DatabaseHelper::instance();
    try {
        helper.database();
        QFAIL("the open must fail");
    } catch (const ArchivoIncompleto &error) {
        // The seven columns the virtual table does have are not listed. The three it lacks are
        // named in one sentence, joined with commas and a final "y", with the verb in the plural.
        QCOMPARE(error.message(),
                 u"El archivo de datos no se puede usar: faltan la columna mecanicos.id, la columna "
                 "mecanicos.porcentaje_comision y la columna mecanicos.tipo_comision. Pide ayuda técnica para "
                 "repararlo."_s);
        // The screens show the sentence itself, not their general one.
        QCOMPARE(mensajeParaUsuario(error), error.message());
    }
    // Nothing is kept: once the file is mended, the next call opens it.
    QVERIFY(!helper.isOpen());
    // With the virtual table gone the script can create a real one, which then has all its
    // columns.
    escribirArchivoCrudo(helper.databasePath(), {u"DROP TABLE mecanicos"_s});
    Database &db = helper.database();
    QVERIFY(db.columnsOf(u"mecanicos"_s).contains(u"porcentaje_comision"_s));
    // One leader user, not two: opening again after the failure does not seed a second one.
    QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM usuarios"_s).toInt(), 1);
}

void TestDatabaseOpen::failedAdditionIsNamed()
{
    // A column only the script adds (the last pass retries the declared ones).
    Database &db = open();
    db.execute(u"ALTER TABLE productos DROP COLUMN codigo_barras"_s);
    // The column was dropped with a plain statement, so what the database remembers of its tables
    // is out of date. The script has to see the column missing in order to add it.
    db.forgetSchema();
    // Fails one statement that contains this text. It is used up by the first run, so the second
    // run below succeeds without any reset.
    db.injectFailure(u"ADD COLUMN codigo_barras"_s);
    // The script takes two callbacks; empty ones leave just its own steps to be tested.
    const auto nada = [](Database &) {};
    try {
        Esquema::aplicarMigraciones(db, nada, nada);
        QFAIL("the script must fail");
    } catch (const ArchivoIncompleto &error) {
        // The error names the missing column in words for the user, instead of passing on the text
        // of the injected failure.
        QCOMPARE(error.message(), u"El archivo de datos no se puede usar: falta la columna productos.codigo_barras. "
                                  "Pide ayuda técnica para repararlo."_s);
    }
    // Without the failure the next run adds it.
    Esquema::aplicarMigraciones(db, nada, nada);
    QVERIFY(db.columnsOf(u"productos"_s).contains(u"codigo_barras"_s));
}

void TestDatabaseOpen::guardedFailureKeepsTheOtherSteps_data()
{
    // One row breaks a step that adds a column, the other a step that makes an index. The fragment
    // chooses the statement that fails, and the message must name that one thing.
    QTest::addColumn<QString>("fragment");
    QTest::addColumn<QString>("message");
    QTest::newRow("columna") << u"ADD COLUMN codigo_barras"_s
                             << u"El archivo de datos no se puede usar: falta la columna productos.codigo_barras. "
                                "Pide ayuda técnica para repararlo."_s;
    QTest::newRow("indice") << u"idx_citas_fecha"_s
                            << u"El archivo de datos no se puede usar: falta el índice idx_citas_fecha. "
                               "Pide ayuda técnica para repararlo."_s;
}

void TestDatabaseOpen::guardedFailureKeepsTheOtherSteps()
{
    // The script runs in one transaction: a guarded step that fails is undone alone, the
    // steps around it are committed, and only the final check fails the run.
    QFETCH(QString, fragment);
    QFETCH(QString, message);
    Database &db = open();
    const QString path = DatabaseHelper::instance().databasePath();
    // Five things are taken away and one of them will fail. precio3, tipo_comision and
    // idx_inv_mov_producto are never the failing one: they show that the other steps were kept.
    db.execute(u"ALTER TABLE productos DROP COLUMN codigo_barras"_s);
    db.execute(u"ALTER TABLE productos DROP COLUMN precio3"_s);
    db.execute(u"ALTER TABLE mecanicos DROP COLUMN tipo_comision"_s);
    db.execute(u"DROP INDEX idx_citas_fecha"_s);
    db.execute(u"DROP INDEX idx_inv_mov_producto"_s);
    db.forgetSchema();
    db.injectFailure(fragment);
    const auto nada = [](Database &) {};
    try {
        Esquema::aplicarMigraciones(db, nada, nada);
        QFAIL("the script must fail");
    } catch (const DbError &error) {
        QCOMPARE(error.message(), message);
    }
    // The error comes after the script has committed, so no transaction may be left open on the
    // connection.
    QVERIFY(!db.inTransaction());
    // hasColumn() and hasObject() read through another connection, which cannot see uncommitted
    // work: what they find has been committed.
    QVERIFY(hasColumn(path, u"productos"_s, u"precio3"_s));
    QVERIFY(hasColumn(path, u"mecanicos"_s, u"tipo_comision"_s));
    QVERIFY(hasObject(path, u"index"_s, u"idx_inv_mov_producto"_s));
    // Just the thing whose step failed is missing. In the "columna" case codigo_barras is absent
    // and idx_citas_fecha is there; in the "indice" case it is the other way round.
    QCOMPARE(hasColumn(path, u"productos"_s, u"codigo_barras"_s), fragment != u"ADD COLUMN codigo_barras"_s);
    QCOMPARE(hasObject(path, u"index"_s, u"idx_citas_fecha"_s), fragment != u"idx_citas_fecha"_s);
    // Without the failure the next run completes it.
    Esquema::aplicarMigraciones(db, nada, nada);
    QVERIFY(hasColumn(path, u"productos"_s, u"codigo_barras"_s));
    QVERIFY(hasObject(path, u"index"_s, u"idx_citas_fecha"_s));
}

void TestDatabaseOpen::fatalFailureKeepsTheEarlierSteps()
{
    // An index holds the name of a table the script must create: that creation fails the
    // open, the steps before it stay committed, the steps after it have not run.
    auto &helper = DatabaseHelper::instance();
    const QString path = helper.databasePath();
    // Opened and closed once to get a complete, current file, so that the damage below is all
    // there is to mend.
    open();
    helper.closeForTests();
    // SQLite keeps tables and indexes in one set of names, so the index blocks a table of the same
    // name, and the real table must be dropped before the index can take its name. precio2 is
    // restored before that step and idx_inv_mov_producto after it, which makes them markers for
    // the two sides.
    escribirArchivoCrudo(path, {u"ALTER TABLE productos DROP COLUMN precio2"_s, u"DROP INDEX idx_inv_mov_producto"_s,
                        u"DROP TABLE orden_servicio_mecanicos"_s,
                        u"CREATE INDEX orden_servicio_mecanicos ON productos(clave)"_s});
    QVERIFY_THROWS_EXCEPTION(DbError, helper.database());
    QVERIFY(!helper.isOpen());
    QVERIFY(hasColumn(path, u"productos"_s, u"precio2"_s));
    // Its step comes after the failing one, so it was not reached. A failure of this kind stops
    // the script, unlike the guarded ones above.
    QVERIFY(!hasObject(path, u"index"_s, u"idx_inv_mov_producto"_s));
    QVERIFY(!hasObject(path, u"table"_s, u"orden_servicio_mecanicos"_s));
    // Once the cause is gone, the next call opens the file and runs the rest.
    escribirArchivoCrudo(path, {u"DROP INDEX orden_servicio_mecanicos"_s});
    Database &db = helper.database();
    QVERIFY(db.tableExists(u"orden_servicio_mecanicos"_s));
    // The marker from the later side is now back: the next open carried on to the end of the
    // script.
    QVERIFY(hasObject(path, u"index"_s, u"idx_inv_mov_producto"_s));
}

void TestDatabaseOpen::columnNamesIgnoreCase()
{
    // A column written in capitals by an older release is the same column to SQLite.
    QStringList statements;
    for (const QString &table : Esquema::tablasBase())
        statements << Esquema::createTable(table, false);
    // Compared with regard to case, this column would look missing, and adding preciodeventa would
    // be refused as a duplicate.
    statements << u"ALTER TABLE productos ADD COLUMN PRECIODEVENTA REAL DEFAULT 0.0"_s << u"PRAGMA user_version = 1"_s;
    escribirArchivoCrudo(DatabaseHelper::instance().databasePath(), statements);
    Database &db = open();
    QCOMPARE(db.columnsOf(u"productos"_s).filter(u"preciodeventa"_s, Qt::CaseInsensitive).size(), 1);
}

void TestDatabaseOpen::seedsAreRestoredButNeverOverwritten()
{
    Database &db = open();
    // Three changes by the shop: a renamed seed, a deleted seed, and a catalogue of concepts cut
    // down to one row.
    db.execute(u"UPDATE categorias SET nombre = 'Frenos y Balatas' WHERE id = 2"_s);
    db.execute(u"DELETE FROM categorias WHERE id = 9"_s);
    db.execute(u"DELETE FROM caja_conceptos WHERE id > 1"_s);
    DatabaseHelper::instance().closeForTests();
    Database &again = open();
    // Seeds are put back by id and only where the id is free: 2 is taken, so its new name stays,
    // while 9 is free and gets Llantas again.
    QCOMPARE(again.scalar(u"SELECT nombre FROM categorias WHERE id = 2"_s).toString(), u"Frenos y Balatas"_s);
    QCOMPARE(again.scalar(u"SELECT nombre FROM categorias WHERE id = 9"_s).toString(), u"Llantas"_s);
    // One concept left: the catalogue is the shop's now and is not seeded again.
    QCOMPARE(again.scalar(u"SELECT COUNT(*) FROM caja_conceptos"_s).toInt(), 1);
}

void TestDatabaseOpen::dataFixes_data()
{
    // Each row stores one product, reopens the file and reads the result as one text. The fixes
    // run at the open, so the expected text is what the shop sees the next time it starts.
    QTest::addColumn<QString>("insert");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("expected");
    // preciodeventa is 0 and takes precio_publico, 120, not precio_taller, 100. With precio1 at 0
    // as well, every level then gets 120, and the workshop price of 100 is replaced too.
    QTest::newRow("precio desde precio_publico")
        << u"INSERT INTO productos (clave, descripcion, precio_publico, precio_taller, precio1, preciodeventa) "
           "VALUES ('A', 'a', 120, 100, 0, 0)"_s
        << u"SELECT preciodeventa || ' ' || precio1 || ' ' || precio_publico || ' ' || precio2 || ' ' || precio3 "
           "|| ' ' || precio_taller FROM productos"_s
        << u"120.0 120.0 120.0 120.0 120.0 120.0"_s;
    // preciodeventa is already 150, so precio_publico is not its source. precio1 is 0, which makes
    // 150 go to every level, over the 90 and the 70 that were there.
    QTest::newRow("precio de venta llena niveles")
        << u"INSERT INTO productos (clave, descripcion, precio_publico, precio1, precio2, preciodeventa) "
           "VALUES ('B', 'b', 90, 0, 70, 150)"_s
        << u"SELECT precio1 || ' ' || precio_publico || ' ' || precio2 || ' ' || precio3 || ' ' || precio_taller "
           "FROM productos"_s
        << u"150.0 150.0 150.0 150.0 150.0"_s;
    // With both preciodeventa and precio1 set nothing is filled: even the 0 in precio3 stays as
    // the shop left it.
    QTest::newRow("precios completos no cambian")
        << u"INSERT INTO productos (clave, descripcion, precio_publico, precio_taller, precio1, precio2, precio3, "
           "preciodeventa) VALUES ('D', 'd', 90, 80, 100, 70, 0, 100)"_s
        << u"SELECT preciodeventa || ' ' || precio1 || ' ' || precio_publico || ' ' || precio2 || ' ' || precio3 "
           "|| ' ' || precio_taller FROM productos"_s
        << u"100.0 100.0 90.0 70.0 0.0 80.0"_s;
    // precio3 is no source for the sale price: with precio_publico at 0 the 50 is ignored. Joining
    // '' turns the number into text, so that it compares as 0.0.
    QTest::newRow("precio3 no cuenta")
        << u"INSERT INTO productos (clave, descripcion, precio_publico, precio3) VALUES ('C', 'c', 0, 50)"_s
        << u"SELECT preciodeventa || '' FROM productos"_s << u"0.0"_s;
    // Neither field was given, so both are filled from the list by product code.
    QTest::newRow("compatibilidad y ubicacion vacia")
        << u"INSERT INTO productos (clave, descripcion, precio_publico) VALUES ('FIL-102', 'f', 10)"_s
        << u"SELECT compatibilidad || '|' || ubicacion FROM productos"_s << u"Universal para manguera 1/4\"|Gaveta 1"_s;
    // The two fields are judged apart: the shop's own location stays while the empty compatibility
    // is filled.
    QTest::newRow("la ubicacion del taller se respeta")
        << u"INSERT INTO productos (clave, descripcion, precio_publico, ubicacion) VALUES ('LL-006', 'l', 10, 'Pasillo 9')"_s
        << u"SELECT compatibilidad || '|' || ubicacion FROM productos"_s
        << u"Italika FT150, DT150, Honda CGL 125, Suzuki AX100|Pasillo 9"_s;
    // ifnull is needed because a NULL location would make the whole joined text NULL. The location
    // stays empty here and the shop's own text is kept.
    QTest::newRow("compatibilidad propia se respeta")
        << u"INSERT INTO productos (clave, descripcion, precio_publico, compatibilidad) VALUES ('BUJ-302', 'b', 10, 'Mía')"_s
        << u"SELECT compatibilidad || '|' || ifnull(ubicacion, '-') FROM productos"_s << u"Mía|-"_s;
    // FA-001 is on the list, as the older file's test shows, but fa-001 is another code and gets
    // nothing.
    QTest::newRow("la clave distingue mayusculas")
        << u"INSERT INTO productos (clave, descripcion, precio_publico) VALUES ('fa-001', 'f', 10)"_s
        << u"SELECT ifnull(compatibilidad, '-') FROM productos"_s << u"-"_s;
}

void TestDatabaseOpen::dataFixes()
{
    QFETCH(QString, insert);
    QFETCH(QString, check);
    QFETCH(QString, expected);
    // The insert comes after this open has already run its fixes, so the product stays as given
    // until the file is closed and opened again.
    open().execute(insert);
    DatabaseHelper::instance().closeForTests();
    QCOMPARE(open().scalar(check).toString(), expected);
}

void TestDatabaseOpen::commitsAreDurable()
{
    Database &db = open();
    // The setting belongs to a connection and is not stored in the file, so it has to be read
    // through the helper's own database. In WAL mode a lower level can lose the last commits when
    // the power fails; FULL syncs the log at each commit.
    QCOMPARE(db.scalar(u"PRAGMA synchronous"_s).toInt(), 2); // FULL
    QCOMPARE(db.scalar(u"PRAGMA journal_mode"_s).toString(), u"wal"_s);
}

QTEST_GUILESS_MAIN(TestDatabaseOpen)
#include "test_database_open.moc"
