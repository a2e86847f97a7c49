#!/usr/bin/env bash
# Installs what is missing, builds, prepares the drives folder and starts Parvell.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
parvell_install_packages
cmake --preset default -S "$PARVELL_ROOT" >/dev/null
cmake --build "$PARVELL_ROOT/build" -j "$JOBS" --target parvell parvell-cli

# The tools read and write c:\temp\ and c:\yy\; as an installer would, make them once.
drives="${PARVELL_DRIVES:-${XDG_DATA_HOME:-$HOME/.local/share}/parvell/drives}"
mkdir -p "$drives/c/temp" "$drives/c/yy"
echo "Drives folder: $drives (c:\\temp\\ is $drives/c/temp)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: run it under Xvfb with: xvfb-run -a -s '-screen 0 1280x1024x24' bash scripts/run.sh" >&2
  exit 1
fi
exec "$PARVELL_ROOT/build/src/app/parvell" "$@"
