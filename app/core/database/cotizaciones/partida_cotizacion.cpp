/*
 * Turns a picked part, a labour entry or a stored row into a quote line, and a list of such lines
 * into the maps a save writes. The static builders fill a PartidaCotizacion; aFila then gives its
 * stored form, computing the amount on the spot. encabezado passes those same maps to
 * TotalesCotizacion, so the header's totals come from the quantities and prices stored in the
 * lines. estadoAGuardar settles the state on its own; encabezado writes whichever state it is
 * given.
 */
#include "database/cotizaciones/partida_cotizacion.h"

#include "database/cotizaciones/totales_cotizacion.h"
#include "utils/clock.h"
#include "utils/dinero.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::Literals::StringLiterals;

namespace {
// A numeric 0 counts as a value because its text is "0"; only a missing, null or empty one lets
// the caller fall back to another column.
bool conValor(const Row &r, const QString &c)
{
    const QVariant v = r.value(c);
    return v.isValid() && !v.isNull() && !v.toString().isEmpty();
}
} // namespace

// Goes through whole cents: 1.25 × 9.99 = 12.4875 becomes 1249 cents, so 12.49.
// TotalesCotizacion::deLineas rounds the same product, which keeps the lines adding up to the
// subtotals.
double PartidaCotizacion::importe() const
{
    return Dinero::aPesos(Dinero::aCentavos(cantidad * precioUnitario));
}

PartidaCotizacion PartidaCotizacion::desdeBuscador(const Row &item, double cantidad, double precio)
{
    PartidaCotizacion p;
    p.cantidad = cantidad;
    p.precioUnitario = precio;
    p.compatibilidad = rowText(item, u"compatibilidad"_s);
    // A supplier item leaves productoId unset and returns early, so the store-product fallbacks
    // below never touch it.
    if (rowText(item, u"tipo_origen"_s) == u"sobre_pedido"_s) {
        p.descripcion = rowText(item, u"descripcion"_s) + u" ["_s +
                        rowText(item, u"proveedor_nombre"_s, u"Proveedor"_s) + u"]"_s;
        p.costoUnitario = rowDouble(item, u"costo_proveedor"_s);
        p.tipoOrigen = u"sobre_pedido"_s;
        p.proveedorId = item.value(u"proveedor_id"_s);
        p.proveedorNombre = item.value(u"proveedor_nombre"_s);
        p.claveExterna = item.value(u"clave_externa"_s);
        p.costoProveedor = rowDouble(item, u"costo_proveedor"_s);
        p.margenAplicado = rowDouble(item, u"margen_aplicado"_s);
        return p;
    }
    p.productoId = item.value(u"id"_s);
    p.descripcion = rowText(item, u"descripcion"_s) + u" ("_s + rowText(item, u"clave"_s) + u")"_s;
    // The supplier's cost wins when there is one, even if it is 0; otherwise the product's own
    // cost is used.
    p.costoUnitario = conValor(item, u"costo_proveedor"_s) ? rowDouble(item, u"costo_proveedor"_s)
                                                           : rowDouble(item, u"costo"_s);
    p.proveedorId = item.value(u"proveedor_id"_s);
    p.claveExterna = conValor(item, u"clave_externa"_s) ? item.value(u"clave_externa"_s) : item.value(u"clave"_s);
    // Needs costoUnitario already set: with `costo` 80 and no supplier cost, both fields end at
    // 80.
    p.costoProveedor = conValor(item, u"costo_proveedor"_s) ? rowDouble(item, u"costo_proveedor"_s) : p.costoUnitario;
    p.margenAplicado = rowDouble(item, u"margen_aplicado"_s);
    return p;
}

// Quantity stays 1 and the costs 0, so the amount is the price rounded to cents.
PartidaCotizacion PartidaCotizacion::manoObra(const QString &descripcion, double precio)
{
    PartidaCotizacion p;
    p.descripcion = descripcion.trimmed();
    p.tipo = u"mano_obra"_s;
    p.precioUnitario = precio;
    return p;
}

// The stored `importe` is not read back, since importe() computes it again. Ids are kept as
// variants, so a missing one does not turn into 0.
PartidaCotizacion PartidaCotizacion::desdeGuardada(const Row &l)
{
    PartidaCotizacion p;
    p.productoId = l.value(u"producto_id"_s);
    p.descripcion = rowText(l, u"descripcion"_s);
    p.tipo = rowText(l, u"tipo"_s, u"refaccion"_s);
    p.cantidad = rowDouble(l, u"cantidad"_s, 1.0);
    p.precioUnitario = rowDouble(l, u"precio_unitario"_s);
    p.costoUnitario = rowDouble(l, u"costo_unitario"_s);
    p.compatibilidad = rowText(l, u"compatibilidad"_s);
    p.tipoOrigen = rowText(l, u"tipo_origen"_s, u"local"_s);
    p.proveedorId = l.value(u"proveedor_id"_s);
    p.proveedorNombre = l.value(u"proveedor_nombre"_s);
    p.claveExterna = l.value(u"clave_externa"_s);
    p.costoProveedor = rowDouble(l, u"costo_proveedor"_s);
    p.margenAplicado = rowDouble(l, u"margen_aplicado"_s);
    return p;
}

Row PartidaCotizacion::aFila() const
{
    const bool mano = esManoObra();
    Row r{{u"producto_id"_s, productoId},
          {u"descripcion"_s, descripcion},
          {u"tipo"_s, tipo},
          {u"cantidad"_s, cantidad},
          {u"costo_unitario"_s, costoUnitario},
          {u"precio_unitario"_s, precioUnitario},
          {u"importe"_s, importe()},
          {u"tipo_origen"_s, tipoOrigen},
          {u"proveedor_id"_s, proveedorId},
          {u"proveedor_nombre"_s, tipoOrigen == u"sobre_pedido"_s ? proveedorNombre : QVariant()},
          {u"clave_externa"_s, mano ? QVariant() : claveExterna},
          {u"costo_proveedor"_s, mano ? 0.0 : costoProveedor},
          {u"margen_aplicado"_s, mano ? 0.0 : margenAplicado}};
    // NULL columns stay out of the map, as the store's rows leave them.
    for (auto it = r.begin(); it != r.end();) {
        // erase already returns the next entry, so the iterator advances only when nothing was
        // removed. Labour's 0.0 costs are not null and stay in the map.
        if (!it.value().isValid() || it.value().isNull())
            it = r.erase(it);
        else
            ++it;
    }
    return r;
}

namespace CotizacionEditor {

// A stored "Borrador" with "enviada" asked for gives "enviada"; a stored "rechazada" stays as it
// is whatever the button asks.
QString estadoAGuardar(bool editando, const QVariant &estadoGuardado, const QString &pedido)
{
    const QString guardado = estadoGuardado.isNull() ? QString() : estadoGuardado.toString();
    if (!editando || guardado.isEmpty())
        return pedido;
    if (guardado.trimmed().toLower() == u"borrador"_s && pedido == u"enviada"_s)
        return pedido;
    return guardado;
}

Row encabezado(const Row &original, const QString &folio, qint64 clienteId, const QVariant &motocicletaId,
               int vigenciaDias, const QString &estado, const QString &notas, const QStringList &fotos,
               const QList<PartidaCotizacion> &partidas)
{
    Rows filas;
    for (const PartidaCotizacion &p : partidas)
        filas << p.aFila();
    // The totals' map is the base and the remaining columns are added to it.
    Row h = TotalesCotizacion::deLineas(filas).columnas();
    const bool editando = !original.isEmpty();
    if (editando)
        h.insert(u"id"_s, original.value(u"id"_s));
    h.insert(u"folio"_s, folio);
    h.insert(u"cliente_id"_s, clienteId);
    h.insert(u"motocicleta_id"_s, motocicletaId);
    const QString fecha = rowText(original, u"fecha"_s);
    // An edit keeps the quote's first date; the current time is used for a new quote or when no
    // date was stored.
    h.insert(u"fecha"_s, editando && !fecha.isEmpty() ? fecha : Clock::now().toString(u"yyyy-MM-dd HH:mm:ss"_s));
    h.insert(u"vigencia_dias"_s, vigenciaDias);
    h.insert(u"estado"_s, estado);
    h.insert(u"notas"_s, notas.trimmed());
    // No photos are stored as the text "[]", not as NULL.
    h.insert(u"fotos"_s, QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(fotos)).toJson(QJsonDocument::Compact)));
    return h;
}

} // namespace CotizacionEditor
