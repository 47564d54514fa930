#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the program and its
# build tools, and for the program's own code (src/) also those of
# src/.clang-tidy, the cognitive complexity limit; any finding fails the run.
#
# Usage: scripts/tidy.sh [build-dir]     (default: build-tidy)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build-tidy}")
cmake -S "$root" -B "$build" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DBUILD_TESTING=OFF \
  -DVELLARIN_BUILD_BENCH=OFF -DVELLARIN_WERROR="${VELLARIN_WERROR:-OFF}" >/dev/null
# The generated sources (street index, picture bytes) must exist to be parsed.
cmake --build "$build" -j"$(nproc)" --target vellarin >/dev/null
cd "$root"
# The files this build compiles: another platform's (src/lookup/windows/, say)
# have no compile command here.
mapfile -t files < <(git ls-files -- 'src/*.cpp' 'tools/*.cpp' | python3 -c '
import json, os, sys
compiled = {os.path.realpath(os.path.join(e["directory"], e["file"])) for e in json.load(open(sys.argv[1]))}
for line in sys.stdin:
    if os.path.realpath(line.strip()) in compiled:
        print(line.strip())' "$build/compile_commands.json")
if [ ${#files[@]} -eq 0 ]; then
  echo "no source files found (is this a git checkout with git installed?)" >&2
  exit 1
fi
clang-tidy -p "$build" --quiet "${files[@]}" 2> >(grep -v "warnings generated" >&2)
echo "clang-tidy clean: ${#files[@]} files"
