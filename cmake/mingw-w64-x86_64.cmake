# Cross-build for 64-bit Windows with MinGW-w64 (Debian: g++-mingw-w64-x86-64-posix); the programs
# and tests run under Wine (Debian: wine64), in a Wine prefix of the build tree's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The runtime is linked in, so that each .exe runs on a bare Windows.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

find_program(WINE_LOADER NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
find_program(WINE_SERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(WINE_LOADER)
    set(WINE_ENVIRONMENT "WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix;WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml=")
    # WINE_COMMAND starts a Windows program. Wine maps the page it shares with every Windows
    # program at 0x7ffe0000, and Debian's Wine has no preloader to keep that page free from the
    # start. Its loader is linked at 0x7d000000, and the kernel puts the heap of such a program
    # anywhere in the 1 GiB above it: about one start in 10,000 the heap covers that page, and Wine
    # exits with status 1 before the program runs, without a word (WINEDEBUG=-all hides "failed to
    # map the shared user data"). Without address randomization the heap lies right after the
    # loader, 48 MiB below the page, and every start finds the page free.
    if(NOT DEFINED CACHE{WINE_FIXED_ADDRESSES})
        execute_process(COMMAND setarch ${CMAKE_HOST_SYSTEM_PROCESSOR} -R true
            RESULT_VARIABLE setarch_status OUTPUT_QUIET ERROR_QUIET)
        if(setarch_status EQUAL 0)
            set(WINE_FIXED_ADDRESSES ON CACHE BOOL "Start Wine without address randomization")
        else()
            set(WINE_FIXED_ADDRESSES OFF CACHE BOOL "Start Wine without address randomization")
            message(WARNING "This system does not let setarch turn address randomization off, "
                "so about one start of a program in 10,000 under Wine fails before the program "
                "runs.")
        endif()
    endif()
    # The projects of try_compile get the answer rather than asking and warning again.
    list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES WINE_FIXED_ADDRESSES)
    set(WINE_COMMAND "${WINE_LOADER}")
    if(WINE_FIXED_ADDRESSES)
        set(WINE_COMMAND "setarch;${CMAKE_HOST_SYSTEM_PROCESSOR};-R;${WINE_LOADER}")
    endif()
    set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${WINE_ENVIRONMENT};${WINE_COMMAND}")
endif()
