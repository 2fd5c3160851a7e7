/*
 * Builds a sale ticket in three forms from the same loosely typed rows: ESC/POS bytes for a
 * thermal printer, a roll-paper PDF and a text message. Small readers set the common rules: a
 * missing value takes a default, while a figure that is not a number throws ErrorTicket. The
 * public methods at the end pass their rows to ticketVenta, ticketPdf and mensajeVenta, which
 * share the deposit and balance calculation. No state is kept between calls, and a result is
 * returned only when complete, so an exception leaves no partial ticket.
 */
#include "features/tienda_pos/services/ticket_printer_service.h"

#include "database/database_helper.h"
#include "escpos/escpos.h"
#include "pdf/rollo.h"
#include "utils/clock.h"
#include "utils/dinero.h"
#include "utils/formato_mx.h"
#include "utils/nombre_negocio.h"

#include <QImage>

#include <cmath>

using namespace Qt::Literals::StringLiterals;
using EscPos::Alineacion;
using EscPos::Columna;
using EscPos::ErrorTicket;
using EscPos::Estilo;

// Named, so the unity build keeps these apart from other files' readers.
namespace LecturaTicket {

// Covers a missing key and a stored null. A present but empty text is not absent, so it does not
// take a default.
bool ausente(const QVariant &valor)
{
    return !valor.isValid() || valor.isNull();
}

using RowValor::esNumero;

// Decided by the stored type and not by the value: a double 2.0 is not an integer here, and
// cantidadTexto removes its decimals in a later step.
bool esEntero(const QVariant &valor)
{
    return esNumero(valor) && valor.typeId() != QMetaType::Double && valor.typeId() != QMetaType::Float;
}

// A numeric key: missing gives the default; text (or anything not a finite number)
// fails the ticket rather than printing a made-up figure.
double numero(const Row &mapa, const QString &clave, double defecto = 0.0)
{
    const QVariant valor = mapa.value(clave);
    if (ausente(valor))
        return defecto;
    const double real = valor.toDouble();
    if (!esNumero(valor) || !std::isfinite(real))
        throw ErrorTicket(u"El dato \u201C%1\u201D del ticket no es un número."_s.arg(clave));
    return real;
}

QString texto(const Row &mapa, const QString &clave, const QString &defecto = {})
{
    const QVariant valor = mapa.value(clave);
    return ausente(valor) ? defecto : valor.toString();
}

// A whole quantity without decimals, a fraction as its number, a text as it is.
QString cantidadTexto(const QVariant &valor)
{
    // A line without a quantity counts as one, the same default ticketPdf uses.
    if (ausente(valor))
        return u"1"_s;
    if (!esNumero(valor))
        return valor.toString();
    // Kept as an integer, because a double holds whole numbers exactly only up to 2^53.
    if (esEntero(valor))
        return QString::number(valor.toLongLong());
    const double real = valor.toDouble();
    if (!std::isfinite(real))
        throw ErrorTicket(u"El dato \u201Ccantidad\u201D del ticket no es un número."_s);
    // 2.0 gives "2" and 1.5 gives "1.5". Fifteen significant digits hide binary noise, so 0.1 +
    // 0.2 prints as "0.3".
    return real == std::trunc(real) ? QString::number(qint64(real)) : QString::number(real, 'g', 15);
}

QString porcentajeTexto(double porcentaje)
{
    // 10 prints as "10" and 33.333 as "33.3".
    return porcentaje == std::trunc(porcentaje) ? QString::number(qint64(porcentaje))
                                                : QString::number(porcentaje, 'f', 1);
}

bool es80mm(const Row &configuracion)
{
    const QVariant valor = configuracion.value(u"ancho_ticket_mm"_s);
    if (ausente(valor))
        return false;
    const double ancho = valor.toDouble();
    if (!esNumero(valor) || !std::isfinite(ancho))
        throw ErrorTicket(u"El ancho del ticket no es un número."_s);
    // The fraction is dropped, so 80.5 still counts as 80 mm. Other widths, such as 58 or 79, give
    // false just like a missing one.
    return std::trunc(ancho) == 80.0;
}

// The folio of the service order a sale charged; empty for any other sale.
QString folioOrden(const Row &venta)
{
    return texto(venta, u"orden_folio"_s);
}

// What a linked order had paid before the sale, and what is left to pay of `total` (the
// lines' total) after it.
double anticipoDe(const Row &venta)
{
    // A negative deposit counts as none, so the `anticipo > 0` tests leave out the deposit lines.
    return std::max(0.0, numero(venta, u"anticipo"_s));
}

double saldoTrasAnticipo(double total, double anticipo)
{
    // Subtracted in whole centavos to keep binary fractions out: 350.00 less 100.00 is 35000 -
    // 10000 = 25000, that is 250.00. A deposit above the total gives 0, not a negative balance.
    return std::max(0.0, Dinero::aPesos(Dinero::aCentavos(total) - Dinero::aCentavos(anticipo)));
}

QString fechaTicket(const Row &venta)
{
    // A missing or unreadable date falls back to the current time, so the printed ticket still
    // carries one. fechaMensaje refuses that fallback.
    const QString fecha = FormatoMx::fechaHoraDeIso(texto(venta, u"fecha"_s));
    return fecha.isEmpty() ? FormatoMx::fechaHora(Clock::now()) : fecha;
}

QByteArray ticketVenta(const Row &configuracion, const Rows &items, const Row &venta)
{
    const bool ancho80 = es80mm(configuracion);
    EscPos::Generador ticket(ancho80 ? EscPos::Perfil::mm80() : EscPos::Perfil::mm58());

    const Estilo normal;
    const Estilo centrado{Alineacion::Centro, false, 1, 1};
    const Estilo negrita{Alineacion::Izquierda, true, 1, 1};
    const Estilo negritaDerecha{Alineacion::Derecha, true, 1, 1};
    const Estilo derecha{Alineacion::Derecha, false, 1, 1};
    const Estilo titulo{Alineacion::Centro, true, 2, 2};

    // The sale's figures are read before the first line is written, so they are checked even when
    // they are not printed: a text in `cambio` fails the ticket although `recibido` is 0.
    const double total = numero(venta, u"total"_s);
    const double subtotal = numero(venta, u"subtotal"_s, total);
    const double descuento = numero(venta, u"descuento"_s);
    const double porcentaje = numero(venta, u"porcentaje_descuento"_s);
    const double recibido = numero(venta, u"recibido"_s);
    const double cambio = numero(venta, u"cambio"_s);
    const double anticipo = anticipoDe(venta);

    ticket.texto(texto(configuracion, u"nombre_negocio"_s, u"Ravelto"_s), titulo);
    if (const QString rfc = texto(configuracion, u"rfc"_s); !rfc.isEmpty())
        ticket.texto(u"RFC: "_s + rfc, centrado);
    if (const QString direccion = texto(configuracion, u"direccion"_s); !direccion.isEmpty())
        ticket.texto(direccion, centrado);
    if (const QString telefono = texto(configuracion, u"telefono"_s); !telefono.isEmpty())
        ticket.texto(u"Tel: "_s + telefono, centrado);
    ticket.regla();

    ticket.texto(u"FOLIO: "_s + texto(venta, u"folio"_s, u"VTA-0000"_s), negrita);
    ticket.texto(u"Fecha: "_s + fechaTicket(venta), normal);
    // A sale that charged a service order names the order; the quotation folio appears only when
    // there is no order.
    if (const QString orden = folioOrden(venta); !orden.isEmpty())
        ticket.texto(u"Orden de Servicio: "_s + orden, normal);
    else if (const QString cotizacion = texto(venta, u"cotizacion_folio"_s); !cotizacion.isEmpty())
        ticket.texto(u"Cotizacion: "_s + cotizacion, normal);
    if (const QString cliente = texto(venta, u"cliente_nombre"_s); !cliente.isEmpty())
        ticket.texto(u"Cliente: "_s + cliente, normal);
    ticket.texto(u"Pago: "_s + texto(venta, u"forma_pago"_s, u"Efectivo"_s), normal);
    ticket.regla();

    // The widths of a row add up to 12: 2 + 5 + 2 + 3 on 80 mm paper, and 2 + 6 + 4 on narrow
    // paper, which leaves out the unit price. The item rows below must use the same split to line
    // up with these headings.
    if (ancho80)
        ticket.fila({{u"Cant"_s, 2, negrita},
                     {u"Descripcion"_s, 5, negrita},
                     {u"P.Unit"_s, 2, negritaDerecha},
                     {u"Total"_s, 3, negritaDerecha}});
    else
        ticket.fila({{u"Cant"_s, 2, negrita}, {u"Descripcion"_s, 6, negrita}, {u"Total"_s, 4, negritaDerecha}});
    ticket.regla();

    const qsizetype corteDescripcion = ancho80 ? 20 : 15;
    for (const Row &item : items) {
        // Cut as printed, so a replaced character counts as what the paper shows.
        const QString descripcion = EscPos::textoImprimible(texto(item, u"descripcion"_s)).left(corteDescripcion);
        const QString cantidad = cantidadTexto(item.value(u"cantidad"_s));
        // A missing amount prints as zero here; ticketPdf instead derives it from quantity and
        // price.
        const QString importe = FormatoMx::moneda(numero(item, u"importe"_s));
        if (ancho80)
            ticket.fila({{cantidad, 2, normal},
                         {descripcion, 5, normal},
                         {FormatoMx::moneda(numero(item, u"precio_unitario"_s)), 2, derecha},
                         {importe, 3, derecha}});
        else
            ticket.fila({{cantidad, 2, normal}, {descripcion, 6, normal}, {importe, 4, derecha}});
    }
    ticket.regla();

    if (descuento > 0) {
        ticket.fila({{u"Subtotal:"_s, 6, normal}, {FormatoMx::moneda(subtotal), 6, derecha}});
        // The percentage is only a label: 10 gives "Descto (10%):", while the amount printed
        // beside it is `descuento` as stored.
        const QString etiqueta =
            porcentaje > 0 ? u"Descto ("_s + porcentajeTexto(porcentaje) + u"%):"_s : u"Descuento:"_s;
        ticket.fila({{etiqueta, 6, normal}, {u"-"_s + FormatoMx::moneda(descuento), 6, derecha}});
    }
    ticket.fila({{u"TOTAL:"_s, 6, negrita}, {FormatoMx::moneda(total), 6, negritaDerecha}});
    if (anticipo > 0) {
        // A charged order: what it had paid before, then what this sale paid.
        ticket.fila({{u"Anticipo / Abonos Previos:"_s, 7, normal}, {u"-"_s + FormatoMx::moneda(anticipo), 5, derecha}});
        ticket.fila({{u"SALDO LIQUIDADO:"_s, 7, negrita},
                     {FormatoMx::moneda(saldoTrasAnticipo(total, anticipo)), 5, negritaDerecha}});
    }
    // These rows depend only on the amount received, whatever the form of payment; the PDF also
    // requires "efectivo".
    if (recibido > 0) {
        ticket.fila({{u"Recibido:"_s, 6, normal}, {FormatoMx::moneda(recibido), 6, derecha}});
        ticket.fila({{u"Cambio:"_s, 6, normal}, {FormatoMx::moneda(cambio), 6, derecha}});
    }
    ticket.regla();

    ticket.texto(texto(configuracion, u"mensaje_ticket"_s, u"¡Gracias por su preferencia!"_s), centrado);
    // The paper is fed first because the cutter sits past the print head; cutting at once would
    // cut into the last lines.
    ticket.avance(3);
    ticket.corte();
    return ticket.bytes();
}

// A whole quantity as an integer, else with `decimales` (-1: its plain decimal form).
QString cantidadPdf(double cantidad, int decimales)
{
    // For 1.26, `decimales` 1 gives "1.3" and -1 gives "1.26". The test for whole numbers comes
    // first, so 2.0 is "2" either way.
    if (cantidad == std::trunc(cantidad))
        return QString::number(qint64(cantidad));
    return decimales < 0 ? QString::number(cantidad, 'g', 15) : QString::number(cantidad, 'f', decimales);
}

// A logo that is not Base64 or not an image leaves the ticket without one.
QImage logo(const Row &configuracion)
{
    // The qualified name is required: the local `texto` already hides the function inside its own
    // initializer.
    const QString texto = LecturaTicket::texto(configuracion, u"logo_base64"_s).trimmed();
    if (texto.isEmpty())
        return {};
    // With the abort option the decoder fails on a foreign character; by default it would skip it
    // and return damaged bytes. A text starting with "data:image/png;base64," therefore gives no
    // logo.
    const auto decodificado = QByteArray::fromBase64Encoding(texto.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decodificado)
        return {};
    // Bytes that are not a picture give a null image, which ticketPdf tests with isNull() before
    // drawing.
    return QImage::fromData(*decodificado);
}

QByteArray ticketPdf(const Row &configuracion, const Rows &items, const Row &venta)
{
    using Pdf::Celda;
    using Pdf::Estilo;
    const bool papel80 = es80mm(configuracion);

    const double total = numero(venta, u"total"_s);
    const double subtotal = numero(venta, u"subtotal"_s, total);
    const double descuento = numero(venta, u"descuento"_s);
    const double porcentaje = numero(venta, u"porcentaje_descuento"_s);
    const double recibido = numero(venta, u"recibido"_s);
    const double cambio = numero(venta, u"cambio"_s);
    const double anticipo = anticipoDe(venta);
    const QString folio = texto(venta, u"folio"_s, u"VTA-0000"_s);
    const QString formaPago = texto(venta, u"forma_pago"_s, u"Efectivo"_s);

    // A sale line with its defaults already resolved, so the drawing loop further down needs no
    // checks.
    struct Linea {
        QString descripcion;
        double cantidad;
        double precio;
        double importe;
    };
    // The lines are read before the page is created, so a bad figure throws before anything is
    // drawn.
    QList<Linea> lineas;
    lineas.reserve(items.size());
    qint64 piezas = 0;
    for (const Row &item : items) {
        Linea linea;
        linea.cantidad = numero(item, u"cantidad"_s, 1.0);
        // `precio_unitario` goes before `precio`, and with neither the price is 0. Presence
        // decides and not the value, so a stored unit price of 0 stays 0.
        linea.precio =
            ausente(item.value(u"precio_unitario"_s)) ? numero(item, u"precio"_s) : numero(item, u"precio_unitario"_s);
        // The stored amount comes first, then the line's `subtotal`, and last the product: 3 x
        // 19.99 gives 59.97. A recorded amount is kept even where it differs from quantity times
        // price.
        if (!ausente(item.value(u"importe"_s)))
            linea.importe = numero(item, u"importe"_s);
        else if (!ausente(item.value(u"subtotal"_s)))
            linea.importe = numero(item, u"subtotal"_s);
        else
            linea.importe = Dinero::redondear(linea.cantidad * linea.precio);
        const QString clave = texto(item, u"clave"_s);
        const QString descripcion = texto(item, u"descripcion"_s, u"Artículo"_s);
        linea.descripcion = clave.isEmpty() ? descripcion : clave + u" - "_s + descripcion;
        // Fractions are dropped line by line: quantities 2, 1.5 and 0.5 count as 2 + 1 + 0 = 3
        // pieces.
        piezas += qint64(std::trunc(linea.cantidad));
        lineas.append(linea);
    }

    const QColor gris = Pdf::Rollo::kGris;
    const auto estilo = [](double puntos, bool negrita = false, Qt::Alignment alineacion = Qt::AlignHCenter) {
        Estilo e;
        e.puntos = puntos;
        e.negrita = negrita;
        e.alineacion = alineacion;
        return e;
    };
    const Estilo normal7 = estilo(7);
    const Estilo negrita7 = estilo(7, true);

    const auto doc = Pdf::Rollo::pagina(papel80);
    // Refers to the document that `doc` holds, so `doc` has to stay in scope until pdf() has
    // returned.
    Pdf::Documento &d = *doc;

    if (const QImage imagen = logo(configuracion); !imagen.isNull()) {
        d.imagen(imagen, 44, 44);
        d.espacio(3);
    }
    d.texto(texto(configuracion, u"nombre_negocio"_s, u"Ravelto"_s).toUpper(), estilo(10, true));
    if (const QString rfc = texto(configuracion, u"rfc"_s); !rfc.isEmpty())
        d.texto(u"RFC: "_s + rfc, normal7);
    if (const QString direccion = texto(configuracion, u"direccion"_s); !direccion.isEmpty())
        d.texto(direccion, normal7);
    if (const QString telefono = texto(configuracion, u"telefono"_s); !telefono.isEmpty())
        d.texto(u"Tel: "_s + telefono, normal7);
    d.reglaDiscontinua(3, 3);

    d.texto(u"TICKET DE VENTA"_s, estilo(9, true));
    d.texto(u"Folio: "_s + folio, estilo(8, true));
    d.texto(u"Fecha: "_s + fechaTicket(venta), normal7);
    if (const QString orden = folioOrden(venta); !orden.isEmpty()) {
        d.espacio(2);
        d.cajaTexto(u"Orden de Servicio: "_s + orden, negrita7, QMarginsF(4, 1, 4, 1), 0.5);
    } else if (const QString cotizacion = texto(venta, u"cotizacion_folio"_s); !cotizacion.isEmpty()) {
        d.espacio(2);
        d.cajaTexto(u"Cotización: "_s + cotizacion, negrita7, QMarginsF(4, 1, 4, 1), 0.5);
    }
    // A customer called exactly "Mostrador" is left out here, while the ESC/POS ticket prints any
    // name that is not empty.
    if (const QString cliente = texto(venta, u"cliente_nombre"_s); !cliente.isEmpty() && cliente != u"Mostrador"_s) {
        d.espacio(2);
        d.texto(u"Cliente: "_s + cliente, normal7);
    }
    d.reglaDiscontinua(3, 3);

    d.fila({{u"DESCRIPCIÓN"_s, 5, estilo(7, true, Qt::AlignLeft)},
            {u"CANT"_s, 2, estilo(7, true, Qt::AlignHCenter)},
            {u"TOTAL"_s, 3, estilo(7, true, Qt::AlignRight)}});
    d.reglaPunteada(2, 2);

    Estilo detalle = estilo(6, false, Qt::AlignLeft);
    detalle.color = gris;
    for (const Linea &linea : lineas) {
        d.espacio(1.5);
        d.fila({{linea.descripcion, 5, estilo(7, false, Qt::AlignLeft)},
                {cantidadPdf(linea.cantidad, 1), 2, estilo(7, false, Qt::AlignHCenter)},
                {FormatoMx::moneda(linea.importe), 3, estilo(7, true, Qt::AlignRight)}});
        // Only above 1: a quantity of 1.5 gets the line with quantity and unit price, 1 and 0.5 do
        // not. It shows the quantity in full where the column above rounds to one decimal.
        if (linea.cantidad > 1)
            d.texto(u"("_s + cantidadPdf(linea.cantidad, -1) + u" x "_s + FormatoMx::moneda(linea.precio) + u")"_s,
                    detalle, 4);
        d.espacio(1.5);
    }
    d.reglaDiscontinua(3, 3);

    d.filaExtremos(u"Total Artículos:"_s, normal7, QString::number(piezas), negrita7);
    if (descuento > 0) {
        d.filaExtremos(u"Subtotal:"_s, normal7, FormatoMx::moneda(subtotal), normal7);
        const QString etiqueta =
            porcentaje > 0 ? u"Descuento ("_s + porcentajeTexto(porcentaje) + u"%):"_s : u"Descuento:"_s;
        d.filaExtremos(etiqueta, normal7, u"-"_s + FormatoMx::moneda(descuento), normal7);
    }
    d.espacio(2);
    d.filaExtremos(u"TOTAL A PAGAR:"_s, estilo(10, true), FormatoMx::moneda(total), estilo(11, true));
    if (anticipo > 0) {
        d.espacio(2);
        d.filaExtremos(u"Anticipo / Abonos Previos:"_s, normal7, u"-"_s + FormatoMx::moneda(anticipo), negrita7);
        d.filaExtremos(u"SALDO LIQUIDADO:"_s, estilo(8, true), FormatoMx::moneda(saldoTrasAnticipo(total, anticipo)),
                       estilo(9, true));
    }
    d.reglaPunteada(3, 3);

    d.filaExtremos(u"Forma de Pago:"_s, normal7, formaPago.toUpper(), negrita7);
    const QString pagoMinusculas = formaPago.toLower();
    // Compared in lower case, so "EFECTIVO" counts too. Both conditions are needed: a card sale
    // with a stored `recibido` shows neither row.
    if (pagoMinusculas == u"efectivo"_s && recibido > 0) {
        d.filaExtremos(u"Pagó con:"_s, normal7, FormatoMx::moneda(recibido), normal7);
        d.filaExtremos(u"Cambio:"_s, normal7, FormatoMx::moneda(cambio), estilo(8, true));
    }
    // The two letters match "Crédito" and "CREDITO" alike, because they stop before the vowel that
    // may carry an accent.
    if (pagoMinusculas.contains(u"cr"_s)) {
        d.espacio(4);
        // What follows is drawn inside this box until cerrarCaja(), so the two calls must stay
        // paired.
        d.abrirCaja(3, 0.5);
        d.texto(u"PAGARÉ - VENTA A CRÉDITO"_s, estilo(6.5, true));
        d.espacio(2);
        // What is owed: a charged order's deposit was paid already.
        d.texto(u"Debo y pagaré incondicionalmente a la orden de este establecimiento la cantidad de "_s +
                    FormatoMx::moneda(saldoTrasAnticipo(total, anticipo)) + u" a su vencimiento."_s,
                estilo(5.5));
        // Leaves room to sign above the line drawn next.
        d.espacio(14);
        d.linea(80, 0.5);
        d.espacio(1);
        d.texto(u"Firma de Conformidad"_s, estilo(5.5));
        d.cerrarCaja();
    }
    d.reglaDiscontinua(4, 4);

    // A copy, so the italics do not spread to the other uses of `normal7`.
    Estilo cierre = normal7;
    cierre.cursiva = true;
    d.texto(texto(configuracion, u"mensaje_ticket"_s, u"¡Gracias por su compra!"_s), cierre);
    d.espacio(2);
    Estilo pie = estilo(6);
    pie.color = gris;
    d.texto(u"Ravelto · Punto de Venta y Taller"_s, pie);
    d.espacio(5);
    // Encodes the same folio that is printed under it, so it can be typed when the code does not
    // scan. The width is three quarters of the page and so follows the paper size.
    d.codigo128(folio, 0.75 * d.anchoPagina(), 24);
    d.espacio(2);
    d.texto(folio, pie);
    d.espacio(8);
    d.texto(u"*** GRACIAS POR SU PREFERENCIA ***"_s, estilo(6));
    return d.pdf(Pdf::nombreSeguro(u"Ticket_"_s + folio));
}

// The message carries the sale's own date: sent later from the history it must still say
// when the sale happened, so a date that cannot be read stops it instead of showing now.
QString fechaMensaje(const Row &venta)
{
    const QString fecha = FormatoMx::fechaHoraDeIso(texto(venta, u"fecha"_s));
    if (fecha.isEmpty())
        throw ErrorTicket(u"La fecha de la venta no se puede leer."_s);
    return fecha;
}

// A link folio that is missing or a null text means no quotation; an empty text still
// gives the line.
bool hayCotizacion(const QVariant &valor)
{
    if (ausente(valor))
        return false;
    // In Qt 6 a QVariant that holds a null QString is not itself null, so it gets past `ausente`
    // and needs this second test. A folio stored as a number counts as present.
    return valor.typeId() != QMetaType::QString || !valor.toString().isNull();
}

QString mensajeVenta(const Rows &items, const Row &venta, const Row &configuracion)
{
    const QString folio = texto(venta, u"folio"_s, u"Venta"_s);
    const double total = numero(venta, u"total"_s);
    const QString formaPago = texto(venta, u"forma_pago"_s, u"Efectivo"_s);
    const QString regla = QString(30, u'-');

    QString m;
    // WhatsApp shows text between asterisks in bold, so each pair has to close on its own line.
    m += u"\U0001F3CD\uFE0F *TICKET DE COMPRA - "_s + NombreNegocio::paraMensajes(u"Ravelto"_s, configuracion).toUpper() +
         u"*\n"_s;
    m += u"\U0001F4C4 *Folio:* "_s + folio + u'\n';
    m += u"\U0001F4C5 *Fecha:* "_s + fechaMensaje(venta) + u'\n';
    // The order goes before the quotation, as on the tickets. Unlike there, an empty quotation
    // folio still produces its line, through hayCotizacion.
    if (const QString orden = folioOrden(venta); !orden.isEmpty())
        m += u"\U0001F527 *Orden de Servicio:* "_s + orden + u'\n';
    else if (const QVariant cotizacion = venta.value(u"cotizacion_folio"_s); hayCotizacion(cotizacion))
        m += u"\U0001F4CB *Cotización:* "_s + cotizacion.toString() + u'\n';
    m += u"\U0001F4B3 *Forma de pago:* "_s + formaPago + u'\n';
    // The same test as for the PDF's promissory note, so this line and the note appear for the
    // same forms of payment.
    if (formaPago.toLower().contains(u"cr"_s))
        m += u"\U0001F4DD *Condición:* Venta a Crédito / Pagaré registrado\n"_s;
    m += regla + u'\n';
    m += u"*PRODUCTOS / SERVICIOS:*\n"_s;
    // The description goes out uncut and with its accents, without the printable-text step of the
    // thermal ticket. A missing amount shows as zero.
    for (const Row &item : items)
        m += u"\u2022 "_s + cantidadTexto(item.value(u"cantidad"_s)) + u" x "_s + texto(item, u"descripcion"_s) +
             u" = "_s + FormatoMx::moneda(numero(item, u"importe"_s)) + u'\n';
    m += regla + u'\n';
    m += u"\U0001F4B0 *TOTAL:* "_s + FormatoMx::moneda(total) + u'\n';
    // Below the item list the message gives only the total, the deposit and the balance; discount,
    // cash received and change are not in it.
    if (const double anticipo = anticipoDe(venta); anticipo > 0) {
        m += u"\U0001F9FE *Anticipo / Abonos Previos:* -"_s + FormatoMx::moneda(anticipo) + u'\n';
        m += u"\u2705 *Saldo liquidado:* "_s + FormatoMx::moneda(saldoTrasAnticipo(total, anticipo)) + u'\n';
    }
    m += u"\n¡Muchas gracias por su preferencia! \U0001F6E0\uFE0F\n"_s;
    return m;
}

} // namespace LecturaTicket

QByteArray TicketPrinterService::generateTicketEscPosBytes(const Row &configuracion, const Rows &items,
                                                           const Row &venta)
{
    // Settings and sale are both a Row, so swapping them would still compile. The settings come
    // first here and last in the other two methods.
    return LecturaTicket::ticketVenta(configuracion, items, venta);
}

QByteArray TicketPrinterService::generateTicketPdf(const Rows &items, const Row &venta,
                                                   const std::optional<Row> &config)
{
    // The database is read only when no settings are given; the print routes pass the row they
    // already hold. An ErrorTicket goes on to the caller, and those routes catch it in intentar.
    const Row configuracion = config ? *config : DatabaseHelper::instance().getConfiguracion();
    return LecturaTicket::ticketPdf(configuracion, items, venta);
}

QString TicketPrinterService::mensajeTicketWhatsApp(const Rows &items, const Row &venta, const Row &configuracion)
{
    // Works only with the settings passed in and has no fallback to the database. An unreadable
    // sale date or a bad figure reaches the caller as ErrorTicket.
    return LecturaTicket::mensajeVenta(items, venta, configuracion);
}
