/*
 * Turns one sale into a WhatsApp document: message text, ticket PDF, recipient, title and file
 * name, all handed over in a single call to the helper that does the sending and reports through
 * the callback.
 */
#include "features/tienda_pos/services/ticket_printer_service.h"

#include "database/database_helper.h"

using namespace Qt::Literals::StringLiterals;

void TicketPrinterService::compartirTicketWhatsApp(QObject *contexto, const Rows &items,
                                                   const std::optional<QString> &telefono, const Row &venta,
                                                   const PedirTelefono &pedir,
                                                   std::function<void(const EnvioWhatsApp &)> alTerminar)
{
    // A sale with a null or absent folio goes out as "Venta", giving the file name
    // "Ticket_Venta.pdf".
    const QVariant valorFolio = venta.value(u"folio"_s);
    const QString folio = valorFolio.isNull() ? u"Venta"_s : valorFolio.toString();
    DocumentoWhatsApp documento;
    // One read of the settings: the message and the PDF name the same shop.
    const Row configuracion = DatabaseHelper::instance().getConfiguracion();
    // Both builders can throw, so they run before the send: an exception leaves here with nothing
    // sent and `alTerminar` not called.
    documento.mensaje = mensajeTicketWhatsApp(items, venta, configuracion);
    documento.pdf = generateTicketPdf(items, venta, configuracion);
    const QVariant id = venta.value(u"cliente_id"_s);
    // Text that is not a number converts to 0, so it is skipped just like a zero or negative id.
    if (!id.isNull() && id.toLongLong() > 0)
        documento.destinatario.clienteId = id.toLongLong();
    const QVariant nombre = venta.value(u"cliente_nombre"_s);
    if (!nombre.isNull())
        documento.destinatario.clienteNombre = nombre.toString();
    documento.destinatario.titulo = u"Ticket de Venta · "_s + folio;
    documento.nombreArchivo = u"Ticket_"_s + folio + u".pdf"_s;
    documento.telefono = telefono;
    WhatsAppHelper::enviarDocumentoWhatsApp(contexto, documento, pedir, std::move(alTerminar));
}
