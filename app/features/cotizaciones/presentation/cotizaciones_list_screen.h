#pragma once

#include "core/widgets/app_bar.h"

// The quote list behind the "cotizaciones" tab; its list arrives with the quote screens.
class CotizacionesListScreen : public PaginaPendiente {
    Q_OBJECT
public:
    explicit CotizacionesListScreen(QWidget *parent = nullptr)
        : PaginaPendiente(QStringLiteral("Cotizaciones"), parent)
    {
        setObjectName(QStringLiteral("cotizacionesListScreen"));
    }
};
