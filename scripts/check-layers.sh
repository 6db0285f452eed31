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
while IFS= read -r -d '' file; do
  from=${file%%/*}
  [ -n "${allowed[$from]+x}" ] || continue
  while IFS=: read -r line target; do
    to=${target%%/*}
    [ "$to" = "$from" ] && continue
    [ -n "${rank[$to]+x}" ] || continue
    case " ${allowed[$from]} " in
      *" $to "*) ;;
      *) echo "$file:$line: $from may not include $target"; failed=1 ;;
    esac
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
           sed 's/^\([0-9]*\):.*"\([^"]*\)".*/\1:\2/')
done < <(if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
           git ls-files -z -- '*.cpp' '*.h'
         else
           find . -type f \( -name '*.cpp' -o -name '*.h' \) -printf '%P\0'
         fi)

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
  declare -A defined_in=()
  mapfile -t libraries < <(find "$1/lib" -maxdepth 1 \( -name 'lib*.a' -o -name 'lib*.so' \) | sort)
  for a in "${libraries[@]}"; do
    layer=$(layer_of "$a") || continue
    while read -r sym; do
      defined_in[$sym]=$layer
    done < <(symbols "$a" --defined-only | awk 'NF==3 && $3 != "" {print $3}')
  done
  for a in "${libraries[@]}"; do
    layer=$(layer_of "$a") || continue
    while read -r sym; do
      owner=${defined_in[$sym]:-}
      if [ -n "$owner" ] && [ "${rank[$owner]}" -gt "${rank[$layer]}" ]; then
        echo "$(basename "$a"): needs $(c++filt "$sym") of $owner, a layer above $layer"
        failed=1
      fi
    done < <(symbols "$a" --undefined-only | awk 'NF>=1 {print $NF}' | sort -u)
  done
fi
[ "$failed" -eq 0 ] && echo "layers: every include and library follows the layers"
exit "$failed"
