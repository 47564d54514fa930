// The terminal tool's ways of finding what was meant: the edit distance and
// the near misses it offers, the search that takes the query at any word of
// a name, and a typed community read as a person means it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "community_pick.h"
#include "street_request.h"
#include "street_rules.h"
#include "street_search.h"
#include "street_suggest.h"
#include "street_words.h"
#include "strnicmp.h"
#include "table_helpers.h"

namespace {

// ---- An independent oracle: the plain, whole-matrix distance -------------
// The textbook optimal string alignment recurrence over the full
// (m + 1) x (n + 1) matrix, no band and no early exit, folded byte by byte:
// the banded measure must give the same answer wherever that is within its
// bound, and bound + 1 wherever it is not.
// Texts here are short: the matrix lives on the stack, whole.
constexpr std::size_t kMostPlain = 64;

struct PlainMatrix {
    int d[kMostPlain + 1][kMostPlain + 1];

    PlainMatrix(const std::string& a, const std::string& b)
    {
        if (a.size() > kMostPlain || b.size() > kMostPlain)
            throw std::length_error("a text too long for the plain matrix");
        auto fold = [](char c) { return compat::FoldCp1252(static_cast<unsigned char>(c)); };
        for (std::size_t i = 0; i <= a.size(); ++i)
            d[i][0] = static_cast<int>(i);
        for (std::size_t j = 0; j <= b.size(); ++j)
            d[0][j] = static_cast<int>(j);
        for (std::size_t i = 1; i <= a.size(); ++i) {
            for (std::size_t j = 1; j <= b.size(); ++j) {
                const int cost = fold(a[i - 1]) == fold(b[j - 1]) ? 0 : 1;
                d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
                if (i > 1 && j > 1 && fold(a[i - 1]) == fold(b[j - 2]) && fold(a[i - 2]) == fold(b[j - 1]))
                    d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
};

int PlainWhole(const std::string& a, const std::string& b) { return PlainMatrix(a, b).d[a.size()][b.size()]; }

// The nearest start: the least of the last row.
int PlainToStart(const std::string& a, const std::string& b)
{
    const PlainMatrix m(a, b);
    return *std::min_element(m.d[a.size()], m.d[a.size()] + b.size() + 1);
}

// Slips of a name, made the way people make them: a letter dropped, doubled,
// changed or swapped with the next, at a few places along it.
std::vector<std::string> SlipsOf(const std::string& name, const std::vector<std::size_t>& places)
{
    std::vector<std::string> slips;
    for (std::size_t at : places) {
        if (name.size() < 2 || at > name.size() - 2)  // a place with a letter after it
            continue;
        std::string s = name;
        slips.push_back(s.erase(at, 1));
        s = name;
        slips.push_back(s.insert(at, 1, name[at]));
        s = name;
        s[at] = s[at] == 'Q' ? 'X' : 'Q';
        slips.push_back(s);
        s = name;
        std::swap(s[at], s[at + 1]);
        slips.push_back(s);
    }
    return slips;
}

// Bounds 0 to 4 over pairs with nothing, one, two and many edits between
// them, case and Windows-1252 capitals included, texts shorter and longer
// than the query. A measure keeps its work for the next text that starts
// the same, so the texts come in an order that shares starts every way: the
// same text again, a start of the one before, a longer one, one that goes
// on past where the one before was already too far, and none.
TEST(QueryDistance, AgreesWithThePlainMatrixWithinEveryBound)
{
    const std::vector<std::string> texts = {
        "KINGSWAY",
        "KINGSWAY",
        "KINGS",
        "KINGSWOOD AVE.",
        "kingsway",
        "K",
        "",
        "KINGSWAY AVE",
        "MacKENZIE ST.",
        "MacKENZIE ST. N",
        "MacK",
        "BR\xF3L\x83 MS.",
        "THE HIGH ST.",
        "THE HIGHBURY ST.",
        "HIGHBURY ST.",
        "AB",
        "CYPRESS BOWL RECREATION RD.",
        "CYPRESS",
        "ABBA",
        "BAAB",
        "BAABAB",
    };
    std::vector<std::string> queries = {"", "K", "KS", "BR\xD3L", "ABAB", "XYZ", "HIGH ST", "kingsway avenue"};
    for (const std::string& text : texts) {
        for (const std::string& slip : SlipsOf(text, {1, text.size() / 2, text.size() < 2 ? 0 : text.size() - 2}))
            queries.push_back(slip);
    }
    for (const std::string& query : queries) {
        for (int bound = 0; bound <= 4; ++bound) {
            QueryDistance distance(query);
            for (const std::string& text : texts) {
                // An exact-size copy, so that a read past the NUL shows under the sanitizers.
                const std::vector<char> bytes(text.c_str(), text.c_str() + text.size() + 1);
                EXPECT_EQ(distance.ToStartOf(bytes.data(), bound), std::min(PlainToStart(query, text), bound + 1))
                    << '"' << query << "\" to the start of \"" << text << "\" within " << bound;
                EXPECT_EQ(distance.ToWhole(text, bound), std::min(PlainWhole(query, text), bound + 1))
                    << '"' << query << "\" to \"" << text << "\" within " << bound;
            }
        }
    }
}

// The word-at-a-time measure down the same texts as tree paths (each text
// keeps the start it shares with the one before), against the plain matrix
// at every byte; and where it calls the rest settled, given the bytes and
// the length of the text's own rest, no longer start of the text comes
// nearer. Queries up to the 63 bytes it takes, swaps at both ends.
TEST(QueryDistanceBits, DescendsAsThePlainMatrixAndSettlesOnlyWhenNothingBelowComesNearer)
{
    const std::vector<std::string> texts = {
        "KINGSWAY",
        "KINGS",
        "KINGSWOOD AVE.",
        "kingsway",
        "K",
        "MacKENZIE ST.",
        "MacKENZIE ST. N",
        "BR\xF3L\x83 MS.",
        "THE HIGH ST.",
        "THE HIGHBURY ST.",
        "HIGHBURY ST.",
        "CYPRESS BOWL RECREATION RD.",
        "ABBA",
        "BAAB",
        "BAABAB",
        std::string(64, 'A'),
    };
    std::vector<std::string> queries = {"KS",
                                        "BR\xD3L",
                                        "ABAB",
                                        "IKNGSWAY",
                                        "KINGSWYA",
                                        "XYZ",
                                        "kingsway avenue",
                                        std::string(63, 'A'),
                                        std::string(62, 'A') + "B"};
    for (const std::string& text : texts) {
        for (const std::string& slip : SlipsOf(text, {0, text.size() / 2, text.size() < 2 ? 0 : text.size() - 2})) {
            if (slip.size() <= QueryDistanceBits::kMostBytes)
                queries.push_back(slip);
        }
    }
    const auto fold = [](char c) { return compat::FoldCp1252(static_cast<unsigned char>(c)); };
    for (const std::string& query : queries) {
        for (int bound = 0; bound <= QueryDistanceBits::kMostBound; ++bound) {
            QueryDistanceBits distance(query);
            std::string before;
            for (const std::string& text : texts) {
                std::size_t shared = 0;
                while (shared < before.size() && shared < text.size() && fold(before[shared]) == fold(text[shared]))
                    ++shared;
                for (std::size_t j = shared; j < text.size(); ++j) {
                    const int nearest = distance.Descend(j, fold(text[j]), bound);
                    const int expected = std::min(PlainToStart(query, text.substr(0, j + 1)), bound + 1);
                    ASSERT_EQ(nearest, expected)
                        << '"' << query << "\" to \"" << text.substr(0, j + 1) << "\" within " << bound;
                    std::uint64_t later = 0;
                    for (std::size_t k = j + 1; k < text.size(); ++k)
                        later |= std::uint64_t{1} << (fold(text[k]) & 63);
                    if (distance.SettledGoingOnWith(later, text.size() - j - 1)) {
                        EXPECT_EQ(std::min(PlainToStart(query, text), bound + 1), nearest)
                            << '"' << query << "\" settled at \"" << text.substr(0, j + 1) << "\" within " << bound;
                    }
                }
                before = text;
            }
        }
    }
}

// One measure over every name of the index in order, as the suggestions
// walk it, against the plain matrix name by name; with a bound that changes
// on the way, which starts the kept work afresh.
TEST(QueryDistance, WalksTheIndexInOrderGivingEachNameItsOwnAnswer)
{
    const struct {
        const char* query;
        int bound;
    } walks[] = {{"KINGSWY", 2}, {"MACKENSIE", 2}, {"HIHG", 1}, {"CYPRES BOWL", 3}, {"A", 1}, {"", 0}};
    for (const auto& walk : walks) {
        QueryDistance distance(walk.query);
        for (int row = 0; streets[row].name != nullptr; ++row) {
            const std::string name = streets[row].name;
            const int bound = row == 5000 ? walk.bound + 1 : walk.bound;
            ASSERT_EQ(distance.ToStartOf(name.c_str(), bound), std::min(PlainToStart(walk.query, name), bound + 1))
                << walk.query << " / " << name;
            if (row % 7 == 0) {  // a whole measure now and then, from the kept columns
                ASSERT_EQ(distance.ToWhole(name, bound), std::min(PlainWhole(walk.query, name), bound + 1))
                    << walk.query << " / whole " << name;
            }
        }
    }
}

TEST(QueryDistance, CountsEachKindOfSlipAsOneEdit)
{
    struct {
        const char* query;
        const char* text;
        int to_start;
    } cases[] = {
        {"KINGSWY", "KINGSWAY", 1},         // dropped
        {"HIGHHBURY", "HIGHBURY ST.", 1},   // doubled
        {"HIGHBRUY", "HIGHBURY ST.", 1},    // swapped neighbours
        {"MACKENSIE", "MacKENZIE ST.", 1},  // changed, S for Z, case ignored
        {"br\xD3l", "BR\xF3L\x83 MS.", 0},  // an accented capital folds to its small letter
        {"HIGH", "HIGHBURY ST.", 0},        // a start is no edit at all
        {"HIGH STREET", "HIGH ST.", 4},     // "ST." is no start of STREET
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QueryDistance(c.query).ToStartOf(c.text, 4), c.to_start) << c.query << " / " << c.text;
        EXPECT_EQ(PlainToStart(c.query, c.text), c.to_start) << c.query << " / " << c.text;
    }
    // A swapped pair is not edited again: CA to ABC is three edits, not the
    // two of a swap and an insertion between the swapped letters.
    EXPECT_EQ(QueryDistance("CA").ToWhole("ABC", 4), 3);
    EXPECT_EQ(PlainWhole("CA", "ABC"), 3);
}

TEST(QueryDistance, AWideBoundStillGivesTheExactDistance)
{
    const std::string query = "THE CYPRESS BOWL RECREATION ROAD";
    const std::string text = "CYPRESS BOWL RECREATION RD.";
    EXPECT_EQ(QueryDistance(query).ToWhole(text, 40), PlainWhole(query, text));
}

TEST(SuggestionBound, GrowsWithTheQuery)
{
    const int expected[] = {0, 0, 0, 1, 1, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3};
    for (std::size_t length = 0; length < std::size(expected); ++length)
        EXPECT_EQ(SuggestionBound(length), expected[length]) << length;
    EXPECT_EQ(SuggestionBound(100000), 3);
}

// ---- Near misses against the oracle, on whatever index is compiled in -----
struct Offer {
    std::string name;
    int distance;
    std::vector<std::string> communities;
    bool operator==(const Offer& o) const
    {
        return name == o.name && distance == o.distance && communities == o.communities;
    }
};

std::ostream& operator<<(std::ostream& out, const Offer& o)
{
    out << o.name << '/' << o.distance << " (";
    for (const std::string& c : o.communities)
        out << c << ' ';
    return out << ')';
}

std::vector<Offer> OffersOf(const std::vector<StreetSuggestion>& suggestions)
{
    std::vector<Offer> offers;
    offers.reserve(suggestions.size());
    for (const StreetSuggestion& s : suggestions)
        offers.push_back({s.name, s.distance, {s.communities.begin(), s.communities.end()}});
    return offers;
}

// The plain distance of a whole name as each part measures it.
int PlainNameDistance(const std::string& query, const std::string& name, NamePart part)
{
    if (part == NamePart::start) {
        int d = PlainToStart(query, name);
        if (name.size() >= 4 && compat::_strnicmp(name.c_str(), "THE ", 4) == 0)
            d = std::min(d, PlainToStart(query, name.substr(4)));
        return d;
    }
    int d = PlainToStart(query, name);
    for (std::size_t at = 1; at < name.size(); ++at) {
        if (IsWordSeparator(name[at - 1]))
            d = std::min(d, PlainToStart(query, name.substr(at)));
    }
    return d;
}

// The request a search of these criteria makes, its name measured as `part`
// says.
StreetRequest RequestOf(const SearchCriteria& criteria, NamePart part = NamePart::start)
{
    StreetRequest request;
    request.query = criteria.query;
    request.anywhere = part == NamePart::any_word;
    request.type_index = criteria.type_index;
    request.direction = criteria.direction;
    if (criteria.community[0] != '\0')
        request.communities.emplace_back(criteria.community);
    return request;
}

// Every filtered record measured in full, sorted (stable, so ties keep
// index order), grouped by name: what SuggestStreets must offer.
std::vector<Offer> PlainSuggestions(const SearchCriteria& criteria, NamePart part)
{
    const int bound = SuggestionBound(std::strlen(criteria.query));
    if (bound == 0)
        return {};
    const SearchCriteria filters{"", criteria.type_index, criteria.direction, criteria.community};
    std::vector<Offer> near;
    for (const StreetRecord* r = streets; r->name != nullptr; ++r) {
        if (!StreetMatches(*r, filters))
            continue;
        const int d = PlainNameDistance(criteria.query, r->name, part);
        if (d <= bound)
            near.push_back({r->name, d, {r->community}});
    }
    std::stable_sort(near.begin(), near.end(), [](const Offer& a, const Offer& b) { return a.distance < b.distance; });
    std::vector<Offer> offers;
    for (const Offer& o : near) {
        auto same = std::find_if(offers.begin(), offers.end(), [&](const Offer& k) { return k.name == o.name; });
        if (same == offers.end()) {
            if (offers.size() < StreetSuggester::kMostNames)
                offers.push_back(o);
        } else if (std::find(same->communities.begin(), same->communities.end(), o.communities[0]) ==
                   same->communities.end()) {
            same->communities.push_back(o.communities[0]);
        }
    }
    return offers;
}

// Slips of names spread over the index, at a place that moves along from
// name to name: with no filter, and with the record's own community, a type
// and a direction (few records each, so the whole matrix stays affordable),
// measured both ways.
TEST(SuggestStreets, OffersWhatTheWholeMatrixFindsOverTheIndex)
{
    const int size = tables::IndexSize();
    const int types = TableRowCount(street_types);
    int compared = 0;
    for (int row = 0; row < size; row += 997) {
        const StreetRecord& record = streets[row];
        const std::string name = record.name;
        const std::vector<std::string> slips = SlipsOf(name, {1 + static_cast<std::size_t>(row) % (name.size() - 1)});
        for (std::size_t k = 0; k < slips.size(); ++k) {
            const std::string& slip = slips[k];
            const char direction[] = {kDirectionLetters[row % kDirectionCount], '\0'};
            const SearchCriteria criteria_list[] = {
                {slip.c_str(), -1, "", ""},
                {slip.c_str(), -1, "", record.community},
                {slip.c_str(), row % types, "", record.community},
                {slip.c_str(), -1, direction, ""},
            };
            for (const SearchCriteria& criteria : criteria_list) {
                for (NamePart part : {NamePart::start, NamePart::any_word}) {
                    // The unfiltered any-word measure, the dearest, for one slip of each name.
                    if (criteria.community[0] == '\0' && criteria.direction[0] == '\0' && part == NamePart::any_word &&
                        k > 0)
                        continue;
                    EXPECT_EQ(OffersOf(SuggestStreets(streets, RequestOf(criteria, part))),
                              PlainSuggestions(criteria, part))
                        << '"' << slip << "\" community '" << criteria.community << "' type " << criteria.type_index
                        << " direction '" << criteria.direction << "' "
                        << (part == NamePart::start ? "start" : "any word");
                    ++compared;
                }
            }
        }
    }
    EXPECT_GT(compared, 200);
}

TEST(SuggestStreets, NothingForAQueryOfFewerThanThreeBytes)
{
    for (const char* query : {"", "H", "HX"})
        EXPECT_TRUE(SuggestStreets(streets, RequestOf({query, -1, "", ""})).empty()) << query;
    EXPECT_FALSE(StreetSuggester("HX", NamePart::start).Active());
    EXPECT_TRUE(StreetSuggester("HXQ", NamePart::start).Active());
}

// ---- The tree of word starts against measuring every record ---------------
// The reference: every record the filters let through shown to the
// suggester in index order, each name measured whole. The tree must offer
// the same names, distances and communities, in the same order.
std::vector<StreetSuggestion> SuggestionsOfEveryRecord(const StreetRecord* index, const StreetRequest& request)
{
    StreetSuggester suggester(request.query, request.anywhere ? NamePart::any_word : NamePart::start);
    if (!suggester.Active())
        return {};
    ForEachFilteredRecord(index, request, [&suggester](const StreetRecord& record) { suggester.Consider(record); });
    return suggester.Suggestions();
}

// The queries made from one name: its slips of every kind at a place that
// moves along the index, its starts at each bound's length with a slip, the
// name in small letters, a later word of it with a slip, the rest after an
// article, a query longer than the name and one that strays after a good
// start.
std::vector<std::string> QueriesFrom(const std::string& name, std::size_t row)
{
    std::vector<std::string> queries = SlipsOf(name, {row % (name.size() - 1)});
    for (std::size_t length : {3, 4, 5, 12}) {
        if (length + 1 < name.size()) {
            const std::vector<std::string> slips = SlipsOf(name.substr(0, length), {row % (length - 1)});
            queries.push_back(slips[row % slips.size()]);
        }
    }
    std::string lower = name;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    queries.push_back(SlipsOf(lower, {lower.size() / 2})[row % 4]);
    const std::size_t blank = name.find(' ');
    if (blank != std::string::npos && blank + 4 < name.size()) {
        const std::string later = name.substr(blank + 1);
        queries.push_back(SlipsOf(later, {row % (later.size() - 1)})[(row / 4) % 4]);
    }
    if (compat::_strnicmp(name.c_str(), "THE ", 4) == 0)
        queries.push_back(name.substr(4, 6));
    queries.push_back(name + " QX");
    queries.push_back(name.substr(0, std::min<std::size_t>(name.size(), 6)) + "ZQXV");
    return queries;
}

enum class Filters { none, community, two_communities, type, direction };

std::ostream& operator<<(std::ostream& out, Filters filters)
{
    const char* const names[] = {"none", "community", "two_communities", "type", "direction"};
    return out << names[static_cast<int>(filters)];
}

class TreeAgainstEveryRecord : public ::testing::TestWithParam<Filters> {};

TEST_P(TreeAgainstEveryRecord, OffersTheSameNamesInTheSameOrder)
{
    const int size = tables::IndexSize();
    const int types = TableRowCount(street_types);
    int compared = 0;
    int offered = 0;
    for (int row = 0; row < size; row += 53) {
        const StreetRecord& record = streets[row];
        const StreetRecord& other = streets[(row * 7 + 11) % size];
        for (const std::string& query : QueriesFrom(record.name, static_cast<std::size_t>(row))) {
            StreetRequest request;
            request.query = query;
            switch (GetParam()) {
            case Filters::none: break;
            case Filters::community: request.communities = {record.community}; break;
            case Filters::two_communities:
                request.communities = {other.community, record.community};
                if (std::strcmp(other.community, record.community) == 0)
                    request.communities.pop_back();
                break;
            case Filters::type: request.type_index = row % types; break;
            case Filters::direction:
                request.direction = std::string(1, kDirectionLetters[row % kDirectionCount]);
                break;
            }
            for (const bool anywhere : {false, true}) {
                request.anywhere = anywhere;
                const std::vector<Offer> expected = OffersOf(SuggestionsOfEveryRecord(streets, request));
                ASSERT_EQ(OffersOf(SuggestStreets(streets, request)), expected)
                    << '"' << query << "\" " << GetParam() << (anywhere ? " anywhere" : "");
                ++compared;
                offered += static_cast<int>(!expected.empty());
            }
        }
    }
    RecordProperty("queries", compared);
    EXPECT_GT(compared, 2000);
    EXPECT_GT(offered, compared / 12) << "too few queries near a name to compare what is offered";
}

INSTANTIATE_TEST_SUITE_P(Index, TreeAgainstEveryRecord,
                         ::testing::Values(Filters::none, Filters::community, Filters::two_communities, Filters::type,
                                           Filters::direction));

// A name as near as others ranks by its first record the filters let
// through, not by its first record: here BAKER's first is in another
// community, so with CO chosen BAKES comes before it. Each is one edit from
// BAKX. Names that share a
// branch the walk takes whole (BAK...) keep their own communities.
const StreetRecord kRankIndex[] = {
    {"BAKER ST.", "BU", "1", "A-1"},     {"BAKES AVE.", "CO", "1", "A-1"},     {"BAKER ST.", "CO", "1", "A-1"},
    {"BAKER ST.", "VA", "1", "A-1"},     {"BAKER ST.", "CO", "2", "A-2"},      {"EAST BAKERY RD.", "CO", "1", "A-1"},
    {"THE BAKEHOUSE", "BU", "1", "A-1"}, {nullptr, nullptr, nullptr, nullptr},
};

TEST(SuggestStreets, RanksTiesByTheFirstRecordTheFiltersLetThrough)
{
    struct {
        const char* query;
        std::vector<std::string> communities;
        bool anywhere;
        std::vector<Offer> offered;
    } cases[] = {
        {"BAKX",
         {},
         false,
         {{"BAKER ST.", 1, {"BU", "CO", "VA"}}, {"BAKES AVE.", 1, {"CO"}}, {"THE BAKEHOUSE", 1, {"BU"}}}},
        {"BAKX", {"CO"}, false, {{"BAKES AVE.", 1, {"CO"}}, {"BAKER ST.", 1, {"CO"}}}},
        {"BAKX", {"CO"}, true, {{"BAKES AVE.", 1, {"CO"}}, {"BAKER ST.", 1, {"CO"}}, {"EAST BAKERY RD.", 1, {"CO"}}}},
        {"BAKX", {"VA", "BU"}, false, {{"BAKER ST.", 1, {"BU", "VA"}}, {"THE BAKEHOUSE", 1, {"BU"}}}},
    };
    for (const auto& c : cases) {
        StreetRequest request;
        request.query = c.query;
        request.communities = c.communities;
        request.anywhere = c.anywhere;
        EXPECT_EQ(OffersOf(SuggestStreets(kRankIndex, request)), c.offered) << c.query << ' ' << c.communities.size();
        EXPECT_EQ(OffersOf(SuggestionsOfEveryRecord(kRankIndex, request)), c.offered) << c.query;
    }
}

TEST(SuggestionIndex, StaysWithinTwoMebibytes)
{
    EXPECT_LT(SuggestionIndex::Of(streets).Bytes(), 2u << 20);
    EXPECT_EQ(&SuggestionIndex::Of(streets), &SuggestionIndex::Of(streets)) << "built once";
}

// The suggester keeps the nearest names among those it is shown, a tie for
// the last place going to the name shown first, and adds a kept name's
// other communities, each once.
TEST(StreetSuggester, KeepsTheNearestFiveAndGathersEachNamesCommunities)
{
    const StreetRecord shown[] = {
        {"KINGSTON ST.", "AB", "1", "A-1"},    // 2 edits
        {"KINGSWOOD AVE.", "BU", "1", "A-1"},  // 1
        {"KINGSWOOD DR.", "CO", "1", "A-1"},   // 1
        {"KINGSLEY PL.", "DE", "1", "A-1"},    // 2
        {"KINGSWOOD PL.", "HO", "1", "A-1"},   // 1
        {"KINGSWOOD RD.", "KE", "1", "A-1"},   // 1
        {"KINGSWOOD AVE.", "LA", "1", "A-1"},  // a kept name: another community
        {"KINGSWOOD AVE.", "BU", "1", "A-1"},  // ... and one it has already
        {"KINGSWAY", "MI", "1", "A-1"},        // 1, takes the last place from KINGSLEY PL.
        {"KINGSWOOD WY.", "NW", "1", "A-1"},   // 1, too late for a place
        {"ABBEY AVE.", "PM", "1", "A-1"},      // far
    };
    StreetSuggester suggester("KINGSWY", NamePart::start);
    for (const StreetRecord& record : shown)
        suggester.Consider(record);
    const std::vector<Offer> expected = {
        {"KINGSWOOD AVE.", 1, {"BU", "LA"}}, {"KINGSWOOD DR.", 1, {"CO"}}, {"KINGSWOOD PL.", 1, {"HO"}},
        {"KINGSWOOD RD.", 1, {"KE"}},        {"KINGSWAY", 1, {"MI"}},
    };
    EXPECT_EQ(OffersOf(suggester.Suggestions()), expected);
}

TEST(StreetSuggester, MeasuresTheNameAfterALeadingArticleAndAnyWordWhenAsked)
{
    const StreetRecord the_high{"THE HIGH ST.", "NW", "50", "N-11"};
    const StreetRecord hastings{"EAST HASTINGS ST.", "SU", "1", "A-1"};
    const StreetRecord o_brien{"O'BRIEN RD.", "SU", "1", "A-1"};

    StreetSuggester start("HIHG", NamePart::start);
    start.Consider(the_high);
    start.Consider(hastings);
    EXPECT_EQ(OffersOf(start.Suggestions()), (std::vector<Offer>{{"THE HIGH ST.", 1, {"NW"}}}));

    StreetSuggester any_word("HASTNGS ST", NamePart::any_word);
    any_word.Consider(hastings);
    any_word.Consider(o_brien);
    EXPECT_EQ(OffersOf(any_word.Suggestions()), (std::vector<Offer>{{"EAST HASTINGS ST.", 1, {"SU"}}}));

    StreetSuggester inside_a_word("BRIEM", NamePart::any_word);  // BRIEN starts no word of O'BRIEN
    inside_a_word.Consider(o_brien);
    EXPECT_TRUE(inside_a_word.Suggestions().empty());
}

// ---- Near misses on the stand-in index: what a person would be offered ----
struct SlipCase {
    const char* what;
    const char* query;
    const char* type;  // null for any
    const char* direction;
    const char* community;
    NamePart part;
    std::vector<Offer> offered;
};

std::ostream& operator<<(std::ostream& out, const SlipCase& c) { return out << c.what << ": " << c.query; }

class Slips : public ::testing::TestWithParam<SlipCase> {};

TEST_P(Slips, OfferTheNamesMeant)
{
    const SlipCase& c = GetParam();
    const SearchCriteria criteria{c.query, c.type == nullptr ? -1 : tables::TypeIndex(c.type), c.direction,
                                  c.community};
    int matches = 0;
    ForEachMatch(streets, criteria, [&matches](const StreetRecord&) { ++matches; });
    EXPECT_EQ(matches, 0) << "a slip that the search finds is no slip";
    EXPECT_EQ(OffersOf(SuggestStreets(streets, RequestOf(criteria, c.part))), c.offered);
}

// What KINGSWY brings, in whatever case, with no type or community chosen.
const std::vector<Offer> kKingswyOffers{{"KINGSWAY", 1, {"BU", "VA"}},
                                        {"KINGSWOOD AVE.", 1, {"WH"}},
                                        {"KINGSWOOD DR.", 1, {"LN"}},
                                        {"KINGSWOOD PL.", 1, {"NW"}},
                                        {"KINGSWOOD RD.", 1, {"PC", "BU"}}};

const SlipCase kSlips[] = {
    {"a letter dropped", "KINGSWY", nullptr, "", "", NamePart::start, kKingswyOffers},
    {"case ignored", "kingswy", nullptr, "", "", NamePart::start, kKingswyOffers},
    {"in one community",
     "KINGSWY",
     nullptr,
     "",
     "VA",
     NamePart::start,
     {{"KINGSWAY", 1, {"VA"}}, {"KINGSWOOD ST.", 1, {"VA"}}, {"KINGSLEY PL.", 2, {"VA"}}}},
    {"of one type",
     "KINGSWY",
     "WAY",
     "",
     "",
     NamePart::start,
     {{"KINGSWAY", 1, {"BU", "VA"}}, {"KINGSWOOD WY.", 1, {"FVD"}}}},
    {"S for Z",
     "MACKENSIE",
     nullptr,
     "",
     "",
     NamePart::start,
     {{"MacKENZIE ST.", 1, {"CH"}}, {"McKENZIE DR.", 2, {"WV"}}, {"McKENZIE LN.", 2, {"CO"}}}},
    {"S for Z, one letter fewer",
     "MCKENSIE",
     nullptr,
     "",
     "",
     NamePart::start,
     {{"McKENZIE DR.", 1, {"WV"}}, {"McKENZIE LN.", 1, {"CO"}}, {"MacKENZIE ST.", 2, {"CH"}}}},
    {"a letter doubled", "HIGHHBURY", nullptr, "", "", NamePart::start, {{"HIGHBURY ST.", 1, {"NW", "LA"}}}},
    {"two letters swapped", "HIGHBRUY", nullptr, "", "", NamePart::start, {{"HIGHBURY ST.", 1, {"NW", "LA"}}}},
    {"swapped after the article", "THE HIHG", nullptr, "", "", NamePart::start, {{"THE HIGH ST.", 1, {"NW"}}}},
    {"a letter changed, with a direction",
     "HASTINGZ",
     nullptr,
     "E",
     "",
     NamePart::start,
     {{"HASTINGS ST. E", 1, {"BU"}}}},
    {"three slips in a long name",
     "CYPRES BOWL RECRATON",
     nullptr,
     "",
     "",
     NamePart::start,
     {{"CYPRESS BOWL RECREATION RD.", 3, {"WV"}}}},
    {"a later word",
     "HASTNGS ST",
     nullptr,
     "",
     "",
     NamePart::any_word,
     {{"EAST HASTINGS ST.", 1, {"SU"}},
      {"HASTINGS ST. E", 1, {"BU"}},
      {"EAST HASTINGS CT.", 2, {"PM"}},
      {"EAST HASTINGS TR.", 2, {"NVD"}}}},
    {"nothing near", "XYZQ", nullptr, "", "", NamePart::start, {}},
    {"nothing near in that community", "KINGSWY", nullptr, "", "HHS", NamePart::start, {}},
};

INSTANTIATE_TEST_SUITE_P(StandIn, Slips, ::testing::ValuesIn(kSlips));

// ---- A word anywhere ------------------------------------------------------
TEST(NameHasWordStarting, TakesTheQueryAtTheStartOfAnyWord)
{
    struct {
        const char* name;
        const char* query;
        bool found;
    } cases[] = {
        {"EAST HASTINGS ST.", "HASTINGS", true},              // the second word
        {"EAST HASTINGS ST.", "EAST", true},                  // the first, as the normal search
        {"EAST HASTINGS ST.", "east h", true},                // case ignored, over the blank
        {"CYPRESS BOWL RECREATION RD.", "RECREATION", true},  // the third word
        {"CYPRESS BOWL RECREATION RD.", "BOWL RECREATION RD.", true},
        {"EAST HASTINGS ST.", "HASTINGS ST", true},  // a query over two words
        {"EAST HASTINGS ST.", "HASTINGS ST.", true},
        {"EAST HASTINGS ST.", "HASTINGS AVE", false},
        {"EAST HASTINGS ST.", "ASTINGS", false},  // inside a word
        {"EAST HASTINGS ST.", "ST", true},        // a street type is a word too
        {"HIGH ST.", "ST", true},
        {"CEDAR PARK N.", "PARK", true},  // ... often a name's own word
        {"CEDAR PARK N.", "N", true},     // and so is the direction
        {"ABBOTSFORD-MISSION HWY.", "MISSION", true},
        {"AGASSIZ/ROSEDALE HWY.", "ROSEDALE", true},
        {"RHUM & EIGG DR.", "EIGG", true},
        {"RHUM & EIGG DR.", "& EIGG", true},
        {"ASTORIA CR.,CT.", "CT", true},
        {"A.P.A RD", "P.A RD", true},
        {"McGUIRE AVE.S.", "S", true},
        {"O'BRIEN RD.", "BRIEN", false},  // an apostrophe stays inside its word
        {"PIPEHO:M RD.", "M RD", false},  // and so does a colon
        {"O'BRIEN RD.", "O'BRIEN", true},
        {"THE HIGH ST.", "HIGH", true},  // the article's rest, as the normal search
        {"BR\xF3L\x83 MS.", "br\xD3l", true},
        {"BR\xF3L\x83 MS.", "MS", true},
        {"HIGH ST.", "", true},
        {"HIGH ST.", "HIGH ST. X", false},  // longer than the rest of the name
        {"HIGH ST.", " ST", false},         // a word starts after the blank, not at it
    };
    for (const auto& c : cases) {
        const std::vector<char> name(c.name, c.name + std::strlen(c.name) + 1);
        EXPECT_EQ(NameHasWordStarting(name.data(), c.query), c.found) << '"' << c.name << "\" '" << c.query << "'";
    }
}

std::vector<std::string> AnyWordNames(const SearchCriteria& criteria)
{
    std::vector<std::string> found;
    ForEachAnyWordMatch(streets, criteria,
                        [&](const StreetRecord& r) { found.push_back(std::string(r.name) + " | " + r.community); });
    return found;
}

std::vector<std::string> StartNames(const SearchCriteria& criteria)
{
    std::vector<std::string> found;
    ForEachMatch(streets, criteria,
                 [&](const StreetRecord& r) { found.push_back(std::string(r.name) + " | " + r.community); });
    return found;
}

// On any index: whatever the normal search finds with the same criteria,
// the word-anywhere search finds too, in the same order.
TEST(AnyWordSearch, FindsAllThatTheNormalSearchFinds)
{
    const int types = TableRowCount(street_types);
    for (int row = 0; row < tables::IndexSize(); row += 997) {
        const StreetRecord& record = streets[row];
        const std::string name = record.name;
        for (std::size_t length : {std::size_t{1}, std::size_t{3}, name.size()}) {
            const std::string query = name.substr(0, length);
            const SearchCriteria criteria_list[] = {
                {query.c_str(), -1, "", ""},
                {query.c_str(), -1, "", record.community},
                {query.c_str(), row % types, "", ""},
                {query.c_str(), -1, "N", ""},
            };
            for (const SearchCriteria& criteria : criteria_list) {
                const std::vector<std::string> any_word = AnyWordNames(criteria);
                const std::vector<std::string> start = StartNames(criteria);
                // Ordered subsequence: each normal result appears, in order.
                auto at = any_word.begin();
                for (const std::string& s : start) {
                    at = std::find(at, any_word.end(), s);
                    ASSERT_NE(at, any_word.end()) << s << " missing for '" << query << "'";
                    ++at;
                }
            }
        }
    }
}

struct AnyWordCase {
    const char* what;
    const char* query;
    const char* type;  // null for any
    const char* direction;
    const char* community;
    std::vector<std::string> found;  // "name | community", in index order
};

std::ostream& operator<<(std::ostream& out, const AnyWordCase& c) { return out << c.what << ": " << c.query; }

class AnyWord : public ::testing::TestWithParam<AnyWordCase> {};

TEST_P(AnyWord, FindsTheseInIndexOrder)
{
    const AnyWordCase& c = GetParam();
    const SearchCriteria criteria{c.query, c.type == nullptr ? -1 : tables::TypeIndex(c.type), c.direction,
                                  c.community};
    EXPECT_EQ(AnyWordNames(criteria), c.found);
}

const AnyWordCase kAnyWord[] = {
    {"the second word",
     "HASTINGS",
     nullptr,
     "",
     "",
     {"EAST HASTINGS AVE. | VA", "EAST HASTINGS AVE. | WR", "EAST HASTINGS CR. | CO", "EAST HASTINGS CT. | PM",
      "EAST HASTINGS DR. | BU", "EAST HASTINGS PL. | P.Me", "EAST HASTINGS RD. | SU", "EAST HASTINGS ST. | SU",
      "EAST HASTINGS TR. | NVD", "HASTINGS ST. E | BU"}},
    {"the third word", "recreation", nullptr, "", "", {"CYPRESS BOWL RECREATION RD. | WV"}},
    {"a query over two words", "HASTINGS ST", nullptr, "", "", {"EAST HASTINGS ST. | SU", "HASTINGS ST. E | BU"}},
    {"a type filter as the normal search's",
     "HASTINGS",
     "STREET",
     "",
     "",
     {"EAST HASTINGS ST. | SU", "HASTINGS ST. E | BU"}},
    {"a direction filter", "HASTINGS", nullptr, "E", "", {"HASTINGS ST. E | BU"}},
    {"a community filter", "hastings", nullptr, "", "SU", {"EAST HASTINGS RD. | SU", "EAST HASTINGS ST. | SU"}},
    // A street type's word is a word like any other: ST finds every "... ST."
    // besides the names that start with ST, and PARK a name's own PARK.
    {"a word that is also a street type",
     "ST",
     nullptr,
     "",
     "BE",
     {"MOSSHOLME ST. | BE", "QUEENMERE ST. | BE", "STRACHAN DR. | BE", "TAMARIND ST. | BE", "WILLOWFIELD ST. | BE"}},
    {"a type's word that is a name's own",
     "PARK",
     nullptr,
     "",
     "SU",
     {"CEDAR PARK N. | SU", "PARKER ST. | SU", "PARKFORD LN. | SU", "PARKFORD PL. | SU", "PARKHURST CT. | SU",
      "PARKMONT PL. | SU"}},
};

INSTANTIATE_TEST_SUITE_P(StandIn, AnyWord, ::testing::ValuesIn(kAnyWord));

// ---- A community as a person types it ----------------------------------------
struct CommunityCase {
    const char* typed;
    CommunityPick::Outcome outcome;
    std::vector<std::string> rows;  // names
};

std::ostream& operator<<(std::ostream& out, const CommunityCase& c) { return out << '\'' << c.typed << '\''; }

class Communities : public ::testing::TestWithParam<CommunityCase> {};

TEST_P(Communities, ReadAsMeant)
{
    const CommunityCase& c = GetParam();
    const CommunityPick pick = PickCommunity(c.typed);
    EXPECT_EQ(pick.outcome, c.outcome);
    std::vector<std::string> names;
    for (const CommunityEntry* row : pick.rows)
        names.emplace_back(row->name);
    EXPECT_EQ(names, c.rows);
}

using Outcome = CommunityPick::Outcome;

const CommunityCase kCommunities[] = {
    // Whole codes and names, case ignored; the whole one wins over a start.
    {"BU", Outcome::found, {"Burnaby"}},
    {"bu", Outcome::found, {"Burnaby"}},
    {"burnaby", Outcome::found, {"Burnaby"}},
    {"N. Vancouver Dist.", Outcome::found, {"N. Vancouver Dist."}},
    {"la", Outcome::found, {"Ladner"}},            // the code, though Langley starts with it too
    {"Coquitlam", Outcome::found, {"Coquitlam"}},  // the name, though Port Coquitlam holds it
    {"p.me", Outcome::found, {"Pitt Meadows"}},
    // A start that only one row has.
    {"Vanc", Outcome::found, {"Vancouver"}},
    {"Pitt", Outcome::found, {"Pitt Meadows"}},
    {"lan", Outcome::found, {"Langley"}},
    {"P.", Outcome::found, {"Pitt Meadows"}},  // a start of a code
    {"UB", Outcome::found, {"University of BC"}},
    {"N. Vancouver C", Outcome::found, {"N. Vancouver City"}},
    // A start that several rows have: all of them, in table order.
    {"Port", Outcome::ambiguous, {"Port Coquitlam", "Port Moody"}},
    {"N. Vancouver", Outcome::found, {"N. Vancouver City", "N. Vancouver Dist."}},  // both, as people use it
    {"nv", Outcome::ambiguous, {"N. Vancouver City", "N. Vancouver Dist."}},
    {"n", Outcome::ambiguous, {"New Westminster", "N. Vancouver City", "N. Vancouver Dist."}},
    {"P", Outcome::ambiguous, {"Pitt Meadows", "Point Roberts", "Port Coquitlam", "Port Moody"}},
    // Every typed word a word of the name, or abbreviated in it ("N."): one
    // row, or all of them.
    {"north vancouver district", Outcome::found, {"N. Vancouver Dist."}},
    {"Westminster", Outcome::found, {"New Westminster"}},
    {"meadows", Outcome::found, {"Pitt Meadows"}},
    {"Univ of BC", Outcome::found, {"University of BC"}},
    // The names people use: for both North Vancouvers, found, or for one.
    {"north vancouver", Outcome::found, {"N. Vancouver City", "N. Vancouver Dist."}},
    {"North Van", Outcome::found, {"N. Vancouver City", "N. Vancouver Dist."}},
    {"N Vancouver", Outcome::found, {"N. Vancouver City", "N. Vancouver Dist."}},
    {"PoCo", Outcome::found, {"Port Coquitlam"}},
    {"New West", Outcome::found, {"New Westminster"}},
    {"West Van", Outcome::found, {"West Vancouver"}},
    {"DNV", Outcome::found, {"N. Vancouver Dist."}},
    // Unknown: the names that share the most typed words, then the nearest.
    {"north vancuver", Outcome::unknown, {"N. Vancouver City", "N. Vancouver Dist."}},
    {"north burnaby", Outcome::unknown, {"Burnaby", "N. Vancouver City", "N. Vancouver Dist."}},
    {"west van city", Outcome::unknown, {"West Vancouver", "N. Vancouver City"}},
    // Unknown and sharing no word: within one edit per three letters.
    {"Burnabee", Outcome::unknown, {"Burnaby"}},
    {"Richmnod", Outcome::unknown, {"Richmond"}},
    {"Surey", Outcome::unknown, {"Surrey"}},
    {"Kant", Outcome::unknown, {"Kent"}},
    {"BV", Outcome::unknown, {"Belcarra", "Burnaby", "West Vancouver"}},  // codes BE, BU and WV
    {"Xyzzy", Outcome::unknown, {}},
    {"", Outcome::unknown, {}},
};

INSTANTIATE_TEST_SUITE_P(Typed, Communities, ::testing::ValuesIn(kCommunities));

}  // namespace
