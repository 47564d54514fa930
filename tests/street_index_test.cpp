// Conformance of the compiled-in street index with the atlas index it stands
// in for: every figure below is measured on the `streets` table itself, by
// walking it to its terminator, and on what the search finds in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "street_data.h"
#include "street_search.h"

namespace {

// An owned copy of one table row, so rows can be compared by value and used as map keys. Equality
// and order go over the same four fields in the same sequence. The duplicates test counts rows in
// a std::map keyed by Record and needs two rows to fall together only when all four fields agree.
struct Record {
    std::string name, community, page, grid;
    bool operator==(const Record& o) const
    {
        return std::tie(name, community, page, grid) == std::tie(o.name, o.community, o.page, o.grid);
    }
    // The name is compared first, so a std::map keyed by Record yields its rows by name. The
    // duplicates test expects "NO. 2 RD." before "NO. 3 RD." on that account.
    bool operator<(const Record& o) const
    {
        return std::tie(name, community, page, grid) < std::tie(o.name, o.community, o.page, o.grid);
    }
};

// Counts the rows before the terminator: 11916 alphabetical ones, 7 numbered roads and 55 rows led
// by a digit make 11978.
constexpr std::size_t kRecords = 11978;
// Both the length of the alphabetical part and the index of the row right after it: records[11915]
// is the last alphabetical row, records[11916] the first numbered road.
constexpr std::size_t kAlphabeticalPart = 11916;

// Copies the table on the first call and hands out the same vector afterwards, in table order,
// which the order tests rely on. The loop stops at the first null name and builds strings from the
// other three fields, so every row before the terminator must have them non-null.
const std::vector<Record>& index_records()
{
    static const std::vector<Record> records = [] {
        std::vector<Record> out;
        for (const StreetRecord* r = streets; r->name != nullptr; ++r)
            out.push_back({r->name, r->community, r->page, r->grid});
        return out;
    }();
    return records;
}

// Gives one entry per row, repeated names included, in table order. Each call returns a new
// vector, so a caller that needs begin() and end() must keep the result in a variable first;
// iterators from two calls would belong to different vectors.
std::vector<std::string> names()
{
    std::vector<std::string> out;
    for (const Record& r : index_records())
        out.push_back(r.name);
    return out;
}

// The index's order: byte by byte, ASCII letters without regard to case.
int index_order(const std::string& a, const std::string& b)
{
    // Only the common length is compared here. The bytes are taken as unsigned char so that those
    // above 127 sort after the ASCII letters even where char is signed. "McDONALD" against
    // "MACDONALD" differs at the second byte, 'c' (99) against a folded 'a' (97), and gives 1.
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        auto fa = static_cast<unsigned char>(a[i]);
        auto fb = static_cast<unsigned char>(b[i]);
        if (fa >= 'A' && fa <= 'Z')
            fa = static_cast<unsigned char>(fa + 32);
        if (fb >= 'A' && fb <= 'Z')
            fb = static_cast<unsigned char>(fb + 32);
        if (fa != fb)
            return fa < fb ? -1 : 1;
    }
    // With an equal common part the shorter name comes first. "WATERLOO ST." followed by "WATERLOO
    // ST" therefore gives 1, and the order test counts that pair as an inversion.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The length test has to come first: the sizes are unsigned, so the subtraction would wrap to a
// huge position for a string shorter than the tail.
bool ends_with(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Compares with the ASCII range directly, so the result does not depend on the locale and bytes
// above 127 never count as lower case.
bool has_lower(const std::string& s)
{
    return std::any_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

bool has_digit(const std::string& s)
{
    return std::any_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Cuts at the last blank only and keeps punctuation: "MARINE DR. S.W." gives "S.W.", "GREENSIDE
// DR.W." gives "DR.W.", and a name without a blank, such as "MILLYARD", comes back whole.
std::string last_word(const std::string& name)
{
    const std::size_t blank = name.rfind(' ');
    return blank == std::string::npos ? name : name.substr(blank + 1);
}

// Finds a type by its exact name, not by its variants, and returns its position in street_types,
// the number the search takes as its type. The -1 for an unknown name is also the value that
// leaves the type open in a search, so a caller must check the result first or it would search the
// whole index.
int type_index(const char* type)
{
    for (int i = 0; street_types[i].name != nullptr; ++i) {
        if (std::strcmp(street_types[i].name, type) == 0)
            return i;
    }
    return -1;
}

// Tries the types one at a time through the search's own compare(), with query and direction left
// empty so that only the type differs between calls. A result of 0 means a match.
bool matches_any_type(const std::string& name)
{
    for (int i = 0; street_types[i].name != nullptr; ++i) {
        if (compare(name.c_str(), "", i, "") == 0)
            return true;
    }
    return false;
}

// Runs the real scan over the real table and copies each hit in the order it is reported. An empty
// string or a type of -1 leaves that criterion open: search("", -1, "", "") returns all kRecords
// rows.
std::vector<Record> search(const char* query, int type, const char* direction, const char* community)
{
    const SearchCriteria criteria{query, type, direction, community};
    std::vector<Record> found;
    for_each_match(streets, criteria, [&](const StreetRecord& r) {
        found.push_back({r.name, r.community, r.page, r.grid});
    });
    return found;
}

// Counts rows, not distinct names: a name held by eleven rows counts eleven times. That is why
// complementary predicates add up to kRecords.
template <class Pred>
std::size_t count_names(Pred pred)
{
    const auto all = names();
    return static_cast<std::size_t>(std::count_if(all.begin(), all.end(), pred));
}

// Counts occurrences rather than names, so "P'a:Q'ES LN." adds two to the apostrophes.
std::size_t count_char(char c)
{
    std::size_t n = 0;
    for (const std::string& name : names())
        n += static_cast<std::size_t>(std::count(name.begin(), name.end(), c));
    return n;
}

// Refuses the empty string and a leading zero, so "0" and "07" are not numbers here. It sets no
// upper limit; regular_grid adds its own before converting.
bool is_number(const std::string& s)
{
    return !s.empty() && s[0] != '0' && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Keeps empty pieces: ",180" gives "" and "180", and "32,,33" gives "32", "" and "33". An empty
// string gives one empty piece, so the result is never empty, and a size of 1 means the separator
// does not occur.
std::vector<std::string> split(const std::string& s, char sep)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = s.find(sep, start);
        parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

// Sorts a page field into one named form by testing all its comma-separated pieces. "75,76" is
// "pages", "148-152" is "range", "VI,VII" is "roman pages". An empty piece is neither a number, a
// range nor a roman numeral, so ",180" and "32,,33" end up "irregular", as does "?".
std::string page_form(const std::string& page)
{
    const auto parts = split(page, ',');
    bool all_numbers = true, all_ranges_or_numbers = true, any_range = false, all_roman = true;
    for (const std::string& part : parts) {
        const std::size_t dash = part.find('-');
        const bool number = is_number(part);
        // The npos test must stay in front. Adding 1 to npos wraps to 0, so without the test both
        // halves of a plain "137" would be the whole "137" and it would pass as a range. For a
        // text with two hyphens the second half still holds one and fails is_number.
        const bool range =
            dash != std::string::npos && is_number(part.substr(0, dash)) && is_number(part.substr(dash + 1));
        all_numbers = all_numbers && number;
        all_ranges_or_numbers = all_ranges_or_numbers && (number || range);
        any_range = any_range || range;
        all_roman = all_roman && (part == "VI" || part == "VII" || part == "X");
    }
    // A list of plain numbers is regular up to six entries; seven or more count as irregular.
    if (all_numbers)
        return parts.size() == 1 ? "one page" : (parts.size() <= 6 ? "pages" : "irregular");
    if (all_ranges_or_numbers && any_range)
        return parts.size() == 1 ? "range" : "ranges and pages";
    if (all_roman)
        return parts.size() == 1 ? "roman" : "roman pages";
    return "irregular";
}

// A regular grid reference: groups "letters-numbers" joined by commas, the
// letters A to Z without I and O, the numbers 1 to 93.
struct GridShape {
    // The two "most" figures are the largest count within one group, not totals over the
    // reference.
    std::size_t groups = 0, most_letters = 0, most_numbers = 0;
    // The starting values lie outside the accepted 1 to 93 on the far side, so the first number
    // read replaces both.
    int lowest = 100, highest = 0;
};

// A forward-only parser: each pass of the outer loop reads one group, first the letters up to the
// hyphen, then the numbers. "P-7,Q-9,R-9,10,11" gives 3 groups, at most 1 letter and 3 numbers in
// a group, lowest 7 and highest 11. The shape is reset on entry but may be half filled when the
// result is false, so it is only meaningful after true.
bool regular_grid(const std::string& grid, GridShape& shape)
{
    const std::string letters = "ABCDEFGHJKLMNPQRSTUVWXYZ";
    std::size_t i = 0;
    shape = GridShape{};
    while (true) {
        std::size_t group_letters = 0, group_numbers = 0;
        while (true) {
            // A letter is required at the start and after each comma in the letter list.
            // "A,B,C,-4" fails here because a hyphen follows the third comma; an empty reference
            // fails on the length test.
            if (i >= grid.size() || letters.find(grid[i]) == std::string::npos)
                return false;
            ++group_letters;
            ++i;
            // After one letter only a comma or a hyphen may follow, so a doubled letter as in
            // "AA-1" is refused.
            if (i < grid.size() && grid[i] == ',') {
                ++i;
                continue;
            }
            if (i < grid.size() && grid[i] == '-') {
                ++i;
                break;
            }
            return false;
        }
        while (true) {
            std::size_t start = i;
            while (i < grid.size() && std::isdigit(static_cast<unsigned char>(grid[i])))
                ++i;
            const std::string number = grid.substr(start, i - start);
            // The length limit is tested before std::stoi, so the conversion never sees more than
            // two digits. An empty digit run is refused too, which catches "A-" and a comma at the
            // very end; since is_number bars a leading zero, the lowest value accepted is 1.
            if (!is_number(number) || number.size() > 2)
                return false;
            const int value = std::stoi(number);
            if (value > 93)
                return false;
            shape.lowest = std::min(shape.lowest, value);
            shape.highest = std::max(shape.highest, value);
            ++group_numbers;
            // A character other than a comma ends the number list. In "C-8.9" the loop leaves at
            // the full stop, the outer loop steps over it, and the '9' then fails the letter test,
            // so the reference is not regular. "C-79-84" fails the same way at its second hyphen.
            if (i == grid.size() || grid[i] != ',')
                break;
            // In "N,P-41,P-42" the comma after 41 is followed by 'P', so the loop leaves with i
            // still on the comma. A comma that ends the text does not break here; the next pass
            // then reads an empty number and returns false.
            if (i + 1 < grid.size() && !std::isdigit(static_cast<unsigned char>(grid[i + 1])))
                break;  // the comma starts the next group
            ++i;
        }
        ++shape.groups;
        shape.most_letters = std::max(shape.most_letters, group_letters);
        shape.most_numbers = std::max(shape.most_numbers, group_numbers);
        if (i == grid.size())
            return true;
        ++i;  // the comma before the next group
    }
}

// ---------------------------------------------------------------------------

TEST(StreetIndexWalk, ElevenThousandNineHundredSeventyEightRecordsThenAnAllNullTerminator)
{
    // Walks the raw table instead of index_records(), since that function builds strings and could
    // not cope with a null field.
    std::size_t count = 0;
    while (streets[count].name != nullptr) {
        const StreetRecord& r = streets[count];
        // These three must be ASSERT, not EXPECT: a fatal failure leaves the test before the line
        // below reads the first byte of each field.
        ASSERT_NE(r.community, nullptr) << count;
        ASSERT_NE(r.page, nullptr) << count;
        ASSERT_NE(r.grid, nullptr) << count;
        EXPECT_TRUE(r.name[0] && r.community[0] && r.page[0] && r.grid[0]) << "empty field in record " << count;
        ++count;
    }
    // The loop leaves count on the terminator itself, so the checks that follow look at the
    // terminator's other three fields.
    EXPECT_EQ(count, kRecords);
    EXPECT_EQ(streets[count].community, nullptr);
    EXPECT_EQ(streets[count].page, nullptr);
    EXPECT_EQ(streets[count].grid, nullptr);
}

// Measures the shortest and longest value of each field in bytes. Both ends are compared exactly,
// so a single row that is longer or shorter than the rest changes the result.
TEST(StreetIndexWalk, FieldLengthsSpanTheAtlasRanges)
{
    struct Span {
        std::size_t low = 1000, high = 0;
    };
    Span spans[4];
    for (const Record& r : index_records()) {
        // The order name, community, page, grid must match the rows of the expected table below,
        // which are addressed by the same index.
        const std::string* fields[4] = {&r.name, &r.community, &r.page, &r.grid};
        for (int i = 0; i < 4; ++i) {
            spans[i].low = std::min(spans[i].low, fields[i]->size());
            spans[i].high = std::max(spans[i].high, fields[i]->size());
        }
    }
    const std::size_t expected[4][2] = {{3, 27}, {2, 4}, {1, 23}, {3, 67}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(spans[i].low, expected[i][0]) << "field " << i;
        EXPECT_EQ(spans[i].high, expected[i][1]) << "field " << i;
    }
}

TEST(StreetIndexRecords, TellingRecordsStandWordForWord)
{
    // Rows are looked up with all four fields, not by name alone: "HARRIS RD." stands here twice,
    // once for "AB" and once for "P.Me", with different pages and grids.
    const Record telling[] = {
        {"A.P.A RD", "PR", "137", "M-14,15"},
        {"ABBEY DR.", "SU", "75,76", "T-33"},
        {"ABBOTSFORD-MISSION HWY.", "AB", "117,151,173", "Z,A,C,D-59"},
        {"ABERNETHY WY.", "MR", "50,51", "N,P-41,P-42"},
        {"ABBOTT ST.", "VA", "VII", "J-11"},
        {"AEGEAN CR.", "VA", "103", "INS R-16"},
        {"GATEWAY LOOP", "WH", "208", "Inset"},
        {"HARRIS RD.", "AB", "148-152", "A-50,51,53,57,59,61"},
        {"HARRIS RD.", "P.Me", "35,49", "K,M,P,R-36"},
        {"MARINE DR. S.W.", "VA", "38,39,40", "P-7,Q-9,R-9,10,11"},
        {"McDONALD RD.", "CH", "92", "S-79"},
        {"THE DELL", "CO", "32", "L-29"},
        {"GLEN, THE", "WV", "3", "C-3"},
        {"DEHAVILLAND DR.,PL.,CT.", "AB", "172", "F-55"},
        {"252A CR.", "LN", "112", "X,Y-45,46"},
        {"AINTREE DR.", "NVD", "6", "D-11"},
    };
    const auto& records = index_records();
    for (const Record& expected : telling)
        EXPECT_NE(std::find(records.begin(), records.end(), expected), records.end()) << expected.name;
}

TEST(StreetIndexRecords, IrregularPagesSitOnTheirRecords)
{
    struct Case {
        const char* name;
        const char* community;
        const char* page;
    };
    const Case cases[] = {
        {"KOERNER RD.", "P.Me", "?"},
        {"CHESTNUT ST.", "WR", ",180"},
        {"PIONEER WY.", "PC", ",47"},
        {"LINCOLN AVE.", "CO", "32,,33"},
    };
    // Groups the rows by their exact page text. Comparing a group with a one-element list shows
    // both that the named row has this page and that no other row shares it. A page that is absent
    // yields an empty group, so the comparison fails instead of reading a missing entry.
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> by_page;
    for (const Record& r : index_records())
        by_page[r.page].push_back({r.name, r.community});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const std::vector<std::pair<std::string, std::string>> expected = {{c.name, c.community}};
        EXPECT_EQ(by_page[c.page], expected);
    }
}

TEST(StreetIndexRecords, EveryQuotedExampleNameExists)
{
    const char* examples[] = {
        "A.P.A RD",
        "GATEWAY LOOP",
        "BROADWAY E",
        "CARMELO AVE,",
        "PERRY ST..",
        "CAMELLIA  CT.",
        "AZUARE RD. N.",
        "BALMORAL RD. E.",
        "BROADWAY, E.",
        "BALMORAL RD. W.",
        "AIRPORT RD. S.",
        "RIVER RD. W",
        "PICCADILLY N",
        "PICCADILLY S",
        "GREENSIDE DR.W.",
        "McGUIRE AVE.S.",
        "MARINE DR. N.W.",
        "MARINE DR. S.E.",
        "MARINE DR. S.W.",
        "BOURQUIN CR. E.,W.",
        "FULLER CR. N.&S.",
        "ASTORIA CR.,CT.",
        "DEHAVILLAND DR.,PL.,CT.",
        "SUNDIAL CR,PL.",
        "THE BOULEVARD",
        "THE DEL",
        "THE DELL",
        "THE HIGH ST.",
        "BYWAY, THE",
        "CASTINGS, THE",
        "CRESCENT, THE",
        "DALE, THE",
        "GLEN, THE",
        "TERRACE, THE",
        "P'a:Q'ES LN.",
        "PIPEHO:M RD.",
        "WELA:M RD.",
        "RHUM & EIGG DR.",
        "AGASSIZ/ROSEDALE HWY.",
        "McDONALD RD.",
        "MacDONALD AVE.",
        "DeGRAFF RD.",
        "MACDONALD AVE. N.",
        "ABBEY AVE.",
        "ABBOTT ST.",
        "MAPLE ST.",
        "AINTREE DR.",
        "ZURICH DR.",
        "BOLIVAR CR..",
        "CEDAR PARK N.",
        "MILLYARD",
        "BROADWAY",
        "BARNET HWY.",
        "HIGH ST.",
        "HIGHBURY ST.",
        "THEA DR.",
        "OAK",
        "18TH BEST AVE.",
        "22ND CHERRY AVE.",
        "30TH TUNBRIDGE AVE.",
        "45 PL.",
        "45A CR.",
        "242 DR.",
    };
    const auto all = names();
    // A set holds each name once, so the count below can only be 0 or 1 and tests presence. "MAPLE
    // ST.", which eleven rows carry, still counts 1.
    const std::set<std::string> present(all.begin(), all.end());
    for (const char* name : examples)
        EXPECT_EQ(present.count(name), 1u) << name;
}

TEST(StreetIndexOrder, AlphabeticalPartWithFiveOutOfOrderPairs)
{
    const auto& records = index_records();
    ASSERT_EQ(records.size(), kRecords);
    EXPECT_EQ(records.front().name, "A.P.A RD");
    EXPECT_EQ(records[kAlphabeticalPart - 1].name, "ZURICH DR.");
    std::vector<std::string> inversions;
    // Only neighbours are compared, and only a result above 0 counts, so equal names standing side
    // by side are not inversions.
    for (std::size_t i = 1; i < kAlphabeticalPart; ++i) {
        if (index_order(records[i - 1].name, records[i].name) > 0)
            inversions.push_back(records[i - 1].name + " | " + records[i].name);
    }
    ASSERT_EQ(inversions.size(), 5u) << ::testing::PrintToString(inversions);
    // Each one at a hyphen, an apostrophe, a missing final full stop or the
    // bytes above 127.
    for (const std::string& pair : inversions) {
        // The search runs over the joined pair, so a hyphen or apostrophe in either name explains
        // it; the " | " between them contains neither.
        const bool explained = pair.find_first_of("-'") != std::string::npos ||
                               pair.find('\xF3') != std::string::npos || pair == "WATERLOO ST. | WATERLOO ST";
        EXPECT_TRUE(explained) << pair;
    }
    for (std::size_t i = 0; i < kAlphabeticalPart; ++i)
        ASSERT_FALSE(std::isdigit(static_cast<unsigned char>(records[i].name[0]))) << records[i].name;
}

TEST(StreetIndexOrder, SevenNumberedRoadsThenFiftyFiveDigitLedRecords)
{
    const auto& records = index_records();
    ASSERT_EQ(records.size(), kRecords);
    // Names are repeated because the list has one entry per row: seven rows share five different
    // names, and their order must match the table.
    const char* numbered[] = {"NO. 1 RD.", "NO. 2 RD.", "NO. 3 RD.", "NO. 3 RD.",
                              "NO. 4 RD.", "NO. 4 RD.", "NO. 5 RD."};
    for (std::size_t i = 0; i < 7; ++i) {
        const Record& r = records[kAlphabeticalPart + i];
        EXPECT_EQ(r.name, numbered[i]);
        EXPECT_TRUE(r.community == "AB" || r.community == "CH") << r.community;
    }
    // Index 11923. Counted from here, rows 0 to 28 are the ordinals, 29 and 30 the two odd ones,
    // and 31 to 54 the 24 plain numbers.
    const std::size_t tail = kAlphabeticalPart + 7;
    for (std::size_t i = tail; i < records.size(); ++i)
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(records[i].name[0]))) << records[i].name;
    EXPECT_EQ(records.size() - tail, 55u);

    // 29 ordinals in byte order, the two odd ones, then Langley's numbers.
    EXPECT_EQ(records[tail].name, "10TH ST.");
    EXPECT_EQ(records[tail + 1].name, "11TH ST.");
    EXPECT_EQ(records[tail + 28].name, "9TH ST.");
    // std::string compares bytes, not numbers, so "10TH ST." comes before "9TH ST.". The
    // comparison is strict, so two equal neighbours would fail as well.
    for (std::size_t i = tail + 1; i < tail + 29; ++i)
        EXPECT_LT(records[i - 1].name, records[i].name);
    // Byte order puts "1ST AVE." right after "18TH BEST AVE.": no other
    // ordinal (no "12TH ST.", no "18TH ST.") stands between them.
    std::vector<std::string> first_distinct;
    for (std::size_t i = tail; i < tail + 29 && first_distinct.size() < 4; ++i) {
        if (first_distinct.empty() || first_distinct.back() != records[i].name)
            first_distinct.push_back(records[i].name);
    }
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping and
    // would split the macro's arguments at the commas of the list. The same holds for the other
    // braced values in these tests.
    EXPECT_EQ(first_distinct, (std::vector<std::string>{"10TH ST.", "11TH ST.", "18TH BEST AVE.", "1ST AVE."}));
    EXPECT_EQ(records[tail + 29].name, "22ND CHERRY AVE.");
    EXPECT_EQ(records[tail + 30].name, "30TH TUNBRIDGE AVE.");
    EXPECT_EQ(records[tail + 31].name, "45 PL.");
    EXPECT_EQ(records[tail + 32].name, "45A CR.");
    // A number of 0 with an empty rest sorts before each real key, so the first comparison passes
    // without a special case.
    std::pair<int, std::string> previous{0, ""};
    for (std::size_t i = tail + 31; i < records.size(); ++i) {
        const Record& r = records[i];
        EXPECT_EQ(r.community, "LN") << r.name;
        const std::size_t digits = r.name.find_first_not_of("0123456789");
        // The leading number is compared as an integer and the rest of the name as text. "45 PL."
        // becomes {45, " PL."} and "45A CR." becomes {45, "A CR."}; the blank sorts before 'A', so
        // the first precedes the second. As plain text "242 DR." would come before "45 PL.", as a
        // number it comes after.
        const std::pair<int, std::string> key{std::stoi(r.name.substr(0, digits)), r.name.substr(digits)};
        EXPECT_LT(previous, key) << r.name;
        previous = key;
    }
    EXPECT_EQ(records[records.size() - 2].name, "242 DR.");
    EXPECT_EQ(records.back(), (Record{"252A CR.", "LN", "112", "X,Y-45,46"}));
}

TEST(StreetIndexText, OnlyThreeBytesAboveAsciiWhereTheyBelong)
{
    std::vector<Record> with_high_bytes;
    std::size_t high = 0;
    for (const Record& r : index_records()) {
        bool any = false;
        for (const std::string* field : {&r.name, &r.community, &r.page, &r.grid}) {
            for (const char c : *field) {
                // Without the cast a byte above 127 would be negative where char is signed, and
                // both range tests would go wrong.
                const auto byte = static_cast<unsigned char>(c);
                // Control characters are refused in all four fields. That includes tab and
                // newline, the separators the comparison with the TSV file depends on.
                EXPECT_FALSE(byte < 0x20 || byte == 0x7F) << r.name;
                if (byte > 0x7E) {
                    ++high;
                    any = true;
                    EXPECT_TRUE(byte == 0xF3 || byte == 0x83 || byte == 0xA5) << r.name;
                }
            }
        }
        if (any)
            with_high_bytes.push_back(r);
    }
    // 13 bytes in 12 rows: the "VA" row holds two of them in its name, and each of the other 11
    // rows holds one in its grid.
    EXPECT_EQ(high, 13u);
    ASSERT_EQ(with_high_bytes.size(), 12u);
    std::size_t yen = 0;
    for (const Record& r : with_high_bytes) {
        if (r.name == "BR\xF3L\x83 MS.") {
            EXPECT_EQ(r.community, "VA");
        } else {
            // The literal is in two parts on purpose. A hexadecimal escape takes in all the hex
            // digits that follow, so a '1' written directly after \xA5 would become part of the
            // escape; adjacent literals are joined only after escapes are read.
            EXPECT_EQ(r.grid,
                      "AA-1\xA5"
                      "1");
            EXPECT_EQ(r.community, "WV");
            EXPECT_EQ(r.page, "3");
            ++yen;
        }
    }
    EXPECT_EQ(yen, 11u);
}

TEST(StreetIndexText, LowerCaseNamesAndBothSpellings)
{
    // The figures check each other: 189 names starting "Mc", 7 starting "Mac" and the 2 others
    // listed below make 198.
    EXPECT_EQ(count_names(has_lower), 198u);
    // Passing position 0 to rfind allows a match only at the start, so this is a prefix test.
    EXPECT_EQ(count_names([](const std::string& n) { return n.rfind("Mc", 0) == 0; }), 189u);
    EXPECT_EQ(count_names([](const std::string& n) { return n.rfind("Mac", 0) == 0; }), 7u);
    std::vector<std::string> others;
    for (const std::string& n : names()) {
        if (has_lower(n) && n.rfind("Mc", 0) != 0 && n.rfind("Mac", 0) != 0)
            others.push_back(n);
    }
    std::sort(others.begin(), others.end());
    EXPECT_EQ(others, (std::vector<std::string>{"DeGRAFF RD.", "P'a:Q'ES LN."}));

    const auto all = names();
    const std::set<std::string> distinct(all.begin(), all.end());
    std::vector<std::string> both;
    for (const std::string& n : distinct) {
        std::string upper = n;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // The first condition leaves out names that are already all upper case, which would
        // otherwise find themselves. "McKAY AVE." is kept because "MCKAY AVE." is also in the set.
        // The set iterates in sorted order, so the result needs no sort.
        if (upper != n && distinct.count(upper))
            both.push_back(n);
    }
    EXPECT_EQ(both, (std::vector<std::string>{"McBRIDE ST.", "McKAY AVE.", "McTAVISH PL."}));
}

TEST(StreetIndexText, EndingsArticlesAndSeveralTypes)
{
    // The first two figures split the index, 11776 + 202 = 11978. The nine names ending in two
    // full stops are also among the 11776.
    EXPECT_EQ(count_names([](const std::string& n) { return ends_with(n, "."); }), 11776u);
    EXPECT_EQ(count_names([](const std::string& n) { return !ends_with(n, "."); }), 202u);
    EXPECT_EQ(count_names([](const std::string& n) { return ends_with(n, ".."); }), 9u);
    EXPECT_EQ(count_names([](const std::string& n) { return n.find("  ") != std::string::npos; }), 8u);

    std::vector<std::string> leading, trailing;
    for (const std::string& n : names()) {
        // The size test guards begin() + 4. The blank in "THE " keeps "THEA DR." out, and folding
        // only the name's byte is enough because the pattern is upper case.
        if (n.size() >= 4 && std::equal(n.begin(), n.begin() + 4, "THE ", [](char a, char b) {
                return std::toupper(static_cast<unsigned char>(a)) == b;
            }))
            leading.push_back(n);
        if (ends_with(n, ", THE"))
            trailing.push_back(n);
    }
    std::sort(leading.begin(), leading.end());
    std::sort(trailing.begin(), trailing.end());
    EXPECT_EQ(leading, (std::vector<std::string>{"THE BOULEVARD", "THE DEL", "THE DELL", "THE HIGH ST."}));
    EXPECT_EQ(trailing, (std::vector<std::string>{"BYWAY, THE", "CASTINGS, THE", "CRESCENT, THE", "DALE, THE",
                                                  "GLEN, THE", "TERRACE, THE"}));

    // Several types joined by commas: every comma-separated piece of the last
    // word is a street type's name or variant.
    std::set<std::string> type_words;
    for (const StreetTypeEntry* t = street_types; t->name != nullptr; ++t) {
        type_words.insert(t->name);
        // Empty variant slots must be left out. "CARMELO AVE," splits into "AVE" and an empty
        // piece, and with an empty string in the set it would pass as a name with several types.
        for (const char* v : t->variants)
            if (v[0] != '\0')
                type_words.insert(v);
    }
    const std::size_t several = count_names([&](const std::string& n) {
        const auto pieces = split(last_word(n), ',');
        // The type words carry no final full stop, so one is removed from each piece, which is
        // taken by value for that reason. "DEHAVILLAND DR.,PL.,CT." has the last word
        // "DR.,PL.,CT." and gives DR, PL and CT. A single piece does not count, since only names
        // with several types are wanted.
        return pieces.size() > 1 && std::all_of(pieces.begin(), pieces.end(), [&](std::string p) {
                   if (!p.empty() && p.back() == '.')
                       p.pop_back();
                   return type_words.count(p) == 1;
               });
    });
    EXPECT_EQ(several, 74u);
}

TEST(StreetIndexText, DirectionEndings)
{
    auto dir = [](char c) { return c == 'N' || c == 'S' || c == 'E' || c == 'W'; };
    // Each name falls into at most one form, the first that fits, and names without a direction
    // ending are not counted. The order of the branches matters: "MARINE DR. S.W." also meets the
    // test for a direction joined to the type, as its 'S' is an upper-case letter before a full
    // stop, so the two-letter form has to be tried earlier. Each size test keeps the indices
    // counted from the end within the name.
    std::map<std::string, std::size_t> forms;
    std::map<char, std::size_t> blank_letter_stop;
    for (const std::string& n : names()) {
        const std::size_t s = n.size();
        if (s >= 3 && n[s - 1] == '.' && dir(n[s - 2]) && n[s - 3] == ' ') {
            ++forms["blank, letter, full stop"];
            ++blank_letter_stop[n[s - 2]];
        } else if (s >= 2 && dir(n[s - 1]) && n[s - 2] == ' ') {
            ++forms["blank and letter"];
        } else if (s >= 5 && n[s - 1] == '.' && dir(n[s - 2]) && n[s - 3] == '.' && dir(n[s - 4]) && n[s - 5] == ' ') {
            ++forms["two letters"];
        } else if (s >= 4 && n[s - 1] == '.' && dir(n[s - 2]) && n[s - 3] == '.' &&
                   std::isupper(static_cast<unsigned char>(n[s - 4]))) {
            ++forms["joined to the type"];
        } else if (s >= 6 && n[s - 1] == '.' && dir(n[s - 2]) && (n[s - 3] == ',' || n[s - 3] == '&') &&
                   n[s - 4] == '.' && dir(n[s - 5]) && n[s - 6] == ' ') {
            ++forms["two directions"];
        }
    }
    const std::map<std::string, std::size_t> expected_forms = {{"blank, letter, full stop", 134},
                                                               {"blank and letter", 6},
                                                               {"joined to the type", 4},
                                                               {"two letters", 3},
                                                               {"two directions", 2}};
    EXPECT_EQ(forms, expected_forms);
    // Breaks down the first form by letter: 44 + 39 + 32 + 19 = 134, the figure expected above.
    const std::map<char, std::size_t> expected_letters = {{'N', 44}, {'E', 39}, {'W', 32}, {'S', 19}};
    EXPECT_EQ(blank_letter_stop, expected_letters);
}

TEST(StreetIndexText, CharactersPunctuationAndDigits)
{
    for (const std::string& n : names()) {
        for (const char c : n) {
            const auto byte = static_cast<unsigned char>(c);
            // std::strchr also finds the terminating null of its list, but a name copied from a C
            // string cannot contain one. Of the three bytes above ASCII only two are allowed here,
            // because the third occurs in grid references and not in names.
            const bool allowed =
                std::isalnum(byte) || std::strchr(" .,'-:&/", c) != nullptr || byte == 0xF3 || byte == 0x83;
            EXPECT_TRUE(allowed) << n;
        }
    }
    struct Case {
        char c;
        std::size_t occurrences;
    };
    for (const Case& c : {Case{'\'', 39}, Case{'-', 29}, Case{':', 3}, Case{'&', 2}, Case{'/', 1}})
        EXPECT_EQ(count_char(c.c), c.occurrences) << c.c;
    // Digits anywhere in the name against digits in first place: the 55 are the rows at the end of
    // the index, and the other 42 include the seven numbered roads.
    EXPECT_EQ(count_names(has_digit), 97u);
    EXPECT_EQ(count_names([](const std::string& n) { return std::isdigit(static_cast<unsigned char>(n[0])) != 0; }),
              55u);
}

TEST(StreetIndexText, DistinctAndRepeatedNames)
{
    std::map<std::string, std::size_t> occurrences;
    for (const std::string& n : names())
        ++occurrences[n];
    std::size_t repeated = 0, most = 0;
    for (const auto& entry : occurrences) {
        // The comparison adds 1 or 0, so this counts the names that occur more than once, not the
        // rows they fill.
        repeated += entry.second > 1;
        most = std::max(most, entry.second);
    }
    // The size is checked before the lookup below, since operator[] would insert a missing name
    // and raise it.
    EXPECT_EQ(occurrences.size(), 10225u);
    EXPECT_EQ(repeated, 1222u);
    EXPECT_EQ(occurrences["MAPLE ST."], 11u);
    EXPECT_EQ(most, 11u);
}

TEST(StreetIndexText, MostFrequentLastWordsAndTheTypesTheyMatch)
{
    struct Case {
        const char* word;
        std::size_t names;
        std::vector<const char*> types;
    };
    // "LN." lists two types because each of them, searched on its own, has to find all 303 names.
    const Case cases[] = {
        {"ST.", 2078, {"STREET"}},      {"PL.", 1817, {"PLACE"}}, {"AVE.", 1672, {"AVENUE"}},   {"RD.", 1649, {"ROAD"}},
        {"DR.", 1529, {"DRIVE"}},       {"CT.", 885, {"COURT"}},  {"CR.", 763, {"CRESCENT"}},   {"WY.", 370, {"WAY"}},
        {"LN.", 303, {"LANE", "LINE"}}, {"GT.", 74, {"GATE"}},    {"BLVD.", 69, {"BOULEVARD"}}, {"CL.", 68, {"CIRCLE"}},
        {"TER.", 58, {"TERRACE"}},      {"HWY.", 30, {"WAY"}},
    };
    std::map<std::string, std::size_t> by_last_word;
    for (const std::string& n : names())
        ++by_last_word[last_word(n)];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(by_last_word[c.word], c.names);
        for (const char* type : c.types) {
            const int t = type_index(type);
            ASSERT_GE(t, 0) << type;
            // Counts only the hits with this last word, because a type can also find names that
            // end otherwise. Equality with the total means the type search misses none of the
            // names with this word.
            std::size_t with_word = 0;
            for (const Record& r : search("", t, "", ""))
                with_word += last_word(r.name) == c.word;
            EXPECT_EQ(with_word, c.names) << "names ending " << c.word << " found by type " << type;
        }
    }
    // The table holds the most frequent type abbreviations: no other one
    // ends as many names as "HWY." does.
    std::set<std::string> type_words;
    for (const StreetTypeEntry* t = street_types; t->name != nullptr; ++t) {
        // The full stop is added because the keys of by_last_word keep theirs.
        type_words.insert(std::string(t->name) + ".");
        for (const char* v : t->variants)
            type_words.insert(std::string(v) + ".");
    }
    for (const auto& entry : by_last_word) {
        const bool listed =
            std::any_of(std::begin(cases), std::end(cases), [&](const Case& c) { return entry.first == c.word; });
        // Last words that are no type at all, such as a direction ending, are passed over; the
        // limit of 30 is the count for "HWY.", the smallest in the table above.
        if (!listed && type_words.count(entry.first)) {
            EXPECT_LT(entry.second, 30u) << entry.first;
        }
    }
}

TEST(StreetIndexText, TwoHundredAndTwoNamesMatchNoStreetType)
{
    std::vector<std::string> no_type;
    for (const std::string& n : names())
        if (!matches_any_type(n))
            no_type.push_back(n);
    // The same figure as the names without a final full stop, but a different set: the 27 names
    // ending in "MS." have a full stop and still match no type.
    EXPECT_EQ(no_type.size(), 202u);
    struct Case {
        const char* ending;
        std::size_t names;
    };
    const Case cases[] = {{"MS.", 27},  {"BY.", 18}, {"WYND", 14}, {"FSR", 14}, {"WYND.", 13},
                          {"DIV.", 10}, {"MALL", 7}, {", THE", 6}, {"LOOP", 5}, {"ROW", 4}};
    // Counts within the unmatched names only. It tests the ending and not the last word because ",
    // THE" contains a blank. No ending here is the tail of another, so no name is counted twice;
    // the ten together cover 118 of the 202.
    for (const Case& c : cases) {
        const auto n = std::count_if(no_type.begin(), no_type.end(),
                                     [&](const std::string& name) { return ends_with(name, c.ending); });
        EXPECT_EQ(static_cast<std::size_t>(n), c.names) << c.ending;
    }
}

TEST(StreetIndexData, RecordsPerCommunity)
{
    const std::map<std::string, std::size_t> expected = {
        {"AB", 1127}, {"AN", 49},  {"BE", 18},   {"BU", 1002},  {"CH", 845}, {"CO", 995}, {"DE", 359}, {"FVD", 304},
        {"HHS", 37},  {"HO", 129}, {"KE", 127},  {"LA", 138},   {"LN", 137}, {"LB", 29},  {"MR", 318}, {"MI", 517},
        {"NW", 276},  {"NVC", 84}, {"NVD", 750}, {"P.Me", 123}, {"PR", 151}, {"PC", 458}, {"PM", 258}, {"RI", 1078},
        {"SQ", 209},  {"SU", 550}, {"TS", 152},  {"UBC", 61},   {"VA", 906}, {"WV", 475}, {"WH", 223}, {"WR", 93}};
    std::map<std::string, std::size_t> counted;
    for (const Record& r : index_records())
        ++counted[r.community];
    // Comparing whole maps catches a wrong count as well as an unexpected or absent code. The
    // expected figures add up to 11978.
    EXPECT_EQ(counted, expected);
    std::set<std::string> codes;
    for (const CommunityEntry* c = communities; c->name != nullptr; ++c)
        codes.insert(c->code);
    // Checked in one direction: each code in the index must be listed in communities, while a
    // listed code without rows would be caught only by the map above if it were expected there.
    for (const auto& entry : counted)
        EXPECT_EQ(codes.count(entry.first), 1u) << entry.first;
}

TEST(StreetIndexData, PageForms)
{
    std::map<std::string, std::size_t> forms;
    std::map<std::string, std::size_t> roman;
    int lowest = 1000, highest = 0;
    std::vector<Record> beyond;
    for (const Record& r : index_records()) {
        const std::string form = page_form(r.page);
        ++forms[form];
        if (form == "roman" || form == "roman pages") {
            ++roman[r.page];
            // "VI" is also found inside "VII" and "VI,VII", so one test covers all of these and
            // leaves out only "X".
            if (r.page.find("VI") != std::string::npos) {
                EXPECT_EQ(r.community, "VA") << r.name;
            }
        }
        // Irregular pages are kept out of the extremes. Roman pages go on, but their pieces fail
        // is_number below and add nothing.
        if (form == "irregular")
            continue;
        for (const std::string& part : split(r.page, ',')) {
            // Splitting at the hyphen feeds both ends of a range into the extremes: "148-152"
            // gives 148 and 152, and a plain number comes back as a single piece.
            for (const std::string& number : split(part, '-')) {
                if (!is_number(number))
                    continue;
                const int page = std::stoi(number);
                // A number above 209 is set aside with its row, so that highest describes the
                // remaining pages; the checks at the end allow exactly one such row.
                if (page > 209)
                    beyond.push_back(r);
                else {
                    lowest = std::min(lowest, page);
                    highest = std::max(highest, page);
                }
            }
        }
    }
    const std::map<std::string, std::size_t> expected = {{"one page", 10998},     {"pages", 778}, {"range", 17},
                                                         {"ranges and pages", 5}, {"roman", 171}, {"roman pages", 5},
                                                         {"irregular", 4}};
    EXPECT_EQ(forms, expected);
    EXPECT_EQ(roman, (std::map<std::string, std::size_t>{{"VI", 104}, {"VII", 48}, {"X", 19}, {"VI,VII", 5}}));
    EXPECT_EQ(lowest, 2);
    EXPECT_EQ(highest, 209);
    ASSERT_EQ(beyond.size(), 1u);
    EXPECT_EQ(beyond[0].name, "McDONALD RD.");
    EXPECT_EQ(beyond[0].community, "RI");
    EXPECT_EQ(beyond[0].page, "339");
}

TEST(StreetIndexData, GridReferenceForms)
{
    // Gathers the extremes over all regular references: the largest group, letter and number
    // counts, and the lowest and highest number seen.
    GridShape most;
    most.lowest = 100;
    std::size_t regular = 0;
    std::map<std::string, std::size_t> irregular;
    for (const Record& r : index_records()) {
        GridShape shape;
        if (regular_grid(r.grid, shape)) {
            ++regular;
            most.groups = std::max(most.groups, shape.groups);
            most.most_letters = std::max(most.most_letters, shape.most_letters);
            most.most_numbers = std::max(most.most_numbers, shape.most_numbers);
            most.lowest = std::min(most.lowest, shape.lowest);
            most.highest = std::max(most.highest, shape.highest);
            continue;
        }
        // The text after the four bytes "INS " must itself be a regular reference with one group,
        // as in "INS R-16". The second call resets the shape, so nothing is left over from the
        // failed first one.
        if (r.grid.rfind("INS ", 0) == 0) {
            EXPECT_TRUE(regular_grid(r.grid.substr(4), shape)) << r.grid;
            EXPECT_EQ(shape.groups, 1u) << r.grid;
            EXPECT_EQ(r.community + " " + r.page, "VA 103") << r.name;
            ++irregular["INS"];
        } else if (r.grid == "Inset" || r.grid == "Inset ") {
            EXPECT_EQ(r.community + " " + r.page, "WH 208") << r.name;
            ++irregular[r.grid];
        } else {
            ++irregular[r.grid];
        }
    }
    EXPECT_EQ(regular, 11838u);
    EXPECT_EQ(most.groups, 7u);
    EXPECT_EQ(most.most_letters, 11u);
    EXPECT_EQ(most.most_numbers, 10u);
    EXPECT_EQ(most.lowest, 1);
    EXPECT_EQ(most.highest, 93);
    // Apart from "INS", which stands for all references with that prefix, the keys are exact
    // texts, blanks included. The counts add up to 140, which with the 11838 regular ones makes
    // 11978.
    const std::map<std::string, std::size_t> expected = {{"INS", 105},
                                                         {"Inset", 5},
                                                         {"Inset ", 11},
                                                         {"AA-1\xA5"
                                                          "1",
                                                          11},
                                                         {"C-8.9", 1},
                                                         {"E-9.10", 1},
                                                         {"C-79-84", 1},
                                                         {"A,B,C,-4", 1},
                                                         {"K,L,M,N,P,Q,-9", 1},
                                                         {"U,V-19, U-20", 1},
                                                         {"B-13,14,15,1, 17,18 19,20,21,22", 1},
                                                         {"Q-54 ", 1}};
    EXPECT_EQ(irregular, expected);
}

TEST(StreetIndexData, DuplicatesAndRepeatedNameCommunityPairs)
{
    const auto& records = index_records();
    // One map counts rows alike in all four fields, the other rows that share name and community
    // whatever their page and grid.
    std::map<Record, std::size_t> exact;
    std::map<std::pair<std::string, std::string>, std::size_t> pairs;
    for (const Record& r : records) {
        ++exact[r];
        ++pairs[{r.name, r.community}];
    }
    std::vector<Record> duplicated;
    for (const auto& entry : exact) {
        EXPECT_LE(entry.second, 2u) << entry.first.name;
        if (entry.second == 2)
            duplicated.push_back(entry.first);
    }
    EXPECT_EQ(duplicated.size(), 18u);
    std::size_t adjacent = 0;
    // No row occurs more than twice, so each equal neighbouring pair is a different duplicate: 16
    // of the 18 stand together and 2 apart.
    for (std::size_t i = 1; i < records.size(); ++i)
        adjacent += records[i - 1] == records[i];
    EXPECT_EQ(adjacent, 16u);
    // The two that do not stand together: one in the alphabetical part, one
    // among the seven numbered roads.
    std::vector<std::string> apart;
    for (const Record& d : duplicated) {
        const auto first = std::find(records.begin(), records.end(), d);
        // std::find gives the first copy, so a duplicate stands together exactly when the next row
        // equals it. The end test must come before the dereference.
        if (first + 1 == records.end() || !(*(first + 1) == d))
            apart.push_back(d.name + " " + d.community);
    }
    EXPECT_EQ(apart, (std::vector<std::string>{"NO. 2 RD. AB", "NO. 3 RD. AB"}));
    EXPECT_EQ(exact[(Record{"AINTREE DR.", "NVD", "6", "D-11"})], 2u);

    std::size_t twice = 0;
    for (const auto& entry : pairs) {
        EXPECT_LE(entry.second, 2u) << entry.first.first;
        twice += entry.second == 2;
    }
    // The 57 include the 18 full duplicates; the other 39 pairs differ in page or grid.
    EXPECT_EQ(twice, 57u);
}

// ---------------------------------------------------------------------------
// What the search finds in the index.

TEST(StreetIndexSearch, EachDirectionLetsItsKnownNumberOfNamesPass)
{
    struct Case {
        const char* direction;
        std::size_t names;
    };
    // Only the direction is set, so it alone decides. Each figure is above the count of names
    // ending in blank, that letter and full stop (45 against 44 for N, 37 against 32 for W), so
    // the search lets other forms pass too.
    for (const Case& c : {Case{"N", 45}, Case{"S", 22}, Case{"E", 43}, Case{"W", 37}})
        EXPECT_EQ(search("", -1, c.direction, "").size(), c.names) << c.direction;
}

TEST(StreetIndexSearch, HighFindsThirtyTwoHighNamesThenTheHighStreet)
{
    // Hits come in table order, so the names starting with the query fill the first 32 places. The
    // last hit shows that the query is also found behind a leading "THE ".
    const auto found = search("HIGH", -1, "", "");
    ASSERT_EQ(found.size(), 33u);
    for (std::size_t i = 0; i < 32; ++i)
        EXPECT_EQ(index_order(found[i].name.substr(0, 4), "HIGH"), 0) << found[i].name;
    EXPECT_EQ(found.back().name, "THE HIGH ST.");
    // 'HIGH ' with its blank finds HIGH ST. but not HIGHBURY ST.
    std::set<std::string> with_blank;
    for (const Record& r : search("HIGH ", -1, "", ""))
        with_blank.insert(r.name);
    EXPECT_EQ(with_blank.count("HIGH ST."), 1u);
    EXPECT_EQ(with_blank.count("HIGHBURY ST."), 0u);
}

TEST(StreetIndexSearch, CommunitiesSelectExactlyTheirRecords)
{
    struct Case {
        const char* code;
        std::size_t records;
    };
    // "P.Me" and "p.me" must give the same 123 rows: the community code is matched without regard
    // to case.
    for (const Case& c : {Case{"BU", 1002}, Case{"LN", 137}, Case{"P.Me", 123}, Case{"p.me", 123}}) {
        const auto found = search("", -1, "", c.code);
        EXPECT_EQ(found.size(), c.records) << c.code;
    }
    EXPECT_EQ(search("", -1, "", "").size(), kRecords);
}

TEST(StreetIndexSearch, AbbeyAvenueOfBurnabyIsOnPage28)
{
    // The community is what narrows this to one row; the size is asserted first because the lines
    // below read found[0].
    const auto found = search("ABBEY AVE.", -1, "", "BU");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].page, "28");
    // Large enough for any row: by the length test name, page and community take at most 27, 23
    // and 4 bytes, and brackets, blanks, newline and the final null add 10, which makes 64.
    char line[128];
    std::snprintf(line, sizeof line, "[%s] [%s] [%s]\n", found[0].name.c_str(), found[0].page.c_str(),
                  found[0].community.c_str());
    EXPECT_STREQ(line, "[ABBEY AVE.] [28] [BU]\n");
}

// ---------------------------------------------------------------------------

TEST(StreetIndexSource, EveryRecordKeepsTheBytesOfItsLineInStreetsTsv)
{
    // The path comes from a macro that the build must define as a string. Binary mode prevents
    // newline translation, so the comparison sees the file's own bytes; a carriage return before a
    // newline would already fail the header check.
    std::ifstream in(VELLARIN_STREETS_TSV, std::ios::binary);
    ASSERT_TRUE(in) << VELLARIN_STREETS_TSV;
    // The parentheses around the first iterator are needed, or the line would be parsed as the
    // declaration of a function.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto lines = split(text, '\n');
    ASSERT_FALSE(lines.empty());
    // A file that ends in a newline leaves one empty piece at the end of the split. Only one is
    // removed, so a further blank line would still upset the count.
    if (lines.back().empty())
        lines.pop_back();
    ASSERT_EQ(lines.front(), "name\tcommunity\tpage\tgrid");
    const auto& records = index_records();
    // One line is the header, so row i stands on lines[i + 1]. The sizes must agree before the
    // loop, which would otherwise read past the end of a shorter file.
    ASSERT_EQ(lines.size() - 1, records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        const std::string joined = r.name + '\t' + r.community + '\t' + r.page + '\t' + r.grid;
        ASSERT_EQ(joined, lines[i + 1]) << "record " << i;
    }
}

}  // namespace
