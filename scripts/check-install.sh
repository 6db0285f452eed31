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
usr/bin/quorrel-gen
usr/bin/tarvelin-gen
usr/libexec/quorrel/tarvelin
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
usr/share/man/man1/quorrel-gen.1.gz
usr/share/man/man1/tarvelin-gen.1.gz
usr/share/quorrel/tarvelin.wri
usr/share/doc/quorrel/tarvelin.wri
usr/share/doc/quorrel/LICENSE
usr/share/doc/quorrel/README.md
usr/share/bash-completion/completions/quorrel-gen
usr/share/bash-completion/completions/tarvelin-gen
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
# From the top of the manual hierarchy, where an alias page's .so request is resolved.
for page in quorrel tarvelin-gen quorrel-gen; do
  warnings=$(cd "$stage/usr/share/man" && LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man --warnings on $page.1: $warnings"
done
[ "$(cd "$stage/usr/share/man" && LC_ALL=C.UTF-8 MANWIDTH=80 man -l man1/quorrel-gen.1.gz 2>/dev/null | head -n 1)" = \
  "$(cd "$stage/usr/share/man" && LC_ALL=C.UTF-8 MANWIDTH=80 man -l man1/tarvelin-gen.1.gz 2>/dev/null | head -n 1)" ] ||
  fail "quorrel-gen(1) is not the page of tarvelin-gen"

echo "== the installed programs =="
[ "$("$stage/usr/libexec/quorrel/tarvelin" --version)" = "$("$stage/usr/bin/tarvelin-gen" --version | sed 's/^tarvelin-gen/tarvelin/')" ] ||
  fail "the two programs give different versions"
[ "$(env -i "$stage/usr/bin/tarvelin-gen" --clock 1000 | wc -l)" -eq 8 ] || fail "tarvelin-gen draws no batch"
[ "$(env -i "$stage/usr/bin/quorrel-gen" --clock 1000)" = "$(env -i "$stage/usr/bin/tarvelin-gen" --clock 1000)" ] ||
  fail "quorrel-gen does not draw as tarvelin-gen does"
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

# ---- Debian source and binary packages ----
# dpkg-buildpackage builds the source package and the binary packages, with the tests, from a
# clean copy of the tree (its tracked and new files, none that git ignores); the binary package
# holds the staged install's files, with the copyright file, the changelog and the lintian overrides added and the
# larger documents compressed, as dh_compress does. lintian checks the whole upload.
echo "== Debian packages =="
# Whatever this block installs or builds outside $work goes when the script ends.
purge=no
again=
finish() {
  if [ "$purge" = yes ]; then dpkg --purge quorrel >/dev/null 2>&1 || true; fi
  if [ -n "$again" ]; then rm -rf "$again"; fi
  rm -rf "$work"
}
trap finish EXIT
options=${DEB_BUILD_OPTIONS:-parallel=$(nproc)}
options=${options//nocheck/}
version=$(dpkg-parsechangelog -l "$top/debian/changelog" -S Version)
# copy_tree DIR: the tree's own files into DIR, with the modes that the current umask allows.
copy_tree() {
  mkdir -p "$1"
  if git -C "$top" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$top" && git ls-files -z --cached --others --exclude-standard --deduplicate |
      while IFS= read -r -d '' f; do
        if [ -e "$f" ] || [ -L "$f" ]; then printf '%s\0' "$f"; fi
      done | tar --null -T - -cf -)
  else
    (cd "$top" && tar --exclude='./build*' --exclude=./.git -cf - .)
  fi | tar -C "$1" --no-same-permissions -xf -
}
packages=$work/packages
source=$packages/quorrel-$version
copy_tree "$source"
if ! (cd "$source" && dpkg-checkbuilddeps >/dev/null 2>&1); then
  [ "$(id -u)" -eq 0 ] || fail "the build dependencies are missing: run scripts/install-deps.sh"
  DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -qq "$source" >/dev/null
fi
(cd "$source" && env LC_ALL=C.UTF-8 TZ=UTC DEB_BUILD_OPTIONS="$options" \
  dpkg-buildpackage -us -uc >"$work/build.log" 2>&1) ||
  fail "dpkg-buildpackage failed: $(tail -n 60 "$work/build.log")"
grep -E '^[0-9]+% tests passed' "$work/build.log" || fail "the package build ran no test"
sed -n '/The following tests did not run/,/^$/p' "$work/build.log"
deb=$packages/quorrel_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb
changes=${deb%.deb}.changes
basename "$deb"
dpkg-deb -I "$deb" | grep -E '^ (Package|Version|Architecture|Depends|Recommends|Suggests):'
expectedDeb=$(
  while IFS= read -r f; do
    if [[ $f == usr/share/doc/* && $f != *.gz && ! -L $stage/$f && $(stat -c %s "$stage/$f") -gt 4096 ]]; then
      echo "$f.gz"
    else
      echo "$f"
    fi
  done <<<"$expected"
  printf '%s\n' usr/share/doc/quorrel/changelog.gz usr/share/doc/quorrel/copyright \
    usr/share/lintian/overrides/quorrel
)
expectedDeb=$(sort <<<"$expectedDeb")
packaged=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | sort)
[ "$packaged" = "$expectedDeb" ] || fail "the package's files differ: $(diff <(echo "$expectedDeb") <(echo "$packaged") || true)"
# The packaged (stripped) programs still find their libraries.
dpkg-deb -x "$deb" "$work/deb"
"$work/deb/usr/bin/quorrel" --version >/dev/null || fail "the packaged program does not start"
[ "$("$work/deb/usr/bin/tarvelin-gen" --clock 1000 | wc -l)" -eq 8 ] || fail "the packaged tarvelin-gen draws no batch"
grep -rlF "$source" "$work/deb" && fail "the package names its build folder"
lintian --pedantic --display-info --fail-on error,warning "$changes" 2>&1 | grep -v '^running with root privileges'
[ "${PIPESTATUS[0]}" -eq 0 ] || fail "lintian found errors or warnings"
# ---- end of Debian source and binary packages ----

# ---- Commands and completion: what users run, and what the package asks for ----
echo "== commands, completion, relations =="
commands=$(cd "$stage/usr/bin" && find . -mindepth 1 | sed 's|^\./||' | sort | tr '\n' ' ')
[ "$commands" = "quorrel quorrel-gen tarvelin-gen " ] || fail "bin/ holds $commands, not just quorrel, quorrel-gen and tarvelin-gen"
[ "$(readlink "$stage/usr/bin/quorrel-gen")" = tarvelin-gen ] || fail "quorrel-gen is not tarvelin-gen"
completion=$stage/usr/share/bash-completion/completions/tarvelin-gen
[ -f "$completion" ] || fail "no bash completion for tarvelin-gen"
bash -n "$completion" || fail "the completion file is not valid bash"
[ "$(readlink "$stage/usr/share/bash-completion/completions/quorrel-gen")" = tarvelin-gen ] ||
  fail "quorrel-gen has not the completion of tarvelin-gen"
[ "$(env -i "$stage/usr/bin/quorrel" --version)" = "$("$stage/usr/libexec/quorrel/tarvelin" --version)" ] ||
  fail "the launcher does not pass --version on to the program"
relations=$(dpkg-deb -f "$deb" Recommends Suggests)
grep -qx 'Recommends: xdg-utils' <<<"$relations" || fail "the package does not recommend xdg-utils: $relations"
grep -qx 'Suggests: libreoffice-writer' <<<"$relations" || fail "the package does not suggest libreoffice-writer: $relations"
# ---- end of commands and completion ----

# ---- autopkgtest ----
# The package's own tests (debian/tests) on this machine, where autopkgtest installs the
# package; it is removed again afterwards unless it was installed before.
echo "== autopkgtest =="
if [ "$(id -u)" -ne 0 ]; then
  echo "autopkgtest: skipped, it installs the package and needs root"
else
  dpkg-query -W -f '${Status}' quorrel 2>/dev/null | grep -q 'install ok installed' || purge=yes
  (cd "$source" && autopkgtest --output-dir "$work/autopkgtest" "$deb" . -- null \
    >"$work/autopkgtest.log" 2>&1) || fail "autopkgtest failed: $(tail -n 60 "$work/autopkgtest.log")"
  cat "$work/autopkgtest/summary"
fi
# ---- end of autopkgtest ----

# ---- reproducible build ----
# A second build of the same tree, elsewhere, later, with another umask, time zone and locale,
# and as another user where this one is root, without the tests (nocheck), must give the same
# bytes in every .deb: the time is the changelog's (SOURCE_DATE_EPOCH), and no file holds a
# build path, a time or a user. diffoscope explains a difference.
echo "== reproducible build =="
again=$(mktemp -d)
second=$again/a/longer/path/to/quorrel-$version
(umask 077 && copy_tree "$second")
builder=()
if [ "$(id -u)" -eq 0 ] && id nobody >/dev/null 2>&1; then
  chown -R nobody: "$again"
  builder=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
fi
(cd "$second" && umask 077 && "${builder[@]}" env HOME="$again" LC_ALL=C TZ=Etc/GMT-14 \
  DEB_BUILD_OPTIONS="nocheck $options" dpkg-buildpackage -us -uc -b >"$work/again.log" 2>&1) ||
  fail "the second dpkg-buildpackage failed: $(tail -n 60 "$work/again.log")"
debs=$(cd "$packages" && ls ./*.deb)
[ "$debs" = "$(cd "$(dirname "$second")" && ls ./*.deb)" ] || fail "the second build made other packages"
for d in $debs; do
  if ! cmp "$packages/$d" "$(dirname "$second")/$d"; then
    diffoscope --text - "$packages/$d" "$(dirname "$second")/$d" | head -n 200 || true
    fail "$d differs between two builds"
  fi
  echo "$(basename "$d"): the same bytes"
done
# ---- end of reproducible build ----
echo "check-install: all good"
