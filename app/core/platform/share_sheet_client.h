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

// Shares through the system. On a desktop files are saved in a folder the user picks and
// their text is left on the clipboard; a text alone can be copied or mailed from a small
// window. The result arrives only while `context` lives.
class ShareSheetClient {
public:
    // `files` must not be empty; `text` and `subject` go with them.
    static void shareFiles(QObject *context, const QList<ShareFile> &files, const QString &text,
                           const QString &subject, std::function<void(ShareOutcome)> done);
    // A message on its own; an empty `text` fails.
    static void shareText(QObject *context, const QString &text, const QString &subject,
                          std::function<void(ShareOutcome)> done);
};
