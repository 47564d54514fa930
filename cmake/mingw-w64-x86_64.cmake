# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (POSIX threads).
#
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DVELLARIN_WX_PREFIX=<wxMSW install prefix> \
#         -DVELLARIN_HOST_TOOLS=<host build>/vellarin-host-tools.cmake ...
#
# The wxMSW prefix must be on the find root path: FindwxWidgets looks for the
# libraries and wx-config under it and would otherwise find nothing.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VELLARIN_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VELLARIN_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VELLARIN_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${VELLARIN_MINGW_TRIPLET}-windres)

# Try-compile projects get the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VELLARIN_WX_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${VELLARIN_MINGW_TRIPLET})
if(VELLARIN_WX_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH ${VELLARIN_WX_PREFIX})
endif()
# Programs run on this machine; libraries and headers come from the target.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs carry the C++ runtime, libgcc and winpthread inside, so they need
# only the DLLs every Windows has.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Test programs run under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
