#pragma once

#include "database/row.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The sale ticket service. Here: the ESC/POS sale ticket and the roll-width ticket PDF,
// built from the ticket maps (settings map, item maps, sale map) for a 58 or 80 mm roll,
// and the sale's WhatsApp message.
class TicketPrinterService {
public:
    // The byte stream of the sale ticket. Throws EscPos::ErrorTicket when a numeric key
    // holds text (or is not a finite number) or the paper width is not a number.
    static QByteArray generateTicketEscPosBytes(const Row &configuracion, const Rows &items, const Row &venta);

    // The sale ticket as a one-page PDF as wide as the roll's printable width (70 mm on
    // 80 mm paper, else 48 mm) and as long as its content. Without `config` the settings row
    // is read. Throws EscPos::ErrorTicket as above, Pdf::ErrorDocumento when the document
    // cannot be drawn (its font missing, a folio the barcode cannot hold).
    static QByteArray generateTicketPdf(const Rows &items, const Row &venta,
                                        const std::optional<Row> &config = std::nullopt);

    // The WhatsApp text that goes with a sale's ticket, dated with the sale's own `fecha`.
    // Throws EscPos::ErrorTicket when that date cannot be read or a numeric key holds text.
    static QString mensajeTicketWhatsApp(const Rows &items, const Row &venta);
};
