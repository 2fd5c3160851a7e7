// New products from a purchase file: one transaction, a savepoint per product.

#include "database/importacion/importacion_db.h"

#include "database/catalogo/catalogo_db.h"
#include "database/database.h"
#include "database/database_helper.h"

#include <QDebug>
#include <QSet>

AltasCompra ImportacionDb::crearProductosCompra(const Rows &productos)
{
    AltasCompra altas;
    CatalogoDb &catalogo = DatabaseHelper::instance().catalogo();
    database().transaction([&](Database &) {
        altas = {};
        altas.ids.reserve(productos.size());
        QSet<QString> creadas;
        QStringList fallidas;
        for (const Row &producto : productos) {
            const QString clave = rowText(producto, QStringLiteral("clave"));
            // saveProducto's own transaction is a savepoint here: a failure undoes only it.
            try {
                altas.ids << catalogo.saveProducto(producto);
                creadas.insert(clave);
            } catch (const DbError &error) {
                altas.ids << 0;
                if (error.esConflictoUnico()) {
                    ++altas.tomadas;
                    continue;
                }
                qWarning().noquote() << "crearProductosCompra:" << clave << error.message();
                if (fallidas.isEmpty())
                    altas.motivo = mensajeParaUsuario(error);
                fallidas << clave;
            }
        }
        // A code whose later entry did create its product is not told as missing.
        fallidas.removeDuplicates();
        for (const QString &clave : std::as_const(fallidas))
            altas.fallidas += creadas.contains(clave) ? 0 : 1;
        if (altas.fallidas == 0)
            altas.motivo.clear();
    });
    return altas;
}
