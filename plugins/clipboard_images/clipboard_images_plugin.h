#pragma once

#include "clipboard_images_plugin_export.h"
#include "plugin_registry.h"

// Pictures pasted from the system clipboard (a photo of a part, a screenshot of a quote).
//   "hasImage" {} -> bool
//   "getImage" {} -> PNG bytes (QByteArray), or a null QVariant when the clipboard holds no image
CLIPBOARD_IMAGES_PLUGIN_EXPORT void registerClipboardImagesPlugin(engine::PluginRegistrar registrar);
