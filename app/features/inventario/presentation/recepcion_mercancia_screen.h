#pragma once

#include "core/widgets/app_bar.h"

// Goods reception from suppliers; it arrives with the stock intake screens.
class RecepcionMercanciaScreen : public PaginaPendiente {
    Q_OBJECT
public:
    explicit RecepcionMercanciaScreen(QWidget *parent = nullptr)
        : PaginaPendiente(QStringLiteral("Recepción de Mercancía / Compras"), parent, true)
    {
        setObjectName(QStringLiteral("recepcionMercanciaScreen"));
    }
};
