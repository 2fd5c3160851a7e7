/*
 * Draws the receipt of one payment from top to bottom: the row's texts and amounts are read first,
 * then heading, details and figures go into a Pdf::Documento, and the remaining balance picks the
 * ending, either a promissory note with a signature line or a settled notice. The order of the
 * drawing calls is the order on paper. No balance is worked out here, so the row must already
 * carry the final figures.
 */
#include "features/creditos/services/comprobante_abono.h"

#include "features/creditos/services/creditos_reglas.h"
#include "pdf/documento_pdf.h"
#include "utils/formato_mx.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Centred regular type is the default, which suits headings and closing lines; the label and value
// rows pass their own alignment.
Pdf::Estilo comprobanteEstilo(double puntos, bool negrita = false, Qt::Alignment alineacion = Qt::AlignHCenter)
{
    Pdf::Estilo e;
    e.puntos = puntos;
    e.negrita = negrita;
    e.alineacion = alineacion;
    return e;
}

// A rule with a little air on each side, so it never reads as underlining a row.
void comprobanteRegla(Pdf::Documento &doc)
{
    doc.espacio(1.5);
    doc.linea(doc.anchoDisponible(), 0.5);
    doc.espacio(1.5);
}

} // namespace

namespace ComprobanteAbono {

double anchoPagina()
{
    return Pdf::puntos(58.0);
}

double margen()
{
    return Pdf::puntos(2.0);
}

QByteArray pdf(const Row &abono)
{
    const QString folio = rowText(abono, u"folio_abono"_s, u"S/F"_s);
    const QString cliente = rowText(abono, u"cliente_nombre"_s, u"Cliente"_s);
    // The three amounts are printed as they come, with no check that the first balance less the
    // payment gives the last one.
    const double monto = rowDouble(abono, u"monto"_s);
    const double anterior = rowDouble(abono, u"saldo_anterior"_s);
    const double restante = rowDouble(abono, u"saldo_restante"_s);
    const QString metodo = rowText(abono, u"metodo_pago"_s, u"efectivo"_s).toUpper();
    const QString fechaIso = rowText(abono, u"fecha"_s);
    // When the conversion gives an empty text, the stored date is printed unchanged, so the row is
    // not left blank.
    const QString leida = FormatoMx::fechaHora12DeIso(fechaIso);
    const QString fecha = leida.isEmpty() ? fechaIso : leida;

    const double m = margen();
    Pdf::Documento doc(anchoPagina(), QMarginsF(m, m, m, m));
    const Pdf::Estilo izquierda = comprobanteEstilo(8, false, Qt::AlignLeft);
    const Pdf::Estilo derecha = comprobanteEstilo(8, false, Qt::AlignRight);
    const Pdf::Estilo derechaNegrita = comprobanteEstilo(8, true, Qt::AlignRight);

    const auto fila = [&doc](const QString &etiqueta, const QString &valor, const Pdf::Estilo &eEtiqueta,
                             const Pdf::Estilo &eValor) { doc.filaExtremos(etiqueta, eEtiqueta, valor, eValor); };

    doc.texto(u"RAVELTO"_s, comprobanteEstilo(13, true));
    doc.texto(u"COMPROBANTE DE ABONO"_s, comprobanteEstilo(10, true));
    doc.espacio(3);
    comprobanteRegla(doc);
    fila(u"Folio:"_s, folio, izquierda, derechaNegrita);
    fila(u"Fecha:"_s, fecha, izquierda, derecha);
    // A long name wraps in its own column at the right.
    doc.fila({Pdf::Celda{u"Cliente:"_s, 2, izquierda}, Pdf::Celda{cliente, 5, derechaNegrita}});
    fila(u"Forma Pago:"_s, metodo, izquierda, derecha);
    comprobanteRegla(doc);
    fila(u"Saldo Anterior:"_s, FormatoMx::moneda(anterior), izquierda, derecha);
    fila(u"ABONO RECIBIDO:"_s, FormatoMx::moneda(monto), comprobanteEstilo(9, true, Qt::AlignLeft),
         comprobanteEstilo(10, true, Qt::AlignRight));
    fila(u"NUEVO SALDO RESTANTE:"_s, FormatoMx::moneda(restante), comprobanteEstilo(8, true, Qt::AlignLeft),
         comprobanteEstilo(9, true, Qt::AlignRight));
    comprobanteRegla(doc);
    doc.espacio(4);
    // Decided in whole cents: 0.02 left prints the note, while 0.01 prints the settled notice
    // although the row above still shows that cent.
    if (CreditosReglas::hayDeuda(restante)) {
        doc.texto(u"PAGARÉ MERCANTIL: Debo y pagaré incondicionalmente a la orden del tenedor en esta plaza la "
                  "cantidad de %1 pesos por concepto de mercancías/servicios recibidos a mi entera conformidad."_s.arg(
                      FormatoMx::moneda(restante)),
                  comprobanteEstilo(6.5, false, Qt::AlignJustify));
        // Blank room to sign in; the 35 mm line under it fits the 54 mm left between the margins
        // (58 less 2 on each side).
        doc.espacio(18);
        doc.linea(Pdf::puntos(35.0), 0.5);
        doc.texto(u"Firma del Deudor"_s, comprobanteEstilo(7));
        doc.espacio(6);
    } else {
        doc.texto(u"¡CUENTA LIQUIDADA EN SU TOTALIDAD!"_s, comprobanteEstilo(8, true));
        doc.espacio(4);
    }
    doc.texto(u"¡Gracias por su pago!"_s, comprobanteEstilo(7));
    doc.espacio(8);
    return doc.pdf(u"Comprobante de abono "_s + folio);
}

} // namespace ComprobanteAbono
