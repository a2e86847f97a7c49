#!/usr/bin/env bash
# Times georeferencing one scanned sheet, in one run: `parvell-cli georef SCAN 58A/1` (which finds
# the neatline's corners in the scan itself, shifts the old series' corners to WGS 84 and warps
# once, cut to the neatline, with overviews) against the route a QGIS user takes with GDAL alone,
# given the same four corners: `gdal_translate -gcp` x 4 to a copy of the scan with its control
# points, then `gdalwarp -order 1 -cutline` to WGS 84, cut and cropped to the neatline with an
# alpha band; that route with `gdaladdo` for the overviews Parvell's file has; and that again with
# gdalwarp and gdaladdo on the threads Parvell's warp uses. Prints the medians of wall and CPU time
# and the ratios (goal: at most 0.8x the two GDAL steps). Not a test: nothing here fails on a time.
#
#   bench/georef_vs_gdal.sh [RUNS] [PIXELS LINES]     (default 3 runs, a 10,000 x 8,000 scan)
#
# PARVELL_CLI names the executable (default build/src/cli/parvell-cli of the default preset);
# BENCH_DIR the folder for the scan (default a new folder in $TMPDIR; it needs about 1 GB).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-3}"
pixels="${2:-10000}"
lines="${3:-8000}"
cli="${PARVELL_CLI:-$root/build/src/cli/parvell-cli}"
if [ ! -x "$cli" ]; then
  echo "No $cli: build first (cmake --preset default && cmake --build build -j2)" >&2
  exit 2
fi
for tool in gdal_translate gdalwarp gdaladdo cs2cs g++; do
  command -v "$tool" >/dev/null || { echo "No $tool: apt-get install gdal-bin proj-bin g++" >&2; exit 2; }
done
work="${BENCH_DIR:-$(mktemp -d)}"
mkdir -p "$work/drives" "$work/gdal"
trap '[ -n "${BENCH_DIR:-}" ] || rm -rf "$work"' EXIT

# The scan, drawn once, as a scanner writes it (a striped TIFF).
g++ -O2 -std=c++20 -I"$root/tests/support" -I"$root/src/core" "$root/bench/georef_scan.cpp" -o "$work/georef_scan"
corners=$("$work/georef_scan" "$pixels" "$lines" "$work/scan.pgm")
gdal_translate -q -of GTiff "$work/scan.pgm" "$work/scan.tif"
rm -f "$work/scan.pgm"
echo "scan: ${pixels} x ${lines} grey, $(du -m "$work/scan.tif" | cut -f1) MB; neatline at $corners"

# The sheet's corners on WGS 84, as PROJ shifts the old series' Kalianpur 1975 corners.
read -r w n e s < <("$cli" sheet 58A/1)
shift_to_wgs84() { echo "$2 $1" | cs2cs -f %.9f EPSG:4146 EPSG:4326 | awk '{print $2, $1}'; }
read -r nwx nwy < <(shift_to_wgs84 "$w" "$n")
read -r nex ney < <(shift_to_wgs84 "$e" "$n")
read -r sex sey < <(shift_to_wgs84 "$e" "$s")
read -r swx swy < <(shift_to_wgs84 "$w" "$s")
read -r p1 p2 p3 p4 <<<"$corners"
gcps=(-gcp "${p1%,*}" "${p1#*,}" "$nwx" "$nwy" -gcp "${p2%,*}" "${p2#*,}" "$nex" "$ney"
  -gcp "${p3%,*}" "${p3#*,}" "$sex" "$sey" -gcp "${p4%,*}" "${p4#*,}" "$swx" "$swy")
cat >"$work/gdal/neatline.geojson" <<JSON
{"type": "FeatureCollection", "features": [{"type": "Feature", "properties": {}, "geometry": {"type": "Polygon",
 "coordinates": [[[$nwx, $nwy], [$nex, $ney], [$sex, $sey], [$swx, $swy], [$nwx, $nwy]]]}}]}
JSON

run_parvell() { "$cli" --drives "$work/drives" georef "$work/scan.tif" 58A/1 --to "$work/parvell.tif" >/dev/null; }
run_gdal() {
  gdal_translate -q -of GTiff "${gcps[@]}" -a_srs EPSG:4326 "$work/scan.tif" "$work/gdal/gcps.tif"
  gdalwarp -q -overwrite -order 1 -r bilinear -t_srs EPSG:4326 -cutline "$work/gdal/neatline.geojson" \
    -crop_to_cutline -dstalpha "$work/gdal/gcps.tif" "$work/gdal/warped.tif"
}
run_gdal_overviews() {
  run_gdal
  gdaladdo -q -r average "$work/gdal/warped.tif"
}
# The same with gdalwarp's arithmetic on as many threads as Parvell's warp takes (up to 4).
threads=$(( $(nproc) < 4 ? $(nproc) : 4 ))
run_gdal_threads() {
  gdal_translate -q -of GTiff "${gcps[@]}" -a_srs EPSG:4326 "$work/scan.tif" "$work/gdal/gcps.tif"
  gdalwarp -q -overwrite -multi -wo NUM_THREADS=$threads -order 1 -r bilinear -t_srs EPSG:4326 \
    -cutline "$work/gdal/neatline.geojson" -crop_to_cutline -dstalpha "$work/gdal/gcps.tif" "$work/gdal/warped.tif"
  gdaladdo -q --config GDAL_NUM_THREADS $threads -r average "$work/gdal/warped.tif"
}

# One run of each first, so that every later run replaces existing outputs.
run_parvell; run_gdal
gdalinfo "$work/parvell.tif" | grep -E '^Size|^Pixel Size' | sed 's/^/parvell: /'
gdalinfo "$work/gdal/warped.tif" | grep -E '^Size|^Pixel Size' | sed 's/^/gdal:    /'

# Wall and CPU seconds of one call, children included.
timed() {
  local t0 c0 t1 c1
  t0=$(date +%s.%N)
  c0=$(awk '{print $14 + $15 + $16 + $17}' /proc/$$/stat)
  "$@"
  t1=$(date +%s.%N)
  c1=$(awk '{print $14 + $15 + $16 + $17}' /proc/$$/stat)
  echo "$(awk -v a="$t0" -v b="$t1" 'BEGIN{printf "%.3f", b - a}') $(awk -v a="$c0" -v b="$c1" -v hz="$(getconf CLK_TCK)" 'BEGIN{printf "%.3f", (b - a) / hz}')"
}
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
declare -A wall cpu
for name in parvell gdal gdal_overviews gdal_threads; do
  : >"$work/$name.times"
  for _ in $(seq "$runs"); do timed "run_$name" >>"$work/$name.times"; done
  wall[$name]=$(cut -d' ' -f1 "$work/$name.times" | median)
  cpu[$name]=$(cut -d' ' -f2 "$work/$name.times" | median)
  printf '%-16s wall %7.2f s   CPU %7.2f s\n' "$name" "${wall[$name]}" "${cpu[$name]}"
done
for other in gdal gdal_overviews gdal_threads; do
  printf 'parvell / %-16s wall %.2fx   CPU %.2fx\n' "$other" \
    "$(awk -v a="${wall[parvell]}" -v b="${wall[$other]}" 'BEGIN{print a / b}')" \
    "$(awk -v a="${cpu[parvell]}" -v b="${cpu[$other]}" 'BEGIN{print a / b}')"
done
