# Cross-building for 64-bit Windows with Debian's MinGW-w64 compiler (POSIX threads, so
# std::thread and std::mutex work) against the libraries of the Windows SDK.
# STRIKORA_WINDOWS_SDK_DIR is the unpacked SDK folder; ./run windows passes it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

if(NOT STRIKORA_WINDOWS_SDK_DIR AND DEFINED ENV{STRIKORA_WINDOWS_SDK_DIR})
    set(STRIKORA_WINDOWS_SDK_DIR $ENV{STRIKORA_WINDOWS_SDK_DIR})
endif()
if(NOT IS_DIRECTORY "${STRIKORA_WINDOWS_SDK_DIR}/lib/cmake/Qt6")
    message(FATAL_ERROR "STRIKORA_WINDOWS_SDK_DIR (${STRIKORA_WINDOWS_SDK_DIR}) is not an unpacked "
                        "Windows SDK; ./run windows sets it from STRIKORA_WINDOWS_SDK.")
endif()
# Try-compiles configure their own projects; they need the folder too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES STRIKORA_WINDOWS_SDK_DIR)

set(CMAKE_FIND_ROOT_PATH ${STRIKORA_WINDOWS_SDK_DIR} /usr/x86_64-w64-mingw32)
set(CMAKE_PREFIX_PATH ${STRIKORA_WINDOWS_SDK_DIR})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# moc, rcc and uic come from the host's Qt of the same version.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)

# Test programs run under Wine, in a prefix of the build's own, with the SDK's DLLs and plugins.
# ./run windows makes the prefix once. Wine's user is named with letters outside ASCII, so every
# file a test writes lies below such a folder (C:\users\Åsa Öberg\Temp).
if(NOT STRIKORA_WINEPREFIX)
    get_filename_component(STRIKORA_WINEPREFIX ${CMAKE_BINARY_DIR}/../wineprefix ABSOLUTE)
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_COMMAND} -E env WINEPREFIX=${STRIKORA_WINEPREFIX} WINEDEBUG=-all "USER=Åsa Öberg"
    "WINEPATH=Z:${STRIKORA_WINDOWS_SDK_DIR}/bin" QT_PLUGIN_PATH=Z:${STRIKORA_WINDOWS_SDK_DIR}/plugins
    wine)
