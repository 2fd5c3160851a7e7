#include "features/home/services/dashboard_datos.h"

#include "database/conteo_estados.h"
#include "database/database.h"
#include "database/ordenes/estados_orden.h"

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
    // The counts the triggers keep (folded: "Terminado" and "terminado" are one state, as
    // in the order list), not a walk of every order and quote.
    const QMap<QString, int> ordenes = ConteoEstados::porEstado(db, u"ordenes_servicio"_s);
    for (const QString &estado : EstadosOrden::enTaller())
        datos.trabajosEnCurso += ordenes.value(estado);
    datos.pedidosListos = ordenes.value(u"terminado"_s);

    const QMap<QString, int> cotizaciones = ConteoEstados::porEstado(db, u"cotizaciones"_s);
    for (const QString &estado : {u"borrador"_s, u"enviada"_s, u"pendiente"_s})
        datos.cotizacionesPorConfirmar += cotizaciones.value(estado);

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
    // The newest order still in the shop: a delivered or cancelled one is not "en curso".
    static const QString kAbierta = u"o.is_deleted = 0 AND "_s + EstadosOrden::condicionAbiertaSql(u"o.estado"_s);
    datos.trabajoReciente = dashboardPrimera(db.rawQuery(kOrdenTarjeta.arg(kAbierta)));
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
