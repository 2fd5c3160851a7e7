#pragma once

#include "database/db_error.h"

// A business refusal of the service-order and quote operations: a payment that is not
// above 0 or exceeds the balance, the cancellation of a delivered order, the conversion
// of a quote already converted. Nothing was written. It is a DbError so that a screen
// reports it like any other failure of the data store, with its Spanish message.
class RechazoOrden : public Rechazo {
public:
    using Rechazo::Rechazo;
};
