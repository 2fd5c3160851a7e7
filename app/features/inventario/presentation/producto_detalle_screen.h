#pragma once

#include "core/database/row.h"
#include "core/widgets/app_bar.h"

#include <functional>

// The detail of one product, built with its row and an optional call-back run after it
// reloads the product; it arrives with the inventory screens.
class ProductoDetalleScreen : public PaginaPendiente {
    Q_OBJECT
public:
    explicit ProductoDetalleScreen(const Row &producto, std::function<void()> alRecargar = {},
                                   QWidget *parent = nullptr)
        : PaginaPendiente(QStringLiteral("Detalle de Producto"), parent, true)
        , m_producto(producto)
        , m_alRecargar(std::move(alRecargar))
    {
        setObjectName(QStringLiteral("productoDetalleScreen"));
    }
    Row producto() const { return m_producto; }
    bool tieneAlRecargar() const { return bool(m_alRecargar); }

private:
    Row m_producto;
    std::function<void()> m_alRecargar;
};
