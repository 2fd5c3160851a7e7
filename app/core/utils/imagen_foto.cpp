#include "utils/imagen_foto.h"

#include <QBuffer>
#include <QDebug>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray comoJpeg(const QImage &imagen)
{
    // JPEG has no transparency: transparent parts become white, as they show on screen.
    QImage plana(imagen.size(), QImage::Format_RGB32);
    plana.fill(Qt::white);
    {
        QPainter painter(&plana);
        painter.drawImage(0, 0, imagen);
    }
    QByteArray salida;
    QBuffer buffer(&salida);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(ImagenFoto::kCalidadJpeg);
    if (!writer.write(plana))
        throw std::runtime_error("No se pudo preparar la foto: " + writer.errorString().toStdString());
    return salida;
}

} // namespace

namespace ImagenFoto {

// libjpeg fills a cut-off scan with grey and only warns, so a truncated JPEG decodes as an
// image; a whole one has its end marker after the last start-of-scan marker (markers do
// not occur inside the coded data, and a trailer after the end marker is allowed).
bool jpegCompleto(const QByteArray &bytes)
{
    const qsizetype inicioScan = bytes.lastIndexOf(QByteArrayView("\xFF\xDA", 2));
    if (inicioScan < 0)
        return false;
    return bytes.indexOf(QByteArrayView("\xFF\xD9", 2), inicioScan + 2) >= 0;
}

std::optional<QByteArray> prepararFoto(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return std::nullopt;
    QByteArray datos = bytes;  // QBuffer needs a non-const array; this copy shares the data
    QBuffer buffer(&datos);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QByteArray formato = reader.format();
    const QSize original = reader.size();
    bool reducir = false;
    if (original.isValid() && (original.width() > kLadoMaximo || original.height() > kLadoMaximo)) {
        // Decoding straight to the smaller size spares the memory of a full-size picture.
        reader.setScaledSize(original.scaled(kLadoMaximo, kLadoMaximo, Qt::KeepAspectRatio));
        reducir = true;
    }
    QImage imagen = reader.read();
    if (imagen.isNull()) {
        qDebug().noquote() << "Foto rechazada:" << reader.errorString();
        return std::nullopt;
    }
    if ((formato == "jpeg" || formato == "jpg") && !jpegCompleto(bytes)) {
        qDebug() << "Foto rechazada: JPEG incompleto";
        return std::nullopt;
    }
    if (imagen.width() > kLadoMaximo || imagen.height() > kLadoMaximo) {
        imagen = imagen.scaled(kLadoMaximo, kLadoMaximo, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        reducir = true;
    }
    if (!reducir)
        return bytes;
    return comoJpeg(imagen);
}

std::optional<QByteArray> decodeBase64Safe(const QString &texto)
{
    QString limpio = texto.trimmed();
    if (limpio.isEmpty())
        return std::nullopt;
    const qsizetype coma = limpio.lastIndexOf(u',');
    if (coma >= 0)
        limpio = limpio.mid(coma + 1);
    limpio.remove(u'\n');
    limpio.remove(u'\r');
    limpio.remove(u' ');
    limpio.remove(u'\t');
    if (limpio.isEmpty())
        return std::nullopt;
    const auto decodificado = QByteArray::fromBase64Encoding(limpio.toLatin1(), QByteArray::Base64Encoding
                                                                                     | QByteArray::AbortOnBase64DecodingErrors);
    if (!decodificado) {
        qDebug().noquote() << u"Error al decodificar base64: texto no válido"_s;
        return std::nullopt;
    }
    return decodificado.decoded;
}

QString aBase64(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

} // namespace ImagenFoto
