#include "database/ordenes/orden_comun.h"

#include "database/database.h"
#include "database/folios.h"
#include "database/sql_busqueda.h"
#include "utils/dinero.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace OrdenComun {

bool tieneValor(const Row &row, const QString &column)
{
    const auto it = row.constFind(column);
    return it != row.constEnd() && it->isValid() && !it->isNull();
}

double numero(const Row &row, const QString &column, double fallback)
{
    if (!tieneValor(row, column))
        return fallback;
    const QVariant value = row.value(column);
    bool ok = false;
    double number = 0.0;
    if (value.typeId() == QMetaType::QString) {
        number = value.toString().trimmed().toDouble(&ok);
    } else if (value.typeId() == QMetaType::Bool) {
        number = value.toBool() ? 1.0 : 0.0;
        ok = true;
    } else {
        number = value.toDouble(&ok);
    }
    if (!ok || !std::isfinite(number))
        throw DbError(u"El valor de %1 no es un número: %2"_s.arg(column, value.toString()));
    return number;
}

qint64 entero(const Row &row, const QString &column, qint64 fallback)
{
    return tieneValor(row, column) ? qint64(numero(row, column, 0.0)) : fallback;
}

QString nombreCliente(Database &db, qint64 clienteId)
{
    if (clienteId < 1)
        return u"Cliente"_s;
    const QVariant nombre = db.scalar(u"SELECT nombre FROM clientes WHERE id = ?"_s, {clienteId});
    return nombre.isValid() && !nombre.isNull() ? nombre.toString() : u"Cliente"_s;
}

bool tomaStock(const Row &linea, qint64 productoId, double cantidad)
{
    // A part ordered from a supplier arrives for the order and never was store stock.
    return rowText(linea, u"tipo"_s, u"refaccion"_s).toLower() == u"refaccion"_s && productoId > 0 && cantidad > 0 &&
           rowText(linea, u"tipo_origen"_s) != u"sobre_pedido"_s;
}

QString insertarConFolio(Database &db, const QString &table, const QString &prefix, const QString &pedido,
                         const std::function<void(const QString &folio)> &insertar)
{
    if (pedido.trimmed().isEmpty())
        return Folios::conReintento(db, table, u"folio"_s, prefix, insertar);
    try {
        insertar(pedido);
        return pedido;
    } catch (const DbError &error) {
        // Another form saved this folio first: the order takes the next free number.
        if (!error.esConflictoUnico())
            throw;
    }
    const QString siguiente = Folios::siguiente(db, table, u"folio"_s, prefix);
    insertar(siguiente);
    return siguiente;
}

QString comoBusqueda(const QString &expresion)
{
    // A text's length in bytes equals its length in characters only when it is all ASCII.
    return u"(CASE WHEN length(CAST(%1 AS BLOB)) = length(%1) THEN %1 ELSE %2 END) LIKE ?"_s.arg(
               expresion, SqlBusqueda::normalizada(expresion)) +
           QString::fromLatin1(SqlBusqueda::kEscape);
}

double centavos(double amount)
{
    return Dinero::redondear(amount);
}

} // namespace OrdenComun
