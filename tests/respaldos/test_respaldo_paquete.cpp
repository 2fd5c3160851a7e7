/*
 * Packs a seeded workshop database into a backup package, reads the package back entry by entry,
 * and restores it, whole, partial, damaged or foreign. Every test starts on fresh rows from
 * init(), and most packages come from paquete() or from a hand-written ZIP of JSON entries.
 * Restoring takes two steps: prepararRestauracion() loads the package into a copy and throws
 * RespaldoError when it refuses, then aplicarRestauracion() puts that copy in the live file's
 * place, or descartarRestauracion() drops it. The entry limits and the hook before the copy's
 * check are state shared by all tests, so cleanup() sets them back.
 */
#include "database/conteo_estados.h"
#include "database/database_helper.h"
#include "services/backup_manager_service.h"
#include "services/key_value_store.h"
#include "support/test_env.h"
#include "utils/app_paths.h"
#include "paquetes_prueba.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace PaquetesPrueba;

// Qt Test runs the private slots in order of declaration. A slot ending in _data fills the table
// for the slot of the same name, and init() and cleanup() then run around each row of it, so rows
// do not see one another's changes.
class TestRespaldoPaquete : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void paqueteLeidoDeVuelta();
    void nombreDelArchivo_data();
    void nombreDelArchivo();
    void generarEnSegundoPlano();
    void restauracionConservaStockYDerivados();
    void instantaneaDeVariosBloques();
    void rechazosDejanLaBaseIntacta_data();
    void rechazosDejanLaBaseIntacta();
    void entradaDanadaSeRechaza();
    void copiaQueNoPasaLaRevisionSeRechaza();
    void valoresPartidosEntreTrozos_data();
    void valoresPartidosEntreTrozos();
    void filasOmitidasPidenConfirmacion();
    void filasRechazadasEntreMuchas();
    void tablasQueFaltanConservanLaBase();
    void aperturaFallidaDevuelveLaBaseAnterior();

private:
    // Asked of the helper at every use and not kept, because tests close the database or swap its
    // file between two queries.
    Database &db() { return DatabaseHelper::instance().database(); }
    QString rutaBase() { return DatabaseHelper::instance().databasePath(); }
    BackupPackageResult paquete(const QString &motivo = u"Respaldo Manual"_s);
    void sembrar();
    // Held by pointer so that cleanup() can destroy one environment and init() build the next
    // within the same test object.
    std::unique_ptr<TestEnv> m_env;
};

void TestRespaldoPaquete::init()
{
    // sembrar() writes through the database helper, so the environment has to stand before it
    // runs.
    m_env = std::make_unique<TestEnv>();
    sembrar();
}

void TestRespaldoPaquete::cleanup()
{
    // One test lowers the snapshot limit to 32 bytes; left in place, it would make the packages of
    // later tests too large to restore.
    BackupManagerService::setLimitesEntrada(1 << 20, qint64(4) << 30);
    // The hook one test installs captures that test's local variables by reference, so it must be
    // gone before another restore could call it. cleanup() runs even when the test has failed.
    BackupManagerService::setAntesDeRevisarCopia({});
    m_env.reset();
}

void TestRespaldoPaquete::sembrar()
{
    DatabaseHelper::instance().getConfiguracion(); // the row exists
    db().execute(u"UPDATE configuracion SET nombre_negocio = 'Taller López', tipo_negocio = 'hibrido', "
                 "permitir_ventas_sin_stock = 1"_s);
    // The second id is 2^53 + 1, the first whole number a double cannot hold: through a double it
    // would come back as 9007199254740992. The prices mix whole and fractional numbers to show how
    // REAL values are written.
    db().execute(u"INSERT INTO productos (id, clave, descripcion, precio_publico, costo, stock, updated_at, compatibilidad) "
                 "VALUES (7, 'BAL-001', 'Balata \"delantera\"', 150.0, 0.1, 10, '2025-01-01T00:00:00.000', NULL), "
                 "(9007199254740993, 'ACE-201', 'Aceite 4T ñ', 120.5, 80, 3, '2025-01-02T00:00:00.000', 'CG125')"_s);
    // Control characters, a backslash and quotes in one text, as a shop's notes may hold them.
    db().execute(u"UPDATE productos SET compatibilidad = ? WHERE id = 9007199254740993"_s,
                 {QString(u"CG125\t\\ \r\n"_s + QChar(1) + u" \"x\" ñ"_s)});
    // The ledger rows that brought the stock where it is; the trigger already moved it.
    db().execute(u"INSERT INTO inventario_movimientos (producto_id, tipo, cantidad_anterior, cantidad_nueva, diferencia, "
                 "motivo, fecha) VALUES (7, 'entrada', 0, 4, 4, 'Compra', '2025-02-01T00:00:00.000')"_s);
    // Leaves the product's stock at odds with its only ledger row, which ends at 4. If the restore
    // let the trigger act on that row again, the stock would no longer read 10, and the fixed
    // updated_at would show a touch as well.
    db().execute(u"UPDATE productos SET stock = 10, updated_at = '2025-01-01T00:00:00.000' WHERE id = 7"_s);
    db().execute(u"INSERT INTO clientes (id, nombre, fecha_registro, is_deleted) VALUES "
                 "(3, 'Ana', '2025-01-01', 0), (4, 'Borrado', '2025-01-01', 1)"_s);
    // Two live quotes in different states and one deleted draft. The counters per state must say
    // one draft, not two, while the package still carries all three rows.
    db().execute(u"INSERT INTO cotizaciones (folio, cliente_id, fecha, total, estado, is_deleted) VALUES "
                 "('COT-0001', 3, '2025-01-01', 100, 'borrador', 0), ('COT-0002', 3, '2025-01-01', 50, 'enviada', 0), "
                 "('COT-0003', 4, '2025-01-01', 10, 'borrador', 1)"_s);
}

BackupPackageResult TestRespaldoPaquete::paquete(const QString &motivo)
{
    BackupManagerService::DatosPaquete datos;
    datos.motivo = motivo;
    datos.negocio = u"Taller López"_s;
    datos.cloudBackupId = BackupManagerService::getCloudBackupId();
    // A fixed moment makes the manifest and the file name predictable. The 703 milliseconds show
    // in the manifest's timestamp, but the name stops at the seconds.
    datos.momento = QDateTime(QDate(2025, 3, 14), QTime(18, 5, 9, 703));
    return BackupManagerService::construirPaquete(rutaBase(), AppPaths::tempDir(), datos);
}

// Returns the inflated bytes of one entry. The results of opening are not looked at here; an entry
// that cannot be read comes back empty and fails the caller's comparisons.
static QByteArray entrada(const QString &zipPath, const QString &nombre)
{
    QuaZip zip(zipPath);
    zip.open(QuaZip::mdUnzip);
    zip.setCurrentFile(nombre);
    QuaZipFile f(&zip);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void TestRespaldoPaquete::paqueteLeidoDeVuelta()
{
    const BackupPackageResult p = paquete();
    QVERIFY(QFile::exists(p.archivo));
    // The size reported to the caller has to be that of the finished file on disk, and no partial
    // file may remain beside it.
    QCOMPARE(p.tamano, QFileInfo(p.archivo).size());
    QVERIFY(!QFile::exists(p.archivo + u".part"_s));
    QuaZip zip(p.archivo);
    QVERIFY(zip.open(QuaZip::mdUnzip));
    // The list comparison also fixes the order: the manifest comes before the snapshot, and there
    // is no third entry.
    QCOMPARE(zip.getFileNameList(), (QStringList{u"manifest.json"_s, u"database_snapshot.json"_s}));
    zip.close();

    const QByteArray manifest = entrada(p.archivo, u"manifest.json"_s);
    // Compared as raw bytes because a parsed QJsonObject loses the order of its keys and the
    // indentation, both of which are part of what is checked here.
    QVERIFY2(manifest.startsWith("{\n  \"app\": \"Ravelto Taller & Tienda\",\n  \"version\": \"1.0.0\",\n"
                                 "  \"timestamp\": \"2025-03-14T18:05:09.703\",\n  \"fecha_humana\": \"14/03/2025 18:05:09\",\n"
                                 "  \"negocio_nombre\": \"Taller L\xc3\xb3pez\",\n"),
             manifest.constData());
    // The figures count every stored row, deleted ones included: the client 'Borrado' and the
    // quote COT-0003 are among the 2 and the 3.
    QVERIFY(manifest.contains("  \"estadisticas\": {\n    \"productos\": 2,\n    \"clientes\": 2,\n    \"ventas\": 0,\n"
                              "    \"ordenes_servicio\": 0,\n    \"cotizaciones\": 3,\n    \"movimientos_caja\": 0\n  },"));
    const QJsonObject m = QJsonDocument::fromJson(manifest).object();
    QCOMPARE(m.value(u"motivo"_s).toString(), u"Respaldo Manual"_s);
    QCOMPARE(m.value(u"cloud_backup_id"_s).toString(), BackupManagerService::getCloudBackupId());
    QVERIFY(QRegularExpression(u"^QX-[0-9A-F]{6}$"_s).match(m.value(u"cloud_backup_id"_s).toString()).hasMatch());

    const QByteArray snapshot = entrada(p.archivo, u"database_snapshot.json"_s);
    // The snapshot is written without indentation, and the line breaks inside texts are escaped,
    // so not one raw newline byte may appear, even with the \r\n seeded in ACE-201.
    QVERIFY(!snapshot.contains('\n'));
    // REAL keeps its fraction, NULL stays null, 64-bit ids are exact, texts are escaped.
    QVERIFY(snapshot.contains("\"id\":7,\"uuid\":null,\"clave\":\"BAL-001\",\"descripcion\":\"Balata \\\"delantera\\\"\","
                              "\"compatibilidad\":null,\"costo\":0.1,\"precio_publico\":150.0"));
    QVERIFY(snapshot.contains("\"id\":9007199254740993,"));
    // Every escape between runs of plain bytes.
    QVERIFY(snapshot.contains("\"compatibilidad\":\"CG125\\t\\\\ \\r\\n\\u0001 \\\"x\\\" \xc3\xb1\""));
    QVERIFY(snapshot.contains("\"stock\":10.0"));
    // The counters per state are derived from other rows and made again after a restore, so they
    // stay out of the package, as does SQLite's own sequence table.
    QVERIFY(!snapshot.contains("\"conteo_estados\""));
    QVERIFY(!snapshot.contains("\"sqlite_sequence\""));

    // Tables in the catalogue's order, each with every row.
    QStringList esperadas;
    // Builds the expected list from the live schema, so a table added to the program is looked for
    // here without changing the test.
    for (const Row &r : db().rawQuery(u"SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"_s))
        if (r.value(u"name"_s).toString() != u"conteo_estados"_s)
            esperadas << r.value(u"name"_s).toString();
    QStringList vistas;
    qsizetype desde = 0;
    for (const QString &t : esperadas) {
        // Each search starts where the previous table was found, so a table written out of order
        // gives -1 even though it is in the snapshot. Position 0 is the opening brace, hence the
        // strict comparison.
        const qsizetype en = snapshot.indexOf(QByteArray(QByteArray("\"") + t.toUtf8() + QByteArray("\":[")), desde);
        QVERIFY2(en > 0, qPrintable(t));
        desde = en;
        vistas << t;
    }
    QCOMPARE(m.value(u"total_tablas"_s).toInt(), esperadas.size());

    // The identifier is made once and every package carries the same one.
    const BackupPackageResult otro = paquete(u"Otro"_s);
    // The second package has another motive, yet the identifier must equal the first one's; a
    // value drawn anew for each package would differ.
    QCOMPARE(QJsonDocument::fromJson(entrada(otro.archivo, u"manifest.json"_s)).object().value(u"cloud_backup_id"_s),
             m.value(u"cloud_backup_id"_s));
}

void TestRespaldoPaquete::nombreDelArchivo_data()
{
    QTest::addColumn<QString>("motivo");
    QTest::addColumn<QString>("nombre");
    QTest::newRow("manual") << u"Respaldo Manual"_s << u"Backup_20250314_180509_Respaldo_Manual.ravelto"_s;
    // Hyphens are removed, not replaced, so CORTE-20250314-1805 closes up to CORTE202503141805;
    // the slashes of a date go the same way.
    QTest::newRow("corte con folio") << u"Corte de Caja CORTE-20250314-1805"_s
                                     << u"Backup_20250314_180509_Corte_de_Caja_CORTE202503141805.ravelto"_s;
    QTest::newRow("fecha con barras") << u"Corte de Caja 14/03/2025"_s
                                      << u"Backup_20250314_180509_Corte_de_Caja_14032025.ravelto"_s;
    // Each run of blanks becomes one underscore and letters outside ASCII are dropped. The two
    // leading spaces give one underscore next to the separator, hence the double one, 'ó'
    // disappears, and space, tab, space shrink to a single underscore.
    QTest::newRow("acento y blancos") << u"  Restauración \t urgente"_s
                                      << u"Backup_20250314_180509__Restauracin_urgente.ravelto"_s;
}

void TestRespaldoPaquete::nombreDelArchivo()
{
    QFETCH(QString, motivo);
    QFETCH(QString, nombre);
    QCOMPARE(BackupManagerService::nombreArchivo(QDateTime(QDate(2025, 3, 14), QTime(18, 5, 9)), motivo), nombre);
}

void TestRespaldoPaquete::generarEnSegundoPlano()
{
    // The callbacks write into these locals by reference, so the function has to stay alive until
    // the answer has come.
    QObject contexto;
    std::optional<BackupPackageResult> hecho;
    QString error;
    QList<int> avances;
    bool llego = false;
    BackupManagerService::generarPaqueteRespaldo(
        &contexto, u"Copia Local USB"_s,
        [&](const std::optional<BackupPackageResult> &r, const QString &e) {
            hecho = r;
            error = e;
            llego = true;
        },
        [&](int p) { avances << p; });
    QVERIFY(!llego); // the answer comes later, from the worker
    // Waits while running the event loop, which is what lets the worker's answer reach this
    // thread; a plain sleep would block it.
    QTRY_VERIFY_WITH_TIMEOUT(llego, 20000);
    QVERIFY2(hecho.has_value(), qPrintable(error));
    QVERIFY(hecho->fileName.endsWith(u"_Copia_Local_USB.ravelto"_s));
    // Only the motive is passed in, so the business name found here must have been read from the
    // seeded configuration.
    QCOMPARE(hecho->manifest.value(u"negocio_nombre"_s).toString(), u"Taller López"_s);
    QVERIFY(!avances.isEmpty());
    // Progress may come in any number of steps, but the last one reported has to be 100.
    QCOMPARE(avances.last(), 100);
}

// A snapshot of several blocks (compressed apart and joined into one stream) unpacks with
// its checksum right and restores every byte of its texts.
void TestRespaldoPaquete::instantaneaDeVariosBloques()
{
    // The length counts UTF-16 units. In the snapshot the text takes more bytes still, since '·'
    // and 'ñ' need two each and quotes and tabs are escaped, so 3,500,000 is a sure lower bound
    // for the entry. The running number makes a lost or swapped block visible.
    QString largo;
    for (int i = 0; largo.size() < 3'500'000; ++i)
        largo += u"Fila %1 · \"compatible\" con ñ\t"_s.arg(i);
    db().execute(u"UPDATE productos SET compatibilidad = ? WHERE id = 7"_s, {largo});
    const BackupPackageResult p = paquete();

    QuaZip zip(p.archivo);
    QVERIFY(zip.open(QuaZip::mdUnzip));
    QVERIFY(zip.setCurrentFile(u"database_snapshot.json"_s));
    QuaZipFile f(&zip);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray snapshot = f.readAll();
    // The checksum is compared when the entry is closed after being read to its end, so the error
    // code means something only after this call.
    f.close();
    QCOMPARE(f.getZipError(), UNZ_OK); // the checksum of the joined stream
    QVERIFY(snapshot.size() > 3'500'000);
    zip.close();

    // Clears the text in the live database, so the value compared at the end can only have come
    // from the package.
    db().execute(u"UPDATE productos SET compatibilidad = NULL"_s);
    const RestauracionPreparada preparada = BackupManagerService::prepararRestauracion(rutaBase(), p.archivo);
    BackupManagerService::aplicarRestauracion(preparada);
    QCOMPARE(db().scalar(u"SELECT compatibilidad FROM productos WHERE id = 7"_s).toString(), largo);
}

void TestRespaldoPaquete::restauracionConservaStockYDerivados()
{
    const BackupPackageResult p = paquete();
    // The shop moves on after the backup.
    db().execute(u"DELETE FROM productos WHERE id = 7"_s);
    // Together with the deletion above, this leaves the live file with one product missing and one
    // too many. A restore that merged rows instead of replacing the table would keep 'NUEVO' and
    // fail the count of 2.
    db().execute(u"INSERT INTO productos (clave, descripcion, precio_publico) VALUES ('NUEVO', 'Nuevo', 1)"_s);
    db().execute(u"UPDATE cotizaciones SET estado = 'aceptada'"_s);
    db().execute(u"UPDATE configuracion SET nombre_negocio = 'Otro', tipo_negocio = 'taller', permitir_ventas_sin_stock = 0"_s);
    // Set to false so that the check at the end proves applying the restore turns it on.
    KeyValueStore::instance().setBool(u"is_configured"_s, false);

    // A package made by the program itself has nothing to leave out, so it must not ask the user
    // to confirm.
    const RestauracionPreparada preparada = BackupManagerService::prepararRestauracion(rutaBase(), p.archivo);
    QVERIFY(!preparada.requiereConfirmacion());
    const Row resultado = BackupManagerService::aplicarRestauracion(preparada);

    const QVariantMap conteo = resultado.value(u"conteo_por_tabla"_s).toMap();
    QCOMPARE(conteo.value(u"productos"_s).toInt(), 2);
    QCOMPARE(conteo.value(u"inventario_movimientos"_s).toInt(), 1);
    QCOMPARE(conteo.value(u"cotizaciones"_s).toInt(), 3);
    QVERIFY(!conteo.contains(u"conteo_estados"_s));
    QCOMPARE(resultado.value(u"motivo"_s).toString(), u"Respaldo Manual"_s);
    // A lower bound from the seeded rows: 2 products, 1 ledger row, 2 clients and 3 quotes. Other
    // tables, such as the configuration, add to the total.
    QVERIFY(resultado.value(u"total_registros_restaurados"_s).toInt() >= 2 + 1 + 2 + 3);

    // Stock and updated_at as packed although the ledger row went in again; ids kept.
    const Rows productos = db().rawQuery(u"SELECT id, stock, updated_at FROM productos ORDER BY id"_s);
    QCOMPARE(productos.size(), 2);
    QCOMPARE(productos[0].value(u"id"_s).toLongLong(), 7);
    QCOMPARE(productos[0].value(u"stock"_s).toDouble(), 10.0);
    QCOMPARE(productos[0].value(u"updated_at"_s).toString(), u"2025-01-01T00:00:00.000"_s);
    QCOMPARE(productos[1].value(u"id"_s).toLongLong(), 9007199254740993LL);
    // The ledger's trigger works again.
    db().execute(u"INSERT INTO inventario_movimientos (producto_id, tipo, cantidad_anterior, cantidad_nueva, diferencia, "
                 "motivo, fecha) VALUES (7, 'salida', 10, 8, -2, 'Venta', '2025-03-15T00:00:00.000')"_s);
    QCOMPARE(db().scalar(u"SELECT stock FROM productos WHERE id = 7"_s).toDouble(), 8.0);

    // The derived counters match the restored rows.
    const QMap<QString, int> cuentas = ConteoEstados::porEstado(db(), u"cotizaciones"_s);
    QCOMPARE(cuentas.value(u"borrador"_s), 1);
    QCOMPARE(cuentas.value(u"enviada"_s), 1);
    QVERIFY(!cuentas.contains(u"aceptada"_s));

    // The settings' copies, and the old file kept aside.
    KeyValueStore &kv = KeyValueStore::instance();
    QCOMPARE(kv.getString(u"nombre_negocio"_s), u"Taller López"_s);
    QCOMPARE(kv.getString(u"tipo_negocio"_s), u"hibrido"_s);
    QVERIFY(kv.getBool(u"permitir_ventas_sin_stock"_s, false));
    QVERIFY(kv.getBool(u"is_configured"_s, false));
    // The replaced database stays in the documents folder under a name of its own, exactly one per
    // restore, while the working copy is no longer at its path.
    const QStringList apartados =
        QDir(AppPaths::documentsDir()).entryList({u"ravelto_local.antes_de_restaurar_*.db"_s}, QDir::Files);
    QCOMPARE(apartados.size(), 1);
    QVERIFY(!QFile::exists(preparada.copia));
}

// Each row names a broken package and a piece of the message it must be refused with, so a refusal
// for another reason fails too. Rows without a manifest reach the snapshot's own checks, as a
// manifest is not required.
void TestRespaldoPaquete::rechazosDejanLaBaseIntacta_data()
{
    QTest::addColumn<QList<Entrada>>("entradas");
    QTest::addColumn<QByteArray>("crudo");      // written as is when not empty
    QTest::addColumn<int>("limite");            // snapshot cap, 0 = default
    QTest::addColumn<QString>("mensaje");

    const QByteArray manifest = R"({"app":"Ravelto Taller & Tienda","version":"1.0.0"})";
    const QByteArray snapshot = R"({"productos":[{"id":1,"clave":"X","descripcion":"X","precio_publico":1.0}]})";
    QTest::newRow("no es ZIP") << QList<Entrada>{} << QByteArray("esto no es un zip") << 0
                               << u"no es un respaldo válido"_s;
    QTest::newRow("sin snapshot") << QList<Entrada>{{u"manifest.json"_s, manifest}} << QByteArray() << 0
                                  << u"no contiene \"database_snapshot.json\""_s;
    // The entry's whole name has to match; a path that merely ends in the right name counts as
    // absent.
    QTest::newRow("nombre parecido") << QList<Entrada>{{u"../database_snapshot.json"_s, snapshot}} << QByteArray() << 0
                                     << u"no contiene \"database_snapshot.json\""_s;
    // The byte 0xFF never occurs in UTF-8, so this text fails whatever stands around it.
    QTest::newRow("UTF-8 roto") << QList<Entrada>{{u"database_snapshot.json"_s, QByteArray("{\"productos\":[{\"clave\":\"\xff\"}]}")}}
                                << QByteArray() << 0 << u"no es texto UTF-8 válido"_s;
    QTest::newRow("snapshot es lista") << QList<Entrada>{{u"database_snapshot.json"_s, QByteArray("[]")}} << QByteArray() << 0
                                       << u"no es un objeto JSON válido"_s;
    QTest::newRow("manifest es texto") << QList<Entrada>{{u"manifest.json"_s, QByteArray("\"hola\"")},
                                                         {u"database_snapshot.json"_s, snapshot}}
                                       << QByteArray() << 0 << u"\"manifest.json\" no es un objeto JSON válido"_s;
    // The first table is a valid empty list, so the fault turns up only after the reader has
    // passed a good table.
    QTest::newRow("tabla no es lista") << QList<Entrada>{{u"database_snapshot.json"_s, QByteArray(R"({"clientes":[],"productos":"x"})")}}
                                       << QByteArray() << 0 << u"la tabla \"productos\" no es una lista"_s;
    // The snapshot is 75 bytes long, over the limit of 32 set for this row.
    QTest::newRow("entrada demasiado grande") << QList<Entrada>{{u"database_snapshot.json"_s, snapshot}} << QByteArray() << 32
                                              << u"demasiado grande"_s;
    QTest::newRow("otra aplicación") << QList<Entrada>{{u"manifest.json"_s, QByteArray(R"({"app":"Otra"})")},
                                                       {u"database_snapshot.json"_s, snapshot}}
                                     << QByteArray() << 0 << u"no es de Ravelto"_s;
    QTest::newRow("esquema más nuevo") << QList<Entrada>{{u"manifest.json"_s, QByteArray(R"({"esquema_version":99})")},
                                                         {u"database_snapshot.json"_s, snapshot}}
                                       << QByteArray() << 0 << u"versión más nueva"_s;
    // Well-formed JSON, but none of its tables exists in the program's database, so there would be
    // nothing to restore.
    QTest::newRow("base ajena") << QList<Entrada>{{u"database_snapshot.json"_s, QByteArray(R"({"users":[{"a":1}]})")}}
                                << QByteArray() << 0 << u"no corresponde a la base de datos"_s;
}

void TestRespaldoPaquete::rechazosDejanLaBaseIntacta()
{
    QFETCH(QList<Entrada>, entradas);
    QFETCH(QByteArray, crudo);
    QFETCH(int, limite);
    QFETCH(QString, mensaje);
    const QString archivo = QDir(AppPaths::tempDir()).filePath(u"prueba.ravelto"_s);
    if (!crudo.isEmpty())
        escribir(archivo, crudo);
    else
        QVERIFY(escribirZip(archivo, entradas));
    if (limite > 0)
        BackupManagerService::setLimitesEntrada(1 << 20, limite);

    // With the connection closed, a difference between the two fingerprints can only come from
    // preparing the restore. For the same reason the second fingerprint is taken before db() opens
    // the file again.
    DatabaseHelper::instance().closeForTests();
    const QByteArray antes = huella(rutaBase());
    // Stays empty when nothing is thrown, so a package accepted by mistake fails the message check
    // below.
    QString error;
    try {
        BackupManagerService::prepararRestauracion(rutaBase(), archivo);
    } catch (const RespaldoError &e) {
        error = e.mensaje();
    }
    QVERIFY2(error.contains(mensaje), qPrintable(error));
    QCOMPARE(huella(rutaBase()), antes);
    // A refusal must also clear away the half-made copy, not just leave the live file alone.
    QVERIFY(!QFile::exists(QDir(AppPaths::documentsDir()).filePath(u"ravelto_local.restaurando.db"_s)));
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM productos"_s).toInt(), 2);
}

void TestRespaldoPaquete::entradaDanadaSeRechaza()
{
    // A stored entry with one byte changed: only its checksum tells, and close() keeps quiet.
    const QString archivo = QDir(AppPaths::tempDir()).filePath(u"danado.ravelto"_s);
    const QByteArray snapshot = R"({"clientes":[{"id":1,"nombre":"Zacarias","fecha_registro":"x"}]})";
    // Level 0 stores the entry uncompressed, so the name can be found and changed in the archive's
    // raw bytes. One letter for another keeps the sizes and the JSON valid.
    QVERIFY(escribirZip(archivo, {{u"database_snapshot.json"_s, snapshot}}, 0));
    QByteArray datos = leer(archivo);
    const qsizetype en = datos.indexOf("Zacarias");
    QVERIFY(en > 0);
    datos[en] = 'Y';
    escribir(archivo, datos);
    QString error;
    try {
        BackupManagerService::prepararRestauracion(rutaBase(), archivo);
    } catch (const RespaldoError &e) {
        error = e.mensaje();
    }
    QVERIFY2(error.contains(u"no pasó su verificación"_s), qPrintable(error));
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM clientes"_s).toInt(), 2);
}

void TestRespaldoPaquete::copiaQueNoPasaLaRevisionSeRechaza()
{
    const BackupPackageResult p = paquete();
    DatabaseHelper::instance().closeForTests();
    const QByteArray antes = huella(rutaBase());
    // Starts at -1 to tell a hook that never ran from an update that matched no index, which would
    // give 0. Only 1 proves that the copy was damaged.
    int alteradas = -1;
    QString copia;
    BackupManagerService::setAntesDeRevisarCopia([&](const QString &ruta) {
        // An index whose entries no longer match its definition: the file opens and reads
        // as ever, only the integrity check tells.
        copia = ruta;
        const QString nombre = u"danar_copia"_s;
        {
            // The connection and its query live in a block of their own, because removeDatabase()
            // must not be called while an object still uses the connection.
            QSqlDatabase conexion = QSqlDatabase::addDatabase(u"QSQLITE"_s, nombre);
            conexion.setDatabaseName(ruta);
            if (conexion.open()) {
                QSqlQuery q(conexion);
                // SQLite refuses changes to sqlite_master until this setting is on.
                q.exec(u"PRAGMA writable_schema = ON"_s);
                q.exec(u"UPDATE sqlite_master SET sql = 'CREATE INDEX idx_cotizaciones_estado ON cotizaciones(estado, is_deleted)' "
                       "WHERE name = 'idx_cotizaciones_estado'"_s);
                alteradas = q.numRowsAffected();
            }
            conexion.close();
        }
        QSqlDatabase::removeDatabase(nombre);
    });
    QString error;
    try {
        BackupManagerService::prepararRestauracion(rutaBase(), p.archivo);
    } catch (const RespaldoError &e) {
        error = e.mensaje();
    }
    QCOMPARE(alteradas, 1);
    QVERIFY2(error.contains(u"no pasó la revisión de integridad"_s), qPrintable(error));
    QCOMPARE(huella(rutaBase()), antes);
    QVERIFY(!copia.isEmpty());
    // The path the hook was given is the copy itself, and a copy that fails its check may not be
    // left behind.
    QVERIFY(!QFile::exists(copia));
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM cotizaciones"_s).toInt(), 3);
}

void TestRespaldoPaquete::valoresPartidosEntreTrozos_data()
{
    // A row whose byte `corte` falls on the first 1 MiB boundary of the inflated entry,
    // where the reader's first piece ends.
    QTest::addColumn<QByteArray>("fila");
    // `corte` is the number of the row's bytes that come before the boundary; the byte at that
    // index is the first of the second piece.
    QTest::addColumn<int>("corte");
    QTest::addColumn<qlonglong>("id");
    QTest::addColumn<QString>("nombre");
    const QByteArray pena = R"({"id":2,"nombre":"Peña","fecha_registro":"x"})";
    // The first byte of 'ñ' ends one piece and its second byte starts the next.
    QTest::newRow("letra de dos bytes") << pena << int(pena.indexOf("ñ") + 1) << 2LL << u"Peña"_s;
    const QByteArray emoji = R"({"id":2,"nombre":"A😀B","fecha_registro":"x"})";
    // 'A' and two of the emoji's four bytes come before the boundary, the other two after it.
    QTest::newRow("emoji de cuatro bytes") << emoji << int(emoji.indexOf("A") + 3) << 2LL << u"A😀B"_s;
    const QByteArray escape = R"({"id":2,"nombre":"Pe\u00f1a","fecha_registro":"x"})";
    QTest::newRow("escape u") << escape << int(escape.indexOf("u00") + 2) << 2LL << u"Peña"_s;
    const QByteArray par = R"({"id":2,"nombre":"\ud83d\ude00","fecha_registro":"x"})";
    // The first half of the pair is complete, but the second is cut between its backslash and the
    // 'u', so the reader has to hold on to the first half across pieces.
    QTest::newRow("par sustituto") << par << int(par.indexOf("ude00")) << 2LL << u"😀"_s;
    const QByteArray comillas = R"({"id":2,"nombre":"di \"hola\"","fecha_registro":"x"})";
    // A reader that forgot the backslash at the end of a piece would take the quote after it for
    // the end of the text.
    QTest::newRow("comilla escapada") << comillas << int(comillas.indexOf('\\') + 1) << 2LL << u"di \"hola\""_s;
    const QByteArray grande = R"({"id":9007199254740993,"nombre":"Grande","fecha_registro":"x"})";
    // The digits start at index 6, so 12 splits the number into 900719 and 9254740993. Each part
    // is a valid number alone, and only joining them gives the right id.
    QTest::newRow("entero de 64 bits") << grande << 12 << 9007199254740993LL << u"Grande"_s;
    const QByteArray clave = R"({"id":2,"nombre":"Clave","fecha_registro":"x"})";
    QTest::newRow("nombre de columna") << clave << int(clave.indexOf("fecha") + 3) << 2LL << u"Clave"_s;
    // Other members than the row before: the row starts a batch of its own.
    const QByteArray otras = R"({"id":2,"telefono":"555","nombre":"Otra","fecha_registro":"x"})";
    QTest::newRow("otras columnas") << otras << int(otras.indexOf("Otra") + 2) << 2LL << u"Otra"_s;
}

void TestRespaldoPaquete::valoresPartidosEntreTrozos()
{
    QFETCH(QByteArray, fila);
    QFETCH(int, corte);
    QFETCH(qlonglong, id);
    QFETCH(QString, nombre);
    const QByteArray inicio = R"({"clientes":[{"id":1,"nombre":")";
    const QByteArray resto = R"(","fecha_registro":"x"},)";
    // Pads the first client's name so that the row under test starts `corte` bytes before 1 MiB.
    // For the 64-bit row, 1048576 - 31 - 24 - 12 = 1048509 letters.
    const qsizetype relleno = (1 << 20) - inicio.size() - resto.size() - corte;
    const QByteArray snapshot = inicio + QByteArray(relleno, 'a') + resto + fila + "]}";
    QCOMPARE(snapshot.indexOf(fila), qsizetype(1 << 20) - corte);
    const QString archivo = QDir(AppPaths::tempDir()).filePath(u"partido.ravelto"_s);
    QVERIFY(escribirZip(archivo, {{u"database_snapshot.json"_s, snapshot}}));

    const RestauracionPreparada preparada = BackupManagerService::prepararRestauracion(rutaBase(), archivo);
    QVERIFY(preparada.omitidasPorTabla.isEmpty());
    BackupManagerService::aplicarRestauracion(preparada);
    // Only the row under test may be left beside the padding row: the seeded clients 3 and 4 are
    // replaced, as the package carries that table.
    const Rows clientes = db().rawQuery(u"SELECT id, nombre FROM clientes WHERE id <> 1"_s);
    QCOMPARE(clientes.size(), 1);
    QCOMPARE(clientes[0].value(u"id"_s).toLongLong(), id);
    QCOMPARE(clientes[0].value(u"nombre"_s).toString(), nombre);
    // The padding fills nearly all of the first piece, so its length shows that a very long text
    // is not cut short.
    QCOMPARE(db().scalar(u"SELECT length(nombre) FROM clientes WHERE id = 1"_s).toLongLong(), qlonglong(relleno));
}

void TestRespaldoPaquete::filasOmitidasPidenConfirmacion()
{
    const QString archivo = QDir(AppPaths::tempDir()).filePath(u"parcial.ravelto"_s);
    // Six elements: ids 1 and 5 load, ids 2, 3 and 4 are left out, and the bare 5 is no row and
    // enters neither count. The table unknown to the schema reports both its rows as left out.
    QVERIFY(escribirZip(archivo, {{u"database_snapshot.json"_s,
                                   QByteArray(R"({"clientes":[{"id":1,"nombre":"Ana","fecha_registro":"x"},)"
                                              R"({"id":2,"nombre":"B","fecha_registro":"x","color":"rojo"},)"
                                              R"({"id":3,"nombre":["no"],"fecha_registro":"x"}, 5,)"
                                              R"({"id":4,"nombre":null,"fecha_registro":"x"},)"
                                              R"({"id":5,"nombre":"Eva","fecha_registro":"x"}],)"
                                              R"("tabla_rara":[{"a":1},{"a":2}]})")}}));
    const RestauracionPreparada preparada = BackupManagerService::prepararRestauracion(rutaBase(), archivo);
    QVERIFY(preparada.requiereConfirmacion());
    // A member no column holds, a list for a value, and a NULL the column refuses.
    QCOMPARE(preparada.omitidasPorTabla.value(u"clientes"_s), 3);
    QCOMPARE(preparada.omitidasPorTabla.value(u"tabla_rara"_s), 2);
    QVERIFY(preparada.tablasFaltantes.contains(u"productos"_s));
    // The counters are never packed, so their absence is normal and must not be reported to the
    // user.
    QVERIFY(!preparada.tablasFaltantes.contains(u"conteo_estados"_s));
    QCOMPARE(preparada.resultado.value(u"conteo_por_tabla"_s).toMap().value(u"clientes"_s).toInt(), 2);

    // Declined: nothing changes and the copy goes.
    BackupManagerService::descartarRestauracion(preparada);
    QVERIFY(!QFile::exists(preparada.copia));
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM clientes"_s).toInt(), 2);
}

// Thousands of rows, so they go several to a statement and batches are used again: a
// refused row inside a statement leaves out only itself, a repeated id replaces the row
// and both count, and every text reads back as packed (short, long, past a block).
void TestRespaldoPaquete::filasRechazadasEntreMuchas()
{
    constexpr int kFilas = 5000;
    // The remainder of 500 varies the length from row to row, from no padding to 499 letters. Row
    // 2500 alone is 300,000 letters long.
    const auto nombre = [](int i) {
        return i == 2500 ? QString(300000, u'L') : u"Cliente %1 "_s.arg(i) + QString(i % 500, u'x');
    };
    QByteArray snapshot = R"({"clientes":[)";
    QMap<qint64, QString> esperados;
    for (int i = 1; i <= kFilas; ++i) {
        QByteArray id = QByteArray::number(i);
        QByteArray valorNombre = '"' + nombre(i).toUtf8() + '"';
        QByteArray fecha = R"("2025-01-01")";
        if (i == 10)
            valorNombre = "null"; // NOT NULL without a default
        else if (i == 40)
            id = R"("abc")";      // no integer for the row id
        else if (i == 1030)
            fecha = "null";
        else if (i == 70)
            id = "5";             // the row of id 5 again, later
        // Follows the loader's rules: refused rows are left out, and row 70, which carries id 5,
        // overwrites the entry of row 5 as it must in the table.
        if (i != 10 && i != 40 && i != 1030)
            esperados.insert(id.toLongLong(), nombre(i));
        snapshot += QByteArray(i > 1 ? "," : "") + R"({"id":)" + id + R"(,"nombre":)" + valorNombre +
                    R"(,"fecha_registro":)" + fecha + '}';
    }
    snapshot += "]}";
    const QString archivo = QDir(AppPaths::tempDir()).filePath(u"muchas.ravelto"_s);
    QVERIFY(escribirZip(archivo, {{u"database_snapshot.json"_s, snapshot}}));

    const RestauracionPreparada preparada = BackupManagerService::prepararRestauracion(rutaBase(), archivo);
    QCOMPARE(preparada.omitidasPorTabla.value(u"clientes"_s), 3);
    // Counts accepted rows, 4997, not those left in the table. Row 70 replaces row 5, so the table
    // and `esperados` end with 4996.
    QCOMPARE(preparada.resultado.value(u"conteo_por_tabla"_s).toMap().value(u"clientes"_s).toInt(), kFilas - 3);
    BackupManagerService::aplicarRestauracion(preparada);

    const Rows clientes = db().rawQuery(u"SELECT id, nombre FROM clientes ORDER BY id"_s);
    QCOMPARE(clientes.size(), esperados.size());
    // Checks the expectation itself: the text kept for id 5 has to be the later one before it is
    // compared with the table.
    QCOMPARE(esperados.value(5), nombre(70));
    for (const Row &c : clientes) {
        const qint64 id = c.value(u"id"_s).toLongLong();
        // Compares by hand and shows 40 letters at most, since a mismatch in the longest name
        // would otherwise flood the output.
        if (c.value(u"nombre"_s).toString() != esperados.value(id))
            QFAIL(qPrintable(u"cliente %1: %2"_s.arg(id).arg(c.value(u"nombre"_s).toString().left(40))));
    }
}

// A package of one table: every other keeps the live file's rows value for value (type
// included), their derived counters are made again, and AUTOINCREMENT goes on from the
// live file's counter. (BAL-001 is left out of the comparison: with no compatibility, the
// program's start fills it in for that known code.)
void TestRespaldoPaquete::tablasQueFaltanConservanLaBase()
{
    // quote() gives each value as an SQL literal, so 3, 3.0 and '3' are three different texts and
    // a change of type fails the comparison even where the numbers are equal.
    const QString volcado = u"SELECT quote(id), quote(clave), quote(descripcion), quote(costo), quote(stock), "
                            "quote(proveedor_id), quote(updated_at), quote(compatibilidad) FROM productos "
                            "WHERE clave <> 'BAL-001'"_s;
    const Rows productos = db().rawQuery(volcado);
    const QString archivo = QDir(AppPaths::tempDir()).filePath(u"una_tabla.ravelto"_s);
    QVERIFY(escribirZip(archivo, {{u"database_snapshot.json"_s,
                                   R"({"clientes":[{"id":1,"nombre":"Eva","fecha_registro":"x"}]})"}}));
    const RestauracionPreparada preparada = BackupManagerService::prepararRestauracion(rutaBase(), archivo);
    QVERIFY(preparada.tablasFaltantes.contains(u"productos"_s));
    QVERIFY(preparada.tablasFaltantes.contains(u"cotizaciones"_s));
    BackupManagerService::aplicarRestauracion(preparada);

    QCOMPARE(db().rawQuery(volcado), productos);
    // A table the package does carry is replaced, not merged: 'Ana' and 'Borrado' are gone.
    QCOMPARE(db().scalar(u"SELECT group_concat(nombre) FROM clientes"_s).toString(), u"Eva"_s);
    const QMap<QString, int> cuentas = ConteoEstados::porEstado(db(), u"cotizaciones"_s);
    QCOMPARE(cuentas.value(u"borrador"_s), 1);
    QCOMPARE(cuentas.value(u"enviada"_s), 1);
    const qint64 nuevo = db().insert(u"productos"_s, Row{{u"clave"_s, u"NUEVO"_s}, {u"descripcion"_s, u"Nuevo"_s},
                                                         {u"precio_publico"_s, 1.0}});
    QVERIFY(nuevo > 9007199254740993LL);
}

void TestRespaldoPaquete::aperturaFallidaDevuelveLaBaseAnterior()
{
    const BackupPackageResult p = paquete();
    // Added after packing, so this row exists in the live file but not in the copy. Finding it at
    // the end proves that the old file came back.
    db().execute(u"INSERT INTO productos (clave, descripcion, precio_publico) VALUES ('DESPUES', 'Después', 1)"_s);
    const RestauracionPreparada preparada = BackupManagerService::prepararRestauracion(rutaBase(), p.archivo);
    // Done between the two steps, when the copy has already passed its check, so only opening it
    // can reveal the damage. A file full of 'x' lacks SQLite's header and cannot be read as a
    // database.
    escribir(preparada.copia, QByteArray(8192, 'x')); // the copy broke on the disk
    QString error;
    try {
        BackupManagerService::aplicarRestauracion(preparada);
    } catch (const RespaldoError &e) {
        error = e.mensaje();
    }
    QVERIFY2(error.contains(u"se conservó la base anterior"_s), qPrintable(error));
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM productos WHERE clave = 'DESPUES'"_s).toInt(), 1);
}

// Runs the tests with a QCoreApplication, which gives the background test its event loop without
// needing a display. The include after it is needed because a class with Q_OBJECT is defined in a
// .cpp file.
QTEST_GUILESS_MAIN(TestRespaldoPaquete)
#include "test_respaldo_paquete.moc"
