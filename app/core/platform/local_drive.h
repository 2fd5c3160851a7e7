#pragma once

#include <QString>

// True for an absolute path on a drive of this PC; false for network shares (UNC paths,
// mapped network drives) and relative paths.
bool isOnLocalDrive(const QString &path);
