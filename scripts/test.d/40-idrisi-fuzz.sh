#!/usr/bin/env bash
# A short libFuzzer run of the Idrisi documentation reader (readRdc) on arbitrary bytes, seeded
# with a scene's documentation file. Any crash, sanitizer report or unexpected error fails it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPARVELL_FUZZ=ON -DPARVELL_BUILD_GUI=OFF -DPARVELL_BUILD_TESTS=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc 2>/dev/null || echo 2)" --target rdc_fuzz
corpus="$(mktemp -d)"
trap 'rm -rf "$corpus"' EXIT
cp fuzz/corpus/rdc/* "$corpus"/
build-fuzz/fuzz/rdc_fuzz -max_total_time="${PARVELL_FUZZ_SECONDS:-20}" -max_len=4096 \
  -print_final_stats=1 "$corpus" 2>&1 | tail -n 3
