#pragma once

#include "file_selector_plugin_export.h"
#include "plugin_registry.h"

#include <QString>
#include <QVariantList>

// Choosing files to open (price lists, photos) with the desktop's file dialog.
//   "openFile"  {title?: string, filters?: [{label: string, extensions: [string]}]}
//               -> absolute path (string), or a null QVariant when cancelled
//   "openFiles" {same}  -> list of absolute paths (QStringList), empty when cancelled
FILE_SELECTOR_PLUGIN_EXPORT void registerFileSelectorPlugin(engine::PluginRegistrar registrar);

namespace file_selector {
// The dialog's filter string, e.g. "Hojas de cálculo (*.xlsx *.csv);;Imágenes (*.png)".
// Extensions may be written "xlsx", ".xlsx" or "*.xlsx". Returns false and sets *error
// when the list is malformed.
FILE_SELECTOR_PLUGIN_EXPORT bool buildFilter(const QVariantList &filters, QString *filter, QString *error);
} // namespace file_selector
