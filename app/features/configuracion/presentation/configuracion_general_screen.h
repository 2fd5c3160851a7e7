#pragma once

#include "core/widgets/app_bar.h"

// The general settings screen; it arrives with the settings.
class ConfiguracionGeneralScreen : public PaginaPendiente {
    Q_OBJECT
public:
    explicit ConfiguracionGeneralScreen(QWidget *parent = nullptr)
        : PaginaPendiente(QStringLiteral("Configuración General"), parent, true)
    {
        setObjectName(QStringLiteral("configuracionGeneralScreen"));
    }


};
