#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// The reception photos of an order: a JSON array of Base64 image texts in one column.
namespace FotosRecepcion {

inline constexpr int kMaximoFotos = 12;

// The photos of a stored value: missing, empty, not JSON or not an array give none;
// entries that are not texts, and empty texts, are skipped.
QStringList leer(const QVariant &valor);

// The stored form of the list, "[]" when empty.
QString aJson(const QStringList &fotos);

// The Base64 text to keep for picked bytes: decoded and scaled (at most 1600 px, JPEG) first;
// none when the bytes are no image.
std::optional<QString> prepararFoto(const QByteArray &bytes);

} // namespace FotosRecepcion
