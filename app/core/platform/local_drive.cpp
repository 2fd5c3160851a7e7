/*
 * Judges a path by its form and, on Windows, by the type of its drive, without checking that the
 * file exists.
 */
#include "platform/local_drive.h"

#include <QDir>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

bool isOnLocalDrive(const QString &path)
{
    const QString trimmed = path.trimmed();
    // Tested first because a UNC path also counts as absolute on Windows.
    if (trimmed.startsWith(QLatin1String("\\\\")) || trimmed.startsWith(QLatin1String("//")))
        return false;
    if (!QDir::isAbsolutePath(trimmed))
        return false;
#ifdef Q_OS_WIN
    // The drive root with its closing separator: "Z:/datos/a.db" gives "Z:\".
    const QString root = QDir::toNativeSeparators(trimmed.left(3));
    if (GetDriveTypeW(reinterpret_cast<LPCWSTR>(root.utf16())) == DRIVE_REMOTE)
        return false;
#endif
    return true;
}
