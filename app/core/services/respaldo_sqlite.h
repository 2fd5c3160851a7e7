#pragma once

// Shared pieces of the backup package and its restore: a copy of the live file made by
// SQLite itself, a plain SQLite handle on that private copy, and strict UTF-8.

#include "services/backup_manager_service.h"

#include <QString>

#include <string>

struct sqlite3;

namespace RespaldoSqlite {

// Writes a consistent copy of the database at `origen` into `destino` (which must not exist)
// through a read-only connection of this thread: VACUUM INTO reads one snapshot and takes
// no write lock, so the counter keeps selling meanwhile.
void copiarConsistente(const QString &origen, const QString &destino);

// A handle on a private copy (never the live file); closed when it goes.
class Conexion {
public:
    enum class Modo { Lectura, Nueva }; // read-only, or made (or opened) for writing
    Conexion(const QString &ruta, Modo modo);
    ~Conexion();
    Conexion(const Conexion &) = delete;
    Conexion &operator=(const Conexion &) = delete;
    sqlite3 *get() const { return m_db; }
    void ejecutar(const char *sql);
    QString error() const;

private:
    sqlite3 *m_db = nullptr;
};

// SQLite's whole integrity check of the file at `ruta`, in parts run at once on read-only
// connections of their own: quick_check walks every page of the file (each tree's shape,
// the free list, every page used once, the rows' own constraints) while
// integrity_check(<table>) checks each table against its indexes, together what one
// integrity_check does. True only when every part answers "ok".
bool integridadCorrecta(const QString &ruta);

// The first row's first column of `sql` as text; empty when it fails or gives no row.
QString primerValor(sqlite3 *db, const QByteArray &sql);

// "name" quoted as an SQL identifier.
QString identificador(const QString &nombre);

bool utf8Valido(const char *datos, qsizetype largo);

// Removes a file when it goes, unless released.
class ArchivoTemporal {
public:
    explicit ArchivoTemporal(QString ruta) : m_ruta(std::move(ruta)) {}
    ~ArchivoTemporal();
    void soltar() { m_ruta.clear(); }
    const QString &ruta() const { return m_ruta; }

private:
    QString m_ruta;
};

} // namespace RespaldoSqlite
