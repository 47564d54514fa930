#!/usr/bin/env bash
# Builds the benchmarks if needed, runs them all and prints a Markdown table
# of the figures. The window figures run under Xvfb.
#
# Usage: bench/run_all.sh [build-dir]     (default: build-bench)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build-bench}")

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DVELLARIN_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target scan_bench suggest_bench window_bench startup_bench \
  startup_probe_vellarin startup_probe_layout startup_probe_minimal window_stress_test vellarin-lookup process_bench batch_bench max_rss \
  address_bench >/dev/null

tmp=$(mktemp -d)
"$root/tests/support/test_display.sh" start "$tmp/display" >/dev/null
trap '"$root/tests/support/test_display.sh" stop "$tmp/display"; rm -rf "$tmp"' EXIT
xvfb() { "$root/tests/support/test_display.sh" run "$tmp/display" "$@"; }

# Five repetitions of a Google Benchmark program, their aggregates as CSV:
# medians_of_5 <program> [benchmark options]
medians_of_5() {
  "$build/bench/$1" "${@:2}" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_format=csv 2>/dev/null
}
echo "running the scan benchmark..." >&2
medians_of_5 scan_bench >"$tmp/scan.csv"
echo "running the near-miss benchmark..." >&2
# Two runs: the CSV report wants the same counters in every row, and the
# near misses count names offered where the accounts count names hidden.
medians_of_5 suggest_bench --benchmark_filter='BM_Suggest[^i]' >"$tmp/suggest.csv"
medians_of_5 suggest_bench --benchmark_filter='BM_SuggestionIndexBuild' >"$tmp/suggest-build.csv"
medians_of_5 suggest_bench --benchmark_filter='BM_Explain' >"$tmp/explain.csv"
# The load average before each benchmark goes into its rows: the machine's
# other work shows in the figures.
echo "running the window benchmark..." >&2
window_load=$(cut -d' ' -f1-3 /proc/loadavg)
xvfb "$build/bench/window_bench" 30 2>"$tmp/window.txt" >/dev/null
echo "running the start-up benchmark..." >&2
# The three probes take turns in one run, so that they see the same load.
startup_load=$(cut -d' ' -f1-3 /proc/loadavg)
xvfb "$build/bench/startup_bench" -n 30 "$build/bench/startup_probe_vellarin" "$build/bench/startup_probe_layout" \
  "$build/bench/startup_probe_minimal" >"$tmp/startup.txt"
echo "running vellarin-lookup against grep and cat..." >&2
process_load=$(cut -d' ' -f1-3 /proc/loadavg)
lookup="$build/src/lookup/vellarin-lookup"
streets_tsv="$root/data/streets.tsv"
# cat of a file holding the very bytes the whole-index look-up writes: the
# floor for a process that starts and writes them.
LC_ALL=C.UTF-8 "$lookup" -f tsv >"$tmp/lookup-all.tsv"
LC_ALL=C.UTF-8 "$build/bench/process_bench" 150 \
  "$lookup" -f tsv HIGH ::: grep -i '^HIGH' "$streets_tsv" ::: \
  "$lookup" -f tsv ::: grep -c '' "$streets_tsv" ::: cat "$tmp/lookup-all.tsv" ::: \
  "$lookup" --count >"$tmp/process.txt"
echo "running vellarin-lookup --file against one scan per name..." >&2
batch_load=$(cut -d' ' -f1-3 /proc/loadavg)
# A Google Benchmark program's JSON report as one line per benchmark: its
# name, then its figures as key=value. figure_lines <report.json>
figure_lines() {
  python3 - "$1" <<'PYTHON'
import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    figures = " ".join(f"{k}={v:g}" for k, v in b.items() if isinstance(v, (int, float)))
    print(b["name"].split("/")[0], figures)
PYTHON
}
"$build/bench/batch_bench" --benchmark_format=json >"$tmp/batch.json" 2>/dev/null
figure_lines "$tmp/batch.json" >"$tmp/batch.txt"
echo "running the address benchmark..." >&2
address_load=$(cut -d' ' -f1-3 /proc/loadavg)
"$build/bench/address_bench" --benchmark_format=json >"$tmp/address.json" 2>/dev/null
figure_lines "$tmp/address.json" >"$tmp/address.txt"
echo "running the memory check (window_stress_test)..." >&2
xvfb "$build/tests/window_stress_test" --gtest_filter='*ThousandSearches*' >/dev/null 2>"$tmp/rss.txt" || true

field() {  # field <file> <line pattern> <key>: the value of key=value on that line
  grep -- "$2" "$1" | head -1 | tr ' ' '\n' | sed -n "s/^$3=//p"
}

cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)
echo
echo "Measured $(date -u +%Y-%m-%d) on $(nproc) x ${cpu:-unknown CPU}, $(uname -sr)."
echo
echo "| Figure | Value | How measured |"
echo "|---|---|---|"
while IFS=, read -r name _ real _ unit _ _ _ _ _ matches; do
  case "$name" in *_median\") ;; *) continue ;; esac
  label=${name#\"BM_Scan}
  label=${label%_median\"}
  case "$label" in
    EmptyQuery) what="empty query" ;; OneWord) what="query 'HIGH'" ;; Type) what="type STREET" ;;
    Direction) what="direction N" ;; Community) what="community BU" ;; AllCriteria) what="'M', ROAD, S, RI" ;;
    *) what=$label ;;
  esac
  printf '| Scan, %s (%s matches) | %.1f µs per search, %.2f ns per record | bench/scan_bench: ForEachMatch over all 11,978 records, median of 5 |\n' \
    "$what" "$matches" "$(awk "BEGIN { print $real / 1000 }")" "$(awk "BEGIN { print $real / 11978 }")"
done <"$tmp/scan.csv"
while IFS=, read -r name _ real _ unit _; do
  case "$name" in \"BM_Suggest*_median\") ;; *) continue ;; esac
  label=${name#\"BM_Suggest}
  label=${label%_median\"}
  case "$label" in
    Dropped) what="KINGSWY (a letter dropped)" ;; Changed) what="MACKENSIE (a letter changed)" ;;
    Doubled) what="HIGHHBURY (a letter doubled)" ;; Swapped) what="HIHG (two letters swapped)" ;;
    Long) what="a long query with a slip" ;; InCommunity) what="KINGSWY in Vancouver" ;;
    AnyWord) what="'HASTNGS ST', a word anywhere" ;;
    *) what=$label ;;
  esac
  printf '| Near misses, %s | %.3f ms per search | bench/suggest_bench: the five nearest names over all 11,978 records, median of 5 |\n' \
    "$what" "$(awk "BEGIN { print $real / 1000000 }")"
done <"$tmp/suggest.csv"
# The slowest of the near misses above, against the 20 µs a miss may take
# for them.
slowest_ns=$(awk -F, '$1 ~ /^"BM_Suggest.*_median"$/ && $3 > most { most = $3 } END { print most }' "$tmp/suggest.csv")
printf '| Near misses, the slowest of the seven above | %.1f µs per search (at most 20 µs asked) | bench/suggest_bench: the largest of the medians above |\n' \
  "$(awk "BEGIN { print $slowest_ns / 1000 }")"
while IFS=, read -r name _ real cpu unit _ _ _ _ _ bytes; do
  case "$name" in \"BM_SuggestionIndexBuild_median\") ;; *) continue ;; esac
  printf '| Near misses, the tree of word starts | built in %.2f ms (processor time %.2f ms) on a process'"'"'s first miss; holds %.0f KiB (at most 2 MiB asked) | bench/suggest_bench: SuggestionIndex over all 11,978 records, median of 5; its Bytes() |\n' \
    "$real" "$cpu" "$(awk "BEGIN { print $bytes / 1024 }")"
done <"$tmp/suggest-build.csv"
while IFS=, read -r name _ real _ unit _; do
  case "$name" in \"BM_Explain*_median\") ;; *) continue ;; esac
  label=${name#\"BM_Explain}
  label=${label%_median\"}
  case "$label" in
    TypeHid) what="'-t ave kingsway' (the type hid it)" ;; CommunityHid) what="BROADWAY in Burnaby (the community hid it)" ;;
    NothingNear) what="ZZZZ (nothing near)" ;;
    *) what=$label ;;
  esac
  printf '| No match explained, %s | %.3f ms per search | bench/suggest_bench: ExplainNoMatch, the near misses and where the name is, median of 5 |\n' \
    "$what" "$(awk "BEGIN { print $real / 1000000 }")"
done <"$tmp/explain.csv"
fill_mib=$(field "$tmp/window.txt" "^window_cache " fill_mib)
window_how="bench/window_bench under Xvfb: Search button event to the end of the run, 30 rounds after one uncounted; \
before every run the caches filled with other data (${fill_mib} MiB read through), the three all-blank ways in an order \
that changes every round; load average $window_load"
for c in all-blank all-blank-previous all-blank-floor HIGH no-match address; do
  rows=$(field "$tmp/window.txt" " $c " rows)
  case $c in
    all-blank) what="all-blank, the program's search" ;;
    all-blank-previous) what="all-blank, previous loop (stdio per line, grid unbatched)" ;;
    all-blank-floor) what="all-blank, the floor (the same grid calls batched, cells converted beforehand, no output)" ;;
    address) what="an address line, the message reading it and offering its street" ;;
    *) what=$c ;;
  esac
  printf '| Window search, %s (%s rows) | %s ms median, %s ms min (%s ms / %s ms with the repaint); processor time %s ms median | %s |\n' \
    "$what" "$rows" "$(field "$tmp/window.txt" " $c " run_median_ms)" "$(field "$tmp/window.txt" " $c " run_min_ms)" \
    "$(field "$tmp/window.txt" " $c " run_paint_median_ms)" "$(field "$tmp/window.txt" " $c " run_paint_min_ms)" \
    "$(field "$tmp/window.txt" " $c " cpu_median_ms)" "$window_how"
done
for p in vellarin layout minimal; do
  case $p in
    vellarin) what="the program's frame" ;;
    layout) what="a frame with the program's layout alone (Vellarin(panel, true, true))" ;;
    minimal) what="a bare wxFrame" ;;
  esac
  printf '| Start-up to first drawing, %s | %s ms median, %s ms min, %s ms max | bench/startup_bench under Xvfb: launch to the frame'"'"'s first draw signal, 30 rounds after one warm-up, the three probes in turns, in an order that changes every round; load average %s |\n' \
    "$what" "$(field "$tmp/startup.txt" "probe_$p " median_ms)" "$(field "$tmp/startup.txt" "probe_$p " min_ms)" \
    "$(field "$tmp/startup.txt" "probe_$p " max_ms)" "$startup_load"
done
printf '| Start-up, the program against its layout alone | %s (ratio of the medians); per round %s median, %s to %s | bench/startup_bench: the two figures above, round by round |\n' \
  "$(field "$tmp/startup.txt" "^ratio " of_medians)" "$(field "$tmp/startup.txt" "^ratio " median)" \
  "$(field "$tmp/startup.txt" "^ratio " min)" "$(field "$tmp/startup.txt" "^ratio " max)"
process() {  # process <command number> <key>
  field "$tmp/process.txt" "^command=$1 " "$2"
}
ratio() { awk "BEGIN { printf \"%.2f\", $(process "$1" median_ms) / $(process "$2" median_ms) }"; }
lookup_row() {  # lookup_row <label> <lookup command> <reference command> <reference label>
  printf '| %s | %s ms median, %s ms min; %s: %s ms median, %s ms min; ratio %s | bench/process_bench: whole process, output read through a pipe, 150 rounds in turns, in an order that changes every round; load average %s |\n' \
    "$1" "$(process "$2" median_ms)" "$(process "$2" min_ms)" "$4" "$(process "$3" median_ms)" "$(process "$3" min_ms)" \
    "$(ratio "$2" "$3")" "$process_load"
}
lookup_row "vellarin-lookup -f tsv HIGH (33 rows)" 0 1 "grep -i '^HIGH' data/streets.tsv"
lookup_row "vellarin-lookup -f tsv, the whole index (11,978 rows)" 2 3 "grep -c '' data/streets.tsv"
lookup_row "vellarin-lookup -f tsv, the whole index (11,978 rows)" 2 4 "cat of a file holding the same bytes"
lookup_row "vellarin-lookup --count, the whole index" 5 3 "grep -c '' data/streets.tsv"
batch() {  # batch <benchmark> <key>
  field "$tmp/batch.txt" "^$1 " "$2"
}
printf '| vellarin-lookup --file, %s names (%s rows), against one scan per name | %s ms median; the floor %s ms; ratio %.2f (per round %.2f); processor time %s ms against %s ms, ratio %.2f | bench/batch_bench: the whole process, tsv read through a pipe, against ForEachMatch once per name in the bench, %s rounds in turns, in an order that changes every round; load average %s |\n' \
  "$(batch BM_TenThousandNamesAgainstOneScanEach names)" "$(batch BM_TenThousandNamesAgainstOneScanEach rows)" \
  "$(batch BM_TenThousandNamesAgainstOneScanEach tool_ms)" "$(batch BM_TenThousandNamesAgainstOneScanEach floor_ms)" \
  "$(batch BM_TenThousandNamesAgainstOneScanEach ratio)" "$(batch BM_TenThousandNamesAgainstOneScanEach round_ratio)" \
  "$(batch BM_TenThousandNamesAgainstOneScanEach tool_cpu_ms)" "$(batch BM_TenThousandNamesAgainstOneScanEach floor_cpu_ms)" \
  "$(batch BM_TenThousandNamesAgainstOneScanEach cpu_ratio)" "$(batch BM_TenThousandNamesAgainstOneScanEach iterations)" \
  "$batch_load"
printf '| vellarin-lookup --file, 2,000 misspelt names, each miss explained, against the same names spelt right | %s ms median against %s ms; ratio %.2f; with --no-suggest %s ms, ratio %.2f | bench/batch_bench: the three whole processes, tsv read through a pipe, %s rounds in turns, in an order that changes every round; load average %s |\n' \
  "$(batch BM_MisspeltAgainstSpeltRight misspelt_ms)" "$(batch BM_MisspeltAgainstSpeltRight spelt_right_ms)" \
  "$(batch BM_MisspeltAgainstSpeltRight ratio)" "$(batch BM_MisspeltAgainstSpeltRight no_suggest_ms)" \
  "$(batch BM_MisspeltAgainstSpeltRight no_suggest_ratio)" "$(batch BM_MisspeltAgainstSpeltRight iterations)" \
  "$batch_load"
printf '| vellarin-lookup --pages, %s names (a plan of %s pages), against --file of the same names | %s ms median; --file %s ms; ratio %.2f (per round %.2f); processor time %s ms against %s ms, ratio %.2f; --count --file %s ms, ratio %.2f | bench/batch_bench: the three whole processes, read through a pipe, %s rounds in turns, in an order that changes every round |\n' \
  "$(batch BM_PagesAgainstFile names)" "$(batch BM_PagesAgainstFile plan_pages)" \
  "$(batch BM_PagesAgainstFile pages_ms)" "$(batch BM_PagesAgainstFile file_ms)" \
  "$(batch BM_PagesAgainstFile ratio)" "$(batch BM_PagesAgainstFile round_ratio)" \
  "$(batch BM_PagesAgainstFile pages_cpu_ms)" "$(batch BM_PagesAgainstFile file_cpu_ms)" \
  "$(batch BM_PagesAgainstFile cpu_ratio)" "$(batch BM_PagesAgainstFile count_ms)" \
  "$(batch BM_PagesAgainstFile count_ratio)" "$(batch BM_PagesAgainstFile iterations)"
printf '| vellarin-lookup --file, largest resident set | one name on the command line %s KiB; 10,000 names (100 KB) %s KiB; 100 MB of names %s KiB; one line of 100 MB %s KiB | bench/batch_bench: one run each, started through bench/max_rss (wait4'"'"'s ru_maxrss) |\n' \
  "$(batch BM_PeakMemory one_name_kib)" "$(batch BM_PeakMemory names_10k_kib)" \
  "$(batch BM_PeakMemory names_100mb_kib)" "$(batch BM_PeakMemory one_line_100mb_kib)"
address() {  # address <benchmark> <key>
  field "$tmp/address.txt" "^$1 " "$2"
}
printf '| Reading one address line | %.2f µs per line | bench/address_bench: AddressReader::Read over the %s lines of tests/core/address_lines.tsv in turn; load average %s |\n' \
  "$(awk "BEGIN { print $(address BM_ReadOneAddressLine real_time) / 1000 }")" "$(address BM_ReadOneAddressLine lines)" \
  "$address_load"
printf '| Reading one crossing over the whole index | %.2f µs per line (%s of them meet) | bench/address_bench: AddressReader::Read over %s crossings made from the index in turn, half of streets that meet, half of two picked at random; load average %s |\n' \
  "$(address BM_ReadOneCrossing real_time)" "$(address BM_ReadOneCrossing met_share)" \
  "$(address BM_ReadOneCrossing lines)" "$address_load"
printf '| vellarin-lookup --address --file, 10,000 address lines, against --file on their bare names | %s ms median against %s ms; ratio %.2f (per round) | bench/address_bench: the whole processes, tsv read through a pipe, %s rounds in turns, in an order that changes every round; load average %s |\n' \
  "$(address BM_TenThousandAddressesAgainstBareNames addresses_ms)" \
  "$(address BM_TenThousandAddressesAgainstBareNames names_ms)" \
  "$(address BM_TenThousandAddressesAgainstBareNames ratio)" \
  "$(address BM_TenThousandAddressesAgainstBareNames iterations)" "$address_load"
window_ratio() {  # window_ratio <key>: of the clock's figures, or of the processor time's with "(cpu)"
  field "$tmp/window.txt" "^window_ratio all-blank/all-blank-floor$1 " "$2"
}
printf '| Window search, all-blank, the program against the floor | %.2f (ratio of the medians; processor time %.2f); per round %.2f median, %.2f to %.2f | bench/window_bench: the two figures above, round by round |\n' \
  "$(window_ratio "" of_medians)" "$(window_ratio "(cpu)" of_medians)" "$(window_ratio "" median)" \
  "$(window_ratio "" min)" "$(window_ratio "" max)"
rss=$(grep 'resident memory' "$tmp/rss.txt" | head -1)
if [ -n "$rss" ]; then
  printf '| Resident memory across 1,000 searches | %s | tests/window/window_stress_test.cpp under Xvfb: /proc/self/statm before and after |\n' \
    "$(echo "$rss" | sed 's/^resident memory: //')"
fi
