#!/usr/bin/env bash
# The host-writer's guide shows the example host the package test compiles: the first ```cpp
# block after the line naming the file must be the file.
#   example_in_docs.sh GUIDE.md EXAMPLE.cpp
set -euo pipefail
guide=$1 example=$2
name=$(basename "$example")
shown=$(awk -v name="$name" '
    index($0, name) && !found { found = 1; next }
    found == 1 && /^```cpp$/ { found = 2; next }
    found == 2 && /^```$/ { exit }
    found == 2 { print }' "$guide")
if [ "$shown" != "$(cat "$example")" ]; then
    echo "$guide does not show $example as it is:"
    diff <(echo "$shown") "$example" || true
    exit 1
fi
echo "$guide shows $name"
