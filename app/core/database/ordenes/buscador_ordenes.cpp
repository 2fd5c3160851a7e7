/*
 * Loads the live orders and the searchable text of customers and motorcycles into memory, then
 * filters them without further queries. `leer` replaces each order's state, customer and
 * motorcycle with positions in shared lists. `filtrar` tests each list entry once and then only
 * looks up the answers per order. The object is a snapshot: later changes in the database show
 * only after another `leer`.
 */
#include "database/ordenes/buscador_ordenes.h"

#include "database/database.h"
#include "utils/texto_busqueda.h"

#include <QHash>

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr QChar kSeparador = QChar(0x1F);

// Every customer or motorcycle, deleted or not (an order names them whatever became of
// them): the folded keys in `claves`, their places by id in the answer.
QHash<qint64, int> ordenesClaves(Database &db, const QString &sql, QStringList &claves)
{
    QHash<qint64, int> lugares;
    db.leer(sql, {}, [&](const Fila &f) {
        // The size before the append is the position the key is about to take.
        lugares.insert(f.entero(0), int(claves.size()));
        claves << TextoBusqueda::normalizar(f.texto(1) + kSeparador + f.texto(2));
    });
    return lugares;
}

// One flag per key, at the same position. An empty search is contained in every key, so it marks
// them all.
std::vector<char> ordenesQueContienen(const QStringList &claves, const QString &buscado)
{
    std::vector<char> contienen(size_t(claves.size()), 0);
    for (qsizetype i = 0; i < claves.size(); ++i)
        contienen[size_t(i)] = claves.at(i).contains(buscado) ? 1 : 0;
    return contienen;
}

} // namespace

BuscadorOrdenes BuscadorOrdenes::leer(Database &db)
{
    BuscadorOrdenes b;
    const QHash<qint64, int> clientes = ordenesClaves(db, u"SELECT id, nombre, telefono FROM clientes"_s, b.m_clientes);
    const QHash<qint64, int> motos = ordenesClaves(db, u"SELECT id, marca_modelo, placas FROM motocicletas"_s, b.m_motos);
    QHash<QString, int> estados;
    db.leer(u"SELECT id, estado, folio, cliente_id, motocicleta_id FROM ordenes_servicio WHERE COALESCE(is_deleted, 0) = 0 "
            "ORDER BY id DESC"_s,
            {}, [&](const Fila &f) {
                const QString estado = f.texto(1).toLower();
                // Each distinct state is stored once and orders keep its position: "terminado" on
                // three orders takes one entry and one number.
                auto it = estados.constFind(estado);
                if (it == estados.constEnd()) {
                    it = estados.insert(estado, int(b.m_estados.size()));
                    b.m_estados << estado;
                }
                // A NULL reference and an id not found among the keys both become -1. Rows arrive
                // by descending id, and that order is kept.
                b.m_ordenes.append({f.entero(0), *it, f.nulo(3) ? -1 : clientes.value(f.entero(3), -1),
                                    f.nulo(4) ? -1 : motos.value(f.entero(4), -1),
                                    TextoBusqueda::normalizar(f.texto(2))});
            });
    return b;
}

QList<qint64> BuscadorOrdenes::filtrar(const QString &texto,
                                       const std::function<bool(const QString &estado)> &estadoPasa) const
{
    // Folded with the same function as the stored keys; otherwise the plain containment tests
    // would miss matches.
    const QString buscado = TextoBusqueda::normalizar(texto.trimmed());
    // Each state, customer and motorcycle is looked at once, not once per order.
    std::vector<char> pasan(size_t(m_estados.size()));
    for (qsizetype i = 0; i < m_estados.size(); ++i)
        pasan[size_t(i)] = estadoPasa(m_estados.at(i)) ? 1 : 0;
    const std::vector<char> clientes = ordenesQueContienen(m_clientes, buscado);
    const std::vector<char> motos = ordenesQueContienen(m_motos, buscado);
    QList<qint64> ids;
    for (const Orden &o : m_ordenes) {
        if (!pasan[size_t(o.estado)])
            continue;
        // The test for -1 must come first, since -1 turned into size_t would index far outside the
        // vector. An order without customer or motorcycle can still match by folio.
        if ((o.cliente >= 0 && clientes[size_t(o.cliente)]) || (o.moto >= 0 && motos[size_t(o.moto)]) ||
            o.folio.contains(buscado))
            ids.append(o.id);
    }
    return ids;
}
