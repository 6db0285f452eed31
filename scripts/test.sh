#!/usr/bin/env bash
# test.sh [cmake options...]: builds everything (with the options given, if any) and runs
# every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-deps.sh" --tests
bash "$top/scripts/build.sh" "$top/build" "$@"
cd "$top/build"
ctest --no-tests=error --output-on-failure --parallel "$(nproc)"
