#pragma once

#include "database/area_db.h"
#include "database/importacion/recepcion_types.h"

#include <QString>
#include <QStringList>

#include <optional>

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

    // --- New products from a purchase file (altas_compra.cpp)
    // Saves each product through CatalogoDb::saveProducto, all in one transaction with a
    // savepoint per product: a failed one is skipped alone. Throws DbError (nothing kept)
    // only when the transaction itself fails.
    AltasCompra crearProductosCompra(const Rows &productos);
};
