// The searches beyond the window's scan, over the whole compiled-in index:
// the near misses offered for a query that found nothing and the whole
// account of such a search, as both programs run them; and the search that
// takes the query at any word of a name (with the normal search of the
// same query beside it, for scale). Items processed are records, so the
// report gives the time per record too.
#include <benchmark/benchmark.h>

#include "no_match.h"
#include "street_data.h"
#include "street_search.h"
#include "street_suggest.h"
#include "street_words.h"
#include "table_helpers.h"

namespace {

// The programs' own driver, as both call it when a search found nothing.
void Suggest(benchmark::State& state, const StreetRequest& request)
{
    std::size_t offered = 0;
    for (auto _ : state) {
        const std::vector<StreetSuggestion> suggestions = SuggestStreets(streets, request);
        offered = suggestions.size();
        benchmark::DoNotOptimize(suggestions.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * tables::IndexSize());
    state.counters["offered"] = static_cast<double>(offered);
}

// A letter dropped, changed, doubled and swapped; a long query with the
// widest band; a community filter; the any-word measure.
void BM_SuggestDropped(benchmark::State& state) { Suggest(state, {"KINGSWY", false, -1, "", {}}); }
void BM_SuggestChanged(benchmark::State& state) { Suggest(state, {"MACKENSIE", false, -1, "", {}}); }
void BM_SuggestDoubled(benchmark::State& state) { Suggest(state, {"HIGHHBURY", false, -1, "", {}}); }
void BM_SuggestSwapped(benchmark::State& state) { Suggest(state, {"HIHG", false, -1, "", {}}); }
void BM_SuggestLong(benchmark::State& state) { Suggest(state, {"CYPRESS BOWL RECRATION", false, -1, "", {}}); }
void BM_SuggestInCommunity(benchmark::State& state) { Suggest(state, {"KINGSWY", false, -1, "", {"VA"}}); }
void BM_SuggestAnyWord(benchmark::State& state) { Suggest(state, {"HASTNGS ST", true, -1, "", {}}); }

// The tree of word starts the near misses are found through, as each
// program builds it on its first miss, and the memory it holds.
void BM_SuggestionIndexBuild(benchmark::State& state)
{
    std::size_t bytes = 0;
    for (auto _ : state) {
        const SuggestionIndex index(streets);
        bytes = index.Bytes();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

// The whole account of a search that found nothing, as both programs ask
// for it: the near misses and the walk that finds whether a filter hid the
// name.
void Explain(benchmark::State& state, const StreetRequest& request)
{
    std::size_t names = 0;
    for (auto _ : state) {
        const NoMatch why = ExplainNoMatch(streets, request);
        names = why.names;
        benchmark::DoNotOptimize(why.nearest.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * tables::IndexSize());
    state.counters["names"] = static_cast<double>(names);
}

void BM_ExplainTypeHid(benchmark::State& state)
{
    Explain(state, {"KINGSWAY", false, tables::TypeIndex("AVENUE"), "", {}});
}
void BM_ExplainCommunityHid(benchmark::State& state) { Explain(state, {"BROADWAY", false, -1, "", {"BU"}}); }
void BM_ExplainNothingNear(benchmark::State& state) { Explain(state, {"ZZZZ", false, -1, "", {}}); }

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
BENCHMARK(BM_SuggestionIndexBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExplainTypeHid);
BENCHMARK(BM_ExplainCommunityHid);
BENCHMARK(BM_ExplainNothingNear);
BENCHMARK(BM_AnyWordHastings);
BENCHMARK(BM_StartHastings);

BENCHMARK_MAIN();
