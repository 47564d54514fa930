#!/usr/bin/env bash
# Checks that every commit subject since the rule began (commit 3522468; the
# history before it is left as it was written) is at most 72 characters, so
# that `git log --oneline` and a terminal show each whole. Prints the ones
# that are longer and fails.
#
# Usage: scripts/check-commit-subjects.sh [first-commit-to-leave-out]
set -euo pipefail
cd "$(dirname "$0")/.."
base=${1:-3522468}
if ! git rev-parse -q --verify "$base^{commit}" >/dev/null; then
  echo "check-commit-subjects: commit $base is not in this clone (a shallow one?); fetch the history first" >&2
  exit 1
fi
long=$(git log --format='%h %s' "$base..HEAD" | awk '{ subject = substr($0, index($0, " ") + 1) }
  length(subject) > 72 { print length(subject) " characters: " $0 }')
if [ -n "$long" ]; then
  printf 'commit subjects longer than 72 characters:\n%s\n' "$long" >&2
  exit 1
fi
echo "every commit subject since $base is at most 72 characters"
