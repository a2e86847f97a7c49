#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: unit, GUI (offscreen), command line end
# to end, interop, an address+undefined sanitizer build, then the extra stages in test.d/.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
parvell_install_packages
cd "$PARVELL_ROOT"

# Each step says how long it took, so that a slow CI run shows where its time went.
timed() {
  local what="$1" started=$SECONDS
  shift
  "$@"
  echo "-- $what: $((SECONDS - started)) s"
}

echo "== build and test (RelWithDebInfo)"
cmake --preset default >/dev/null
timed build cmake --build build -j "$JOBS"
timed tests ctest --preset default -j "$JOBS"

echo "== build and test with address and undefined-behaviour sanitizers"
cmake --preset asan >/dev/null
timed build cmake --build build-asan -j "$JOBS"
timed tests ctest --preset asan -j "$JOBS"

for stage in scripts/test.d/*.sh; do
  [ -e "$stage" ] || continue
  echo "== $(basename "$stage")"
  timed "$(basename "$stage")" bash "$stage"
done
echo "All tests passed in $SECONDS s."
