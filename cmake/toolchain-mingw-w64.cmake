# Cross-builds Parvell for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64-posix).
#
#   cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-w64.cmake \
#         -DPARVELL_BUILD_GUI=OFF -DGTest_DIR=<a GoogleTest cross-built with this file>/lib/cmake/GTest
#
# (scripts/test.d/60-windows.sh does all of it: GoogleTest from /usr/src/googletest, the build,
# the tests under Wine.)
#
# The posix thread model is the one whose libstdc++ has std::thread and std::mutex. Programs are
# linked with -static (see the MINGW branches of the CMake files), so the .exe files need no
# runtime DLLs beside them. With wine64 installed, the tests can run under it (CTest uses the
# emulator below).

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PARVELL_MINGW_TRIPLET x86_64-w64-mingw32)

# Prefer the -posix compilers: the -win32 ones have no std::thread.
find_program(CMAKE_C_COMPILER NAMES ${PARVELL_MINGW_TRIPLET}-gcc-posix ${PARVELL_MINGW_TRIPLET}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${PARVELL_MINGW_TRIPLET}-g++-posix ${PARVELL_MINGW_TRIPLET}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${PARVELL_MINGW_TRIPLET}-windres windres)
find_program(CMAKE_AR NAMES ${PARVELL_MINGW_TRIPLET}-gcc-ar-posix ${PARVELL_MINGW_TRIPLET}-ar)
find_program(CMAKE_RANLIB NAMES ${PARVELL_MINGW_TRIPLET}-gcc-ranlib-posix ${PARVELL_MINGW_TRIPLET}-ranlib)

# Libraries and packages come from the target's tree (and from any prefix the caller adds to
# CMAKE_FIND_ROOT_PATH, such as a cross-built GoogleTest); programs run at build time are the host's.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${PARVELL_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Lets CTest (and gtest discovery, if ever used) run the .exe files on Linux. The third-party
# builds of the Windows toolchain (scripts/windows/toolchain.sh) turn it off with
# PARVELL_NO_EMULATOR: their configure checks must not run programs under Wine.
find_program(PARVELL_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(PARVELL_WINE AND NOT CMAKE_CROSSCOMPILING_EMULATOR AND NOT PARVELL_NO_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${PARVELL_WINE}")
endif()
