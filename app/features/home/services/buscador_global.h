#pragma once

#include "database/row.h"

class Database;

// One text looked up at once in service orders, quotes, customers and products.
struct ResultadosBusqueda {
    Rows ordenes;
    Rows cotizaciones;
    Rows clientes;
    Rows productos;
    // How many records of each kind matched; a kind lists at most kMaxFilas of them.
    int totalOrdenes = 0;
    int totalCotizaciones = 0;
    int totalClientes = 0;
    int total() const { return int(ordenes.size() + cotizaciones.size() + clientes.size() + productos.size()); }
};

namespace BuscadorGlobal {

inline constexpr int kMaxProductos = 25;
// Orders, quotes and customers beyond this many are counted but not listed: a longer list
// is no use at the counter, and the text can always be narrowed.
inline constexpr int kMaxFilas = 100;

// Throws DbError when a read fails (the caller keeps its earlier hits then).
ResultadosBusqueda buscar(const QString &texto);

// Drops the cached search keys (they are rebuilt when the data changed anyway).
void olvidarIndice();

} // namespace BuscadorGlobal
