# Shared by the LISS-III benchmarks (sourced, not run): the test scene and the timing helpers.

# The benchmarks' scene: 6,000 lines of 5,800 pixels in records of 6,000 bytes (the rest of each
# record is padding, as on the tapes), four bands interleaved by line: 540 + 6,000 x 4 x 6,000
# bytes, in $work/drives/c/temp ($work is BENCH_DIR, else a new folder removed on exit). Sets work,
# temp, lines, pixels, record, imagery and leader, and makes $work/gdal for the other program.
set_up_lis3_bench() {
  work="${BENCH_DIR:-$(mktemp -d)}"
  [ -n "${BENCH_DIR:-}" ] || trap 'rm -rf "$work"' EXIT
  temp="$work/drives/c/temp"
  mkdir -p "$temp" "$work/gdal"
  lines=6000 pixels=5800 record=6000
  make_lis3_scene "$temp" "$lines" "$pixels" "$record"
  imagery="$temp/Imagery.L-3"
  leader="$temp/Leader.L-3"
}

# Writes a LISS-III scene into the folder $1: Leader.L-3 giving $2 lines of $3 pixels, and
# Imagery.L-3 with a 540-byte first record naming records of $4 bytes (the rest of each record
# beyond the pixels is padding, as on the tapes), then the lines, four band records each, of noise.
make_lis3_scene() {
  python3 - "$1" "$2" "$3" "$4" <<'PY'
import os, sys
temp, lines, pixels, record = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
leader = bytearray(b" " * 6500)
leader[6156:6166] = b"BENCH-0001"
leader[6448:6452] = b"%4d" % lines
leader[6456:6460] = b"%4d" % pixels
open(os.path.join(temp, "Leader.L-3"), "wb").write(leader)
first = bytearray(b" " * 540)
first[186:192] = b"%6d" % record
with open(os.path.join(temp, "Imagery.L-3"), "wb") as f:
    f.write(first)
    block = os.urandom(4 * record * 50)  # 50 lines of noise, written over and over
    for _ in range(lines // 50):
        f.write(block)
PY
}

TIMEFORMAT='%R %U %S'
# Wall and CPU (user + system) seconds of one command, output discarded.
timed() {
  local t
  t="$({ time "$@" >/dev/null 2>&1; } 2>&1)"
  awk '{ printf "%.3f %.3f\n", $1, $2 + $3 }' <<<"$t"
}

# The median of the numbers in $1 (separated by blanks).
median() { tr ' ' '\n' <<<"$1" | awk 'NF' | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Times run_NAME for each NAME given, RUNS ($1) times each, interleaved so that a busy spell of the
# machine falls on all alike (a sync before each), and leaves the medians of wall and CPU seconds
# in the associative arrays mw[NAME] and mc[NAME].
declare -A mw mc
time_interleaved() {
  local runs=$1 i name w c
  shift
  local -A wall cpu
  for ((i = 1; i <= runs; i++)); do
    for name in "$@"; do
      sync
      read -r w c < <(timed "run_$name")
      wall[$name]+="$w "
      cpu[$name]+="$c "
    done
  done
  for name in "$@"; do
    mw[$name]="$(median "${wall[$name]}")"
    mc[$name]="$(median "${cpu[$name]}")"
  done
}
