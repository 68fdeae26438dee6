# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (the -posix
# compilers: the -win32 ones have no std::thread). Every program is linked
# statically, so an .exe needs no DLL beside it, and runs under wine through
# scripts/wine-run when CMake or CTest has to run it.
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-posix.cmake ...
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KELVADRIN_MINGW_TRIPLE x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER ${KELVADRIN_MINGW_TRIPLE}-gcc-posix REQUIRED)
find_program(CMAKE_CXX_COMPILER ${KELVADRIN_MINGW_TRIPLE}-g++-posix REQUIRED)
find_program(CMAKE_RC_COMPILER ${KELVADRIN_MINGW_TRIPLE}-windres)

# Headers and libraries come only from the mingw-w64 tree, never from Linux.
set(CMAKE_FIND_ROOT_PATH /usr/${KELVADRIN_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++ and winpthread go into each program.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -static)

# Programs run under wine with their own wine prefix in the build folder.
cmake_path(SET KELVADRIN_WINE_RUN NORMALIZE "${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run")
set(CMAKE_CROSSCOMPILING_EMULATOR "${KELVADRIN_WINE_RUN};--prefix;${CMAKE_BINARY_DIR}/wine-prefix")
