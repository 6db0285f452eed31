#!/usr/bin/env bash
# fault-sweep.sh [BUILD_DIR] [--quick]: drives start-up, Save as, Save and Delete of the profile
# store (through build/bin/store-driver) under strace's fault injection: for each command, each
# system call the store makes and each N, the N-th call of that kind fails with EIO, or the
# process is killed there, until the command makes no N-th call. After every run no profile may
# be lost: every entry listed before is still listed (but the one deleted), names a file that
# can be read, and holds its old bytes (the one saved: any whole profile); no entry names a
# missing file; the target of a link left in PWTEMP.INS's place is untouched.
# The folder holds two entries on one file, a torn last record and such a link, so the sweep
# passes through every mend of the store. With --quick only EIO is injected, not kills.
# Exit status 0 when nothing was lost, 1 otherwise, 77 when strace cannot trace here.
set -uo pipefail
build=${1:-build}
quick=0
[ "${2-}" = --quick ] && quick=1
driver=$(cd "$build" && pwd)/bin/store-driver
[ -x "$driver" ] || {
  echo "fault-sweep: no $driver; build the tests first" >&2
  exit 1
}
command -v strace >/dev/null || {
  echo "fault-sweep: strace is not installed (Debian package strace)" >&2
  exit 77
}
strace -qq -o /dev/null true 2>/dev/null || {
  echo "fault-sweep: strace cannot trace here (ptrace is not allowed)" >&2
  exit 77
}

work=$(mktemp -d "${TMPDIR:-/tmp}/fault-sweep-XXXXXX")
trap 'rm -rf "$work"' EXIT
folder=$work/folder
outside=$work/outside
mkdir -p "$outside"

# Two saved profiles on one file (alpha and charlie), one of its own (bravo), a torn last record
# whose profile file is there, and a link in the place of the index's copy.
record() { # NAME FILE: one 44-byte index record
  printf '%s' "$1"
  head -c $((31 - ${#1})) /dev/zero
  printf '%s' "$2"
  head -c $((13 - ${#2})) /dev/zero
}
# The default profile as the store writes it; the other two differ from it in their reset of the
# drawinglist (the settings' last digit).
mkdir -p "$work/template"
"$driver" "$work/template" saveas template 2>/dev/null
prepare() {
  rm -rf "$folder"
  mkdir -p "$folder"
  {
    record alpha PW000001.QRL
    record bravo PW000002.QRL
    record charlie PW000001.QRL
    record echo PW000003.QRL | head -c 38
  } >"$folder/PWINDEX.INS"
  cp "$work/template/PW000001.QRL" "$folder/PW000001.QRL"
  cp "$work/template/PW000001.QRL" "$folder/PW000002.QRL"
  printf 2 | dd of="$folder/PW000002.QRL" bs=1 seek=9 conv=notrunc 2>/dev/null
  cp "$work/template/PW000001.QRL" "$folder/PW000003.QRL"
  printf 3 | dd of="$folder/PW000003.QRL" bs=1 seek=9 conv=notrunc 2>/dev/null
  printf '[TARVELIN]\r\nUnique=000003\r\n' >"$folder/TARVELIN.INI"
  printf 'not the program'"'"'s' >"$outside/target"
  ln -s "$outside/target" "$folder/PWTEMP.INS"
}

prepare
before=$("$driver" "$folder" list)
calls=(openat newfstatat read write lseek close fcntl getdents64 fsync rename renameat2 link
  unlink flock fchmod chdir ftruncate)
commands=("start" "saveas golf" "save 0" "save 1" "delete 0" "delete 1")
modes=(error=EIO signal=KILL)
[ $quick = 1 ] && modes=(error=EIO)

runs=0
lost=0
check() { # WHERE COMMAND
  local where=$1 command=$2 after name file bytes now
  after=$("$driver" "$folder" list)
  while IFS=$'\t' read -r name file bytes; do
    now=$(awk -F'\t' -v n="$name" '$1 == n { print $3; exit }' <<<"$after")
    if [ -z "$now" ]; then
      case "$command" in
      "delete 0") [ "$name" = alpha ] && continue ;;
      "delete 1") [ "$name" = bravo ] && continue ;;
      esac
      echo "LOST: $where: the entry $name is gone"
      return 1
    fi
    if [ "$now" = - ]; then
      echo "LOST: $where: $name names a file that is not there"
      return 1
    fi
    case "$command:$name" in
    "save 0:alpha" | "save 1:bravo")
      [ ${#now} = 3584 ] && continue
      echo "LOST: $where: $name's file is not a whole profile"
      return 1
      ;;
    esac
    if [ "$now" != "$bytes" ]; then
      echo "LOST: $where: $name's profile changed"
      return 1
    fi
  done <<<"$before"
  if awk -F'\t' '$3 == "-" { found = 1 } END { exit !found }' <<<"$after"; then
    echo "LOST: $where: an entry names a file that is not there"
    return 1
  fi
  if [ "$(cat "$outside/target")" != "not the program's" ]; then
    echo "LOST: $where: the link's target was touched"
    return 1
  fi
  return 0
}

for command in "${commands[@]}"; do
  for mode in "${modes[@]}"; do
    for call in "${calls[@]}"; do
      n=1
      while :; do
        prepare
        # In a subshell that outlives it, whose note of the killed run goes nowhere.
        # shellcheck disable=SC2086 # the command's words are its arguments
        (
          timeout 20 strace -f -qq -o "$work/trace" -e trace="$call" \
            -e inject="$call:$mode:when=$n" "$driver" "$folder" $command >/dev/null 2>&1
          :
        ) 2>/dev/null
        runs=$((runs + 1))
        if ! grep -q -e 'INJECTED' -e 'killed by SIGKILL' "$work/trace"; then
          break # no N-th call of this kind: the command is done with it
        fi
        check "$command, $call $mode at call $n" "$command" || lost=$((lost + 1))
        n=$((n + 1))
      done
    done
  done
done
echo "fault-sweep: $runs runs, $lost with a profile lost"
[ $lost = 0 ]
