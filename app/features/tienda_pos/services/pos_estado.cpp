/*
 * Keeps the state of the counter's sale: catalogue and filter, cart, customer with price tier and
 * discount, and the order or quote the sale came from. cargar fills it and may be repeated; the
 * other methods change one part and then refilter or reprice what depends on it. totales and
 * nuevaVenta both take the discount from descuentoPorcentaje, so the amount shown and the sale
 * recorded follow the same rule.
 */
#include "features/tienda_pos/services/pos_estado.h"

#include "database/catalogo/cambios_productos.h"
#include "database/clientes/clientes_db.h"
#include "database/database_helper.h"
#include "database/ventas/ventas_db.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

PosEstado::PosEstado(const Row &encabezado, const Rows &lineas) : m_encabezado(encabezado), m_lineasDocumento(lineas)
{
}

// Selling without stock must be switched on explicitly: true or a number equal to 1. A missing
// value, a text such as "1" or another number like 2 means no.
bool PosEstado::politicaVentaSinStock(const QVariant &valor)
{
    switch (valor.typeId()) {
    case QMetaType::Bool:
        return valor.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return valor.toDouble() == 1.0;
    default:
        return false;
    }
}

void PosEstado::cargar()
{
    DatabaseHelper &almacen = DatabaseHelper::instance();
    const Row configuracion = almacen.getConfiguracion();
    // The mark is taken before the products are read. A product written in between is then newer
    // than the mark and is read again next time; taken afterwards, the mark could hide that
    // change.
    Database &db = almacen.database();
    // A reload reads again only the products written since the last load, when that can
    // be known; the first load, and any doubt, read the whole catalogue.
    const CambiosProductos::Marca marca = CambiosProductos::marcar(db);
    std::optional<QList<qint64>> cambiados;
    if (m_marcaCatalogo)
        cambiados = CambiosProductos::desde(db, *m_marcaCatalogo);
    std::optional<CatalogoPos::Cambios> cambios;
    CatalogoPos catalogo;
    if (cambiados)
        cambios = CatalogoPos::leerCambios(db, *cambiados);
    else
        catalogo = CatalogoPos::cargar(db);

    std::optional<VinculoPos> vinculo;
    std::optional<Row> clienteDelVinculo;
    CarritoPos carritoDelVinculo;
    qint64 anticipoOrden = 0;
    // The document is read once, and only along with a full catalogue: on a partial reload the
    // local catalogo is empty and its lines could not be matched. Later reloads thus leave the
    // cart being edited alone.
    if (!cambios && !m_vinculoLeido && !m_encabezado.isEmpty()) {
        vinculo = VinculoPos::leer(m_encabezado, m_lineasDocumento, catalogo);
        // Filled in a local cart, so that a refused line or a failed read further down leaves the
        // current sale untouched.
        carritoDelVinculo.reemplazar(vinculo->lineas); // refuses a line that is not a valid amount
        if (vinculo->clienteId.value_or(0) > 0)
            clienteDelVinculo = almacen.clientes().getClienteById(*vinculo->clienteId);
        // An order that cannot be charged (gone, cancelled, settled) is told now, not at the sale.
        if (const auto orden = vinculo->ordenId())
            anticipoOrden = almacen.ventas().cobroDeOrden(*orden).anticipo;
    }

    // Everything read: the state changes at once.
    if (!m_clienteId)
        m_tarifa = kTarifa1;
    m_configuracion = configuracion;
    m_permitirVentaSinStock = politicaVentaSinStock(configuracion.value(u"permitir_ventas_sin_stock"_s));
    if (cambios)
        m_catalogo.aplicar(std::move(*cambios));
    else
        m_catalogo = std::move(catalogo);
    // Stored only now, after the reads succeeded; a failed load keeps the old mark and the next
    // one still covers the same changes.
    m_marcaCatalogo = marca;
    if (vinculo) {
        m_vinculoLeido = true;
        m_clienteNombre = vinculo->clienteNombre;
        m_clienteTelefono = vinculo->clienteTelefono;
        m_clienteId = vinculo->clienteId;
        if (clienteDelVinculo)
            aplicarClienteDelVinculo(*clienteDelVinculo);
        m_carrito = std::move(carritoDelVinculo);
        m_anticipoOrden = anticipoOrden;
        // Moved last, because the lines above still read the name, phone and customer from
        // vinculo.
        m_vinculo = std::move(vinculo);
    }
    // A reload may have removed the last product of the chosen category; falling back to all of
    // them avoids a list filtered by a category that no longer exists.
    if (!m_catalogo.categorias().contains(m_categoria))
        m_categoria = CatalogoPos::kTodos;
    m_cargando = false;
    filtrar(m_texto);
}

// Unlike seleccionarCliente, this honours the customer's own price tier. The percentage discount
// goes only with the first tier, so a customer on the second or third does not get a special price
// and a discount together.
void PosEstado::aplicarClienteDelVinculo(const Row &cliente)
{
    m_clienteSeleccionado = cliente;
    const QString tipo = rowText(cliente, u"tipo_precio"_s, kTarifa1).toLower();
    if (tipo == kTarifa2 || tipo == "taller"_L1)
        m_tarifa = kTarifa2;
    else if (tipo == kTarifa3 || tipo == "mayoreo"_L1)
        m_tarifa = kTarifa3;
    else
        m_tarifa = kTarifa1;
    m_descuento = m_tarifa == kTarifa1 ? rowDouble(cliente, u"porcentaje_descuento"_s) : 0.0;
}

void PosEstado::seleccionarCategoria(const QString &categoria)
{
    m_categoria = categoria;
    filtrar(m_texto);
}

void PosEstado::filtrar(const QString &texto)
{
    m_texto = texto;
    m_mostrados = m_catalogo.filtrar(m_categoria, texto);
}

std::optional<ProductoPos> PosEstado::productoParaEnter(const QString &texto) const
{
    return m_catalogo.paraEnter(m_mostrados, texto);
}

bool PosEstado::bloqueado(const ProductoPos &producto) const
{
    // Stock of 0 or less blocks the product, but only while the policy forbids selling without
    // stock.
    return !m_permitirVentaSinStock && producto.stock <= 0;
}

CarritoPos::Agregar PosEstado::agregarAlCarrito(const ProductoPos &producto)
{
    return m_carrito.agregar(producto, m_permitirVentaSinStock);
}

// Drops the document and its customer but keeps the lines in the cart, repriced from the
// catalogue, since their prices may have come from the document. m_vinculoLeido stays set, so a
// reload does not bring the link back.
void PosEstado::desvincular()
{
    m_vinculo.reset();
    m_anticipoOrden = 0;
    m_clienteNombre.reset();
    m_clienteTelefono.reset();
    m_clienteId.reset();
    m_clienteSeleccionado.reset();
    m_tarifa = kTarifa1;
    m_descuento = 0.0;
    m_carrito.recalcularPrecios(m_catalogo);
}

QString PosEstado::seleccionarCliente(const std::optional<Row> &cliente)
{
    // A customer picked by hand is charged at the first tier with their percentage, whatever tier
    // was in force before. The prices are recalculated after the customer data is set, for both
    // choosing and clearing.
    m_tarifa = kTarifa1;
    if (!cliente) {
        m_clienteSeleccionado.reset();
        m_clienteId.reset();
        m_clienteNombre.reset();
        m_clienteTelefono.reset();
        m_descuento = 0.0;
    } else {
        m_clienteSeleccionado = cliente;
        m_clienteId = rowInt(*cliente, u"id"_s);
        m_clienteNombre = rowText(*cliente, u"nombre"_s);
        m_clienteTelefono = rowText(*cliente, u"telefono"_s);
        m_descuento = rowDouble(*cliente, u"porcentaje_descuento"_s);
    }
    m_carrito.recalcularPrecios(m_catalogo);
    if (!cliente)
        return u"Cliente restablecido a Público General."_s;
    QString mensaje = u"Cliente \"%1\" seleccionado"_s.arg(*m_clienteNombre);
    // Rounded for the message only: 12.5 reads as 13%, while the sale still applies 12.5.
    if (descuentoPorcentaje() > 0)
        mensaje += u" (%1% desc)"_s.arg(qint64(std::llround(descuentoPorcentaje())));
    return mensaje + u'.';
}

double PosEstado::descuentoPorcentaje() const
{
    // A service order takes no customer discount, even when m_descuento holds one; a quote does.
    if (m_vinculo && m_vinculo->tipo == VinculoPos::Tipo::OrdenServicio)
        return 0.0;
    // clamp would pass a NaN through, so it is turned into 0 first. Otherwise 150 becomes 100 and
    // -5 becomes 0.
    if (!std::isfinite(m_descuento))
        return 0.0;
    return std::clamp(m_descuento, 0.0, 100.0);
}

QString PosEstado::modificarCantidad(qsizetype indice, int paso)
{
    return m_carrito.modificarCantidad(indice, paso, m_permitirVentaSinStock);
}

TotalesVenta PosEstado::totales() const
{
    return m_carrito.totales(descuentoPorcentaje(), anticipoOrden());
}

NuevaVenta PosEstado::nuevaVenta(const PagoVenta &pago) const
{
    NuevaVenta venta;
    venta.lineas = m_carrito.lineasVenta();
    venta.pago = pago;
    venta.cliente.id = m_clienteId.value_or(0);
    venta.cliente.nombre = m_clienteNombre.value_or(QString());
    venta.tipoPrecio = m_tarifa;
    venta.porcentajeDescuento = descuentoPorcentaje();
    // A link without an id cannot point to a stored document, so the sale goes out unlinked. An
    // absent customer is likewise passed as id 0 and an empty name.
    if (m_vinculo && m_vinculo->id) {
        const QString folio = m_vinculo->folio.value_or(QString());
        venta.vinculo = m_vinculo->tipo == VinculoPos::Tipo::OrdenServicio
                            ? VinculoVenta::orden(*m_vinculo->id, folio)
                            : VinculoVenta::cotizacion(*m_vinculo->id, folio);
    }
    return venta;
}

// Clears the sale but not the catalogue, category or search text, so the next customer starts from
// the same list. Stock figures stay as last read until cargar runs again.
void PosEstado::reiniciarTrasVenta()
{
    m_carrito.vaciar();
    m_vinculo.reset();
    m_anticipoOrden = 0;
    m_clienteNombre.reset();
    m_clienteTelefono.reset();
    m_clienteId.reset();
    m_clienteSeleccionado.reset();
    m_tarifa = kTarifa1;
    m_descuento = 0.0;
}

bool PosEstado::impresionAutomatica(const Row &configuracion)
{
    // A setting that is absent or null means printing automatically, the opposite default to
    // politicaVentaSinStock; once a value exists, only true or 1 counts as yes.
    const auto it = configuracion.constFind(u"auto_imprimir"_s);
    if (it == configuracion.constEnd() || !it->isValid() || it->isNull())
        return true;
    switch (it->typeId()) {
    case QMetaType::Bool:
        return it->toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return it->toDouble() == 1.0;
    default:
        return false;
    }
}

QString PosEstado::textoPorcentaje(double porcentaje)
{
    // Whole values lose the decimal: 12.0 gives "12" and 12.5 gives "12.5".
    if (porcentaje == std::floor(porcentaje))
        return QString::number(qint64(porcentaje));
    return QString::number(porcentaje, 'f', 1);
}
