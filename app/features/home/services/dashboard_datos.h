#pragma once

#include "database/row.h"

#include <optional>

class Database;

// What the dashboard shows, read in one go. Only the columns the cards show are read;
// never the photo columns of the orders.
struct DatosDashboard {
    int trabajosEnCurso = 0;
    int cotizacionesPorConfirmar = 0;
    int numCitasHoy = 0;
    int pedidosListos = 0;
    int ventasTurno = 0;
    double totalTurno = 0.0;
    std::optional<Row> pedidoListo;
    Rows citasHoy;
    Rows tecnicosActivos;
    std::optional<Row> trabajoReciente;
    bool recienteEsOrden = true;

    bool operator==(const DatosDashboard &) const = default;
};

namespace DashboardDatos {

// "taller" and "hibrido" run a workshop; "tienda" and "hibrido" sell at the counter.
bool esTaller(const QString &tipoNegocio);
bool esTienda(const QString &tipoNegocio);

// Throws DbError when a query fails; the caller keeps its previous figures then.
DatosDashboard cargar(Database &db, const QString &tipoNegocio, const QString &diaHoy);

} // namespace DashboardDatos
