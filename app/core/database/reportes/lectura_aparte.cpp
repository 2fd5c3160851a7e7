/*
 * Runs a caller's read over a short-lived SQLite connection, on the calling thread or on a pool
 * thread. Both entry points first get the path and the main database from DatabaseHelper, so a
 * DbError there is reported before a second connection is opened. They then share one helper that
 * opens the file, calls the read and turns a failed open or an exception into a text. That text is
 * the only sign of failure, so it must never be empty when something failed.
 */
#include "database/reportes/lectura_aparte.h"

#include "database/database.h"
#include "database/database_helper.h"
#include "database/db_error.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QThreadPool>

#include <atomic>

using namespace Qt::Literals::StringLiterals;

namespace LecturaAparte {

namespace {
std::atomic<int> g_lecturas{0};

QString leer(const QString &ruta, const std::function<void(Database &)> &lectura)
{
    // The counter is atomic because pool threads may come here together, and addDatabase with a
    // name already in use would replace the other read's connection.
    const QString nombre = u"ravelto_lectura_%1"_s.arg(++g_lecturas);
    QString error;
    {
        // The inner block destroys this handle and the Database before removeDatabase, which
        // otherwise warns that the connection is still in use.
        QSqlDatabase conexion = QSqlDatabase::addDatabase(u"QSQLITE"_s, nombre);
        conexion.setDatabaseName(ruta);
        conexion.setConnectOptions(u"QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"_s);
        if (!conexion.open()) {
            error = conexion.lastError().text();
            if (error.isEmpty())
                error = u"No se pudo abrir la base de datos"_s;
        } else {
            try {
                Database db(nombre);
                // Pages mapped rather than copied into a cache this connection drops soon.
                db.execute(u"PRAGMA mmap_size = 268435456"_s);
                lectura(db);
            } catch (const DbError &e) {
                // A failure without a message gets a fixed text, since an empty one would read as
                // success.
                error = e.message().isEmpty() ? u"Error desconocido"_s : e.message();
            } catch (const std::exception &e) {
                error = u"Error desconocido: "_s + QString::fromUtf8(e.what());
            }
        }
        conexion.close();
    }
    QSqlDatabase::removeDatabase(nombre);
    return error;
}
} // namespace

QString enEsteHilo(const std::function<void(Database &db)> &lectura)
{
    QString ruta;
    try {
        ruta = DatabaseHelper::instance().databasePath();
        DatabaseHelper::instance().database();
    } catch (const DbError &e) {
        return e.message().isEmpty() ? u"Error desconocido"_s : e.message();
    }
    return leer(ruta, lectura);
}

void ejecutar(QObject *contexto, std::function<void(Database &db)> lectura, std::function<void(const QString &error)> listo)
{
    QString ruta;
    try {
        ruta = DatabaseHelper::instance().databasePath();
        // The file exists and is upgraded before a second connection reads it.
        DatabaseHelper::instance().database();
    } catch (const DbError &e) {
        const QString error = e.message();
        // Queued even on this early failure, so the callback runs from the event loop and not
        // inside the call to ejecutar.
        QMetaObject::invokeMethod(contexto, [listo, error] { listo(error); }, Qt::QueuedConnection);
        return;
    }
    QPointer<QObject> vivo(contexto);
    QThreadPool::globalInstance()->start([vivo, ruta, lectura = std::move(lectura), listo = std::move(listo)] {
        const QString error = leer(ruta, lectura);
        // Through the application object, which outlives every screen: the screen may
        // have closed meanwhile.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [vivo, listo, error] {
                // Tested when the queued call runs, so a context destroyed after the read ended is
                // noticed too.
                if (vivo)
                    listo(error);
            },
            Qt::QueuedConnection);
    });
}

} // namespace LecturaAparte
