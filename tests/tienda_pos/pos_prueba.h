#pragma once

// Products as the sale screen's tests write them.

#include "database/database_helper.h"

#include <QVariant>

namespace PosPrueba {

inline Database &db()
{
    return DatabaseHelper::instance().database();
}

inline qint64 producto(const QString &clave, const QString &descripcion, double stock, double precio,
                       const QVariant &categoria = QStringLiteral("Frenos"))
{
    return db().rawInsert(QStringLiteral("INSERT INTO productos (clave, descripcion, precio_publico, precio1, stock, "
                                         "categoria) VALUES (?, ?, ?, ?, ?, ?)"),
                          {clave, descripcion, precio, precio, stock, categoria});
}

} // namespace PosPrueba
