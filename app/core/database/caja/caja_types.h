#pragma once

#include "database/db_error.h"

#include <QString>
#include <QVariant>

// A business refusal of the cash, credit and commission operations: nothing was written,
// and the message is the one the screen shows.
class RechazoCaja : public Rechazo {
public:
    using Rechazo::Rechazo;
};

// How money taken in (a sale, a workshop or credit payment) reached the shop.
enum class MetodoPago { Efectivo, Tarjeta, Transferencia, Credito };

// The one reading of a payment method text for every summary: "tarjeta" is card, else
// "transf" is transfer, else "créd"/"cred" is credit (no money came in), else cash; any
// letter case, a missing text reads as cash.
MetodoPago clasificarMetodoPago(const QVariant &metodo);

// A cash movement (or a withdrawal being checked) is in cash when its form says
// "efectivo"; a missing form reads as cash.
bool esFormaEfectivo(const QVariant &forma);

// The refusal of a cut over an empty shift. Screens tell it from other refusals by its
// type (the shift is already closed: nothing to report as an error).
class TurnoYaCerrado : public RechazoCaja {
public:
    TurnoYaCerrado()
        : RechazoCaja(QStringLiteral("El turno actual ya se encuentra cerrado y no existen operaciones pendientes."))
    {
    }
};
