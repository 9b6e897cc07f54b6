#!/usr/bin/env bash
# scripts/check-layers finds every kind of include against the layers in a small tree made for it
# (a lower folder naming a higher one, by folder and by ../ path, a Qt Widgets header below the
# windows, an engine including its window, a folder of common/ with no place in the layers) and
# passes the includes that run along them.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
fixture=$here/../fixtures/layers
output=$("$here/../../scripts/check-layers" "$fixture/tree" "$fixture/QtWidgets" 2> /dev/null)
status=$?
if [[ $status != 1 ]]; then
    echo "scripts/check-layers exited with $status on a tree with faults; expected 1"
    exit 1
fi
diff -u "$fixture/expected.txt" <(echo "$output")
