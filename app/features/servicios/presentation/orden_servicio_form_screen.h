#pragma once

#include "core/widgets/app_bar.h"
#include "database/row.h"

#include <optional>

// The service-order form; it arrives with the service orders. `orden`: the stored order to
// edit; `datosIniciales`: the prefill of a new order.
class OrdenServicioFormScreen : public PaginaPendiente {
    Q_OBJECT
public:
    explicit OrdenServicioFormScreen(const std::optional<Row> &orden = std::nullopt,
                                     const std::optional<Row> &datosIniciales = std::nullopt,
                                     QWidget *parent = nullptr)
        : PaginaPendiente(QStringLiteral("Nueva Orden de Servicio"), parent, true)
    {
        Q_UNUSED(orden);
        Q_UNUSED(datosIniciales);
        setObjectName(QStringLiteral("ordenServicioFormScreen"));
    }
};
