#pragma once

#include "core/widgets/app_bar.h"

// The counter's menu behind the "ventas" tab; its cards arrive with the point of sale.
class VentasCotizacionesMenuScreen : public PaginaPendiente {
    Q_OBJECT
public:
    explicit VentasCotizacionesMenuScreen(QWidget *parent = nullptr)
        : PaginaPendiente(QStringLiteral("Ventas / Cotizaciones"), parent)
    {
        setObjectName(QStringLiteral("ventasCotizacionesMenuScreen"));
    }
};
