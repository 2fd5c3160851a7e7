/*
 * Turns a document's header and line rows into the cart lines the sale screen charges. The
 * document's kind is settled first, because it decides whether a line may count as already taken
 * from stock. The small readers above `leer` separate an absent or null value, which gets a
 * default, from one that is present but not numeric, which throws and abandons the whole document.
 * Code, stock and photo come from the catalogue, while price and description come from the line.
 */
#include "features/tienda_pos/services/vinculo_pos.h"

#include "database/db_error.h"
#include "features/tienda_pos/services/catalogo_pos.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {
bool presente(const Row &fila, const QString &clave)
{
    const auto it = fila.constFind(clave);
    return it != fila.constEnd() && it->isValid() && !it->isNull();
}

// A number as the document gives it (a number, or a text holding one); none when absent.
std::optional<double> numero(const Row &fila, const QString &clave)
{
    if (!presente(fila, clave))
        return std::nullopt;
    // A text is trimmed before parsing, so " 12.5 " reads as 12.5, while a blank text counts as
    // present and is refused.
    const QVariant valor = fila.value(clave);
    bool ok = false;
    const double n =
        valor.typeId() == QMetaType::QString ? valor.toString().trimmed().toDouble(&ok) : valor.toDouble(&ok);
    // QVariant converts a bool to 1 or 0 and QString parses "nan" and "inf", all with `ok` true,
    // so these are refused separately.
    if (!ok || !std::isfinite(n) || valor.typeId() == QMetaType::Bool)
        throw Rechazo(u"El documento vinculado trae un valor que no es un número en \"%1\"."_s.arg(clave));
    return n;
}

std::optional<qint64> entero(const Row &fila, const QString &clave)
{
    // Drops decimals toward zero: 3.9 gives 3 and -3.9 gives -3.
    const std::optional<double> n = numero(fila, clave);
    return n ? std::optional<qint64>(qint64(std::trunc(*n))) : std::nullopt;
}

std::optional<QString> texto(const Row &fila, const QString &clave)
{
    return presente(fila, clave) ? std::optional<QString>(fila.value(clave).toString()) : std::nullopt;
}

VinculoPos::Tipo tipoDe(const Row &encabezado, const Rows &lineas)
{
    const QString declarado = rowText(encabezado, VinculoPos::kClaveTipo).trimmed().toLower();
    if (declarado == VinculoPos::kTipoOrden)
        return VinculoPos::Tipo::OrdenServicio;
    if (declarado == VinculoPos::kTipoCotizacion)
        return VinculoPos::Tipo::Cotizacion;
    // The first line holding either key decides, even if the key's value is null; `orden_id` wins
    // when a line has both.
    for (const Row &linea : lineas) {
        if (linea.contains(u"orden_id"_s))
            return VinculoPos::Tipo::OrdenServicio;
        if (linea.contains(u"cotizacion_id"_s))
            return VinculoPos::Tipo::Cotizacion;
    }
    return VinculoPos::Tipo::Cotizacion;
}
} // namespace

QString VinculoPos::etiqueta() const
{
    return tipo == Tipo::OrdenServicio ? u"Orden Vinculada:"_s : u"Cotización Vinculada:"_s;
}

VinculoPos VinculoPos::leer(const Row &encabezado, const Rows &lineas, const CatalogoPos &catalogo)
{
    VinculoPos vinculo;
    vinculo.tipo = tipoDe(encabezado, lineas);
    vinculo.id = entero(encabezado, u"id"_s);
    vinculo.folio = texto(encabezado, u"folio"_s);
    vinculo.clienteNombre = texto(encabezado, u"cliente_nombre"_s);
    vinculo.clienteTelefono = texto(encabezado, u"cliente_telefono"_s);
    vinculo.clienteId = entero(encabezado, u"cliente_id"_s);

    for (const Row &linea : lineas) {
        PosItem item;
        const QString tipo = rowText(linea, u"tipo"_s, u"refaccion"_s).toLower();
        item.esServicio = tipo == "mano_obra"_L1 || tipo == "servicio"_L1;
        // A line without a product gets id 0, which skips the catalogue lookup below.
        item.idProducto = entero(linea, u"producto_id"_s).value_or(0);
        item.cantidad = numero(linea, u"cantidad"_s).value_or(1.0);
        item.precio = numero(linea, u"precio_unitario"_s).value_or(0.0);
        item.descripcion = texto(linea, u"descripcion"_s).value_or(u"Partida"_s);
        const QString marcador = item.esServicio ? kClaveServicio : kClaveOtra;
        const std::optional<ProductoPos> producto =
            item.idProducto > 0 ? catalogo.porId(item.idProducto) : std::nullopt;
        if (producto) {
            item.clave = producto->clave.isEmpty() ? marcador : producto->clave;
            item.stock = producto->stock;
            item.foto = producto->foto;
        } else {
            item.clave = marcador;
            item.stock = PosItem::kStockSinProducto;
        }
        // A quote's line stays false here even when its row carries a 1.
        item.descontadoInventario =
            vinculo.tipo == Tipo::OrdenServicio && rowInt(linea, u"descontado_inventario"_s) == 1;
        vinculo.lineas.append(item);
    }
    return vinculo;
}
