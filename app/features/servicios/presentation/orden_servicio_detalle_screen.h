#pragma once

#include "core/widgets/app_bar.h"

// The detail of one service order, opened with its id; it arrives with the service orders.
class OrdenServicioDetalleScreen : public PaginaPendiente {
    Q_OBJECT
public:
    explicit OrdenServicioDetalleScreen(int ordenId, QWidget *parent = nullptr)
        : PaginaPendiente(QStringLiteral("Orden de Servicio"), parent, true)
        , m_ordenId(ordenId)
    {
        setObjectName(QStringLiteral("ordenServicioDetalleScreen"));
    }
    int ordenId() const { return m_ordenId; }

private:
    int m_ordenId;
};
