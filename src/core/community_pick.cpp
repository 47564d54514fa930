#include "community_pick.h"

#include <algorithm>
#include <cstring>

#include "row_pick.h"
#include "street_suggest.h"

namespace {

struct Candidate {
    const CommunityEntry* row;
    int distance;
};

// Nearest first, then table order (the order added).
std::vector<const CommunityEntry*> NearestFirst(std::vector<Candidate> candidates)
{
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    std::vector<const CommunityEntry*> rows;
    for (std::size_t i = 0; i < candidates.size() && i < kMostTableSuggestions; ++i)
        rows.push_back(candidates[i].row);
    return rows;
}

std::vector<const CommunityEntry*> Suggestions(std::string_view typed)
{
    QueryDistance distance(typed);
    int most_shared = 0;
    std::vector<Candidate> sharing;
    for (const CommunityEntry* entry = communities; entry->name != nullptr; ++entry) {
        const int shared = WordsShared(typed, entry->name).shared;
        if (shared == 0 || shared < most_shared)
            continue;
        if (shared > most_shared) {
            most_shared = shared;
            sharing.clear();
        }
        // A bound no two such texts reach: the exact distance.
        const int unbounded = static_cast<int>(typed.size() + std::strlen(entry->name));
        sharing.push_back({entry, distance.ToWhole(entry->name, unbounded)});
    }
    if (!sharing.empty())
        return NearestFirst(sharing);

    const int bound = LikelyTypoBound(typed.size());
    std::vector<Candidate> near;
    for (const CommunityEntry* entry = communities; entry->name != nullptr; ++entry) {
        const int d = std::min(distance.ToWhole(entry->name, bound), distance.ToWhole(entry->code, bound));
        if (d <= bound)
            near.push_back({entry, d});
    }
    return NearestFirst(near);
}

}  // namespace

CommunityPick PickCommunity(std::string_view typed)
{
    CommunityPick pick;
    if (typed.empty())
        return pick;
    const RowPick rows = PickRow(CommunityWordTable(), typed);
    switch (rows.outcome) {
    case RowPick::Outcome::found: pick.outcome = CommunityPick::Outcome::found; break;
    case RowPick::Outcome::ambiguous: pick.outcome = CommunityPick::Outcome::ambiguous; break;
    case RowPick::Outcome::unknown: pick.rows = Suggestions(typed); return pick;
    }
    for (const int row : rows.rows)
        pick.rows.push_back(&communities[row]);
    return pick;
}
