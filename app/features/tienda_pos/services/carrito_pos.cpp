#include "features/tienda_pos/services/carrito_pos.h"

#include "features/tienda_pos/services/catalogo_pos.h"
#include "utils/dinero.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

CarritoPos::Agregar CarritoPos::agregar(const ProductoPos &producto, bool permitirVentaSinStock)
{
    qsizetype linea = -1;
    for (qsizetype i = 0; i < m_lineas.size(); ++i) {
        if (m_lineas[i].idProducto == producto.id && !m_lineas[i].esServicio) {
            linea = i;
            break;
        }
    }
    if (!permitirVentaSinStock) {
        if (producto.stock <= 0)
            return {Resultado::Agotado, u"⛔ Stock agotado (0 pzas) de \"%1\". La regla de configuración impide "
                                        "vender sin existencias."_s.arg(producto.descripcion)};
        if (linea >= 0 && m_lineas[linea].cantidad + 1 > producto.stock)
            return {Resultado::Insuficiente,
                    u"⛔ Existencias insuficientes. Solo hay %1 pza(s) disponibles en almacén de \"%2\"."_s
                        .arg(qint64(std::trunc(producto.stock)))
                        .arg(producto.descripcion)};
    }
    if (linea >= 0) {
        m_lineas[linea].cantidad += 1;
        return {};
    }
    PosItem item;
    item.idProducto = producto.id;
    item.clave = producto.clave;
    item.descripcion = producto.descripcion;
    item.precio = producto.precio;
    item.cantidad = 1;
    item.stock = producto.stock;
    item.foto = producto.foto;
    m_lineas.append(item);
    return {};
}

void CarritoPos::recalcularPrecios(const CatalogoPos &catalogo)
{
    for (PosItem &item : m_lineas) {
        if (item.idProducto <= 0 || item.esServicio)
            continue;
        if (const ProductoPos *producto = catalogo.porId(item.idProducto))
            item.precio = producto->precio;
    }
}

double CarritoPos::totalArticulos() const
{
    double total = 0;
    for (const PosItem &item : m_lineas)
        total += item.cantidad;
    return total;
}

qint64 CarritoPos::subtotalCentavos() const
{
    Dinero::Suma suma;
    for (const PosItem &item : m_lineas)
        suma += item.precio * item.cantidad;
    return suma.centavos();
}

qint64 CarritoPos::descuentoCentavos(double porcentaje) const
{
    return Dinero::aCentavos(Dinero::aPesos(subtotalCentavos()) * porcentaje / 100.0);
}

qint64 CarritoPos::totalCentavos(double porcentaje) const
{
    return qMax<qint64>(0, subtotalCentavos() - descuentoCentavos(porcentaje));
}

QString CarritoPos::textoCantidad(double cantidad)
{
    // Three decimals hold any unit the shop sells by (litres, metres, kilograms).
    QString texto = QString::number(cantidad, 'f', 3);
    while (texto.endsWith(u'0'))
        texto.chop(1);
    if (texto.endsWith(u'.'))
        texto.chop(1);
    return texto == "-0"_L1 ? u"0"_s : texto;
}
