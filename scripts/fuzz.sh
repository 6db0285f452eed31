#!/usr/bin/env bash
# fuzz.sh [SECONDS]: builds the libFuzzer targets into build-fuzz (clang-14, ASan, UBSan),
# replays each target's seed corpus, then fuzzes each target for SECONDS (default 60, or
# $QUORREL_FUZZ_SECONDS). Exits non-zero when an input crashes a target; the input is kept in
# build-fuzz/artifacts/<target>/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir="$top/build-fuzz"
seconds=${1:-${QUORREL_FUZZ_SECONDS:-60}}

cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DQUORREL_FUZZ=ON -DQUORREL_TESTS=ON -DQUORREL_BENCH=OFF >/dev/null
cmake --build "$dir" --target quorrel_fuzzers --parallel "$(nproc)"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

shopt -s nullglob
fuzzers=("$dir"/bin/*_fuzz)
if [ ${#fuzzers[@]} -eq 0 ]; then
  echo "fuzz.sh: no fuzz targets were built" >&2
  exit 1
fi
for exe in "${fuzzers[@]}"; do
  name=$(basename "$exe")
  corpus="$top/tests/fuzz/corpus/${name%_fuzz}"
  [ -d "$corpus" ] || corpus="$top/tests/fuzz/corpus/$name"
  artifacts="$dir/artifacts/$name"
  found="$dir/found/$name"   # inputs the fuzzer finds; the committed corpus stays as it is
  log="$dir/logs/$name.log"
  mkdir -p "$artifacts" "$found" "$dir/logs"
  seeds=()
  [ -d "$corpus" ] && seeds=("$corpus"/*)
  echo "== $name: replaying ${#seeds[@]} seed inputs =="
  if [ ${#seeds[@]} -gt 0 ]; then
    "$exe" -artifact_prefix="$artifacts/" "${seeds[@]}" >"$log" 2>&1 || { tail -n 60 "$log"; exit 1; }
  fi
  echo "== $name: fuzzing for ${seconds}s =="
  dirs=("$found")
  [ -d "$corpus" ] && dirs+=("$corpus")
  "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$artifacts/" -print_final_stats=1 "${dirs[@]}" >"$log" 2>&1 ||
    { tail -n 60 "$log"; exit 1; }
  grep -E '^stat::number_of_executed_units|^Done' "$log" | sed "s/^/   /" || true
done
echo "fuzz.sh: every target survived"
