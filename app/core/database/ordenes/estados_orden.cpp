/*
 * Holds the states of a service order and the rules for moving between them. State checks compare
 * the trimmed, lower-case form given by `clave`, so callers may pass stored or typed text. The
 * refusal functions return the user's sentence, and an empty string means allowed. `rechazoCambio`
 * rules an explicit change of state, and `rechazoAlGuardar` builds on it with stricter limits for
 * saving an order.
 */
#include "database/ordenes/estados_orden.h"

using namespace Qt::Literals::StringLiterals;

namespace EstadosOrden {

const QStringList &fases()
{
    static const QStringList kFases{u"recepcion"_s,          u"diagnostico"_s, u"en_proceso"_s,
                                    u"espera_refacciones"_s, u"terminado"_s,   u"entregado"_s};
    return kFases;
}

const QStringList &fasesEnTaller()
{
    static const QStringList kEnTaller{u"recepcion"_s, u"diagnostico"_s, u"en_proceso"_s, u"espera_refacciones"_s};
    return kEnTaller;
}

const QStringList &enTaller()
{
    // "en_reparacion" counts as in the shop but is not one of `fases`, so `enCurso` accepts it
    // while `conocido` refuses it as a target.
    static const QStringList kEnTaller = fasesEnTaller() + QStringList{u"en_reparacion"_s};
    return kEnTaller;
}

bool enCurso(const QString &estado)
{
    return enTaller().contains(clave(estado));
}

QString condicionAbiertaSql(const QString &estado)
{
    // `estado` goes into the SQL as it is, so it must be a column expression, not a value. Without
    // ifnull a NULL state would make NOT IN yield NULL and drop the row; as '' it counts as open.
    return u"ifnull(lower(%1), '') NOT IN ('%2', '%3')"_s.arg(estado, kEntregado, kCancelado);
}

QString nombre(const QString &estado)
{
    struct Nombre {
        QString clave;
        QString nombre;
    };
    static const QList<Nombre> kNombres{{u"recepcion"_s, u"Recepción"_s},
                                        {u"diagnostico"_s, u"Diagnóstico"_s},
                                        {u"en_proceso"_s, u"En Reparación"_s},
                                        {u"en_reparacion"_s, u"En Reparación"_s},
                                        {u"espera_refacciones"_s, u"Espera Refacciones"_s},
                                        {u"terminado"_s, u"Listo para Entrega"_s},
                                        {kEntregado, u"Entregado y Cobrado"_s},
                                        {kCancelado, u"Cancelado"_s}};
    QString c = clave(estado);
    // A blank state is shown as the first phase.
    if (c.isEmpty())
        c = u"recepcion"_s;
    for (const Nombre &n : kNombres) {
        if (n.clave == c)
            return n.nombre;
    }
    // A state outside the table is shown trimmed in capitals: " pausa " gives "PAUSA".
    return estado.trimmed().toUpper();
}

QString clave(const QString &estado)
{
    return estado.trimmed().toLower();
}

bool conocido(const QString &estado)
{
    const QString c = clave(estado);
    return c == kCancelado || fases().contains(c);
}

bool cerrado(const QString &estado)
{
    const QString c = clave(estado);
    return c == kEntregado || c == kCancelado;
}

// Only the target must be a known state, so an order holding an older one can still move on. A
// delivered order may go back to an earlier phase here, but not be cancelled.
QString rechazoCambio(const QString &desde, const QString &hacia)
{
    const QString de = clave(desde);
    const QString a = clave(hacia);
    if (!conocido(a))
        return u"Estado de orden no válido: %1"_s.arg(hacia.trimmed());
    // Cancelled is final; the two sentences only tell a repeat from a real move.
    if (de == kCancelado)
        return a == kCancelado ? u"La orden ya está cancelada"_s : u"Una orden cancelada no puede cambiar de estado"_s;
    if (de == kEntregado && a == kCancelado)
        return u"No se puede cancelar una orden que ya fue entregada"_s;
    return {};
}

bool permitido(const QString &desde, const QString &hacia)
{
    return rechazoCambio(desde, hacia).isEmpty();
}

QStringList fasesPermitidas(const QString &desde)
{
    QStringList permitidas;
    // Keeps the order of `fases`. A cancelled order gets an empty list, and "cancelado" is never
    // offered because it is not a phase.
    for (const QString &fase : fases()) {
        if (permitido(desde, fase))
            permitidas << fase;
    }
    return permitidas;
}

QString rechazoAlGuardar(const QString &desde, const QString &hacia, bool nueva)
{
    // A new order has no earlier state, so `desde` is ignored.
    if (nueva) {
        if (cerrado(hacia))
            return u"Una orden nueva no puede guardarse entregada ni cancelada"_s;
        return conocido(hacia) ? QString() : u"Estado de orden no válido: %1"_s.arg(hacia.trimmed());
    }
    // Keeping the stored state is no move, even a state of older rows.
    if (clave(desde) == clave(hacia))
        return {};
    const QString rechazo = rechazoCambio(desde, hacia);
    if (!rechazo.isEmpty())
        return rechazo;
    // Stricter than `rechazoCambio`: from "entregado" to "terminado" passes there and is refused
    // here.
    if (clave(desde) == kEntregado)
        return u"Una orden entregada no puede cambiar de estado al guardarla"_s;
    // From "terminado" to "entregado" is likewise a valid change of state, but saving may not make
    // it.
    if (cerrado(hacia))
        return u"Una orden se entrega o se cancela con el cambio de estado, no al guardarla"_s;
    return {};
}

// Only the two closed states lock the items; a blank or unknown state leaves them editable.
QString rechazoPartidas(const QString &estado)
{
    const QString c = clave(estado);
    if (c == kEntregado)
        return u"No se pueden cambiar las partidas de una orden entregada"_s;
    if (c == kCancelado)
        return u"No se pueden cambiar las partidas de una orden cancelada"_s;
    return {};
}

} // namespace EstadosOrden
