#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// Product photos: the files of the photo folder beside the database and the forms a
// photo reference can take (a local reference, a web address, an inline image, a bare
// name under the default data provider's image address). CargadorFotos shows them.
class ProductoImageHelper {
public:
    static constexpr auto kLocalPrefix = "local://fotos_productos/";
    static constexpr auto kFolderName = "fotos_productos";

    enum class Fit { Cover, Contain };

    static void initCache(const QString &documentsPath);
    // The photo folder, created when missing; throws std::runtime_error when it cannot be.
    static QString getFotosDirectory();
    // Writes the bytes to a new file (never over an existing one) and returns its local
    // reference; throws std::runtime_error when the folder or the write fails.
    static QString guardarImagenLocal(const QByteArray &bytes, const QString &extension,
                                      std::optional<qint64> productId = std::nullopt);
    // A photo written for a row that does not name it yet. It waits in the folder's
    // pending subfolder until the row is stored and confirmarImagen moves it in, so a
    // program that dies in between leaves no file that no row names.
    struct ImagenPendiente {
        QString referencia; // the local reference the row is to hold
        QString ruta;       // the waiting file
    };
    static ImagenPendiente guardarImagenPendiente(const QByteArray &bytes, const QString &extension,
                                                  std::optional<qint64> productId = std::nullopt);
    // Moves the waiting file to its name; throws std::runtime_error when it cannot.
    static void confirmarImagen(const ImagenPendiente &imagen);
    // Files left waiting by a program that died: moved in when `nombrada` says a row
    // names the reference already, else deleted. Never fails.
    static void recogerPendientes(const std::function<bool(const QString &referencia)> &nombrada);

    static std::optional<QByteArray> decodeBase64(const QString &reference);
    // The file of a "local://fotos_productos/<plain name>" reference when it exists; any
    // other form (a path of the PC, a share, file:, a resource) has none.
    static std::optional<QString> resolverArchivoLocal(const QString &reference);
    // Deletes the file of a reference, only when it lies in the photo folder.
    static bool eliminarArchivoLocal(const QString &reference);

    // The plain file name of a local reference, or nothing when the text is not a local
    // reference to a file inside the photo folder.
    static std::optional<QString> nombreLocal(const QString &reference);

    // The image element of a product photo (defined with the screens).
    static QWidget *buildImage(const QString &reference, std::optional<double> width = std::nullopt,
                               std::optional<double> height = std::nullopt, Fit fit = Fit::Cover,
                               QWidget *placeholder = nullptr);

    static QString cachedFolder();
};
