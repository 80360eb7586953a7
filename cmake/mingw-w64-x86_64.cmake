# Cross-builds 64-bit Windows executables with Debian's mingw-w64 (POSIX threads model):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake ...
# The executables carry libgcc, libstdc++ and winpthread inside them, so they run under Wine or
# on a Windows machine without any DLL of the toolchain beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SKRIVIA_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SKRIVIA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SKRIVIA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${SKRIVIA_MINGW_TRIPLE}-windres)

# Libraries and headers come from the Windows sysroot only; build tools from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${SKRIVIA_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# ctest runs the test executables through Wine where it is installed.
find_program(SKRIVIA_WINE NAMES wine)
if(SKRIVIA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SKRIVIA_WINE})
endif()
