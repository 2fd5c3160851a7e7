/*
 * Inserts products into the DatabaseHelper store and turns a loaded catalogue into text lines, so
 * that a test can compare the whole list, order included, in one step.
 */
#pragma once

// Products as the sale screen's tests write them.

#include "database/database_helper.h"
#include "features/tienda_pos/services/catalogo_pos.h"

#include <QStringList>
#include <QVariant>

namespace PosPrueba {

inline Database &db()
{
    return DatabaseHelper::instance().database();
}

inline qint64 producto(const QString &clave, const QString &descripcion, double stock, double precio,
                       const QVariant &categoria = QStringLiteral("Frenos"))
{
    // One price fills both price columns, so a test sees the same figure whichever is read.
    return db().rawInsert(QStringLiteral("INSERT INTO productos (clave, descripcion, precio_publico, precio1, stock, "
                                         "categoria) VALUES (?, ?, ?, ?, ?, ?)"),
                          {clave, descripcion, precio, precio, stock, categoria});
}

// What the screen shows of each product, in the catalogue's order: id|code|description|category|stock|price.
inline QStringList vista(const CatalogoPos &catalogo)
{
    using namespace Qt::Literals::StringLiterals;
    QStringList lineas;
    for (const ProductoPos &p : catalogo.productos()) {
        // A product without a category shows ∅, which keeps it apart from one with an empty text.
        lineas << u"%1|%2|%3|%4|%5|%6"_s.arg(p.id)
                      .arg(p.clave, p.descripcion, p.categoria.value_or(u"∅"_s))
                      .arg(p.stock)
                      .arg(p.precio);
    }
    return lineas;
}

} // namespace PosPrueba
