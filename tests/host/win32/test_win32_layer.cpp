// The host's Win32 layer as a Windows console program: run natively on Windows and under
// Wine on Linux (cross-built with MinGW, the program's own manifest and resources inside).

#include "check.h"
#include "child_process.h"

#include "win32/arguments.h"
#include "win32/com_apartment.h"
#include "win32/console.h"
#include "win32/dpi_scaling.h"

#include <objbase.h>
#include <windows.h>

#include <cstdio>
#include <io.h>
#include <string>
#include <vector>

void resourcesAreTheProgramsOwn(); // test_win32_resources.cpp
void themeFollowsTheRegistry();    // test_win32_resources.cpp

namespace {

constexpr const wchar_t *kModeVariable = L"RAVELTO_W32_MODO";

// UTF-8 of the texts below, written as bytes so the source's encoding does not matter.
const std::string kPena = "pe\xc3\xb1"
                          "a";
const std::string kEmoji = "\xf0\x9f\x98\x80";

struct ArgumentsCase {
    const char *name;
    std::wstring line;
    std::vector<std::string> expected;
};

std::vector<ArgumentsCase> argumentsCases(const std::wstring &program)
{
    const std::wstring quoted = L"\"" + program + L"\"";
    return {
        {"none", quoted, {}},
        {"two plain", quoted + L" a b", {"a", "b"}},
        {"quoting", quoted + L" \"b c\" \"\" d\\\"e \"f\\\\\" x\\\\y", {"b c", "", "d\"e", "f\\", "x\\\\y"}},
        {"unquoted program path", L"C:\\Program\\prog.exe uno", {"uno"}},
        {"accents and an emoji", quoted + L" pe\u00f1a \U0001F600", {kPena, kEmoji}},
        // One argument that is not valid UTF-16 is passed on empty; its neighbours stay.
        {"lone high surrogate", quoted + L" a x\xD800y b", {"a", "", "b"}},
        {"lone low surrogate", quoted + L" \xDC00", {""}},
    };
}

void argumentsOfACommandLine(const std::wstring &program)
{
    for (const ArgumentsCase &row : argumentsCases(program))
        check::equal(host::win32::ArgumentsUtf8(row.line.c_str()), row.expected, std::string("arguments: ") + row.name);

    // Longer than the cut: the first 32,767 characters, the next argument untouched.
    const std::wstring longLine = L"prog " + std::wstring(40000, L'a') + L" z";
    check::equal(host::win32::ArgumentsUtf8(longLine.c_str()), {std::string(32767, 'a'), "z"},
                 "arguments: one longer than the cut");
}

void wideToUtf8()
{
    using host::win32::WideToUtf8;
    check::that(WideToUtf8(nullptr).empty(), "utf8: null gives empty");
    check::that(WideToUtf8(L"").empty(), "utf8: empty gives empty");
    check::that(WideToUtf8(L"\U0001F600") == kEmoji, "utf8: surrogate pair", check::shown(WideToUtf8(L"\U0001F600")));
    check::that(WideToUtf8(L"\xDE00\xD83D").empty(), "utf8: pair in the wrong order is refused");
    const std::wstring exact(32767, L'\u00f1');
    check::that(WideToUtf8(exact.c_str()).size() == 2 * 32767, "utf8: 32,767 characters kept whole");
    const std::wstring longer = std::wstring(32767, L'a') + L"\u00f1\u00f1";
    check::that(WideToUtf8(longer.c_str()) == std::string(32767, 'a'), "utf8: cut after 32,767 characters",
                std::to_string(WideToUtf8(longer.c_str()).size()) + " bytes");
}

// The child's side: each argument of its own command line as hex, one a line.
int printOwnArguments()
{
    for (const std::string &argument : host::win32::CommandLineArgumentsUtf8()) {
        for (unsigned char c : argument)
            std::printf("%02x", c);
        std::printf("\n");
    }
    return 0;
}

std::vector<std::string> decodeHexLines(const std::string &output)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = output.find('\n'); end != std::string::npos; start = end + 1, end = output.find('\n', start)) {
        std::string hex = output.substr(start, end - start);
        if (!hex.empty() && hex.back() == '\r')
            hex.pop_back();
        std::string bytes;
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            bytes += char(std::stoi(hex.substr(i, 2), nullptr, 16));
        lines.push_back(bytes);
    }
    return lines;
}

void argumentsOfThisProcess(const std::wstring &self)
{
    for (const ArgumentsCase &row : argumentsCases(self)) {
        const ChildResult child = runChild(self, row.line, kModeVariable, L"argumentos");
        check::that(child.started && child.exitCode == 0, std::string("process arguments started: ") + row.name);
        check::equal(decodeHexLines(child.output), row.expected, std::string("process arguments: ") + row.name);
    }
}

void user32Lookup(const std::wstring &self)
{
    // This program calls user32 (below), so the system's user32 is loaded.
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    check::that(user32 != nullptr && IsWindow(nullptr) == FALSE, "user32: loaded in this process");
    const auto expected = reinterpret_cast<void *>(GetProcAddress(user32, "EnableNonClientDpiScaling"));
    const auto found = reinterpret_cast<void *>(host::win32::FindEnableNonClientDpiScaling());
    check::that(found != nullptr && found == expected, "user32: EnableNonClientDpiScaling of the loaded user32");
    check::that(!host::win32::EnableNonClientDpiScalingIfPresent(nullptr), "user32: no window, nothing enabled");

    // A program that never loads user32 gets no function and loads no library by name.
    const std::wstring folder = self.substr(0, self.find_last_of(L"\\/") + 1);
    const std::wstring other = folder + L"test_win32_no_user32.exe";
    const ChildResult child = runChild(other, L"\"" + other + L"\"", kModeVariable, L"");
    check::that(child.started && child.exitCode == 0, "user32: not loaded, not looked up by name",
                "exit " + std::to_string(child.exitCode) + ": " + child.output);
}

int g_resyncs = 0;

// The child's side: a line before and after setting up the console; the exit code tells
// what it got (100 + 10 x the kind, + 2 when the resync ran, + 1 when standard output is
// now a console).
int setUpOwnConsole()
{
    std::printf("antes\n");
    const host::win32::Console console = host::win32::SetUpConsole([] { ++g_resyncs; });
    std::printf("despues\n");
    std::fflush(stdout);
    const auto output = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdout)));
    const bool onConsole = GetFileType(output) == FILE_TYPE_CHAR;
    return 100 + 10 * int(console) + 2 * g_resyncs + (onConsole ? 1 : 0);
}

struct ConsoleCase {
    const char *name;
    bool parentHasConsole;
    DWORD flags;
    DWORD exitCode;
    const char *output; // what still reached the standard output given at start
};

void consoleCases(const std::wstring &self)
{
    const ConsoleCase cases[] = {
        // Without a console of the parent, under a debugger: its own, standard output moved
        // there (the second line never reaches the pipe) and the resync called.
        {"no parent console, a debugger: its own", false, DETACHED_PROCESS | DEBUG_ONLY_THIS_PROCESS, 113, "antes\n"},
        {"no parent console, no debugger: none", false, DETACHED_PROCESS, 120, "antes\ndespues\n"},
        // Started from a console: attached to it and nothing redirected.
        {"started from a console: attached", true, DETACHED_PROCESS, 100, "antes\ndespues\n"},
    };
    for (const ConsoleCase &row : cases) {
        if (row.parentHasConsole)
            AllocConsole();
        else
            FreeConsole();
        const ChildResult child = runChild(self, L"\"" + self + L"\"", kModeVariable, L"consola", row.flags);
        std::string output = child.output;
        for (size_t at = output.find('\r'); at != std::string::npos; at = output.find('\r'))
            output.erase(at, 1);
        check::that(child.started && child.exitCode == row.exitCode && output == row.output,
                    std::string("console: ") + row.name,
                    "exit " + std::to_string(child.exitCode) + ", output " + check::shown(output));
    }
}

HRESULT apartmentType(APTTYPE &type)
{
    APTTYPEQUALIFIER qualifier{};
    return CoGetApartmentType(&type, &qualifier);
}

void comApartment()
{
    APTTYPE type{};
    check::that(apartmentType(type) == CO_E_NOTINITIALIZED, "com: not in COM before");
    {
        const host::win32::ComApartment apartment;
        const bool sta = SUCCEEDED(apartmentType(type)) && (type == APTTYPE_MAINSTA || type == APTTYPE_STA);
        check::that(sta, "com: a single-threaded apartment", "type " + std::to_string(int(type)));
        const host::win32::ComApartment again;
        check::that(SUCCEEDED(apartmentType(type)), "com: a second one on the thread keeps it");
    }
    check::that(apartmentType(type) == CO_E_NOTINITIALIZED, "com: left when the objects go");
}

} // namespace

int main()
{
    // Output unbuffered: a crash still shows the checks that ran.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    wchar_t mode[32] = {};
    GetEnvironmentVariableW(kModeVariable, mode, 32);
    if (std::wstring(mode) == L"argumentos")
        return printOwnArguments();
    if (std::wstring(mode) == L"consola")
        return setUpOwnConsole();

    const std::wstring self = ownPath();
    argumentsOfACommandLine(self);
    wideToUtf8();
    argumentsOfThisProcess(self);
    user32Lookup(self);
    comApartment();
    consoleCases(self);
    themeFollowsTheRegistry();
    resourcesAreTheProgramsOwn();
    return check::summary();
}
