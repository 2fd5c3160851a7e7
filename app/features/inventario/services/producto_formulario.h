#pragma once

#include "database/row.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// The product form without its widgets: the texts it opens with, its checks, its margin
// line and the column map it saves.
namespace ProductoFormulario {

inline const QStringList kCategorias{QStringLiteral("Refacciones"),     QStringLiteral("Frenos"),
                                     QStringLiteral("Filtros"),         QStringLiteral("Lubricantes"),
                                     QStringLiteral("Motor"),           QStringLiteral("Eléctrico"),
                                     QStringLiteral("Llantas y Rines"), QStringLiteral("Accesorios"),
                                     QStringLiteral("Consumibles"),     QStringLiteral("Herramientas")};
inline const QStringList kUnidades{QStringLiteral("PZA"), QStringLiteral("LT"),  QStringLiteral("ML"),
                                   QStringLiteral("KG"),  QStringLiteral("SET"), QStringLiteral("KIT"),
                                   QStringLiteral("PAR"), QStringLiteral("MTR")};

// A stored number as the field shows it, decimals kept (120.0, 2.5); `porOmision` for a
// missing or null value; a text as it is.
QString textoNumero(const QVariant &valor, const QString &porOmision);
// The price field: the first stored of preciodeventa, precio1, precio_publico; above 0
// without decimals when whole (150), with them otherwise (2.5); "0" for 0 or less or none.
QString textoPrecio(const Row &producto);
// The inventory screens' price: the first stored (not null) of preciodeventa, precio1,
// precio_publico, so a stored 0 is $0.00; 0 when none is.
double precioInventario(const Row &producto);

// The checks of the save button: the message, or empty when the text passes.
QString validarClave(const QString &texto);
QString validarDescripcion(const QString &texto);
QString validarPrecio(const QString &texto);
QString validarExistencia(const QString &texto);

// The line under the prices, shown when both read as numbers above 0: the markup on the
// cost, "Margen de utilidad: +50.0% (Ganancia: +$50.00)", or for a price under the cost
// "Margen de utilidad: -20.0% (Pérdida: -$20.00)".
struct LineaMargen {
    QString texto;
    bool perdida = false;
};
std::optional<LineaMargen> lineaMargen(const QString &costo, const QString &precio);

// What the fields hold when the user saves.
struct Campos {
    QString clave;
    QString descripcion;
    QString categoria;
    QString unidad;
    QString costo;
    QString precio;
    QString stock;
    QString stockMinimo;
    QString ubicacion;
    QString compatibilidad;
    QString fotoUrl;
};

// The column map for CatalogoDb::saveProducto. An edit carries the product's id and, as
// `stock_cargado`, the stock the form opened with, so an untouched figure keeps a sale
// made meanwhile.
Row mapaGuardar(const Campos &campos, const std::optional<QVariant> &id, double stockCargado);

} // namespace ProductoFormulario
