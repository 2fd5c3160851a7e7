#pragma once

#include "core/widgets/app_bar.h"

// The detail of one quote, opened with its id; it arrives with the quotes.
class CotizacionDetalleScreen : public PaginaPendiente {
    Q_OBJECT
public:
    explicit CotizacionDetalleScreen(int cotizacionId, QWidget *parent = nullptr)
        : PaginaPendiente(QStringLiteral("Cotización"), parent, true)
        , m_cotizacionId(cotizacionId)
    {
        setObjectName(QStringLiteral("cotizacionDetalleScreen"));
    }
    int cotizacionId() const { return m_cotizacionId; }

private:
    int m_cotizacionId;
};
