# The Qt-free Win32 layer of the host, listed once for the Windows build (host/) and for
# its cross-built test (tests/host/).
set(RAVELTO_HOST_WIN32_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/arguments.cpp
    ${CMAKE_CURRENT_LIST_DIR}/com_apartment.cpp
    ${CMAKE_CURRENT_LIST_DIR}/console.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dpi_scaling.cpp
    ${CMAKE_CURRENT_LIST_DIR}/theme.cpp)
set(RAVELTO_HOST_WIN32_LIBS shell32 ole32 dwmapi advapi32)
