#include "database/inventario/libro_inventario.h"

#include "database/database.h"

using namespace Qt::Literals::StringLiterals;

namespace LibroInventario {

std::optional<Row> producto(Database &db, qint64 productoId)
{
    const Rows rows = db.rawQuery(u"SELECT clave, descripcion, stock FROM productos WHERE id = ?"_s, {productoId});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.constFirst();
}

void registrar(Database &db, qint64 productoId, const Row &producto, double diferencia, const QString &motivo,
               const QString &folio, const QString &notas, const QString &fecha)
{
    const double anterior = rowDouble(producto, u"stock"_s, 0.0);
    db.insert(u"inventario_movimientos"_s, Row{{u"producto_id"_s, productoId},
                                               {u"clave"_s, producto.value(u"clave"_s)},
                                               {u"descripcion"_s, producto.value(u"descripcion"_s)},
                                               {u"tipo"_s, diferencia >= 0 ? u"entrada"_s : u"salida"_s},
                                               {u"cantidad_anterior"_s, anterior},
                                               {u"cantidad_nueva"_s, anterior + diferencia},
                                               {u"diferencia"_s, diferencia},
                                               {u"motivo"_s, motivo},
                                               {u"folio_referencia"_s, folio},
                                               {u"notas"_s, notas},
                                               {u"fecha"_s, fecha}});
}

} // namespace LibroInventario
