/*
 * Picks one price from a product's six price columns under two rules that differ on a stored 0.
 * With precio1 0, precio_publico 50 and precio2 40, precioVenta answers 50 and precioMostrador 40.
 * The SQL text restates precioMostrador, so the two must change together.
 */
#include "utils/precio_venta.h"

using namespace Qt::Literals::StringLiterals;

double precioVenta(const Row &producto)
{
    for (const QString &columna : {u"preciodeventa"_s, u"precio1"_s, u"precio_publico"_s, u"precio2"_s,
                                   u"precio_taller"_s, u"precio3"_s}) {
        const double valor = rowDouble(producto, columna);
        if (valor > 0)
            return valor;
    }
    return 0.0;
}

double precioMostrador(const PreciosProducto &p)
{
    if (p.preciodeventa.value_or(0.0) > 0)
        return *p.preciodeventa;
    const std::optional<double> uno = p.precio1 ? p.precio1 : p.precioPublico;
    if (uno.value_or(0.0) > 0)
        return *uno;
    const std::optional<double> dos = p.precio2 ? p.precio2 : p.precioTaller;
    if (dos.value_or(0.0) > 0)
        return *dos;
    // Unlike the prices before it, precio3 is not tested against 0, so a stored negative comes
    // back as it is.
    return p.precio3.value_or(0.0);
}

double precioMostrador(const Row &producto)
{
    auto leer = [&producto](const QString &columna) -> std::optional<double> {
        // A missing or NULL column must stay apart from 0: read as 0, it would block the fallback
        // to precio_publico or precio_taller.
        const auto it = producto.constFind(columna);
        if (it == producto.constEnd() || !it->isValid() || it->isNull())
            return std::nullopt;
        return RowValor::real(*it);
    };
    return precioMostrador(PreciosProducto{leer(u"preciodeventa"_s), leer(u"precio1"_s), leer(u"precio_publico"_s),
                                           leer(u"precio2"_s), leer(u"precio_taller"_s), leer(u"precio3"_s)});
}

QString sqlPrecioMostrador()
{
    // CAST reads a stored text as the row readers do (a number, else 0) and keeps NULL.
    return u"(CASE WHEN CAST(preciodeventa AS REAL) > 0 THEN CAST(preciodeventa AS REAL) "
           "WHEN CAST(COALESCE(precio1, precio_publico) AS REAL) > 0 THEN CAST(COALESCE(precio1, precio_publico) AS REAL) "
           "WHEN CAST(COALESCE(precio2, precio_taller) AS REAL) > 0 THEN CAST(COALESCE(precio2, precio_taller) AS REAL) "
           "ELSE COALESCE(CAST(precio3 AS REAL), 0.0) END)"_s;
}
