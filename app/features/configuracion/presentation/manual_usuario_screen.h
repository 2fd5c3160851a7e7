#pragma once

#include "core/widgets/app_bar.h"

// The user manual, pushed over the shell; the viewer arrives with the manual.
class ManualUsuarioScreen : public PaginaPendiente {
    Q_OBJECT
public:
    explicit ManualUsuarioScreen(QWidget *parent = nullptr)
        : PaginaPendiente(QStringLiteral("Manual de Usuario Oficial"), parent, true)
    {
        setObjectName(QStringLiteral("manualUsuarioScreen"));
    }
};
