#pragma once

#include "core/database/row.h"
#include "core/widgets/app_bar.h"

// The customer form, opened for a new customer or with a customer row to edit; it
// arrives with the customer screens.
class ClienteFormScreen : public PaginaPendiente {
    Q_OBJECT
public:
    explicit ClienteFormScreen(const Row &cliente = {}, QWidget *parent = nullptr)
        : PaginaPendiente(cliente.isEmpty() ? QStringLiteral("Nuevo Cliente") : QStringLiteral("Editar Cliente"), parent,
                          true)
        , m_cliente(cliente)
    {
        setObjectName(QStringLiteral("clienteFormScreen"));
    }
    Row cliente() const { return m_cliente; }

private:
    Row m_cliente;
};
