#include "community_pick.h"

#include <algorithm>
#include <cstring>

#include "street_suggest.h"
#include "street_words.h"
#include "strnicmp.h"

namespace {

// `typed` is the start of `text`, case ignored.
bool StartsText(std::string_view typed, std::string_view text)
{
    return typed.size() <= text.size() && compat::_strnicmp(text.data(), typed.data(), typed.size()) == 0;
}

// A word of a name or of the typed text: the bytes between separators (the
// marks that part a street name's words), and whether a '.' ends it, as in
// "N." and "Dist.".
struct Word {
    std::string_view text;
    bool abbreviated;
};

std::vector<Word> WordsOf(std::string_view text)
{
    std::vector<Word> words;
    std::size_t at = 0;
    while (at < text.size()) {
        if (IsWordSeparator(text[at])) {
            ++at;
            continue;
        }
        const std::size_t start = at;
        while (at < text.size() && !IsWordSeparator(text[at]))
            ++at;
        words.push_back({text.substr(start, at - start), at < text.size() && text[at] == '.'});
    }
    return words;
}

// A typed word means a word of a name that it starts (or is), or an
// abbreviation that starts it: "van" Vancouver, "north" "N.".
bool SharesWord(std::string_view typed, const Word& name_word)
{
    return StartsText(typed, name_word.text) || (name_word.abbreviated && StartsText(name_word.text, typed));
}

int SharedWordCount(const std::vector<Word>& typed_words, const char* name)
{
    const std::vector<Word> name_words = WordsOf(name);
    int shared = 0;
    for (const Word& typed : typed_words) {
        if (std::any_of(name_words.begin(), name_words.end(),
                        [&](const Word& word) { return SharesWord(typed.text, word); }))
            ++shared;
    }
    return shared;
}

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
    const std::vector<Word> typed_words = WordsOf(typed);
    int most_shared = 0;
    std::vector<Candidate> sharing;
    for (const CommunityEntry* entry = communities; entry->name != nullptr; ++entry) {
        const int shared = SharedWordCount(typed_words, entry->name);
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
    for (const CommunityEntry* entry = communities; entry->name != nullptr; ++entry) {
        if (compat::SameTextNoCase(typed, entry->code) || compat::SameTextNoCase(typed, entry->name)) {
            pick.outcome = CommunityPick::Outcome::found;
            pick.rows.push_back(entry);
            return pick;
        }
    }
    for (const CommunityEntry* entry = communities; entry->name != nullptr; ++entry) {
        if (StartsText(typed, entry->code) || StartsText(typed, entry->name))
            pick.rows.push_back(entry);
    }
    if (!pick.rows.empty()) {
        pick.outcome = pick.rows.size() == 1 ? CommunityPick::Outcome::found : CommunityPick::Outcome::ambiguous;
        return pick;
    }
    pick.rows = Suggestions(typed);
    return pick;
}
