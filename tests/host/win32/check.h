#pragma once

// A few checks and their tally for the Win32 layer's test, which runs without Qt (it is
// cross-built with MinGW where no Qt for Windows exists).

#include <cstdio>
#include <string>
#include <vector>

namespace check {

inline int g_passed = 0;
inline int g_failed = 0;

inline void that(bool ok, const std::string &name, const std::string &detail = {})
{
    if (ok) {
        ++g_passed;
        std::printf("ok   %s\n", name.c_str());
    } else {
        ++g_failed;
        std::printf("FAIL %s%s%s\n", name.c_str(), detail.empty() ? "" : ": ", detail.c_str());
    }
}

// Bytes as C escapes, so a failure shows what differed.
inline std::string shown(const std::string &text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7f && c != '\\' && c != '"') {
            out += char(c);
        } else {
            char buffer[8];
            std::snprintf(buffer, sizeof(buffer), "\\x%02x", c);
            out += buffer;
        }
    }
    if (out.size() > 80)
        out = out.substr(0, 60) + "...(" + std::to_string(text.size()) + " bytes)";
    return out + "\"";
}

inline std::string shown(const std::vector<std::string> &list)
{
    std::string out = "[";
    for (size_t i = 0; i < list.size(); ++i)
        out += (i ? ", " : "") + shown(list[i]);
    return out + "]";
}

inline void equal(const std::vector<std::string> &actual, const std::vector<std::string> &expected,
                  const std::string &name)
{
    that(actual == expected, name, "got " + shown(actual) + ", expected " + shown(expected));
}

inline int summary()
{
    std::printf("%d passed, %d failed\n", g_passed, g_failed);
    return g_failed == 0 && g_passed > 0 ? 0 : 1;
}

} // namespace check
