#!/usr/bin/env bash
# A long day's track: `parvell-cli gps import FILE.gpx --tracks --thin 10` on a GPX file of
# 1,000,000 track points (in 10 segments of about 0.9 km, a point every 9 mm so that 10 m thinning fits a set, with elevation and time as receivers
# write them) against `ogr2ogr -f CSV` of its track points, the work GDAL does to read the same
# file. Prints wall time and peak memory (maximum resident set) of each and their ratios, the mean
# of RUNS runs (interleaved). Not a test: nothing here fails on a time.
#
#   bench/gpx_thin.sh [RUNS] [POINTS]     (defaults 3 and 1000000)
#
# PARVELL_CLI names the executable (default build/src/cli/parvell-cli of the default preset).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-3}"
points="${2:-1000000}"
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

awk -v n="$points" 'BEGIN {
  print "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
  print "<gpx version=\"1.1\" creator=\"bench\" xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><name>day</name>"
  per = int(n / 10)
  for (s = 0; s < 10; s++) {
    print "<trkseg>"
    for (i = 0; i < per; i++) {
      printf "<trkpt lat=\"%.8f\" lon=\"%.7f\"><ele>%d.5</ele><time>2026-11-02T%02d:%02d:%02dZ</time></trkpt>\n",
        10 + i * 0.00000008, 76 + s * 0.1, 200 + i % 50, (i / 3600) % 24, (i / 60) % 60, i % 60
    }
    print "</trkseg>"
  }
  print "</trk></gpx>"
}' >"$work/day.gpx"
size_mb="$(du -m "$work/day.gpx" | cut -f1)"

# Wall seconds and peak memory in MB of a command, as "wall mb".
measured() {
  /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null 2>"$work/stderr" || { cat "$work/stderr" >&2; exit 1; }
  awk '{ printf "%.3f %.1f\n", $1, $2 / 1024 }' "$work/time"
}

ours_wall=0 ours_mb=0 theirs_wall=0 theirs_mb=0
for ((i = 0; i < runs; i++)); do
  rm -f "$work/drives/c/temp/gps1.csv" "$work/theirs.csv"
  read -r w m < <(measured "$cli" --drives "$work/drives" gps import "$work/day.gpx" --tracks --thin 10)
  ours_wall="$(awk -v a="$ours_wall" -v b="$w" 'BEGIN { print a + b }')"
  ours_mb="$(awk -v a="$ours_mb" -v b="$m" 'BEGIN { print (b > a) ? b : a }')"
  read -r w m < <(measured ogr2ogr -f CSV "$work/theirs.csv" "$work/day.gpx" track_points)
  theirs_wall="$(awk -v a="$theirs_wall" -v b="$w" 'BEGIN { print a + b }')"
  theirs_mb="$(awk -v a="$theirs_mb" -v b="$m" 'BEGIN { print (b > a) ? b : a }')"
done
kept="$(wc -l <"$work/drives/c/temp/gps1.csv")"
copied="$(($(wc -l <"$work/theirs.csv") - 1))"
awk -v r="$runs" -v n="$points" -v mb="$size_mb" -v k="$kept" -v c="$copied" -v ow="$ours_wall" -v om="$ours_mb" \
    -v tw="$theirs_wall" -v tm="$theirs_mb" 'BEGIN {
  printf "GPX of %d track points (%d MB), mean of %d runs\n", n, mb, r
  printf "  parvell-cli gps import --tracks --thin 10 (%d kept)  wall %7.3f s  peak %7.1f MB\n", k, ow / r, om
  printf "  ogr2ogr -f CSV track_points (%d rows)          wall %7.3f s  peak %7.1f MB\n", c, tw / r, tm
  printf "  ratio (ours / ogr2ogr)                              time %.2fx  memory %.2fx\n", ow / tw, om / tm
}'
