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
};
