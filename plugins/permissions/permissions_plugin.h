#pragma once

#include "permissions_plugin_export.h"
#include "plugin_registry.h"

// Run-time permissions. A desktop has no such gate, so every permission is granted.
//   "status"          {permission: string} -> "granted"
//   "request"         {permission: string} -> "granted"
//   "openAppSettings" {}                   -> true
PERMISSIONS_PLUGIN_EXPORT void registerPermissionsPlugin(engine::PluginRegistrar registrar);
