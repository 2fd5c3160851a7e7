#pragma once

#include "plugin_registry.h"
#include "share_sheet_plugin_export.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// Sharing files (a quote, a receipt) or a text (a product sheet, a message). A desktop has
// no share sheet: files are saved in a folder the user picks, which is then shown (the
// subject names the folder dialog), and a text that goes with them is then offered in the
// text window below, so the user can take it along. A text alone is shown in a small window
// that copies it or sends it by mail with the subject. Nothing reaches the clipboard unless
// the user asks for it.
//   "shareFiles" {files: [{name: string, mimeType?: string, bytes: QByteArray}] (not empty),
//                 text?: string, subject?: string}
//                -> "success", or "dismissed" when no folder was chosen
//   "shareText"  {text: string (not empty), subject?: string}
//                -> "success" once copied or handed to the mail program, "dismissed" when closed
SHARE_SHEET_PLUGIN_EXPORT void registerShareSheetPlugin(engine::PluginRegistrar registrar);

namespace share_sheet {

struct SharedFile {
    QString name;
    QString mimeType;
    QByteArray bytes;
};

// A name safe to create inside a folder: only its last path component is kept, characters
// that Windows or a shell would misread are replaced, and nothing is left empty,
// hidden or a device name. Never contains a separator, so it cannot leave the folder.
SHARE_SHEET_PLUGIN_EXPORT QString safeFileName(const QString &name);

// Saves each file in `folder` under its safe name, numbering "name (2).ext" instead of
// overwriting. Returns the saved paths, or an empty list with *error set.
SHARE_SHEET_PLUGIN_EXPORT QStringList saveFilesInto(const QString &folder, const QList<SharedFile> &files,
                                                    QString *error);

// The mail link of a text share: "mailto:?subject=…&body=…", every reserved character escaped.
SHARE_SHEET_PLUGIN_EXPORT QUrl mailLink(const QString &subject, const QString &text);

} // namespace share_sheet
