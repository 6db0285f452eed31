#!/usr/bin/env bash
# check-dead-code.sh BUILD_DIR: builds what ships (tarvelin, tarvelin-gen, libplatform.so and
# librecvault.so) into BUILD_DIR with every function in a section of its own, links each of them
# so that the linker drops and names the sections that nothing reaches and maps what it took in,
# and fails on every function of the product's own sources that none of the four keeps (a
# function of an object that no link takes in counts so too). The one exception is a hook that
# tests drive: it lives in a file named for test hooks (*test_hook.cpp, *test_hooks.cpp).
# It also fails on every symbol that libplatform.so exports (platform/exports.map) and that
# neither program nor librecvault.so needs, but for the test hooks and the members of the
# classes that tests stand in for.
#
# The build is unoptimised, so that every call in the source is a call in the object: no function
# looks unused because its only callers took it inline.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -ne 1 ]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
dir=$1
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 \
  -DCMAKE_C_FLAGS_DEBUG=-O0 -DQUORREL_DEAD_CODE_CHECK=ON -DQUORREL_TESTS=OFF \
  -DQUORREL_BENCH=OFF -DQUORREL_WERROR=ON >/dev/null
shipped=(platform recvault tarvelin-gen tarvelin)
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))
# build LOG TARGET...: builds, its output in LOG; on failure shows it and says where a newly
# called function of libplatform.so is to be exported.
build() {
  local log=$1; shift
  cmake --build "$dir" --parallel "$jobs" --target "$@" >"$log" 2>&1 && return 0
  grep -v "removing unused section" "$log"
  if grep -q "undefined reference to" "$log"; then
    echo "dead code: a function of libplatform.so that is called now must be named in platform/exports.map" >&2
  fi
  exit 1
}
build "$dir/dead-code/build.log" "${shipped[@]}"
# Links each binary again, one at a time, so that the linker's list of what it dropped is its own.
rm -f "$dir/bin/libplatform.so" "$dir/bin/librecvault.so" "$dir/bin/tarvelin-gen" "$dir/bin/tarvelin"
for target in "${shipped[@]}"; do
  build "$dir/dead-code/$target.gc" "$target"
done

python3 - "$dir" "${shipped[@]}" <<'EOF'
import os
import re
import subprocess
import sys

build, targets = sys.argv[1], sys.argv[2:]
os.chdir(build)
outputs = {"platform": "bin/libplatform.so", "recvault": "bin/librecvault.so",
           "tarvelin-gen": "bin/tarvelin-gen", "tarvelin": "bin/tarvelin"}

# Hooks that tests drive live in files named for them.
def is_test_hook(obj):
    return re.search(r"test_hooks?\.cpp\.o\)?$", obj) is not None

# Code of the compiler's and the toolkit's headers, instantiated in the product's objects.
FOREIGN = re.compile(r"^(std::|__gnu_cxx::|__cxxabiv1::|Q[A-Z]|Qt[A-Z]|qt_|q[A-Z]|operator new|"
                     r"operator delete|_GLOBAL__|__static_initialization|__tcf_|__gthread|void std::|"
                     r"[^(]*\bstd::[a-z_]+<)")

def product_file(path):
    """An object or archive of the build (the shared libraries count as the links of their own)."""
    return (not path.startswith("/") and "_autogen" not in path
            and (path.endswith(".o") or path.endswith(".a")))

def read_map(path):
    """The product objects and archives a link read, and the archive members it took in."""
    loads, members = [], set()
    section = None
    with open(path) as f:
        for line in f:
            if line.startswith("Archive member included"):
                section = "members"
                continue
            if section == "members":
                if re.match(r"^(Allocating common|Discarded input|Memory Configuration|As-needed)", line):
                    section = None
                elif line and not line[0].isspace() and "(" in line:
                    members.add(line.split()[0])
            if line.startswith("LOAD "):
                loads.append(line[5:].strip())
    return [p for p in loads if product_file(p)], members

def read_gc(path):
    dropped = set()
    pattern = re.compile(r"removing unused section '\.text\.([^']+)' in file '([^']+)'")
    with open(path) as f:
        for line in f:
            m = pattern.search(line)
            if m:
                dropped.add((m.group(2), m.group(1)))
    return dropped

def text_symbols(path):
    """(object, symbol, kind) of every function that an object or each member of an archive defines."""
    out = subprocess.run(["nm", "-A", "--defined-only", path], capture_output=True, text=True,
                         check=True).stdout
    result = []
    for line in out.splitlines():
        fields = line.rsplit(" ", 2)
        if len(fields) != 3 or fields[1] not in ("T", "t", "W"):
            continue
        where = fields[0].rsplit(":", 1)[0] if path.endswith(".a") else path
        if path.endswith(".a"):
            archive, member = where.split(":", 1)
            where = f"{archive}({member})"
        result.append((where, fields[2], fields[1]))
    return result

def demangle(names):
    names = list(names)
    if not names:
        return {}
    out = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True,
                         check=True).stdout.splitlines()
    return dict(zip(names, out))

symbols = {}  # key -> (object, symbol); a global symbol is one key however many objects hold it
alive = set()
for target in targets:
    loads, members = read_map(f"dead-code/{target}.map")
    dropped = read_gc(f"dead-code/{target}.gc")
    dropped_names = {name for _, name in dropped}
    for path in loads:
        for obj, name, kind in text_symbols(path):
            key = (obj, name) if kind == "t" else name
            symbols.setdefault(key, (obj, name))
            loaded = obj == path or obj in members
            if not loaded:
                continue
            if kind == "t":
                if (obj, name) not in dropped:
                    alive.add(key)
            elif name not in dropped_names:
                alive.add(key)

dead = [(obj, name) for key, (obj, name) in symbols.items()
        if key not in alive and not is_test_hook(obj)]
names = demangle(name for _, name in dead)
dead = sorted({(obj, names[name]) for obj, name in dead if not FOREIGN.match(names[name])})

# What libplatform.so exports for no one. Tests may stand in for the classes of its seams, whose
# members and type data it exports for them.
SEAMS = ("platform::FileLayer",)

def dynamic(path, which):
    out = subprocess.run(["nm", "-D", which, path], capture_output=True, text=True,
                         check=True).stdout
    return {line.split()[-1] for line in out.splitlines() if line.strip()}

def seam_part(name):
    return any(name.startswith(f"{seam}::") or name.endswith(f" for {seam}") for seam in SEAMS)

exported = dynamic(outputs["platform"], "--defined-only")
needed = set()
for target in ("recvault", "tarvelin-gen", "tarvelin"):
    needed |= dynamic(outputs[target], "--undefined-only")
hook_names = set()
for root, _, files in os.walk("platform/CMakeFiles/platform.dir"):
    for f in files:
        if f.endswith(".o") and is_test_hook(f):
            hook_names |= {name for _, name, kind in text_symbols(os.path.join(root, f))
                           if kind != "t"}
# Exports whose first callers are still on their way: the secret memory of
# platform/secret_memory.h, which the batches of both programs are about to keep their passwords
# in. Each is named while it waits, and the check says when one is no longer waited for.
AWAITED = ("platform::SecretText::", "platform::secretPagesLocked(")

def awaited(name):
    return name.startswith(AWAITED)

unused_names = demangle(exported - needed - hook_names)
unused = sorted(n for n in unused_names.values() if not seam_part(n) and not awaited(n))
waiting = sorted({n.split("(")[0] for n in unused_names.values() if awaited(n)})
arrived = sorted(p for p in AWAITED if not any(n.startswith(p) for n in unused_names.values()))
for prefix in arrived:
    print(f"dead code: note: {prefix.rstrip('(:')} is no longer waited for; take it off AWAITED")
if waiting:
    print(f"dead code: note: {len(waiting)} exports wait for their first callers: " + ", ".join(waiting))

failed = False
if dead:
    failed = True
    print(f"dead code: {len(dead)} functions that nothing shipped keeps:")
    for obj, name in dead:
        print(f"  {name}    [{obj}]")
if unused:
    failed = True
    print(f"dead code: libplatform.so exports {len(unused)} symbols that no program nor librecvault.so needs:")
    for name in unused:
        print(f"  {name}")
if not failed:
    print("dead code: every function of what ships is used, and libplatform.so exports only what its"
          " users need" + (" and what waits for them" if waiting else ""))
sys.exit(1 if failed else 0)
EOF
