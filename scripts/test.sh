#!/usr/bin/env bash
# test.sh [cmake options...]: builds everything (with the options given, if any) and runs
# every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-deps.sh"
bash "$top/scripts/build.sh" "$top/build" "$@"
cd "$top/build"
ctest --output-on-failure --parallel "$(nproc)"
