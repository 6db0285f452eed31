#!/usr/bin/env bash
# Runs every benchmark once in its short mode, so that they keep working; the figures are
# printed but not judged. `scripts/bench.sh [build directory]` (build by default).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$top/build}/bin
# Without a display the start-up and click benchmarks use the toolkit's offscreen platform.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
fi
shopt -s nullglob
benches=("$bin"/bench_*)
if [ ${#benches[@]} -eq 0 ]; then
  echo "bench.sh: no benchmarks in $bin (configure with -DQUORREL_BENCH=ON)" >&2
  exit 1
fi
for b in "${benches[@]}"; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b") --short =="
  "$b" --short
done
