/*
 * Filters the store's parts in memory and keeps the books for supplier queries, whose answers the
 * caller brings in later. A query starts with iniciarConsulta, which hands out a ticket, and ends
 * with aplicarResultado or aplicarFallo, which accept the newest ticket alone. estadoProveedores
 * derives the supplier state from what these leave behind, and sugerencia looks up the prices
 * stored along with the result. itemLocal and itemProveedor turn the choice into the row that is
 * handed out.
 */
#include "busqueda_refacciones.h"

#include "database/db_error.h"
#include "utils/dinero.h"

#include <QDebug>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

BusquedaRefacciones::BusquedaRefacciones(CatalogoRefacciones productosLocales)
    : m_productos(std::move(productosLocales)), m_filtrados(m_productos.filtrar(QString()))
{
}

void BusquedaRefacciones::filtrarLocal(const QString &texto)
{
    m_filtrados = m_productos.filtrar(texto.trimmed());
}

quint64 BusquedaRefacciones::iniciarConsulta(const QString &texto)
{
    // Counted up even for a blank text, so an answer still on its way goes stale. The first ticket
    // is 1, which leaves 0 free to mean no query.
    ++m_ultimaConsulta;
    if (texto.trimmed().isEmpty()) {
        m_consultando = false;
        m_resultado.reset();
        m_mensaje = kMensajeVacio;
        return 0;
    }
    m_consultando = true;
    m_mensaje.clear();
    return m_ultimaConsulta;
}

bool BusquedaRefacciones::aplicarResultado(quint64 ticket, const ResultadoConsultaExterna &resultado,
                                           CatalogoDb &catalogo)
{
    if (m_cerrada || ticket == 0 || ticket != m_ultimaConsulta)
        return false;
    m_consultando = false;
    // Filled apart from m_sugerencias, so a price read that throws halfway leaves the previous
    // suggestions and result untouched.
    QHash<QString, Sugerencia> sugerencias;
    try {
        for (const ProductoExterno &item : resultado.productos) {
            sugerencias.insert(clave(item.proveedorId, item.clave),
                               catalogo.calcularPrecioVentaProveedor(item.linea, item.proveedorId, item.precio));
        }
    } catch (const std::exception &e) {
        // A partial price list would show guessed margins: the query fails as a whole.
        qWarning() << "precios sugeridos:" << e.what();
        m_mensaje = kPrefijoError + mensajeParaUsuario(e);
        return true;
    }
    m_sugerencias = std::move(sugerencias);
    m_resultado = resultado;
    m_mensaje.clear();
    return true;
}

bool BusquedaRefacciones::aplicarFallo(quint64 ticket, const QString &mensaje)
{
    if (m_cerrada || ticket == 0 || ticket != m_ultimaConsulta)
        return false;
    m_consultando = false;
    m_mensaje = kPrefijoError + mensaje;
    return true;
}

BusquedaRefacciones::EstadoProveedores BusquedaRefacciones::estadoProveedores() const
{
    if (m_consultando)
        return EstadoProveedores::Consultando;
    // Tested before the result, because a failed query keeps the earlier one in m_resultado, which
    // would otherwise show as the current answer.
    if (!m_mensaje.isEmpty())
        return EstadoProveedores::Mensaje;
    return m_resultado ? EstadoProveedores::Resultado : EstadoProveedores::SinResultado;
}

BusquedaRefacciones::Sugerencia BusquedaRefacciones::sugerencia(const ProductoExterno &item) const
{
    const auto it = m_sugerencias.constFind(clave(item.proveedorId, item.clave));
    if (it != m_sugerencias.constEnd())
        return *it;
    // A cost of 100 is offered at 130.
    return {Dinero::redondear(item.precio * 1.3), 30.0, u"global"_s};
}

Row BusquedaRefacciones::itemLocal(const Row &producto)
{
    Row item = producto;
    item.insert(u"tipo_origen"_s, u"local"_s);
    return item;
}

Row BusquedaRefacciones::itemProveedor(const ProductoExterno &item, const Sugerencia &sugerencia, double precio)
{
    return Row{{u"id"_s, QVariant()},
               {u"clave"_s, item.clave},
               {u"descripcion"_s, item.descripcion},
               {u"costo"_s, item.precio},
               {u"costo_proveedor"_s, item.precio},
               {u"tipo_origen"_s, u"sobre_pedido"_s},
               {u"proveedor_id"_s, item.proveedorId},
               {u"proveedor_nombre"_s, item.proveedorNombre},
               {u"clave_externa"_s, item.clave},
               {u"margen_aplicado"_s, sugerencia.margenAplicado},
               {u"compatibilidad"_s, item.compatibilidades},
               {u"foto_url"_s, item.imagenUrl},
               {u"preciodeventa"_s, precio}};
}

QString BusquedaRefacciones::clave(qint64 proveedorId, const QString &codigo)
{
    // The id holds no underscore, so the first one ends it: supplier 12 with code A_1 gives
    // 12_A_1, and no other pair gives that text.
    return QString::number(proveedorId) + u'_' + codigo;
}
