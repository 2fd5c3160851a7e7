// The program's resources as the loader sees them, and the frame theme read from the
// registry; linked into test_win32_layer.

#include "check.h"
#include "child_process.h"

#include "win32/theme.h"

#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const wchar_t *kPersonalize = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr const wchar_t *kLightTheme = L"AppsUseLightTheme";

// The bytes of one resource of the running executable, or an empty string when it is missing. The
// length comes from SizeofResource because resource data need not end in a null.
std::string resourceText(LPCWSTR name, LPCWSTR type)
{
    const HRSRC found = FindResourceW(nullptr, name, type);
    if (!found)
        return {};
    const HGLOBAL loaded = LoadResource(nullptr, found);
    const auto *bytes = static_cast<const char *>(LockResource(loaded));
    return bytes ? std::string(bytes, SizeofResource(nullptr, found)) : std::string();
}

void manifest()
{
    // Windows looks for an executable's own manifest under id 1.
    const std::string text = resourceText(MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)); // RT_MANIFEST
    // These are plain substring matches, so a change of spacing or attribute order in the manifest
    // fails them even where the XML means the same.
    for (const char *part :
         {"<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>", ">PerMonitorV2</dpiAwareness>",
          "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>"})
        check::that(text.find(part) != std::string::npos, std::string("manifest: ") + part);
    // The loader acted on it: per-monitor DPI aware, version 2 (without the manifest Windows
    // starts a program unaware). Wine calls every program per-monitor aware, so there the
    // manifest's effect cannot be seen.
    if (GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version")) {
        // A skip is printed but not tallied, so it counts neither as passed nor as failed.
        std::printf("skip manifest: its effect on DPI awareness (not shown under Wine)\n");
        return;
    }
    // DPI contexts are opaque handles: two different values can mean the same awareness, so they
    // are compared by this call and not with ==.
    check::that(
        AreDpiAwarenessContextsEqual(GetThreadDpiAwarenessContext(), DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2),
        "manifest: the process runs per-monitor aware, version 2");
}

void icon()
{
    check::that(FindResourceW(nullptr, MAKEINTRESOURCEW(101), RT_GROUP_ICON) != nullptr, "icon: group 101");
    const HMODULE self = GetModuleHandleW(nullptr);
    for (int size : {16, 32, 48, 256}) {
        auto *handle = static_cast<HICON>(LoadImageW(self, MAKEINTRESOURCEW(101), IMAGE_ICON, size, size, 0));
        // Both structures start zeroed, so after a failed step the cleanup below finds null
        // handles and skips them.
        ICONINFO info{};
        BITMAP bitmap{};
        // GetIconInfo creates new colour and mask bitmaps that belong to the caller, which is why
        // both are deleted apart from the icon itself.
        const bool read = handle && GetIconInfo(handle, &info) && GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap);
        check::that(read && bitmap.bmWidth == size && bitmap.bmHeight == size,
                    "icon: 101 at " + std::to_string(size) + " px",
                    read ? std::to_string(bitmap.bmWidth) + " x " + std::to_string(bitmap.bmHeight) : "not loaded");
        if (info.hbmColor)
            DeleteObject(info.hbmColor);
        if (info.hbmMask)
            DeleteObject(info.hbmMask);
        if (handle)
            DestroyIcon(handle);
    }
}

// Looks up one named string in the version block; empty when the key is missing. The result is
// copied out, as VerQueryValueW returns a pointer into the block.
std::wstring versionString(const std::vector<char> &block, const wchar_t *key)
{
    void *value = nullptr;
    UINT length = 0;
    // The hexadecimal folder name is the language followed by the code page, and it must match the
    // one in the program's version resource or every string comes back empty.
    const std::wstring path = std::wstring(L"\\StringFileInfo\\080a04b0\\") + key;
    if (!VerQueryValueW(block.data(), path.c_str(), &value, &length) || !value)
        return {};
    return static_cast<const wchar_t *>(value);
}

void version()
{
    const std::wstring self = ownPath();
    const DWORD size = GetFileVersionInfoSizeW(self.c_str(), nullptr);
    std::vector<char> block(size);
    const bool read = size > 0 && GetFileVersionInfoW(self.c_str(), 0, size, block.data());
    check::that(read, "version: the program's version block");
    // The queries below need a filled block, so a failed read is reported once and ends the
    // function.
    if (!read)
        return;
    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    const bool hasFixed = VerQueryValueW(block.data(), L"\\", reinterpret_cast<void **>(&fixed), &length) && fixed;
    // Each DWORD packs two 16-bit numbers, the high half first: 0x00010000 is 1 and 0, 0x000E000E
    // is 14 and 14. The strings checked next write the same version as 1.0.14+14, so a new version
    // has to change both forms here.
    check::that(hasFixed && fixed->dwFileVersionMS == 0x00010000 && fixed->dwFileVersionLS == 0x000E000E &&
                    fixed->dwProductVersionMS == 0x00010000 && fixed->dwProductVersionLS == 0x000E000E,
                "version: 1.0.14.14 in numbers");
    check::that(versionString(block, L"FileVersion") == L"1.0.14+14", "version: FileVersion 1.0.14+14");
    check::that(versionString(block, L"ProductVersion") == L"1.0.14+14", "version: ProductVersion 1.0.14+14");
    check::that(versionString(block, L"OriginalFilename") == L"ravelto_tienda_taller.exe", "version: OriginalFilename");
}

// What the theme code asked DWM to set.
struct SetCall {
    HWND window;
    DWORD attribute;
    BOOL value;
    DWORD size;
};
// Filled by recordSet and emptied before each theme case, so a case sees only its own calls.
std::vector<SetCall> g_calls;

// Stands in for the DWM function: ApplySystemTheme receives its address and calls it with the
// attribute it wants set.
HRESULT WINAPI recordSet(HWND window, DWORD attribute, LPCVOID value, DWORD size)
{
    // The value is copied now, since the pointer need not outlive the call. With an unexpected
    // size it is not read, and -1 is recorded, which equals neither TRUE nor FALSE.
    g_calls.push_back({window, attribute, size == sizeof(BOOL) ? *static_cast<const BOOL *>(value) : -1, size});
    return S_OK;
}

// The user's value as it was, to be put back (on Windows this is the real setting).
struct SavedValue {
    DWORD type = 0;
    std::vector<BYTE> data;
    bool present = false;
};

// Reads in two steps, first the size and then the data. A value that does not exist leaves
// `present` false, which makes restore() delete whatever the test wrote.
SavedValue save()
{
    SavedValue saved;
    DWORD size = 0;
    // Any registry type is accepted, so a value that is not a DWORD can be kept and written back
    // with its type.
    if (RegGetValueW(HKEY_CURRENT_USER, kPersonalize, kLightTheme, RRF_RT_ANY, &saved.type, nullptr, &size) !=
        ERROR_SUCCESS)
        return saved;
    saved.data.resize(size);
    saved.present = RegGetValueW(HKEY_CURRENT_USER, kPersonalize, kLightTheme, RRF_RT_ANY, &saved.type,
                                 saved.data.data(), &size) == ERROR_SUCCESS;
    return saved;
}

void restore(const SavedValue &saved)
{
    if (saved.present)
        RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalize, kLightTheme, saved.type, saved.data.data(),
                        DWORD(saved.data.size()));
    else
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kPersonalize, kLightTheme);
}

// How a case leaves the registry value before the theme is applied.
enum class Stored { Dword, Text, Absent };

struct ThemeCase {
    const char *name;
    Stored stored;
    DWORD value;
    std::optional<BOOL> dark; // what is set; nothing: no call at all
};

} // namespace

void themeFollowsTheRegistry()
{
    const SavedValue saved = save();
    // Not a real window: recordSet only stores the handle, and the number is there to be
    // recognised in the recorded call.
    const HWND window = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x4711));
    const ThemeCase cases[] = {
        {"dark app mode (0)", Stored::Dword, 0, TRUE},
        {"light app mode (1)", Stored::Dword, 1, FALSE},
        {"any other value is light (2)", Stored::Dword, 2, FALSE},
        {"value absent", Stored::Absent, 0, std::nullopt},
        {"value stored as text", Stored::Text, 0, std::nullopt},
    };
    for (const ThemeCase &row : cases) {
        // Each case starts from an absent value, so nothing is left from the one before; the
        // Absent case needs no further step.
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kPersonalize, kLightTheme);
        if (row.stored == Stored::Dword)
            RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalize, kLightTheme, REG_DWORD, &row.value, sizeof(row.value));
        // The size is in bytes and includes the terminating null: two wide characters, 4 bytes.
        if (row.stored == Stored::Text)
            RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalize, kLightTheme, REG_SZ, L"0", 2 * sizeof(wchar_t));
        g_calls.clear();
        const bool applied = host::win32::ApplySystemTheme(window, &recordSet);
        const std::string name = std::string("theme: ") + row.name;
        // Tests whether a value is expected, not which one: the light cases hold FALSE and still
        // go on to the checks below.
        if (!row.dark) {
            check::that(!applied && g_calls.empty(), name + ", no DWM call", std::to_string(g_calls.size()) + " calls");
            continue;
        }
        const bool one = applied && g_calls.size() == 1;
        // `one` comes first so that g_calls[0] is read only when it exists. For a stored 2, the
        // recorded value must be FALSE.
        check::that(one && g_calls[0].window == window && g_calls[0].attribute == 20 && g_calls[0].value == *row.dark &&
                        g_calls[0].size == sizeof(BOOL),
                    name + (*row.dark ? ", frame dark" : ", frame light"),
                    one ? "value " + std::to_string(g_calls[0].value) + " attribute " +
                              std::to_string(g_calls[0].attribute)
                        : std::to_string(g_calls.size()) + " calls");
    }
    // The real DWM call on no window fails quietly; the read still counts as applied.
    RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalize, kLightTheme, REG_DWORD, &cases[0].value, sizeof(DWORD));
    check::that(host::win32::ApplySystemTheme(nullptr), "theme: DwmSetWindowAttribute itself on no window");
    // Reached after failed checks too, because check::that only counts and prints; an early return
    // added above would leave the user's setting changed.
    restore(saved);
}

// The three parts are independent: version() may stop early without affecting the others.
void resourcesAreTheProgramsOwn()
{
    manifest();
    icon();
    version();
}
