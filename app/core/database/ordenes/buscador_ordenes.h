#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Database;

// The order list's text search, read once and filtered in memory at each keystroke (a
// query per keystroke folded every customer's name in SQL): each live order's folio and
// state, and the folded name and phone of every customer and the model and plates of
// every motorcycle, each folded once. Fields are kept apart by a separator no one types,
// so a search never matches across two of them.
class BuscadorOrdenes {
public:
    // The live orders, newest first, with the customers and motorcycles they may name.
    static BuscadorOrdenes leer(Database &db);

    // The ids, newest first, of the orders whose state (in lower case) passes `estadoPasa`
    // and whose folio, customer name or phone, or motorcycle model or plates hold the
    // folded `texto` (literally: "%" and "_" are plain characters).
    QList<qint64> filtrar(const QString &texto, const std::function<bool(const QString &estado)> &estadoPasa) const;

    qsizetype total() const { return m_ordenes.size(); }

private:
    struct Orden {
        qint64 id = 0;
        int estado = 0;   // in m_estados
        int cliente = -1; // in m_clientes; -1 for none
        int moto = -1;    // in m_motos
        QString folio;
    };
    QList<Orden> m_ordenes;
    QStringList m_estados; // the distinct states, in lower case
    QStringList m_clientes;
    QStringList m_motos;
};
