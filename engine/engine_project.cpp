/*
 * Turns the asset folder given at start into one cleaned path, joining a relative folder to the
 * program's own, and derives the library and font paths from that stored path.
 */
#include "engine_project.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace engine {

QString programFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
#ifdef Q_OS_WIN
    wchar_t buffer[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, DWORD(std::size(buffer)));
    return QFileInfo(QString::fromWCharArray(buffer, int(length))).absolutePath();
#else
    // Dropping the last section leaves the folder: /opt/tienda/bin/app gives /opt/tienda/bin.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
#endif
}

EngineProject::EngineProject(const QString &assetsFolder)
{
    const QFileInfo info(assetsFolder);
    // cleanPath also folds dots: "../data" with the program in /opt/tienda/bin becomes
    // /opt/tienda/data.
    m_assetsPath = info.isAbsolute() ? QDir::cleanPath(assetsFolder)
                                     : QDir::cleanPath(programFolder() + QLatin1Char('/') + assetsFolder);
}

QString EngineProject::appLibraryPath() const
{
    return m_assetsPath + QStringLiteral("/app");
}

QString EngineProject::fontsPath() const
{
    return m_assetsPath + QStringLiteral("/fonts");
}

} // namespace engine
