#include "database/ordenes/ordenes_db.h"

using namespace Qt::Literals::StringLiterals;

Rows OrdenesDb::getProductosParaRefacciones()
{
    // A deleted product cannot take a stock move, so it is not offered.
    return database().rawQuery(
        u"SELECT * FROM productos WHERE is_deleted = 0 OR is_deleted IS NULL ORDER BY descripcion ASC"_s);
}
