// A program that never calls user32: the lookup must neither find a function nor load a
// library. Exit code 0 when that holds.

#include "win32/dpi_scaling.h"

#include <cstdio>

int main()
{
    if (GetModuleHandleW(L"user32.dll")) {
        std::printf("user32 was loaded before the lookup\n");
        return 2;
    }
    if (host::win32::FindEnableNonClientDpiScaling()) {
        std::printf("a function was found without user32\n");
        return 3;
    }
    if (GetModuleHandleW(L"user32.dll")) {
        std::printf("the lookup loaded user32\n");
        return 4;
    }
    return 0;
}
