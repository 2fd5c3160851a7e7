#pragma once

#include "core/widgets/app_bar.h"

// The inventory menu behind the "inventario" tab; its cards arrive with the inventory screens.
class InventarioMenuScreen : public PaginaPendiente {
    Q_OBJECT
public:
    explicit InventarioMenuScreen(QWidget *parent = nullptr)
        : PaginaPendiente(QStringLiteral("Inventario"), parent)
    {
        setObjectName(QStringLiteral("inventarioMenuScreen"));
    }
};
