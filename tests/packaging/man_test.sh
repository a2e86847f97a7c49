#!/usr/bin/env bash
# A manual page made from a program's --help: man renders it without a warning, and every line
# of the program's option and command lists is in it. Usage: man_test.sh PAGE.1 PROGRAM
set -uo pipefail
page=$1 program=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if ! LC_ALL=C.UTF-8 MANWIDTH=1000 man --warnings -l "$page" >"$scratch/text" 2>"$scratch/warnings"; then
  echo "FAIL: man -l $page failed"
  cat "$scratch/warnings"
  exit 1
fi
if [[ -s "$scratch/warnings" ]]; then
  echo "FAIL: man -l $page warns:"
  cat "$scratch/warnings"
  exit 1
fi

# Compare with single blanks: man fills and indents, --help aligns with runs of blanks. man
# renders a minus as a Unicode hyphen or minus or as "-" depending on the locale; fold them. The
# page is rendered wide, so that no word of a summary is hyphenated across lines.
normal() { sed -e 's/\xe2\x80\x90/-/g; s/\xe2\x88\x92/-/g' | tr -s ' \t\n' ' '; }
text=$(normal <"$scratch/text")
failures=0
help=$("$program" --help) || { echo "FAIL: $program --help"; exit 1; }
# An entry is its line and the more deeply indented lines below it (a usage's rest, its summary).
entries=$(awk '/^(Options|Commands):$/ {on = 1; next}
  on && /^$/ {on = 0; if (e != "") print e; e = ""}
  on && /^  [^ ]/ {if (e != "") print e; e = substr($0, 3); next}
  on && /^   +[^ ]/ {sub(/^ +/, ""); e = e " " $0}
  END {if (e != "") print e}' <<<"$help")
[[ -n "$entries" ]] || { echo "FAIL: no options or commands in $program --help"; exit 1; }
while IFS= read -r entry; do
  # The usage with its summary, as one run of text: a usage alone could be found elsewhere.
  entry=$(normal <<<"$entry")
  entry=${entry% }
  if [[ "$text" != *"$entry"* ]]; then
    echo "FAIL: $page lacks '$entry'"
    failures=$((failures + 1))
  fi
done <<<"$entries"
if grep -q '^Exit status' <<<"$help" && [[ "$text" != *"Exit status"* && "$text" != *"EXIT STATUS"* ]]; then
  echo "FAIL: $page lacks the exit statuses"
  failures=$((failures + 1))
fi
((failures == 0)) || exit 1
echo "man: $(basename "$page") renders cleanly and lists $(wc -l <<<"$entries") entries of --help"
