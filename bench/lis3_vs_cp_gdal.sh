#!/usr/bin/env bash
# Times the LISS-III import (`parvell-cli lis3`) against programs doing the same amount of work,
# in one run: `cp` of the imagery file onto an existing copy (the bytes read and written once, as
# the import does); the same `cp` followed by `sync` of the copy (`sync FILE`: flushed to disk, the
# durability the import gives its outputs before they replace the earlier ones); and four `gdal_translate -of RST -b k` runs (GDAL's own split of the
# same scene into four Idrisi rasters). Every program replaces outputs that exist already, as
# the import does on every run after the first. Prints the medians of wall and CPU time and the
# ratios. Not a test: nothing here fails on a time.
#
#   bench/lis3_vs_cp_gdal.sh [RUNS]        (default 5 runs of each)
#
# PARVELL_CLI names the executable (default build/src/cli/parvell-cli of the default preset);
# BENCH_DIR the folder for the scene (default a new folder in $TMPDIR; it needs about 600 MB).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/bench/lis3_scene.sh"
runs="${1:-5}"
cli="${PARVELL_CLI:-$root/build/src/cli/parvell-cli}"

if [ ! -x "$cli" ]; then
  echo "No $cli: build first (cmake --preset default && cmake --build build -j2)" >&2
  exit 2
fi
if ! command -v gdal_translate >/dev/null; then
  echo "No gdal_translate: apt-get install gdal-bin" >&2
  exit 2
fi

set_up_lis3_bench

# GDAL reads the same file through a raw VRT: band k starts at 540 + (k - 1) x record, lines
# are 4 x record bytes apart.
{
  echo "<VRTDataset rasterXSize=\"$pixels\" rasterYSize=\"$lines\">"
  for k in 1 2 3 4; do
    echo "  <VRTRasterBand dataType=\"Byte\" band=\"$k\" subClass=\"VRTRawRasterBand\">"
    echo "    <SourceFilename relativetoVRT=\"0\">$imagery</SourceFilename>"
    echo "    <ImageOffset>$((540 + (k - 1) * record))</ImageOffset>"
    echo "    <PixelOffset>1</PixelOffset><LineOffset>$((4 * record))</LineOffset>"
    echo "  </VRTRasterBand>"
  done
  echo "</VRTDataset>"
} >"$work/scene.vrt"

run_parvell() { "$cli" --drives "$work/drives" lis3 "$imagery" "$leader"; }
run_cp() { cp "$imagery" "$work/copy.L-3"; }
run_cpsync() { cp "$imagery" "$work/copy.L-3" && sync "$work/copy.L-3"; }
run_gdal() {
  local k
  for k in 1 2 3 4; do
    gdal_translate -q -of RST -b "$k" "$work/scene.vrt" "$work/gdal/B$k.rst"
  done
}

# One run of each first, so that every later run replaces existing outputs.
run_parvell >/dev/null; run_cp; run_gdal
if ! cmp -s "$temp/B3.RST" "$work/gdal/B3.rst"; then
  echo "parvell and GDAL disagree on band 3" >&2
  exit 1
fi

time_interleaved "$runs" parvell cp cpsync gdal

echo "LISS-III scene $lines lines x $pixels pixels (records of $record bytes), $(( (540 + lines * 4 * record) / 1000000 )) MB; medians of $runs runs"
printf '%-36s %9s %9s\n' program wall CPU
printf '%-36s %8.3fs %8.3fs\n' "parvell-cli lis3" "${mw[parvell]}" "${mc[parvell]}"
printf '%-36s %8.3fs %8.3fs\n' "cp (onto an existing copy)" "${mw[cp]}" "${mc[cp]}"
printf '%-36s %8.3fs %8.3fs\n' "cp, then sync of the copy" "${mw[cpsync]}" "${mc[cpsync]}"
printf '%-36s %8.3fs %8.3fs\n' "gdal_translate -of RST -b k (x4)" "${mw[gdal]}" "${mc[gdal]}"
awk -v pw="${mw[parvell]}" -v pc="${mc[parvell]}" -v cw="${mw[cp]}" -v cc="${mc[cp]}" -v gw="${mw[gdal]}" -v gc="${mc[gdal]}" \
    -v sw="${mw[cpsync]}" -v sc="${mc[cpsync]}" 'BEGIN {
  printf "parvell / cp:   wall %.2f, CPU %.2f\n", pw / cw, pc / cc
  printf "parvell / cp + sync: wall %.2f, CPU %.2f\n", pw / sw, pc / sc
  printf "parvell / gdal: wall %.2f, CPU %.2f\n", pw / gw, pc / gc
}'
