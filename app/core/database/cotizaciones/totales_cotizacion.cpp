/*
 * Sorts quote lines into parts, labour and the rest, and adds up their money in whole cents.
 * deLineas recomputes each amount from quantity and price for the editor and the saved header, and
 * columnas turns the sums into pesos. TotalesDetalleCotizacion::de works on a stored quote
 * instead: it prefers each line's stored amount and takes the total and cost from the header.
 */
#include "database/cotizaciones/totales_cotizacion.h"

#include "utils/dinero.h"

using namespace Qt::Literals::StringLiterals;

// Spaces are trimmed but case matters: " refaccion " is a part, while "Refaccion" falls into Otra.
TotalesCotizacion::Clase TotalesCotizacion::clase(const Row &linea)
{
    const QString tipo = rowText(linea, u"tipo"_s).trimmed();
    if (tipo.isEmpty() || tipo == u"refaccion"_s)
        return Clase::Refaccion;
    if (tipo == u"mano_obra"_s)
        return Clase::ManoObra;
    return Clase::Otra;
}

qint64 TotalesCotizacion::importe(const Row &linea)
{
    // A stored amount of 0 is still used; only an absent or null one is recomputed.
    if (linea.contains(u"importe"_s) && linea.value(u"importe"_s).isValid() && !linea.value(u"importe"_s).isNull())
        return Dinero::aCentavos(rowDouble(linea, u"importe"_s));
    return Dinero::aCentavos(rowDouble(linea, u"cantidad"_s, 1.0) * rowDouble(linea, u"precio_unitario"_s));
}

TotalesCotizacion TotalesCotizacion::deLineas(const Rows &lineas)
{
    TotalesCotizacion t;
    for (const Row &linea : lineas) {
        const double cantidad = rowDouble(linea, u"cantidad"_s, 1.0);
        const qint64 venta = Dinero::aCentavos(cantidad * rowDouble(linea, u"precio_unitario"_s));
        switch (clase(linea)) {
        case Clase::Refaccion:
            t.subtotalRefacciones += venta;
            // Cost is rounded line by line like the sale, so the profit is a difference of whole
            // cents.
            t.costoRefacciones += Dinero::aCentavos(cantidad * rowDouble(linea, u"costo_unitario"_s));
            break;
        case Clase::ManoObra:
            t.subtotalManoObra += venta;
            break;
        case Clase::Otra:
            break;
        }
    }
    return t;
}

// Parts sold at 100, costing 60, plus labour of 50: profit 90 over a total of 150 gives 60 %.
double TotalesCotizacion::margen() const
{
    return total() > 0 ? double(utilidadTotal()) / double(total()) * 100.0 : 0.0;
}

Row TotalesCotizacion::columnas() const
{
    return Row{{u"costo_refacciones"_s, Dinero::aPesos(costoRefacciones)},
               {u"utilidad_refacciones"_s, Dinero::aPesos(utilidadRefacciones())},
               {u"venta_refacciones"_s, Dinero::aPesos(subtotalRefacciones)},
               {u"mano_obra"_s, Dinero::aPesos(subtotalManoObra)},
               {u"total"_s, Dinero::aPesos(total())}};
}

TotalesDetalleCotizacion TotalesDetalleCotizacion::de(const Row &cotizacion, const Rows &lineas)
{
    TotalesDetalleCotizacion t;
    for (const Row &linea : lineas) {
        const auto clase = TotalesCotizacion::clase(linea);
        if (clase == TotalesCotizacion::Clase::Refaccion)
            t.refacciones += TotalesCotizacion::importe(linea);
        else if (clase == TotalesCotizacion::Clase::ManoObra)
            t.manoObra += TotalesCotizacion::importe(linea);
    }
    // Each sum falls back on its own, so a quote with only part lines can still show the header's
    // labour.
    if (t.refacciones <= 0)
        t.refacciones = Dinero::aCentavos(rowDouble(cotizacion, u"venta_refacciones"_s));
    if (t.manoObra <= 0)
        t.manoObra = Dinero::aCentavos(rowDouble(cotizacion, u"mano_obra"_s));
    t.total = Dinero::aCentavos(rowDouble(cotizacion, u"total"_s));
    t.costo = Dinero::aCentavos(rowDouble(cotizacion, u"costo_refacciones"_s));
    return t;
}

double TotalesDetalleCotizacion::margen() const
{
    return total > 0 ? double(total - costo) / double(total) * 100.0 : 0.0;
}
