#include "page_plan.h"

#include <algorithm>

namespace {

// Every page of the round, in atlas order, each once, with the queries it
// holds.
std::vector<PlannedPage> PagesOfRound(const std::vector<std::vector<AtlasPage>>& round)
{
    std::vector<PlannedPage> candidates;
    for (std::size_t query = 0; query < round.size(); ++query) {
        for (const AtlasPage& page : round[query])
            candidates.push_back({page, {query}});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const PlannedPage& a, const PlannedPage& b) { return a.page < b.page; });
    std::vector<PlannedPage> pages;
    for (PlannedPage& candidate : candidates) {
        if (!pages.empty() && pages.back().page == candidate.page) {
            // A page a query gave twice holds it once.
            if (pages.back().queries.back() != candidate.queries.front())
                pages.back().queries.push_back(candidate.queries.front());
        } else {
            pages.push_back(std::move(candidate));
        }
    }
    return pages;
}

// The pages chosen, greedily, from the round's `pages` of `queries`
// queries: each time the page that holds the most queries not yet held,
// the first of equals.
std::vector<bool> ChosenPages(const std::vector<PlannedPage>& pages, std::size_t queries)
{
    // Where each query is among the pages, and how many queries not yet held
    // each page holds; a page chosen takes its queries from the others'
    // counts.
    std::vector<std::vector<std::size_t>> pages_of_query(queries);
    std::vector<std::size_t> not_yet_held(pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        not_yet_held[i] = pages[i].queries.size();
        for (const std::size_t query : pages[i].queries)
            pages_of_query[query].push_back(i);
    }
    std::vector<bool> held(queries, false);
    std::vector<bool> chosen(pages.size(), false);
    while (true) {
        // max_element keeps the first of equals: the first in atlas order.
        const auto best = std::max_element(not_yet_held.begin(), not_yet_held.end());
        if (best == not_yet_held.end() || *best == 0)
            return chosen;
        const std::size_t page = static_cast<std::size_t>(best - not_yet_held.begin());
        chosen[page] = true;
        for (const std::size_t query : pages[page].queries) {
            if (held[query])
                continue;
            held[query] = true;
            for (const std::size_t other : pages_of_query[query])
                --not_yet_held[other];
        }
    }
}

}  // namespace

std::vector<PlannedPage> PlanPages(const std::vector<std::vector<AtlasPage>>& round)
{
    std::vector<PlannedPage> pages = PagesOfRound(round);
    const std::vector<bool> chosen = ChosenPages(pages, round.size());
    std::vector<PlannedPage> plan;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (chosen[i])
            plan.push_back(std::move(pages[i]));
    }
    return plan;
}
