/*
 * Turns the process's wide command line into UTF-8 strings, splitting it first and then converting
 * each item after the program path.
 */
#include "win32/arguments.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cwchar>

namespace host::win32 {

std::string WideToUtf8(const wchar_t *text)
{
    if (!text)
        return {};
    const int length = int(wcsnlen(text, kMaxArgumentLength));
    // This call only measures. The length is explicit, so no terminator is counted: "ñ" gives a
    // size of 2.
    const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length, nullptr, 0, nullptr, nullptr);
    if (size == 0)
        return {};
    std::string utf8(size_t(size), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length, utf8.data(), size, nullptr, nullptr) == 0)
        return {};
    return utf8;
}

std::vector<std::string> ArgumentsUtf8(const wchar_t *commandLine)
{
    std::vector<std::string> arguments;
    int count = 0;
    LPWSTR *items = CommandLineToArgvW(commandLine, &count);
    if (!items)
        return arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(WideToUtf8(items[i]));
    // The array and its strings are one block, freed by this single call.
    LocalFree(items);
    return arguments;
}

std::vector<std::string> CommandLineArgumentsUtf8()
{
    return ArgumentsUtf8(GetCommandLineW());
}

} // namespace host::win32
