#!/usr/bin/env bash
# Installs the build in BUILD_DIR (default build/) into a staging folder as a Debian system
# would (prefix /usr), checks that it holds exactly the installed files and that they
# validate, starts the installed launcher with a fresh HOME on the offscreen platform, then
# makes the Debian package and has lintian check it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage=$work/stage
fail() {
  echo "check-install: $*" >&2
  exit 1
}

echo "== staged install =="
DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
libdir=$(find "$stage/usr/lib" -name libplatform.so -printf '%h\n' | sed "s|^$stage/||")
expected=$(sort <<EOF2
usr/bin/quorrel
usr/bin/tarvelin
usr/bin/tarvelin-gen
$libdir/libplatform.so
$libdir/librecvault.so
usr/share/applications/org.quorrel.Quorrel.desktop
usr/share/metainfo/org.quorrel.Quorrel.metainfo.xml
usr/share/icons/hicolor/16x16/apps/quorrel.png
usr/share/icons/hicolor/32x32/apps/quorrel.png
usr/share/icons/hicolor/48x48/apps/quorrel.png
usr/share/icons/hicolor/64x64/apps/quorrel.png
usr/share/icons/hicolor/128x128/apps/quorrel.png
usr/share/icons/hicolor/256x256/apps/quorrel.png
usr/share/man/man1/quorrel.1.gz
usr/share/man/man1/tarvelin.1.gz
usr/share/man/man1/tarvelin-gen.1.gz
usr/share/quorrel/tarvelin.wri
usr/share/doc/quorrel/tarvelin.wri
usr/share/doc/quorrel/LICENSE
usr/share/doc/quorrel/README.md
EOF2
)
actual=$(cd "$stage" && find . ! -type d | sed 's|^\./||' | sort)
[ "$actual" = "$expected" ] || fail "the installed files differ: $(diff <(echo "$expected") <(echo "$actual") || true)"
case "$libdir" in
  usr/lib/quorrel | usr/lib/*-*/quorrel) ;;
  *) fail "the private libraries are in $libdir" ;;
esac

echo "== desktop entry, AppStream data, manual pages =="
desktop-file-validate "$stage/usr/share/applications/org.quorrel.Quorrel.desktop"
appstreamcli validate --no-net "$stage/usr/share/metainfo/org.quorrel.Quorrel.metainfo.xml"
for page in quorrel tarvelin tarvelin-gen; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$stage/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man --warnings on $page.1: $warnings"
done

echo "== the installed programs =="
[ "$("$stage/usr/bin/tarvelin" --version)" = "$("$stage/usr/bin/tarvelin-gen" --version | sed 's/^tarvelin-gen/tarvelin/')" ] ||
  fail "the two programs give different versions"
[ "$(env -i "$stage/usr/bin/tarvelin-gen" --clock 1000 | wc -l)" -eq 8 ] || fail "tarvelin-gen draws no batch"
home=$work/home
runtime=$work/runtime
mkdir -m 0700 "$home" "$runtime"
env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=offscreen \
  QUORREL_EXIT_AFTER_FIRST_PAINT=1 "$stage/usr/bin/quorrel" >"$work/out" 2>&1 ||
  fail "the launcher failed: $(cat "$work/out")"
grep -qx first-paint "$work/out" || fail "the program painted no main window"
folder=$home/.local/share/quorrel
[ "$(stat -c %a "$folder")" = 700 ] || fail "$folder is not private"
cmp -s "$folder/tarvelin.wri" "$stage/usr/share/quorrel/tarvelin.wri" || fail "no manual in $folder"
[ -f "$folder/PWINDEX.INS" ] || fail "no profile index in $folder"
[ "$(cd "$home" && find . -mindepth 1 -maxdepth 1)" = "./.local" ] || fail "the launcher wrote into the home folder"

# ---- hardening of the installed programs and libraries ----
# Each ELF file has a stack protector, read-only relocations and immediate binding, and the
# programs call the checked (fortified) string and memory functions. A library may have none:
# the compiler checks only the calls whose buffer sizes it knows (librecvault's copies are of
# sizes that its callers give). The package's build flags give the same to the packaged files,
# which lintian checks.
echo "== hardening =="
hardened() {
  local file=$1 imports
  imports=$(nm -D --undefined-only "$file")
  grep -q '__stack_chk_fail' <<<"$imports" || fail "$file has no stack protector"
  readelf -lW "$file" | grep -q GNU_RELRO || fail "$file has no read-only relocations"
  readelf -dW "$file" | grep -q 'BIND_NOW\|FLAGS.*NOW' || fail "$file is not bound at once"
  case "$file" in
    */bin/* | */libexec/*) grep -Eq '__[a-z0-9_]+_chk@' <<<"$imports" || fail "$file calls no checked function" ;;
  esac
}
while IFS= read -r -d '' file; do
  if readelf -h "$file" >/dev/null 2>&1; then hardened "$file"; fi
done < <(find "$stage" -type f -print0)
# ---- end of hardening ----

echo "== Debian package =="
rm -f "$build"/quorrel_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/quorrel_*.deb)
basename "$deb"
dpkg-deb -I "$deb" | grep -E '^ (Package|Version|Architecture|Depends):'
packaged=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | sort)
expectedDeb=$(printf '%s\nusr/share/doc/quorrel/changelog.gz\nusr/share/doc/quorrel/copyright\n' "$expected" | sort)
[ "$packaged" = "$expectedDeb" ] || fail "the package's files differ: $(diff <(echo "$expectedDeb") <(echo "$packaged") || true)"
# The packaged (stripped) programs still find their libraries.
dpkg-deb -x "$deb" "$work/deb"
"$work/deb/usr/bin/tarvelin" --version >/dev/null || fail "the packaged program does not start"
[ "$("$work/deb/usr/bin/tarvelin-gen" --clock 1000 | wc -l)" -eq 8 ] || fail "the packaged tarvelin-gen draws no batch"
lintian --fail-on error,warning "$deb"
echo "check-install: all good"
