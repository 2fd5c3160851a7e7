/*
 * Converts an order's reception photos between the single text column they are stored in and a
 * QStringList, and turns picked image bytes into the Base64 text such a list holds. leer reads
 * back what aJson writes, minus any empty texts.
 */
#include "features/servicios/services/fotos_recepcion.h"

#include "utils/imagen_foto.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace FotosRecepcion {

QStringList leer(const QVariant &valor)
{
    if (!valor.isValid() || valor.isNull())
        return {};
    const QString texto = valor.toString();
    if (texto.trimmed().isEmpty())
        return {};
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(texto.toUtf8(), &error);
    // An object such as {} parses without error, so the array check is needed as well; ["a", 5,
    // ""] ends up as just "a".
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return {};
    QStringList fotos;
    for (const QJsonValue &entrada : doc.array()) {
        if (!entrada.isString())
            continue;
        const QString foto = entrada.toString();
        if (!foto.isEmpty())
            fotos << foto;
    }
    return fotos;
}

QString aJson(const QStringList &fotos)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(fotos)).toJson(QJsonDocument::Compact));
}

std::optional<QString> prepararFoto(const QByteArray &bytes)
{
    const std::optional<QByteArray> foto = ImagenFoto::prepararFoto(bytes);
    if (!foto)
        return std::nullopt;
    return ImagenFoto::aBase64(*foto);
}

} // namespace FotosRecepcion
