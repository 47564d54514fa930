/*
 * Turns typed community text into rows of the communities table, with suggestions when PickRow
 * reports the text as unknown. PickRow and CommunitiesCalled both work by row number in
 * CommunityWordTable, and that number indexes communities directly, so the two tables must keep
 * the same order. Suggestions ranks by shared words first and turns to edit distance only when no
 * row shares one. The pointers handed back point into the communities table itself.
 */
#include "community_pick.h"

#include <algorithm>
#include <cstring>

#include "row_pick.h"
#include "street_suggest.h"
#include "word_tables.h"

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
        // A better count empties the list, so it ends with just the rows tied at the highest
        // count: shared counts of 1, 1, 2, 1 leave the third row alone.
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
        // The closer of name and code decides, so a mistyped code can bring in a row whose name is
        // far from the text.
        const int d = std::min(distance.ToWhole(entry->name, bound), distance.ToWhole(entry->code, bound));
        if (d <= bound)
            near.push_back({entry, d});
    }
    return NearestFirst(near);
}

}  // namespace

std::vector<const CommunityEntry*> CommunitiesCalled(std::string_view text)
{
    std::vector<const CommunityEntry*> rows;
    const WordTable& table = CommunityWordTable();
    for (std::size_t row = 0; row < table.size(); ++row) {
        const RowWords& words = table[row];
        // The same test serves the name, the other names and the known-as names; the || chain adds
        // a row once however many of them match.
        const auto called = [text](const std::string& name) { return SameLettersNoCase(text, name); };
        if (called(words.name) || std::any_of(words.others.begin(), words.others.end(), called) ||
            std::any_of(words.known_as.begin(), words.known_as.end(), called))
            rows.push_back(&communities[row]);
    }
    return rows;
}

CommunityPick PickCommunity(std::string_view typed)
{
    CommunityPick pick;
    if (typed.empty())
        return pick;
    const RowPick rows = PickRow(CommunityWordTable(), typed);
    pick.outcome = rows.outcome;
    if (rows.outcome == RowPick::Outcome::unknown) {
        pick.rows = Suggestions(typed);
        return pick;
    }
    for (const int row : rows.rows)
        pick.rows.push_back(&communities[row]);
    return pick;
}
