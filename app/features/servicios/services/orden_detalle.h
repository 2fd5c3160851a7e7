#pragma once

#include "database/row.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the order detail shows and writes, decided without widgets: which banners, actions
// and phases an order's state allows, its balance, the line maps the live additions write,
// the receipts of its payment history, the call link and the WhatsApp texts.
namespace OrdenDetalle {

// The order's balance: `saldo_pendiente` when the row holds one, else total − anticipo
// (not floored), in cents. The card, the bottom bar, the phases and the payment dialog
// all use this one rule.
double saldo(const Row &orden);
// What is still to collect: the balance, but nothing on a cancelled order, whatever balance
// its row kept (the money card and the customer messages).
double saldoPorCobrar(const Row &orden);

// The payment dialog's first amount: the balance as "1500.00", "0.00" when nothing is owed.
QString montoPropuesto(const Row &orden);

enum class Boton { Refaccion, Abonar, ACredito, Entregar };

// The page of an order by its state and balance.
struct Vista {
    QString estado; // as compared: trimmed, lower case; "recepcion" when missing
    bool cancelada = false;
    bool entregada = false;
    bool bannerCancelada = false;
    bool bannerProveedor = false;
    bool editable = false;        // edit and cancel actions in the app bar
    bool lineasEditables = false; // add and delete buttons of the lines
    QList<Boton> botones;         // the bottom bar; empty: the closed strip instead
    QString franja;               // the closed strip's text; empty when there are buttons
    double saldo = 0;
};
Vista vista(const Row &orden);

// Status names, phase labels and colours.
QString nombreEstado(const QString &estado);
QString etiquetaFase(const QString &fase);
QColor colorEstado(const QString &estado);
// True when both are phases and `fase` comes before `actual`.
bool esFasePasada(const QString &actual, const QString &fase);

// The entries of the status menu: the phases the order may move to, then "cancelado" when
// it may be cancelled (the store refuses the rest).
QStringList opcionesMenuEstado(const QString &estado);
// Whether a phase chip may be tapped.
bool faseSeleccionable(const QString &estado, const QString &fase);

// The two line lists, each in the order of the rows.
Rows refacciones(const Rows &partidas);
Rows servicios(const Rows &partidas);

// "2", "1.5": whole quantities without decimals.
QString cantidadTexto(double cantidad);
// "2 x $100.00 = $200.00".
QString importeTexto(const Row &partida);
double importe(const Row &partida);
// The chips of a part line, in order.
QStringList chipsRefaccion(const Row &partida);

// The line maps of the four additions.
Row lineaDeBuscador(const Row &item, double cantidad, double precio);
bool esDeProveedor(const Row &item);
Row lineaExterna(const QString &descripcion, double cantidad, double precio, double costo, const QString &proveedor);
Row lineaManoObra(const QString &descripcion, double monto);

// The receipts of the payment history without payment rows.
Row reciboAnticipo(const Row &orden);
Row reciboLiquidacion(const Row &orden);
// The receipt "Imprimir Liquidación" prints: the last payment, else the settlement receipt.
Row reciboLiquidacionDe(const Row &orden, const Rows &abonos);

// Automatic printing of receipts: on when `auto_imprimir` is 1, true or absent.
bool autoImprimir(const Row &config);
int anchoTicket(const Row &config);

// What the receipt dialog shows of a recorded payment.
struct Comprobante {
    bool liquidado = true;
    QString titulo;
    QString folio; // "Comprobante: …"
    QString orden; // "Orden de Servicio: …"
    QString monto;
    QString metodo; // upper case
    QString rotuloEstado;
    QString valorEstado;
    QString impresora; // "Impresora térmica configurada: 58 mm"
};
Comprobante comprobante(const Row &abono, const Row &config, const Row &orden);

// "tel:" and the phone's digits, a leading "+" kept; none when the phone has no digit.
std::optional<QString> enlaceLlamada(const QString &telefono);

// The status message and the ready notice to the customer.
QString mensajeEstado(const Row &orden);
QString mensajeMotoLista(const Row &orden);

} // namespace OrdenDetalle
