#!/usr/bin/env bash
# Times `parvell-cli dms` against GeographicLib's GeoConvert on the same coordinates, in one run,
# and against the build before the typed-coordinate rules (the angle reader of commit 5309bad,
# which read only plain parts and a letter at either end), and prints the times and both ratios.
# Not a test: nothing here fails on a time.
#
#   bench/dms_vs_geoconvert.sh [LINES]        (default 1000000)
#
# PARVELL_CLI names the executable (default build/src/cli/parvell-cli of the default preset).
# PARVELL_CLI_BEFORE names the earlier one; by default it is built once, from that commit of this
# repository (git archive, no GUI, no tests, no GIS), in build/bench-before/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
lines="${1:-1000000}"
cli="${PARVELL_CLI:-$root/build/src/cli/parvell-cli}"

if [ ! -x "$cli" ]; then
  echo "No $cli: build first (cmake --preset default && cmake --build build -j2)" >&2
  exit 2
fi
if ! command -v GeoConvert >/dev/null; then
  echo "No GeoConvert: install the packages of bench/packages.txt (apt-get install geographiclib-tools)" >&2
  exit 2
fi

before_commit=5309badaa99124b8056f6a9ed72072090730b449
before="${PARVELL_CLI_BEFORE:-$root/build/bench-before/build/src/cli/parvell-cli}"
if [ ! -x "$before" ]; then
  src="$root/build/bench-before/src"
  rm -rf "$src" && mkdir -p "$src"
  git -C "$root" archive "$before_commit" | tar -x -C "$src"
  cmake -S "$src" -B "$root/build/bench-before/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPARVELL_BUILD_GUI=OFF -DPARVELL_BUILD_TESTS=OFF -DPARVELL_EXPORT=OFF -DPARVELL_INSTALL=OFF >/dev/null
  cmake --build "$root/build/bench-before/build" --target parvell-cli -j "${PARVELL_BENCH_JOBS:-2}" >/dev/null
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/drives/c/temp"

# The same coordinates twice: "yd/ym/ys,xd/xm/xs" for parvell, "yd:ym:ys xd:xm:xs" for
# GeoConvert. Latitudes 8..37 N, longitudes 68..97 E, seconds with up to 3 decimals, as survey
# notes hold them.
awk -v n="$lines" -v dms="$work/drives/c/temp/dms.txt" -v geo="$work/geo.txt" 'BEGIN {
  s = 12345
  for (i = 0; i < n; i++) {
    s = (s * 1103515245 + 12345) % 2147483648; yd = 8 + s % 30
    s = (s * 1103515245 + 12345) % 2147483648; ym = s % 60
    s = (s * 1103515245 + 12345) % 2147483648; ys = (s % 60000) / 1000
    s = (s * 1103515245 + 12345) % 2147483648; xd = 68 + s % 30
    s = (s * 1103515245 + 12345) % 2147483648; xm = s % 60
    s = (s * 1103515245 + 12345) % 2147483648; xs = (s % 60000) / 1000
    printf "%d/%d/%s,%d/%d/%s\r\n", yd, ym, ys, xd, xm, xs > dms
    printf "%d:%d:%s %d:%d:%s\n", yd, ym, ys, xd, xm, xs > geo
  }
}'

# Wall time and CPU time (user + system) of each: on a busy machine the CPU times compare the
# two programs more fairly than the wall times.
TIMEFORMAT='%R %U %S'
ours="$( { time "$cli" --drives "$work/drives" dms >/dev/null; } 2>&1 )"
theirs="$( { time GeoConvert -g -p 3 <"$work/geo.txt" >"$work/geo.out"; } 2>&1 )"
cp "$work/drives/c/temp/dec.txt" "$work/dec-now.txt"
earlier="$( { time "$before" --drives "$work/drives" dms >/dev/null; } 2>&1 )"
# The two readings agree on every line of plain numbers.
differ_before="$(cmp -s "$work/dec-now.txt" "$work/drives/c/temp/dec.txt" && echo 0 || echo "some")"
cp "$work/dec-now.txt" "$work/drives/c/temp/dec.txt"

# Both write decimal degrees with 8 decimals: compare them as a check that the same work was done.
differ="$(tr -d ' \r' <"$work/drives/c/temp/dec.txt" | tr ',' ' ' | paste -d '|' - <(tr -s ' ' <"$work/geo.out") |
  awk -F'|' '$1 != $2 { n++ } END { print n + 0 }')"

awk -v n="$lines" -v ours="$ours" -v theirs="$theirs" -v earlier="$earlier" -v d="$differ" -v db="$differ_before" 'BEGIN {
  split(ours, p, " "); split(theirs, g, " "); split(earlier, b, " ")
  pc = p[2] + p[3]; gc = g[2] + g[3]; bc = b[2] + b[3]
  printf "lines                  %d\n", n
  printf "                       wall        cpu   (lines/s by cpu)\n"
  printf "parvell-cli dms     %7.3f s  %7.3f s  (%.0f)\n", p[1], pc, n / pc
  printf "GeoConvert -g -p 3  %7.3f s  %7.3f s  (%.0f)\n", g[1], gc, n / gc
  printf "dms, before 5309bad %7.3f s  %7.3f s  (%.0f)\n", b[1], bc, n / bc
  printf "ratio GeoConvert/parvell: wall %.1fx, cpu %.1fx\n", g[1] / p[1], gc / pc
  printf "time as a share of GeoConvert'"'"'s: wall %.3fx, cpu %.3fx (goal 0.05x at most)\n", p[1] / g[1], pc / gc
  printf "time against the build before: wall %.2fx, cpu %.2fx (goal 1x at most)\n", p[1] / b[1], pc / bc
  printf "lines the build before writes otherwise: %s\n", db
  printf "lines whose values differ: %d\n", d
}'
