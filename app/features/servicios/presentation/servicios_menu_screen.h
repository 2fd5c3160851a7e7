#pragma once

#include "core/widgets/app_bar.h"

// The workshop hub behind the "servicio" tab; its cards arrive with the workshop screens.
class ServiciosMenuScreen : public PaginaPendiente {
    Q_OBJECT
public:
    explicit ServiciosMenuScreen(QWidget *parent = nullptr)
        : PaginaPendiente(QStringLiteral("Servicio"), parent)
    {
        setObjectName(QStringLiteral("serviciosMenuScreen"));
    }
};
