#include "features/tienda_pos/services/ticket_printer_service.h"

#include "escpos/escpos.h"
#include "utils/clock.h"
#include "utils/formato_mx.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;
using EscPos::Alineacion;
using EscPos::Columna;
using EscPos::ErrorTicket;
using EscPos::Estilo;

// Named, so the unity build keeps these apart from other files' readers.
namespace LecturaTicket {

bool ausente(const QVariant &valor)
{
    return !valor.isValid() || valor.isNull();
}

bool esNumero(const QVariant &valor)
{
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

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
    if (ausente(valor))
        return u"1"_s;
    if (!esNumero(valor))
        return valor.toString();
    if (esEntero(valor))
        return QString::number(valor.toLongLong());
    const double real = valor.toDouble();
    if (!std::isfinite(real))
        throw ErrorTicket(u"El dato \u201Ccantidad\u201D del ticket no es un número."_s);
    return real == std::trunc(real) ? QString::number(qint64(real)) : QString::number(real, 'g', 15);
}

QString porcentajeTexto(double porcentaje)
{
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
    return std::trunc(ancho) == 80.0;
}

QString fechaTicket(const Row &venta)
{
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

    const double total = numero(venta, u"total"_s);
    const double subtotal = numero(venta, u"subtotal"_s, total);
    const double descuento = numero(venta, u"descuento"_s);
    const double porcentaje = numero(venta, u"porcentaje_descuento"_s);
    const double recibido = numero(venta, u"recibido"_s);
    const double cambio = numero(venta, u"cambio"_s);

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
    if (const QString cotizacion = texto(venta, u"cotizacion_folio"_s); !cotizacion.isEmpty())
        ticket.texto(u"Cotizacion: "_s + cotizacion, normal);
    if (const QString cliente = texto(venta, u"cliente_nombre"_s); !cliente.isEmpty())
        ticket.texto(u"Cliente: "_s + cliente, normal);
    ticket.texto(u"Pago: "_s + texto(venta, u"forma_pago"_s, u"Efectivo"_s), normal);
    ticket.regla();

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
        const QString etiqueta =
            porcentaje > 0 ? u"Descto ("_s + porcentajeTexto(porcentaje) + u"%):"_s : u"Descuento:"_s;
        ticket.fila({{etiqueta, 6, normal}, {u"-"_s + FormatoMx::moneda(descuento), 6, derecha}});
    }
    ticket.fila({{u"TOTAL:"_s, 6, negrita}, {FormatoMx::moneda(total), 6, negritaDerecha}});
    if (recibido > 0) {
        ticket.fila({{u"Recibido:"_s, 6, normal}, {FormatoMx::moneda(recibido), 6, derecha}});
        ticket.fila({{u"Cambio:"_s, 6, normal}, {FormatoMx::moneda(cambio), 6, derecha}});
    }
    ticket.regla();

    ticket.texto(texto(configuracion, u"mensaje_ticket"_s, u"¡Gracias por su preferencia!"_s), centrado);
    ticket.avance(3);
    ticket.corte();
    return ticket.bytes();
}

} // namespace LecturaTicket

QByteArray TicketPrinterService::generateTicketEscPosBytes(const Row &configuracion, const Rows &items,
                                                           const Row &venta)
{
    return LecturaTicket::ticketVenta(configuracion, items, venta);
}
