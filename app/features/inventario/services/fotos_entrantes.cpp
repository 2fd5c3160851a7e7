/*
 * Turns an incoming photo, given as a path or as bytes, into a stored local image and a reference
 * to it. The checks run in sequence and each returns early with its own state, so nothing is
 * written until the bytes have passed ImagenFoto.
 */
#include "features/inventario/services/fotos_entrantes.h"

#include "utils/imagen_foto.h"
#include "utils/producto_image_helper.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace FotosEntrantes {

QString extensionDe(const QString &nombre)
{
    static const QStringList kPermitidas{u"jpg"_s, u"jpeg"_s, u"png"_s, u"webp"_s, u"gif"_s, u"bmp"_s};
    // suffix takes what follows the last dot: "a.b.PNG" gives "png", while "foto.heic" and a name
    // without a dot give "jpg".
    const QString ext = QFileInfo(nombre).suffix().toLower();
    return kPermitidas.contains(ext) ? ext : u"jpg"_s;
}

Salida guardar(const Entrada &entrada, std::optional<qint64> productoId)
{
    Salida salida;
    salida.nombre = entrada.nombre;
    QByteArray bytes = entrada.bytes;
    if (!entrada.ruta.isEmpty()) {
        QFile archivo(entrada.ruta);
        if (!archivo.open(QIODevice::ReadOnly)) {
            // estado is still Fallo, its default, so only the message is set.
            salida.error = archivo.errorString();
            return salida;
        }
        // Checked before readAll, so a larger file is not loaded into memory.
        if (archivo.size() > kArchivoMaximo) {
            salida.estado = Salida::Estado::MuyGrande;
            return salida;
        }
        bytes = archivo.readAll();
    }
    if (bytes.isEmpty()) {
        salida.estado = Salida::Estado::Vacia;
        return salida;
    }
    try {
        const std::optional<QByteArray> foto = ImagenFoto::prepararFoto(bytes);
        if (!foto) {
            salida.estado = Salida::Estado::NoEsImagen;
            return salida;
        }
        // A shrunk photo is JPEG whatever it was.
        const QString extension = *foto == bytes ? entrada.extension : u"jpg"_s;
        salida.referencia = ProductoImageHelper::guardarImagenLocal(*foto, extension, productoId);
        salida.estado = Salida::Estado::Guardada;
    } catch (const std::exception &error) {
        salida.error = QString::fromUtf8(error.what());
    }
    return salida;
}

} // namespace FotosEntrantes
