#!/usr/bin/env bash
# The main job: the report on the demo database. With a display, the module's report window,
# opened through the host program as the enterprise system opens it; without one, the report of
# today's production written as a PDF.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bash scripts/install-deps.sh

cmake --preset release >/dev/null
# Only what the demo runs: the library and the two programs, not the tests and benchmarks.
cmake --build --preset release -j"$(nproc)" --target desossa desossa-host desossa-batch

cluster="${DESOSSA_DEMO_CLUSTER:-$root/build/release/demo-cluster}"
bash db/cluster.sh up "$cluster" --scale "${DESOSSA_DEMO_SCALE:-1}" >/dev/null
export DESOSSA_CONFIG="$cluster/desossa.conf"

bin="$root/build/release"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin/host/desossa-host" --cluster "$cluster" --modal "$@"
fi
out="${DESOSSA_DEMO_PDF:-$root/desossa-report.pdf}"
exec "$bin/host/desossa-batch/desossa-batch" --connection "$cluster/connection.txt" --output "$out" "$@"
