#pragma once

#include "database/area_db.h"
#include "database/catalogo/catalogo_types.h"

#include <QStringList>

#include <optional>

// Products (with their photos and the stock reconciliation) and the data providers with
// their category margins. Refusals throw RechazoCatalogo (database/catalogo/catalogo_types.h).
class CatalogoDb : public AreaDb {
public:
    using AreaDb::AreaDb;

    struct PrecioSugerido {
        double precioSugerido = 0.0;
        double margenAplicado = 0.0;
        QString origenRegla;  // "categoria", "proveedor", "global" or "sin_costo"
    };

    // Every stock change of a save goes through the ledger. An edit may carry
    // `stock_cargado`, the stock its form showed: a `stock` equal to it changes nothing.
    qint64 saveProducto(const Row &producto);
    void deleteProducto(qint64 id);
    // The product's whole row; nothing when it is gone.
    std::optional<Row> getProductoById(qint64 id);
    // The `fecha` of the product's newest stock-ledger row; nothing when it has none.
    std::optional<QString> getFechaUltimoMovimiento(qint64 productoId);
    // The distinct stored `categoria` texts that are not blank, as stored.
    QStringList getCategoriasProductos();
    Rows getFotosProducto(qint64 productoId);
    void sincronizarFotosProducto(qint64 productoId, const Rows &fotos);
    // The product form's save: the product and, when given, its photo list, in one
    // transaction (a photo file is never named by a product whose save failed).
    qint64 saveProductoConFotos(const Row &producto, const std::optional<Rows> &fotos);
    // Sets the product's stock to a counted `nueva` with one ledger row, against the stock
    // stored at that moment (a sale made meanwhile is counted in). Throws NoEncontrado for
    // a product that is gone; blank notes are stored as "".
    void ajustarExistencia(qint64 id, double nueva, const QString &motivo, const QString &notas);
    // Each product with ledger rows gets its first row's `cantidad_anterior` plus the sum
    // of its differences (a stock older than the ledger is kept); returns the count of all
    // products.
    int reconciliarStock();

    Rows getProveedoresDatos(bool soloActivos = false);
    std::optional<Row> getProveedorDatosById(qint64 id);
    qint64 saveProveedorDatos(const Row &proveedor);
    void setProveedorDatosDefault(qint64 id);
    void deleteProveedorDatos(qint64 id);
    Rows getMargenesCategoriasProveedor(qint64 proveedorId);
    qint64 saveMargenCategoriaProveedor(const QString &categoria, qint64 proveedorId, double margen);
    void deleteMargenCategoriaProveedor(qint64 id);
    PrecioSugerido calcularPrecioVentaProveedor(const QString &categoria, qint64 proveedorId, double costo);
};
