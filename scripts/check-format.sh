#!/usr/bin/env bash
# Checks that the C++ sources follow .clang-format; prints the files that do
# not and fails. Fix them with: clang-format -i <file>...
#
# Usage: scripts/check-format.sh [file...]   (default: src/ tools/ tests/ bench/ fuzz/)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -eq 0 ]; then
  mapfile -t files < <(git ls-files -co --exclude-standard -- src tools tests bench fuzz |
                       grep -E '\.(cpp|h|c)$' | grep -v '^fuzz/corpus/')
else
  files=("$@")
fi
if [ ${#files[@]} -eq 0 ]; then
  echo "no source files found (is this a git checkout with git installed?)" >&2
  exit 1
fi
bad=()
for f in "${files[@]}"; do
  clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if [ ${#bad[@]} -ne 0 ]; then
  printf 'not formatted: %s\n' "${bad[@]}"
  exit 1
fi
echo "formatting checked: ${#files[@]} files"
