#!/usr/bin/env bash
# Builds tarvelin and starts it. The directory it starts in is its program directory, where the
# profiles, PWINDEX.INS, TARVELIN.INI and the manual tarvelin.wri are kept: $QUORREL_HOME when
# set, else $HOME/Quorrel (created when missing). Without a display the program says so in one
# line and exits non-zero.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-deps.sh"
# The same build directory and settings as test.sh, so that neither undoes the other's
# configuration; only the program and its library are built. The build's output is shown only
# when it fails.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
         -DQUORREL_TESTS=ON -DQUORREL_BENCH=ON &&
       cmake --build "$top/build" --parallel "$(nproc)" --target tarvelin; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "run.sh: the build failed" >&2
  exit 1
fi
rm -f "$log"
home=${QUORREL_HOME:-$HOME/Quorrel}
mkdir -p "$home"
manual="$top/resources/manual/tarvelin.wri"
if [ -f "$manual" ]; then
  cp -f "$manual" "$home/tarvelin.wri"
fi
cd "$home"
# The program reads no command line.
exec "$top/build/bin/tarvelin"
