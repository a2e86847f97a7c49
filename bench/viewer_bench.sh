#!/usr/bin/env bash
# Benchmark of the large-file viewer on a 10 GB sparse file (not a test; never run in CI).
#
#  1. In-process: mean time to open the file, jump to a page in its last tenth and build that
#     page (target: well under 1 ms).
#     Then Go to a row, Go to a byte offset and PREV on the open file (each under 1 ms).
#  2. `parvell-cli view FILE --page N`, `--row R` and `--offset B` for the same far page against
#     the same bytes cut out and dumped by `dd skip=... | xxd -c 100`, in the same run; prints
#     the ratios (target: <= 1).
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
ROW=$(( (PAGE - 1) * 100 + 1 ))  # the page's first row, as the ruler counts rows
run_ours() { for ((i = 0; i < RUNS; i++)); do "$CLI" view "$BIG" "$@" >/dev/null; done; }
run_xxd() {
  for ((i = 0; i < RUNS; i++)); do
    dd if="$BIG" bs=10000 skip=$((PAGE - 1)) count=1 status=none | xxd -c 100 >/dev/null
  done
}
# Same bytes on both sides, and the same page whichever way it is asked for?
"$CLI" view "$BIG" --page "$PAGE" | sed -n '3p' | cut -c11-20 >"$WORK/ours"
dd if="$BIG" bs=10000 skip=$((PAGE - 1)) count=1 status=none | head -c 10 |
  LC_ALL=C tr '\000-\037\201-\377' '.' >"$WORK/theirs"; echo >>"$WORK/theirs"
cmp -s "$WORK/ours" "$WORK/theirs" || { echo "the two sides show different bytes" >&2; exit 1; }
"$CLI" view "$BIG" --page "$PAGE" >"$WORK/by-page"
"$CLI" view "$BIG" --row "$ROW" >"$WORK/by-row"
"$CLI" view "$BIG" --offset "$((OFFSET + 50))" >"$WORK/by-offset"
cmp -s "$WORK/by-page" "$WORK/by-row" && cmp -s "$WORK/by-page" "$WORK/by-offset" ||
  { echo "--page, --row and --offset show different pages" >&2; exit 1; }

run_ours --page "$PAGE"; run_xxd  # warm the page cache and the binaries
t0=$(now); run_ours --page "$PAGE"; t1=$(now); run_ours --row "$ROW"; t2=$(now)
run_ours --offset "$((OFFSET + 50))"; t3=$(now); run_xxd; t4=$(now)
page=$(( (t1 - t0) / RUNS / 1000 ))
row=$(( (t2 - t1) / RUNS / 1000 ))
offset=$(( (t3 - t2) / RUNS / 1000 ))
theirs=$(( (t4 - t3) / RUNS / 1000 ))
echo "parvell-cli view --page $PAGE:         ${page} us per run"
echo "parvell-cli view --row $ROW:      ${row} us per run"
echo "parvell-cli view --offset $((OFFSET + 50)):  ${offset} us per run"
echo "dd skip | xxd -c 100:                  ${theirs} us per run"
for what in page row offset; do
  awk -v w="$what" -v a="${!what}" -v b="$theirs" \
    'BEGIN { printf "ratio parvell-cli --%s / (dd | xxd): %.2f (target <= 1)\n", w, a / b }'
done
