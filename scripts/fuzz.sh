#!/usr/bin/env bash
# fuzz.sh [SECONDS | --runs N] [--jobs J]: builds the libFuzzer targets into build-fuzz
# (clang-14, ASan, UBSan), replays each target's seed corpus, then fuzzes each target:
#   SECONDS   for that many seconds each; by default the targets share 240 seconds (the short
#             run of CI), or each takes $QUORREL_FUZZ_SECONDS when that is set;
#   --runs N  until it has run N inputs, however long that takes (a long run: --runs 10000000);
#   --jobs J  J targets at a time (default 1), each on one core.
# Exits non-zero when an input crashes a target; the input is kept in
# build-fuzz/artifacts/<target>/, and the target's log in build-fuzz/logs/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir="$top/build-fuzz"
usage="usage: fuzz.sh [SECONDS | --runs N] [--jobs J]"

seconds=${QUORREL_FUZZ_SECONDS:-}
runs=
jobs=1
number() { [[ "$2" =~ ^[1-9][0-9]*$ ]] || { echo "fuzz.sh: $1 takes a positive number" >&2; exit 2; }; }
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) [ $# -ge 2 ] || { echo "$usage" >&2; exit 2; }; number --runs "$2"; runs=$2; shift 2 ;;
    --jobs) [ $# -ge 2 ] || { echo "$usage" >&2; exit 2; }; number --jobs "$2"; jobs=$2; shift 2 ;;
    -h|--help) echo "$usage"; exit 0 ;;
    *) number SECONDS "$1"; seconds=$1; shift ;;
  esac
done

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
# CI's short run keeps its total time however many targets there are.
if [ -z "$runs" ] && [ -z "$seconds" ]; then
  seconds=$(( 240 / ${#fuzzers[@]} ))
  [ "$seconds" -ge 1 ] || seconds=1
fi

corpusOf() {
  local name=$1
  local corpus="$top/tests/fuzz/corpus/${name%_fuzz}"
  [ -d "$corpus" ] || corpus="$top/tests/fuzz/corpus/$name"
  echo "$corpus"
}

# Fuzzes one target; its log ends with libFuzzer's statistics, and its exit code is kept beside
# the log (a job's own status is lost once `wait -n` has taken it).
fuzzOne() {
  local exe=$1 name corpus artifacts found log
  name=$(basename "$exe")
  corpus=$(corpusOf "$name")
  artifacts="$dir/artifacts/$name"
  found="$dir/found/$name" # inputs the fuzzer finds; the committed corpus stays as it is
  log="$dir/logs/$name.log"
  local dirs=("$found")
  [ -d "$corpus" ] && dirs+=("$corpus")
  local limit=(-max_total_time="$seconds")
  [ -n "$runs" ] && limit=(-runs="$runs")
  local status=0
  "$exe" "${limit[@]}" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$artifacts/" -print_final_stats=1 "${dirs[@]}" >"$log" 2>&1 || status=$?
  echo "$status" >"$log.status"
}

mkdir -p "$dir/logs"
for exe in "${fuzzers[@]}"; do
  name=$(basename "$exe")
  corpus=$(corpusOf "$name")
  log="$dir/logs/$name.log"
  mkdir -p "$dir/artifacts/$name" "$dir/found/$name"
  seeds=()
  [ -d "$corpus" ] && seeds=("$corpus"/*)
  echo "== $name: replaying ${#seeds[@]} seed inputs =="
  if [ ${#seeds[@]} -gt 0 ]; then
    "$exe" -artifact_prefix="$dir/artifacts/$name/" "${seeds[@]}" >"$log" 2>&1 ||
      { tail -n 60 "$log"; exit 1; }
  fi
done

if [ -n "$runs" ]; then
  echo "== fuzzing each target for $runs inputs, $jobs at a time =="
else
  echo "== fuzzing each target for ${seconds}s, $jobs at a time =="
fi
for exe in "${fuzzers[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
    wait -n || true
  done
  rm -f "$dir/logs/$(basename "$exe").log.status"
  fuzzOne "$exe" &
done
wait

failed=0
for exe in "${fuzzers[@]}"; do
  name=$(basename "$exe")
  log="$dir/logs/$name.log"
  if [ "$(cat "$log.status" 2>/dev/null)" = 0 ]; then
    echo "== $name =="
    grep -E '^stat::number_of_executed_units|^stat::average_exec_per_sec|^Done' "$log" |
      sed "s/^/   /" || true
  else
    echo "== $name: FAILED ==" >&2
    tail -n 60 "$log" >&2
    failed=1
  fi
done
[ "$failed" -eq 0 ] || exit 1
echo "fuzz.sh: every target survived"
