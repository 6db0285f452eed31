#!/usr/bin/env bash
# The bash completion of tarvelin-gen, as an interactive bash runs it: options, the values of
# --random, field names, and --name with the saved profiles' names of the program directory.
# It knows every option that --help lists. Usage: completion_test.sh COMPLETION_FILE BIN_DIR
set -uo pipefail
completion=$1
bin=$2
framework=/usr/share/bash-completion/bash_completion
[ -r "$framework" ] || { echo "bash-completion is not installed"; exit 77; }
# shellcheck disable=SC1090
source "$framework"
# shellcheck disable=SC1090
source "$completion"
failures=0
# Outside a real completion there are no options to set.
compopt() { :; }

# complete LINE: the words bash offers for the last word of LINE (a trailing space starts a
# new one), sorted, on one line.
complete_line() {
    local line=$1
    read -ra COMP_WORDS <<<"$line"
    [[ $line == *' ' ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$line
    COMP_POINT=${#line}
    COMPREPLY=()
    _tarvelin_gen tarvelin-gen "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

expect() {
    local got
    got=$(complete_line "$1")
    if [ "$got" != "$2" ]; then
        echo "FAILED: '$1' offers '$got', not '$2'"
        failures=$((failures + 1))
    fi
}

export PATH=$bin:$PATH
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export QUORREL_HOME=$home
# Two saved profiles, one with a space in its name, and a deleted entry: 44-byte index entries.
{
    printf 'Work'; head -c 27 /dev/zero; printf 'PW000001.QRL'; head -c 1 /dev/zero
    printf 'Web shop'; head -c 23 /dev/zero; printf 'PW000002.QRL'; head -c 1 /dev/zero
    head -c 1 /dev/zero; printf 'one'; head -c 27 /dev/zero; printf 'PW000003.QRL'; head -c 1 /dev/zero
} >"$home/PWINDEX.INS"

expect "tarvelin-gen --ra" "--random"
expect "tarvelin-gen --random " "classic system"
expect "tarvelin-gen --random=s" "system"
expect "tarvelin-gen -" "--batches --clock --count --every-kind --exclude --help --length --list-names --name --no-look-alikes --profile --random --separator --strength --version --words -h -l -n"
expect "tarvelin-gen --wo" "--words"
expect "tarvelin-gen --e" "--every-kind --exclude"
expect "tarvelin-gen -l " ""
expect "tarvelin-gen --length=" ""
expect "tarvelin-gen --exclude " ""
expect "tarvelin-gen --words --separator " ""
expect "tarvelin-gen -l 12 pass" "passwordLength= passwordMask="
expect "tarvelin-gen uniqueV" "uniqueVowels="
expect "tarvelin-gen -n 5 pass" "passwordLength= passwordMask="
expect "tarvelin-gen -- --" ""
expect "tarvelin-gen --name " 'Web\ shop Work'
expect "tarvelin-gen --name W" 'Web\ shop Work'
expect "tarvelin-gen --name We" 'Web\ shop'
expect "tarvelin-gen --clock " ""
# quorrel-gen is the same tool, completed the same way, its names read from itself.
if [ "$(complete -p quorrel-gen 2>/dev/null)" != "complete -F _tarvelin_gen quorrel-gen" ]; then
    echo "FAILED: quorrel-gen is completed as: $(complete -p quorrel-gen 2>&1)"
    failures=$((failures + 1))
fi
expect "quorrel-gen --ra" "--random"
expect "quorrel-gen --name W" 'Web\ shop Work'

# Every option of --help is offered, and nothing that --help does not list.
listed=$(tarvelin-gen --help | grep -oE '^ +(-[a-z], )?--[a-z-]+' | grep -oE -- '--[a-z-]+' | sort | tr '\n' ' ')
offered=$(complete_line "tarvelin-gen --" | tr ' ' '\n' | sort | tr '\n' ' ')
if [ "$listed" != "$offered" ]; then
    echo "FAILED: --help lists '$listed', the completion offers '$offered'"
    failures=$((failures + 1))
fi
# Every field of --help is offered.
for field in $(tarvelin-gen --help | sed -n '/^Fields:/,/^Texts/p' | grep -oE '\b[a-z]+[A-Z][A-Za-z]*\b|\bdigits\b|\bvowels\b|\bconsonants\b' | sort -u); do
    case " $(complete_line "tarvelin-gen $field") " in
    *" $field= "*) ;;
    *)
        echo "FAILED: the field $field is not offered"
        failures=$((failures + 1))
        ;;
    esac
done
[ $failures -eq 0 ] && echo "completion: all cases passed"
exit $((failures > 0))
