#pragma once

#include <windows.h>

#include <optional>

namespace host::win32 {

// The window attribute that turns the frame dark (DWMWA_USE_IMMERSIVE_DARK_MODE; older
// SDKs do not name it).
inline constexpr DWORD kImmersiveDarkModeAttribute = 20;

// DwmSetWindowAttribute's shape, so a caller can watch what would be set.
using SetWindowAttributeFn = HRESULT(WINAPI *)(HWND, DWORD, LPCVOID, DWORD);

// The user's "AppsUseLightTheme" DWORD, or nothing when it cannot be read.
std::optional<DWORD> ReadAppsUseLightTheme();

// Sets the frame dark for an app theme of 0 and light for any other value; when the value
// cannot be read the window keeps the system's frame and nothing is set. Returns whether
// the attribute was set. `setAttribute` null means DwmSetWindowAttribute.
bool ApplySystemTheme(HWND window, SetWindowAttributeFn setAttribute = nullptr);

} // namespace host::win32
