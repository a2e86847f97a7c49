#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: unit, GUI (offscreen), command line end
# to end, interop, an address+undefined sanitizer build, then the extra stages in test.d/.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
parvell_install_packages
cd "$PARVELL_ROOT"

echo "== build and test (RelWithDebInfo)"
cmake --preset default >/dev/null
cmake --build build -j "$JOBS"
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "$JOBS"

echo "== build and test with address and undefined-behaviour sanitizers"
cmake --preset asan >/dev/null
cmake --build build-asan -j "$JOBS"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$JOBS"

for stage in scripts/test.d/*.sh; do
  [ -e "$stage" ] || continue
  echo "== $(basename "$stage")"
  bash "$stage"
done
echo "All tests passed."
