#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

class Database;

// How many live rows of the orders (is_deleted 0 or NULL) and of the quotes (is_deleted = 0)
// stand in each state, kept by triggers in `conteo_estados` as the rows are written: the
// list's counters and the dashboard read a handful of rows instead of walking every order of the shop's history.
// Every writer goes through the triggers (SQLite fires them for any connection); the open
// counts again once, so the figures are exact even after a file was written without them.
// A derived table: a backup need not carry it, a restore writes the rows and the triggers
// count them (or the next open does).
namespace ConteoEstados {

inline const QString kTabla = QStringLiteral("conteo_estados");

// The tables whose states are counted.
const QStringList &tablasContadas();

// The counter table's columns (for the schema's table list).
QString columnas();

// The trigger names and their CREATE statements, for the upgrade script.
struct Disparador {
    QString nombre;
    QString sql;
};
QList<Disparador> disparadores();

// Counts every table again from its rows; the upgrade runs it inside its transaction.
void recontar(Database &db);

// Live rows of `tabla` per state, keyed by the state in lower case (a null state under
// the empty text); states without rows are absent. A failed read throws.
QMap<QString, int> porEstado(Database &db, const QString &tabla);

} // namespace ConteoEstados
