#pragma once

#include "database/row.h"
#include "features/tienda_pos/services/pos_item.h"

#include <QList>
#include <QString>

#include <optional>

class CatalogoPos;

// A quote or a service order handed to the sale screen to be charged: which one it is,
// its folio, the customer it names and its lines as cart lines.
struct VinculoPos {
    enum class Tipo { Cotizacion, OrdenServicio };

    // The header key that names the document's kind, with its two values. A header
    // without it takes the kind from its lines' parent column (`orden_id` or
    // `cotizacion_id`), else it is a quote.
    static inline const QString kClaveTipo = QStringLiteral("tipo_documento");
    static inline const QString kTipoCotizacion = QStringLiteral("cotizacion");
    static inline const QString kTipoOrden = QStringLiteral("orden_servicio");

    static inline const QString kClaveServicio = QStringLiteral("SRV-MO");
    static inline const QString kClaveOtra = QStringLiteral("COT-ITEM");

    Tipo tipo = Tipo::Cotizacion;
    std::optional<qint64> id;
    std::optional<QString> folio;
    std::optional<QString> clienteNombre;
    std::optional<QString> clienteTelefono;
    std::optional<qint64> clienteId;
    QList<PosItem> lineas;

    // The id as the sale stores it: a quote's only for a quote, an order's only for an order.
    std::optional<qint64> cotizacionId() const { return tipo == Tipo::Cotizacion ? id : std::nullopt; }
    std::optional<qint64> ordenId() const { return tipo == Tipo::OrdenServicio ? id : std::nullopt; }
    // "Cotización Vinculada:" or "Orden Vinculada:".
    QString etiqueta() const;

    // Reads a header and its lines against the catalogue just loaded. Throws Rechazo when
    // a value that must be a number ("id", "cliente_id", "producto_id", "cantidad",
    // "precio_unitario") is not one.
    static VinculoPos leer(const Row &encabezado, const Rows &lineas, const CatalogoPos &catalogo);
};
