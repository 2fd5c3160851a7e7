/*
 * Opens the shop's SQLite file through Qt's driver on first demand and hands out a single handle
 * for the business areas to share. An area asks through AreaDb::database(), and the helper runs
 * _initDB only while m_db is null. _initDB tries the engine in memory, registers a named
 * connection, turns on WAL, creates the tables of a new file and then runs the migrations. A
 * failure there drops the connection and throws, so m_db stays null. The constructor and
 * destructor keep g_instance in step with the live store.
 */
#include "database/database_helper.h"

#include "database/caja/caja_db.h"
#include "database/catalogo/catalogo_db.h"
#include "database/clientes/clientes_db.h"
#include "database/cotizaciones/cotizaciones_db.h"
#include "database/creditos/creditos_db.h"
#include "database/esquema.h"
#include "database/importacion/importacion_db.h"
#include "database/ordenes/ordenes_db.h"
#include "database/reportes/reportes_db.h"
#include "database/taller/taller_db.h"
#include "database/ventas/ventas_db.h"
#include "utils/app_paths.h"
#include "utils/producto_image_helper.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

using namespace Qt::Literals::StringLiterals;

namespace {
// The inner block ends the local handle's life before removeDatabase: Qt wants no QSqlDatabase
// copy left when a name is removed. The false argument looks the connection up without opening it.
void closeConnection(const QString &name)
{
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

DatabaseHelper *g_instance = nullptr;
// Gives each open its own connection name: ravelto_local_1, then ravelto_local_2 after a close and
// reopen.
int g_openCount = 0;

constexpr int kEsperaOcupadoMs = 5000;

// SQLite answers a journal-mode change at once with SQLITE_BUSY while another connection
// holds the file (its busy handler is not called there, to avoid a deadlock): wait it out
// here, as long as every other statement waits.
void modoWal(Database &db)
{
    constexpr int kSqliteBusy = 5;
    const QDeadlineTimer limite(kEsperaOcupadoMs);
    for (;;) {
        try {
            db.execute(u"PRAGMA journal_mode = WAL"_s);
            return;
        } catch (const DbError &error) {
            // The low byte of an extended code is its primary code: 261 & 0xFF = 5, so the
            // variants of busy are retried too. Other errors leave at once.
            if ((error.codigo() & 0xFF) != kSqliteBusy || limite.hasExpired())
                throw;
        }
        QThread::msleep(20);
    }
}
} // namespace

DatabaseHelper::DatabaseHelper()
    : m_caja(std::make_unique<CajaDb>(*this))
    , m_creditos(std::make_unique<CreditosDb>(*this))
    , m_reportes(std::make_unique<ReportesDb>(*this))
    , m_ordenes(std::make_unique<OrdenesDb>(*this))
    , m_cotizaciones(std::make_unique<CotizacionesDb>(*this))
    , m_catalogo(std::make_unique<CatalogoDb>(*this))
    , m_clientes(std::make_unique<ClientesDb>(*this))
    , m_taller(std::make_unique<TallerDb>(*this))
    , m_ventas(std::make_unique<VentasDb>(*this))
    , m_importacion(std::make_unique<ImportacionDb>(*this))
{
    Q_ASSERT_X(!g_instance, "DatabaseHelper", "only one data store at a time");
    g_instance = this;
}

DatabaseHelper::~DatabaseHelper()
{
    closeForTests();
    if (g_instance == this)
        g_instance = nullptr;
}

DatabaseHelper &DatabaseHelper::instance()
{
    if (!g_instance)
        throw DbError(u"La base de datos no está abierta"_s);
    return *g_instance;
}

bool DatabaseHelper::exists()
{
    return g_instance != nullptr;
}

Database &AreaDb::database()
{
    return m_helper.database();
}

QString DatabaseHelper::databasePath() const
{
    return QDir(AppPaths::documentsDir()).filePath(QString::fromLatin1(kFileName));
}

Database &DatabaseHelper::database()
{
    if (!m_db)
        m_db = _initDB();
    return *m_db;
}

void DatabaseHelper::closeForTests()
{
    if (!m_db)
        return;
    // The name is copied first because it is needed after m_db is gone, and m_db goes before the
    // connection it uses is removed.
    const QString name = m_db->connectionName();
    m_db.reset();
    closeConnection(name);
}

std::unique_ptr<Database> DatabaseHelper::_initDB()
{
    if (!QSqlDatabase::isDriverAvailable(u"QSQLITE"_s))
        throw DbError(u"El motor SQLite no está disponible"_s);
    // Must precede the probe: opening any connection starts SQLite, which then refuses global
    // configuration.
    Database::prepararMotor();
    {
        // Prove the engine works before touching the shop's file.
        const QString probe = u"ravelto_probe"_s;
        {
            QSqlDatabase memory = QSqlDatabase::addDatabase(u"QSQLITE"_s, probe);
            memory.setDatabaseName(u":memory:"_s);
            const bool ok = memory.open();
            memory.close();
            if (!ok) {
                QSqlDatabase::removeDatabase(probe);
                throw DbError(u"El motor SQLite no abre bases de datos"_s);
            }
        }
        QSqlDatabase::removeDatabase(probe);
    }

    const QString documents = AppPaths::documentsDir();
    ProductoImageHelper::initCache(documents);
    const QString path = QDir(documents).filePath(QString::fromLatin1(kFileName));

    const QString name = u"ravelto_local_%1"_s.arg(++g_openCount);
    {
        QSqlDatabase connection = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        connection.setDatabaseName(path);
        // Connection options count only if set before open().
        connection.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=%1"_s.arg(kEsperaOcupadoMs));
        if (!connection.open()) {
            const QString error = connection.lastError().text();
            // Lets go of this block's handle so that the name can be removed; the error text was
            // copied beforehand.
            connection = QSqlDatabase();
            closeConnection(name);
            throw DbError(error.isEmpty() ? u"No se pudo abrir la base de datos"_s : error);
        }
    }

    auto db = std::make_unique<Database>(name);
    try {
        // WAL keeps readers and the writer apart; FULL makes every commit reach the
        // disk before it returns, so a power cut never loses a finished sale.
        modoWal(*db);
        db->execute(u"PRAGMA synchronous = FULL"_s);
        db->execute(u"PRAGMA foreign_keys = OFF"_s);

        // A new file reads 0 and gets its tables. Any other differing version is only restamped
        // here, since table changes come from _onOpenDB at every open.
        const int version = db->scalar(u"PRAGMA user_version"_s).toInt();
        if (version != Esquema::kSchemaVersion) {
            db->execute(u"BEGIN EXCLUSIVE"_s);
            try {
                if (version == 0)
                    _createDB(*db, Esquema::kSchemaVersion);
                // The version is part of the transaction, so a failed creation rolls back to 0 and
                // the next open creates the tables again.
                db->execute(u"PRAGMA user_version = %1"_s.arg(Esquema::kSchemaVersion));
                db->execute(u"COMMIT"_s);
            } catch (...) {
                // A bare QSqlQuery reports a failed rollback by its return value, so the original
                // exception is the one rethrown.
                QSqlQuery(db->connection()).exec(u"ROLLBACK"_s);
                throw;
            }
        }
        _onOpenDB(*db);
    } catch (...) {
        db.reset();
        closeConnection(name);
        throw;
    }
    return db;
}

void DatabaseHelper::_createDB(Database &db, int version)
{
    Q_UNUSED(version);
    Esquema::crearBase(db);
}

void DatabaseHelper::_onOpenDB(Database &db)
{
    _checkMigraciones(db);
}

// Runs before m_db is assigned, so the steps work on the db they are given: a call to database()
// from here would start a second _initDB.
void DatabaseHelper::_checkMigraciones(Database &db)
{
    Esquema::aplicarMigraciones(db, &DatabaseHelper::_actualizarCacheUrlImagenes,
                                &DatabaseHelper::_migrarFotosBase64AArchivos);
}
