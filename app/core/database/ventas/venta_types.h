#pragma once

#include "database/db_error.h"

#include <QList>
#include <QString>

// A business refusal of the sale: nothing was written, and the message is the sentence
// the cashier sees.
class RechazoVenta : public Rechazo {
public:
    using Rechazo::Rechazo;
};

// One line of the cart as the sale stores it.
struct LineaVenta {
    qint64 productoId = 0; // below 1: a line without a catalogue product
    QString clave;
    QString descripcion;
    double cantidad = 1.0;
    double precioUnitario = 0.0;
    bool esServicio = false;
    // A part of the linked service order that the order already took out of stock.
    bool stockTomadoPorOrden = false;
};

enum class FormaPago { Efectivo, Tarjeta, Transferencia, Credito };

// The method as the sale row stores it: "Efectivo", "Tarjeta", "Transferencia", "Crédito".
QString textoFormaPago(FormaPago forma);

struct PagoVenta {
    FormaPago forma = FormaPago::Efectivo;
    // The cash handed over; read only for "Efectivo" (the other methods receive the
    // total, or nothing on credit). The change is worked out by the store.
    double recibido = 0.0;
};

struct ClienteVenta {
    qint64 id = 0; // below 1: the counter public
    QString nombre;
};

// What the sale is linked to: nothing, a quote (its state becomes "Convertida") or a
// service order handed over to be charged (the sale settles its balance).
struct VinculoVenta {
    enum class Tipo { Ninguno, Cotizacion, Orden };
    Tipo tipo = Tipo::Ninguno;
    qint64 id = 0;
    QString folio;

    static VinculoVenta cotizacion(qint64 id, const QString &folio) { return {Tipo::Cotizacion, id, folio}; }
    static VinculoVenta orden(qint64 id, const QString &folio) { return {Tipo::Orden, id, folio}; }
};

struct NuevaVenta {
    QList<LineaVenta> lineas;
    PagoVenta pago;
    ClienteVenta cliente;
    QString tipoPrecio = QStringLiteral("precio1");
    double porcentajeDescuento = 0.0;
    VinculoVenta vinculo;
};

// The amounts of a sale, in cents. `anticipo` is what was paid on a linked service order
// before the sale; the total never goes below 0.
struct TotalesVenta {
    qint64 subtotal = 0;
    qint64 descuento = 0;
    qint64 anticipo = 0;
    qint64 total = 0;
    double articulos = 0.0; // pieces, the quantities added up

    double subtotalPesos() const;
    double descuentoPesos() const;
    double anticipoPesos() const;
    double totalPesos() const;
};

// What a linked service order is charged when handed over: its pending balance, and what
// was paid on it before (its total less that balance), in cents.
struct CobroOrden {
    QString folio;
    qint64 saldo = 0;
    qint64 anticipo = 0;
};

// The stored sale.
struct VentaRegistrada {
    qint64 id = 0;
    QString folio;
    QString fecha; // the sale time, as every date column of the sale holds it
    TotalesVenta totales;
    FormaPago forma = FormaPago::Efectivo;
    double recibido = 0.0;
    double cambio = 0.0;
    qint64 creditoId = 0;      // the account a credit sale opened
    double saldoCliente = 0.0; // the customer's balance after a credit sale
    qint64 abonoOrdenId = 0;   // the payment recorded on a settled service order
};
