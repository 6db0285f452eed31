#!/usr/bin/env bash
# Builds the program and starts it. Until the main window is built, this runs the
# command-line generator tarvelin-gen instead and says so.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-deps.sh"
bash "$top/scripts/build.sh" "$top/build" -DQUORREL_TESTS=OFF -DQUORREL_BENCH=OFF >/dev/null
echo "The main window is not built yet: running tarvelin-gen instead." >&2
exec "$top/build/bin/tarvelin-gen" "$@"
