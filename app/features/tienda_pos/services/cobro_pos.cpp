/*
 * Holds the state of one charge: amounts stay in cents while the field keeps its own text, and
 * both change together whichever way the cash is entered. Choosing a method may overwrite both,
 * typed text goes through leer, and pago decides by method again when it builds what the sale
 * takes.
 */
#include "features/tienda_pos/services/cobro_pos.h"

#include "utils/dinero.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {
// Far above any cash handed over; keeps the cents within range.
constexpr double kMaximoPesos = 1e9;
} // namespace

// An untouched sheet starts with the exact total received, so it is not short. m_recibido and
// m_campo read m_total, which must stay declared before them.
CobroPos::CobroPos(qint64 totalCentavos, bool clienteRegistrado)
    : m_total(qMax<qint64>(0, totalCentavos)), m_clienteRegistrado(clienteRegistrado), m_recibido(m_total),
      m_campo(textoMonto(m_total))
{
}

void CobroPos::elegir(FormaPago forma)
{
    m_forma = forma;
    switch (forma) {
    // Nothing is restored here: cash chosen after credit starts from 0 received and, for a total
    // above 0, stays short until an amount is entered.
    case FormaPago::Efectivo:
        break;
    case FormaPago::Tarjeta:
    case FormaPago::Transferencia:
        m_recibido = m_total;
        m_campo = QString::number(Dinero::aPesos(m_total), 'f', 2);
        break;
    case FormaPago::Credito:
        m_recibido = 0;
        m_campo = u"0.00"_s;
        break;
    }
}

std::optional<double> CobroPos::leer(const QString &texto)
{
    bool ok = false;
    // QString::toDouble reads the C locale only: "150,5" is no number.
    const double valor = texto.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(valor) || valor < 0 || valor > kMaximoPesos)
        return std::nullopt;
    return valor;
}

void CobroPos::escribir(const QString &texto)
{
    m_campo = texto;
    m_recibido = Dinero::aCentavos(leer(texto).value_or(0.0));
}

void CobroPos::montoRapido(qint64 centavos)
{
    m_recibido = qMax<qint64>(0, centavos);
    m_campo = textoMonto(m_recibido);
}

PagoVenta CobroPos::pago() const
{
    PagoVenta pago;
    pago.forma = m_forma;
    switch (m_forma) {
    case FormaPago::Efectivo:
        pago.recibido = Dinero::aPesos(m_recibido);
        break;
    case FormaPago::Tarjeta:
    case FormaPago::Transferencia:
        pago.recibido = Dinero::aPesos(m_total);
        break;
    case FormaPago::Credito:
        pago.recibido = 0.0;
        break;
    }
    return pago;
}

qint64 CobroPos::cambioEntregadoCentavos() const
{
    return m_forma == FormaPago::Efectivo ? cambioCentavos() : 0;
}

QString CobroPos::textoMonto(qint64 centavos)
{
    // Whole pesos read as the bill handed over; any cents are shown, never rounded away.
    if (centavos % 100 == 0)
        return QString::number(centavos / 100);
    return QString::number(Dinero::aPesos(centavos), 'f', 2);
}
