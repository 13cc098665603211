#!/usr/bin/env bash
# Runs desossa-host and checks its exit status and what it printed.
#   run_host.sh STATUS PATTERN FORBIDDEN -- desossa-host args...
# STATUS: expected exit status ("nonzero" for any failure); PATTERN: extended regex that the
# output must match ("" for none); FORBIDDEN: text that must not appear ("" for none).
set -uo pipefail
want="$1" pattern="$2" forbidden="$3"
shift 4
out=$("$@" 2>&1)
status=$?
echo "$out"
echo "exit status: $status"
if [ "$want" = nonzero ]; then
    [ "$status" -ne 0 ] || { echo "expected a failure"; exit 1; }
else
    [ "$status" -eq "$want" ] || { echo "expected exit status $want"; exit 1; }
fi
if [ -n "$pattern" ] && ! grep -Eq -- "$pattern" <<<"$out"; then
    echo "output does not match: $pattern"
    exit 1
fi
if [ -n "$forbidden" ] && grep -Fq -- "$forbidden" <<<"$out"; then
    echo "output shows what it must not"
    exit 1
fi
exit 0
