#pragma once

#include "core/widgets/app_bar.h"

// The mechanics catalogue; it arrives with the workshop screens.
class MecanicosListScreen : public PaginaPendiente {
    Q_OBJECT
public:
    explicit MecanicosListScreen(QWidget *parent = nullptr)
        : PaginaPendiente(QStringLiteral("Mecánicos"), parent, true)
    {
        setObjectName(QStringLiteral("mecanicosListScreen"));
    }


};
