/*
 * Reads the user's app theme from the registry and hands it to DWM as the window's dark flag.
 * Nothing is cached, so a repeated call after a theme change uses the new value.
 */
#include "win32/theme.h"

#include <dwmapi.h>

namespace host::win32 {

std::optional<DWORD> ReadAppsUseLightTheme()
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    // RRF_RT_REG_DWORD: a value stored with another type is a failed read, not a guess.
    const LSTATUS status =
        RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                     L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
    if (status != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

bool ApplySystemTheme(HWND window, SetWindowAttributeFn setAttribute)
{
    const std::optional<DWORD> light = ReadAppsUseLightTheme();
    if (!light)
        return false;
    // The two flags have opposite senses: a stored 0 gives TRUE, a stored 1 gives FALSE.
    const BOOL dark = *light == 0 ? TRUE : FALSE;
    const SetWindowAttributeFn set = setAttribute ? setAttribute : &DwmSetWindowAttribute;
    set(window, kImmersiveDarkModeAttribute, &dark, sizeof(dark));
    return true;
}

} // namespace host::win32
