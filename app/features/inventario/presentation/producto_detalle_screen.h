#pragma once

#include "core/database/row.h"
#include "core/widgets/app_bar.h"

#include <functional>

// The detail of one product, built with its row and an optional call-back run after it
// reloads the product; the full page arrives with the inventory screens. For now it
// offers the stock adjustment, and reads the product again after a saved one.
class ProductoDetalleScreen : public PaginaPendiente {
    Q_OBJECT
public:
    explicit ProductoDetalleScreen(const Row &producto, std::function<void()> alRecargar = {},
                                   QWidget *parent = nullptr);
    Row producto() const { return m_producto; }
    bool tieneAlRecargar() const { return bool(m_alRecargar); }

    void abrirEditarExistencia();
    void _recargarProducto();

private:
    Row m_producto;
    std::function<void()> m_alRecargar;
};
