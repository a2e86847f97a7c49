#!/usr/bin/env bash
# Takes the README's screenshots from the real windows, as a user sees them at 1366 x 768: Xvfb
# with the openbox window manager, the program driven with xdotool, the screen grabbed with
# ImageMagick's import. Usage: scripts/screenshots.sh [PROGRAM [OUTPUT_DIR]]
#   PROGRAM     the parvell to run (default: /usr/bin/parvell when the package is installed,
#               else the build's)
#   OUTPUT_DIR  where the PNGs go (default: docs/screenshots)
# The program runs on a drives folder of its own, with the example files of the README's tour.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
program="${1:-}"
if [ -z "$program" ]; then
  if [ -x /usr/bin/parvell ]; then program=/usr/bin/parvell; else program="$root/build/src/app/parvell"; fi
fi
out="${2:-$root/docs/screenshots}"
mkdir -p "$out"
size="${PARVELL_SCREEN:-1366x768}"

scratch="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT

# A display of our own: the first free number from 90.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
export DISPLAY=":$display"
Xvfb "$DISPLAY" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

drives="$scratch/drives"
mkdir -p "$drives/c/temp" "$drives/c/yy"
printf 'SET-1, 12~0~0, 76~0~0, Well,45,500\r\nSET-2, 12~0~36, 76~0~36, Temple,,\r\n' >"$drives/c/temp/gps1.csv"
# A file of some size for the viewer: numbered text lines.
for i in $(seq 1 3000); do printf 'Record %05d  survey line of the field book, easting and northing\r\n' "$i"; done \
  >"$drives/c/temp/fieldbook.txt"

PARVELL_DRIVES="$drives" "$program" >/dev/null 2>&1 &
pids+=($!)
main="$(xdotool search --sync --onlyvisible --limit 1 --name '^Calc$')"
sleep 1

# A window as the screen shows it, title bar included.
grab_window() {
  import -frame -window "$1" "$out/$2"
}
grab_screen() {
  import -window root "$out/$1"
}
# Keys and clicks go to the window given, at client coordinates.
click_at() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
  sleep 0.3
}
keys() {
  xdotool key --clearmodifiers "$@"
  sleep 0.4
}

echo "-- main-window.png"
grab_window "$main" main-window.png

echo "-- coordinates.png: sheet 58A/1/1 looked up"
xdotool windowactivate --sync "$main"
keys alt+f c
# The notebook's Coords tab, then the sheet field and Co-ords (places of the page's design).
eval "$(xdotool getwindowgeometry --shell "$main")"
menu=$((HEIGHT - 300))
click_at "$main" 235 $((menu + 10))
click_at "$main" 160 $((menu + 184))
keys ctrl+a
xdotool type --delay 40 '58A/1/1'
click_at "$main" 252 $((menu + 184))
sleep 0.5
grab_window "$main" coordinates.png

echo "-- gps.png: the two stations of gps1.csv saved as MIF, labels on"
keys alt+g g
tools="$(xdotool search --sync --onlyvisible --limit 1 --name '^SCR2$')"
sleep 1.5
eval "$(xdotool getwindowgeometry --shell "$tools")"
# The page's controls stand at fractions of the client area (the layout table), below the tab bar.
tabs=24
at() {  # at LEFT WIDTH TOP HEIGHT: the middle of a control placed at those fractions
  awk -v W="$WIDTH" -v H="$HEIGHT" -v t="$tabs" -v l="$1" -v w="$2" -v y="$3" -v h="$4" \
    'BEGIN { printf "%d %d\n", W * (l + w / 2), t + H * (y + h / 2) }'
}
# Boxbut1 stands at 0.7 of H; its buttons and check box at their own fractions within it.
click_at "$tools" $(at 0.01 0.065 0.77 0.025)        # Load CSV
keys Return                                          # "Load file c:\temp\gps1.csv now..."
click_at "$tools" $(at 0.155 0.01 0.71 0.025)        # Labels (its box, at the left)
click_at "$tools" $(at 0.08 0.065 0.80 0.025)        # Save as MIF
keys Return                                          # the extent box
sleep 2
keys Return                                          # "Waiting..."
sleep 1.5
grab_screen gps.png

echo "-- viewer.png: fieldbook.txt at its second page"
click_at "$tools" $(at 0.18 0.062 0.85 0.025)        # CLOSE
xdotool windowactivate --sync "$main"
keys alt+f v
sleep 1
click_at "$tools" $(at 0.4 0.1 0.86 0.04)            # LOAD
sleep 1
xdotool type --delay 20 "$drives/c/temp/fieldbook.txt"
keys Return
sleep 0.5
click_at "$tools" $(at 0.7 0.1 0.86 0.04)            # NEXT
sleep 0.5
grab_screen viewer.png
echo "screenshots in $out"
