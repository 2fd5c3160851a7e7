/*
 * Writes product photos to disk and turns their text references back into bytes, names or paths. A
 * photo is either written straight into the folder, or waits in a subfolder until its row is
 * stored and confirmarImagen renames it; recogerPendientes settles what an ended run left waiting.
 * The folder path is shared state, set by initCache or getFotosDirectory. Until one of them has
 * run, the methods that only look up, delete or collect files find nothing.
 */
#include "utils/producto_image_helper.h"

#include "database/db_error.h"
#include "utils/app_paths.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>

#include <chrono>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace {
// Guards g_folder alone. It is held just to copy or replace the string, never during disk work,
// and callers go on with their own copy.
QMutex g_photoFolderMutex;
QString g_folder;

QString localPrefix()
{
    return QString::fromLatin1(ProductoImageHelper::kLocalPrefix);
}

bool startsWithAny(const QString &text, std::initializer_list<QLatin1String> prefixes)
{
    for (const auto &prefix : prefixes) {
        if (text.startsWith(prefix, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// The microseconds within the current millisecond, 0 to 999.
int microsecondPart()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return int(std::chrono::duration_cast<std::chrono::microseconds>(now).count() % 1000);
}
} // namespace

QString ProductoImageHelper::cachedFolder()
{
    QMutexLocker lock(&g_photoFolderMutex);
    return g_folder;
}

void ProductoImageHelper::initCache(const QString &documentsPath)
{
    const QString folder = QDir(documentsPath).filePath(QString::fromLatin1(kFolderName));
    {
        QMutexLocker lock(&g_photoFolderMutex);
        g_folder = folder;
    }
    // A failure here is not reported; getFotosDirectory tries again and throws if the folder still
    // cannot be made.
    QDir().mkpath(folder);
}

QString ProductoImageHelper::getFotosDirectory()
{
    // A remembered folder that has since disappeared is not reused: the path is then worked out
    // again from the documents folder, created and remembered.
    const QString cached = cachedFolder();
    if (!cached.isEmpty() && QFileInfo(cached).isDir())
        return cached;
    const QString folder = QDir(AppPaths::documentsDir()).filePath(QString::fromLatin1(kFolderName));
    if (!QDir().mkpath(folder))
        throw std::runtime_error(u"No se pudo crear la carpeta de fotos: %1"_s.arg(folder).toStdString());
    QMutexLocker lock(&g_photoFolderMutex);
    g_folder = folder;
    return folder;
}

namespace {
constexpr auto kPendientes = ".pendientes";

// A file name no photo of the folder or of its pending subfolder has: two photos in the
// same instant take the next free number.
QString nombreLibre(const QDir &folder, const QString &extension, std::optional<qint64> productId)
{
    // Dots go, so ".JPG" and "jpg" both give "jpg".
    const QString ext = QString(extension).remove(QLatin1Char('.')).toLower();
    const QString prefix = productId && *productId >= 1 ? u"p%1_"_s.arg(*productId) : QString();
    qint64 millis = QDateTime::currentMSecsSinceEpoch();
    // Starting at 1000 keeps this part at four digits. Product 12 at millisecond 1700000000000 and
    // microsecond 42 gives "p12_1700000000000_1042.jpg"; if that is taken, 1043 is next, and after
    // 1999 the count returns to 1000 in the following millisecond.
    int n = 1000 + microsecondPart();
    const QDir pendientes(folder.filePath(QString::fromLatin1(kPendientes)));
    QString name = u"%1%2_%3.%4"_s.arg(prefix).arg(millis).arg(n).arg(ext);
    while (QFileInfo::exists(folder.filePath(name)) || QFileInfo::exists(pendientes.filePath(name))) {
        if (++n > 1999) {
            n = 1000;
            ++millis;
        }
        name = u"%1%2_%3.%4"_s.arg(prefix).arg(millis).arg(n).arg(ext);
    }
    return name;
}

void escribir(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and gives it the final name only at commit, so a write
    // that fails halfway leaves no truncated photo under that name.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        lanzarFalloEscritura(file, bytes.size(), u"No se pudo guardar la foto"_s);
}
} // namespace

QString ProductoImageHelper::guardarImagenLocal(const QByteArray &bytes, const QString &extension,
                                                std::optional<qint64> productId)
{
    const QDir folder(getFotosDirectory());
    const QString name = nombreLibre(folder, extension, productId);
    escribir(folder.filePath(name), bytes);
    return localPrefix() + name;
}

ProductoImageHelper::ImagenPendiente ProductoImageHelper::guardarImagenPendiente(const QByteArray &bytes,
                                                                                 const QString &extension,
                                                                                 std::optional<qint64> productId)
{
    const QDir folder(getFotosDirectory());
    const QString pendientes = folder.filePath(QString::fromLatin1(kPendientes));
    if (!QDir().mkpath(pendientes))
        throw std::runtime_error(u"No se pudo crear la carpeta %1"_s.arg(pendientes).toStdString());
    const QString name = nombreLibre(folder, extension, productId);
    const QString ruta = QDir(pendientes).filePath(name);
    escribir(ruta, bytes);
    // The reference already names the final place while the path points to the waiting file, so
    // the row can be stored first and needs no change once the photo moves.
    return {localPrefix() + name, ruta};
}

void ProductoImageHelper::confirmarImagen(const ImagenPendiente &imagen)
{
    const auto name = nombreLocal(imagen.referencia);
    if (!name)
        throw std::runtime_error("referencia local no válida");
    const QString destino = QDir(getFotosDirectory()).filePath(*name);
    // QFile::rename does not overwrite: if the final name is already taken, this throws and the
    // waiting file stays where it is.
    if (!QFile::rename(imagen.ruta, destino))
        throw std::runtime_error(u"No se pudo mover la foto a %1"_s.arg(destino).toStdString());
}

void ProductoImageHelper::recogerPendientes(const std::function<bool(const QString &referencia)> &nombrada)
{
    // Uses the remembered folder without creating one, so this does nothing when called before the
    // folder is set.
    const QString folder = cachedFolder();
    if (folder.isEmpty())
        return;
    QDir pendientes(QDir(folder).filePath(QString::fromLatin1(kPendientes)));
    if (!pendientes.exists())
        return;
    for (const QString &name : pendientes.entryList(QDir::Files | QDir::Hidden)) {
        const QString ruta = pendientes.filePath(name);
        const QString destino = QDir(folder).filePath(name);
        bool nombrado = false;
        try {
            nombrado = nombrada(localPrefix() + name);
        } catch (...) {
            continue; // not known yet: kept for the next open
        }
        // With a photo already at the destination the waiting one is dropped, since a rename onto
        // it would fail at each open.
        if (!nombrado || QFileInfo::exists(destino))
            QFile::remove(ruta);
        else
            QFile::rename(ruta, destino); // one that fails is tried again at the next open
    }
}

std::optional<QByteArray> ProductoImageHelper::decodeBase64(const QString &reference)
{
    QString text = reference.trimmed();
    if (text.isEmpty() || startsWithAny(text, {"http://"_L1, "https://"_L1}) || text.startsWith(localPrefix()))
        return std::nullopt;
    // Inline images carry a header before the data, as in "data:image/png;base64,iVBO..."; what
    // follows the last comma is decoded. Text with no comma is taken as bare Base64.
    const qsizetype comma = text.lastIndexOf(QLatin1Char(','));
    if (comma >= 0)
        text = text.mid(comma + 1);
    // Wrapped Base64 is joined first, because the strict decoding below rejects line breaks and
    // blanks.
    text.remove(QLatin1Char('\n')).remove(QLatin1Char('\r')).remove(QLatin1Char(' '));
    // Short text is more likely a name than a picture: 60 characters hold at most 45 bytes.
    if (text.size() < 60)
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    return decoded.decoded;
}

std::optional<QString> ProductoImageHelper::nombreLocal(const QString &reference)
{
    const QString text = reference.trimmed();
    if (!text.startsWith(localPrefix()))
        return std::nullopt;
    const QString name = text.mid(localPrefix().size());
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QLatin1Char(':')) || name.contains(u".."_s) || name == u"."_s)
        return std::nullopt;
    return name;
}

std::optional<QString> ProductoImageHelper::resolverArchivoLocal(const QString &reference)
{
    // Only a plain name of the photo folder: a path of the PC, a share or a resource
    // is never read as a product photo.
    const auto name = nombreLocal(reference);
    const QString folder = cachedFolder();
    if (!name || folder.isEmpty())
        return std::nullopt;
    const QString path = QDir(folder).filePath(*name);
    // The pending subfolder is not looked at, so a photo still waiting has no file here until it
    // is confirmed.
    return QFileInfo(path).isFile() ? std::optional<QString>(path) : std::nullopt;
}

bool ProductoImageHelper::eliminarArchivoLocal(const QString &reference)
{
    const auto path = resolverArchivoLocal(reference);
    const QString folder = cachedFolder();
    if (!path || folder.isEmpty())
        return false;
    const QFileInfo file(*path);
    // Both sides are compared with links resolved: a photo folder that is itself reached through a
    // link still matches, while a link inside it that points elsewhere is not deleted.
    if (!file.exists() || QFileInfo(file.canonicalPath()).canonicalFilePath() != QFileInfo(folder).canonicalFilePath())
        return false;
    return QFile::remove(file.absoluteFilePath());
}
