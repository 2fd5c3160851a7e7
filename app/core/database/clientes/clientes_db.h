#pragma once

#include "database/area_db.h"
#include "database/catalogo/catalogo_types.h"

#include <optional>

// Customers and their motorcycles (soft delete; every read skips deleted rows). A save or
// delete of a customer or motorcycle that is not there throws NoEncontrado. The balance
// owed (`saldo_actual`) is the credit operations' alone: a save never writes it.
class ClientesDb : public AreaDb {
public:
    using AreaDb::AreaDb;

    Rows getClientes(const QString &query = {});
    std::optional<Row> getClienteById(const QVariant &id);
    qint64 saveCliente(const Row &cliente, const Rows &motos);
    void deleteCliente(qint64 id);
    Rows getMotocicletasCliente(qint64 clienteId);
    qint64 saveMotocicleta(const Row &moto);
    void deleteMotocicleta(qint64 id);
};
