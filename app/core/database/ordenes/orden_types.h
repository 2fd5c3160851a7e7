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

// What a cancellation does with the money an order holds (its `anticipo`: the deposit and
// every later payment). Given back, one cash withdrawal of it goes into the open shift;
// kept, the order's notes say so. An order that holds nothing ignores it.
enum class AnticipoAlCancelar { Conservar, Devolver };
