#pragma once

#include "database/catalogo/catalogo_db.h"
#include "database/ordenes/productos_refaccion.h"
#include "database/row.h"
#include "features/tienda_pos/services/catalogo_externo_service.h"
#include "utils/producto_search_helper.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The state of the parts search sheet without its widgets: the store rows filtered in
// memory, the supplier query with its price suggestions, and the picked part's map.
// A supplier answer counts only for the newest query; after close() nothing counts.
class BusquedaRefacciones {
public:
    using Sugerencia = CatalogoDb::PrecioSugerido;
    enum class EstadoProveedores { SinResultado, Consultando, Resultado, Mensaje };

    static inline const QString kMensajeVacio =
        QStringLiteral("Ingresa una clave o descripción para buscar en los proveedores.");
    static inline const QString kPrefijoError = QStringLiteral("Error al consultar proveedores: ");

    // The products are searched by their code, description, compatibility, brand, location
    // and category, keyed once when they are read.
    explicit BusquedaRefacciones(CatalogoRefacciones productosLocales);
    explicit BusquedaRefacciones(const Rows &productosLocales)
        : BusquedaRefacciones(CatalogoRefacciones::deFilas(productosLocales))
    {
    }

    // Store tab: the products matching the trimmed text (all for a blank one), in the given order.
    void filtrarLocal(const QString &texto);
    const QList<qsizetype> &filtrados() const { return m_filtrados; }
    ProductoRefaccion producto(qsizetype posicion) const { return m_productos.producto(posicion); }

    // The price a stock row is offered at (ProductoRefaccion::precio) and its margin.
    static double precioLocal(const Row &producto) { return ProductoRefaccion::deFila(producto).precio; }
    static std::optional<double> margenLocal(const Row &producto) { return ProductoRefaccion::deFila(producto).margen(); }

    // Supplier tab. A blank text drops the result and sets the message; returns 0 then.
    // Otherwise the query's ticket, which its answer must carry.
    quint64 iniciarConsulta(const QString &texto);
    // Takes the answer of a query and prices its items. False when the answer is stale or
    // the search is closed: nothing changes then. A failed price read sets the message.
    bool aplicarResultado(quint64 ticket, const ResultadoConsultaExterna &resultado, CatalogoDb &catalogo);
    // A query that could not be made; `mensaje` is the user's sentence.
    bool aplicarFallo(quint64 ticket, const QString &mensaje);
    void cerrar() { m_cerrada = true; }

    EstadoProveedores estadoProveedores() const;
    const std::optional<ResultadoConsultaExterna> &resultado() const { return m_resultado; }
    const QString &mensaje() const { return m_mensaje; }
    bool tieneResultado() const { return m_resultado.has_value(); }

    // The suggestion of an item; cost × 1.3, margin 30, rule "global" without one.
    Sugerencia sugerencia(const ProductoExterno &item) const;

    // What the caller receives for a stock row and for a supplier item.
    static Row itemLocal(const Row &producto);
    static Row itemLocal(const ProductoRefaccion &producto) { return producto.item(); }
    static Row itemProveedor(const ProductoExterno &item, const Sugerencia &sugerencia, double precio);


private:
    static QString clave(qint64 proveedorId, const QString &codigo);

    CatalogoRefacciones m_productos;
    QList<qsizetype> m_filtrados;

    quint64 m_ultimaConsulta = 0;
    bool m_consultando = false;
    bool m_cerrada = false;
    std::optional<ResultadoConsultaExterna> m_resultado;
    QString m_mensaje;
    QHash<QString, Sugerencia> m_sugerencias;
};
