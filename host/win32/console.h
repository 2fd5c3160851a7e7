#pragma once

namespace host::win32 {

enum class Console {
    Parent, // attached to the console of the process that started this one
    Own,    // no parent console, a debugger present: a console of its own
    None,   // neither: output goes nowhere, as for any GUI program
};

// Opens a console for a program started under a debugger and sends standard output and
// error to it; `resync` (may be null) lets a library that keeps streams of its own follow.
// False when no console could be allocated.
bool AttachDebugConsole(void (*resync)() = nullptr);

// The parent's console when there is one (nothing is redirected then), else a console of
// its own under a debugger.
Console SetUpConsole(void (*resync)() = nullptr);

} // namespace host::win32
