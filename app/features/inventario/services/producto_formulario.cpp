/*
 * Converts between a product row and the texts of its edit form: stored values become field texts,
 * typed texts are checked, and the final ones become the map to save. The functions share no
 * state. mapaGuardar does not run the checks, so they belong before it; a figure that cannot be
 * read would be saved as its default.
 */
#include "features/inventario/services/producto_formulario.h"

#include "utils/dinero.h"
#include "utils/formato_mx.h"
#include "utils/numero_texto.h"

#include <QLocale>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace ProductoFormulario {

namespace {
bool nulo(const QVariant &valor)
{
    return !valor.isValid() || valor.isNull();
}

// Below 1e15 a whole double fits qint64 exactly, so the callers' casts lose nothing. NaN fails the
// equality and infinity the bound.
bool entero(double valor)
{
    return valor == std::floor(valor) && std::abs(valor) < 1e15;
}

QString decimales(double valor)
{
    // The shortest digits that read back as the same double, so 0.1 shows as 0.1 without trailing
    // noise.
    return QString::number(valor, 'f', QLocale::FloatingPointShortest);
}
} // namespace

QString textoNumero(const QVariant &valor, const QString &porOmision)
{
    if (nulo(valor))
        return porOmision;
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(valor.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double numero = valor.toDouble();
        // Only a floating value gets the ".0": a stored double 120 shows as "120.0", an integer
        // 120 as "120".
        return entero(numero) ? QString::number(qint64(numero)) + u".0"_s : decimales(numero);
    }
    default:
        return valor.toString();
    }
}

double precioInventario(const Row &producto)
{
    for (const QString &columna : {u"preciodeventa"_s, u"precio1"_s, u"precio_publico"_s}) {
        const QVariant valor = producto.value(columna);
        if (nulo(valor))
            continue;
        const double precio = RowValor::real(valor);
        // A value that is not finite ends the search with 0; the next column is not tried.
        return std::isfinite(precio) ? precio : 0.0;
    }
    return 0.0;
}

QString textoPrecio(const Row &producto)
{
    const double precio = precioInventario(producto);
    if (!(precio > 0.0))
        return u"0"_s;
    return entero(precio) ? QString::number(qint64(precio)) : decimales(precio);
}

QString validarClave(const QString &texto)
{
    return texto.trimmed().isEmpty() ? u"Ingresa la clave"_s : QString();
}

QString validarDescripcion(const QString &texto)
{
    return texto.trimmed().isEmpty() ? u"Ingresa la descripción"_s : QString();
}

QString validarPrecio(const QString &texto)
{
    const std::optional<double> precio = NumeroTexto::leer(texto);
    // Zero passes; a negative or unreadable price does not.
    return precio && *precio >= 0.0 ? QString() : u"Precio inválido"_s;
}

QString validarExistencia(const QString &texto)
{
    // Only readability is checked, so a negative stock passes.
    return NumeroTexto::leer(texto) ? QString() : u"Inválido"_s;
}

std::optional<LineaMargen> lineaMargen(const QString &costo, const QString &precio)
{
    const double c = NumeroTexto::leerDinero(costo).value_or(0.0);
    const double p = NumeroTexto::leerDinero(precio).value_or(0.0);
    if (!(c > 0.0) || !(p > 0.0))
        return std::nullopt;
    // Subtracted in whole cents to avoid floating-point residue. Cost 100 and price 150 give 15000
    // - 10000 = 5000 cents, and 5000 * 100 / 10000 = 50.0 percent of the cost.
    const qint64 ganancia = Dinero::aCentavos(p) - Dinero::aCentavos(c);
    const double porcentaje = double(ganancia) * 100.0 / double(Dinero::aCentavos(c));
    const QString cifra = QString::number(porcentaje, 'f', 1);
    const QString monto = FormatoMx::moneda(Dinero::aPesos(ganancia));
    // A negative figure and amount bring their own minus sign, so only the gain text adds a sign.
    if (ganancia < 0)
        return LineaMargen{u"Margen de utilidad: %1% (Pérdida: %2)"_s.arg(cifra, monto), true};
    return LineaMargen{u"Margen de utilidad: +%1% (Ganancia: +%2)"_s.arg(cifra, monto), false};
}

Row mapaGuardar(const Campos &campos, const std::optional<QVariant> &id, double stockCargado)
{
    const double precio = NumeroTexto::leerDinero(campos.precio.trimmed()).value_or(0.0);
    Row mapa{
        {u"clave"_s, campos.clave.trimmed().toUpper()},
        {u"descripcion"_s, campos.descripcion.trimmed()},
        {u"categoria"_s, campos.categoria},
        {u"unidad_medida"_s, campos.unidad},
        {u"costo"_s, NumeroTexto::leerDinero(campos.costo.trimmed()).value_or(0.0)},
        {u"stock"_s, NumeroTexto::leer(campos.stock.trimmed()).value_or(0.0)},
        {u"stock_minimo"_s, NumeroTexto::leer(campos.stockMinimo.trimmed()).value_or(5.0)},
        {u"ubicacion"_s, campos.ubicacion.trimmed()},
        {u"compatibilidad"_s, campos.compatibilidad.trimmed()},
        {u"foto_url"_s, campos.fotoUrl.trimmed()},
    };
    // The form has a single price, written to all six columns, so precioInventario reads the same
    // figure from whichever it meets first.
    for (const QString &columna :
         {u"preciodeventa"_s, u"precio1"_s, u"precio2"_s, u"precio3"_s, u"precio_publico"_s, u"precio_taller"_s})
        mapa.insert(columna, precio);
    // Without an id the map describes a new product, which has no earlier stock to compare with.
    if (id) {
        mapa.insert(u"id"_s, *id);
        mapa.insert(u"stock_cargado"_s, stockCargado);
    }
    return mapa;
}

} // namespace ProductoFormulario
