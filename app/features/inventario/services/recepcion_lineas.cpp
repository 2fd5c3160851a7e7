#include "features/inventario/services/recepcion_lineas.h"

#include "features/inventario/services/catalogo_inventario.h"
#include "utils/dinero.h"
#include "utils/numero_texto.h"

#include <QRegularExpression>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace TextosRecepcion {

QString cantidad(double valor)
{
    return ReglasStock::cantidad(valor);
}

QString costo(double valor)
{
    return QString::number(valor, 'f', 2);
}

QString piezas(double valor)
{
    if (valor == std::floor(valor) && std::abs(valor) < 1e15)
        return QString::number(qint64(valor));
    return QString::number(valor, 'f', 1);
}

QString filtrarNumero(const QString &texto)
{
    static const QRegularExpression inicio(u"^\\d*\\.?\\d*"_s);
    return inicio.match(texto).captured(0);
}

double leerNumero(const QString &texto)
{
    return NumeroTexto::leer(texto).value_or(0.0);
}

} // namespace TextosRecepcion

double ItemRecepcion::subtotal() const
{
    return Dinero::redondear(cantidad * costo);
}

int LineasRecepcion::posicionDe(qint64 productoId) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items[i].productoId == productoId)
            return i;
    }
    return -1;
}

LineasRecepcion::Cambio LineasRecepcion::agregarOIncrementar(const ProductoRecepcion &producto, double cantidad,
                                                             std::optional<double> costo)
{
    const int fila = posicionDe(producto.id);
    if (fila >= 0) {
        ItemRecepcion &item = m_items[fila];
        item.cantidad += cantidad;
        item.cantidadTexto = TextosRecepcion::cantidad(item.cantidad);
        if (costo && *costo > 0.0) {
            item.costo = *costo;
            item.costoTexto = TextosRecepcion::costo(*costo);
        }
        return Cambio::Incrementada;
    }
    ItemRecepcion item;
    item.productoId = producto.id;
    item.clave = producto.clave;
    item.descripcion = producto.descripcion;
    item.categoria = producto.categoria;
    item.ubicacion = producto.ubicacion;
    item.stockActual = producto.stock;
    item.cantidad = cantidad;
    item.costo = costo.value_or(producto.costo);
    item.cantidadTexto = TextosRecepcion::cantidad(item.cantidad);
    item.costoTexto = TextosRecepcion::costo(item.costo);
    m_items.prepend(item);
    return Cambio::Agregada;
}

void LineasRecepcion::escribirCantidad(int fila, const QString &texto)
{
    ItemRecepcion &item = m_items[fila];
    item.cantidadTexto = TextosRecepcion::filtrarNumero(texto);
    item.cantidad = TextosRecepcion::leerNumero(item.cantidadTexto);
}

void LineasRecepcion::escribirCosto(int fila, const QString &texto)
{
    ItemRecepcion &item = m_items[fila];
    item.costoTexto = TextosRecepcion::filtrarNumero(texto);
    item.costo = TextosRecepcion::leerNumero(item.costoTexto);
}

bool LineasRecepcion::mas(int fila)
{
    ItemRecepcion &item = m_items[fila];
    item.cantidad += 1.0;
    item.cantidadTexto = TextosRecepcion::cantidad(item.cantidad);
    return true;
}

bool LineasRecepcion::menos(int fila)
{
    ItemRecepcion &item = m_items[fila];
    if (!(item.cantidad > 1.0))
        return false;
    item.cantidad -= 1.0;
    item.cantidadTexto = TextosRecepcion::cantidad(item.cantidad);
    return true;
}

void LineasRecepcion::quitar(int fila)
{
    m_items.removeAt(fila);
}

double LineasRecepcion::totalPiezas() const
{
    double total = 0.0;
    for (const ItemRecepcion &item : m_items)
        total += item.cantidad;
    return total;
}

double LineasRecepcion::totalInversion() const
{
    Dinero::Suma suma;
    for (const ItemRecepcion &item : m_items)
        suma += item.subtotal();
    return suma.pesos();
}

QList<LineaRecepcion> LineasRecepcion::paraAplicar() const
{
    QList<LineaRecepcion> lineas;
    lineas.reserve(m_items.size());
    for (const ItemRecepcion &item : m_items)
        lineas << LineaRecepcion{item.productoId, item.clave, item.descripcion, item.cantidad, item.costo};
    return lineas;
}
