#!/usr/bin/env bash
# Times a LISS-III scene from tape to GeoTIFF, in one run: `parvell-cli lis3 --to scene.tif`
# (which writes the four Idrisi band rasters and their RDC files as well) against the route a
# GIS user takes with GDAL alone: an ENVI header beside the imagery file (band-interleaved by
# line, the 540-byte first record skipped) and `gdal_translate -of GTiff` of the 5,800 pixels of
# each record into a georeferenced GeoTIFF. For comparison it also times that gdal_translate with
# the small block cache Parvell uses for the job (--config GDAL_CACHEMAX 8), which a user would
# have to know to ask for. All replace outputs that exist already. Prints the medians of wall and
# CPU time and the ratios. Not a test: nothing here fails on a time.
#
#   bench/lis3_geotiff.sh [RUNS]        (default 7 runs of each)
#
# PARVELL_CLI names the executable (default build/src/cli/parvell-cli of the default preset);
# BENCH_DIR the folder for the scene (default a new folder in $TMPDIR; it needs about 600 MB).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/bench/lis3_scene.sh"
runs="${1:-7}"
cli="${PARVELL_CLI:-$root/build/src/cli/parvell-cli}"

if [ ! -x "$cli" ]; then
  echo "No $cli: build first (cmake --preset default && cmake --build build -j2)" >&2
  exit 2
fi
for tool in gdal_translate gdalinfo; do
  if ! command -v "$tool" >/dev/null; then
    echo "No $tool: apt-get install gdal-bin" >&2
    exit 2
  fi
done

set_up_lis3_bench

# The ENVI header a GIS user writes for the tape's imagery file: whole records as samples, the
# first record as the header, the same extent as the Idrisi files.
cat >"$temp/Imagery.hdr" <<HDR
ENVI
samples = $record
lines = $lines
bands = 4
header offset = 540
file type = ENVI Standard
data type = 1
interleave = bil
byte order = 0
map info = {Geographic Lat/Lon, 1, 1, 70, 20, $(awk -v p="$pixels" 'BEGIN { printf "%.17g", 10 / p }'), $(awk -v l="$lines" 'BEGIN { printf "%.17g", 10 / l }'), WGS-84}
HDR

run_parvell() { "$cli" --drives "$work/drives" lis3 "$imagery" "$leader" --to "$work/parvell.tif"; }
run_gdal() {
  gdal_translate -q -of GTiff -srcwin 0 0 "$pixels" "$lines" -a_srs EPSG:4326 "$imagery" "$work/gdal/scene.tif"
}
run_gdalcache() {
  gdal_translate -q --config GDAL_CACHEMAX 8 -of GTiff -srcwin 0 0 "$pixels" "$lines" -a_srs EPSG:4326 \
    "$imagery" "$work/gdal/cache.tif"
}

# One run of each first, so that every later run replaces existing outputs; and a check that
# both GeoTIFFs hold the same pixels.
run_parvell >/dev/null; run_gdal; run_gdalcache
for k in 1 2 3 4; do
  gdal_translate -q -of ENVI -b "$k" "$work/parvell.tif" "$work/p$k.raw"
  gdal_translate -q -of ENVI -b "$k" "$work/gdal/scene.tif" "$work/g$k.raw"
  if ! cmp -s "$work/p$k.raw" "$work/g$k.raw"; then
    echo "parvell and GDAL disagree on band $k" >&2
    exit 1
  fi
  rm -f "$work"/[pg]$k.raw "$work"/[pg]$k.raw.aux.xml "$work"/[pg]$k.hdr
done

time_interleaved "$runs" parvell gdal gdalcache

echo "LISS-III scene $lines lines x $pixels pixels (records of $record bytes), $(( (540 + lines * 4 * record) / 1000000 )) MB; medians of $runs runs"
printf '%-52s %9s %9s\n' program wall CPU
printf '%-52s %8.3fs %8.3fs\n' "parvell-cli lis3 --to scene.tif (+ 4 RST, 4 RDC)" "${mw[parvell]}" "${mc[parvell]}"
printf '%-52s %8.3fs %8.3fs\n' "gdal_translate -of GTiff (ENVI header)" "${mw[gdal]}" "${mc[gdal]}"
printf '%-52s %8.3fs %8.3fs\n' "  the same with --config GDAL_CACHEMAX 8" "${mw[gdalcache]}" "${mc[gdalcache]}"
awk -v pw="${mw[parvell]}" -v pc="${mc[parvell]}" -v gw="${mw[gdal]}" -v gc="${mc[gdal]}" \
    -v kw="${mw[gdalcache]}" -v kc="${mc[gdalcache]}" 'BEGIN {
  printf "parvell / gdal_translate: wall %.2f, CPU %.2f (goal: wall at most 0.80)\n", pw / gw, pc / gc
  printf "parvell / gdal_translate with the small cache: wall %.2f, CPU %.2f\n", pw / kw, pc / kc
}'
