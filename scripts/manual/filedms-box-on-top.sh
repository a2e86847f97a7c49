#!/bin/sh
# Manual check in a real window: under a window manager (openbox on Xvfb), File DMS's
# "Done conversion" box must open above the main window, which stays on top of other windows.
# Usage: scripts/manual/filedms-box-on-top.sh [BUILD_DIR] [SCREENSHOT.png]
# Needs Xvfb, openbox, xdotool and ImageMagick's import. Prints the stacking order (bottom to
# top) and whether the box is the topmost window; saves a screenshot of the screen.
set -eu
build=${1:-build}
shot=${2:-filedms-box-on-top.png}
display=:${PARVELL_CHECK_DISPLAY:-87}
work=$(mktemp -d)
trap 'kill $app $wm $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT INT TERM

mkdir -p "$work/drives/c/temp" "$work/drives/c/yy"
printf '10/30/0,76/15/0\r\n' > "$work/drives/c/temp/dms.txt"

Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp & xvfb=$!
sleep 1
DISPLAY=$display openbox & wm=$!
sleep 1
DISPLAY=$display PARVELL_DRIVES="$work/drives" "$build/src/app/parvell" & app=$!

export DISPLAY=$display
main=''
for _ in $(seq 50); do
  main=$(xdotool search --onlyvisible --name '^Calc$' 2>/dev/null | head -n 1) && [ -n "$main" ] && break
  sleep 0.2
done
[ -n "$main" ] || { echo "main window not found"; exit 1; }
sleep 1
eval "$(xdotool getwindowgeometry --shell "$main")"
echo "main window $WINDOW at $X,$Y ${WIDTH}x$HEIGHT"
# Offsets inside the main window's frame (openbox's default theme): File > Calculator shows the
# notebook, its first tab holds File DMS.
xdotool mousemove $((X + 19)) $((Y - 12)) click 1; sleep 0.5
xdotool mousemove $((X + 40)) $((Y + 8)) click 1; sleep 0.7
xdotool mousemove $((X + 40)) $((Y + 10)) click 1; sleep 0.5
xdotool mousemove $((X + 288)) $((Y + 182)) click 1; sleep 1
xdotool key Return; sleep 1   # the announcement box; then "Done conversion"
stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
echo "stacking, bottom to top:"
for w in $stacking; do printf '  %s %s\n' "$w" "$(xdotool getwindowname $((w)))"; done
top=$(echo "$stacking" | tr ' ' '\n' | tail -n 1)
import -window root "$shot"
echo "screenshot: $shot"
if [ "$(xdotool getwindowname $((top)))" = Parvell ]; then
  echo "PASS: the box is the topmost window"
else
  echo "FAIL: the box is not the topmost window"; exit 1
fi
