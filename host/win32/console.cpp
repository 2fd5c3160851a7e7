/*
 * Gives a GUI program a console: the parent's when attaching works, otherwise, under a debugger, a
 * new one that standard output and error are pointed at.
 */
#include "win32/console.h"

#include <windows.h>

#include <cstdio>
#include <io.h>
#include <iostream>

namespace host::win32 {

bool AttachDebugConsole(void (*resync)())
{
    if (!AllocConsole())
        return false;
    FILE *stream = nullptr;
    if (_wfreopen_s(&stream, L"CONOUT$", L"w", stdout) != 0)
        _dup2(_fileno(stdout), 1);
    if (_wfreopen_s(&stream, L"CONOUT$", L"w", stderr) != 0)
        _dup2(_fileno(stdout), 2);
    // std::cout and friends write through the C streams just reopened.
    std::ios::sync_with_stdio();
    // Called after both streams have been handled, so the library picks up their final targets.
    if (resync)
        resync();
    return true;
}

Console SetUpConsole(void (*resync)())
{
    if (AttachConsole(ATTACH_PARENT_PROCESS))
        return Console::Parent;
    if (IsDebuggerPresent() && AttachDebugConsole(resync))
        return Console::Own;
    return Console::None;
}

} // namespace host::win32
