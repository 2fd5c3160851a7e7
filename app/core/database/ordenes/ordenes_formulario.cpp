// The order form's save: the order, its mechanics and its source quote in one transaction.

#include "database/cotizaciones/cotizaciones_db.h"
#include "database/ordenes/ordenes_db.h"

#include "database/database.h"
#include "database/ordenes/orden_comun.h"
#include "database/ordenes/orden_types.h"
#include "utils/clock.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace {

// The columns the form writes; a key outside them is a fault of the caller, not data.
const QSet<QString> kFormularioColumnasOrden{
    u"id"_s,                u"folio"_s,           u"cotizacion_id"_s,      u"cotizacion_folio"_s,
    u"cliente_id"_s,        u"motocicleta_id"_s,  u"fecha_ingreso"_s,      u"fecha_estimada_entrega"_s,
    u"kilometraje"_s,       u"nivel_combustible"_s, u"motivo_ingreso"_s,   u"diagnostico"_s,
    u"mecanico_asignado"_s, u"estado"_s,          u"costo_refacciones"_s,  u"venta_refacciones"_s,
    u"mano_obra"_s,         u"total"_s,           u"anticipo"_s,           u"metodo_anticipo"_s,
    u"saldo_pendiente"_s,   u"notas"_s,           u"fotos_recepcion"_s,    u"tiene_partidas_proveedor"_s,
    u"estado_piezas"_s};

const QSet<QString> kFormularioColumnasLinea{
    u"id"_s,          u"producto_id"_s,      u"descripcion"_s,      u"cantidad"_s,        u"precio_unitario"_s,
    u"costo_unitario"_s, u"importe"_s,       u"tipo"_s,             u"descontado_inventario"_s, u"notas"_s,
    u"tipo_origen"_s, u"proveedor_id"_s,     u"proveedor_nombre"_s, u"clave_externa"_s,   u"costo_proveedor"_s,
    u"margen_aplicado"_s, u"surtido_proveedor"_s};

void formularioRevisarColumnas(const Row &row, const QSet<QString> &permitidas)
{
    for (auto it = row.constBegin(); it != row.constEnd(); ++it) {
        if (!permitidas.contains(it.key()))
            throw DbError(u"Columna no permitida en la orden: "_s + it.key());
    }
}

} // namespace

OrdenesDb::GuardadoFormulario OrdenesDb::guardarOrdenFormulario(const Row &orden, const Rows &lineas,
                                                                bool descontarInventario,
                                                                const QList<qint64> &mecanicoIds,
                                                                std::optional<qint64> cotizacionId)
{
    formularioRevisarColumnas(orden, kFormularioColumnasOrden);
    for (const Row &linea : lineas)
        formularioRevisarColumnas(linea, kFormularioColumnasLinea);
    Database &db = database();
    const QString ahora = Clock::nowIso();
    return db.transaction([&](Database &tx) {
        // A refused quote rolls the order back with it: checked and marked in one place.
        const bool nueva = !OrdenComun::tieneValor(orden, u"id"_s);
        const qint64 ordenId = _guardarOrdenServicio(tx, orden, lineas, descontarInventario, ahora);

        // No mechanic chosen on a new order, or on one that never had an assignment: the
        // order keeps the form's text. Otherwise the chosen set replaces the active one.
        bool asignar = !mecanicoIds.isEmpty();
        if (!asignar && !nueva) {
            asignar = tx.scalar(u"SELECT COUNT(*) FROM orden_servicio_mecanicos WHERE orden_id = ? AND activo = 1"_s,
                                {ordenId})
                          .toLongLong() > 0;
        }
        if (asignar)
            asignarMecanicosAOrden(ordenId, mecanicoIds);

        GuardadoFormulario guardado;
        guardado.id = ordenId;
        guardado.folio = tx.scalar(u"SELECT folio FROM ordenes_servicio WHERE id = ?"_s, {ordenId}).toString();
        if (cotizacionId)
            CotizacionesDb::marcarConvertida(tx, *cotizacionId, u"convertida"_s, ordenId, guardado.folio);
        return guardado;
    });
}
