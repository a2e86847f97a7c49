#!/usr/bin/env bash
# The Windows build: cross-compiles the core, parvell-cli.exe and the unit tests with mingw-w64
# (GoogleTest built from Debian's sources with the same toolchain), runs the tests under Wine, then
# runs the same command lines through parvell-cli (Linux) and parvell-cli.exe (Wine) on the same
# inputs and compares everything they print and write, byte for byte.
#
# Add a command to the smoke test by adding a row to SMOKE_CASES below.
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
cd "$PARVELL_ROOT"
ROOT="$PARVELL_ROOT"
# The cross build's folder and settings are the "windows" configure preset's (CMakePresets.json);
# GoogleTest is built here with the same toolchain file.
BUILD="$ROOT/build-win"
TOOLCHAIN="$ROOT/cmake/toolchain-mingw-w64.cmake"
GTEST_SRC=/usr/src/googletest
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver

if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null || [ ! -x "$WINE" ] || [ ! -d "$GTEST_SRC" ]; then
  echo "windows: skipped (needs g++-mingw-w64-x86-64-posix, wine64 and googletest; see scripts/packages.d/60-windows.txt)"
  exit 0
fi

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
TABLE
)

# ---- cross build ------------------------------------------------------------------------------
echo "windows: cross-building with mingw-w64"
# GoogleTest from Debian's sources, built with the same toolchain and kept inside build-win.
if [ ! -f "$BUILD/gtest/lib/cmake/GTest/GTestConfig.cmake" ]; then
  cmake -S "$GTEST_SRC" -B "$BUILD/googletest" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$BUILD/gtest" >/dev/null
  cmake --build "$BUILD/googletest" -j "$JOBS" >/dev/null
  cmake --install "$BUILD/googletest" >/dev/null
fi
# GeographicLib (UTM) from Debian's source: the upstream tarball of the version Debian 12
# packages, checked against the SHA-256 its source package lists before anything of it is used,
# built as a static library with the same toolchain and kept inside build-win. When it cannot be
# had (no network), the Windows build goes without UTM and says so.
GEOLIB_VERSION=2.1.2
GEOLIB_SHA256=b062b472dae3d371b3005f4ea2fc59af687b8ea76eb23df732ec11c500fba959
GEOLIB_URL="http://deb.debian.org/debian/pool/main/g/geographiclib/geographiclib_${GEOLIB_VERSION}.orig.tar.gz"
GEOLIB="$BUILD/geographiclib"
if [ ! -f "$GEOLIB/lib/libGeographicLib.a" ]; then
  rm -rf "$BUILD/geographiclib-src" "$BUILD/geographiclib-build"
  mkdir -p "$BUILD/geographiclib-src"
  tarball="$BUILD/geographiclib-src.tar.gz"
  if curl -fsS --retry 3 -o "$tarball" "$GEOLIB_URL" && echo "$GEOLIB_SHA256  $tarball" | sha256sum -c --quiet -; then
    tar -xzf "$tarball" -C "$BUILD/geographiclib-src" --strip-components=1
    cmake -S "$BUILD/geographiclib-src" -B "$BUILD/geographiclib-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
      -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DBUILD_MANPAGES=OFF -DBINDIR=OFF -DSBINDIR=OFF \
      -DMANDIR=OFF -DDOCDIR=OFF -DEXAMPLEDIR=OFF -DCMAKE_INSTALL_PREFIX="$GEOLIB" >/dev/null
    cmake --build "$BUILD/geographiclib-build" -j "$JOBS" --target GeographicLib_STATIC >/dev/null
    cmake --install "$BUILD/geographiclib-build" >/dev/null
  else
    echo "windows: GeographicLib $GEOLIB_VERSION could not be had (download or checksum); building without UTM"
  fi
  rm -f "$tarball"
fi
geolib_args=()
if [ -f "$GEOLIB/lib/libGeographicLib.a" ]; then
  geolib_args=(-DPARVELL_GEOGRAPHICLIB_INCLUDE="$GEOLIB/include" -DPARVELL_GEOGRAPHICLIB_LIBRARY="$GEOLIB/lib/libGeographicLib.a")
fi
cmake --preset windows "${geolib_args[@]}" >/dev/null
cmake --build "$BUILD" -j "$JOBS"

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
run_gtest() {  # label exe
  local label="$1" exe="$2" log="$BUILD/$(basename "$2" .exe).log" status=0
  "$WINE" "$exe" --gtest_brief=1 </dev/null >"$log" 2>&1 || status=$?
  grep -v '^\[  PASSED  \]\|^\[==========\]\|^Running main() from\|^$' "$log" || true
  local passed failed_n
  passed=$(tr -d '\r' <"$log" | sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\{0,1\}\..*/\1/p')
  # Brief output lists each failed test on a line of its own, with its time.
  failed_n=$(tr -d '\r' <"$log" | grep -c '^\[  FAILED  \] .* ([0-9]* ms)$' || true)
  echo "windows: $label under Wine: ${passed:-0} tests passed, ${failed_n:-0} failed (exit status $status)"
  if [ "$status" -ne 0 ] || [ -z "$passed" ] || [ "${failed_n:-0}" != 0 ]; then failed=1; fi
}
run_gtest "core tests" "$BUILD/tests/parvell_core_tests.exe"
run_gtest "CLI tests" "$BUILD/tests/parvell_cli_tests.exe"
run_gtest "GIS tests" "$BUILD/tests/parvell_gis_tests.exe"

# The real parvell-cli.exe's exit statuses and streams, through CTest's emulator.
ctest --test-dir "$BUILD" --output-on-failure -E '^(core|cli|gis)_tests$' || failed=1

# ---- smoke test: the same command lines on Linux and on Windows -------------------------------
LINUX_CLI="$ROOT/build/src/cli/parvell-cli"
WIN_CLI="$BUILD/src/cli/parvell-cli.exe"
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

prepare() {  # input specs...
  rm -rf "$DRIVE_C/temp" "$DRIVE_C/yy"
  mkdir -p "$DRIVE_C/temp" "$DRIVE_C/yy"
  local input
  for input in "$@"; do
    mkdir -p "$(dirname "$SMOKE/drives/${input%%=*}")"
    printf '%b' "${input#*=}" >"$SMOKE/drives/${input%%=*}"
  done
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
  diff -r "$dir/linux" "$dir/windows" >/dev/null || { same=0; echo "windows: smoke '$cmdline': files differ"; diff -r "$dir/linux" "$dir/windows" | head -20 || true; }
  if [ "$same" -eq 1 ]; then
    echo "windows: smoke same on both: parvell-cli $cmdline (exit $(cat "$dir.linux.status"))"
  else
    differ+=("$cmdline")
  fi
done <<<"$SMOKE_CASES"

echo "windows: smoke test: $ran command lines run on both systems, ${#differ[@]} differ, ${#unknown[@]} with no such command"
[ "${#differ[@]}" -eq 0 ] && [ "${#unknown[@]}" -eq 0 ] || failed=1

if [ "$failed" -ne 0 ]; then
  echo "windows: FAILED"
  exit 1
fi
echo "windows: all Windows checks passed"
