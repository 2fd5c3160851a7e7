#pragma once

#include "core/widgets/app_bar.h"

// The quote editor, opened for a new quote; it arrives with the quotes.
class CotizacionFormScreen : public PaginaPendiente {
    Q_OBJECT
public:
    explicit CotizacionFormScreen(QWidget *parent = nullptr)
        : PaginaPendiente(QStringLiteral("Nueva Cotización"), parent, true)
    {
        setObjectName(QStringLiteral("cotizacionFormScreen"));
    }


};
