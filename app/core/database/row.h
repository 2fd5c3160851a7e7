#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// One database row: column name to value, as SQLite gives it; NULL columns are absent.
using Row = QVariantMap;
using Rows = QList<Row>;

// Readers that apply a default for a missing or null value, and tolerate the loose
// typing of SQLite (a number stored as text, an integer read as a real).
QString rowText(const Row &row, const QString &column, const QString &fallback = {});
double rowDouble(const Row &row, const QString &column, double fallback = 0.0);
qint64 rowInt(const Row &row, const QString &column, qint64 fallback = 0);
bool rowBool(const Row &row, const QString &column, bool fallback = false);

// The same readings of one value (NULL or invalid gives the fallback), shared by the row
// maps and the column-indexed reads so both read a column alike.
namespace RowValor {
// Whether the value holds a number type (integers of every width, double, float); a
// number stored as text is not one.
bool esNumero(const QVariant &value);
QString texto(const QVariant &value, const QString &fallback = {});
double real(const QVariant &value, double fallback = 0.0);
qint64 entero(const QVariant &value, qint64 fallback = 0);
bool logico(const QVariant &value, bool fallback = false);
} // namespace RowValor

// Rows as one list value, for a result map that nests them.
QVariantList comoLista(const Rows &rows);
