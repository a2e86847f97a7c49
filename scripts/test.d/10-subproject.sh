#!/usr/bin/env bash
# The project builds when another CMake project pulls it in with add_subdirectory: configure an
# outer project around it (GUI included) and build the command line from there.
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
outer="$(mktemp -d)"
trap 'rm -rf "$outer"' EXIT
cat > "$outer/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(outer LANGUAGES CXX)
add_subdirectory("$PARVELL_ROOT" parvell)
add_executable(outer_uses_core main.cpp)
target_link_libraries(outer_uses_core PRIVATE parvell_core)
foreach(t parvell_core parvell_gui parvell parvell-cli)
  if(NOT TARGET \${t})
    message(FATAL_ERROR "missing target \${t}")
  endif()
endforeach()
CMAKE
cat > "$outer/main.cpp" <<'CPP'
#include "util/numbers.h"
int main() { return parvell::formatReal(0, 0, 2.5) == "2.5" ? 0 : 1; }
CPP
# Unoptimised, without debug information: what is checked is that it builds and runs.
cmake -S "$outer" -B "$outer/build" -G Ninja -DCMAKE_BUILD_TYPE= >/dev/null
cmake --build "$outer/build" -j "$JOBS" --target parvell-cli outer_uses_core >/dev/null
"$outer/build/parvell/src/cli/parvell-cli" --help >/dev/null
"$outer/build/outer_uses_core"
echo "builds as a subproject"
