#!/usr/bin/env bash
# A logger's long day as CSV: `parvell-cli gps import FILE.csv --thin 500` on a CSV file of
# 4,000,000 rows (288 MB, seven columns as loggers write them, a point every 3.3 cm along a
# meridian) against `ogr2ogr -f CSV` of the same file read as points, the work GDAL does to read
# it. Prints wall time and peak memory (maximum resident set) of each and their ratios, the mean of
# RUNS runs (interleaved). Not a test: nothing here fails on a time.
#
#   bench/csv_thin.sh [RUNS] [ROWS]     (defaults 3 and 4000000)
#
# PARVELL_CLI names the executable (default build/src/cli/parvell-cli of the default preset).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-3}"
rows="${2:-4000000}"
cli="${PARVELL_CLI:-$root/build/src/cli/parvell-cli}"

if [ ! -x "$cli" ]; then
  echo "No $cli: build first (cmake --preset default && cmake --build build -j2)" >&2
  exit 2
fi
for tool in ogr2ogr /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "No $tool: install gdal-bin and time" >&2; exit 2; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/drives/c/temp"

awk -v n="$rows" 'BEGIN {
  print "lat,lon,ele,time,speed,sats,name"
  for (i = 0; i < n; i++) {
    printf "%.8f,76.50000000,212.5,2026-11-02T%02d:%02d:%02dZ,1.5,12,Trail %d\n",
      10 + i * 3e-7, (i / 3600) % 24, (i / 60) % 60, i % 60, i
  }
}' >"$work/day.csv"
size_mb="$(du -m "$work/day.csv" | cut -f1)"

# Wall seconds and peak memory in MB of a command, as "wall mb".
measured() {
  /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null 2>"$work/stderr" || { cat "$work/stderr" >&2; exit 1; }
  awk '{ printf "%.3f %.1f\n", $1, $2 / 1024 }' "$work/time"
}

ours_wall=0 ours_mb=0 theirs_wall=0 theirs_mb=0
for ((i = 0; i < runs; i++)); do
  rm -f "$work/drives/c/temp/gps1.csv" "$work/theirs.csv"
  read -r w m < <(measured "$cli" --drives "$work/drives" gps import "$work/day.csv" --thin 500)
  ours_wall="$(awk -v a="$ours_wall" -v b="$w" 'BEGIN { print a + b }')"
  ours_mb="$(awk -v a="$ours_mb" -v b="$m" 'BEGIN { print (b > a) ? b : a }')"
  read -r w m < <(measured ogr2ogr -f CSV "$work/theirs.csv" "$work/day.csv" \
    -oo X_POSSIBLE_NAMES=lon -oo Y_POSSIBLE_NAMES=lat -lco GEOMETRY=AS_XY)
  theirs_wall="$(awk -v a="$theirs_wall" -v b="$w" 'BEGIN { print a + b }')"
  theirs_mb="$(awk -v a="$theirs_mb" -v b="$m" 'BEGIN { print (b > a) ? b : a }')"
done
kept="$(wc -l <"$work/drives/c/temp/gps1.csv")"
copied="$(($(wc -l <"$work/theirs.csv") - 1))"
awk -v r="$runs" -v n="$rows" -v mb="$size_mb" -v k="$kept" -v c="$copied" -v ow="$ours_wall" -v om="$ours_mb" \
    -v tw="$theirs_wall" -v tm="$theirs_mb" 'BEGIN {
  printf "CSV of %d rows (%d MB), mean of %d runs\n", n, mb, r
  printf "  parvell-cli gps import --thin 500 (%d kept)      wall %7.3f s  peak %7.1f MB\n", k, ow / r, om
  printf "  ogr2ogr -f CSV, read as points (%d rows)   wall %7.3f s  peak %7.1f MB\n", c, tw / r, tm
  printf "  ratio (ours / ogr2ogr)                          time %.2fx  memory %.2fx\n", ow / tw, om / tm
}'
