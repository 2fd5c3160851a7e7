#pragma once

#include "database/row.h"
#include "platform/bluetooth_printer_client.h"
#include "platform/printing_client.h"
#include "utils/whatsapp_helper.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// How a print ended. A print dialog the user cancelled is not a print.
struct ResultadoImpresion {
    enum class Estado { Impreso, Cancelado, Fallido };
    enum class Ruta { Ninguna, Bluetooth, Directa, Dialogo };

    Estado estado = Estado::Fallido;
    Ruta ruta = Ruta::Ninguna;
    QString mensaje; // the sentence for the user; empty when there is nothing to tell

    bool impreso() const { return estado == Estado::Impreso; }
};
using AlImprimir = std::function<void(const ResultadoImpresion &)>;

// The sale ticket service: the ESC/POS sale ticket and the roll-width ticket PDF, built
// from the ticket maps (settings map, item maps, sale map) for a 58 or 80 mm roll, the
// sale's WhatsApp message, and the routes a ticket takes to paper.
//
// The printing operations are asynchronous. Each print runs on its own lifetime object, so
// a screen closed meanwhile does not stop the ticket; the result reaches `contexto` only
// while it lives (a null context always gets it), maybe before the call returns.
class TicketPrinterService {
public:
    // By the printer settings (read from the settings row without `config`): ESC/POS to the
    // paired Bluetooth printer, else the PDF straight to a system printer, else the print
    // dialog. A build failure ends it at once, no other route tried.
    static void imprimirTicket(QObject *contexto, const Rows &items, const Row &venta, const std::optional<Row> &config,
                               AlImprimir alTerminar);

    // A fixed sample sale through the printer the (unsaved) settings describe. Type "usb"
    // prints directly; "sistema" always goes through the dialog.
    static void imprimirTicketPrueba(QObject *contexto, const Row &config, AlImprimir alTerminar);
    static Row ventaDePrueba();
    static Rows itemsDePrueba();

    // The bytes to the Bluetooth printer at `direccion`; false when it could not connect or
    // write. A link connected to another printer is disconnected first: bytes never go to
    // a printer that is not the one asked for.
    static void imprimirTicketBluetooth(QObject *vida, const QByteArray &bytes, const QString &direccion,
                                        std::function<void(bool)> alTerminar);
    // The PDF straight on the system printer the rules choose for `nombre`; false with no
    // printer or when the system refused the job.
    static void imprimirTicketUsb(QObject *vida, const QString &nombre, const QString &trabajo, const QByteArray &pdf,
                                  std::function<void(bool)> alTerminar);
    // The choice rules: exact name or id, then containment either way (ignoring case);
    // else the first printer whose name holds a receipt keyword or that is the default;
    // else the default, else the first. Nothing only for an empty list.
    static std::optional<SystemPrinter> elegirImpresora(const QList<SystemPrinter> &impresoras, const QString &nombre);

    // Paired devices, names and addresses trimmed (a blank name as "Impresora Bluetooth");
    // empty on failure, whose reason then stands in ultimoErrorBluetooth().
    static void obtenerDispositivosBluetoothVinculados(QObject *vida,
                                                       std::function<void(QList<BluetoothDevice>)> alTerminar);
    static void obtenerImpresorasDisponibles(QObject *vida, std::function<void(QList<SystemPrinter>)> alTerminar);
    static QString ultimoErrorBluetooth();
    static bool permisoBluetoothDenegado();
    // The desktop needs no run-time permission: clears the denied flag and grants.
    static bool solicitarPermisosBluetooth();
    // The system's settings page of the program; a failure is only logged.
    static void abrirAjustesApp(QObject *vida);

    // The byte stream of the sale ticket. Throws EscPos::ErrorTicket when a numeric key
    // holds text (or is not a finite number) or the paper width is not a number.
    static QByteArray generateTicketEscPosBytes(const Row &configuracion, const Rows &items, const Row &venta);

    // The sale ticket as a one-page PDF as wide as the roll's printable width (70 mm on
    // 80 mm paper, else 48 mm) and as long as its content. Without `config` the settings row
    // is read. Throws EscPos::ErrorTicket as above, Pdf::ErrorDocumento when the document
    // cannot be drawn (its font missing, a folio the barcode cannot hold).
    static QByteArray generateTicketPdf(const Rows &items, const Row &venta,
                                        const std::optional<Row> &config = std::nullopt);

    // The WhatsApp text that goes with a sale's ticket, dated with the sale's own `fecha`,
    // naming the shop as the settings map does. Throws EscPos::ErrorTicket when that date
    // cannot be read or a numeric key holds text.
    static QString mensajeTicketWhatsApp(const Rows &items, const Row &venta, const Row &configuracion);

    // The sale's message and ticket PDF (settings read from the row) to the customer's
    // WhatsApp through the one sending of documents. Throws as the message and the PDF do,
    // before anything is sent.
    static void compartirTicketWhatsApp(QObject *contexto, const Rows &items, const std::optional<QString> &telefono,
                                        const Row &venta, const PedirTelefono &pedir,
                                        std::function<void(const EnvioWhatsApp &)> alTerminar);
    // --- Work-order payment receipt (roll PDF only: never ESC/POS, never Bluetooth) ---

    // The receipt of one order payment on the roll page; without `config` the settings row
    // is read. A balance left of 0 or less makes it a settlement receipt. Throws
    // Pdf::ErrorDocumento when a numeric key holds something else or it cannot be drawn.
    static QByteArray generateAbonoTicketPdf(const Row &abono, const Row &orden,
                                             const std::optional<Row> &config = std::nullopt);
    // The WhatsApp text of the payment, dated now; its balances are the receipt's own.
    static QString mensajeAbonoWhatsApp(const Row &abono, const Row &orden);
    // Straight to a system printer, else the print dialog (a cancel is not a print).
    static void imprimirTicketAbono(QObject *contexto, const Row &abono, const std::optional<Row> &config,
                                    const Row &orden, AlImprimir alTerminar);
    // The message and the receipt (settings read from the row) to the customer's WhatsApp
    // through the one sending of documents; `telefono` absent: the order's customer phone.
    // Throws as the message and the PDF do, before anything is sent.
    static void compartirTicketAbonoWhatsApp(QObject *contexto, const Row &abono, const Row &orden,
                                             const std::optional<QString> &telefono, const PedirTelefono &pedir,
                                             std::function<void(const EnvioWhatsApp &)> alTerminar);

    // --- Commission report and a collaborator's message ---

    // "carta": US-letter pages (tables cut between rows, their header row repeated,
    // "Página x de y"); "80mm" a 70 mm roll; anything else a 48 mm roll. Without
    // `config` the settings row is read. Throws Pdf::ErrorDocumento when a numeric field
    // holds something else or the document cannot be drawn.
    static QByteArray generateReporteComisionesPdf(const std::optional<Row> &config, const QVariantMap &reporte,
                                                   const QString &formato);
    // Renders (a failure throws here, before any dialog) and opens the print dialog.
    static void imprimirReporteComisiones(QObject *contexto, const std::optional<Row> &config,
                                          const QVariantMap &reporte, const QString &formato,
                                          AlImprimir alTerminar);
    // The settlement text of one collaborator row; `desde`/`hasta` as the caller shows them.
    static QString mensajeComisionEmpleado(const Row &colaborador, const QString &desde, const QString &hasta);
    // The message to the collaborator's WhatsApp chat when the row has a phone and the link
    // opens, else to the share sheet (subject "Comisiones de <name>"). No PDF goes with it.
    static void compartirComisionEmpleadoWhatsApp(QObject *contexto, const Row &colaborador, const QString &desde,
                                                  const QString &hasta,
                                                  std::function<void(const EnvioWhatsApp &)> alTerminar);

    // --- Quote roll ticket (print dialog only) ---

    // The quote on one roll page; without `config` the settings row is read. Throws
    // Pdf::ErrorDocumento when a numeric field holds something else.
    static QByteArray generateTicketCotizacionPdf(const Row &cotizacion, const Rows &detalles,
                                                  const std::optional<Row> &config = std::nullopt);
    // Renders (a failure throws here, before any dialog) and opens the print dialog under
    // "Ticket_Cotizacion_<folio>.pdf".
    static void imprimirTicketCotizacion(QObject *contexto, const Row &cotizacion, const Rows &detalles,
                                         AlImprimir alTerminar);
};
