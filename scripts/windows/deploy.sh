#!/usr/bin/env bash
# Copies Windows programs into one folder with every DLL they load, found by walking the import
# tables (objdump -p) from the programs, their plugins and each DLL found, never by a hand list:
# what is shipped is exactly what runs.
#
#   deploy.sh TOOLCHAIN DEST FILE...
#
# Also used on the build's own bin folder, so that its tests run under Wine as installed.
# FILE: the .exe and .dll files to ship (the programs, the GIS module). The DLLs are looked for in
# the toolchain (Qt, GDAL) and in mingw-w64's runtime; a DLL found in neither is Windows' own
# (kernel32, user32, ...) and stays out. Qt's platform plugin and style go into platforms\ and
# styles\, with a qt.conf that points Qt at them. Prints one line per DLL it ships.
set -euo pipefail
TOOLCHAIN="$1" DEST="$2"
shift 2
SEARCH=("$TOOLCHAIN/bin" /usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib)
# qwindows for the screen and the windowsvista style that gives the window Windows' own look;
# PARVELL_EXTRA_PLUGINS adds others (the build's bin folder: offscreen, for the tests).
read -r -a PLUGINS <<<"platforms/qwindows styles/qwindowsvistastyle ${PARVELL_EXTRA_PLUGINS:-}"


mkdir -p "$DEST"
declare -A seen=()
queue=()
for f in "$@"; do
  # Files already in DEST (the build's own bin folder, made complete for the tests) stay there.
  [ "$(dirname "$f")" -ef "$DEST" ] || cp "$f" "$DEST/"
  queue+=("$DEST/$(basename "$f")")
  seen[$(basename "${f,,}")]=1
done
for p in "${PLUGINS[@]}"; do
  mkdir -p "$DEST/$(dirname "$p")"
  cp "$TOOLCHAIN/plugins/$p.dll" "$DEST/$p.dll"
  queue+=("$DEST/$p.dll")
done
while [ "${#queue[@]}" -gt 0 ]; do
  f="${queue[0]}"
  queue=("${queue[@]:1}")
  for dll in $(x86_64-w64-mingw32-objdump -p "$f" | sed -n 's/^\s*DLL Name: //p'); do
    key="${dll,,}"
    [ -z "${seen[$key]:-}" ] || continue
    seen[$key]=1
    for d in "${SEARCH[@]}"; do
      if [ -f "$d/$dll" ]; then
        cp "$d/$dll" "$DEST/"
        queue+=("$DEST/$dll")
        echo "ships $dll (from $d)"
        break
      fi
    done
  done
done
printf '[Paths]\nPlugins = .\n' >"$DEST/qt.conf"
