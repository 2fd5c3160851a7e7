/*
 * Resolves the program's folders, creating them on request, either under a test root or at the
 * system's locations. The root and the asset folder are shared by all threads behind one mutex.
 */
#include "utils/app_paths.h"

#include <QDir>
#include <QMutex>
#include <QStandardPaths>

namespace {
QMutex g_pathsMutex;
QString g_root;
QString g_assets;

// Returns the path even when the folder could not be created, so failure only shows when a file is
// opened there.
QString ensured(const QString &path)
{
    QDir().mkpath(path);
    return path;
}

// Empty means that no root is set and the caller falls back to the system's folder.
QString overridden(const QString &leaf)
{
    QMutexLocker lock(&g_pathsMutex);
    return g_root.isEmpty() ? QString() : ensured(g_root + QLatin1Char('/') + leaf);
}
} // namespace

QString AppPaths::documentsDir()
{
    const QString path = overridden(QStringLiteral("documents"));
    return path.isEmpty() ? ensured(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)) : path;
}

QString AppPaths::tempDir()
{
    const QString path = overridden(QStringLiteral("temp"));
    return path.isEmpty() ? ensured(QStandardPaths::writableLocation(QStandardPaths::TempLocation)) : path;
}

QString AppPaths::appDataDir()
{
    const QString path = overridden(QStringLiteral("appdata"));
    if (!path.isEmpty())
        return path;
    // QStandardPaths names the folder after the application; fix it so the host and tests agree.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return ensured(base + QStringLiteral("/ravelto_tienda_taller"));
}

// Affects later calls only; paths already handed out keep pointing to the old place.
void AppPaths::overrideRoot(const QString &root)
{
    QMutexLocker lock(&g_pathsMutex);
    g_root = root;
}

QString AppPaths::assetsDir()
{
    QMutexLocker lock(&g_pathsMutex);
    return g_assets;
}

void AppPaths::setAssetsDir(const QString &path)
{
    QMutexLocker lock(&g_pathsMutex);
    g_assets = path;
}
