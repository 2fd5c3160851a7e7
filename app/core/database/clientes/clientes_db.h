#pragma once

#include "database/area_db.h"
#include "database/catalogo/catalogo_types.h"
#include "database/clientes/buscador_clientes.h"

#include <optional>

// The refusal to delete a customer who still owes; its message names the amount.
class ClienteConSaldo : public Rechazo {
public:
    ClienteConSaldo(const QString &nombre, double saldo);
    double saldo() const { return m_saldo; }
    // Owes more than a cent: the one test, shared by the delete and the screens that warn first.
    static bool debe(double saldo);

private:
    double m_saldo = 0;
};

// Customers and their motorcycles (soft delete; every read skips deleted rows). A save or
// delete of a customer or motorcycle that is not there throws NoEncontrado. The balance
// owed (`saldo_actual`) is the credit operations' alone: a save never writes it.
class ClientesDb : public AreaDb {
public:
    using AreaDb::AreaDb;

    Rows getClientes(const QString &query = {});
    // The search keys of every live customer, for a list that filters as the user types.
    BuscadorClientes buscadorClientes();
    // The rows of found customers, as getClientes gives them, in the order found and
    // with the motorcycles each match counts; customers gone meanwhile are skipped.
    Rows getClientesEncontrados(const QList<CoincidenciaCliente> &encontrados);
    // Live customers, without reading their rows.
    qint64 contarClientes();
    std::optional<Row> getClienteById(const QVariant &id);
    qint64 saveCliente(const Row &cliente, const Rows &motos);
    // Refused (ClienteConSaldo) while the customer owes more than a cent: the balance
    // would vanish from the credit screens with the customer.
    void deleteCliente(qint64 id);
    Rows getMotocicletasCliente(qint64 clienteId);
    // Every live motorcycle with its owner's name, phone and e-mail (empty without one), by model.
    Rows getMotocicletasRegistradas();
    qint64 saveMotocicleta(const Row &moto);
    void deleteMotocicleta(qint64 id);
};
