#pragma once

#include <QLatin1String>

// The names under which the native plug-ins register, in the order the host registers them.
namespace engine::plugin_names {
inline constexpr QLatin1String kFileSelector{"file_selector"};
inline constexpr QLatin1String kClipboardImages{"clipboard_images"};
inline constexpr QLatin1String kPermissions{"permissions"};
inline constexpr QLatin1String kBluetoothPrinter{"bluetooth_printer"};
inline constexpr QLatin1String kPrinting{"printing"};
inline constexpr QLatin1String kShareSheet{"share_sheet"};
inline constexpr QLatin1String kLinkOpener{"link_opener"};
// Camera and gallery picking. No desktop plug-in registers it: the app falls back to the
// open dialog, and tests register a fake.
inline constexpr QLatin1String kImagePicker{"image_picker"};
} // namespace engine::plugin_names
