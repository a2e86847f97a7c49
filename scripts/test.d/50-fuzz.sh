#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour sanitizers) and runs
# each for a short while from its seed inputs. Longer runs: fuzz/run-long.sh, fuzz/README.md.
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
source "$PARVELL_ROOT/fuzz/targets.sh"
cd "$PARVELL_ROOT"

started=$SECONDS
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$JOBS"
echo "fuzz: the targets built in $((SECONDS - started)) s"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
for entry in "${PARVELL_FUZZ_TARGETS[@]}"; do
  read -r target max_len runs <<<"$entry"
  runs="${PARVELL_FUZZ_RUNS:-$runs}"
  mkdir -p "$scratch/$target"
  echo "-- ${target}_fuzzer: $runs runs"
  # New inputs go to the scratch folder; the seeds in the repository are only read. A crash
  # leaves its input in the scratch folder and fails the stage.
  "build-fuzz/fuzz/${target}_fuzzer" -runs="$runs" -seed=1 -max_len="$max_len" \
    -artifact_prefix="$scratch/" "$scratch/$target" "fuzz/corpus/$target" 2>"$scratch/$target.log" || {
    tail -40 "$scratch/$target.log"
    exit 1
  }
  tail -1 "$scratch/$target.log"
done
