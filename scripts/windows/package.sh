#!/usr/bin/env bash
# Makes Parvell for Windows on Debian: the Windows toolchain (built once, then taken from its cache),
# the cross build of both programs, the GIS module and the tests, and what a Windows user
# downloads:
#
#   bash scripts/windows/package.sh
#     build-win/parvell-setup-<version>-x64.exe   the installer (NSIS)
#     build-win/parvell-<version>-win64.zip       the same files, for those who cannot install
#
# The installed tree (build-win/dist/Parvell) is the programs with every DLL they load, the GIS
# module beside them, PROJ's and GDAL's data under share\, the manual under manual\, the licence
# and the icon. PARVELL_WINDOWS_TOOLCHAIN names a toolchain folder to use instead of building one.
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
parvell_install_packages
cd "$PARVELL_ROOT"
HERE="$PARVELL_ROOT/scripts/windows"
BUILD="$PARVELL_ROOT/build-win"

if [ -z "${PARVELL_WINDOWS_TOOLCHAIN:-}" ]; then
  PARVELL_WINDOWS_TOOLCHAIN=$(bash "$HERE/toolchain.sh" | tail -n 1)
fi
export PARVELL_WINDOWS_TOOLCHAIN
TC="$PARVELL_WINDOWS_TOOLCHAIN"
# Nothing of the build machine's own libraries may reach the cross build through pkg-config.
export PKG_CONFIG_LIBDIR="$TC/lib/pkgconfig" PKG_CONFIG_PATH=

echo "windows: cross-building Parvell against $TC"
mkdir -p "$BUILD"
cmake --preset windows >"$BUILD/configure.log" 2>&1 || { cat "$BUILD/configure.log"; exit 1; }
cmake --build "$BUILD" -j "$JOBS"

# The build's own bin folder made complete, as installed: the tests under Wine then load what a
# user's installation loads, from the program's folder.
PARVELL_EXTRA_PLUGINS=platforms/qoffscreen bash "$HERE/deploy.sh" "$TC" "$BUILD/bin" "$BUILD"/bin/*.exe "$BUILD"/bin/*.dll >"$BUILD/bin-deploy.log"
rm -rf "$BUILD/bin/share"
mkdir -p "$BUILD/bin/share"
cp -a "$TC/share/proj" "$TC/share/gdal" "$BUILD/bin/share/"

version=$(sed -n 's/.*kVersion = "\(.*\)";/\1/p' "$BUILD/generated/parvell/version.h")
DIST="$BUILD/dist/Parvell"
rm -rf "$BUILD/dist"
bash "$HERE/deploy.sh" "$TC" "$DIST" "$BUILD/bin/parvell.exe" "$BUILD/bin/parvell-cli.exe" \
  "$BUILD/bin/parvell-gdal.dll" >"$BUILD/deploy.log"
mkdir -p "$DIST/share" "$DIST/manual"
cp -a "$TC/share/proj" "$TC/share/gdal" "$DIST/share/"
cp "$PARVELL_ROOT/docs/manual/index.html" "$DIST/manual/"
# The licence as Windows' editors show it, with CR LF line ends.
sed 's/$/\r/' "$PARVELL_ROOT/LICENSE" >"$DIST/LICENSE.txt"
cp "$BUILD/src/app/parvell.ico" "$DIST/"
find "$DIST" \( -name '*.dll' -o -name '*.exe' \) -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
echo "windows: $(grep -c '^ships ' "$BUILD/deploy.log") DLLs shipped with the programs (see $BUILD/deploy.log)"

setup="$BUILD/parvell-setup-$version-x64.exe"
zip="$BUILD/parvell-$version-win64.zip"
size_kb=$(du -sk "$DIST" | cut -f1)
rm -f "$setup" "$zip"
makensis -V2 -DDIST="$DIST" -DOUT="$setup" -DVERSION="$version" -DSIZE_KB="$size_kb" \
  -DLICENSE="$DIST/LICENSE.txt" "$HERE/parvell.nsi" >"$BUILD/makensis.log" 2>&1 || {
  cat "$BUILD/makensis.log"
  exit 1
}
(cd "$BUILD/dist" && zip -qr -X "$zip" Parvell)
echo "windows: $setup ($(du -h "$setup" | cut -f1))"
echo "windows: $zip ($(du -h "$zip" | cut -f1))"
