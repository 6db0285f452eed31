#!/usr/bin/env bash
# Builds tarvelin and starts it through the built launcher build/bin/quorrel, as the desktop's
# menu starts the installed one: in its program directory, where the profiles, PWINDEX.INS,
# TARVELIN.INI and the manual tarvelin.wri are kept: $QUORREL_HOME when set, else
# ${XDG_DATA_HOME:-$HOME/.local/share}/quorrel. Without a display the program says so in one
# line and exits non-zero.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-deps.sh"
# The same build directory and settings as test.sh, so that neither undoes the other's
# configuration; only the program, its library and the manual are built. The build's output is
# shown only when it fails.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
         -DQUORREL_TESTS=ON -DQUORREL_BENCH=ON &&
       cmake --build "$top/build" --parallel "$(nproc)" --target tarvelin manual; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "run.sh: the build failed" >&2
  exit 1
fi
rm -f "$log"
# Earlier versions of this script kept the program directory in ~/Quorrel: it is moved, once,
# to the per-user data folder when that has no program directory yet.
if [ -z "${QUORREL_HOME-}" ] && [ -n "${HOME-}" ]; then
  case "${XDG_DATA_HOME-}" in
    /*) data=$XDG_DATA_HOME ;;
    *) data=$HOME/.local/share ;;
  esac
  old=$HOME/Quorrel
  if [ -d "$old" ] && [ ! -L "$old" ] && [ ! -e "$data/quorrel" ]; then
    (umask 077 && mkdir -p "$data") && mv "$old" "$data/quorrel" && chmod 0700 "$data/quorrel"
    echo "run.sh: moved $old to $data/quorrel" >&2
  fi
fi
exec "$top/build/bin/quorrel"
