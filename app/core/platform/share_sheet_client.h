#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

struct ShareFile {
    QString name;  // shown to the receiver; only its file-name part is used
    QString mimeType;
    QByteArray bytes;
};

enum class ShareOutcome {
    Failed,     // the plug-in failed or is missing
    Shared,
    Dismissed,  // the user closed the sheet or picked no folder
};

// Shares files through the system (on a desktop: saves them in a folder the user picks).
// The result arrives only while `context` lives.
class ShareSheetClient {
public:
    static void shareFiles(QObject *context, const QList<ShareFile> &files, const QString &text,
                           const QString &subject, std::function<void(ShareOutcome)> done);
};
