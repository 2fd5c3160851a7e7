/*
 * Makes the receipt for a payment on a service order, as a roll PDF and as a WhatsApp message, and
 * sends the two together. `saldos` is the common base: it turns the payment and order rows into
 * cents, and its `liquidado` decides the wording in the PDF, the message and the title of the
 * sending. The sharing method builds message and PDF from the same pair of rows, so they agree on
 * whether the order is settled.
 */
#include "features/tienda_pos/services/ticket_printer_service.h"

#include "database/database_helper.h"
#include "pdf/datos_documento.h"
#include "pdf/rollo.h"
#include "utils/clock.h"
#include "utils/dinero.h"
#include "utils/formato_mx.h"
#include "utils/imagen_foto.h"

#include <QImage>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace ReciboAbono {

namespace Datos = Pdf::Datos;

// The receipt's figures in cents. The message reads these same ones, so it never calls an
// order settled while the receipt shows a balance left.
struct Saldos {
    // `anterior` is what was owed before this payment and `restante` what is owed after it;
    // `total` is the whole order.
    qint64 monto = 0;
    qint64 total = 0;
    qint64 anterior = 0;
    qint64 restante = 0;
    // Below zero counts as settled too, since a balance stored in the payment is taken without a
    // lower limit.
    bool liquidado() const { return restante <= 0; }
};

// Works out the figures. What the payment row stored when it was made goes first; the order's
// present values are the fallback. This keeps an old receipt's figures the same when it is printed
// again after later payments.
Saldos saldos(const Row &abono, const Row &orden)
{
    Saldos s;
    s.monto = Dinero::aCentavos(Datos::numero(abono, u"monto"_s));
    s.total =
        Dinero::aCentavos(Datos::numeroOpcional(abono, u"total_orden"_s).value_or(Datos::numero(orden, u"total"_s)));
    // The order's pending balance is taken as already lowered by this payment, so the payment is
    // added back to get the earlier one: 300 pending and 200 paid give 500 before. Calling this
    // with an order row read before the payment was applied would count it twice.
    if (const auto anterior = Datos::numeroOpcional(abono, u"saldo_anterior"_s))
        s.anterior = Dinero::aCentavos(*anterior);
    else
        s.anterior = Dinero::aCentavos(Datos::numero(orden, u"saldo_pendiente"_s)) + s.monto;
    // When it has to be worked out, the balance stops at 0: 500 owed and 600 paid leave 0, not
    // -100. With 500 and 200 it leaves 300.
    if (const auto restante = Datos::numeroOpcional(abono, u"saldo_restante"_s))
        s.restante = Dinero::aCentavos(*restante);
    else
        s.restante = std::max<qint64>(0, s.anterior - s.monto);
    return s;
}

// Compares the width as a number whose fraction is cut, so 80.0 and 80.5 both count as 80. Any
// other number, 58 by default, means the narrow paper.
bool papel80(const Row &configuracion)
{
    const double ancho = Datos::numero(configuracion, u"ancho_ticket_mm"_s, 58.0);
    return std::trunc(ancho) == 80.0;
}

// A logo that does not decode leaves the receipt without one.
QImage logo(const Row &configuracion)
{
    // Text that does not decode and bytes that are no readable image both end in a null QImage,
    // which is what the caller tests.
    const auto bytes = ImagenFoto::decodeBase64Safe(Datos::texto(configuracion, u"logo_base64"_s));
    return bytes ? QImage::fromData(*bytes) : QImage();
}

// Goes back to pesos just for printing; the arithmetic and the comparisons stay in cents.
QString moneda(qint64 centavos)
{
    return FormatoMx::moneda(Dinero::aPesos(centavos));
}

// Draws the receipt from top to bottom. Figures, folios and defaults are settled before the first
// line is drawn, so the parts that depend on `liquidado` cannot disagree.
QByteArray pdf(const Row &configuracion, const Row &abono, const Row &orden)
{
    using Pdf::Estilo;
    const bool ancho80 = papel80(configuracion);
    const double tTitulo = ancho80 ? 11 : 9;
    const double tSub = ancho80 ? 8.5 : 7.5;
    const double tCuerpo = ancho80 ? 8 : 7;
    const double tMonto = ancho80 ? 13 : 11;
    const double tLogo = ancho80 ? 52 : 42;

    const Saldos s = saldos(abono, orden);
    const bool liquidado = s.liquidado();
    const QString folioOrden = Datos::texto(orden, u"folio"_s, u"OT-0000"_s);
    // A payment without a folio borrows the order's: for "OT-0015" the receipt is "ABO-OT-0015".
    // This folio also names the document.
    const QString folioAbono = Datos::texto(abono, u"folio_abono"_s, u"ABO-"_s + folioOrden);
    QString fecha = FormatoMx::fechaHoraDeIso(Datos::texto(abono, u"fecha"_s));
    // A missing or unreadable date is replaced by the present moment.
    if (fecha.isEmpty())
        fecha = FormatoMx::fechaHora(Clock::now());
    const QString metodo = Datos::texto(abono, u"metodo_pago"_s, u"Efectivo"_s);
    const QString nota = Datos::texto(abono, u"notas"_s);
    // The fraction of the mileage is cut; 0, which also stands for none, leaves the line out
    // further down.
    const qint64 km = qint64(std::trunc(Datos::numero(orden, u"kilometraje"_s)));

    const auto estilo = [](double puntos, bool negrita = false, Qt::Alignment alineacion = Qt::AlignHCenter) {
        Estilo e;
        e.puntos = puntos;
        e.negrita = negrita;
        e.alineacion = alineacion;
        return e;
    };
    const Estilo cuerpo = estilo(tCuerpo);
    const Estilo negrita = estilo(tCuerpo, true);
    const Estilo izquierda = estilo(tCuerpo, false, Qt::AlignLeft);
    const Estilo izquierdaNegrita = estilo(tCuerpo, true, Qt::AlignLeft);

    const auto doc = Pdf::Rollo::pagina(ancho80);
    Pdf::Documento &d = *doc;

    // The space below belongs to the logo, so without one the receipt starts directly with the
    // name.
    if (const QImage imagen = logo(configuracion); !imagen.isNull()) {
        d.imagen(imagen, tLogo, tLogo);
        d.espacio(3);
    }
    d.texto(Datos::texto(configuracion, u"nombre_negocio"_s, u"Ravelto"_s).toUpper(), estilo(tTitulo, true));
    if (const QString rfc = Datos::texto(configuracion, u"rfc"_s); !rfc.isEmpty())
        d.texto(u"RFC: "_s + rfc, cuerpo);
    if (const QString direccion = Datos::texto(configuracion, u"direccion"_s); !direccion.isEmpty())
        d.texto(direccion, cuerpo);
    if (const QString telefono = Datos::texto(configuracion, u"telefono"_s); !telefono.isEmpty())
        d.texto(u"Tel: "_s + telefono, cuerpo);
    d.reglaDiscontinua(3, 3);

    // A payment that leaves nothing owed is a settlement and gets its own title; the same test
    // changes the subtitle and the heading of the amount.
    d.texto(liquidado ? u"COMPROBANTE DE LIQUIDACIÓN"_s : u"RECIBO DE ABONO / ANTICIPO"_s, estilo(tTitulo, true));
    Estilo subtitulo = estilo(tSub);
    subtitulo.color = QColor(0x42, 0x42, 0x42);
    d.texto(liquidado ? u"ORDEN DE TRABAJO LIQUIDADA"_s : u"ANTICIPO A ORDEN DE TRABAJO"_s, subtitulo);
    d.espacio(2);
    d.texto(u"Recibo: "_s + folioAbono, negrita);
    d.texto(u"Orden de Servicio: "_s + folioOrden, negrita);
    d.texto(u"Fecha: "_s + fecha, cuerpo);
    d.reglaPunteada(3, 3);

    d.texto(u"Cliente: "_s + Datos::texto(orden, u"cliente_nombre"_s, u"Cliente"_s), izquierdaNegrita);
    if (const QString telefono = Datos::texto(orden, u"cliente_telefono"_s); !telefono.isEmpty())
        d.texto(u"Teléfono: "_s + telefono, izquierda);
    const QString placas = Datos::texto(orden, u"moto_placas"_s);
    d.texto(u"Moto: "_s + Datos::texto(orden, u"moto_modelo"_s, u"Motocicleta"_s) + u" "_s +
                (placas.isEmpty() ? QString() : u"• "_s + placas),
            izquierda);
    if (km > 0)
        d.texto(u"Km: "_s + QString::number(km) + u" km"_s, izquierda);
    d.texto(u"Técnico: "_s + Datos::texto(orden, u"mecanico_asignado"_s, u"Taller General"_s), izquierda);
    d.reglaPunteada(3, 3);

    d.filaExtremos(u"Total de la Orden:"_s, izquierda, moneda(s.total), izquierdaNegrita);
    d.filaExtremos(u"Saldo Anterior:"_s, izquierda, moneda(s.anterior), izquierda);
    d.reglaDiscontinua(2, 2);

    // What is drawn from here to `cerrarCaja` goes inside the frame, so the two calls must stay
    // paired; an early exit between them would leave the box open.
    d.abrirCaja(QMarginsF(6, 4, 6, 4), 1.0);
    d.texto(liquidado ? u"PAGO / LIQUIDACIÓN RECIBIDA:"_s : u"ABONO / ANTICIPO RECIBIDO:"_s, estilo(tSub, true));
    d.espacio(2);
    d.texto(moneda(s.monto), estilo(tMonto, true));
    d.espacio(1);
    d.texto(u"Método: "_s + metodo.toUpper(), cuerpo);
    if (!nota.isEmpty()) {
        d.espacio(1);
        Estilo cursiva = cuerpo;
        cursiva.cursiva = true;
        d.texto(u"Ref/Nota: "_s + nota, cursiva);
    }
    d.cerrarCaja();
    d.reglaDiscontinua(3, 3);

    // Prints `restante` as worked out by `saldos`; the banner below depends on the same figure.
    d.filaExtremos(u"SALDO PENDIENTE:"_s, estilo(tSub, true), moneda(s.restante), estilo(tTitulo, true));
    if (liquidado) {
        d.espacio(3);
        // This second box has a border of 0 and a light grey background, so it looks like a band
        // and not like the framed amount above.
        d.abrirCaja(QMarginsF(0, 3, 0, 3), 0.0, QColor(0xEE, 0xEE, 0xEE));
        d.texto(u"¡ORDEN TOTALMENTE LIQUIDADA!"_s, estilo(tSub, true));
        d.cerrarCaja();
    }
    d.reglaPunteada(4, 4);

    Estilo cierre = cuerpo;
    cierre.cursiva = true;
    d.texto(Datos::texto(configuracion, u"mensaje_ticket"_s, u"¡Gracias por su preferencia!"_s), cierre);
    d.espacio(2);
    Estilo pie = estilo(6);
    pie.color = Pdf::Rollo::kGris;
    d.texto(u"Ravelto · Taller Mecánico Especializado"_s, pie);
    d.espacio(5);
    // The bar code holds the order's folio, not the receipt's, and spans three quarters of the
    // page's width. The same text is printed under it for reading by eye.
    d.codigo128(folioOrden, 0.75 * d.anchoPagina(), 24);
    d.espacio(2);
    d.texto(folioOrden, pie);
    d.espacio(8);
    d.texto(u"*** GRACIAS POR SU PREFERENCIA ***"_s, estilo(6));
    return d.pdf(Pdf::nombreSeguro(u"Recibo_"_s + folioAbono));
}

// The text that goes with the PDF. It calls `saldos` with the same rows instead of receiving
// figures, so it can also be used alone. The asterisks are WhatsApp's bold marks and must stay in
// pairs.
QString mensaje(const Row &abono, const Row &orden)
{
    const Saldos s = saldos(abono, orden);
    const QString regla = QString(30, u'-');
    QString m;
    m += s.liquidado() ? u"\U0001F3CD\uFE0F *COMPROBANTE DE LIQUIDACIÓN TOTAL*\n"_s
                       : u"\U0001F3CD\uFE0F *RECIBO DE ABONO / ANTICIPO*\n"_s;
    m += u"\U0001F4C4 *Folio Recibo:* "_s + Datos::texto(abono, u"folio_abono"_s, u"ABO"_s) + u'\n';
    m += u"\U0001F6E0\uFE0F *Orden de Servicio:* "_s + Datos::texto(orden, u"folio"_s, u"OT"_s) + u'\n';
    m += u"\U0001F4C5 *Fecha:* "_s + FormatoMx::fechaHora(Clock::now()) + u'\n';
    m += u"\U0001F3CD\uFE0F *Vehículo:* "_s + Datos::texto(orden, u"moto_modelo"_s, u"Motocicleta"_s) + u'\n';
    m += u"\U0001F4B3 *Forma de pago:* "_s + Datos::texto(abono, u"metodo_pago"_s, u"Efectivo"_s) + u'\n';
    m += regla + u'\n';
    m += u"\U0001F4B5 *MONTO PAGADO:* "_s + moneda(s.monto) + u'\n';
    m += u"\U0001F4CA *Total de la orden:* "_s + moneda(s.total) + u'\n';
    // The settled text writes a fixed $0.00 instead of `restante`, so a stored balance below zero
    // does not reach the customer as a negative amount.
    if (s.liquidado()) {
        m += u"\u2705 *ESTADO:* Totalmente liquidado ($0.00)\n"_s;
        m += u"\n¡Su motocicleta está lista y su cuenta saldada! ¡Gracias por su preferencia!\n"_s;
    } else {
        m += u"\U0001F4B0 *Saldo pendiente restante:* "_s + moneda(s.restante) + u'\n';
        m += u"\n¡Abono aplicado exitosamente a su orden de trabajo!\n"_s;
    }
    return m;
}

} // namespace ReciboAbono

// Takes the settings from the caller, or from the database when there are none. They affect the
// paper width, the logo, the business data and the closing message, not the amounts.
QByteArray TicketPrinterService::generateAbonoTicketPdf(const Row &abono, const Row &orden,
                                                        const std::optional<Row> &config)
{
    const Row configuracion = config ? *config : DatabaseHelper::instance().getConfiguracion();
    return ReciboAbono::pdf(configuracion, abono, orden);
}

QString TicketPrinterService::mensajeAbonoWhatsApp(const Row &abono, const Row &orden)
{
    return ReciboAbono::mensaje(abono, orden);
}

// Prepares the sending in order: the customer's data from the order, then message, PDF, title and
// file name, and last the phone. The work of sending is left to `WhatsAppHelper`, which receives
// `pedir` and the callback.
void TicketPrinterService::compartirTicketAbonoWhatsApp(QObject *contexto, const Row &abono, const Row &orden,
                                                        const std::optional<QString> &telefono,
                                                        const PedirTelefono &pedir,
                                                        std::function<void(const EnvioWhatsApp &)> alTerminar)
{
    namespace Datos = Pdf::Datos;
    const QString folioOrden = Datos::texto(orden, u"folio"_s, u"OT"_s);
    const QString folioAbono = Datos::texto(abono, u"folio_abono"_s, u"ABO"_s);
    DocumentoWhatsApp documento = Datos::envioCliente(orden);
    documento.mensaje = mensajeAbonoWhatsApp(abono, orden);
    documento.pdf = generateAbonoTicketPdf(abono, orden);
    // Worked out again from the same two rows, so the title says "Liquidación" exactly when the
    // receipt and the message do.
    const bool liquidado = ReciboAbono::saldos(abono, orden).liquidado();
    documento.destinatario.titulo = (liquidado ? u"Liquidación"_s : u"Abono"_s) + u" · "_s + folioOrden;
    documento.nombreArchivo = Pdf::nombreSeguro(u"Recibo_"_s + folioAbono + u".pdf"_s);
    // A phone given by the caller replaces the one prepared from the order; without it, that one
    // stays. This must come after `envioCliente`, which would otherwise overwrite it.
    if (telefono)
        documento.telefono = telefono;
    // The callback is moved away here, so nothing after this line may call it.
    WhatsAppHelper::enviarDocumentoWhatsApp(contexto, documento, pedir, std::move(alTerminar));
}
