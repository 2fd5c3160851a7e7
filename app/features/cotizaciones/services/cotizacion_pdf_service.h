#pragma once

#include "database/row.h"
#include "pdf/datos_documento.h"
#include "platform/platform_result.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QObject;

// The customer's letter-size copy of a quote: the PDF, the print dialog, and what goes to
// the customer's WhatsApp with it. Maps in as the quote lookups give them.
class CotizacionPdfService {
public:
    // The quote on US-letter pages, headed by the shop of the settings row (`configuracion`,
    // else the stored one). Throws Pdf::ErrorDocumento when a numeric field holds something
    // else or the document cannot be drawn.
    static QByteArray generatePdf(const Row &cotizacion, const Rows &detalles,
                                  const std::optional<Row> &configuracion = std::nullopt);

    // The WhatsApp text that goes with the PDF.
    static QString mensajeWhatsApp(const Row &cotizacion, const Rows &detalles,
                                   const std::optional<Row> &configuracion = std::nullopt);

    // The print job's name: the folio (or "Cotizacion") and ".pdf", file-safe.
    static QString nombreTrabajo(const Row &cotizacion);

    // Everything the WhatsApp document sender takes: customer, title "Cotización · <folio>",
    // message, PDF, file name "Cotizacion_<folio>.pdf".
    static DocumentoWhatsApp envioWhatsApp(const Row &cotizacion, const Rows &detalles,
                                           const std::optional<Row> &configuracion = std::nullopt);

    // Renders the PDF (a failure throws here, before any dialog) and opens the print
    // dialog; `impreso` holds false when the user cancelled it, and is a failed result
    // when the dialog could not open.
    static void imprimirOVisualizar(QObject *context, const Row &cotizacion, const Rows &detalles,
                                    std::function<void(PlatformResult<bool> impreso)> done);

    // The PDF and its message to the customer's WhatsApp (the number asked for through
    // `pedir` when the stored one will not do). A failed rendering throws here, before
    // anything is sent; how the sending ended reaches `alTerminar` while `contexto` lives.
    static void compartirPorWhatsApp(QObject *contexto, const Row &cotizacion, const Rows &detalles,
                                     const PedirTelefono &pedir, std::function<void(const EnvioWhatsApp &)> alTerminar);
};
