// The pages to take for a round: the fewest atlas pages that between them
// hold every query of the round that found something.
#pragma once

#include <cstddef>
#include <vector>

#include "atlas_pages.h"

// One page of a plan and every query of the round it holds (indices into
// the round, ascending), not only those it was chosen for.
struct PlannedPage {
    AtlasPage page;
    std::vector<std::size_t> queries;
};

// `round` holds, for each query in turn, the pages its streets are on, in
// atlas order, each once (empty for a query no page holds). The pages are
// chosen greedily: each time the page that holds the most queries not yet
// held, the first in atlas order of those that hold as many, until every
// query that some page holds is held. Listed in atlas order.
std::vector<PlannedPage> PlanPages(const std::vector<std::vector<AtlasPage>>& round);
