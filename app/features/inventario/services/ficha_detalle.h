#pragma once

#include "core/database/row.h"
#include "features/tienda_pos/services/ficha_producto.h"

// The product sheet the product detail shares and its viewer sends: the counter's sheet
// text, with the detail's own rules for its parts.
namespace FichaDetalle {

// `referencia`: the photo whose web address goes in the text (the viewer's current one,
// or the product's `foto_url`).
FichaProducto::Datos datos(const Row &producto, const QString &referencia);
QString texto(const Row &producto, const QString &referencia);
// The share sheet's subject: code, " - ", description (missing ones as empty text).
QString asunto(const Row &producto);

} // namespace FichaDetalle
