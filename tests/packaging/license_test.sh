#!/usr/bin/env bash
# The licence as the packages declare it: the Debian copyright file says MIT and carries the text
# of LICENSE, and the AppStream metadata (when given) names MIT as the project's licence.
# Usage: license_test.sh COPYRIGHT LICENSE [METAINFO]
set -euo pipefail
copyright="$1" license="$2" metainfo="${3:-}"
fail() { echo "FAIL: $*"; exit 1; }

[ -s "$copyright" ] || fail "no copyright file $copyright"
head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "$copyright is not in the machine-readable format"
grep -qx 'License: MIT' "$copyright" || fail "$copyright does not say License: MIT"
holder="$(sed -n 's/^Copyright (c) //p' "$license")"
grep -qx "Copyright: $holder" "$copyright" || fail "$copyright does not name '$holder'"
# The licence text after "License: MIT", unindented, is LICENSE's text after its copyright line.
diff <(sed -n '/^License: MIT$/,${/^License: MIT$/d;s/^ \.$//;s/^ //;p}' "$copyright") \
     <(sed '1,/^Copyright (c) /d' "$license" | sed '/./,$!d') ||
  fail "the licence text of $copyright is not that of $license"

if [ -n "$metainfo" ]; then
  grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "$metainfo names no project_license MIT"
fi
echo "licence declared as MIT"
