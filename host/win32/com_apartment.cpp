#include "win32/com_apartment.h"

#include <objbase.h>

namespace host::win32 {

ComApartment::ComApartment()
    // S_FALSE (already initialised the same way) still needs its CoUninitialize.
    : m_initialized(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
{
}

ComApartment::~ComApartment()
{
    if (m_initialized)
        CoUninitialize();
}

} // namespace host::win32
