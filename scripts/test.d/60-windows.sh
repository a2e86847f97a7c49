#!/usr/bin/env bash
# The Windows build: Parvell for 64-bit Windows, cross-built with mingw-w64 against the Windows
# toolchain (Qt, GDAL, PROJ, ... built from Debian's sources once and cached: see
# scripts/windows/), the installer and the zip made (scripts/windows/package.sh); then every test
# executable under Wine (core, command line, GIS, interop against the toolchain's GDAL programs,
# and the window program's tests offscreen); then
# the same command lines through parvell-cli (Linux) and parvell-cli.exe (Wine) on the same inputs,
# everything they print and write compared (GIS files feature for feature through Linux's
# ogrinfo/gdalinfo); last, the installer installed, started from its Start-menu entry in a real
# window, and uninstalled (scripts/windows/installer-test.sh).
#
# Add a command to the smoke test by adding a row to SMOKE_CASES below; a test that cannot run
# under Wine goes into scripts/windows/wine-skips.txt with its reason.
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
cd "$PARVELL_ROOT"
ROOT="$PARVELL_ROOT"
# The cross build's folder and settings are the "windows" configure preset's (CMakePresets.json).
BUILD="$ROOT/build-win"
BIN="$BUILD/bin"
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver

if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null || [ ! -x "$WINE" ] || ! command -v makensis >/dev/null; then
  echo "windows: skipped (needs g++-mingw-w64-x86-64-posix, wine64 and nsis; see scripts/packages.d/60-windows.txt)"
  exit 0
fi
stage_start=$SECONDS

# ---- the smoke test's table -------------------------------------------------------------------
# One case a line: the command line (shell words, after "parvell-cli"), then any number of input
# files as " | PATH=TEXT", PATH under the drives folder (c/temp/..., c/yy/...), TEXT in printf's
# %b form (\r\n, \xHH). Each case starts from empty c:\temp and c:\yy folders holding only its
# inputs. What is compared: stdout, stderr, the exit status and every file in c:\temp and c:\yy
# afterwards. A row whose command parvell-cli does not have fails the stage: a renamed or lost
# command must not quietly drop its comparison.
SMOKE_CASES=$(cat <<'TABLE'
--help
no-such-command
sheet --help
sheet 58A 58B 58P 58A/1 58A/16 58a-1 058A/1 58A/1/1 58A/1/9 58A/12/3 58A/1/NW 58A/1/SE 58A/1/NE2 58A/1/NE/2 58Q 58
sheet 39A
sheet 39L/8 39L/12 39P/16 H42W8 H42X16 'C 44B/10' G45V/16 58Z/99 58Q 58A/17 58A/0 58A/1/10 58A/1/NE10 58A/1/XX1
sheet-at 28.125 71.875
sheet-at 12.5 76.99999995
sheets-in 76.99999995 12.5 76.99999995 12.5 --level 1deg
sheet ' 58' '  58A'
sheet O58A S8A1 58A C43X15 '!Nil'
sheet-at '28 36 50 N' '77 12 32 E'
sheet-at 28,6139 77,2090
sheet-at '43R 712345 3170000'
sheet-at 43N 641580 1315827
sheet-at '43S 712345 3170000'
sheets-in 76 11.75 76.3 11.9
sheets-in 75.9 11.9 76.1 11.95 --level 1deg
sheets-in 76d 11/45 76~18 11:54N --level 2.5min
sheets-in 0 0 1 1
sheets-in 76 11.75 76.3 --level 10min
cellsize 1.00 4000
cellsize 0.25 3000
cellsize 10 4
dms | c/temp/dms.txt=10/30/0,76/15/0\r\n\r\n10:30:00,76~15\r\nno comma\r\n12/1/2.5,77/3/4.75,third\r\n-0/30,-76/0/36\r\n
dms | c/temp/DMS.TXT=1/2/3,4/5/6\n7/8/9,10/11/12\r13/14,15
dms | c/temp/dms.txt=\xef\xbb\xbf12/30/15N,76/15/36E\r\nS12~30,W0~30\r\n-12~-30,-76/-15/-36\r\n12\xc2\xb030'15"N,76\xc2\xb015'36"e\r\n-0,0\r\n
dms | c/temp/dms.txt=28\xb036\x9250\x94N,77\xc2\xb012\xe2\x80\xb232\xe2\x80\xb3E\r\n12S/30,E 77 12 32\r\n28 36 50 N,abc\r\n28\xba36'50''N,12N/30S\r\n
dms
soi2mif | c/temp/soi.txt=58A/1\r\n58A\r\n58A/1/1\r\n58a/1\r\n\r\n58A/1/NE2\r\n
soi2mif | c/temp/soi.txt=58A\r\n86A\r\n58B\r\n
palettes
cor | c/temp/Ker5.rdc=file format : IDRISI Raster A.1\r\nfile title  : MORVANE test\r\ndata type   : byte\r\nfile type   : binary\r\ncolumns     :   120\r\nrows        :    80\r\nref. system : latlong\r\nref. units  : deg\r\nunit dist.  : 1.0000000\r\nmin. X      : 76\r\nmax. X      : 76.25\r\nmin. Y      : 11.75\r\nmax. Y      : 12\r\npos'n error : unknown\r\nresolution  : unknown\r\nmin. value  : 0\r\nmax. value  : 255\r\ndisplay min : 0\r\ndisplay max : 255\r\nvalue units : unspecified\r\nvalue error : unknown\r\nflag value  : none\r\nflag def'n  : none\r\nlegend cats : 0\r\n
cor
gps xy | c/temp/gps1.csv=SET-1, 12~30~15, 76~45~10, Well,45,100\r\nSET-2, 12~30~20, 76~45~12, Tank,90,250\r\nSET-3, 0, 0, Leg only,180,50\r\n
gps mif | c/temp/gps1.csv=SET-1, 12~30~15, 76~45~10, Well,45,100\r\nSET-2, 12~30~20, 76~45~12, Tank,90,250\r\nSET-3, 0, 0, Leg only,180,50\r\n
gps import 'c:\temp\day.csv' | c/temp/gps1.csv=SET-1, 12~0~0, 76~0~0, A,,\r\n | c/temp/day.csv=\xef\xbb\xbfLatitude,Longitude,Name\r\n12.5,76.75,Well\r\n51.5,-0.1,West of 0\r\n-33.8688,151.2093,"Gate, old"\r\n,77,no latitude\r\n
gps import 'c:\temp\walk.csv' --set WP- | c/temp/walk.csv=y;x;label\n12,5;76,75;Caf\xc3\xa9\n
gps import 'c:\temp\names.csv' | c/temp/gps1.csv=SET-1, 12~0~0, 76~0~0, Caf\xe9,,\r\n | c/temp/names.csv=lat,lon,name\r\n28.5,77.1,\xe0\xa4\x95\xe0\xa5\x81\xe0\xa4\xa4\xe0\xa5\x81\xe0\xa4\xac\r\n48.5,9.9,Wu\xcc\x88rzburg\r\n
gps mif | c/temp/gps1.csv=\xef\xbb\xbfSET-1, 12~0~0, 76~0~0, \xe0\xa4\x95\xe0\xa5\x81\xe0\xa4\xa4\xe0\xa5\x81\xe0\xa4\xac,,\r\nSET-2, 12~6~0, 76~6~0, W\xc3\xbcrzburg,,\r\n
view 'c:\temp\big.txt' --page 1 | c/temp/big.txt=Line one\r\nLine two with\ttab\r\n\x00\x01\x7f\x80\xff binary bytes\r\n
view 'c:\temp\big.txt' --page 2 | c/temp/big.txt=0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789ABCDEFGHIJ
keyval 'c:\temp\kv.txt' | c/temp/kv.txt=Name=Value\r\nA=1\r\n\r\nno key\r\n
fileout 'c:\temp\rec.dat' --header 3 --line-size 10 --lines 4 | c/temp/rec.dat=HDR0123456789abcdefghij\r\nKLMNOPQRSTUVWXYZ\x00\xff
fileout
tabwld | c/yy/Bkg24.cs=\x00\x01\x02\x41\x42\x43\xfe\xff\r\n
sheets-in 76 11.75 76.3 11.9 --to 'c:\temp\s.gpkg'
sheets-in 76 11.75 76.3 11.9 --level 5min --to 'c:\temp\s.kml'
sheets-in 76 11.75 76.3 11.9 --level 2.5min --to 'c:\temp\s.geojson'
sheets-in 76 11.75 76.3 11.9 --to 'c:\temp\s.shp'
sheets-in 'c:\temp\area.geojson' --level 5min | c/temp/area.geojson={"type":"FeatureCollection","features":[{"type":"Feature","properties":{"name":"block"},"geometry":{"type":"Polygon","coordinates":[[[76.02,11.8],[76.2,11.81],[76.1,11.95],[76.02,11.8]]]}}]}
soi2mif --to 'c:\temp\soi.gpkg' | c/temp/soi.txt=58A/1\r\n58A/2/NE\r\n
soi2mif --to 'c:\temp\soi.kml' | c/temp/soi.txt=58A/1\r\n58A/2/NE\r\n
gps mif --to 'c:\temp\r.gpx' | c/temp/gps1.csv=SET-1, 12~30~15, 76~45~10, Well,45,100\r\nSET-2, 12~30~20, 76~45~12, Tank,90,250\r\n
gps mif --to 'c:\temp\r.kml' | c/temp/gps1.csv=SET-1, 12~30~15, 76~45~10, Well,45,100\r\nSET-2, 12~30~20, 76~45~12, Tank,90,250\r\n
gps mif --to 'c:\temp\r.shp' | c/temp/gps1.csv=SET-1, 12~30~15, 76~45~10, Well,45,100\r\nSET-2, 12~30~20, 76~45~12, Tank,90,250\r\n
gps mif --to 'c:\temp\r.geojson' | c/temp/gps1.csv=SET-1, 12~30~15, 76~45~10, Well,45,100\r\nSET-2, 12~30~20, 76~45~12, Tank,90,250\r\n
gps import 'c:\temp\day.gpx' | c/temp/gps1.csv= | c/temp/day.gpx=<?xml version="1.0"?>\n<gpx version="1.1" creator="t" xmlns="http://www.topografix.com/GPX/1/1"><wpt lat="12.5" lon="76.75"><name>Well</name></wpt><wpt lat="-33.8688" lon="151.2093"><name>Gate</name></wpt></gpx>\n
lis3 --to 'c:\temp\scene.tif' | c/temp/Leader.L-3=@liss3-leader | c/temp/Imagery.L-3=@liss3-imagery
sheet 58A/1 58P/16 83J/6 --series old
sheet-at 12.0010 75.9995 --series old
georef 'c:\temp\scan.tif' 58A/1 | c/temp/scan.tif=@scan-tiff
georef 'c:\temp\scan.tif' C43E1 --crs utm --to 'c:\temp\utm.tif' | c/temp/scan.tif=@scan-tiff
georef 'c:\temp\photo.tif' 58A/1 | c/temp/photo.tif=@photo-tiff
TABLE
)

# ---- cross build, installer and zip -----------------------------------------------------------
# The toolchain first (its cache, or built now), so that the interop tests below find its programs.
if [ -z "${PARVELL_WINDOWS_TOOLCHAIN:-}" ]; then
  PARVELL_WINDOWS_TOOLCHAIN=$(bash "$ROOT/scripts/windows/toolchain.sh" | tail -n 1)
fi
[ -f "$PARVELL_WINDOWS_TOOLCHAIN/.complete" ] || { echo "windows: no toolchain ($PARVELL_WINDOWS_TOOLCHAIN)"; exit 1; }
export PARVELL_WINDOWS_TOOLCHAIN
bash "$ROOT/scripts/windows/package.sh"
echo "windows: toolchain, cross build and packages took $((SECONDS - stage_start)) s"

# ---- Wine -------------------------------------------------------------------------------------
# A prefix of our own, no display, no prompts to install Mono or Gecko, no debug chatter.
export WINEPREFIX="$BUILD/wineprefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY PARVELL_DRIVES
# One server for the whole stage, holding none of our output streams, ended on any exit.
mkdir -p "$WINEPREFIX"
"$WINESERVER" -p </dev/null >/dev/null 2>&1
trap '"$WINESERVER" -k >/dev/null 2>&1 || true' EXIT
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "windows: creating the Wine prefix"
  "$WINE" wineboot --init </dev/null >"$BUILD/wineboot.log" 2>&1
fi

failed=0
# Tests that cannot run under Wine, by executable, with the reason: one place, printed each run.
SKIPS="$ROOT/scripts/windows/wine-skips.txt"
skipped_total=0
run_gtest() {  # label exe [env...]
  local label="$1" exe="$2" log="$BUILD/$(basename "$2" .exe).log" status=0
  shift 2
  local filter="" name pattern reason
  while read -r name pattern reason; do
    [ "$name" = "$(basename "$exe" .exe)" ] || continue
    filter+="${filter:+:}$pattern"
    echo "windows: $label: skipped under Wine: $pattern ($reason)"
  done < <(grep -v '^\s*\(#\|$\)' "$SKIPS")
  (cd "$BIN" && env "$@" "$WINE" "$exe" --gtest_brief=1 ${filter:+--gtest_filter="-$filter"} </dev/null >"$log" 2>&1) ||
    status=$?
  grep -v '^\[  PASSED  \]\|^\[==========\]\|^Running main() from\|^$' "$log" || true
  local passed failed_n skipped
  passed=$(tr -d '\r' <"$log" | sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\{0,1\}\..*/\1/p')
  # "[  SKIPPED ] 1 test." in brief output, "[  SKIPPED ] 2 tests, listed below:" in full output.
  skipped=$(tr -d '\r' <"$log" | sed -n 's/^\[  SKIPPED \] \([0-9]*\) tests\{0,1\}[.,].*/\1/p')
  # Brief output lists each failed test on a line of its own, with its time.
  failed_n=$(tr -d '\r' <"$log" | grep -c '^\[  FAILED  \] .* ([0-9]* ms)$' || true)
  echo "windows: $label under Wine: ${passed:-0} tests passed, ${failed_n:-0} failed, ${skipped:-0} skipped by the tests themselves (exit status $status)"
  if [ "$status" -ne 0 ] || [ -z "$passed" ] || [ "${failed_n:-0}" != 0 ]; then failed=1; fi
}
# The test programs run two at a time (each test makes its own folders, as under CTest on
# Linux), the longest first; their reports follow in one order. More at once loads the one Wine
# server enough that its cmd now and then fails to start a program.
# The interop tests read our files back with the toolchain's own GDAL programs (ogrinfo,
# gdalinfo, gdal_translate, ogr2ogr, ...) and GeographicLib's GeoConvert, Windows programs all,
# found through WINEPATH with GDAL's and PROJ's data beside them; the compiler's runtime DLLs
# they need are those deployed beside our programs, in BIN, which a test that changes its
# folder no longer has as its current one.
TC_WIN=$("$WINE" winepath -w "$PARVELL_WINDOWS_TOOLCHAIN" 2>/dev/null | tr -d '\r')
BIN_WIN=$("$WINE" winepath -w "$BIN" 2>/dev/null | tr -d '\r')
# The window program's tests, offscreen. Wine hands no QT_* variable to Windows programs: Qt's
# settings go in as WINEQT_*. The offscreen platform on Windows needs a folder of fonts.
gtest_runs=(
  "CLI tests|parvell_cli_tests"
  "interop tests|parvell_interop_tests|WINEPATH=$TC_WIN\\bin;$BIN_WIN|GDAL_DATA=$TC_WIN\\share\\gdal|PROJ_DATA=$TC_WIN\\share\\proj|PROJ_LIB=$TC_WIN\\share\\proj"
  "core tests|parvell_core_tests"
  "GUI tests|parvell_gui_tests|WINEQT_QPA_PLATFORM=offscreen|WINEQT_QPA_FONTDIR=Z:\\usr\\share\\fonts\\truetype\\liberation"
  "GIS tests|parvell_gis_tests"
)
running=0
for run in "${gtest_runs[@]}"; do
  IFS='|' read -r -a parts <<<"$run"
  if [ "$running" -ge 2 ]; then
    wait -n || true
    running=$((running - 1))
  fi
  ( failed=0
    run_gtest "${parts[0]}" "$BIN/${parts[1]}.exe" "${parts[@]:2}"
    echo "$failed" >"$BUILD/${parts[1]}.failed" ) >"$BUILD/${parts[1]}.report" 2>&1 &
  running=$((running + 1))
done
wait || true
for run in "${gtest_runs[@]}"; do
  IFS='|' read -r -a parts <<<"$run"
  cat "$BUILD/${parts[1]}.report"
  [ "$(cat "$BUILD/${parts[1]}.failed" 2>/dev/null)" = 0 ] || failed=1
done

# Every test the Linux build has runs on Windows too, unless scripts/windows/posix-only.txt says
# why it cannot: the two builds' lists of tests are compared, executable by executable.
POSIX_ONLY="$ROOT/scripts/windows/posix-only.txt"
test_names() {  # --gtest_list_tests output -> Suite.Test, one a line
  tr -d '\r' | awk '/^[^ ].*\.$/ {s = $1} /^  [^ ]/ {print s $1}' | sort
}
if [ -d "$ROOT/build/tests" ]; then
  posix_only_total=0
  for name in parvell_core_tests parvell_cli_tests parvell_gis_tests parvell_interop_tests parvell_gui_tests; do
    [ -x "$ROOT/build/tests/$name" ] || continue
    linux=$(QT_QPA_PLATFORM=offscreen "$ROOT/build/tests/$name" --gtest_list_tests 2>/dev/null | test_names)
    windows=$(cd "$BIN" && WINEQT_QPA_PLATFORM=offscreen "$WINE" "$name.exe" --gtest_list_tests 2>/dev/null </dev/null |
      test_names)
    while read -r missing; do
      [ -n "$missing" ] || continue
      reason=""
      while read -r exe pattern why; do
        # shellcheck disable=SC2053  # the pattern is a glob on purpose
        if [ "$exe" = "$name" ] && [[ "$missing" == $pattern ]]; then reason="$why"; break; fi
      done < <(grep -v '^\s*\(#\|$\)' "$POSIX_ONLY")
      if [ -n "$reason" ]; then
        echo "windows: $name: POSIX only, not built for Windows: $missing ($reason)"
        posix_only_total=$((posix_only_total + 1))
      else
        echo "windows: $name: $missing runs on Linux but is not in the Windows build, and posix-only.txt gives no reason"
        failed=1
      fi
    done < <(comm -23 <(echo "$linux") <(echo "$windows"))
  done
  echo "windows: $posix_only_total tests of the Linux build are POSIX only (scripts/windows/posix-only.txt)"
else
  echo "windows: no Linux build in build/: the lists of tests are not compared"
fi

# The real programs' exit statuses and streams, through CTest's emulator.
ctest --test-dir "$BUILD" --output-on-failure -E '^(core|cli|gis|gui)_tests$' || failed=1

# ---- smoke test: the same command lines on Linux and on Windows -------------------------------
LINUX_CLI="$ROOT/build/src/cli/parvell-cli"
WIN_CLI="$BIN/parvell-cli.exe"
if [ ! -x "$LINUX_CLI" ]; then  # the stage run on its own: a Linux parvell-cli of its own
  cmake -S "$ROOT" -B "$BUILD/host" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPARVELL_BUILD_GUI=OFF -DPARVELL_BUILD_TESTS=OFF >/dev/null
  cmake --build "$BUILD/host" -j "$JOBS" --target parvell-cli >/dev/null
  LINUX_CLI="$BUILD/host/src/cli/parvell-cli"
fi
SMOKE="$BUILD/smoke"
rm -rf "$SMOKE"
mkdir -p "$SMOKE/drives" "$SMOKE/cwd"
DRIVE_C="$WINEPREFIX/drive_c"
# Both programs see one c: drive: parvell-cli through --drives (c is the Wine prefix's drive_c),
# parvell-cli.exe through Wine's own c:, with no drives folder chosen, as on a user's PC.
ln -s "$DRIVE_C" "$SMOKE/drives/c"

# A Windows build made without GeographicLib (when it could not be had above) has no UTM: sheet-at
# prints no UTM line there, and a UTM position gets "This build of Parvell has no UTM (it was
# made without GeographicLib)", which the CLI tests check under Wine. The Linux build's UTM line
# is then the one expected difference, dropped before the comparison.
WIN_UTM=1
(cd "$SMOKE/cwd" && "$WINE" "$WIN_CLI" sheet-at 11.9 76.3 </dev/null 2>/dev/null) | grep -q '^UTM ' || WIN_UTM=0

commands=$("$LINUX_CLI" --help | sed -n '/^Commands:/,/^$/{s/^  \([^ ]*\).*/\1/p}')
known() { [[ "$1" == -* || "$1" == no-such-command ]] || grep -qxF -- "$1" <<<"$commands"; }

# Inputs too long for a row, made by name (TEXT "@NAME"): a LISS-III leader of 6,500 bytes with
# the scene's texts in their places, and its imagery (a 540-byte first record naming records of 7
# bytes, then 3 lines of 4 records).
place() {  # file offset text
  printf '%s' "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}
generated() {  # name file
  case "$1" in
    liss3-leader)
      head -c 6500 /dev/zero | tr '\0' ' ' >"$2"
      place "$2" 6156 SCENE-0042
      local at=(6226 6242 6274 6290 6322 6338 6370 6386 6418 6434) i=0
      for c in "N 12.3456A" "E 77.1234B" "N 12.3000C" "E 78.0000D" "N 11.5000E" "E 78.0100F" "N 11.4000G" \
        "E 77.0200H" "N 11.9000I" "E 77.5000J"; do
        place "$2" "${at[$i]}" "$c"
        i=$((i + 1))
      done
      place "$2" 6448 "   3"
      place "$2" 6456 "   5"
      ;;
    liss3-imagery)
      { head -c 540 /dev/zero | tr '\0' ' '; seq 1 84 | awk '{printf "%c", 32 + ($1 * 37) % 90}'; } >"$2"
      place "$2" 186 "     7"
      ;;
    scan-tiff | photo-tiff)
      # A scanned sheet, 400 x 320 grey: paper with a neatline 3 pixels wide at 40..359 x 30..289,
      # ticks out of it and a row of marks above it; or, for the photo, smooth shading without a
      # frame. Written as PGM, made a TIFF by the Linux GDAL.
      LC_ALL=C awk -v frame="$([ "$1" = scan-tiff ] && echo 1 || echo 0)" 'BEGIN {
        w = 400; h = 320; printf "P5\n%d %d\n255\n", w, h
        for (y = 0; y < h; y++) for (x = 0; x < w; x++) {
          g = 230
          if (frame) {
            if ((y >= 29 && y <= 31 || y >= 288 && y <= 290) && x >= 39 && x <= 360) g = 25
            if ((x >= 39 && x <= 41 || x >= 358 && x <= 360) && y >= 29 && y <= 290) g = 25
            if ((x % 64 == 0) && (y >= 22 && y < 29 || y > 290 && y <= 297)) g = 40
            if (y >= 10 && y < 16 && x >= 100 && x < 300 && x % 9 < 5) g = 30
          } else {
            g = int(140 + 60 * sin(x * 0.021) * cos(y * 0.027))
          }
          printf "%c", g
        }
      }' >"$2.pgm"
      gdal_translate -q -of GTiff "$2.pgm" "$2"
      rm -f "$2.pgm"
      ;;
    *) echo "windows: smoke: no generated input named $1" >&2; return 1 ;;
  esac
}
prepare() {  # input specs...
  rm -rf "$DRIVE_C/temp" "$DRIVE_C/yy"
  mkdir -p "$DRIVE_C/temp" "$DRIVE_C/yy"
  local input
  for input in "$@"; do
    mkdir -p "$(dirname "$SMOKE/drives/${input%%=*}")"
    if [[ "${input#*=}" == @* ]]; then
      generated "${input#*=@}" "$SMOKE/drives/${input%%=*}"
    else
      printf '%b' "${input#*=}" >"$SMOKE/drives/${input%%=*}"
    fi
  done
}
# GIS files are compared as Linux's GDAL reads them (layers, fields, features, geometries, the
# coordinate system; for a raster its bands' checksums and georeferencing), not byte for byte: a
# GeoPackage carries the time it was written.
GIS_FILES='\.(gpkg|kml|geojson|gpx|shp|tif)$'
gis_view() {  # file
  case "$1" in
    *.tif) gdalinfo -checksum -nomd "$1" | grep -v '^Files:\|^Driver:\|^  [^ ].*\.tif' ;;
    *) ogrinfo -ro -al -q "$1" | grep -v '^INFO: Open of\|using driver' ;;
  esac
}
same_files() {  # linux-dir windows-dir -> 0 when alike; says what differs
  local a="$1" b="$2" ok=0 f
  diff -r -q -x '*.gpkg' -x '*.kml' -x '*.geojson' -x '*.gpx' -x '*.shp' -x '*.tif' "$a" "$b" >/dev/null || {
    diff -r -x '*.gpkg' -x '*.kml' -x '*.geojson' -x '*.gpx' -x '*.shp' -x '*.tif' "$a" "$b" | head -20
    ok=1
  }
  while IFS= read -r f; do
    if [ ! -f "$b/$f" ]; then
      echo "only on Linux: $f"
      ok=1
    elif ! diff <(gis_view "$a/$f") <(gis_view "$b/$f") >"$SMOKE/gis.diff"; then
      echo "$f: read back differently:"
      head -20 "$SMOKE/gis.diff"
      ok=1
    else
      echo "windows: smoke: $f read back alike ($(gis_view "$a/$f" | grep -c '^OGRFeature' || true) features)"
    fi
  done < <(cd "$a" && find . -type f | sed 's#^\./##' | grep -E "$GIS_FILES" || true)
  while IFS= read -r f; do
    [ -f "$a/$f" ] || { echo "only on Windows: $f"; ok=1; }
  done < <(cd "$b" && find . -type f | sed 's#^\./##' | grep -E "$GIS_FILES" || true)
  return "$ok"
}
collect() {  # dest
  mkdir -p "$1"
  cp -a "$DRIVE_C/temp" "$DRIVE_C/yy" "$1/"
}

ran=0 unknown=() differ=()
n=0
while IFS= read -r row; do
  [ -n "${row// }" ] || continue
  n=$((n + 1))
  IFS='|' read -r -a fields <<<"$row"
  cmdline="$(sed 's/ *$//' <<<"${fields[0]}")"
  inputs=()
  for f in "${fields[@]:1}"; do inputs+=("$(sed 's/^ *//; s/ *$//' <<<"$f")"); done
  eval "args=($cmdline)"
  # Rows that give a UTM position compare only where both builds read UTM.
  if [ "$WIN_UTM" -eq 0 ] && [[ "$cmdline" =~ (^|[ \'])[0-9]{1,2}[A-Za-z]\ [0-9]{5,}\ [0-9]{5,} ]]; then
    echo "windows: smoke '$cmdline': skipped (this Windows build has no UTM)"
    continue
  fi
  if ! known "${args[0]}"; then
    unknown+=("$cmdline")
    echo "windows: smoke '$cmdline': parvell-cli has no command '${args[0]}'"
    continue
  fi
  dir="$SMOKE/case$n"
  prepare "${inputs[@]}"
  status=0
  (cd "$SMOKE/cwd" && exec "$LINUX_CLI" --drives "$SMOKE/drives" "${args[@]}") </dev/null \
    >"$dir.linux.out" 2>"$dir.linux.err" || status=$?
  echo "$status" >"$dir.linux.status"
  # An error names the file a c:\ name mapped to; on Linux that is a path under the drives
  # folder, while under Wine the c:\ name is the file itself and nothing is added. Everything
  # else in the message must match.
  sed -i -E 's#^(parvell-cli: [^ ]+) \(/[^)]*\)#\1#' "$dir.linux.err"
  # Messages that name a file by its path ("Done SOI to MIF and ..."): a path under the drives
  # folder is, on Windows, the drive's own name.
  DRIVES="$SMOKE/drives" perl -pi -e 's#\Q$ENV{DRIVES}\E/([a-z])/([^\s,]*?)(?=\.\.\.|,|\s|$)#"$1:\\" . ($2 =~ s{/}{\\}gr)#ge' \
    "$dir.linux.out"
  [ "$WIN_UTM" -eq 1 ] || sed -i '/^UTM [0-9]/d' "$dir.linux.out"
  collect "$dir/linux"
  prepare "${inputs[@]}"
  status=0
  (cd "$SMOKE/cwd" && exec "$WINE" "$WIN_CLI" "${args[@]}") </dev/null \
    >"$dir.windows.out" 2>"$dir.windows.err" || status=$?
  echo "$status" >"$dir.windows.status"
  collect "$dir/windows"
  ran=$((ran + 1))
  same=1
  for part in out err status; do
    cmp -s "$dir.linux.$part" "$dir.windows.$part" || { same=0; echo "windows: smoke '$cmdline': $part differs"; diff <(od -c "$dir.linux.$part") <(od -c "$dir.windows.$part") | head -20 || true; }
  done
  same_files "$dir/linux" "$dir/windows" >"$dir.files" || { same=0; echo "windows: smoke '$cmdline': files differ"; cat "$dir.files"; }
  grep '^windows: smoke: ' "$dir.files" || true
  if [ "$same" -eq 1 ]; then
    echo "windows: smoke same on both: parvell-cli $cmdline (exit $(cat "$dir.linux.status"))"
  else
    differ+=("$cmdline")
  fi
done <<<"$SMOKE_CASES"

echo "windows: smoke test: $ran command lines run on both systems, ${#differ[@]} differ, ${#unknown[@]} with no such command"
[ "${#differ[@]}" -eq 0 ] && [ "${#unknown[@]}" -eq 0 ] || failed=1

# ---- the installer, as a Windows user meets it -------------------------------------------------
setup=$(ls "$BUILD"/parvell-setup-*-x64.exe | head -n 1)
bash "$ROOT/scripts/windows/installer-test.sh" "$setup" "$BUILD/screenshots" || failed=1

echo "windows: the stage took $((SECONDS - stage_start)) s"
if [ "$failed" -ne 0 ]; then
  echo "windows: FAILED"
  exit 1
fi
echo "windows: all Windows checks passed"
