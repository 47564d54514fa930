// The terminal tool's searches beyond the window's, over the whole
// compiled-in index: the near misses offered for a query that found
// nothing, and the search that takes the query at any word of a name (with
// the normal search of the same query beside it, for scale). Items
// processed are records, so the report gives the time per record too.
#include <benchmark/benchmark.h>

#include "street_data.h"
#include "street_search.h"
#include "street_suggest.h"
#include "street_words.h"
#include "table_helpers.h"

namespace {

void Suggest(benchmark::State& state, const SearchCriteria& criteria, NamePart part)
{
    std::size_t offered = 0;
    for (auto _ : state) {
        const std::vector<StreetSuggestion> suggestions = SuggestStreets(streets, criteria, part);
        offered = suggestions.size();
        benchmark::DoNotOptimize(suggestions.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * tables::IndexSize());
    state.counters["offered"] = static_cast<double>(offered);
}

// A letter dropped, changed, doubled and swapped; a long query with the
// widest band; a community filter; the any-word measure.
void BM_SuggestDropped(benchmark::State& state) { Suggest(state, {"KINGSWY", -1, "", ""}, NamePart::start); }
void BM_SuggestChanged(benchmark::State& state) { Suggest(state, {"MACKENSIE", -1, "", ""}, NamePart::start); }
void BM_SuggestDoubled(benchmark::State& state) { Suggest(state, {"HIGHHBURY", -1, "", ""}, NamePart::start); }
void BM_SuggestSwapped(benchmark::State& state) { Suggest(state, {"HIHG", -1, "", ""}, NamePart::start); }
void BM_SuggestLong(benchmark::State& state)
{
    Suggest(state, {"CYPRESS BOWL RECRATION", -1, "", ""}, NamePart::start);
}
void BM_SuggestInCommunity(benchmark::State& state) { Suggest(state, {"KINGSWY", -1, "", "VA"}, NamePart::start); }
void BM_SuggestAnyWord(benchmark::State& state) { Suggest(state, {"HASTNGS ST", -1, "", ""}, NamePart::any_word); }

template <class Scan>
void CountMatches(benchmark::State& state, Scan scan)
{
    long matches = 0;
    for (auto _ : state) {
        matches = 0;
        scan([&matches](const StreetRecord&) { ++matches; });
        benchmark::DoNotOptimize(matches);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * tables::IndexSize());
    state.counters["matches"] = static_cast<double>(matches);
}

const SearchCriteria kHastings{"HASTINGS", -1, "", ""};

void BM_AnyWordHastings(benchmark::State& state)
{
    CountMatches(state, [](auto&& on_match) { ForEachAnyWordMatch(streets, kHastings, on_match); });
}
void BM_StartHastings(benchmark::State& state)
{
    CountMatches(state, [](auto&& on_match) { ForEachMatch(streets, kHastings, on_match); });
}

}  // namespace

BENCHMARK(BM_SuggestDropped);
BENCHMARK(BM_SuggestChanged);
BENCHMARK(BM_SuggestDoubled);
BENCHMARK(BM_SuggestSwapped);
BENCHMARK(BM_SuggestLong);
BENCHMARK(BM_SuggestInCommunity);
BENCHMARK(BM_SuggestAnyWord);
BENCHMARK(BM_AnyWordHastings);
BENCHMARK(BM_StartHastings);

BENCHMARK_MAIN();
