#!/usr/bin/env bash
# The installer as a Windows user meets it, under Wine in a fresh prefix:
#
#   installer-test.sh SETUP.exe SHOTS-DIR
#
# installs silently (/S) into Program Files; checks the files, the Start-menu entries, the
# uninstall entry and that the PATH was left alone; starts parvell.exe from its Start-menu
# shortcut in a real window (Xvfb and a window manager) and takes a screenshot of the main window
# and of the tools window's GPS page (SHOTS-DIR/windows-main.png, windows-gps.png); runs the
# installed parvell-cli.exe (--version, and a GeoPackage that Linux's ogrinfo reads); then
# uninstalls silently and checks that no file and no registry key of ours is left. c:\temp and
# c:\yy stay: they hold the user's files.
set -euo pipefail
SETUP="$(realpath "$1")" SHOTS="$2"
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
WORK="$(dirname "$SETUP")/installer-test"
rm -rf "$WORK"
mkdir -p "$WORK" "$SHOTS"
export WINEPREFIX="$WORK/prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset WAYLAND_DISPLAY PARVELL_DRIVES
say() { echo "windows installer: $*"; }
fail() {
  say "FAILED: $*"
  exit 1
}
C="$WINEPREFIX/drive_c"
APP="$C/Program Files/Parvell"
MENU="$C/ProgramData/Microsoft/Windows/Start Menu/Programs/Parvell"
KEY='Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\Parvell'

# A display of our own with a window manager, ended with the Wine server on any exit.
display=""
for n in $(seq 90 140); do
  [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
done
[ -n "$display" ] || fail "no free X display"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
xvfb=$!
cleanup() {
  "$WINESERVER" -k >/dev/null 2>&1 || true
  kill "${wm:-}" "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY="$display"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
openbox >"$WORK/openbox.log" 2>&1 &
wm=$!

"$WINE" wineboot --init </dev/null >"$WORK/wineboot.log" 2>&1
"$WINESERVER" -w
# Fonts in the Windows folder, as a Windows PC has them. Wine has neither Arial, Times New Roman
# nor Courier New: the program takes Liberation's metric-compatible faces where they are missing.
# Those of Liberation 2 (Liberation 1's Narrow besides, which 2 dropped): Wine's own rasteriser
# draws a capital I of Liberation 1 at small sizes as nothing (menus would read "RS", "drisi").
mkdir -p "$C/windows/Fonts"
cp /usr/share/wine/fonts/tahoma*.ttf /usr/share/fonts/truetype/liberation2/*.ttf \
  /usr/share/fonts/truetype/liberation/LiberationSansNarrow-*.ttf "$C/windows/Fonts/"
path_before=$(grep -a -A200 '^\[System\\\\CurrentControlSet\\\\Control\\\\Session Manager\\\\Environment\]' "$WINEPREFIX/system.reg" | grep -a -m1 '^"PATH"=' || true)

# ---- install ----------------------------------------------------------------------------------
t0=$SECONDS
"$WINE" "$SETUP" /S </dev/null >"$WORK/setup.log" 2>&1 || fail "the installer exited with $?"
"$WINESERVER" -w
say "installed silently in $((SECONDS - t0)) s"
for f in parvell.exe parvell-cli.exe parvell-gdal.dll libgdal-32.dll Qt6Widgets.dll platforms/qwindows.dll \
  styles/qwindowsvistastyle.dll share/proj/proj.db manual/index.html LICENSE.txt uninstall.exe; do
  [ -e "$APP/$f" ] || fail "no $f in Program Files\\Parvell"
done
for lnk in "Parvell.lnk" "Parvell manual.lnk"; do [ -f "$MENU/$lnk" ] || fail "no Start-menu entry $lnk"; done
[ -d "$C/temp" ] && [ -d "$C/yy" ] || fail "c:\\temp or c:\\yy was not made"
grep -a -q "^\[$KEY\]" "$WINEPREFIX/system.reg" || fail "no uninstall entry in the registry"
for v in DisplayName DisplayVersion Publisher DisplayIcon UninstallString QuietUninstallString EstimatedSize; do
  grep -a -A20 "^\[$KEY\]" "$WINEPREFIX/system.reg" | grep -a -q "^\"$v\"=" || fail "the uninstall entry has no $v"
done
path_after=$(grep -a -A200 '^\[System\\\\CurrentControlSet\\\\Control\\\\Session Manager\\\\Environment\]' "$WINEPREFIX/system.reg" | grep -a -m1 '^"PATH"=' || true)
[ "$path_before" = "$path_after" ] || fail "the PATH changed though nobody ticked it: $path_after"
say "files, Start-menu entries, uninstall entry present; PATH as it was"

# ---- the installed command line ---------------------------------------------------------------
version=$(cd "$C" && "$WINE" "$APP/parvell-cli.exe" --version </dev/null | tr -d '\r')
say "parvell-cli.exe --version: $version"
[[ "$version" =~ ^parvell-cli\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "unexpected --version: $version"
(cd "$C" && "$WINE" "$APP/parvell-cli.exe" sheets-in 76 11.75 76.3 11.9 --to 'c:\temp\s.gpkg' </dev/null \
  >"$WORK/sheets-in.out" 2>&1) || { cat "$WORK/sheets-in.out"; fail "sheets-in --to c:\\temp\\s.gpkg failed"; }
features=$(ogrinfo -ro -so -al "$C/temp/s.gpkg" | sed -n 's/^Feature Count: //p')
say "sheets-in --to c:\\temp\\s.gpkg: ogrinfo reads $features features"
[ "${features:-0}" -gt 0 ] || fail "ogrinfo found no features in c:\\temp\\s.gpkg"
(cd "$C" && "$WINE" "$APP/parvell-cli.exe" soi2mif --to 'c:\temp\soi.kml' </dev/null >"$WORK/soi2mif.out" 2>&1) || true

# ---- the window, started from the Start menu --------------------------------------------------
(cd "$C" && "$WINE" start /wait "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Parvell\\Parvell.lnk" \
  </dev/null >"$WORK/window.log" 2>&1) &
window=""
for _ in $(seq 600); do
  # The main window (its title is the design's, "Calc"); the tools window starts minimised.
  window=$(xdotool search --onlyvisible --name '^Calc$' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { import -window root "$WORK/no-window.png" || true; fail "no Parvell window appeared"; }
sleep 3
import -window root "$SHOTS/windows-main.png"
say "the main window is up; screenshot $SHOTS/windows-main.png"
# GPS > Gps to CSV MIF opens the tools window at the GPS page.
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool key alt+g
sleep 0.5
xdotool key g
# The tools window opens maximised and lays its pages out for its size: give Wine time to draw.
sleep 6
import -window root "$SHOTS/windows-gps.png"
say "the GPS page; screenshot $SHOTS/windows-gps.png"
"$WINESERVER" -k >/dev/null 2>&1 || true
"$WINESERVER" -w 2>/dev/null || true

# ---- uninstall --------------------------------------------------------------------------------
"$WINE" "$APP/uninstall.exe" /S </dev/null >"$WORK/uninstall.log" 2>&1 || fail "the uninstaller exited with $?"
# The uninstaller runs from a copy of itself in the temporary folder: wait for every process.
"$WINESERVER" -w
left=$(find "$C" -iname '*parvell*' -not -path "$C/temp/*" -not -path "$C/users/*/Temp/*" 2>/dev/null || true)
[ -z "$left" ] || fail "left after uninstalling: $left"
! grep -a -q -i '\\\\parvell\]' "$WINEPREFIX/system.reg" || fail "a registry key of ours is left: $(grep -a -i '\\\\parvell\]' "$WINEPREFIX/system.reg")"
[ -d "$C/temp" ] || fail "uninstalling removed c:\\temp, which holds the user's files"
say "uninstalled silently: no file and no registry key of ours left; c:\\temp and c:\\yy kept"
