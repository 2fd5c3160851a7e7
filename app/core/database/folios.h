#pragma once

#include <QString>

#include <functional>

class Database;

// Numbered folios ("OT-0001", "COT-0042", "CITA-0007"): the next number is the highest
// numeric suffix in use plus one, read inside the caller's transaction.
namespace Folios {

QString siguiente(Database &db, const QString &table, const QString &column, const QString &prefix, int digits = 4);

// Runs `insertar` with the next folio; when another row took that folio meanwhile (a
// UNIQUE conflict), takes the following number and tries once more.
QString conReintento(Database &db, const QString &table, const QString &column, const QString &prefix,
                     const std::function<void(const QString &folio)> &insertar, int digits = 4);

} // namespace Folios
