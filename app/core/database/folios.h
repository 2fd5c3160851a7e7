#pragma once

#include <QList>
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

// The number of a folio and the condition that it holds one, as SQL with the prefix
// written in: the upgrade script indexes the number of the rows meeting the condition,
// and the highest number is read through that index (a partial index is used only by a
// query whose WHERE repeats its own).
QString expresionNumero(const QString &column, const QString &prefix);
QString condicionNumerica(const QString &column, const QString &prefix);

// The tables numbered by folio, for the upgrade script's indexes.
struct Serie {
    QString indice;
    QString tabla;
    QString prefijo;
};
const QList<Serie> &series();

} // namespace Folios
