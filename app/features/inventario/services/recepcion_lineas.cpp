/*
 * Holds the lines of a goods reception and the rules by which they change, together with the
 * reading and writing of their numbers. Lines come in singly or as a batch, both through the same
 * two helpers, and a product has at most one line: adding it again raises the quantity. Each line
 * keeps its quantity and cost twice, as a number for the sums and as the text of its cell, and the
 * editing methods update both together. Rows are addressed by their position in m_items, so a
 * position is good only until lines are added or removed.
 */
#include "features/inventario/services/recepcion_lineas.h"

#include "features/inventario/services/catalogo_inventario.h"
#include "utils/dinero.h"
#include "utils/numero_texto.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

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
    // 3 gives "3" and 2.26 gives "2.3"; the bound keeps the cast to qint64 in range.
    if (valor == std::floor(valor) && std::abs(valor) < 1e15)
        return QString::number(qint64(valor));
    return QString::number(valor, 'f', 1);
}

QString filtrarNumero(const QString &texto)
{
    // Every part of the pattern is optional, so it matches any text, if only with nothing:
    // "12.5.3" keeps "12.5", while "abc" and "-4" keep an empty text.
    static const QRegularExpression inicio(u"^\\d*\\.?\\d*"_s);
    return inicio.match(texto).captured(0);
}

double leerNumero(const QString &texto)
{
    return NumeroTexto::leer(texto).value_or(0.0);
}

} // namespace TextosRecepcion

QStringList sugerenciasProveedor(const QStringList &proveedores, const QString &texto)
{
    if (texto.isEmpty())
        return proveedores;
    const QString buscado = texto.toLower();
    QStringList sugeridos;
    for (const QString &nombre : proveedores) {
        if (nombre.toLower().contains(buscado))
            sugeridos << nombre;
    }
    return sugeridos;
}

AltaRapidaRecepcion AltaRapidaRecepcion::leer(const QString &clave, const QString &descripcion, const QString &costo,
                                              const QString &precio, const QString &cantidad, const QString &categoria)
{
    AltaRapidaRecepcion a;
    a.clave = clave.trimmed().toUpper();
    a.descripcion = descripcion.trimmed();
    a.costo = Dinero::redondear(NumeroTexto::leer(costo).value_or(0.0));
    const std::optional<double> dado = NumeroTexto::leer(precio);
    // A price that was typed is kept even when it is 0; only an unreadable one is worked out, from
    // the cost already rounded: 45.50 × 1.3 = 59.15.
    a.precio = Dinero::redondear(dado ? *dado : a.costo * kMargen);
    a.cantidad = NumeroTexto::leer(cantidad).value_or(1.0);
    a.categoria = categoria.isEmpty() ? kCategorias.constFirst() : categoria;
    return a;
}

std::optional<QString> AltaRapidaRecepcion::precioSugerido(const QString &costo)
{
    const std::optional<double> valor = NumeroTexto::leer(costo);
    // Written as a negated comparison so that a NaN is turned away too.
    if (!valor || !(*valor > 0.0))
        return std::nullopt;
    return QString::number(Dinero::redondear(*valor * kMargen), 'f', 2);
}

Row AltaRapidaRecepcion::fila() const
{
    // `cantidad` is left out of the row on purpose of its meaning: it is what is being received,
    // while the stored stock starts at 0.
    return Row{{u"clave"_s, clave},         {u"descripcion"_s, descripcion},
               {u"categoria"_s, categoria}, {u"unidad_medida"_s, u"PZA"_s},
               {u"costo"_s, costo},         {u"preciodeventa"_s, precio},
               {u"precio1"_s, precio},      {u"precio_publico"_s, precio},
               {u"stock"_s, 0.0},           {u"stock_minimo"_s, 5.0}};
}

double ItemRecepcion::subtotal() const
{
    // Rounded line by line, so totalInversion adds the same amounts the lines show: 2.3 × 1.13 =
    // 2.599 counts as 2.60.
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

namespace {
void lineasIncrementar(ItemRecepcion &item, double cantidad, std::optional<double> costo)
{
    item.cantidad += cantidad;
    item.cantidadTexto = TextosRecepcion::cantidad(item.cantidad);
    // A missing cost or a 0 leaves the line's cost alone; any other replaces it for the whole
    // line, earlier pieces included. A line of 2 at 40.00 raised by 3 at 45.50 becomes 5 at 45.50.
    if (costo && *costo > 0.0) {
        item.costo = *costo;
        item.costoTexto = TextosRecepcion::costo(*costo);
    }
}

ItemRecepcion lineasNueva(const ProductoRecepcion &producto, double cantidad, std::optional<double> costo)
{
    ItemRecepcion item;
    item.productoId = producto.id;
    item.clave = producto.clave;
    item.descripcion = producto.descripcion;
    item.categoria = producto.categoria;
    item.ubicacion = producto.ubicacion;
    item.stockActual = producto.stock;
    item.cantidad = cantidad;
    // Unlike an increment, a new line accepts a given cost of 0; the product's own cost is used
    // only when none was given.
    item.costo = costo.value_or(producto.costo);
    item.cantidadTexto = TextosRecepcion::cantidad(item.cantidad);
    item.costoTexto = TextosRecepcion::costo(item.costo);
    return item;
}
} // namespace

LineasRecepcion::Cambio LineasRecepcion::agregarOIncrementar(const ProductoRecepcion &producto, double cantidad,
                                                             std::optional<double> costo)
{
    const int fila = posicionDe(producto.id);
    if (fila >= 0) {
        lineasIncrementar(m_items[fila], cantidad, costo);
        return Cambio::Incrementada;
    }
    // Putting the line on top moves every existing line down one position.
    m_items.prepend(lineasNueva(producto, cantidad, costo));
    return Cambio::Agregada;
}

void LineasRecepcion::agregarLote(const QList<AgregadoRecepcion> &agregados)
{
    // Lines already there by product (the first, as posicionDe finds), then the new ones.
    QHash<qint64, int> existentes;
    // With X already on a line of 2, the batch A 1, X 3, A 2, B 1 ends as B 1, A 3, X 5: repeats
    // join their line and the new products stand above the old lines.
    existentes.reserve(m_items.size());
    for (int i = 0; i < m_items.size(); ++i)
        existentes.insert(m_items[i].productoId, i);
    QHash<qint64, int> nuevas;
    QList<ItemRecepcion> agregadas;
    for (const AgregadoRecepcion &a : agregados) {
        // Points into m_items or `agregadas` and is used within this turn only, because a later
        // append may move the elements.
        ItemRecepcion *item = nullptr;
        if (const auto it = existentes.constFind(a.producto.id); it != existentes.cend()) {
            item = &m_items[*it];
            lineasIncrementar(*item, a.cantidad, a.costo);
        } else if (const auto jt = nuevas.constFind(a.producto.id); jt != nuevas.cend()) {
            item = &agregadas[*jt];
            lineasIncrementar(*item, a.cantidad, a.costo);
        } else {
            // The position is where the next append will land, so it must be taken before it; it
            // holds until the list is reversed after the loop.
            nuevas.insert(a.producto.id, int(agregadas.size()));
            agregadas.append(lineasNueva(a.producto, a.cantidad, a.costo));
            item = &agregadas.back();
        }
        // One doubtful quantity is enough to mark the line, and a later clear one does not take
        // the mark away.
        item->cantidadDudosa = item->cantidadDudosa || a.dudosa;
    }
    if (agregadas.isEmpty())
        return;
    // Reversing gives the order that repeated prepending would have given, the last new product
    // first.
    std::reverse(agregadas.begin(), agregadas.end());
    agregadas.append(m_items);
    m_items = std::move(agregadas);
}

void LineasRecepcion::escribirCantidad(int fila, const QString &texto)
{
    // `fila` must be a valid position; it is not checked here or in the other methods that take
    // one.
    ItemRecepcion &item = m_items[fila];
    item.cantidadTexto = TextosRecepcion::filtrarNumero(texto);
    // Read from the filtered text, so the number matches what the cell shows; an emptied cell
    // counts as 0.
    item.cantidad = TextosRecepcion::leerNumero(item.cantidadTexto);
    item.cantidadDudosa = false;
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
    item.cantidadDudosa = false;
    return true;
}

bool LineasRecepcion::menos(int fila)
{
    ItemRecepcion &item = m_items[fila];
    // A quantity of 1 or less stays as it is, so minus does not empty a line: 1.5 goes to 0.5 and
    // stops there. Removing the line is left to quitar.
    if (!(item.cantidad > 1.0))
        return false;
    item.cantidad -= 1.0;
    item.cantidadTexto = TextosRecepcion::cantidad(item.cantidad);
    item.cantidadDudosa = false;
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
    // Takes the numbers, not the cell texts, and leaves no line out, not even one with quantity 0.
    for (const ItemRecepcion &item : m_items)
        lineas << LineaRecepcion{item.productoId, item.clave, item.descripcion, item.cantidad, item.costo};
    return lineas;
}
