#pragma once

#include "database/row.h"

#include <QHash>
#include <QList>

class Database;

namespace BuscadorGlobal {
// The kinds of hit, in the order they are listed.
enum Tipo { Ordenes, Cotizaciones, Clientes, Productos };
} // namespace BuscadorGlobal

// The hits of one kind: every id, in the order listed, and the rows read so far. A search
// reads the rows of the first page only; the others are read as the list reaches them.
struct HitsBusqueda {
    explicit HitsBusqueda(BuscadorGlobal::Tipo de = BuscadorGlobal::Ordenes)
        : tipo(de)
    {
    }

    BuscadorGlobal::Tipo tipo;
    QList<qint64> ids;
    QList<int> motos;             // customers: the motorcycles each hit counts, by place in ids
    QHash<qsizetype, Row> filas;  // the rows read, by place in ids

    qsizetype size() const { return ids.size(); }
    bool isEmpty() const { return ids.isEmpty(); }
    // The row of the hit at `i`, or null while it is not read.
    const Row *fila(qsizetype i) const
    {
        const auto it = filas.constFind(i);
        return it == filas.cend() ? nullptr : &it.value();
    }
};

// One text looked up at once in service orders, quotes, customers and products.
struct ResultadosBusqueda {
    HitsBusqueda ordenes{BuscadorGlobal::Ordenes};
    HitsBusqueda cotizaciones{BuscadorGlobal::Cotizaciones};
    HitsBusqueda clientes{BuscadorGlobal::Clientes};
    HitsBusqueda productos{BuscadorGlobal::Productos};
    int total() const { return int(ordenes.size() + cotizaciones.size() + clientes.size() + productos.size()); }
    HitsBusqueda &de(BuscadorGlobal::Tipo tipo);
    const HitsBusqueda &de(BuscadorGlobal::Tipo tipo) const;
};

namespace BuscadorGlobal {

// Products are listed up to this many; orders, quotes and customers all of them.
inline constexpr int kMaxProductos = 25;
// Rows read at once: a search reads the first page of each kind (a screenful and more),
// the list the others when it reaches them.
inline constexpr int kFilasPorPagina = 50;

// Every hit, with the rows of the first page of each kind. Throws DbError when any read
// fails, never a partial or empty answer (the caller keeps its earlier hits then).
ResultadosBusqueda buscar(const QString &texto);

// Reads the rows of the hits from `desde` to `desde + cuantos` not read yet. Answers how
// many of them have no record any more (deleted since the search: its hits are stale).
// Throws DbError when the read fails, leaving `hits` as it was.
qsizetype leerFilas(HitsBusqueda &hits, qsizetype desde, qsizetype cuantos);

// Drops the cached search keys (they are rebuilt when the data changed anyway).
void olvidarIndice();

} // namespace BuscadorGlobal
