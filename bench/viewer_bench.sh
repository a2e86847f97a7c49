#!/usr/bin/env bash
# Benchmark of the large-file viewer on a 10 GB sparse file (not a test; never run in CI).
#
#  1. In-process: mean time to open the file, jump to a page in its last tenth and build that
#     page (target: well under 1 ms).
#  2. `parvell-cli view FILE --page N` for a far page against the same bytes cut out and dumped
#     by `dd skip=... | xxd -c 100`, in the same run; prints the ratio (target: <= 1).
#
# usage: bench/viewer_bench.sh [RUNS]   (needs the default build: cmake --preset default && cmake --build build)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
RUNS=${1:-200}
CLI=build/src/cli/parvell-cli
CORE=build/src/core/libparvell_core.a
for f in "$CLI" "$CORE"; do
  [ -e "$f" ] || { echo "missing $f: build first (cmake --preset default && cmake --build build)" >&2; exit 2; }
done
for tool in xxd dd c++; do
  command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 2; }
done

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
BIG="$WORK/big.bin"
SIZE=10000000000
truncate -s "$SIZE" "$BIG"
# Real bytes on the pages that are read, so neither side reads only holes.
PAGE=987654                      # 1-based page; its bytes start at (PAGE-1) * 10000
OFFSET=$(( (PAGE - 1) * 10000 ))
head -c 20000 /dev/urandom | dd of="$BIG" bs=10000 seek=$((PAGE - 1)) conv=notrunc status=none
head -c 1000000 /dev/urandom | dd of="$BIG" bs=10000 seek=$((SIZE / 10000 - 100)) conv=notrunc status=none
echo "file: $(du -h --apparent-size "$BIG" | cut -f1) apparent, $(du -h "$BIG" | cut -f1) on disk; page $PAGE at byte $OFFSET"

c++ -std=c++20 -O2 -Isrc/core bench/viewer_page_bench.cpp "$CORE" -o "$WORK/viewer_page_bench"
"$WORK/viewer_page_bench" "$BIG" 20000

now() { date +%s%N; }
run_ours() { for ((i = 0; i < RUNS; i++)); do "$CLI" view "$BIG" --page "$PAGE" >/dev/null; done; }
run_xxd() {
  for ((i = 0; i < RUNS; i++)); do
    dd if="$BIG" bs=10000 skip=$((PAGE - 1)) count=1 status=none | xxd -c 100 >/dev/null
  done
}
# Same bytes on both sides?
"$CLI" view "$BIG" --page "$PAGE" | sed -n '3p' | cut -c11-20 >"$WORK/ours"
dd if="$BIG" bs=10000 skip=$((PAGE - 1)) count=1 status=none | head -c 10 |
  LC_ALL=C tr '\000-\037\201-\377' '.' >"$WORK/theirs"; echo >>"$WORK/theirs"
cmp -s "$WORK/ours" "$WORK/theirs" || { echo "the two sides show different bytes" >&2; exit 1; }

run_ours; run_xxd  # warm the page cache and the binaries
t0=$(now); run_ours; t1=$(now); run_xxd; t2=$(now)
ours=$(( (t1 - t0) / RUNS / 1000 ))
theirs=$(( (t2 - t1) / RUNS / 1000 ))
echo "parvell-cli view --page $PAGE: ${ours} us per run"
echo "dd skip | xxd -c 100:          ${theirs} us per run"
awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "ratio parvell-cli / (dd | xxd): %.2f (target <= 1)\n", a / b }'
