#pragma once

#include "database/area_db.h"
#include "database/ordenes/orden_types.h"

#include <optional>

// Quotes, their lines and states, and their conversion into a service order.
class CotizacionesDb : public AreaDb {
public:
    using AreaDb::AreaDb;

    Rows getCotizaciones(const QString &query = {});
    std::optional<Row> getCotizacionById(qint64 cotizacionId);
    Rows getCotizacionDetalles(qint64 cotizacionId);
    QString getNextCotizacionFolio();
    qint64 saveCotizacion(const Row &cotizacion, const Rows &lineas);
    void updateEstadoCotizacion(qint64 cotizacionId, const QString &estado);
    void deleteCotizacion(qint64 cotizacionId);
    qint64 convertirCotizacionAOrden(qint64 cotizacionId);

    // The quote list's own read: only the columns it shows, newest first, no photos.
    struct Resumen {
        qint64 id = 0;
        QString folio;
        QString fecha;
        QString estado; // "Borrador" when none (or a blank) is stored
        double total = 0;
        QString clienteNombre;
        bool tieneCliente = false;
        QString clienteTelefono;
        QString motoModelo;
        QString busqueda; // folio, customer and model in lower case, for the in-memory search
    };
    QList<Resumen> getCotizacionesLista();

    // The one gate of every conversion (into an order, by the order form, by a sale): inside
    // the caller's transaction, refuses a quote that is gone, converted or rejected, then
    // stores `estado` and, for an order, its id and folio. Throws RechazoOrden / NoEncontrado.
    static void marcarConvertida(Database &tx, qint64 cotizacionId, const QString &estado, qint64 ordenId = 0,
                                 const QString &ordenFolio = {});
};
