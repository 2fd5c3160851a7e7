#pragma once

#include <windows.h>

#include <string>

// Runs a program with an exact command line (CreateProcessW takes it as given, quotes and
// all) and one environment variable added; returns its exit code and standard output.
// `flags` are CreateProcessW's; with DEBUG_ONLY_THIS_PROCESS this program is its debugger.
struct ChildResult {
    bool started = false;
    DWORD exitCode = 0;
    std::string output;
};

ChildResult runChild(const std::wstring &program, std::wstring commandLine, const wchar_t *variable,
                     const wchar_t *value, DWORD flags = 0);

// This test program's own path.
std::wstring ownPath();
