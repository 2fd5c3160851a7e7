#pragma once

#include "core/widgets/app_bar.h"

// The workshop hub behind the "servicio" tab. Until its other cards arrive with the
// workshop screens, it offers the way to the service orders.
class ServiciosMenuScreen : public PaginaPendiente {
    Q_OBJECT
public:
    explicit ServiciosMenuScreen(QWidget *parent = nullptr);
};
