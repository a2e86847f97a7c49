#!/usr/bin/env bash
# fuzz/run-long.sh [MINUTES] [WORKERS]: builds the fuzz targets and runs each for MINUTES
# (default 10), as many at a time as the machine has cores (PARVELL_FUZZ_JOBS to choose). With
# WORKERS, each target runs in libFuzzer's fork mode on WORKERS processes (-fork=WORKERS, a crash
# or a hang of one input ending only its worker), and the targets take their turns WORKERS cores
# at a time. The inputs each
# target finds are kept in a scratch folder (PARVELL_FUZZ_CORPORA, default
# ${TMPDIR:-/tmp}/parvell-fuzz-corpora/<target>), so a later run goes on from them; the seeds in
# the repository are only read. At the end it prints every target's run count and time, and the
# input of any crash (kept beside the corpora). Exit status 1 when any target crashed.
# On a shared machine: nice -n 19 fuzz/run-long.sh
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/fuzz/targets.sh"
cd "$ROOT"

minutes="${1:-10}"
workers="${2:-0}"
case "$minutes$workers" in
  '' | *[!0-9]*) echo "usage: fuzz/run-long.sh [MINUTES] [WORKERS]" >&2; exit 2 ;;
esac
jobs="${PARVELL_FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}"
fork=()
if [ "$workers" -gt 0 ]; then
  # Each target takes WORKERS cores: as many targets at a time as fit in the cores allowed.
  jobs=$((jobs / workers > 0 ? jobs / workers : 1))
  fork=(-fork="$workers" -ignore_crashes=0)
fi
corpora="${PARVELL_FUZZ_CORPORA:-${TMPDIR:-/tmp}/parvell-fuzz-corpora}"
build="${PARVELL_FUZZ_BUILD:-build-fuzz}"

# The fuzz preset, in the folder chosen (a build preset cannot be pointed elsewhere, so the build
# names the folder and the target).
cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" -j "$jobs" --target parvell_fuzzers

stamp="$(date +%Y%m%d-%H%M%S)"
logs="$corpora/logs-$stamp"
mkdir -p "$logs"
echo "Fuzzing ${#PARVELL_FUZZ_TARGETS[@]} targets, $minutes min each, $jobs at a time${fork:+ on $workers workers each}; corpora in $corpora, logs in $logs"

run_one() {
  local target="$1" max_len="$2"
  mkdir -p "$corpora/$target" "$corpora/crashes/$target"
  # -timeout: an input that runs for 30 s is a hang, kept like a crash.
  # malloc_context_size=0: AddressSanitizer finds every fault as before, but records no call stack
  # for each allocation, a fifth of a run's time in the targets that write files; a crash's
  # replay line below (run without it) shows where its memory was taken and given back.
  # (The status is kept however the target ends: under set -e a crash would end this function
  # before it could say so.)
  local rc=0
  ASAN_OPTIONS="malloc_context_size=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}" "$build/fuzz/${target}_fuzzer" -max_total_time=$((minutes * 60)) -max_len="$max_len" -timeout=30 \
    "${fork[@]}" -print_final_stats=1 -artifact_prefix="$corpora/crashes/$target/" \
    "$corpora/$target" "fuzz/corpus/$target" >"$logs/$target.log" 2>&1 || rc=$?
  echo "$rc" >"$logs/$target.rc"
}

running=0
for entry in "${PARVELL_FUZZ_TARGETS[@]}"; do
  read -r target max_len _ <<<"$entry"
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  echo "-- $(date +%H:%M:%S) ${target}_fuzzer started"
  run_one "$target" "$max_len" &
  running=$((running + 1))
done
wait || true

echo
printf '%-22s %14s %10s %8s  %s\n' target runs seconds corpus result
failed=0
for entry in "${PARVELL_FUZZ_TARGETS[@]}"; do
  read -r target _ <<<"$entry"
  log="$logs/$target.log"
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  # Fork mode counts the runs of all its workers on its own status lines ("#N: cov: ...").
  [ -n "$runs" ] || runs="$(sed -n 's/^#\([0-9]*\):.*/\1/p' "$log" | tail -1)"
  secs="$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)"
  # Fork mode prints no "Done" line: its status lines end with the time so far ("time: 614s").
  [ -n "$secs" ] || secs="$(sed -n 's/^#[0-9]*:.* time: \([0-9]*\)s.*/\1/p' "$log" | tail -1)"
  files="$(find "$corpora/$target" -type f | wc -l)"
  rc="$(cat "$logs/$target.rc" 2>/dev/null || echo '?')"
  result=ok
  if [ "$rc" != 0 ]; then
    result="CRASH (exit $rc)"
    failed=1
  fi
  printf '%-22s %14s %10s %8s  %s\n' "${target}_fuzzer" "${runs:-?}" "${secs:-?}" "$files" "$result"
done
for entry in "${PARVELL_FUZZ_TARGETS[@]}"; do
  read -r target _ <<<"$entry"
  rc="$(cat "$logs/$target.rc" 2>/dev/null || echo '?')"
  [ "$rc" = 0 ] && continue
  echo
  echo "== ${target}_fuzzer (log: $logs/$target.log)"
  grep -m1 -A25 -E '^==[0-9]+==ERROR|runtime error|deadly signal|ALARM|out-of-memory' "$logs/$target.log" || tail -30 "$logs/$target.log"
  for input in $(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$logs/$target.log"); do
    echo "-- input $input (replay: $build/fuzz/${target}_fuzzer $input):"
    od -A d -c "$input" | head -40
  done
done
exit "$failed"
