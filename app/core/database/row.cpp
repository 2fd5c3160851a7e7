#include "database/row.h"

#include <cmath>

namespace {
QVariant present(const Row &row, const QString &column)
{
    const auto it = row.constFind(column);
    if (it == row.constEnd() || it->isNull() || !it->isValid())
        return {};
    return *it;
}
} // namespace

QString rowText(const Row &row, const QString &column, const QString &fallback)
{
    const QVariant value = present(row, column);
    return value.isValid() ? value.toString() : fallback;
}

double rowDouble(const Row &row, const QString &column, double fallback)
{
    const QVariant value = present(row, column);
    if (!value.isValid())
        return fallback;
    bool ok = false;
    const double number = value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble(&ok)
                                                               : value.toDouble(&ok);
    return ok && std::isfinite(number) ? number : fallback;
}

qint64 rowInt(const Row &row, const QString &column, qint64 fallback)
{
    const QVariant value = present(row, column);
    if (!value.isValid())
        return fallback;
    if (value.typeId() == QMetaType::Double) {
        const double direct = value.toDouble();
        return std::isfinite(direct) ? qint64(direct) : fallback;
    }
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    if (ok)
        return number;
    const double asReal = value.toString().trimmed().toDouble(&ok);
    return ok && std::isfinite(asReal) ? qint64(asReal) : fallback;
}

bool rowBool(const Row &row, const QString &column, bool fallback)
{
    const QVariant value = present(row, column);
    if (!value.isValid())
        return fallback;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    const QString text = value.toString().trimmed().toLower();
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    return rowInt(row, column, fallback ? 1 : 0) != 0;
}

QVariantList comoLista(const Rows &rows)
{
    QVariantList list;
    list.reserve(rows.size());
    for (const Row &row : rows)
        list.append(row);
    return list;
}
