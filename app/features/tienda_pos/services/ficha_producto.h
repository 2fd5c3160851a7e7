#pragma once

#include <QString>

struct ProductoExterno;
struct ProductoPos;

// The product data texts the counter sends or copies to a customer (WhatsApp marks: *bold*,
// _italic_), and the name a shared picture of a supplier item goes by.
namespace FichaProducto {

inline const QString kUniversal = QStringLiteral("Universal / Multimarca");

// What the product view shows and sends of one catalogue product.
struct Datos {
    QString clave;
    QString descripcion;    // "Producto" when the product has none
    QString compatibilidad; // kUniversal when the product has none
    QString foto;           // the stored photo reference
    QString enlaceImagen;   // a web address of the photo, or empty (local and inline photos)
    double precio = 0.0;
};
Datos deProducto(const ProductoPos &producto);

// Of the product view: code, compatibility, price and the photo's web link when it has one.
QString textoProducto(const Datos &datos);
// Of a supplier item, as its card sends it: no supplier and no link.
QString textoProveedor(const ProductoExterno &producto);
// Of a supplier item, as the search dialog copies it.
QString textoCopiaConsulta(const ProductoExterno &producto);

// Stock figures as the shop reads them: whole units, halves away from zero.
QString unidades(double cantidad);

// "refaccion_" + the code with every character but A-Z a-z 0-9 _ - made "_" ("ravelto"
// when empty) + ".png".
QString nombreFoto(const QString &clave);

} // namespace FichaProducto
