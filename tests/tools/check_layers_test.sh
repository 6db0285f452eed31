#!/usr/bin/env bash
# The layer check passes on the tree and its build, and names an include that runs up or
# sideways by file and line.
set -euo pipefail
script=$1
build=$2
bash "$script" "$build" >/dev/null

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/generator "$tree"/options "$tree"/recvault "$tree"/tests
printf '#include "shell/shell_state.h"\n#include "options/option_rules.h"\n' >"$tree"/generator/up.cpp
printf '#include <vector>\n#include "generator/password_profile.h"\n' >"$tree"/options/down.cpp
printf '#include "resources/tables.h"\n' >"$tree"/recvault/sideways.h
printf '#include "app/entry.h"\n' >"$tree"/tests/any_test.cpp

if out=$(bash "$script" --tree "$tree" 2>&1); then
  echo "a planted upward include passed the check"; exit 1
fi
expect() {
  grep -qF "$1" <<<"$out" || { echo "missing from the report: $1"; echo "$out"; exit 1; }
}
expect "generator/up.cpp:2: generator may not include options/option_rules.h"
expect "recvault/sideways.h:1: recvault may not include resources/tables.h"
if grep -q "down.cpp\|any_test.cpp\|up.cpp:1" <<<"$out"; then
  echo "an allowed include was reported:"; echo "$out"; exit 1
fi
echo "the layer check holds"
