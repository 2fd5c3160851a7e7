/*
 * Draws a quote as a ticket for a 58 or 80 mm roll. `pdf` first gathers the texts and works out
 * the amounts in whole cents, then draws from top to bottom: business, quote, customer, lines,
 * totals and notices. Subtotals and total stored in the quote take precedence; what is missing is
 * worked out from the lines. The service method at the end supplies the settings when the caller
 * has none.
 */
#include "features/tienda_pos/services/ticket_printer_service.h"

#include "database/database_helper.h"
#include "pdf/datos_documento.h"
#include "pdf/rollo.h"
#include "utils/clock.h"
#include "utils/conteo_texto.h"
#include "utils/dinero.h"
#include "utils/formato_mx.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace TicketCotizacion {

namespace Datos = Pdf::Datos;

// A line's amount for the subtotals: `subtotal`, else `importe`, else 0.
double importe(const Row &linea)
{
    // A `subtotal` that is present counts even when it is 0; `importe` is read just when the first
    // one is missing.
    if (const auto subtotal = Datos::numeroOpcional(linea, u"subtotal"_s))
        return *subtotal;
    return Datos::numero(linea, u"importe"_s);
}

// Whole quantities are printed without decimals: 2.0 gives "2" and 2.7 gives "2.7". Fifteen
// significant digits hide the binary remainder; with seventeen, 2.7 would come out as
// 2.7000000000000002.
QString cantidadTexto(double cantidad)
{
    return cantidad == std::trunc(cantidad) ? QString::number(qint64(cantidad)) : QString::number(cantidad, 'g', 15);
}

QByteArray pdf(const Row &configuracion, const Row &cotizacion, const Rows &detalles)
{
    using Pdf::Estilo;
    // The width is handled as text, so "80" and "80mm" both select the wide paper. A text without
    // "80" gives the narrow one, as does a missing setting through its default "58mm".
    const bool papel80 = Datos::texto(configuracion, u"ancho_ticket_mm"_s, u"58mm"_s).toLower().contains(u"80"_s);
    const double tTitulo = papel80 ? 12 : 10;
    const double tCuerpo = papel80 ? 10 : 8.5;
    const double tChico = papel80 ? 8.5 : 7;

    const QString folio = Datos::texto(cotizacion, u"folio"_s, u"COT-000"_s);
    QString fecha = FormatoMx::fechaHoraDeIso(Datos::texto(cotizacion, u"fecha"_s));
    // A date that gives no text is replaced by the present moment, so the ticket does not go out
    // with an empty date.
    if (fecha.isEmpty())
        fecha = FormatoMx::fechaHora(Clock::now());
    // Fifteen days when the quote does not say; a fraction is cut, so 7.5 becomes 7.
    const qint64 vigencia = qint64(std::trunc(Datos::numero(cotizacion, u"vigencia_dias"_s, 15)));

    // A line ready to draw. Lines are prepared before the document is created, in the same pass
    // that adds up the subtotals.
    struct Linea {
        QString texto;
        qint64 centavos = 0;
    };
    QList<Linea> lineas;
    Dinero::Suma partes;
    Dinero::Suma manoObra;
    for (const Row &detalle : detalles) {
        const double cantidad = Datos::numero(detalle, u"cantidad"_s, 1.0);
        const double precio = Datos::numero(detalle, u"precio_unitario"_s);
        const QString tipo = Datos::texto(detalle, u"tipo"_s);
        const bool esManoObra = tipo == u"mano_obra"_s;
        // A type other than "refaccion" or "mano_obra" adds to neither sum, though its line is
        // still listed on the ticket.
        if (tipo == u"refaccion"_s)
            partes += importe(detalle);
        else if (esManoObra)
            manoObra += importe(detalle);
        // The amount printed beside a line is quantity times unit price, rounded to cents: 2 x
        // 150.50 gives 30100. The sums above use the line's stored amount instead, so the two can
        // differ when that amount was set apart from the price.
        lineas.append({cantidadTexto(cantidad) + u" x "_s + Datos::texto(detalle, u"descripcion"_s, u"Partida"_s) +
                           u" "_s + (esManoObra ? u"(M.O.)"_s : QString()),
                       Dinero::aCentavos(cantidad * precio)});
    }
    // The stored subtotal wins even when it is 0; the sum of the lines steps in when the quote has
    // none. The same goes for labour below.
    const qint64 subtotalPartes =
        Dinero::aCentavos(Datos::numeroOpcional(cotizacion, u"subtotal_refacciones"_s).value_or(partes.pesos()));
    const qint64 subtotalManoObra =
        Dinero::aCentavos(Datos::numeroOpcional(cotizacion, u"subtotal_mano_obra"_s).value_or(manoObra.pesos()));
    // Without a stored total, the two subtotals are added in cents, so the total matches them
    // exactly: 30100 and 20000 give 50100, that is 501.00 pesos. It builds on the subtotals as
    // chosen above, whether stored or summed.
    const qint64 total = Dinero::aCentavos(
        Datos::numeroOpcional(cotizacion, u"total"_s).value_or(Dinero::aPesos(subtotalPartes + subtotalManoObra)));
    const auto moneda = [](qint64 centavos) { return FormatoMx::moneda(Dinero::aPesos(centavos)); };

    // Text is centred unless told otherwise, the opposite of the left alignment usual in a list;
    // that is why the lines and amounts below pass their alignment.
    const auto estilo = [](double puntos, bool negrita = false, Qt::Alignment alineacion = Qt::AlignHCenter) {
        Estilo e;
        e.puntos = puntos;
        e.negrita = negrita;
        e.alineacion = alineacion;
        return e;
    };
    const auto doc = Pdf::Rollo::pagina(papel80);
    Pdf::Documento &d = *doc;

    d.texto(Datos::texto(configuracion, u"nombre_negocio"_s, u"Ravelto"_s).toUpper(), estilo(tTitulo, true));
    if (const QString rfc = Datos::texto(configuracion, u"rfc"_s); !rfc.isEmpty())
        d.texto(u"RFC: "_s + rfc, estilo(tChico));
    if (const QString telefono = Datos::texto(configuracion, u"telefono"_s); !telefono.isEmpty())
        d.texto(u"Tel: "_s + telefono, estilo(tChico));
    if (const QString direccion = Datos::texto(configuracion, u"direccion"_s); !direccion.isEmpty())
        d.texto(direccion, estilo(tChico));
    d.reglaDiscontinua(3, 3);

    d.texto(u"PRESUPUESTO / COTIZACIÓN"_s, estilo(tCuerpo, true));
    d.texto(u"Folio: "_s + folio, estilo(tCuerpo, true));
    d.texto(u"Fecha: "_s + fecha, estilo(tChico));
    d.texto(u"Vigencia: "_s + ConteoTexto::conteo(vigencia, u"día"_s, u"días"_s), estilo(tChico));
    d.reglaDiscontinua(3, 3);

    d.texto(u"Cliente: "_s + Datos::texto(cotizacion, u"cliente_nombre"_s, u"Cliente Mostrador"_s),
            estilo(tChico, true, Qt::AlignLeft));
    if (const QString telefono = Datos::texto(cotizacion, u"cliente_telefono"_s); !telefono.isEmpty())
        d.texto(u"Tel: "_s + telefono, estilo(tChico, false, Qt::AlignLeft));
    // The plates are printed in brackets after the model, so without a model they are left out as
    // well.
    if (const QString modelo = Datos::texto(cotizacion, u"moto_modelo"_s); !modelo.isEmpty()) {
        const QString placas = Datos::texto(cotizacion, u"moto_placas"_s);
        d.texto(u"Moto: "_s + modelo + (placas.isEmpty() ? QString() : u" ("_s + placas + u")"_s),
                estilo(tChico, false, Qt::AlignLeft));
    }
    d.reglaDiscontinua(3, 2);

    for (const Linea &linea : lineas) {
        d.espacio(1.5);
        // Description and amount share the width 7 to 3.
        d.fila({{linea.texto, 7, estilo(tChico, false, Qt::AlignLeft)},
                {moneda(linea.centavos), 3, estilo(tChico, true, Qt::AlignRight)}});
        d.espacio(1.5);
    }
    d.reglaPunteada(3, 3);

    // A subtotal of 0 is left out, so a quote for parts alone shows no labour row. The total below
    // has no such condition.
    if (subtotalPartes > 0)
        d.filaExtremos(u"Subtotal Refacciones:"_s, estilo(tChico, false, Qt::AlignLeft), moneda(subtotalPartes),
                       estilo(tChico, false, Qt::AlignRight));
    if (subtotalManoObra > 0)
        d.filaExtremos(u"Subtotal Mano de Obra:"_s, estilo(tChico, false, Qt::AlignLeft), moneda(subtotalManoObra),
                       estilo(tChico, false, Qt::AlignRight));
    d.espacio(2);
    d.filaExtremos(u"TOTAL ESTIMADO:"_s, estilo(tCuerpo, true, Qt::AlignLeft), moneda(total),
                   estilo(tTitulo, true, Qt::AlignRight));
    d.reglaDiscontinua(4, 4);

    Estilo aviso = estilo(tChico);
    aviso.cursiva = true;
    d.texto(u"Presupuesto sin validez fiscal · Precios sujetos a cambio"_s, aviso);
    d.espacio(2);
    Estilo pie = estilo(6);
    pie.color = Pdf::Rollo::kGris;
    d.texto(u"Ravelto · Taller y Refaccionaria"_s, pie);
    return d.pdf(Pdf::nombreSeguro(u"Ticket_Cotizacion_"_s + folio));
}

} // namespace TicketCotizacion

// Settings passed in are used as they are; without them they are read from the database at the
// moment of the call, so a caller that already holds them saves that read.
QByteArray TicketPrinterService::generateTicketCotizacionPdf(const Row &cotizacion, const Rows &detalles,
                                                             const std::optional<Row> &config)
{
    const Row configuracion = config ? *config : DatabaseHelper::instance().getConfiguracion();
    return TicketCotizacion::pdf(configuracion, cotizacion, detalles);
}
