#pragma once

#include "database/ventas/venta_types.h"

#include <QString>

// One opening of the payment sheet without its widgets: the method, the cash handed over
// with its field's text, the change, and whether the sale may be confirmed. Amounts are
// compared in cents.
class CobroPos {
public:
    // `total` as the cart shows it; `clienteRegistrado` when the sale has a customer of
    // the directory (credit needs one).
    CobroPos(qint64 totalCentavos, bool clienteRegistrado);

    FormaPago forma() const { return m_forma; }
    // Cash keeps what was received; card and transfer receive the total; credit nothing.
    void elegir(FormaPago forma);
    // The cash field's text as typed: a number with a point; anything else counts as 0.
    void escribir(const QString &texto);
    // A quick amount ("Exacto", "$200", …): the field shows the amount itself, to the
    // cent, and so does the amount received.
    void montoRapido(qint64 centavos);

    QString textoCampo() const { return m_campo; }
    qint64 totalCentavos() const { return m_total; }
    qint64 recibidoCentavos() const { return m_recibido; }
    qint64 cambioCentavos() const { return m_recibido >= m_total ? m_recibido - m_total : 0; }
    qint64 faltanCentavos() const { return corto() ? m_total - m_recibido : 0; }
    bool corto() const { return m_forma == FormaPago::Efectivo && m_recibido < m_total; }
    bool faltaCliente() const { return m_forma == FormaPago::Credito && !m_clienteRegistrado; }
    bool bloqueado() const { return corto() || faltaCliente(); }

    // What the sale is handed: cash what was received (never below the total), card and
    // transfer the total, credit nothing; and the change it gives (cash only).
    PagoVenta pago() const;
    qint64 cambioEntregadoCentavos() const;

    // The field's text of an amount: "274.50" with its cents, "200" when it has none.
    static QString textoMonto(qint64 centavos);
    // The field's text read as an amount; none when it is not a number of at least 0.
    static std::optional<double> leer(const QString &texto);

private:
    qint64 m_total;
    bool m_clienteRegistrado;
    FormaPago m_forma = FormaPago::Efectivo;
    qint64 m_recibido;
    QString m_campo;
};
