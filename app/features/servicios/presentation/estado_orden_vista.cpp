/*
 * Gathers what a list needs to show an order's state: name and colour come from OrdenDetalle, the
 * icon is chosen here.
 */
#include "features/servicios/presentation/estado_orden_vista.h"

#include "database/ordenes/estados_orden.h"
#include "features/servicios/services/orden_detalle.h"

using namespace Qt::Literals::StringLiterals;

namespace EstadoOrdenVista {

namespace {

// Compares the key from EstadosOrden::clave(), not the raw text. An empty key counts as
// "recepcion", both repair states share the wrench, and an unknown key falls through to the
// clipboard.
Icono iconoDe(const QString &estado)
{
    const QString c = EstadosOrden::clave(estado);
    if (c.isEmpty() || c == u"recepcion"_s)
        return Icono::Entrar;
    if (c == u"diagnostico"_s)
        return Icono::Buscar;
    if (c == u"en_proceso"_s || c == u"en_reparacion"_s)
        return Icono::Llave;
    if (c == u"espera_refacciones"_s)
        return Icono::RelojArena;
    if (c == u"terminado"_s)
        return Icono::PalomitaCirculo;
    if (c == u"entregado"_s)
        return Icono::TareaHecha;
    if (c == u"cancelado"_s)
        return Icono::Cancelar;
    return Icono::Portapapeles;
}

} // namespace

Vista de(const QString &estado)
{
    return {OrdenDetalle::nombreEstado(estado), OrdenDetalle::colorEstado(estado), iconoDe(estado)};
}

} // namespace EstadoOrdenVista
