#pragma once

#include <windows.h>

namespace host::win32 {

using EnableNonClientDpiScalingFn = BOOL(WINAPI *)(HWND);

// EnableNonClientDpiScaling of the user32 already loaded in this process, or null when
// user32 is not loaded or does not export it (before Windows 10). Never loads a library by
// name: a DLL placed beside the program could answer that.
EnableNonClientDpiScalingFn FindEnableNonClientDpiScaling();

// Calls it for a window being created (its non-client creation message); false when it
// is missing or refused.
bool EnableNonClientDpiScalingIfPresent(HWND window);

} // namespace host::win32
