/*
 * Looks up a user32 function at run time instead of linking to it, so the program still starts
 * where the function is absent.
 */
#include "win32/dpi_scaling.h"

namespace host::win32 {

EnableNonClientDpiScalingFn FindEnableNonClientDpiScaling()
{
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (!user32)
        return nullptr;
    return reinterpret_cast<EnableNonClientDpiScalingFn>(
        reinterpret_cast<void *>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
}

bool EnableNonClientDpiScalingIfPresent(HWND window)
{
    const EnableNonClientDpiScalingFn enable = FindEnableNonClientDpiScaling();
    return enable && enable(window);
}

} // namespace host::win32
