#pragma once

#include <QString>
#include <QStringList>

// The states of a service order and the one table of the moves between them. The data
// store refuses what this table refuses; the screens ask it which phases to offer.
// States compare without regard to case or surrounding blanks ("Terminado" is "terminado").
namespace EstadosOrden {

inline const QString kEntregado = QStringLiteral("entregado");
inline const QString kCancelado = QStringLiteral("cancelado");

// The six phases in their order: recepcion … entregado.
const QStringList &fases();

// The orders in the workshop, "en curso": the four phases before "terminado" and the
// older "en_reparacion". The counters (the list's "En Taller", the dashboard's jobs in
// progress) count all five; the "En Taller" chip lists only the four phases, so an
// order left in "en_reparacion" is listed under every state only.
const QStringList &enTaller();
const QStringList &fasesEnTaller();
bool enCurso(const QString &estado);

// The SQL condition of a live order still in the shop (neither delivered nor cancelled; a
// missing state is "recepcion"), on the state column `estado` (with its table's alias).
// The index of open orders holds it written on the bare column, so a query that repeats
// it finds the newest open order without walking the delivered ones.
QString condicionAbiertaSql(const QString &estado = QStringLiteral("estado"));

// The name a state is shown by, wherever an order's state is shown ("Recepción",
// "Entregado y Cobrado"); a missing state is "recepcion", an unknown one shows itself
// in upper case.
QString nombre(const QString &estado);

// The state as the table compares it: trimmed, lower case.
QString clave(const QString &estado);

// A phase or "cancelado". Older rows may hold other texts ("en_reparacion"); an order
// may leave such a state, but nothing moves an order into one.
bool conocido(const QString &estado);

// "entregado" or "cancelado": the order's lines and money are settled.
bool cerrado(const QString &estado);

// Why the state operations refuse the move `desde` → `hacia`; empty when it is allowed.
// A cancelled order stays cancelled; a delivered one cannot be cancelled.
QString rechazoCambio(const QString &desde, const QString &hacia);
bool permitido(const QString &desde, const QString &hacia);

// The phases, in order, that an order in `desde` may move to (for the screens).
QStringList fasesPermitidas(const QString &desde);

// Why saving the order form refuses to set `hacia` on an order in `desde` (empty `desde`
// for a new order); empty when allowed. Delivery and cancellation go only through the
// state operations, with their stock and payment rules, so the form can neither enter
// nor leave those states.
QString rechazoAlGuardar(const QString &desde, const QString &hacia, bool nueva);

// Why lines cannot be added to or removed from an order in `estado`; empty when they can.
QString rechazoPartidas(const QString &estado);

} // namespace EstadosOrden
