#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Photos kept inside rows (motorcycles, orders, products): only bytes that decode as an
// image are stored, and a large image is scaled down first, so a row never holds an
// unchecked file or an image far larger than a screen shows.
namespace ImagenFoto {

inline constexpr int kLadoMaximo = 1600;
inline constexpr int kCalidadJpeg = 80;

// The bytes to store for a photo: a valid image no larger than kLadoMaximo on either side
// is kept byte for byte; a larger one is scaled to fit (aspect kept, smooth) and encoded as
// JPEG at kCalidadJpeg. Bytes that are not a whole image give std::nullopt.
std::optional<QByteArray> prepararFoto(const QByteArray &bytes);

// The bytes of a stored photo text: blank or null gives nothing; a data-URI prefix (up to
// the last comma), line breaks and blanks are dropped before the standard Base64 decode.
// Text that is not Base64 gives nothing, and the reason goes to the debug log.
std::optional<QByteArray> decodeBase64Safe(const QString &texto);

// Whether JPEG bytes hold their whole scan: libjpeg decodes a cut-off file as an image
// with a grey part, so a decode alone does not tell.
bool jpegCompleto(const QByteArray &bytes);

// Base64 text (standard alphabet, no prefix, no line breaks) of the bytes.
QString aBase64(const QByteArray &bytes);

} // namespace ImagenFoto
