#pragma once

#include "link_opener_plugin_export.h"
#include "plugin_registry.h"

#include <QUrl>

// Opens links (web, mail, phone, WhatsApp, local files) in the desktop's own programs.
//   "canLaunch" {url: string} -> bool
//   "launch"    {url: string} -> bool (false when the link is not launchable or nothing opened it)
LINK_OPENER_PLUGIN_EXPORT void registerLinkOpenerPlugin(engine::PluginRegistrar registrar);

namespace link_opener {
// The rule behind "canLaunch", for a URL already parsed.
LINK_OPENER_PLUGIN_EXPORT bool isLaunchable(const QUrl &url);
} // namespace link_opener
