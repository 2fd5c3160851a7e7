#pragma once

namespace host::win32 {

// COM for the calling thread as a single-threaded apartment, for the life of the object.
// Made before the application object, so every window and dialog of the thread lives in
// it. The result is not checked: a thread already in COM keeps its apartment.
class ComApartment {
public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment &) = delete;
    ComApartment &operator=(const ComApartment &) = delete;

private:
    bool m_initialized = false;
};

} // namespace host::win32
