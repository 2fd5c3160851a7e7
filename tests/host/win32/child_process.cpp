/*
 * Starts a child with its standard output on an inheritable pipe, reads that pipe to its end, and
 * only then waits for the exit code. A child started under DEBUG_ONLY_THIS_PROCESS first has its
 * debug events pumped by a loop on the same thread, since Windows delivers them to the thread that
 * created it. The variable is set just before the start and removed right after, so later children
 * do not inherit it. The path lookup lets a program run itself again as such a child.
 */
#include "child_process.h"

namespace {
// Lets the debugged child run to its end: every event continued, its exceptions left to it.
void debugUntilExit()
{
    for (;;) {
        DEBUG_EVENT event{};
        if (!WaitForDebugEvent(&event, 60000))
            return;
        DWORD status = DBG_CONTINUE;
        // The system raises a breakpoint in a debugged process as it starts; passed back
        // unhandled, it could end the child.
        if (event.dwDebugEventCode == EXCEPTION_DEBUG_EVENT &&
            event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT)
            status = DBG_EXCEPTION_NOT_HANDLED;
        // The debugger owns the file handles that come with process and DLL events.
        if (event.dwDebugEventCode == CREATE_PROCESS_DEBUG_EVENT && event.u.CreateProcessInfo.hFile)
            CloseHandle(event.u.CreateProcessInfo.hFile);
        if (event.dwDebugEventCode == LOAD_DLL_DEBUG_EVENT && event.u.LoadDll.hFile)
            CloseHandle(event.u.LoadDll.hFile);
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
        // Checked after ContinueDebugEvent, because the process cannot finish exiting while its
        // last event is pending.
        if (event.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT)
            return;
    }
}
} // namespace

ChildResult runChild(const std::wstring &program, std::wstring commandLine, const wchar_t *variable,
                     const wchar_t *value, DWORD flags)
{
    ChildResult result;
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        return result;
    // Only the write end is for the child; the read end stays private to this process.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process{};
    // The child inherits this process's environment, the variable included.
    SetEnvironmentVariableW(variable, value);
    result.started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, flags, nullptr,
                                    nullptr, &startup, &process) != 0;
    SetEnvironmentVariableW(variable, nullptr);
    // While this copy stays open, ReadFile would never see the end of the pipe and the read loop
    // would hang.
    CloseHandle(writeEnd);
    if (result.started) {
        // A debugged child stops at its first event: run it out before reading (its few
        // lines fit in the pipe).
        if (flags & DEBUG_ONLY_THIS_PROCESS)
            debugUntilExit();
        char buffer[4096];
        DWORD read = 0;
        while (ReadFile(readEnd, buffer, sizeof(buffer), &read, nullptr) && read > 0)
            result.output.append(buffer, read);
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &result.exitCode);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    CloseHandle(readEnd);
    return result;
}

std::wstring ownPath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        // A truncated path returns the full buffer size, so only a smaller length is complete: 260
        // characters filled means another try with 520.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}
