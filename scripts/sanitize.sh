#!/usr/bin/env bash
# Builds the unit tests and the window stress test with AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer (clang) in build-sanitize/ and
# runs them, the window ones under Xvfb. Any report fails the run; the only
# leak reports let through are the toolkit libraries' own one-time
# allocations listed in tests/support/lsan.supp. Then the output tests (the writer's
# unit test and the program's output test) with ThreadSanitizer, in
# build-tsan/; tests/support/tsan.supp lets through only the C library calls of the
# toolkit's own threads.
#
# Usage: scripts/sanitize.sh [build-dir [tsan-build-dir]]
#        (default: build-sanitize build-tsan)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build-sanitize}")
tsan_build=$(realpath -m "${2:-$root/build-tsan}")
flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"

# configure <build-dir> <compile flags> <link flags>: a clang build of the
# tests with the sanitizers the flags name.
configure() {
  cmake -S "$root" -B "$1" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS="$2" -DCMAKE_CXX_FLAGS="$2" -DCMAKE_EXE_LINKER_FLAGS="$3" \
    -DBUILD_TESTING=ON -DVELLARIN_BUILD_BENCH=OFF -DVELLARIN_WERROR="${VELLARIN_WERROR:-OFF}" >/dev/null
}

configure "$build" "$flags" "-fsanitize=address,undefined"

unit_tests=(match_test strnicmp_test core_text_test query_whitespace_test row_pick_test street_tables_test
  street_index_test streets_tsv_converter_test embed_ppm_test atlas_pages_test address_reader_test crossing_test
  no_match_test lookup_units_test lookup_test lookup_pages_test lookup_address_test line_writer_test)
window_tests=(window_test search_run_test keyboard_test street_count_test no_match_window_test
  address_window_test window_stress_test)
cmake --build "$build" -j"$(nproc)" --target "${unit_tests[@]}" "${window_tests[@]}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$root/tests/support/lsan.supp:print_suppressions=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# No accessibility bridge: under Xvfb there is no screen reader, and the
# bridge's D-Bus connection, opened once at start-up, is never freed.
export NO_AT_BRIDGE=1

failed=()
run() {  # run <name> <command...>: the test passes and no sanitizer wrote a report
  local name=$1 log="$build/sanitize-$1.log"
  shift
  echo "== $name"
  if "$@" >"$log" 2>&1 &&
    ! grep -qE "^(==[0-9]+==ERROR|SUMMARY: (Address|Leak|UndefinedBehavior)Sanitizer)|runtime error:|ThreadSanitizer" "$log"; then
    grep -E "^Suppressions used:" -A40 "$log" | sed -n '/^Suppressions used:/,/^$/p' | head -20 || true
    echo "   passed, nothing reported"
  else
    tail -60 "$log"
    echo "   FAILED (log: $log)"
    failed+=("$name")
  fi
}

for t in "${unit_tests[@]}"; do
  run "$t" "$build/tests/$t"
done
display="$build/test-display"
"$root/tests/support/test_display.sh" start "$display" >/dev/null
trap '"$root/tests/support/test_display.sh" stop "$display"' EXIT
for t in "${window_tests[@]}"; do
  run "$t" "$root/tests/support/test_display.sh" run "$display" "$build/tests/$t"
done

# The output under ThreadSanitizer: the writer thread against the window's
# thread, in the unit test and in the real program with real pipes, through
# every fault the output test makes (standard error full or shared, a
# non-blocking or slow reader, a write cut short, a close while reading).
tsan_flags="-fsanitize=thread -fno-omit-frame-pointer"
configure "$tsan_build" "$tsan_flags" "-fsanitize=thread"
cmake --build "$tsan_build" -j"$(nproc)" --target line_writer_test vellarin send_close wm_ping expected_lines fd_tool
export TSAN_OPTIONS="suppressions=$root/tests/support/tsan.supp"
build=$tsan_build
run line_writer_test-tsan "$tsan_build/tests/line_writer_test"
run program_output-tsan "$root/tests/support/test_display.sh" run "$display" "$root/tests/window/program_output_test.sh" \
  "$tsan_build/src/window/vellarin" "$tsan_build/tests/send_close" "$tsan_build/tests/wm_ping" \
  "$tsan_build/tests/expected_lines" "$tsan_build/tests/fd_tool"

if [ ${#failed[@]} -ne 0 ]; then
  echo "sanitizer run failed: ${failed[*]}"
  exit 1
fi
echo "sanitizer run clean: ${unit_tests[*]} ${window_tests[*]}; with ThreadSanitizer: line_writer_test program_output"
