#pragma once

#include "core/widgets/app_bar.h"

// The service-order form; it arrives with the service orders.
class OrdenServicioFormScreen : public PaginaPendiente {
    Q_OBJECT
public:
    explicit OrdenServicioFormScreen(QWidget *parent = nullptr)
        : PaginaPendiente(QStringLiteral("Nueva Orden de Servicio"), parent, true)
    {
        setObjectName(QStringLiteral("ordenServicioFormScreen"));
    }


};
