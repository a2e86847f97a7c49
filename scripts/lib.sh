# Shared by the run and test scripts: installs the Debian packages listed in packages.d/ that are
# missing (as root, after apt-get update), and knows the build folders.
set -euo pipefail
PARVELL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="$(nproc 2>/dev/null || echo 2)"

parvell_packages() {
  grep -hv '^\s*#' "$PARVELL_ROOT"/scripts/packages.d/*.txt | awk 'NF {print $1}' | sort -u
}

parvell_install_packages() {
  local missing=()
  local p
  for p in $(parvell_packages); do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ "${#missing[@]}" -eq 0 ]; then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
