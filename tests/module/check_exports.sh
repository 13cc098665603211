#!/usr/bin/env bash
# libdesossa.so.1 must define exactly the four exports, unmangled.
set -euo pipefail
actual=$(nm -D --defined-only "$1" | awk '{print $3}' | sort)
expected=$(printf '%s\n' DBSyncXE Ex_F_RRastreabilidadeSinteseDesossa LibExit SetEmpresa)
if [ "$actual" != "$expected" ]; then
    echo "exported symbols differ:"
    diff <(echo "$expected") <(echo "$actual") || true
    exit 1
fi
echo "exports: $(echo $actual)"
