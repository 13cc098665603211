#!/usr/bin/env bash
# The Debian packages: libdesossa1, libdesossa-dev, desossa-tools and desossa-demo, built from
# the release preset into build/packages/, then checked with lintian.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

cmake --preset release -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
# Only what the packages hold: installing does not build.
cmake --build --preset release -j"$(nproc)" \
  --target desossa desossa-host desossa-batch desossa_install_files

out=build/packages
rm -rf "$out"
cpack --config build/release/CPackConfig.cmake -B "$out" >"build/release/cpack.log" \
  || { cat build/release/cpack.log; exit 1; }
rm -rf "$out/_CPack_Packages"
ls -1 "$out"/*.deb

# Every tag fails but those the packages override, each with its reason.
lintian -I --pedantic --fail-on error,warning,info,pedantic "$out"/*.deb
