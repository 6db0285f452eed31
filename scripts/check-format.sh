#!/usr/bin/env bash
# check-format.sh: fails when a C++ file of the tree is not as clang-format (with the tree's
# .clang-format) would write it, and names the file.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --style=file --dry-run --Werror
