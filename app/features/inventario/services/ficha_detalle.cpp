/*
 * Builds the text and the subject line for sharing one product. datos gathers the sheet's parts
 * from the stored row and a photo reference, texto passes them to FichaProducto for the wording,
 * and asunto stands apart, reading the row directly.
 */
#include "features/inventario/services/ficha_detalle.h"

#include "database/database_helper.h"
#include "features/inventario/services/producto_formulario.h"

using namespace Qt::Literals::StringLiterals;

namespace FichaDetalle {

FichaProducto::Datos datos(const Row &producto, const QString &referencia)
{
    FichaProducto::Datos d;
    d.clave = rowText(producto, u"clave"_s);
    // As stored: the description untrimmed, the compatibility replaced only when empty.
    d.descripcion = rowText(producto, u"descripcion"_s);
    const QString compat = rowText(producto, u"compatibilidad"_s);
    d.compatibilidad = compat.isEmpty() ? FichaProducto::kUniversal : compat;
    d.foto = referencia;
    const QString enlace = DatabaseHelper::construirUrlImagen(referencia);
    // Only a web address may go in the text as a link; for any other result of the helper
    // enlaceImagen keeps its default.
    if (enlace.startsWith(u"http://"_s, Qt::CaseInsensitive) || enlace.startsWith(u"https://"_s, Qt::CaseInsensitive))
        d.enlaceImagen = enlace;
    d.precio = ProductoFormulario::precioInventario(producto);
    return d;
}

QString texto(const Row &producto, const QString &referencia)
{
    return FichaProducto::textoProducto(datos(producto, referencia));
}

QString asunto(const Row &producto)
{
    return rowText(producto, u"clave"_s) + u" - "_s + rowText(producto, u"descripcion"_s);
}

} // namespace FichaDetalle
