#!/usr/bin/env bash
# Installs the default build into a scratch DESTDIR and checks the tree a desktop user gets: the
# programs, the desktop entry and AppStream metadata (validated), the icons, the manual pages
# (rendered by man) and the bash completion (loaded and used). Then builds the Debian package,
# installs it with apt-get, runs the installed programs from /usr/bin and removes the package.
# Reuses the build folder of scripts/test.sh; builds only what is missing there.
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
cd "$PARVELL_ROOT"
started=$SECONDS

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if dpkg-query -W -f='${Status}' parvell 2>/dev/null | grep -q 'install ok installed'; then
  echo "The package parvell is installed on this machine; this stage installs and removes its own." >&2
  echo "Remove it first: apt-get remove parvell" >&2
  exit 1
fi

scratch="$(mktemp -d)"
installed_deb=""
cleanup() {
  if [ -n "$installed_deb" ]; then
    DEBIAN_FRONTEND=noninteractive $sudo apt-get remove -y -qq parvell >/dev/null || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT
# apt reads the package as its unprivileged user: the folder must be open to it.
chmod 755 "$scratch"

[ -f build/CMakeCache.txt ] || cmake --preset default >/dev/null
cmake --build build -j "$JOBS"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)"
id="io.github.parvell.Parvell"

# The GIS exports' GDAL module, in a build that has them.
gdal_module=''
[ -f build/src/gis/parvell-gdal.so ] && gdal_module=lib/parvell/parvell-gdal.so

echo "-- cmake --install into a scratch DESTDIR"
root="$scratch/root"
DESTDIR="$root" cmake --install build --prefix /usr >/dev/null
usr="$root/usr"
missing=0
for f in bin/parvell bin/parvell-cli \
  "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
  "share/icons/hicolor/scalable/apps/$id.svg" \
  "share/icons/hicolor/48x48/apps/$id.png" "share/icons/hicolor/256x256/apps/$id.png" \
  share/man/man1/parvell-cli.1 share/man/man1/parvell.1 \
  share/bash-completion/completions/parvell-cli share/doc/parvell/manual/index.html \
  share/doc/parvell/copyright $gdal_module; do
  [ -s "$usr/$f" ] || { echo "FAIL: missing /usr/$f"; missing=1; }
done
[ "$missing" -eq 0 ]
# Nothing else: a stray file would end up in the package too.
(cd "$root" && find . -type f | sort) >"$scratch/tree"
expected_files=$((12 + (${#gdal_module} > 0)))
if [ "$(wc -l <"$scratch/tree")" -ne "$expected_files" ]; then
  echo "FAIL: the installed tree is not the $expected_files files expected:"; cat "$scratch/tree"; exit 1
fi
for size in 48 256; do
  png="$usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
  # The PNG header's width and height, big-endian, at bytes 16 to 23.
  dims="$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3 * 256 + $4 "x" $7 * 256 + $8}')"
  [ "$dims" = "${size}x${size}" ] || { echo "FAIL: $png is $dims"; exit 1; }
done
[ -x "$usr/bin/parvell" ] && [ -x "$usr/bin/parvell-cli" ]
[ "$("$usr/bin/parvell-cli" --version)" = "parvell-cli $version" ]
[ "$("$usr/bin/parvell" --version)" = "parvell $version" ]
# The installed program finds its GDAL module from its own folder, wherever the tree was put.
if [ -n "$gdal_module" ]; then
  mkdir -p "$scratch/tree-drives/c/temp"
  printf '58A\r\n' >"$scratch/tree-drives/c/temp/soi.txt"
  "$usr/bin/parvell-cli" --drives "$scratch/tree-drives" soi2mif --to "$scratch/tree.gpkg" >/dev/null
  ogrinfo -ro -so "$scratch/tree.gpkg" sheets | grep -q 'Feature Count: 1' ||
    { echo "FAIL: the installed tree's parvell-cli wrote no readable GeoPackage"; exit 1; }
fi

# --no-hints: two main categories (Education, Science) are meant, for the menus that have either.
desktop-file-validate --no-hints "$usr/share/applications/$id.desktop"
grep -qx "Icon=$id" "$usr/share/applications/$id.desktop"
appstreamcli validate --no-net "$usr/share/metainfo/$id.metainfo.xml"
grep -q "<release version=\"$version\"" "$usr/share/metainfo/$id.metainfo.xml"
# The screenshots named in the metadata are the ones committed in the repository.
for shot in $(grep -o 'docs/screenshots/[^<]*' "$usr/share/metainfo/$id.metainfo.xml"); do
  [ -s "$shot" ] || { echo "FAIL: the metadata names $shot, which is not in the repository"; exit 1; }
done
bash tests/packaging/man_test.sh "$usr/share/man/man1/parvell-cli.1" "$usr/bin/parvell-cli"
bash tests/packaging/man_test.sh "$usr/share/man/man1/parvell.1" "$usr/bin/parvell"
bash tests/packaging/completion_test.sh "$usr/share/bash-completion/completions/parvell-cli" "$usr/bin/parvell-cli"
bash tests/packaging/license_test.sh "$usr/share/doc/parvell/copyright" LICENSE "$usr/share/metainfo/$id.metainfo.xml"

echo "-- cpack -G DEB"
(cd build && cpack -G DEB -B "$scratch/deb" >/dev/null)
deb="$(ls "$scratch"/deb/parvell_"$version"_*.deb)"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for lib in libc6 libstdc++6 libqt6widgets6 fonts-liberation fonts-lohit-deva fonts-lohit-taml; do
  grep -q "\b$lib\b" <<<"$depends" || { echo "FAIL: the package does not depend on $lib"; exit 1; }
done
# The package holds what cmake --install does.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sort >"$scratch/deb-tree"
diff -u "$scratch/tree" "$scratch/deb-tree"

echo "-- apt-get install ./$(basename "$deb")"
(cd "$(dirname "$deb")" && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "./$(basename "$deb")" >/dev/null)
installed_deb="$deb"
[ "$(command -v parvell-cli)" = /usr/bin/parvell-cli ] || { echo "FAIL: parvell-cli is not /usr/bin/parvell-cli on the PATH"; exit 1; }
[ "$(/usr/bin/parvell-cli --version)" = "parvell-cli $version" ]
[ "$(/usr/bin/parvell --version)" = "parvell $version" ]
# One command from /usr/bin: the same answer as the build's own program.
want="$(build/src/cli/parvell-cli --drives "$scratch/drives" sheet 58A/1/1 55K)"
got="$(parvell-cli --drives "$scratch/drives" sheet 58A/1/1 55K)"
[ -n "$got" ] && [ "$got" = "$want" ] || { echo "FAIL: the installed parvell-cli sheet gives '$got', not '$want'"; exit 1; }
# A GIS export from /usr/bin: the package brings its GDAL module and the GDAL it was built with
# (an installed program loads the module from the package only, never from the build).
if [ -n "$gdal_module" ]; then
  grep -q '\blibgdal' <<<"$depends" || { echo "FAIL: the package does not depend on GDAL"; exit 1; }
  mkdir -p "$scratch/drives/c/temp"
  printf '58A\r\n' >"$scratch/drives/c/temp/soi.txt"
  parvell-cli --drives "$scratch/drives" soi2mif --to "$scratch/sheets.gpkg" >/dev/null
  ogrinfo -ro -so "$scratch/sheets.gpkg" sheets | grep -q 'Feature Count: 1' ||
    { echo "FAIL: the installed parvell-cli wrote no readable GeoPackage"; exit 1; }
fi
desktop-file-validate --no-hints "/usr/share/applications/$id.desktop"
# The menu's program starts with the libraries the package pulled in, and runs until stopped.
mkdir -p "$scratch/drives/c/temp" "$scratch/drives/c/yy"
status=0
PARVELL_DRIVES="$scratch/drives" QT_QPA_PLATFORM=offscreen timeout 5 parvell || status=$?
[ "$status" -eq 124 ] || { echo "FAIL: the installed parvell ended with status $status before it was stopped"; exit 1; }
[ -s "$scratch/drives/c/temp/Grey256.smp" ] || { echo "FAIL: the installed parvell did not start its tools window"; exit 1; }
DEBIAN_FRONTEND=noninteractive $sudo apt-get remove -y -qq parvell >/dev/null
installed_deb=""
[ ! -e /usr/bin/parvell-cli ] || { echo "FAIL: /usr/bin/parvell-cli is left after removing the package"; exit 1; }

echo "installs, packages and removes cleanly ($((SECONDS - started)) s)"
