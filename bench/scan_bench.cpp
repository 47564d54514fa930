// One search over the whole compiled-in index, the way the window runs it,
// without the window: ForEachMatch with StreetMatches on every record.
// Items processed are records, so the report gives the time per record too.
#include <benchmark/benchmark.h>

#include "street_data.h"
#include "street_search.h"
#include "table_helpers.h"

namespace {

void Scan(benchmark::State& state, const SearchCriteria& criteria)
{
    long matches = 0;
    for (auto _ : state) {
        matches = 0;
        ForEachMatch(streets, criteria, [&matches](const StreetRecord&) { ++matches; });
        benchmark::DoNotOptimize(matches);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * tables::IndexSize());
    state.counters["matches"] = static_cast<double>(matches);
}

void BM_ScanEmptyQuery(benchmark::State& state) { Scan(state, {"", -1, "", ""}); }
void BM_ScanOneWord(benchmark::State& state) { Scan(state, {"HIGH", -1, "", ""}); }
void BM_ScanType(benchmark::State& state) { Scan(state, {"", tables::TypeIndex("STREET"), "", ""}); }
void BM_ScanDirection(benchmark::State& state) { Scan(state, {"", -1, "N", ""}); }
void BM_ScanCommunity(benchmark::State& state) { Scan(state, {"", -1, "", "BU"}); }
// Every criterion at once: the most work compare() does per record.
void BM_ScanAllCriteria(benchmark::State& state) { Scan(state, {"M", tables::TypeIndex("ROAD"), "S", "RI"}); }

}  // namespace

BENCHMARK(BM_ScanEmptyQuery);
BENCHMARK(BM_ScanOneWord);
BENCHMARK(BM_ScanType);
BENCHMARK(BM_ScanDirection);
BENCHMARK(BM_ScanCommunity);
BENCHMARK(BM_ScanAllCriteria);

BENCHMARK_MAIN();
