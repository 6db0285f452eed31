#!/usr/bin/env bash
# check-layers.sh [--tree DIR] [BUILD_DIR]: holds every #include of the tree to the layers. A folder may
# include itself and the folders its row names; tools, bench and tests may include anything.
# Inside generator/ the same holds for its layers, one subfolder each, and no file of generator/
# includes another in a loop. With a build folder, also checks that no library of a layer, static
# (BUILD_DIR/lib) or shared (BUILD_DIR/bin), needs a symbol that only a library of a layer above
# it defines. Names the file and line of every breach; exit 1 then.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = "--tree" ]; then
  top=$(cd "$2" && pwd)
  shift 2
fi
cd "$top"

declare -A allowed=(
  [platform]=""
  [recvault]="platform"
  [resources]="platform"
  [shell]="platform resources"
  [generator]="shell resources platform"
  [options]="generator shell resources platform"
  [profiles]="options generator recvault shell resources platform"
  [app]="profiles options generator recvault shell resources platform"
)
# The layers inside generator/, one subfolder each (docs/architecture.md).
declare -A generator_allowed=(
  [rules]=""
  [engines]="rules"
  [batch]="engines rules"
  [panel]="batch engines rules"
  [strength]="engines rules"
)
# A layer's rank: a library may use the symbols of a lower rank only.
declare -A rank=([platform]=0 [recvault]=1 [resources]=1 [shell]=2 [generator]=3 [options]=4
                 [profiles]=5 [app]=6)

failed=0
# The files of the layers, in the order git (or find) lists them; one grep reads them all.
files=()
while IFS= read -r -d '' file; do
  [ -n "${allowed[${file%%/*}]+x}" ] && files+=("$file")
done < <(if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
           git ls-files -z -- '*.cpp' '*.h'
         else
           find . -type f \( -name '*.cpp' -o -name '*.h' \) -printf '%P\0'
         fi)
if [ ${#files[@]} -gt 0 ]; then
  while IFS=: read -r file line target; do
    from=${file%%/*}
    to=${target%%/*}
    [ "$to" = "$from" ] && continue
    [ -n "${rank[$to]+x}" ] || continue
    case " ${allowed[$from]} " in
      *" $to "*) ;;
      *) echo "$file:$line: $from may not include $target"; failed=1 ;;
    esac
  done < <(grep -nH '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' -- "${files[@]}" |
           sed 's/^\([^:]*\):\([0-9]*\):.*"\([^"]*\)".*/\1:\2:\3/')
fi

# Inside generator/: every file in a layer's subfolder, each include of the generator to its own
# layer or one its row names, and no loop among the files, a header and its source counted as one.
generator_files=()
for file in "${files[@]}"; do
  [ "${file%%/*}" = generator ] && generator_files+=("$file")
done
if [ ${#generator_files[@]} -gt 0 ]; then
  for file in "${generator_files[@]}"; do
    inner=${file#generator/}
    if [ "$inner" = "${inner#*/}" ] || [ -z "${generator_allowed[${inner%%/*}]+x}" ]; then
      echo "$file: lies in no layer of generator (${!generator_allowed[*]})"
      failed=1
    fi
  done
  lines=$(
    grep -nH '^[[:space:]]*#[[:space:]]*include[[:space:]]*"generator/' -- "${generator_files[@]}" |
      sed 's/^\([^:]*\):\([0-9]*\):.*"\([^"]*\)".*/\1:\2:\3/' |
      while IFS=: read -r file line target; do
        from=${file#generator/}; from=${from%%/*}
        to=${target#generator/}; to=${to%%/*}
        if [ "$to" != "$from" ]; then
          case " ${generator_allowed[$from]-} " in
            *" $to "*) ;;
            *) echo "breach $file:$line: generator/$from may not include $target" ;;
          esac
        fi
        # A header and its source are one unit: the edge runs between their names.
        if [ "${file%.*}" != "${target%.*}" ]; then
          echo "edge ${file%.*} ${target%.*}"
        fi
      done || true
  )
  if grep -q '^breach ' <<<"$lines"; then
    sed -n 's/^breach //p' <<<"$lines"
    failed=1
  fi
  # tsort names the files of every loop it meets.
  loops=$(sed -n 's/^edge //p' <<<"$lines" | tsort 2>&1 >/dev/null || true)
  if [ -n "$loops" ]; then
    echo "generator: its files include each other in a loop:"
    sed -n 's/^tsort: //p' <<<"$loops" | grep -v 'input contains a loop' | sed 's/^/  /'
    failed=1
  fi
fi

# Each library of the build belongs to the layer its name begins with.
layer_of() {
  local name
  name=$(basename "$1"); name=${name#lib}; name=${name%%.*}; name=${name%%_*}
  [ "$name" = "app" ] || [ -n "${rank[$name]+x}" ] || return 1
  echo "$name"
}
symbols() {
  case $1 in
    *.so) nm -D "$2" "$1" 2>/dev/null ;;
    *) nm -g "$2" "$1" 2>/dev/null ;;
  esac
}
if [ $# -ge 1 ]; then
  # Static libraries are archived into lib/, shared ones written beside the programs in bin/.
  mapfile -t libraries < <(find "$1/lib" "$1/bin" -maxdepth 1 \( -name 'lib*.a' -o -name 'lib*.so' \) \
                             2>/dev/null | sort)
  if [ ${#libraries[@]} -eq 0 ]; then
    echo "check-layers: no libraries in $1/lib or $1/bin; build first" >&2
    failed=1
  fi
  ranks=""
  for layer in "${!rank[@]}"; do
    ranks+="$layer=${rank[$layer]} "
  done
  # D lines name what a library defines, U lines what it needs; a symbol belongs to the last
  # library (in name order) that defines it.
  breaches=$(
    for a in "${libraries[@]}"; do
      layer=$(layer_of "$a") || continue
      symbols "$a" --defined-only | awk -v l="$layer" 'NF==3 && $3 != "" {print "D", l, $3}'
      symbols "$a" --undefined-only | awk 'NF>=1 {print $NF}' | sort -u |
        awk -v l="$layer" -v n="$(basename "$a")" '{print "U", l, $1, n}'
    done | awk -v ranks="$ranks" '
      BEGIN { c = split(ranks, r, " "); for (i = 1; i <= c; i++) { split(r[i], kv, "="); rank[kv[1]] = kv[2] } }
      $1 == "D" { owner[$3] = $2; next }
      { needs[++n] = $0 }
      END {
        for (i = 1; i <= n; i++) {
          split(needs[i], f, " ")
          o = owner[f[3]]
          if (o != "" && rank[o] + 0 > rank[f[2]] + 0)
            print f[4] ": needs " f[3] " of " o ", a layer above " f[2]
        }
      }' | c++filt
  )
  if [ -n "$breaches" ]; then
    echo "$breaches"
    failed=1
  fi
fi
[ "$failed" -eq 0 ] && echo "layers: every include and library follows the layers"
exit "$failed"
