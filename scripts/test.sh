#!/usr/bin/env bash
# The whole test suite: installs what is missing, checks the house rules (scripts/check-rules.sh),
# builds, and runs every test twice -- once in the normal build, once under AddressSanitizer +
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

# The house rules first (formatting, includes, names): a fault there is quick to see and to mend.
bash scripts/check-rules.sh

for preset in dev asan; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$(nproc)"
  ctest --preset "$preset"
done
