#!/usr/bin/env bash
# The whole sheet index as a GeoPackage: `parvell-cli sheets-in --level L --to FILE.gpkg` against
# `ogr2ogr -f GPKG` copying the same features (polygon, code, osm, level) from a GeoJSON file this
# script makes first: GDAL's own floor for writing them, where we make the geometry and ogr2ogr
# must also parse it. At 15min (13,312 sheets) and 2.5min (479,232 cells), RUNS times each
# (interleaved), then a district-sized boundary of 10,000 vertices against the 2.5min cells
# in-process; then the whole index as KML at 15min and 5min against `ogr2ogr -f KML` from the same
# GeoJSON. Not a test: nothing here fails on a time.
#
#   bench/sheets_index.sh [RUNS]        (default 3)
#
# PARVELL_CLI names the executable (default build/src/cli/parvell-cli of the default preset);
# PARVELL_CORE the core library for the in-process part (default build/src/core/libparvell_core.a).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-3}"
cli="${PARVELL_CLI:-$root/build/src/cli/parvell-cli}"
core="${PARVELL_CORE:-$root/build/src/core/libparvell_core.a}"

if [ ! -x "$cli" ]; then
  echo "No $cli: build first (cmake --preset default && cmake --build build -j2)" >&2
  exit 2
fi
if ! command -v ogr2ogr >/dev/null; then
  echo "No ogr2ogr: install gdal-bin" >&2
  exit 2
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Wall and CPU (user + system) seconds of a command, as "wall cpu".
timed() {
  local TIMEFORMAT='%R %U %S'
  local t
  t="$( { time "$@" >/dev/null 2>"$work/stderr"; } 2>&1 )" || { cat "$work/stderr" >&2; exit 1; }
  awk '{ printf "%.3f %.3f\n", $1, $2 + $3 }' <<<"$t"
}

features() { ogrinfo -ro -so "$1" sheets | awk -F': ' '/^Feature Count/ { print $2 }'; }

for level in 15min 2.5min; do
  # The same features as GeoJSON, written by the same command.
  "$cli" sheets-in --level "$level" --to "$work/index-$level.geojson" >/dev/null
  ours_wall=0 ours_cpu=0 theirs_wall=0 theirs_cpu=0
  for ((i = 0; i < runs; i++)); do
    rm -f "$work/ours.gpkg" "$work/theirs.gpkg"
    read -r w c < <(timed "$cli" sheets-in --level "$level" --to "$work/ours.gpkg")
    ours_wall="$(awk -v a="$ours_wall" -v b="$w" 'BEGIN { print a + b }')"
    ours_cpu="$(awk -v a="$ours_cpu" -v b="$c" 'BEGIN { print a + b }')"
    read -r w c < <(timed ogr2ogr -f GPKG "$work/theirs.gpkg" "$work/index-$level.geojson")
    theirs_wall="$(awk -v a="$theirs_wall" -v b="$w" 'BEGIN { print a + b }')"
    theirs_cpu="$(awk -v a="$theirs_cpu" -v b="$c" 'BEGIN { print a + b }')"
  done
  ours_n="$(features "$work/ours.gpkg")"
  theirs_n="$(features "$work/theirs.gpkg")"
  awk -v l="$level" -v r="$runs" -v ow="$ours_wall" -v oc="$ours_cpu" -v tw="$theirs_wall" -v tc="$theirs_cpu" \
      -v on="$ours_n" -v tn="$theirs_n" 'BEGIN {
    printf "level %s: %d sheets (ogr2ogr copied %d), mean of %d runs\n", l, on, tn, r
    printf "  parvell-cli sheets-in --to .gpkg   wall %7.3f s  cpu %7.3f s\n", ow / r, oc / r
    printf "  ogr2ogr -f GPKG from GeoJSON       wall %7.3f s  cpu %7.3f s\n", tw / r, tc / r
    printf "  ratio parvell/ogr2ogr: wall %.2fx, cpu %.2fx (goal: at most 0.7x)\n", ow / tw, oc / tc
  }'
done

# The whole index as KML, written by the program itself, against `ogr2ogr -f KML` (GDAL's plain
# KML writer, the one every GDAL build has) from the same GeoJSON: names and fields both keep.
for level in 15min 5min; do
  [ -f "$work/index-$level.geojson" ] || "$cli" sheets-in --level "$level" --to "$work/index-$level.geojson" >/dev/null
  ours_wall=0 ours_cpu=0 theirs_wall=0 theirs_cpu=0
  for ((i = 0; i < runs; i++)); do
    rm -f "$work/ours.kml" "$work/theirs.kml"
    read -r w c < <(timed "$cli" sheets-in --level "$level" --to "$work/ours.kml")
    ours_wall="$(awk -v a="$ours_wall" -v b="$w" 'BEGIN { print a + b }')"
    ours_cpu="$(awk -v a="$ours_cpu" -v b="$c" 'BEGIN { print a + b }')"
    read -r w c < <(timed ogr2ogr -f KML -dsco NameField=code "$work/theirs.kml" "$work/index-$level.geojson")
    theirs_wall="$(awk -v a="$theirs_wall" -v b="$w" 'BEGIN { print a + b }')"
    theirs_cpu="$(awk -v a="$theirs_cpu" -v b="$c" 'BEGIN { print a + b }')"
  done
  ours_n="$(grep -c '<Placemark' "$work/ours.kml")"
  theirs_n="$(grep -c '<Placemark' "$work/theirs.kml")"
  awk -v l="$level" -v r="$runs" -v ow="$ours_wall" -v oc="$ours_cpu" -v tw="$theirs_wall" -v tc="$theirs_cpu" \
      -v on="$ours_n" -v tn="$theirs_n" -v ob="$(stat -c %s "$work/ours.kml")" -v tb="$(stat -c %s "$work/theirs.kml")" 'BEGIN {
    printf "level %s as KML: %d placemarks, %.1f MB (ogr2ogr: %d, %.1f MB), mean of %d runs\n", l, on, ob / 1e6, tn, tb / 1e6, r
    printf "  parvell-cli sheets-in --to .kml    wall %7.3f s  cpu %7.3f s\n", ow / r, oc / r
    printf "  ogr2ogr -f KML from GeoJSON        wall %7.3f s  cpu %7.3f s\n", tw / r, tc / r
    printf "  ratio parvell/ogr2ogr: wall %.2fx, cpu %.2fx (goal: at most 1x)\n", ow / tw, oc / tc
  }'
done

# The in-process part: the core library and GeographicLib, as the programs link them.
if [ -f "$core" ]; then
  c++ -std=c++20 -O2 -I"$root/src/core" "$root/bench/area_bench.cpp" "$core" -lGeographicLib -o "$work/area_bench"
  "$work/area_bench" 10000 50
else
  echo "No $core: the in-process part needs the default build" >&2
fi
