#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A photo arriving at a product's photo manager (camera, file, clipboard, inline text),
// checked and stored in the photo folder. Runs off the UI thread: a 4000 × 3000 picture
// takes longer to decode and shrink than a frame lasts.
namespace FotosEntrantes {

inline constexpr qint64 kArchivoMaximo = 40 * 1024 * 1024;

struct Entrada {
    QString nombre;      // the file's name or path; empty for camera and clipboard bytes
    QString ruta;        // a file to read, or empty when `bytes` hold the photo
    QByteArray bytes;
    QString extension;   // the extension the file gets unless the photo is re-encoded
};

struct Salida {
    enum class Estado { Guardada, Vacia, NoEsImagen, MuyGrande, Fallo };
    Estado estado = Estado::Fallo;
    QString nombre;
    QString referencia;  // when Guardada
    QString error;       // when Fallo
};

// The extension of a file name when it is one of jpg, jpeg, png, webp, gif and bmp
// (lower-cased), else "jpg".
QString extensionDe(const QString &nombre);

// Reads (when `ruta` is given), checks that the bytes are an image, shrinks a large one
// and writes the file. Never throws.
Salida guardar(const Entrada &entrada, std::optional<qint64> productoId);

} // namespace FotosEntrantes
