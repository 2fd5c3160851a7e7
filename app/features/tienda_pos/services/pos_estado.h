#pragma once

#include "database/catalogo/cambios_productos.h"
#include "database/row.h"
#include "database/ventas/venta_types.h"
#include "features/tienda_pos/services/carrito_pos.h"
#include "features/tienda_pos/services/catalogo_pos.h"
#include "features/tienda_pos/services/vinculo_pos.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

// The sale screen's state without its widgets: the settings and stock policy, the
// catalogue with its chips and the products shown, the linked document, the customer
// with the price tier and discount, and the cart. The screen draws it.
class PosEstado {
public:
    static inline const QString kTarifa1 = QStringLiteral("precio1");
    static inline const QString kTarifa2 = QStringLiteral("precio2");
    static inline const QString kTarifa3 = QStringLiteral("precio3");

    explicit PosEstado(const Row &encabezado = {}, const Rows &lineas = {});

    // Reads the settings, the catalogue and its categories, and at the first load that
    // succeeds the linked document. All or nothing: a failed read throws and leaves the
    // state as it was (at the first load, still loading).
    void cargar();
    bool cargando() const { return m_cargando; }

    // The stock policy from the settings' value: only the number 1 or true allow selling
    // without stock; 0, none or a text is strict.
    static bool politicaVentaSinStock(const QVariant &valor);
    bool permitirVentaSinStock() const { return m_permitirVentaSinStock; }
    const Row &configuracion() const { return m_configuracion; }

    const CatalogoPos &catalogo() const { return m_catalogo; }
    const QStringList &categorias() const { return m_catalogo.categorias(); }
    QString categoriaSeleccionada() const { return m_categoria; }
    void seleccionarCategoria(const QString &categoria);
    // The shown products for a new text of the search field.
    void filtrar(const QString &texto);
    QString textoBusqueda() const { return m_texto; }
    const QList<int> &mostrados() const { return m_mostrados; }
    ProductoPos mostrado(int fila) const { return m_catalogo.producto(size_t(m_mostrados.at(fila))); }
    std::optional<ProductoPos> productoParaEnter(const QString &texto) const;
    // A product is blocked in strict mode while it has no stock.
    bool bloqueado(const ProductoPos &producto) const;

    // The link, from the first load until it is unlinked.
    const std::optional<VinculoPos> &vinculo() const { return m_vinculo; }
    void desvincular();

    // A customer row as the picker hands it, or none for the counter public; returns the
    // sentence that tells the cashier.
    QString seleccionarCliente(const std::optional<Row> &cliente);
    std::optional<qint64> clienteId() const { return m_clienteId; }
    std::optional<QString> clienteNombre() const { return m_clienteNombre; }
    std::optional<QString> clienteTelefono() const { return m_clienteTelefono; }
    const std::optional<Row> &clienteSeleccionado() const { return m_clienteSeleccionado; }
    QString tarifa() const { return m_tarifa; }
    // The customer's discount, kept within 0..100 so no total goes below 0 or above the
    // lines; 0 while a service order is linked, whose prices were agreed on the order.
    double descuentoPorcentaje() const;
    // What was paid on a linked service order before it came here (cents): the sale
    // charges the order's balance, not its whole amount. 0 for anything else.
    qint64 anticipoOrden() const { return m_vinculo ? m_anticipoOrden : 0; }

    CarritoPos &carrito() { return m_carrito; }
    const CarritoPos &carrito() const { return m_carrito; }
    CarritoPos::Agregar agregarAlCarrito(const ProductoPos &producto);
    // See CarritoPos::modificarCantidad: the refusal's sentence, empty when done.
    QString modificarCantidad(qsizetype indice, int paso);
    // The cart's amounts as the sale will charge them (discount and order deposit applied).
    TotalesVenta totales() const;

    // The sale's typed input: the cart's lines, the payment, the customer, the tier, the
    // discount and the link, as shown now.
    NuevaVenta nuevaVenta(const PagoVenta &pago) const;
    // After a stored sale: empty cart, no link, no customer, tier "precio1", no discount.
    void reiniciarTrasVenta();
    // Printing after a sale: on for the number 1, true or no value at all; off otherwise.
    static bool impresionAutomatica(const Row &configuracion);

    // "10" for 10, "7.5" for 7.5: the customer bar's and the sheet's discount.
    static QString textoPorcentaje(double porcentaje);

private:
    void aplicarClienteDelVinculo(const Row &cliente);

    Row m_encabezado;
    Rows m_lineasDocumento;
    bool m_vinculoLeido = false;

    bool m_cargando = true;
    Row m_configuracion;
    bool m_permitirVentaSinStock = false;
    CatalogoPos m_catalogo;
    std::optional<CambiosProductos::Marca> m_marcaCatalogo; // when the catalogue was read
    QString m_categoria = CatalogoPos::kTodos;
    QString m_texto;
    QList<int> m_mostrados;

    std::optional<VinculoPos> m_vinculo;
    std::optional<qint64> m_clienteId;
    std::optional<QString> m_clienteNombre;
    std::optional<QString> m_clienteTelefono;
    std::optional<Row> m_clienteSeleccionado;
    QString m_tarifa = kTarifa1;
    double m_descuento = 0.0;
    qint64 m_anticipoOrden = 0;

    CarritoPos m_carrito;
};
