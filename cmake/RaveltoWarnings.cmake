# Project-wide compile settings: strict Qt string handling everywhere, warnings as errors in Debug.
include(CheckLinkerFlag)

add_compile_definitions(
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_NO_URL_CAST_FROM_STRING
    QT_NO_FOREACH
    QT_USE_QSTRINGBUILDER
)

if(WIN32)
    # <windows.h> would otherwise define min and max as macros.
    add_compile_definitions(NOMINMAX)
endif()

if(MSVC)
    add_compile_options(/W4 /utf-8 /permissive- $<$<CONFIG:Debug>:/WX>)
else()
    add_compile_options(-Wall -Wextra -Wpedantic $<$<CONFIG:Debug>:-Werror>)
    check_linker_flag(CXX "-fuse-ld=lld" RAVELTO_HAS_LLD)
    if(RAVELTO_HAS_LLD)
        add_link_options(-fuse-ld=lld)
    endif()
endif()

# A library or program of this repository: one call sets its sources and the unity build.
function(ravelto_unity target)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
endfunction()
