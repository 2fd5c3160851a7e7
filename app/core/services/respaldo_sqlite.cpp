#include "services/respaldo_sqlite.h"

#include <QAtomicInt>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace RespaldoSqlite {

namespace {
// Numbers the Qt connections so that two copies running at once never share a name; relaxed order
// is enough because only uniqueness matters.
QAtomicInt g_conexiones;
}

// On failure whatever lies at `destino` is deleted, so the path must not hold a file worth
// keeping.
void copiarConsistente(const QString &origen, const QString &destino)
{
    if (!QFile::exists(origen))
        throw RespaldoError(u"No se encontró la base de datos para respaldar."_s);
    const QString nombre = u"ravelto_copia_%1"_s.arg(g_conexiones.fetchAndAddRelaxed(1));
    // Kept outside the block below, because the error text has to outlive the connection it came
    // from.
    QString fallo;
    {
        QSqlDatabase conexion = QSqlDatabase::addDatabase(u"QSQLITE"_s, nombre);
        conexion.setDatabaseName(origen);
        conexion.setConnectOptions(u"QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=10000"_s);
        if (!conexion.open()) {
            fallo = conexion.lastError().text();
        } else {
            QSqlQuery copia(conexion);
            if (!copia.prepare(u"VACUUM INTO ?"_s)) {
                fallo = copia.lastError().text();
            } else {
                // The path is bound as a value, so quotes in a folder name need no escaping.
                copia.addBindValue(destino);
                if (!copia.exec())
                    fallo = copia.lastError().text();
            }
        }
        conexion.close();
    }
    // Qt wants no QSqlDatabase or QSqlQuery left on a connection when it is removed; the inner
    // block has destroyed both by now.
    QSqlDatabase::removeDatabase(nombre);
    if (!fallo.isEmpty()) {
        qWarning().noquote() << "Copia de la base para el respaldo:" << fallo;
        QFile::remove(destino);
        throw RespaldoError(u"No se pudo copiar la base de datos para el respaldo."_s);
    }
}

// SQLITE_OPEN_NOMUTEX drops SQLite's lock on the handle, so two threads must not use one Conexion
// at the same time.
Conexion::Conexion(const QString &ruta, Modo modo)
{
    // A new file may attach another by a read-only URI.
    const int flags = modo == Modo::Lectura ? SQLITE_OPEN_READONLY
                                            : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI;
    // SQLite takes file names in UTF-8 on every system (Windows' ANSI code page would lose
    // a profile folder's accents).
    if (sqlite3_open_v2(ruta.toUtf8().constData(), &m_db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle: it holds the message, so it is read first,
        // and it must be closed here because a throwing constructor never reaches the destructor.
        qWarning().noquote() << "Copia del respaldo:" << error();
        sqlite3_close(m_db);
        m_db = nullptr;
        throw RespaldoError(u"No se pudo abrir la copia de la base de datos."_s);
    }
    sqlite3_busy_timeout(m_db, 10000);
}

Conexion::~Conexion()
{
    if (m_db)
        sqlite3_close(m_db);
}

// `sql` may hold several statements separated by semicolons. They run in order up to the first
// failure, and those before it stay applied unless a transaction surrounds them.
void Conexion::ejecutar(const char *sql)
{
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        qWarning().noquote() << "Copia del respaldo:" << QString::fromUtf8(sql) << error();
        throw RespaldoError(u"La copia de la base de datos no se pudo preparar."_s);
    }
}

QString Conexion::error() const
{
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : u"sin conexión"_s;
}

// An empty result can also mean that the value is NULL or an empty text, so a caller that must
// tell these apart needs another way.
QString primerValor(sqlite3 *db, const QByteArray &sql)
{
    sqlite3_stmt *stmt = nullptr;
    QString valor;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        valor = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    // Finalizing frees the column's text, which is why it was copied into `valor` first. After a
    // failed prepare `stmt` is null and this does nothing.
    sqlite3_finalize(stmt);
    return valor;
}

bool integridadCorrecta(const QString &ruta)
{
    std::vector<QByteArray> partes{QByteArrayLiteral("PRAGMA quick_check")};
    {
        Conexion db(ruta, Conexion::Modo::Lectura);
        sqlite3_stmt *stmt = nullptr;
        // Virtual tables get no part of their own. A file with two ordinary tables gives three
        // parts: quick_check and one integrity_check for each.
        if (sqlite3_prepare_v2(db.get(), "SELECT name FROM sqlite_master WHERE type = 'table' "
                                         "AND sql NOT LIKE 'CREATE VIRTUAL%'", -1, &stmt, nullptr) != SQLITE_OK)
            return false;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            partes.push_back("PRAGMA integrity_check(" +
                             identificador(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))))
                                 .toUtf8() +
                             ')');
        sqlite3_finalize(stmt);
    }
    // Each thread takes the next index atomically, so no part runs twice. Once `bien` is false no
    // new part starts, but those already running finish.
    std::atomic<size_t> siguiente{0};
    std::atomic<bool> bien{true};
    const auto revisar = [&] {
        try {
            Conexion db(ruta, Conexion::Modo::Lectura);
            for (size_t i = siguiente++; i < partes.size() && bien; i = siguiente++) {
                // A statement that fails gives an empty text, which differs from "ok" and so
                // counts as damage.
                if (primerValor(db.get(), partes[i]) != u"ok"_s) {
                    qWarning().noquote() << "Revisión de la copia:" << QString::fromUtf8(partes[i]);
                    bien = false;
                }
            }
        } catch (const RespaldoError &) {
            // An exception leaving a std::thread would end the program, so a copy that cannot be
            // opened becomes a negative answer.
            bien = false;
        }
    };
    // hardware_concurrency may return 0, which becomes 1. The calling thread counts as one, so 4
    // means three helpers.
    const size_t hilos = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
    std::vector<std::thread> trabajadores;
    try {
        for (size_t i = 1; i < hilos; ++i)
            trabajadores.emplace_back(revisar);
    } catch (const std::system_error &) {
        // fewer helpers: the parts left are checked here
    }
    revisar();
    // The helpers use this function's locals by reference, and destroying an unjoined std::thread
    // ends the program.
    for (std::thread &t : trabajadores)
        t.join();
    return bien;
}

// Doubles inner quotes, so a"b becomes "a""b".
QString identificador(const QString &nombre)
{
    QString quoted = nombre;
    quoted.replace(u'"', u"\"\""_s);
    return u'"' + quoted + u'"';
}

// Decodes each sequence to its code point and rejects what strict UTF-8 forbids. For é, C3 A9, the
// lead gives 3 and the next byte makes (3 << 6) | 0x29 = 0xE9. Empty input is valid.
bool utf8Valido(const char *datos, qsizetype largo)
{
    const auto *p = reinterpret_cast<const unsigned char *>(datos);
    const auto *fin = p + largo;
    while (p < fin) {
        // Eight ASCII bytes at a time: the common case of a snapshot.
        while (fin - p >= 8) {
            quint64 bloque;
            // memcpy reads the block whatever the alignment of `p`.
            memcpy(&bloque, p, 8);
            if (bloque & 0x8080808080808080ULL)
                break;
            p += 8;
        }
        if (p >= fin)
            break;
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra;
        quint32 cp;
        // Leads C0 and C1 could only begin overlong two-byte forms, so starting at C2 spares that
        // length a check further down.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The sequence needs extra + 1 bytes: a C3 as the last byte leaves 1 <= 1 and is refused
        // before reading past the end.
        if (fin - p <= extra)
            return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        p += extra + 1;
    }
    return true;
}

// Windows does not delete a file that SQLite holds open, so declare this object before the
// Conexion on the same path; it is then destroyed after it.
ArchivoTemporal::~ArchivoTemporal()
{
    if (!m_ruta.isEmpty())
        QFile::remove(m_ruta);
}

} // namespace RespaldoSqlite
