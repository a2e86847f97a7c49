#!/usr/bin/env bash
# Compares two folders of screenshots pixel for pixel, as the GUI tests save them with
# PARVELL_SCREENSHOTS=DIR: every PNG of BEFORE must be in AFTER with no pixel changed, and AFTER
# must have no picture BEFORE lacks. A change to the window code that should leave what the user
# sees alone is checked so:
#   PARVELL_SCREENSHOTS=/tmp/before QT_QPA_PLATFORM=offscreen build/tests/parvell_gui_tests   # old tree
#   PARVELL_SCREENSHOTS=/tmp/after  QT_QPA_PLATFORM=offscreen build/tests/parvell_gui_tests   # new tree
#   scripts/compare-screenshots.sh /tmp/before /tmp/after
# A few pictures show the test's temporary folder, whose name differs from run to run. Given a
# second run of the old tree (BEFORE_AGAIN), the pictures that differ between the two old runs are
# named as varying and not counted.
# Usage: scripts/compare-screenshots.sh BEFORE AFTER [BEFORE_AGAIN]. Exit status 0 when identical,
# 1 otherwise.
set -euo pipefail
if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: $0 BEFORE_DIR AFTER_DIR [BEFORE_AGAIN_DIR]" >&2
  exit 2
fi
before="$1"
after="$2"
again="${3:-}"
status=0
compared=0
shopt -s nullglob
for old in "$before"/*.png; do
  name="$(basename "$old")"
  new="$after/$name"
  if [ ! -f "$new" ]; then
    echo "missing in $after: $name"
    status=1
    continue
  fi
  # AE: the number of pixels that differ at all (no fuzz). compare exits 1 on a difference, 2 on
  # trouble (sizes differ among them); its count goes to stderr.
  differing="$(compare -metric AE "$old" "$new" null: 2>&1 || true)"
  if [ "$differing" != "0" ] && [ -n "$again" ] && [ -f "$again/$name" ] &&
    [ "$(compare -metric AE "$old" "$again/$name" null: 2>&1 || true)" != "0" ]; then
    echo "varies from run to run: $name"
  elif [ "$differing" != "0" ]; then
    echo "differs: $name ($differing)"
    status=1
  fi
  compared=$((compared + 1))
done
for new in "$after"/*.png; do
  name="$(basename "$new")"
  if [ ! -f "$before/$name" ]; then
    echo "new in $after: $name"
    status=1
  fi
done
if [ "$compared" -eq 0 ]; then
  echo "no screenshots in $before" >&2
  exit 2
fi
echo "$compared screenshots compared: $([ $status -eq 0 ] && echo identical || echo DIFFERENT)"
exit $status
