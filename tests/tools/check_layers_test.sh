#!/usr/bin/env bash
# The layer check passes on the tree and its build, and names an include that runs up or
# sideways by file and line, inside generator/ too, a loop of includes among generator's files,
# and a shared library that calls up into a higher layer.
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
mkdir -p "$tree"/generator/rules "$tree"/generator/engines "$tree"/generator/batch
printf '#include "generator/rules/pools.h"\n#include "generator/batch/batch.h"\n' \
  >"$tree"/generator/engines/engine.cpp
printf '#include "generator/rules/pools.h"\n#include "generator/engines/engine.h"\n' \
  >"$tree"/generator/batch/batch.cpp
printf '#include "generator/rules/other.h"\n' >"$tree"/generator/rules/pools.cpp
printf '#include "generator/rules/pools.h"\n' >"$tree"/generator/rules/other.cpp
# A shared library of the record layer, written where shared libraries are built, that needs a
# function only the profiles' library defines.
libs=$tree/build
mkdir -p "$libs"/bin "$libs"/lib
printf 'void showStoreMessage(const char*);\nextern "C" void GETDRIVELETTER() { showStoreMessage("x"); }\n' |
  c++ -shared -fPIC -x c++ - -o "$libs"/bin/librecvault.so
printf 'void showStoreMessage(const char*) {}\n' | c++ -c -fPIC -x c++ - -o "$libs"/lib/store.o
ar rcs "$libs"/lib/libprofiles.a "$libs"/lib/store.o

if out=$(bash "$script" --tree "$tree" "$libs" 2>&1); then
  echo "a planted upward include passed the check"; exit 1
fi
expect() {
  grep -qF "$1" <<<"$out" || { echo "missing from the report: $1"; echo "$out"; exit 1; }
}
expect "generator/up.cpp:2: generator may not include options/option_rules.h"
expect "recvault/sideways.h:1: recvault may not include resources/tables.h"
expect "generator/up.cpp: lies in no layer of generator"
expect "generator/engines/engine.cpp:2: generator/engines may not include generator/batch/batch.h"
expect "its files include each other in a loop"
expect "  generator/rules/pools"
expect "  generator/rules/other"
expect "librecvault.so: needs showStoreMessage(char const*) of profiles, a layer above recvault"
if grep -q "down.cpp\|any_test.cpp\|up.cpp:1\|batch.cpp" <<<"$out"; then
  echo "an allowed include was reported:"; echo "$out"; exit 1
fi
echo "the layer check holds"
