#pragma once

#include "database/row.h"

class Database;

// One text looked up at once in service orders, quotes, customers and products.
struct ResultadosBusqueda {
    Rows ordenes;
    Rows cotizaciones;
    Rows clientes;
    Rows productos;
    int total() const { return int(ordenes.size() + cotizaciones.size() + clientes.size() + productos.size()); }
};

namespace BuscadorGlobal {

// Products are listed up to this many; orders, quotes and customers all of them.
inline constexpr int kMaxProductos = 25;

// Throws DbError when any read fails, never a partial or empty answer (the caller keeps
// its earlier hits then).
ResultadosBusqueda buscar(const QString &texto);

// Drops the cached search keys (they are rebuilt when the data changed anyway).
void olvidarIndice();

} // namespace BuscadorGlobal
