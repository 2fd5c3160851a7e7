/*
 * Writes the texts about a product that go to a customer. A catalogue product is first reduced to
 * Datos by deProducto, which fills in the defaults and decides whether the photo has a link, and
 * textoProducto then only lays it out. Supplier items skip that step: both of their texts come
 * from textoExterno and differ in one rule about compatibility.
 */
#include "features/tienda_pos/services/ficha_producto.h"

#include "database/database_helper.h"
#include "features/tienda_pos/services/catalogo_externo_service.h"
#include "features/tienda_pos/services/catalogo_pos.h"
#include "utils/conteo_texto.h"
#include "utils/formato_mx.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace FichaProducto {

namespace {
// The marks that open each line, as WhatsApp shows them.
const QString kMoto = u"\U0001F3CD\uFE0F "_s;
const QString kEtiqueta = u"\U0001F3F7\uFE0F "_s;
const QString kCaja = u"\U0001F4E6 "_s;
const QString kLlave = u"\U0001F527 "_s;
const QString kBillete = u"\U0001F4B5 "_s;
const QString kImagen = u"\U0001F5BC\uFE0F "_s;
const QString kCierre = u"_Compartido desde Ravelto_"_s;

QString unir(const QStringList &lineas)
{
    // The final trim removes the closing line break as well as blank space at both ends; empty
    // entries inside the list survive as blank lines.
    return QString(lineas.join(u'\n') + u'\n').trimmed();
}

QString textoExterno(const ProductoExterno &p, bool compatibilidadSiNoUniversal)
{
    QStringList lineas{kMoto + u"*"_s + p.descripcion + u"*"_s};
    if (!p.clave.isEmpty())
        lineas << kEtiqueta + u"*Clave:* "_s + p.clave;
    const double disponibles = p.existencia + p.existenciaSucursal;
    if (disponibles > 0)
        lineas << kCaja + u"*Disponibilidad:* "_s +
                      ConteoTexto::conteo(unidades(disponibles), u"unidad"_s, u"unidades"_s);
    // An empty compatibility is skipped under both rules. They part when the item literally says
    // kUniversal: with the flag set the line is dropped as uninformative, without it the line is
    // printed.
    const QString compat = p.compatibilidades.isEmpty() ? kUniversal : p.compatibilidades;
    if (compatibilidadSiNoUniversal ? compat != kUniversal : !p.compatibilidades.isEmpty())
        lineas << kLlave + u"*Compatibilidad:* "_s + p.compatibilidades;
    lineas << kBillete + u"*Precio:* "_s + FormatoMx::moneda(p.precio) << QString() << kCierre;
    return unir(lineas);
}
} // namespace

Datos deProducto(const ProductoPos &producto)
{
    Datos d;
    d.clave = producto.clave;
    d.descripcion = producto.descripcion.isEmpty() ? u"Producto"_s : producto.descripcion;
    d.compatibilidad = producto.compatibilidad.trimmed().isEmpty() ? kUniversal : producto.compatibilidad;
    d.foto = producto.foto.value_or(QString());
    // Only a web address is a link a customer can open (a bare name without an image folder
    // comes back unchanged, and other schemes are no photo link).
    static const QRegularExpression otroEsquema(u"^[A-Za-z][A-Za-z0-9+.-]*://"_s);
    const bool web = d.foto.trimmed().startsWith(u"http://"_s, Qt::CaseInsensitive) ||
                     d.foto.trimmed().startsWith(u"https://"_s, Qt::CaseInsensitive);
    const QString enlace =
        !web && otroEsquema.match(d.foto.trimmed()).hasMatch() ? QString() : DatabaseHelper::construirUrlImagen(d.foto);
    // The built address is tested again, because a bare name may come back without a scheme;
    // enlaceImagen then stays empty and the text omits the picture line.
    if (enlace.startsWith(u"https://"_s, Qt::CaseInsensitive) || enlace.startsWith(u"http://"_s, Qt::CaseInsensitive))
        d.enlaceImagen = enlace;
    d.precio = producto.precio;
    return d;
}

QString textoProducto(const Datos &d)
{
    QStringList lineas{kMoto + u"*"_s + d.descripcion + u"*"_s};
    if (!d.clave.isEmpty())
        lineas << kEtiqueta + u"*Clave / SKU:* "_s + d.clave;
    lineas << kLlave + u"*Compatibilidad:* "_s + d.compatibilidad;
    lineas << kBillete + u"*Precio:* "_s + FormatoMx::moneda(d.precio);
    if (!d.enlaceImagen.isEmpty())
        lineas << QString() << kImagen + u"*Ver Imagen:* "_s + d.enlaceImagen;
    lineas << QString() << kCierre;
    return unir(lineas);
}

QString textoProveedor(const ProductoExterno &producto)
{
    return textoExterno(producto, true);
}

QString textoCopiaConsulta(const ProductoExterno &producto)
{
    return textoExterno(producto, false);
}

QString unidades(double cantidad)
{
    // For example 2.5 gives 3 and 2.4 gives 2.
    return QString::number(qint64(std::llround(cantidad)));
}

QString nombreFoto(const QString &clave)
{
    QString limpio;
    limpio.reserve(clave.size());
    for (const QChar c : clave) {
        // Compares plain ASCII ranges because isLetter would also let accented letters through.
        // The code "ÑA 12/3" becomes "_A_12_3" and the file "refaccion__A_12_3.png"; different
        // codes can therefore share a name.
        const char16_t u = c.unicode();
        const bool permitido =
            (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'_' || u == u'-';
        limpio += permitido ? c : u'_';
    }
    return u"refaccion_"_s + (clave.isEmpty() ? u"ravelto"_s : limpio) + u".png"_s;
}

} // namespace FichaProducto
