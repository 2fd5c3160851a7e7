#include "features/home/services/dashboard_datos.h"

#include "database/database.h"

using namespace Qt::Literals::StringLiterals;

namespace DashboardDatos {

bool esTaller(const QString &tipoNegocio)
{
    return tipoNegocio == u"taller"_s || tipoNegocio == u"hibrido"_s;
}

bool esTienda(const QString &tipoNegocio)
{
    return tipoNegocio == u"tienda"_s || tipoNegocio == u"hibrido"_s;
}

namespace {
// The card columns of an order, with its customer's name and motorcycle model. The newest
// row is found by walking the ids backwards ("+" keeps the planner off the state index,
// which would sort every order first).
const QString kOrdenTarjeta =
    u"SELECT o.id, o.folio, o.estado, o.total, c.nombre AS cliente_nombre, m.marca_modelo AS moto_modelo "
    "FROM ordenes_servicio o LEFT JOIN clientes c ON c.id = o.cliente_id "
    "LEFT JOIN motocicletas m ON m.id = o.motocicleta_id WHERE %1 ORDER BY o.id DESC LIMIT 1"_s;

std::optional<Row> dashboardPrimera(const Rows &rows)
{
    return rows.isEmpty() ? std::nullopt : std::optional<Row>(rows.constFirst());
}

// The one row of an aggregate; none at all is a failed read, never a zero.
Row dashboardUnaFila(Database &db, const QString &sql)
{
    const Rows rows = db.rawQuery(sql);
    if (rows.size() != 1)
        throw DbError(u"Lectura incompleta: %1"_s.arg(sql));
    return rows.constFirst();
}
} // namespace

DatosDashboard cargar(Database &db, const QString &tipoNegocio, const QString &diaHoy)
{
    DatosDashboard datos;
    // Grouped by the stored value along the state index, folded here: "Terminado" and
    // "terminado" are one state, as in the order list.
    const Rows conteos = db.rawQuery(
        u"SELECT estado, COUNT(*) AS n FROM ordenes_servicio WHERE is_deleted = 0 GROUP BY estado"_s);
    for (const Row &conteo : conteos) {
        const QString estado = rowText(conteo, u"estado"_s).toLower();
        const int n = int(rowInt(conteo, u"n"_s));
        if (estado == u"recepcion"_s || estado == u"diagnostico"_s || estado == u"en_proceso"_s
            || estado == u"en_reparacion"_s || estado == u"espera_refacciones"_s)
            datos.trabajosEnCurso += n;
        else if (estado == u"terminado"_s)
            datos.pedidosListos += n;
    }

    const Rows cotizaciones = db.rawQuery(
        u"SELECT estado, COUNT(*) AS n FROM cotizaciones WHERE is_deleted = 0 GROUP BY estado"_s);
    for (const Row &conteo : cotizaciones) {
        const QString estado = rowText(conteo, u"estado"_s).toLower();
        if (estado == u"borrador"_s || estado == u"enviada"_s || estado == u"pendiente"_s)
            datos.cotizacionesPorConfirmar += int(rowInt(conteo, u"n"_s));
    }

    datos.citasHoy = db.rawQuery(u"SELECT id, folio, fecha_cita, hora_inicio, hora_fin, cliente_nombre, moto_modelo, "
                                 "tipo_servicio, estado FROM citas_servicio WHERE fecha_cita = ? "
                                 "ORDER BY fecha_cita, hora_inicio"_s,
                                 {diaHoy});
    datos.numCitasHoy = int(datos.citasHoy.size());

    datos.tecnicosActivos = db.rawQuery(
        u"SELECT id, nombre, tipo_nivel FROM mecanicos WHERE activo = 1 ORDER BY "
        "CASE tipo_nivel WHEN 'Técnico Maestro' THEN 0 WHEN 'Técnico A' THEN 1 WHEN 'Técnico B' THEN 2 ELSE 3 END, "
        "nombre"_s);

    // States are compared without letter case, as in the count above and the order list.
    // With no finished order counted there is nothing to look for.
    if (datos.pedidosListos > 0)
        datos.pedidoListo = dashboardPrimera(
            db.rawQuery(kOrdenTarjeta.arg(u"o.is_deleted = 0 AND o.estado = 'terminado' COLLATE NOCASE"_s)));
    datos.trabajoReciente = dashboardPrimera(db.rawQuery(kOrdenTarjeta.arg(u"+o.is_deleted = 0"_s)));
    if (!datos.trabajoReciente) {
        datos.trabajoReciente = dashboardPrimera(db.rawQuery(
            u"SELECT q.id, q.folio, q.estado, q.total, c.nombre AS cliente_nombre, m.marca_modelo AS moto_modelo "
            "FROM cotizaciones q LEFT JOIN clientes c ON c.id = q.cliente_id "
            "LEFT JOIN motocicletas m ON m.id = q.motocicleta_id WHERE +q.is_deleted = 0 ORDER BY q.id DESC LIMIT 1"_s));
        datos.recienteEsOrden = !datos.trabajoReciente.has_value();
    }

    if (!esTaller(tipoNegocio)) {
        // The open shift: sales not yet stamped by a cash cut, cancelled ones left out.
        const Row turno = dashboardUnaFila(db, u"SELECT COUNT(*) AS count, SUM(total) AS suma FROM ventas "
                                               "WHERE (corte_id IS NULL OR corte_id = 0) AND estado <> 'cancelada'"_s);
        datos.ventasTurno = int(rowInt(turno, u"count"_s));
        datos.totalTurno = rowDouble(turno, u"suma"_s);
    }
    return datos;
}

} // namespace DashboardDatos
