#pragma once

#include "database/area_db.h"
#include "database/importacion/importacion_catalogo_types.h"
#include "database/importacion/recepcion_types.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stop_token>

// Stock intake: goods receptions from suppliers (and the suppliers of goods, plain names
// unrelated to the data providers). Every stock move goes through LibroInventario.
class ImportacionDb : public AreaDb {
public:
    using AreaDb::AreaDb;

    // --- Goods reception (recepcion.cpp)
    static inline const QString kMotivoRecepcion = QStringLiteral("Entrada por compra / Recepción de mercancía");

    // The catalogue, the supplier names and the store totals, read one after the other.
    DatosRecepcion cargarRecepcion();
    QStringList getProveedores();
    TotalesAlmacen getTotalesAlmacen();
    // Stores a supplier (name trimmed, the other texts trimmed, empty ones as ""); gives
    // its id. RechazoRecepcion for a blank name or one already stored (letter case counts).
    qint64 guardarProveedor(const ProveedorNuevo &proveedor);

    // Why the lines cannot be applied, or nothing when they can.
    static std::optional<QString> rechazoLineas(const QList<LineaRecepcion> &lineas);
    // The reception's folio: the invoice folio when there is one, else "REC-" and the
    // clock's milliseconds from the eighth digit on.
    static QString folioRecepcion(const QString &factura);
    // Applies the reception: a supplier not yet stored is stored first (outside, a failure
    // only logged); then in one transaction one "entrada" ledger row per line against the
    // stock read inside it and, with the switch on, each line's cost above 0 into its
    // product. Throws RechazoRecepcion (nothing written) or DbError (all rolled back).
    ResultadoRecepcion aplicarRecepcion(const Recepcion &recepcion);

    // --- Catalogue import (importacion_catalogo.cpp)
    static inline const QString kMotivoReemplazar = QStringLiteral("Ajuste / Importación de inventario inicial");
    static inline const QString kMotivoSumar = QStringLiteral("Entrada por compra / Carga masiva Excel");
    // Rows done and rows in all, after each block of rows; it only grows.
    using Progreso = std::function<void(int hechas, int total)>;
    // Writes the rows in one transaction on `db`: each row's category, unit and supplier
    // found or created, its product created or updated, and its ledger row against the
    // stock read inside the transaction. A stop requested between blocks rolls back and
    // throws ImportacionCancelada; a failure rolls back and throws DbError.
    static ResultadoImportacion importarCatalogo(Database &db, const ImportacionCatalogo &importacion,
                                                 const Progreso &progreso = {}, std::stop_token parar = {});
    // The same on a connection of its own to the file at `ruta` (the caller's thread, not
    // the UI's): the shared one stays free, and a sale meanwhile waits for the commit.
    static ResultadoImportacion importarCatalogoAparte(const QString &ruta, const ImportacionCatalogo &importacion,
                                                       const Progreso &progreso = {}, std::stop_token parar = {});
    // Tests: runs on each connection importarCatalogoAparte opens, before the import.
    static void setAlAbrirConexionImportacion(std::function<void(Database &)> alAbrir);

    // --- New products from a purchase file (altas_compra.cpp)
    // Saves each product through CatalogoDb::saveProducto, all in one transaction with a
    // savepoint per product: a failed one is skipped alone. Throws DbError (nothing kept)
    // only when the transaction itself fails.
    AltasCompra crearProductosCompra(const Rows &productos);
};
