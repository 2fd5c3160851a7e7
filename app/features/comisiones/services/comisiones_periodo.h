#pragma once

#include "database/row.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// The commissions screen without its widgets: the fixed periods, the collaborators a
// group lists, and the texts of a collaborator's card.
namespace ComisionesPeriodo {

struct Rango {
    QDateTime inicio;  // the first day at 00:00:00
    QDateTime fin;     // the last day at 23:59:59, no fraction of a second
};

// "hoy", "semana" (Monday to Sunday), "quincena" (1–15 or 16–last day), "mes", from `hoy`'s
// date; std::nullopt for "personalizado" or any other key (the dates stay as they were).
std::optional<Rango> rangoDe(const QString &periodo, const QDate &hoy);

// The collaborators of a group: "mecanico" the mechanics, "vendedor" the sellers, anything
// else ("todos") the mechanics followed by the sellers. An absent list is empty.
Rows colaboradores(const Row &reporte, const QString &grupo);

bool esMecanico(const Row &colaborador);
// "10.0% s/Mano Obra", "12.5% s/Total OT", "0.0% s/Venta mostrador".
QString textoTasa(const Row &colaborador);
// A rate in its shortest decimal form with at least one decimal: 10 → "10.0", 7.25 → "7.25".
QString textoPorcentaje(double porcentaje);
// "3 OTs" for a mechanic, "1 tickets" for a seller.
QString textoTrabajos(const Row &colaborador);

} // namespace ComisionesPeriodo
