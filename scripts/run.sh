#!/usr/bin/env bash
# Builds tarvelin and starts it. The directory it starts in is its program directory, where the
# profiles, PWINDEX.INS, TARVELIN.INI and the manual tarvelin.wri are kept: $QUORREL_HOME when
# set, else $HOME/Quorrel (created when missing). Without a display the program says so and
# exits non-zero.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-deps.sh"
bash "$top/scripts/build.sh" "$top/build" -DQUORREL_TESTS=OFF -DQUORREL_BENCH=OFF >/dev/null
home=${QUORREL_HOME:-$HOME/Quorrel}
mkdir -p "$home"
manual="$top/resources/manual/tarvelin.wri"
if [ -f "$manual" ]; then
  cp -f "$manual" "$home/tarvelin.wri"
fi
cd "$home"
exec "$top/build/bin/tarvelin" "$@"
