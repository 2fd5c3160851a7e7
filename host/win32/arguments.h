#pragma once

#include <string>
#include <vector>

namespace host::win32 {

// Longest argument passed on, in wide characters; a longer one is cut there.
inline constexpr int kMaxArgumentLength = 32767;

// One wide string as UTF-8. Invalid UTF-16 (a lone surrogate) is refused: the result is
// then empty, as it is for a null text.
std::string WideToUtf8(const wchar_t *text);

// The arguments of a command line after the program path, split by the system's rules.
// A line that cannot be split gives no arguments.
std::vector<std::string> ArgumentsUtf8(const wchar_t *commandLine);

// The same for this process's own command line.
std::vector<std::string> CommandLineArgumentsUtf8();

} // namespace host::win32
