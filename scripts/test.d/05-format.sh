#!/usr/bin/env bash
# Every C++ file of ours is formatted as .clang-format says (clang-format from Debian, version
# 14): `clang-format --dry-run --Werror` on each, and the files that differ named at the end.
# Mend one with `clang-format -i FILE`.
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
cd "$PARVELL_ROOT"

command -v clang-format >/dev/null || { echo "clang-format is missing (Debian: clang-format)"; exit 1; }
# The tracked sources; from an unpacked tarball, the source folders' files.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t sources < <(git ls-files -- '*.h' '*.cpp')
else
  mapfile -t sources < <(find src tests fuzz bench -name '*.h' -o -name '*.cpp' | sort)
fi
[ "${#sources[@]}" -gt 0 ] || { echo "no sources found"; exit 1; }

differ=()
for f in "${sources[@]}"; do
  clang-format --dry-run --Werror "$f" 2>/dev/null || differ+=("$f")
done
if [ "${#differ[@]}" -gt 0 ]; then
  echo "FAIL: ${#differ[@]} of ${#sources[@]} files are not formatted as .clang-format says:"
  printf '  %s\n' "${differ[@]}"
  echo "(clang-format --dry-run FILE shows where; clang-format -i FILE mends it)"
  exit 1
fi
echo "${#sources[@]} files formatted as .clang-format says ($(clang-format --version | sed 's/.*version //'))"
