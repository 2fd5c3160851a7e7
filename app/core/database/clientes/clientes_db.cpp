// The customer directory and each customer's motorcycles. Nothing is removed: deleting
// marks the row, and every read here keeps live rows only.

#include "database/clientes/clientes_db.h"
#include "database/catalogo/catalogo_types.h"

#include "utils/clock.h"
#include "utils/dinero.h"
#include "utils/formato_mx.h"
#include "utils/texto_busqueda.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kClienteNoEncontrado = u"Cliente no encontrado"_s;
const QString kMotoNoEncontrada = u"Motocicleta no encontrada"_s;
// A NULL flag counts as live. The column carries no table alias, so this condition suits
// statements on a single table; joins have to spell out their own.
const QString kClientesVivo = u"COALESCE(is_deleted, 0) = 0"_s;

const QString kClientesSelect = u"SELECT c.*, COUNT(m.id) AS total_motos FROM clientes c "
                                "LEFT JOIN motocicletas m ON m.cliente_id = c.id AND COALESCE(m.is_deleted, 0) = 0 "
                                "WHERE COALESCE(c.is_deleted, 0) = 0"_s;

// The one photo of a motorcycle: `foto_base64` when it holds text, else `foto_path`.
QVariant clientesFotoMoto(const Row &moto)
{
    const QString base64 = rowText(moto, u"foto_base64"_s);
    if (!base64.isEmpty())
        return base64;
    return Catalogo::esNulo(moto, u"foto_path"_s) ? QVariant() : moto.value(u"foto_path"_s);
}

qint64 clientesGuardarMoto(Database &db, const Row &moto, qint64 clienteId, const QString &ahora)
{
    Row copia = moto;
    // A missing, unreadable or non-positive id means a new motorcycle, so it is inserted rather
    // than refused.
    const std::optional<qint64> id = Catalogo::idPositivo(moto.value(u"id"_s));
    copia.remove(u"id"_s);
    // Replaces whatever owner the form's row carried; for a new customer the id exists only once
    // its row has been inserted.
    copia.insert(u"cliente_id"_s, clienteId);
    copia.insert(u"is_deleted"_s, 0);
    const QVariant foto = clientesFotoMoto(moto);
    // Both columns receive the same photo so that they cannot disagree. Without a photo the copy
    // is left alone, and an update whose row lacks these keys keeps the stored one.
    if (foto.isValid()) {
        copia.insert(u"foto_base64"_s, foto);
        copia.insert(u"foto_path"_s, foto);
    }
    copia.insert(u"updated_at"_s, ahora);
    if (id) {
        // A motorcycle deleted meanwhile comes back; one that is not there at all is told.
        Catalogo::actualizarFila(db, u"motocicletas"_s, copia, *id, kMotoNoEncontrada);
        return *id;
    }
    copia.insert(u"fecha_registro"_s, ahora);
    copia.insert(u"created_at"_s, ahora);
    return db.insert(u"motocicletas"_s, copia);
}

// Marks a live row deleted; a row that is gone, or deleted already, is told.
void clientesBorrar(Database &db, const QString &tabla, qint64 id, const QString &mensaje)
{
    const Row borrado{{u"is_deleted"_s, 1}, {u"updated_at"_s, Clock::nowIso()}};
    // The live test is part of the update itself, so a second deletion matches no row and leaves
    // the first deletion's updated_at untouched.
    if (db.update(tabla, borrado, u"id = ? AND "_s + kClientesVivo, {id}) == 0)
        throw NoEncontrado(mensaje);
}
} // namespace

ClienteConSaldo::ClienteConSaldo(const QString &nombre, double saldo)
    : Rechazo(
          u"No se puede dar de baja a \"%1\": tiene saldo pendiente de %2. Registra sus abonos antes de eliminarlo."_s
              .arg(nombre.trimmed().isEmpty() ? u"Sin nombre"_s : nombre.trimmed(), FormatoMx::moneda(saldo))),
      m_saldo(saldo)
{
}

bool ClienteConSaldo::debe(double saldo)
{
    // A balance of exactly one centavo does not block the deletion, and neither does a negative
    // one; two centavos do.
    return Dinero::aCentavos(saldo) > 1;
}

qint64 ClientesDb::contarClientes()
{
    return database().scalar(u"SELECT COUNT(*) FROM clientes WHERE "_s + kClientesVivo).toLongLong();
}

Rows ClientesDb::getClientes(const QString &query)
{
    if (query.trimmed().isEmpty())
        return database().rawQuery(kClientesSelect + u" GROUP BY c.id ORDER BY c.nombre ASC, c.id ASC"_s);
    // Builds the whole search index for this single call. A screen that filters repeatedly should
    // keep the result of buscadorClientes() and pass its matches to getClientesEncontrados. Both
    // branches return rows carrying total_motos.
    return getClientesEncontrados(buscadorClientes().filtrar(query));
}

// Reads customers first and motorcycles second, joining them in memory through `posicion`. The
// customers' query order becomes the list order that the filter keeps.
BuscadorClientes ClientesDb::buscadorClientes()
{
    Database &db = database();
    QList<ClaveCliente> claves;
    // Holds each customer's index in `claves` rather than a pointer, which would dangle when the
    // list grows.
    QHash<qint64, qsizetype> posicion;
    const QChar sep = BuscadorClientes::kSeparador;
    db.leer(u"SELECT id, nombre, telefono, correo, rfc FROM clientes WHERE "_s + kClientesVivo +
                u" ORDER BY nombre ASC, id ASC"_s,
            {}, [&](const Fila &f) {
                // Must come before the append: the current size is the index the new entry is
                // about to take.
                posicion.insert(f.entero(0), claves.size());
                claves.append({f.entero(0), f.texto(1) + sep + f.texto(2) + sep + f.texto(3) + sep + f.texto(4), {}});
            });
    db.leer(u"SELECT cliente_id, placas, marca_modelo FROM motocicletas WHERE "_s + kClientesVivo, {},
            [&](const Fila &f) {
                const auto it = posicion.constFind(f.entero(0));
                // Motorcycles of a deleted or missing customer have no entry here and are dropped.
                if (it != posicion.constEnd())
                    claves[*it].motos << f.texto(1) + sep + f.texto(2);
            });
    // Folded with the same function that filtrar applies to the typed text; folding only one side
    // would make matches fail.
    for (ClaveCliente &c : claves) {
        c.clave = TextoBusqueda::normalizar(c.clave);
        for (QString &moto : c.motos)
            moto = TextoBusqueda::normalizar(moto);
    }
    return BuscadorClientes(std::move(claves));
}

Rows ClientesDb::getClientesEncontrados(const QList<CoincidenciaCliente> &encontrados)
{
    // Databases limit the bound values in one statement, so the ids go in blocks: 1200 matches
    // make three queries, of 500, 500 and 200.
    constexpr qsizetype kBloque = 500;
    QHash<qint64, Row> porId;
    for (qsizetype inicio = 0; inicio < encontrados.size(); inicio += kBloque) {
        QVariantList ids;
        for (const CoincidenciaCliente &c : encontrados.mid(inicio, kBloque))
            ids << c.id;
        const QString marcas = QStringList(ids.size(), u"?"_s).join(u", "_s);
        const QString sql = u"SELECT * FROM clientes WHERE id IN ("_s + marcas + u") AND "_s + kClientesVivo;
        for (Row &row : database().rawQuery(sql, ids))
            porId.insert(rowInt(row, u"id"_s), std::move(row));
    }
    Rows rows;
    rows.reserve(porId.size());
    // An IN query promises no row order, so this second pass over the matches restores the order
    // of the search.
    for (const CoincidenciaCliente &c : encontrados) {
        const auto it = porId.constFind(c.id);
        // A customer deleted between the search and this read is skipped, so the result can be
        // shorter than `encontrados`.
        if (it == porId.constEnd())
            continue;
        rows << *it;
        // The figure comes from the search, not from the table: a customer found only through one
        // of three motorcycles shows 1.
        rows.last().insert(u"total_motos"_s, c.totalMotos);
    }
    return rows;
}

std::optional<Row> ClientesDb::getClienteById(const QVariant &id)
{
    const Rows rows =
        database().rawQuery(u"SELECT * FROM clientes WHERE id = ? AND COALESCE(is_deleted, 0) = 0 LIMIT 1"_s,
                            {Catalogo::idPositivo(id).value_or(0)});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.constFirst();
}

qint64 ClientesDb::saveCliente(const Row &cliente, const Rows &motos)
{
    const QString ahora = Clock::nowIso();
    const std::optional<qint64> id = Catalogo::idPositivo(cliente.value(u"id"_s));
    Row copia = cliente;
    copia.remove(u"id"_s);
    // The balance owed has one writer, the credit operations: a form's copy of it is stale.
    copia.remove(u"saldo_actual"_s);
    copia.insert(u"updated_at"_s, ahora);
    // The customer and its motorcycles are one save: a failure leaves nothing written.
    return database().transaction([&](Database &tx) {
        qint64 clienteId = 0;
        if (id) {
            // A customer deleted meanwhile is not brought back by a form still open on it.
            if (tx.update(u"clientes"_s, copia, u"id = ? AND "_s + kClientesVivo, {*id}) == 0)
                throw NoEncontrado(kClienteNoEncontrado);
            clienteId = *id;
        } else {
            // Set after the form's values were copied, so a new customer starts live and with no
            // balance whatever the form sent.
            copia.insert(u"fecha_registro"_s, ahora);
            copia.insert(u"created_at"_s, ahora);
            copia.insert(u"is_deleted"_s, 0);
            copia.insert(u"saldo_actual"_s, 0.0);
            clienteId = tx.insert(u"clientes"_s, copia);
        }
        // Only the motorcycles in the list are written; one the customer already has that is not
        // listed stays as it is. Any failure here also undoes the customer's own save.
        for (const Row &moto : motos)
            clientesGuardarMoto(tx, moto, clienteId, ahora);
        return clienteId;
    });
}

// The balance check and the mark share one transaction. Only the customer's row is marked; its
// motorcycles keep their own flags.
void ClientesDb::deleteCliente(qint64 id)
{
    database().transaction([&](Database &tx) {
        const Rows filas =
            tx.rawQuery(u"SELECT nombre, saldo_actual FROM clientes WHERE id = ? AND "_s + kClientesVivo, {id});
        if (filas.isEmpty())
            throw NoEncontrado(kClienteNoEncontrado);
        const double saldo = rowDouble(filas.constFirst(), u"saldo_actual"_s);
        if (ClienteConSaldo::debe(saldo))
            throw ClienteConSaldo(rowText(filas.constFirst(), u"nombre"_s), saldo);
        clientesBorrar(tx, u"clientes"_s, id, kClienteNoEncontrado);
    });
}

Rows ClientesDb::getMotocicletasCliente(qint64 clienteId)
{
    Rows motos = database().rawQuery(u"SELECT * FROM motocicletas WHERE cliente_id = ? "
                                     "AND COALESCE(is_deleted, 0) = 0 ORDER BY marca_modelo ASC"_s,
                                     {clienteId});
    for (Row &moto : motos) {
        const QVariant foto = clientesFotoMoto(moto);
        // Both stored columns are replaced by the one chosen photo, so a reader may use either
        // key. When there is no photo, both keys are absent from the row.
        moto.remove(u"foto_base64"_s);
        moto.remove(u"foto_path"_s);
        if (foto.isValid()) {
            moto.insert(u"foto_base64"_s, foto);
            moto.insert(u"foto_path"_s, foto);
        }
    }
    return motos;
}

Rows ClientesDb::getMotocicletasRegistradas()
{
    // The owner's own deletion flag is not looked at: the motorcycle stays listed.
    return database().leerFilas(u"SELECT m.*, c.nombre AS cliente_nombre, c.telefono AS cliente_telefono, "
                               "c.correo AS cliente_correo FROM motocicletas m LEFT JOIN clientes c ON m.cliente_id = c.id "
                               "WHERE COALESCE(m.is_deleted, 0) = 0 ORDER BY m.marca_modelo ASC"_s);
}

// Saves one motorcycle on its own. Unlike the save that goes with a customer, it writes the owner
// and the photo columns just as the row gives them.
qint64 ClientesDb::saveMotocicleta(const Row &moto)
{
    const QString ahora = Clock::nowIso();
    const std::optional<qint64> id = Catalogo::idPositivo(moto.value(u"id"_s));
    Row copia = moto;
    copia.remove(u"id"_s);
    copia.insert(u"updated_at"_s, ahora);
    // Saving a motorcycle deleted meanwhile makes it live again.
    copia.insert(u"is_deleted"_s, 0);
    Database &db = database();
    if (id) {
        Catalogo::actualizarFila(db, u"motocicletas"_s, copia, *id, kMotoNoEncontrada);
        return *id;
    }
    copia.insert(u"fecha_registro"_s, ahora);
    copia.insert(u"created_at"_s, ahora);
    return db.insert(u"motocicletas"_s, copia);
}

void ClientesDb::deleteMotocicleta(qint64 id)
{
    clientesBorrar(database(), u"motocicletas"_s, id, kMotoNoEncontrada);
}
