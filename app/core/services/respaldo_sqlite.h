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
    Conexion(const QString &ruta, bool soloLectura);
    ~Conexion();
    Conexion(const Conexion &) = delete;
    Conexion &operator=(const Conexion &) = delete;
    sqlite3 *get() const { return m_db; }
    void ejecutar(const char *sql);
    QString error() const;

private:
    sqlite3 *m_db = nullptr;
};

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
