#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for a
# fixed time from its committed corpus (fuzz/corpus/<target>/), copied to a
# temporary directory so that the run does not grow the repository. A crash
# leaves its input in build-fuzz/artifacts/ and fails the script; turn it
# into a table case of the matching test in tests/.
#
# Usage: scripts/fuzz.sh [seconds-per-target] [build-dir]   (default 60, build-fuzz)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=$(realpath -m "${2:-$root/build-fuzz}")
targets=(compare_fuzzer street_tsv_fuzzer atlas_pages_fuzzer address_fuzzer)

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DVELLARIN_BUILD_FUZZERS=ON -DVELLARIN_BUILD_GUI=OFF -DBUILD_TESTING=OFF \
  -DVELLARIN_BUILD_BENCH=OFF -DVELLARIN_WERROR="${VELLARIN_WERROR:-OFF}" >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$build/artifacts"
failed=()
for t in "${targets[@]}"; do
  cp -r "$root/fuzz/corpus/$t" "$work/$t"
  if [ "$t" = address_fuzzer ]; then
    # The address reader's corpus is also every line of the table of
    # address lines, in the index's code page as the reader takes them.
    tail -n +2 "$root/tests/core/address_lines.tsv" | cut -f1 | iconv -f UTF-8 -t CP1252 |
      split -l 1 -a 3 - "$work/$t/line-"
    for f in "$work/$t"/line-*; do printf '%s' "$(cat "$f")" >"$f"; done
  fi
  echo "== $t for ${seconds}s"
  if "$build/fuzz/$t" -max_total_time="$seconds" -print_final_stats=1 \
       -artifact_prefix="$build/artifacts/$t-" "$work/$t" >"$build/$t.log" 2>&1; then
    grep -E "^stat::(number_of_executed_units|peak_rss_mb)|^#[0-9]+.*DONE" "$build/$t.log" | sed 's/^/   /'
    echo "   corpus grew from $(ls "$root/fuzz/corpus/$t" | wc -l) to $(ls "$work/$t" | wc -l) inputs; no crash"
  else
    tail -40 "$build/$t.log"
    echo "   FAILED: input saved under $build/artifacts/"
    failed+=("$t")
  fi
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzzing found problems in: ${failed[*]}"
  exit 1
fi
