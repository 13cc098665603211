#!/usr/bin/env bash
# The one list of Debian packages the project needs: README, CI and the demo all call this.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config clang-format
  # scripts/check-rules.sh: the naming rule (clang-tidy and its run-clang-tidy)
  clang-tidy
  # packages: scripts/package.sh and the installed-package test (devscripts: hardening-check)
  dpkg-dev lintian devscripts
  qt6-base-dev libqt6sql6-psql qt6-base-dev-tools libgl-dev
  fonts-liberation2 zlib1g-dev
  # the PDF writer's font subsets (HarfBuzz's subsetter)
  libharfbuzz-dev
  # the engine bench's yardstick: the same pages written straight with libharu
  libhpdf-dev
  googletest libgtest-dev
  postgresql postgresql-contrib libpq-dev
  libxlsxwriter-dev qt6-translations-l10n
  # the fuzz preset (clang's libFuzzer)
  clang libclang-rt-14-dev
  # tests reading back PDF pages and workbooks
  poppler-utils python3 python3-openpyxl
  # windows checked and photographed on a virtual display (docs' screenshots)
  xvfb xauth xdotool imagemagick openbox
  # printing tested through a private print queue
  cups printer-driver-cups-pdf
  # scripts/architecture-graph.sh
  graphviz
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
