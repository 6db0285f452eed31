#!/usr/bin/env bash
# check-layers.sh [--tree DIR] [BUILD_DIR]: holds every #include of the tree to the layers. A folder may
# include itself and the folders its row names; tools, bench and tests may include anything.
# With a build folder, also checks that no static library of a layer needs a symbol that only
# a library of a layer above it defines. Names the file and line of every breach; exit 1 then.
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
  mapfile -t libraries < <(find "$1/lib" -maxdepth 1 \( -name 'lib*.a' -o -name 'lib*.so' \) | sort)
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
