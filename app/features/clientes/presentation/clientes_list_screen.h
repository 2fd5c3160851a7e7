#pragma once

#include "core/widgets/app_bar.h"

// The customer directory; in selection mode it pops with the picked customer's row map or
// with nothing. It arrives with the customer screens.
class ClientesListScreen : public PaginaPendiente {
    Q_OBJECT
public:
    explicit ClientesListScreen(bool modoSeleccion, QWidget *parent = nullptr)
        : PaginaPendiente(modoSeleccion ? QStringLiteral("Seleccionar Cliente") : QStringLiteral("Clientes"), parent,
                          true)
        , m_modoSeleccion(modoSeleccion)
    {
        setObjectName(QStringLiteral("clientesListScreen"));
    }
    bool modoSeleccion() const { return m_modoSeleccion; }

private:
    bool m_modoSeleccion = false;
};
