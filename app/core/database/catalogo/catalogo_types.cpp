/*
 * Reads loosely typed form values as ids, numbers, flags and texts for the catalogue operations,
 * and checks that a row still exists before a save is reported as done. The readers differ in
 * strictness: idPositivo and esUno answer nothing or false for what they cannot read, while
 * idEntero and numero throw DbError. The row helpers work on the Database they are handed, so a
 * caller inside a transaction passes that same one.
 */
#include "database/catalogo/catalogo_types.h"

#include "database/database.h"

#include <QUrl>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace Catalogo {

namespace {
bool catalogoNulo(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}
} // namespace

bool esNulo(const Row &row, const QString &key)
{
    const auto it = row.constFind(key);
    return it == row.constEnd() || catalogoNulo(*it);
}

std::optional<qint64> idPositivo(const QVariant &value)
{
    if (catalogoNulo(value))
        return std::nullopt;
    qint64 id = 0;
    bool ok = false;
    if (RowValor::esNumero(value)) {
        // A fraction is cut off, so 7.9 gives 7, but the text "7.9" fails to parse and gives
        // nothing.
        const double number = value.toDouble();
        ok = std::isfinite(number);
        id = ok ? qint64(number) : 0;
    } else {
        id = value.toString().trimmed().toLongLong(&ok);
    }
    if (!ok || id <= 0)
        return std::nullopt;
    return id;
}

std::optional<qint64> idEntero(const Row &row, const QString &key)
{
    if (esNulo(row, key))
        return std::nullopt;
    const QVariant value = row.value(key);
    bool ok = false;
    qint64 id = 0;
    // Floating values are tested before the other numbers because QVariant's own conversion would
    // round 7.5 instead of refusing it. 7.0 passes as 7. Zero and negative integers pass too,
    // unlike in idPositivo.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double number = value.toDouble();
        ok = std::isfinite(number) && number == std::trunc(number);
        id = ok ? qint64(number) : 0;
    } else if (RowValor::esNumero(value)) {
        id = value.toLongLong(&ok);
    } else if (value.typeId() == QMetaType::QString) {
        id = value.toString().trimmed().toLongLong(&ok);
    }
    if (!ok)
        throw DbError(u"Identificador no válido: %1"_s.arg(value.toString()));
    return id;
}

double numero(const QVariant &value, const QString &campo)
{
    bool ok = false;
    double number = 0.0;
    if (RowValor::esNumero(value))
        number = value.toDouble(&ok);
    else if (value.typeId() == QMetaType::QString)
        number = value.toString().trimmed().toDouble(&ok);
    // A blank text fails to parse and throws, so callers with an optional column test esNulo
    // first. The finite test is needed because QString parses "nan" and "inf" successfully.
    if (!ok || !std::isfinite(number))
        throw DbError(u"Valor no numérico en %1: %2"_s.arg(campo, value.toString()));
    return number;
}

std::optional<QString> rechazoTokenSinCifrar(const QString &urlApi, const QString &token)
{
    const QString direccion = urlApi.trimmed();
    if (token.trimmed().isEmpty() || direccion.isEmpty())
        return std::nullopt;
    if (QUrl(direccion).scheme().compare(u"https"_s, Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return u"Un proveedor con token de acceso solo se consulta por https://. "
           "Cambia la dirección a https:// o quita el token; el token no se envía sin cifrar."_s;
}

bool esUno(const QVariant &value)
{
    if (catalogoNulo(value))
        return false;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // Only exactly 1 counts: 2 and the text "yes" are false, while " TRUE " is true.
    if (RowValor::esNumero(value))
        return value.toDouble() == 1.0;
    const QString text = value.toString().trimmed();
    return text == "1"_L1 || text.compare("true"_L1, Qt::CaseInsensitive) == 0;
}

QVariant textoONulo(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QVariant() : QVariant(trimmed);
}

void exigirFila(Database &db, const QString &tabla, qint64 id, const QString &mensaje)
{
    // A placeholder cannot stand for a table name, so `tabla` is spliced into the SQL and must be
    // a name fixed in code; the id is bound.
    if (!db.scalar(u"SELECT 1 FROM %1 WHERE id = ?"_s.arg(tabla), {id}).isValid())
        throw NoEncontrado(mensaje);
}

void actualizarFila(Database &db, const QString &tabla, const Row &valores, qint64 id, const QString &mensaje)
{
    // An update with no column to write changes nothing; the row must still be there.
    if (db.update(tabla, valores, u"id = ?"_s, {id}) == 0)
        exigirFila(db, tabla, id, mensaje);
}

} // namespace Catalogo
