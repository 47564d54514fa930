#include "community_pick.h"

#include <algorithm>
#include <cstring>

#include "row_pick.h"
#include "street_suggest.h"

namespace {

// Names people use for the communities, from their own usage: the short
// forms of everyday speech, signs and addresses. A name that two rows hold
// stands for both.
struct KnownAs {
    const char* code;
    const char* name;
};
constexpr KnownAs kKnownAs[] = {
    {"AB", "Abby"},
    {"CH", "Chwk"},
    {"CO", "Coq"},
    {"FVD", "Fraser Valley District"},
    {"HHS", "Harrison"},
    {"KE", "Agassiz"},
    {"NW", "New West"},
    {"NVC", "North Vancouver"},
    {"NVD", "North Vancouver"},
    {"NVC", "North Van"},
    {"NVD", "North Van"},
    {"NVC", "N. Vancouver"},
    {"NVD", "N. Vancouver"},
    {"NVC", "N. Van"},
    {"NVD", "N. Van"},
    {"NVC", "City of North Vancouver"},
    {"NVC", "North Vancouver City"},
    {"NVC", "CNV"},
    {"NVD", "District of North Vancouver"},
    {"NVD", "North Vancouver District"},
    {"NVD", "DNV"},
    {"P.Me", "Pitt"},
    {"PR", "Pt. Roberts"},
    {"PC", "PoCo"},
    {"PC", "Pt. Coquitlam"},
    {"PM", "PoMo"},
    {"PM", "Pt. Moody"},
    {"UBC", "University of British Columbia"},
    {"VA", "Van"},
    {"WV", "West Van"},
    {"WV", "W. Van"},
    {"WV", "W. Vancouver"},
};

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

std::vector<std::string> CommunityKnownAs(const char* code)
{
    std::vector<std::string> names;
    for (const KnownAs& known : kKnownAs) {
        if (std::strcmp(known.code, code) == 0)
            names.emplace_back(known.name);
    }
    return names;
}

std::vector<const CommunityEntry*> CommunitiesCalled(std::string_view text)
{
    std::vector<const CommunityEntry*> rows;
    const WordTable& table = CommunityWordTable();
    for (std::size_t row = 0; row < table.size(); ++row) {
        const RowWords& words = table[row];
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
    switch (rows.outcome) {
    case RowPick::Outcome::found: pick.outcome = CommunityPick::Outcome::found; break;
    case RowPick::Outcome::ambiguous: pick.outcome = CommunityPick::Outcome::ambiguous; break;
    case RowPick::Outcome::unknown: pick.rows = Suggestions(typed); return pick;
    }
    for (const int row : rows.rows)
        pick.rows.push_back(&communities[row]);
    return pick;
}
