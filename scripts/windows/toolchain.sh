#!/usr/bin/env bash
# The Windows toolchain: the libraries Parvell's Windows build links, cross-built for
# x86_64-w64-mingw32 from Debian 12's own source packages, once per machine.
#
#   bash scripts/windows/toolchain.sh        # prints the toolchain's folder on its last line
#   bash scripts/windows/toolchain.sh --key  # prints only the key of the sources it would build
#
# Qt 6 (qtbase: Core, Gui, Widgets, the qwindows and offscreen platform plugins, the
# windowsvista style), SQLite, expat, zlib, minizip, uriparser and libkml (for GDAL's LIBKML
# driver), PROJ (with proj.db and its programs), GDAL (the drivers Parvell reads and writes, the
# readers its tests compare with, GDAL's data files and programs), GoogleTest and GeographicLib
# (with GeoConvert). Debian packages none of them for
# mingw-w64, so they are built here: the sources come through apt (the Sources index is signed,
# and dpkg-source checks every file against the SHA-256 its .dsc lists), the build uses the
# project's own toolchain file and, for Qt, Debian's host Qt tools.
#
# The result is kept outside the clone, in
#   ${PARVELL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/parvell}/windows/<key>
# where <key> is a digest of everything that goes in: each source package's checksums, this
# script, the toolchain file, the cross compiler's, the host Qt's and the host Boost headers'
# versions. A run that finds the
# folder complete takes it as it is; otherwise every component is built into a temporary folder,
# which is renamed into place only when all of it is there, so a stopped build is never taken for
# a finished one.
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
ROOT="$PARVELL_ROOT"
TOOLCHAIN="$ROOT/cmake/toolchain-mingw-w64.cmake"
CACHE="${PARVELL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/parvell}/windows"
SOURCES="$CACHE/sources"
PACKAGES=(qt6-base sqlite3 expat zlib minizip uriparser libkml proj gdal geographiclib googletest)
say() { echo "windows toolchain: $*" >&2; }

# ---- the sources ------------------------------------------------------------------------------
# apt-get source needs deb-src lines; a machine without them gets ours, for the same suites and
# archives as its deb lines (Debian 12's debian.sources).
have_deb_src() {
  grep -rqsE '^\s*(Types:.*deb-src|deb-src\s)' /etc/apt/sources.list /etc/apt/sources.list.d/
}
if ! have_deb_src; then
  src_list=/etc/apt/sources.list.d/parvell-deb-src.sources
  say "adding Debian's source archives ($src_list)"
  sed -n '/^Types:/s/\<deb\>/deb-src/;p' /etc/apt/sources.list.d/debian.sources >"$src_list"
  apt-get update -qq >&2
fi
mkdir -p "$SOURCES"
# Only the current version of each package is kept: apt-get skips what is already here.
for p in "${PACKAGES[@]}"; do
  (cd "$SOURCES" && apt-get source --download-only -qq "$p" >/dev/null 2>"$SOURCES/$p.apt.log") || {
    # A machine whose lists are older than the archive: one update, then once more.
    apt-get update -qq >&2
    (cd "$SOURCES" && apt-get source --download-only -qq "$p" >/dev/null 2>"$SOURCES/$p.apt.log")
  } || { say "cannot download the source of $p:"; cat "$SOURCES/$p.apt.log" >&2; exit 1; }
done
dsc_of() {  # package -> the newest .dsc of it in SOURCES
  ls "$SOURCES/$1"_*.dsc | sort -V | tail -n 1
}

# ---- the key ----------------------------------------------------------------------------------
key=$(
  {
    for p in "${PACKAGES[@]}"; do
      basename "$(dsc_of "$p")"
      awk '/^Checksums-Sha256:/ {f = 1; next} /^[^ ]/ {f = 0} f {print $1, $3}' "$(dsc_of "$p")"
    done
    sha256sum "$0" "$TOOLCHAIN" | cut -d' ' -f1
    x86_64-w64-mingw32-g++-posix --version | head -n 1
    dpkg-query -W -f='${Version}\n' qt6-base-dev-tools libboost-dev
  } | sha256sum | cut -c1-20
)
OUT="$CACHE/$key"
if [ "${1:-}" = --key ]; then  # only the key: which folder a build of these sources would be
  echo "$key"
  exit 0
fi
if [ -f "$OUT/.complete" ]; then
  say "from the cache: $OUT"
  echo "$OUT"
  exit 0
fi

# ---- the build --------------------------------------------------------------------------------
start=$SECONDS
WORK="$CACHE/work-$key"
PREFIX="$OUT.tmp"
rm -rf "$WORK" "$PREFIX"
mkdir -p "$WORK/src" "$PREFIX"
say "building into $OUT (nothing cached for this key); logs in $WORK"
unpack() {  # package -> folder of its unpacked, patched source
  local dir="$WORK/src/$1"
  # dpkg-source checks every file against the .dsc, whose own checksum apt checked against the
  # signed Sources index when it downloaded it.
  [ -d "$dir" ] || dpkg-source -x "$(dsc_of "$1")" "$dir" >"$WORK/$1.unpack.log" 2>&1 || {
      say "cannot unpack $1 (see $WORK/$1.unpack.log)"
      exit 1
    }
  echo "$dir"
}
step() {  # name command... : runs it with its output in a log, prints one line when done
  local name="$1" t0=$SECONDS
  shift
  if ! "$@" >"$WORK/$name.log" 2>&1; then
    say "$name FAILED; the end of $WORK/$name.log:"
    tail -n 40 "$WORK/$name.log" >&2
    exit 1
  fi
  say "$name built in $((SECONDS - t0)) s"
}
cross_cmake() {  # source build [cmake args...]
  local src="$1" build="$2"
  shift 2
  cmake -S "$src" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DPARVELL_NO_EMULATOR=ON \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" "-DCMAKE_FIND_ROOT_PATH=$PREFIX" \
    "-DCMAKE_PREFIX_PATH=$PREFIX" "$@" &&
    cmake --build "$build" -j "$JOBS" &&
    cmake --install "$build"
}
# The host's pkg-config must never hand a cross build the build machine's libraries.
export PKG_CONFIG_LIBDIR="$PREFIX/lib/pkgconfig" PKG_CONFIG_PATH=

build_qt() {
  # Debian's host Qt tools (moc, rcc, uic) serve the cross build. OpenGL off entirely (INPUT_opengl,
  # or dynamic GL stays on); direct2d kept for qwindows' DirectWrite font database, its 1.1
  # renderer off; tablet events off (Debian's dfsg source drops the wintab headers); Qt's bundled
  # freetype, harfbuzz, libpng, zlib and pcre2, so nothing else is needed for Windows.
  cross_cmake "$(unpack qt6-base)" "$WORK/qt" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DBUILD_SHARED_LIBS=ON \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF -DFEATURE_pkg_config=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF \
    -DFEATURE_direct2d1_1=OFF -DFEATURE_tabletevent=OFF -DFEATURE_icu=OFF -DFEATURE_zstd=OFF \
    -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF -DFEATURE_fontconfig=OFF
}

build_sqlite() {
  # The amalgamation is made on the host (its configure and tclsh); only sqlite3.c is cross-built.
  local src amalg="$WORK/sqlite-amalg" lib="$WORK/sqlite-lib"
  src=$(unpack sqlite3)
  mkdir -p "$amalg" "$lib"
  (cd "$amalg" && "$src/configure" --disable-tcl && make -j "$JOBS" sqlite3.c) || return 1
  cp "$amalg"/sqlite3.c "$amalg"/sqlite3.h "$amalg"/sqlite3ext.h "$lib/"
  cat >"$lib/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(sqlite3 C)
add_library(sqlite3 STATIC sqlite3.c)
target_compile_definitions(sqlite3 PRIVATE SQLITE_ENABLE_RTREE=1 SQLITE_ENABLE_COLUMN_METADATA=1
  SQLITE_ENABLE_FTS5=1 SQLITE_ENABLE_MATH_FUNCTIONS=1 SQLITE_ENABLE_DBSTAT_VTAB=1 SQLITE_THREADSAFE=1
  SQLITE_ENABLE_DESERIALIZE=1)
install(TARGETS sqlite3 ARCHIVE DESTINATION lib)
install(FILES sqlite3.h sqlite3ext.h DESTINATION include)
CMAKE
  cross_cmake "$lib" "$lib/build"
}

build_expat() {
  local src
  src=$(unpack expat)
  cmake -S "$src/expat" -B "$WORK/expat" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DPARVELL_NO_EMULATOR=ON \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF \
    -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_PKGCONFIG=ON || return 1
  # expat 2.5.0's CMake leaves XML_DTD defined empty, which its sources test with #if.
  sed -i 's/^#define XML_DTD$/#define XML_DTD 1/' "$WORK/expat/expat_config.h"
  cmake --build "$WORK/expat" -j "$JOBS" && cmake --install "$WORK/expat"
}

build_zlib() {
  # Static, from its sources (Debian's source drops the Windows resource its CMake wants): libkml,
  # minizip and GDAL link this one zlib.
  local src lib="$WORK/zlib-lib"
  src=$(unpack zlib)
  mkdir -p "$lib"
  cat >"$lib/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.16)
project(zlib C)
set(s adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil)
list(TRANSFORM s PREPEND $src/)
list(TRANSFORM s APPEND .c)
add_library(z STATIC \${s})
install(TARGETS z ARCHIVE DESTINATION lib)
install(FILES $src/zlib.h $src/zconf.h DESTINATION include)
CMAKE
  cross_cmake "$lib" "$lib/build"
}

build_minizip() {
  # minizip's own build is autotools; its four sources go into a static library here.
  local src lib="$WORK/minizip-lib"
  src=$(unpack minizip)
  mkdir -p "$lib"
  cat >"$lib/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.16)
project(minizip C)
find_package(ZLIB REQUIRED)
add_library(minizip STATIC $src/ioapi.c $src/iowin32.c $src/unzip.c $src/zip.c $src/mztools.c)
target_link_libraries(minizip PRIVATE ZLIB::ZLIB)
install(TARGETS minizip ARCHIVE DESTINATION lib)
install(FILES $src/ioapi.h $src/iowin32.h $src/unzip.h $src/zip.h $src/crypt.h $src/mztools.h DESTINATION include/minizip)
CMAKE
  cross_cmake "$lib" "$lib/build"
}

build_uriparser() {
  cross_cmake "$(unpack uriparser)" "$WORK/uriparser" -DBUILD_SHARED_LIBS=OFF -DURIPARSER_BUILD_DOCS=OFF \
    -DURIPARSER_BUILD_TESTS=OFF -DURIPARSER_BUILD_TOOLS=OFF -DURIPARSER_BUILD_WCHAR_T=ON
}

build_libkml() {
  # GDAL's LIBKML driver reads KML's ExtendedData fields, gx:Track and KMZ, which its plain KML
  # driver does not. libkml takes Boost's smart pointers, header-only, from the host's headers.
  # Static libraries throughout: uriparser's headers then want URI_STATIC_BUILD.
  local src
  src=$(unpack libkml)
  # Its Windows file code was written for MSVC, with UNICODE on: <xstring> is MSVC's, L'' no
  # character at all.
  sed -i -e 's/#include <xstring>/#include <string>/' -e "s/L''/L'\\\\0'/" "$src/src/kml/base/file_win32.cc"
  mkdir -p "$WORK/boost-include"
  ln -sfn /usr/include/boost "$WORK/boost-include/boost"
  cross_cmake "$src" "$WORK/libkml" -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF -DWITH_SWIG=OFF \
    -DWITH_PYTHON=OFF -DWITH_JAVA=OFF -DBoost_INCLUDE_DIR="$WORK/boost-include" -DCMAKE_CXX_FLAGS="-DURI_STATIC_BUILD -DUNICODE -D_UNICODE" \
    -DEXPAT_INCLUDE_DIR="$PREFIX/include" -DEXPAT_LIBRARY="$PREFIX/lib/libexpat.a" \
    -DZLIB_INCLUDE_DIR="$PREFIX/include" -DZLIB_LIBRARY="$PREFIX/lib/libz.a"
}

build_proj() {
  # proj.db is made with the host's sqlite3; no TIFF grids, no network. Its programs (cs2cs,
  # projinfo) are the tests' independent check of datum shifts under Wine.
  cross_cmake "$(unpack proj)" "$WORK/proj" -DBUILD_SHARED_LIBS=OFF -DENABLE_TIFF=OFF -DENABLE_CURL=OFF \
    -DBUILD_TESTING=OFF -DBUILD_APPS=ON -DBUILD_PROJSYNC=OFF -DSQLite3_INCLUDE_DIR="$PREFIX/include" \
    -DSQLite3_LIBRARY="$PREFIX/lib/libsqlite3.a" -DEXE_SQLITE3=/usr/bin/sqlite3
}

build_gdal() {
  # A shared GDAL with its internal libtiff, libgeotiff, json-c, libjpeg and libpng, against the
  # static SQLite, expat, zlib, libkml and PROJ above; only the drivers Parvell reads and writes
  # (and those GDAL always builds): LIBKML, whose plain KML driver reads no ExtendedData, gx:Track
  # or KMZ; JPEG and PNG for scanned sheets; the readers the interop tests use as a second opinion
  # on our MapInfo, Idrisi and raw files (MITAB, IDRISI, ENVI, AAIGrid); and the command-line
  # programs the tests run under Wine.
  # GDAL names libkml's static libraries in an order the linker cannot resolve (kmlbase before the
  # libraries that use it): the whole chain again at the end of every link line settles it.
  local l kml_chain=""
  for l in kmlengine kmldom kmlbase minizip uriparser expat z; do kml_chain+=" $PREFIX/lib/lib$l.a"; done
  cross_cmake "$(unpack gdal)" "$WORK/gdal" -DBUILD_SHARED_LIBS=ON -DBUILD_TESTING=OFF -DBUILD_APPS=ON \
    -DBUILD_PYTHON_BINDINGS=OFF -DBUILD_JAVA_BINDINGS=OFF -DBUILD_CSHARP_BINDINGS=OFF \
    -DGDAL_USE_EXTERNAL_LIBS=OFF -DGDAL_USE_INTERNAL_LIBS=ON \
    -DGDAL_USE_SQLITE3=ON -DSQLite3_INCLUDE_DIR="$PREFIX/include" -DSQLite3_LIBRARY="$PREFIX/lib/libsqlite3.a" \
    -DGDAL_USE_EXPAT=ON -DEXPAT_INCLUDE_DIR="$PREFIX/include" -DEXPAT_LIBRARY="$PREFIX/lib/libexpat.a" \
    -DGDAL_USE_ZLIB=ON -DGDAL_USE_ZLIB_INTERNAL=OFF -DZLIB_INCLUDE_DIR="$PREFIX/include" \
    -DZLIB_LIBRARY="$PREFIX/lib/libz.a" \
    -DGDAL_USE_LIBKML=ON -DLIBKML_INCLUDE_DIR="$PREFIX/include" -DCMAKE_CXX_FLAGS="-isystem $WORK/boost-include" \
    "-DCMAKE_CXX_STANDARD_LIBRARIES=$kml_chain -lkernel32 -luser32 -lgdi32 -lwinspool -lshell32 -lole32 -loleaut32 -luuid -lcomdlg32 -ladvapi32" \
    -DPROJ_DIR="$PREFIX/lib/cmake/proj" \
    -DGDAL_BUILD_OPTIONAL_DRIVERS=OFF -DOGR_BUILD_OPTIONAL_DRIVERS=OFF \
    -DGDAL_ENABLE_DRIVER_GTIFF=ON -DGDAL_ENABLE_DRIVER_MEM=ON -DGDAL_ENABLE_DRIVER_VRT=ON \
    -DGDAL_ENABLE_DRIVER_JPEG=ON -DGDAL_ENABLE_DRIVER_PNG=ON \
    -DGDAL_ENABLE_DRIVER_RAW=ON -DGDAL_ENABLE_DRIVER_IDRISI=ON -DGDAL_ENABLE_DRIVER_AAIGRID=ON \
    -DOGR_ENABLE_DRIVER_MITAB=ON -DOGR_ENABLE_DRIVER_LIBKML=ON \
    -DOGR_ENABLE_DRIVER_SQLITE=ON -DOGR_ENABLE_DRIVER_GPKG=ON -DOGR_ENABLE_DRIVER_GPX=ON \
    -DOGR_ENABLE_DRIVER_CSV=ON -DOGR_ENABLE_DRIVER_KML=ON -DOGR_ENABLE_DRIVER_GEOJSON=ON \
    -DOGR_ENABLE_DRIVER_SHAPE=ON
}

build_googletest() {
  cross_cmake "$(unpack googletest)" "$WORK/googletest" -DBUILD_GMOCK=OFF
}

build_geographiclib() {
  local src
  src=$(unpack geographiclib)
  cmake -S "$src" -B "$WORK/geographiclib" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DPARVELL_NO_EMULATOR=ON \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBUILD_SHARED_LIBS=OFF -DBUILD_MANPAGES=OFF \
    -DBINDIR=bin -DSBINDIR=OFF -DMANDIR=OFF -DDOCDIR=OFF -DEXAMPLEDIR=OFF || return 1
  # The library, and its programs (GeoConvert is the tests' second opinion on UTM under Wine).
  cmake --build "$WORK/geographiclib" -j "$JOBS" && cmake --install "$WORK/geographiclib"
}

step "Qt $(dsc_of qt6-base | sed 's/.*_\(.*\)\.dsc/\1/')" build_qt
step "SQLite $(dsc_of sqlite3 | sed 's/.*_\(.*\)\.dsc/\1/')" build_sqlite
step "expat $(dsc_of expat | sed 's/.*_\(.*\)\.dsc/\1/')" build_expat
step "zlib $(dsc_of zlib | sed 's/.*_\(.*\)\.dsc/\1/')" build_zlib
step "minizip $(dsc_of minizip | sed 's/.*_\(.*\)\.dsc/\1/')" build_minizip
step "uriparser $(dsc_of uriparser | sed 's/.*_\(.*\)\.dsc/\1/')" build_uriparser
step "libkml $(dsc_of libkml | sed 's/.*_\(.*\)\.dsc/\1/')" build_libkml
step "PROJ $(dsc_of proj | sed 's/.*_\(.*\)\.dsc/\1/')" build_proj
step "GDAL $(dsc_of gdal | sed 's/.*_\(.*\)\.dsc/\1/')" build_gdal
step "GoogleTest $(dsc_of googletest | sed 's/.*_\(.*\)\.dsc/\1/')" build_googletest
step "GeographicLib $(dsc_of geographiclib | sed 's/.*_\(.*\)\.dsc/\1/')" build_geographiclib

for f in bin/Qt6Widgets.dll bin/libgdal-32.dll bin/ogrinfo.exe bin/cs2cs.exe bin/GeoConvert.exe share/proj/proj.db share/gdal/gdalvrt.xsd lib/libGeographicLib.a \
  lib/cmake/GTest/GTestConfig.cmake; do
  [ -e "$PREFIX/$f" ] || { say "the build left no $f in $PREFIX"; exit 1; }
done
touch "$PREFIX/.complete"
rm -rf "$OUT"
mv "$PREFIX" "$OUT"
rm -rf "$WORK"
say "built in $((SECONDS - start)) s: $OUT ($(du -sh "$OUT" | cut -f1))"
echo "$OUT"
