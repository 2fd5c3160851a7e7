#include "utils/precio_venta.h"

using namespace Qt::Literals::StringLiterals;

double precioVenta(const Row &producto)
{
    for (const QString &columna : {u"preciodeventa"_s, u"precio1"_s, u"precio_publico"_s, u"precio2"_s,
                                   u"precio_taller"_s, u"precio3"_s}) {
        const double valor = rowDouble(producto, columna);
        if (valor > 0)
            return valor;
    }
    return 0.0;
}
