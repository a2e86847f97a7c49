#!/usr/bin/env bash
# The bash completion of parvell-cli against the program's own --help: every command it lists
# completes, `so` gives soi2mif, literal words and options follow their command, and arguments
# are left to file-name completion. Usage: completion_test.sh COMPLETION-FILE PARVELL-CLI
set -uo pipefail
completion=$1 cli=$2

# shellcheck source=/dev/null
source "$completion" || { echo "FAIL: $completion does not load"; exit 1; }
complete -p parvell-cli >/dev/null || { echo "FAIL: no completion registered for parvell-cli"; exit 1; }

# The candidates for the last word of a command line, sorted, on one line.
candidates() {
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMP_LINE="$*"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _parvell_cli
  ((${#COMPREPLY[@]})) && printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' ' -
  return 0
}

failures=0
expect() {  # WANTED WORDS...: WANTED is the exact candidate list
  local want=$1 got
  shift
  got=$(candidates "$@")
  if [[ "$got" != "$want" ]]; then
    echo "FAIL: '$*' completes to '$got', not '$want'"
    failures=$((failures + 1))
  fi
}
expect_among() {  # WANTED WORDS...: WANTED is one of the candidates
  local want=$1 got
  shift
  got=" $(candidates "$@") "
  if [[ "$got" != *" $want "* ]]; then
    echo "FAIL: '$*' completes to '$got', without '$want'"
    failures=$((failures + 1))
  fi
}

expect soi2mif parvell-cli so
expect soi2mif parvell-cli --drives /tmp so
expect soi2mif parvell-cli --drives = /tmp so   # --drives=/tmp, as bash splits it
expect --drives parvell-cli --dri
expect --version parvell-cli --vers
expect "" parvell-cli sheet 58   # a sheet code: nothing offered, the default completion stays

# Every command of --help, with its literal words (gps xy) and options, read here with awk
# rather than as the completion's generator reads it.
help=$("$cli" --help) || { echo "FAIL: $cli --help"; exit 1; }
# A usage is its line and the lines indented by four blanks below it; its summary is indented by six.
usages=$(awk '/^Commands:/ {on = 1; next}
  on && /^$/ {on = 0; if (u != "") print u; u = ""}
  on && /^  [a-z]/ {if (u != "") print u; u = substr($0, 3); next}
  on && /^    [^ ]/ {sub(/^ +/, ""); u = u " " $0}
  END {if (u != "") print u}' <<<"$help")
[[ -n "$usages" ]] || { echo "FAIL: no commands in $cli --help"; exit 1; }
count=0
while read -r name second rest; do
  count=$((count + 1))
  expect_among "$name" parvell-cli "${name:0:2}"
  second=${second//[\[\]]/}
  for word in ${second//|/ }; do  # gps xy|mif: both words
    if [[ "$word" =~ ^[a-z][a-z0-9-]*$ ]]; then
      expect_among "$word" parvell-cli "$name" ""
    fi
  done
  for option in $(grep -o -- '--[a-z][a-z0-9-]*' <<<"$second $rest" || true); do
    expect_among "$option" parvell-cli "$name" --
  done
  expect_among --help parvell-cli "$name" --
done <<<"$usages"

if ((failures)); then
  echo "$failures completion check(s) failed"
  exit 1
fi
echo "completion: $count usage lines of --help checked"
