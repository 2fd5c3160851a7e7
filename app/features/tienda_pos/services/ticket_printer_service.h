#pragma once

#include "database/row.h"

#include <QByteArray>

// The sale ticket service. Here: the ESC/POS sale ticket, built from the ticket maps
// (settings map, item maps, sale map) for a 58 or 80 mm roll.
class TicketPrinterService {
public:
    // The byte stream of the sale ticket. Throws EscPos::ErrorTicket when a numeric key
    // holds text (or is not a finite number) or the paper width is not a number.
    static QByteArray generateTicketEscPosBytes(const Row &configuracion, const Rows &items, const Row &venta);
};
