/*
 * Turns a cash cut into a narrow PDF ticket and sends it to the print dialog. deCorte and
 * dePreCorte fill the same Datos from two row layouts, so pdf draws both kinds with one routine
 * and tells them apart only by the heading. The amounts are taken from the row as they stand,
 * except the pre-cut's counted cash and difference, the credit payments and the grand total, which
 * are worked out here.
 */
#include "features/tienda_pos/services/corte_ticket.h"

#include "database/database_helper.h"
#include "features/tienda_pos/services/caja_montos.h"
#include "pdf/documento_pdf.h"
#include "platform/printing_client.h"
#include "utils/dinero.h"
#include "utils/formato_mx.h"

using namespace Qt::Literals::StringLiterals;

namespace CorteTicket {

namespace {
constexpr double kAnchoMm = 58.0;
constexpr double kMargenMm = 2.0;

// Builds the style of one piece of text; centred by default, so the two-column rows must pass
// their alignment explicitly.
Pdf::Estilo corteEstilo(double puntos, bool negrita = false, Qt::Alignment alineacion = Qt::AlignHCenter)
{
    Pdf::Estilo e;
    e.puntos = puntos;
    e.negrita = negrita;
    e.alineacion = alineacion;
    return e;
}

// Cash paid on credit accounts is in the expected cash but has no column of its own in
// the cut: it is what the expected cash holds beyond the four listed terms.
double abonosCreditoEfectivo(const Datos &d)
{
    // Works in cents so that no floating-point residue shows up as a payment. With 500 of entries,
    // 800 of sales, 200 of workshop and 100 of outgoings the listed terms give 1400; an expected
    // cash of 1500 then leaves 100 of credit payments.
    Dinero::Suma listados;
    listados += d.entradasEfectivo;
    listados += d.ventasEfectivo;
    listados += d.tallerEfectivo;
    listados -= d.salidasEfectivo;
    return Dinero::aPesos(Dinero::aCentavos(d.efectivoEsperado) - listados.centavos());
}

QString textoDiferencia(double diferencia)
{
    // CajaMontos decides whether the cut balances, so the ticket does not compare the amount with
    // zero by itself. Only a surplus gets a plus sign added; a shortage is printed as FormatoMx
    // writes it.
    switch (CajaMontos::cuadreDe(diferencia)) {
    case CajaMontos::Cuadre::Exacto:
        return u"EXACTO ($0.00)"_s;
    case CajaMontos::Cuadre::Sobrante:
        return u"+"_s + FormatoMx::moneda(diferencia) + u" (SOBRANTE)"_s;
    case CajaMontos::Cuadre::Faltante:
        break;
    }
    return FormatoMx::moneda(diferencia) + u" (FALTANTE)"_s;
}
} // namespace

// Reads the stored names, which use underscores; the live summary in dePreCorte names the same
// figures differently, so a new field has to be added to both functions. Here the difference comes
// from the row and is not worked out again, which keeps a reprint equal to the cut as it was
// closed.
Datos deCorte(const Row &c)
{
    Datos d;
    d.folio = rowText(c, u"folio"_s);
    if (d.folio.isEmpty())
        d.folio = u"CORTE"_s;
    const QString cierre = rowText(c, u"fecha_cierre"_s);
    // An empty result means the stored text could not be read as a date and time, which is what
    // selects the fallback below.
    const QString legible = FormatoMx::fechaHoraDeIso(cierre);
    // A closing time that does not read as one is printed as stored, a missing one as a dash:
    // never replaced by now.
    d.fecha = cierre.isEmpty() ? u"—"_s : (legible.isEmpty() ? cierre : legible);
    d.cajero = rowText(c, u"usuario"_s);
    if (d.cajero.isEmpty())
        d.cajero = u"Cajero"_s;
    d.entradasEfectivo = rowDouble(c, u"entradas_efectivo"_s);
    d.ventasEfectivo = rowDouble(c, u"ventas_efectivo"_s);
    d.tallerEfectivo = rowDouble(c, u"taller_efectivo"_s);
    d.salidasEfectivo = rowDouble(c, u"salidas_efectivo"_s);
    d.efectivoEsperado = rowDouble(c, u"efectivo_esperado"_s);
    d.efectivoContado = rowDouble(c, u"efectivo_real"_s);
    d.diferencia = rowDouble(c, u"diferencia"_s);
    d.totalVentas = rowDouble(c, u"total_ventas"_s);
    d.ventasTarjeta = rowDouble(c, u"ventas_tarjeta"_s);
    d.ventasTransferencia = rowDouble(c, u"ventas_transferencia"_s);
    d.totalTaller = rowDouble(c, u"total_taller"_s);
    d.tallerTarjeta = rowDouble(c, u"taller_tarjeta"_s);
    d.tallerTransferencia = rowDouble(c, u"taller_transferencia"_s);
    d.observaciones = rowText(c, u"observaciones"_s);
    return d;
}

// The shift is still open, so there is no folio, closing time or stored difference: the folio is a
// fixed word, the time is the one the caller passes, and the difference is worked out from the
// counted cash.
Datos dePreCorte(const Row &r, double contado, const QString &observaciones, const QDateTime &ahora)
{
    Datos d;
    d.preCorte = true;
    d.folio = u"PRE-CORTE"_s;
    d.fecha = FormatoMx::fechaHora(ahora);
    d.cajero = u"Cajero Actual"_s;
    d.entradasEfectivo = rowDouble(r, u"entradasEfectivo"_s);
    d.ventasEfectivo = rowDouble(r, u"ventasEfectivo"_s);
    d.tallerEfectivo = rowDouble(r, u"tallerEfectivo"_s);
    d.salidasEfectivo = rowDouble(r, u"salidasEfectivo"_s);
    d.efectivoEsperado = rowDouble(r, u"efectivoEsperadoEnCaja"_s);
    d.efectivoContado = Dinero::redondear(contado);
    d.diferencia = CajaMontos::diferencia(contado, d.efectivoEsperado);
    d.totalVentas = rowDouble(r, u"totalVentasCobrado"_s);
    d.ventasTarjeta = rowDouble(r, u"ventasTarjeta"_s);
    d.ventasTransferencia = rowDouble(r, u"ventasTransferencia"_s);
    d.totalTaller = rowDouble(r, u"totalTallerCobrado"_s);
    d.tallerTarjeta = rowDouble(r, u"tallerTarjeta"_s);
    d.tallerTransferencia = rowDouble(r, u"tallerTransferencia"_s);
    d.observaciones = observaciones.trimmed();
    return d;
}

// Serves both as the name given to the PDF and as the print job's name, so the two agree. The date
// goes in as printed, with whatever separators it has, and nombreSeguro is applied to the whole
// name, extension included.
QString nombreTrabajo(const Datos &d)
{
    return Pdf::nombreSeguro(d.folio + u"_"_s + d.fecha + u".pdf"_s);
}

// Draws from top to bottom: each call adds below the previous one, so the order of the statements
// is the order on paper. The heading comes first, then the cash balance, the comparison with the
// counted cash, the sales by method, the grand total and the signature.
QByteArray pdf(const Datos &datos, const Row &configuracion)
{
    const double margen = Pdf::puntos(kMargenMm);
    Pdf::Documento d(Pdf::puntos(kAnchoMm), QMarginsF(margen, margen, margen, margen));
    const auto regla = [&d] {
        d.espacio(2);
        d.linea(d.anchoDisponible(), 0.5);
        d.espacio(2);
    };
    // A label at the left edge and its value at the right. The pairs pe, ne and pv, nv are the
    // size in points and the bold flag of the label and of the value, so an amount can stand out
    // more than its label.
    const auto fila = [&d](const QString &etiqueta, double pe, bool ne, const QString &valor, double pv, bool nv) {
        d.filaExtremos(etiqueta, corteEstilo(pe, ne, Qt::AlignLeft), valor, corteEstilo(pv, nv, Qt::AlignRight));
    };
    const auto moneda = [](double pesos) { return FormatoMx::moneda(pesos); };

    d.texto(rowText(configuracion, u"nombre_negocio"_s, u"Ravelto"_s).toUpper(), corteEstilo(10, true));
    if (const QString rfc = rowText(configuracion, u"rfc"_s); !rfc.isEmpty())
        d.texto(u"RFC: "_s + rfc, corteEstilo(7));
    if (const QString direccion = rowText(configuracion, u"direccion"_s); !direccion.isEmpty())
        d.texto(direccion, corteEstilo(6.5));
    d.espacio(3);
    d.texto(datos.preCorte ? u"PRE-CORTE DE CAJA (AUDITORÍA)"_s : u"CORTE DE CAJA Z (CIERRE)"_s,
            corteEstilo(8.5, true));
    d.texto(u"Folio: "_s + datos.folio, corteEstilo(8, true));
    d.texto(u"Fecha/Hora: "_s + datos.fecha, corteEstilo(7));
    d.texto(u"Atendió: "_s + datos.cajero, corteEstilo(7));
    regla();

    d.texto(u"BALANCE DE EFECTIVO:"_s, corteEstilo(7.5, true, Qt::AlignLeft));
    fila(u"(+) Fondo / Entradas:"_s, 7, false, moneda(datos.entradasEfectivo), 7, false);
    fila(u"(+) Ventas Efectivo:"_s, 7, false, moneda(datos.ventasEfectivo), 7, false);
    fila(u"(+) Taller Efectivo:"_s, 7, false, moneda(datos.tallerEfectivo), 7, false);
    // The line appears only when the listed terms do not explain the expected cash. Comparing with
    // exactly 0 works because the amount comes from whole cents.
    if (const double credito = abonosCreditoEfectivo(datos); credito != 0)
        fila(u"(+) Abonos Crédito Efvo:"_s, 7, false, moneda(credito), 7, false);
    fila(u"(-) Salidas / Gastos:"_s, 7, false, moneda(datos.salidasEfectivo), 7, false);
    regla();

    fila(u"EFECTIVO ESPERADO:"_s, 7.5, true, moneda(datos.efectivoEsperado), 8, true);
    fila(u"EFECTIVO CONTADO:"_s, 7.5, true, moneda(datos.efectivoContado), 8, true);
    fila(u"DIFERENCIA:"_s, 7.5, true, textoDiferencia(datos.diferencia), 7.5, true);
    regla();

    d.texto(u"VENTAS MOSTRADOR:"_s, corteEstilo(7.5, true, Qt::AlignLeft));
    fila(u"Total Mostrador:"_s, 7, false, moneda(datos.totalVentas), 7.5, true);
    fila(u"  Tarjeta:"_s, 6.5, false, moneda(datos.ventasTarjeta), 6.5, false);
    fila(u"  Transferencia:"_s, 6.5, false, moneda(datos.ventasTransferencia), 6.5, false);
    // The workshop block is left out when nothing was charged there; its cash, if any, has its own
    // line in the balance above in either case.
    if (datos.totalTaller > 0) {
        d.espacio(3);
        d.texto(u"COBROS TALLER / OT:"_s, corteEstilo(7.5, true, Qt::AlignLeft));
        fila(u"Total Taller:"_s, 7, false, moneda(datos.totalTaller), 7.5, true);
        fila(u"  Tarjeta:"_s, 6.5, false, moneda(datos.tallerTarjeta), 6.5, false);
        fila(u"  Transferencia:"_s, 6.5, false, moneda(datos.tallerTransferencia), 6.5, false);
    }
    regla();

    // Only the two totals are added. The card and transfer lines are parts of them and would count
    // twice, and the credit payments derived above are not included.
    Dinero::Suma gran;
    gran += datos.totalVentas;
    gran += datos.totalTaller;
    fila(u"GRAN TOTAL COBRADO:"_s, 8, true, moneda(gran.pesos()), 8.5, true);
    if (!datos.observaciones.isEmpty()) {
        d.espacio(3);
        d.texto(u"Notas: "_s + datos.observaciones, corteEstilo(6.5, false, Qt::AlignLeft));
    }
    d.espacio(8);
    d.texto(QString(23, u'_'), corteEstilo(7));
    d.texto(u"Firma Cajero / Supervisor"_s, corteEstilo(6.5));
    return d.pdf(nombreTrabajo(datos));
}

void imprimir(QObject *context, const Datos &datos, std::function<void(PlatformResult<bool>)> listo)
{
    // The document is built once, before the dialog is asked for, so what is printed is the cut as
    // it stood at this call even if the caller's data changes later.
    const QByteArray documento = pdf(datos, DatabaseHelper::instance().getConfiguracion());
    PrintingClient::printDialogResult(context, documento, nombreTrabajo(datos), std::move(listo));
}

} // namespace CorteTicket
