#pragma once

#include "database/row.h"
#include "pdf/datos_documento.h"
#include "platform/platform_result.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QObject;

// The letter-size work order ("ORDEN DE TRABAJO") of a service order: the PDF, the print
// dialog, and what goes to the customer's WhatsApp with it. Maps in as the order lookups
// give them (the order with its customer and motorcycle, its lines with the product code).
class OrdenServicioPdfService {
public:
    // Pages headed by the shop of the settings row (`configuracion`, else the stored one),
    // each with "Página x de y"; the reception photos on a page of their own. Throws
    // Pdf::ErrorDocumento when a numeric field holds something else or the document cannot
    // be drawn.
    static QByteArray generatePdf(const Rows &detalles, const Row &orden,
                                  const std::optional<Row> &configuracion = std::nullopt);

    // The WhatsApp text that goes with the PDF.
    static QString mensajeWhatsApp(const Rows &detalles, const Row &orden,
                                   const std::optional<Row> &configuracion = std::nullopt);

    // "Orden_Trabajo_<folio>.pdf", file-safe: the print job's name and the shared file's.
    static QString nombreArchivo(const Row &orden);

    // Everything the WhatsApp document sender takes: customer, title
    // "Orden de Servicio · <folio>", message, PDF, file name.
    static DocumentoWhatsApp envioWhatsApp(const Rows &detalles, const Row &orden,
                                           const std::optional<Row> &configuracion = std::nullopt);

    // The PDF and its message to the customer's WhatsApp (the number asked for through
    // `pedir` when the stored one will not do). A failed rendering throws here, before
    // anything is sent; how the sending ended reaches `alTerminar` while `contexto` lives.
    static void compartirPorWhatsApp(QObject *contexto, const Rows &detalles, const Row &orden,
                                     const PedirTelefono &pedir, std::function<void(const EnvioWhatsApp &)> alTerminar);

    // Renders the PDF (a failure throws here, before any dialog) and opens the print
    // dialog; `impreso` holds false when the user cancelled it, and is a failed result
    // when the dialog could not open.
    static void imprimirOVisualizar(QObject *context, const Rows &detalles, const Row &orden,
                                    std::function<void(PlatformResult<bool> impreso)> done);
};
