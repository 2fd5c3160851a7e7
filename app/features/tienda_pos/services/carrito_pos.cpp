/*
 * Keeps the cart's lines and turns them into sale lines through lineaVenta, which serves both the
 * checks and the totals. Adding, replacing and repricing try each line with VentaTotales::importe
 * before storing it; reemplazar lets its RechazoVenta through, while rechazoDeLinea turns it into
 * a sentence.
 */
#include "features/tienda_pos/services/carrito_pos.h"

#include "database/ventas/venta_totales.h"
#include "features/tienda_pos/services/catalogo_pos.h"
#include "utils/conteo_texto.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {
// Why a line cannot stand as it is (the sale's own refusal), empty when it can.
QString rechazoDeLinea(const PosItem &item)
{
    // The amount itself is not used: the call is made for the exception it throws on a bad line.
    try {
        VentaTotales::importe(CarritoPos::lineaVenta(item));
    } catch (const RechazoVenta &rechazo) {
        return rechazo.message();
    }
    return {};
}
} // namespace

CarritoPos::Agregar CarritoPos::agregar(const ProductoPos &producto, bool permitirVentaSinStock)
{
    qsizetype linea = -1;
    for (qsizetype i = 0; i < m_lineas.size(); ++i) {
        // A service line is passed over even when it carries the same product id, so pieces never
        // pile up on it.
        if (m_lineas[i].idProducto == producto.id && !m_lineas[i].esServicio) {
            linea = i;
            break;
        }
    }
    // The quantity the line would reach, not the one piece added: with 2 in the cart and a stock
    // of 2, 3 is checked and refused as Insuficiente.
    const double cantidad = linea >= 0 ? m_lineas[linea].cantidad + 1 : 1.0;
    if (!permitirVentaSinStock) {
        // The store's own rule and sentences, so the cart refuses what the sale would.
        const QString rechazo = VentaTotales::rechazoExistencias(producto.descripcion, producto.stock, cantidad);
        if (!rechazo.isEmpty())
            return {producto.stock > 0 ? Resultado::Insuficiente : Resultado::Agotado, rechazo};
    }
    PosItem item;
    if (linea >= 0) {
        // Works on a copy, so a refusal below leaves the list untouched. An existing line keeps
        // its own price and stock; only its quantity rises.
        item = m_lineas[linea];
        item.cantidad = cantidad;
    } else {
        item.idProducto = producto.id;
        item.clave = producto.clave;
        item.descripcion = producto.descripcion;
        item.precio = producto.precio;
        item.cantidad = 1;
        item.stock = producto.stock;
        item.foto = producto.foto;
    }
    if (const QString rechazo = rechazoDeLinea(item); !rechazo.isEmpty())
        return {Resultado::Invalido, rechazo};
    if (linea >= 0)
        m_lineas[linea] = item;
    else
        m_lineas.append(item);
    return {};
}

QString CarritoPos::modificarCantidad(qsizetype indice, int paso, bool permitirVentaSinStock)
{
    if (indice < 0 || indice >= m_lineas.size())
        return {};
    PosItem &item = m_lineas[indice];
    // Only raising is checked, so a line already above its stock can still be lowered. With 2
    // pieces and a stock of 2.5, one more makes 3 and is refused.
    if (paso > 0 && !permitirVentaSinStock && !item.esServicio && item.cantidad + paso > item.stock) {
        return u"⛔ Existencia máxima alcanzada (%1 en inventario)."_s.arg(
            ConteoTexto::conteo(qint64(std::trunc(item.stock)), u"pza disponible"_s, u"pzas disponibles"_s));
    }
    item.cantidad += paso;
    // 1.5 lowered by 1 leaves 0.5, and the line goes. `item` refers into the list and must not be
    // used after the removal.
    if (item.cantidad < 1)
        m_lineas.removeAt(indice);
    return {};
}

std::optional<PosItem> CarritoPos::eliminar(qsizetype indice)
{
    if (indice < 0 || indice >= m_lineas.size())
        return std::nullopt;
    return m_lineas.takeAt(indice);
}

void CarritoPos::reemplazar(const QList<PosItem> &lineas)
{
    // Every line is tried before the assignment; a throw halfway leaves the old cart whole.
    for (const PosItem &item : lineas)
        VentaTotales::importe(lineaVenta(item));
    m_lineas = lineas;
}

void CarritoPos::recalcularPrecios(const CatalogoPos &catalogo)
{
    for (PosItem &item : m_lineas) {
        if (item.idProducto <= 0 || item.esServicio)
            continue;
        const std::optional<ProductoPos> producto = catalogo.porId(item.idProducto);
        if (!producto)
            continue;
        // The new price is tried on a copy, and the line takes it only when accepted.
        PosItem nuevo = item;
        nuevo.precio = producto->precio;
        if (rechazoDeLinea(nuevo).isEmpty())
            item.precio = nuevo.precio;
    }
}

LineaVenta CarritoPos::lineaVenta(const PosItem &item)
{
    LineaVenta linea;
    linea.productoId = item.idProducto;
    linea.clave = item.clave;
    linea.descripcion = item.descripcion;
    linea.cantidad = item.cantidad;
    linea.precioUnitario = item.precio;
    linea.esServicio = item.esServicio;
    linea.stockTomadoPorOrden = item.descontadoInventario;
    return linea;
}

QList<LineaVenta> CarritoPos::lineasVenta() const
{
    QList<LineaVenta> lineas;
    lineas.reserve(m_lineas.size());
    for (const PosItem &item : m_lineas)
        lineas.append(lineaVenta(item));
    return lineas;
}

TotalesVenta CarritoPos::totales(double porcentajeDescuento, qint64 anticipo) const
{
    return VentaTotales::calcular(lineasVenta(), porcentajeDescuento, anticipo);
}

QString CarritoPos::textoCantidad(double cantidad)
{
    // Three decimals hold any unit the shop sells by (litres, metres, kilograms).
    QString texto = QString::number(cantidad, 'f', 3);
    // The text still has its point here, so only decimals are trimmed: 10 goes "10.000", "10.",
    // "10", and 2.7 ends as "2.7".
    while (texto.endsWith(u'0'))
        texto.chop(1);
    if (texto.endsWith(u'.'))
        texto.chop(1);
    // A tiny negative such as -0.0004 rounds to "-0.000" and would read "-0".
    return texto == "-0"_L1 ? u"0"_s : texto;
}
