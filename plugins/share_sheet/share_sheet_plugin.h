#pragma once

#include "plugin_registry.h"
#include "share_sheet_plugin_export.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Sharing files (a quote, a receipt). A desktop has no share sheet: the user picks a
// folder, the files are saved there and the folder is shown.
//   "shareFiles" {files: [{name: string, mimeType?: string, bytes: QByteArray}],
//                 text?: string, subject?: string}
//                -> "success", or "dismissed" when no folder was chosen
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

} // namespace share_sheet
