/*
 * Reads loosely typed column values as text, real, integer or boolean, with a fallback for what
 * cannot be read. The row readers look the column up through one helper and pass the result to the
 * RowValor reader of that type, which alone decides on conversion and fallback. Booleans lean on
 * the integer reader for whatever is not a boolean or the words true and false.
 */
#include "database/row.h"

#include <cmath>

namespace {
QVariant present(const Row &row, const QString &column)
{
    const auto it = row.constFind(column);
    // Missing and NULL columns both become an invalid variant, which the RowValor readers answer
    // with the fallback.
    if (it == row.constEnd() || it->isNull() || !it->isValid())
        return {};
    return *it;
}
} // namespace

QString rowText(const Row &row, const QString &column, const QString &fallback)
{
    return RowValor::texto(present(row, column), fallback);
}

double rowDouble(const Row &row, const QString &column, double fallback)
{
    return RowValor::real(present(row, column), fallback);
}

qint64 rowInt(const Row &row, const QString &column, qint64 fallback)
{
    return RowValor::entero(present(row, column), fallback);
}

bool rowBool(const Row &row, const QString &column, bool fallback)
{
    return RowValor::logico(present(row, column), fallback);
}

namespace RowValor {

bool esNumero(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// The driver hands back text, 64-bit integers and doubles; those are read straight from
// the variant (the hot reads walk tens of thousands of rows), the rest are converted.
QString texto(const QVariant &value, const QString &fallback)
{
    // An empty text is a value and comes back empty, not as the fallback.
    if (value.typeId() == QMetaType::QString)
        return value.isNull() ? fallback : *static_cast<const QString *>(value.constData());
    return value.isValid() && !value.isNull() ? value.toString() : fallback;
}

double real(const QVariant &value, double fallback)
{
    if (value.typeId() == QMetaType::Double && !value.isNull()) {
        const double number = *static_cast<const double *>(value.constData());
        // NaN and infinity would spoil every sum they enter, so they give the fallback.
        return std::isfinite(number) ? number : fallback;
    }
    if (!value.isValid() || value.isNull())
        return fallback;
    bool ok = false;
    const double number =
        value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
    return ok && std::isfinite(number) ? number : fallback;
}

qint64 entero(const QVariant &value, qint64 fallback)
{
    if (value.typeId() == QMetaType::LongLong && !value.isNull())
        return *static_cast<const qint64 *>(value.constData());
    if (!value.isValid() || value.isNull())
        return fallback;
    // The cast drops the fraction, 3.9 giving 3; QVariant's own conversion would round it to 4.
    if (value.typeId() == QMetaType::Double) {
        const double direct = value.toDouble();
        return std::isfinite(direct) ? qint64(direct) : fallback;
    }
    bool ok = false;
    // Tried before the real reading because a double cannot hold every integer above 2^53 exactly.
    const qint64 number = value.toLongLong(&ok);
    if (ok)
        return number;
    // Text such as "12.7" fails as an integer and ends here as 12.
    const double asReal = value.toString().trimmed().toDouble(&ok);
    return ok && std::isfinite(asReal) ? qint64(asReal) : fallback;
}

bool logico(const QVariant &value, bool fallback)
{
    if (!value.isValid() || value.isNull())
        return fallback;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    const QString text = value.toString().trimmed().toLower();
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    // Unreadable text returns the fallback, carried through as 1 or 0; 0.5 is cut to 0 and reads
    // as false.
    return entero(value, fallback ? 1 : 0) != 0;
}

} // namespace RowValor

QVariantList comoLista(const Rows &rows)
{
    QVariantList list;
    list.reserve(rows.size());
    for (const Row &row : rows)
        list.append(row);
    return list;
}
