#!/usr/bin/env bash
# The one list of Debian packages the project needs: README, CI and the demo all call this.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang-format
  qt6-base-dev libqt6sql6-psql qt6-base-dev-tools libgl-dev
  libhpdf-dev fonts-liberation2
  googletest libgtest-dev libbenchmark-dev
  postgresql postgresql-contrib libpq-dev
  xvfb xauth poppler-utils xdotool imagemagick
  cups printer-driver-cups-pdf
  libxlsxwriter-dev qt6-translations-l10n
  clang libclang-rt-14-dev
  python3 python3-openpyxl
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
