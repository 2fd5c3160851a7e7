// New products from a purchase file: one transaction, a savepoint per product.

#include "database/importacion/importacion_db.h"

#include "database/catalogo/catalogo_db.h"
#include "database/database.h"
#include "database/database_helper.h"

#include <QDebug>

AltasCompra ImportacionDb::crearProductosCompra(const Rows &productos)
{
    AltasCompra altas;
    CatalogoDb &catalogo = DatabaseHelper::instance().catalogo();
    database().transaction([&](Database &) {
        altas = {};
        altas.ids.reserve(productos.size());
        for (const Row &producto : productos) {
            // saveProducto's own transaction is a savepoint here: a failure undoes only it.
            try {
                altas.ids << catalogo.saveProducto(producto);
            } catch (const DbError &error) {
                altas.ids << 0;
                if (error.esConflictoUnico()) {
                    ++altas.tomadas;
                    continue;
                }
                qWarning().noquote() << "crearProductosCompra:" << rowText(producto, QStringLiteral("clave"))
                                     << error.message();
                if (++altas.fallidas == 1)
                    altas.motivo = mensajeParaUsuario(error);
            }
        }
    });
    return altas;
}
