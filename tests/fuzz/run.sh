#!/usr/bin/env bash
# Builds the libFuzzer targets in the fuzz preset (clang, ASan + UBSan) and runs each for a
# bounded time, starting from the committed corpus; new inputs go to build/fuzz/corpus/<name>,
# crashes to build/fuzz/findings/<name>. Prints the executions of each target.
#   tests/fuzz/run.sh [SECONDS_PER_TARGET] [TARGET...]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(connection_text named_parameters pg_literal logo_blob display_format numedit_keys)

cd "$ROOT"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j2 --target "${targets[@]/#/fuzz_}"
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
for t in "${targets[@]}"; do
    corpus="build/fuzz/corpus/$t" findings="build/fuzz/findings/$t"
    mkdir -p "$corpus" "$findings"
    log="build/fuzz/$t.log"
    "build/fuzz/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
        -artifact_prefix="$findings/" "$corpus" "tests/fuzz/corpus/$t" >"$log" 2>&1 || true
    execs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)"
    # After a finding the last status line counts ("#N<tab>..."), not a stack frame's "#N".
    [ -n "$execs" ] || execs="$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#' || true)"
    echo "$t: ${execs:-?} executions in ${seconds} s, findings: $(ls "$findings" | wc -l)"
done
