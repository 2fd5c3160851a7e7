#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class Database;

// The tables of the shop's database and the script that brings any file to them.
namespace Esquema {

inline constexpr int kSchemaVersion = 1;

// The 18 tables a new file is created with, in creation order.
QStringList tablasBase();
// Every table of the current schema.
QStringList todasLasTablas();

// "CREATE TABLE [IF NOT EXISTS] <name> (...)" with the table's first-release columns.
QString createTable(const QString &name, bool ifNotExists);
QString createTableOlder(const QString &name);

// Creation of a new file: the base tables and the leader user (inside the caller's transaction).
void crearBase(Database &db);

// The upgrade script, run at every open outside any transaction; its steps run in one
// transaction of their own. Throws when a table, a catalogue seed or the trigger cannot
// be made (the steps before it stay done), or ArchivoIncompleto when a table, column,
// index or trigger of the current schema is missing afterwards: every declared column an
// older file lacks is added, and one SQLite cannot add (a UNIQUE or key column) refuses
// the file.
// The two photo steps are handed in by the caller.
void aplicarMigraciones(Database &db, const std::function<void(Database &)> &refrescarImagenes,
                        const std::function<void(Database &)> &migrarFotos);

} // namespace Esquema
