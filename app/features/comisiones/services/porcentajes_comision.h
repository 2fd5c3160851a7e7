#pragma once

#include <QString>

#include <optional>

// The percentage sheet's fields without their widgets.
namespace PorcentajesComision {

// A stored percentage as the sheet shows it: "0.0" for 0 or below, else its shortest
// decimal form with at least one decimal (10 → "10.0", 12.5 → "12.5", 7.25 → "7.25"), so
// saving an unchanged sheet stores what was there.
QString textoInicial(double guardado);

// A typed percentage: blank is 0; what NumeroTexto::leer does not read ("15,5", letters)
// is std::nullopt. No bounds: a negative or a value above 100 is stored as typed.
std::optional<double> leer(const QString &texto);

// The message under a field that leer refuses.
QString mensajeNoValido();

} // namespace PorcentajesComision
