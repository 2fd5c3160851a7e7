/*
 * Reads the parts catalogue through CatalogoRefacciones::leer on each call.
 */
#include "database/ordenes/ordenes_db.h"

using namespace Qt::Literals::StringLiterals;

CatalogoRefacciones OrdenesDb::getProductosParaRefacciones()
{
    return CatalogoRefacciones::leer(database());
}
