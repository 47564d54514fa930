// Why a search found nothing, as both programs tell it: which chosen filter
// hid the name, where the name is, and the words for it, on a small index of
// its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "no_match.h"
#include "table_helpers.h"

namespace {

// The wording tests depend on these counts. ELM ST. lies in five communities, one more than a line
// spells out, and ELM begins three names in seven. ELM AVE. N is the only name with direction N
// and the only AVENUE, so a type and a direction can each let something through yet never the same
// record. A row added or moved changes the expected lists, which follow index order; the null row
// ends the walk.
const StreetRecord kIndex[] = {
    {"ELM ST.", "BU", "1", "A-1"},        {"ELM ST.", "VA", "1", "A-1"},     {"ELM ST.", "CO", "1", "A-1"},
    {"ELM ST.", "NW", "1", "A-1"},        {"ELM ST.", "PM", "1", "A-1"},     {"ELM AVE. N", "RI", "1", "A-1"},
    {"ELMWOOD EXT.", "SU", "1", "A-1"},   {"THE OAK RD.", "BU", "1", "A-1"}, {"OAKDALE ST. E", "VA", "1", "A-1"},
    {nullptr, nullptr, nullptr, nullptr},
};

// Builds a request with the type given by name; a null type becomes -1, which stands for any type.
// The default for anywhere makes the query match at the start of a name. In the returned list
// anywhere comes second, although it is the last parameter here.
StreetRequest Request(const char* query, const char* type, const char* direction, std::vector<std::string> communities,
                      bool anywhere = false)
{
    return {query, anywhere, type == nullptr ? -1 : tables::TypeIndex(type), direction, std::move(communities)};
}

// Copies the codes to std::string so that vectors are compared by text, not by the address of each
// code.
std::vector<std::string> Codes(const std::vector<const char*>& codes) { return {codes.begin(), codes.end()}; }

// Keeps only the names, in the order offered; the communities of a suggestion are checked in a
// test of their own.
std::vector<std::string> NearestNames(const NoMatch& why)
{
    std::vector<std::string> names;
    for (const StreetSuggestion& suggestion : why.nearest)
        names.emplace_back(suggestion.name);
    return names;
}

// One request and every part of the explanation expected for it.
struct ExplainCase {
    const char* what;
    StreetRequest request;
    // Different names that fit the query with the filters set aside, not records: ELM ST. has five
    // rows and counts once, so ELM gives 3.
    std::size_t names;
    const char* only_name;  // null when none or several
    // Where those names lie, whatever the filters say, each code once in index order.
    std::vector<std::string> communities;
    // The first three say which filters are to blame. The last is true when no single one of them
    // hides everything and only their combination does: for ELM with STREET and N, the type lets
    // ELM ST. through and the direction ELM AVE. N, but no record passes both.
    bool type_hid, direction_hid, communities_hid, together;
    // Similar names that do pass the filters. They can come along with hidden names, as ELM AVE. N
    // does for ELM ST in Richmond or Surrey.
    std::vector<std::string> nearest;
};

// Runs each request through ExplainNoMatch on the small index and checks every field, so a filter
// blamed without cause fails just like one that was overlooked. With no name asked for, or none
// that fits, all the flags must be false and the count 0.
TEST(ExplainNoMatch, NamesTheFiltersThatHidTheNameAndWhereItIs)
{
    const ExplainCase cases[] = {
        {"the community alone",
         Request("ELM ST", nullptr, "", {"SU"}),
         1,
         "ELM ST.",
         {"BU", "VA", "CO", "NW", "PM"},
         false,
         false,
         true,
         false,
         {}},
        {"either of two communities; a name near it in one of them",
         Request("ELM ST", nullptr, "", {"RI", "SU"}),
         1,
         "ELM ST.",
         {"BU", "VA", "CO", "NW", "PM"},
         false,
         false,
         true,
         false,
         {"ELM AVE. N"}},
        {"the type alone",
         Request("ELM", "ROAD", "", {}),
         3,
         nullptr,
         {"BU", "VA", "CO", "NW", "PM", "RI", "SU"},
         true,
         false,
         false,
         false,
         {}},
        {"type and direction together",
         Request("ELM", "STREET", "N", {}),
         3,
         nullptr,
         {"BU", "VA", "CO", "NW", "PM", "RI", "SU"},
         true,
         true,
         false,
         true,
         {}},
        {"the direction alone",
         Request("elm", nullptr, "S", {}),
         3,
         nullptr,
         {"BU", "VA", "CO", "NW", "PM", "RI", "SU"},
         false,
         true,
         false,
         false,
         {}},
        {"type and community each let some through, never together",
         Request("ELM", "STREET", "", {"RI"}),
         3,
         nullptr,
         {"BU", "VA", "CO", "NW", "PM", "RI", "SU"},
         true,
         false,
         true,
         true,
         {}},
        {"direction and community together",
         Request("ELM", nullptr, "N", {"BU"}),
         3,
         nullptr,
         {"BU", "VA", "CO", "NW", "PM", "RI", "SU"},
         false,
         true,
         true,
         true,
         {}},
        {"the name after the article",
         Request("OAK", nullptr, "", {"SU"}),
         2,
         nullptr,
         {"BU", "VA"},
         false,
         false,
         true,
         false,
         {}},
        {"a later word",
         Request("RD", nullptr, "", {"VA"}, true),
         1,
         "THE OAK RD.",
         {"BU"},
         false,
         false,
         true,
         false,
         {}},
        {"no name: the nearest instead",
         Request("OAKDALX", nullptr, "", {}),
         0,
         nullptr,
         {},
         false,
         false,
         false,
         false,
         {"OAKDALE ST. E"}},
        {"nearest only among what the filters let through",
         Request("ELN ST", nullptr, "", {"VA"}),
         0,
         nullptr,
         {},
         false,
         false,
         false,
         false,
         {"ELM ST."}},
        {"no street name asked for", Request("", "AVENUE", "", {"BU"}), 0, nullptr, {}, false, false, false, false, {}},
    };
    for (const ExplainCase& c : cases) {
        // Adds the case's label to every failure in this round, as the checks below don't name the
        // case themselves.
        SCOPED_TRACE(c.what);
        const NoMatch why = ExplainNoMatch(kIndex, c.request);
        EXPECT_EQ(why.names, c.names);
        // Filters can only have hidden something if a name fitted the query, so this must agree
        // with the count in every case.
        EXPECT_EQ(why.FiltersHid(), c.names != 0);
        // only_name may be null, and a std::string must not be built from null, so both sides swap
        // it for the same word. It also makes the comparison go by text.
        EXPECT_EQ(why.only_name == nullptr ? std::string("(none)") : why.only_name,
                  c.only_name == nullptr ? std::string("(none)") : c.only_name);
        EXPECT_EQ(Codes(why.communities), c.communities);
        EXPECT_EQ(why.type_hid, c.type_hid);
        EXPECT_EQ(why.direction_hid, c.direction_hid);
        EXPECT_EQ(why.communities_hid, c.communities_hid);
        EXPECT_EQ(why.hid_together, c.together);
        EXPECT_EQ(NearestNames(why), c.nearest);
    }
}

// ELN ST fits no name and is one letter away from ELM ST. The five rows of that name must come
// back as one suggestion that carries all five codes in index order, and since no name fitted, the
// filters are not blamed.
TEST(ExplainNoMatch, TheNearestNamesCarryTheirCommunities)
{
    const NoMatch why = ExplainNoMatch(kIndex, Request("ELN ST", nullptr, "", {}));
    // Stops the test if the list is empty, before its first element is read.
    ASSERT_EQ(why.nearest.size(), 1u);
    EXPECT_EQ(Codes(why.nearest[0].communities), (std::vector<std::string>{"BU", "VA", "CO", "NW", "PM"}));
    EXPECT_FALSE(why.FiltersHid());
}

// Without the nearest names (--no-suggest) the account of the filters is
// the same and no name is sought.
TEST(ExplainNoMatch, LeavesTheNearestNamesUnsoughtWhenAsked)
{
    // The first request fits no name at all; the second fits ELM ST., which its communities hide.
    // Between them they cover both ways of reaching the nearest names.
    for (const StreetRequest& request :
         {Request("ELN ST", nullptr, "", {}), Request("ELM ST", nullptr, "", {"RI", "SU"})}) {
        const NoMatch with = ExplainNoMatch(kIndex, request);
        const NoMatch without = ExplainNoMatch(kIndex, request, NearMisses::left_out);
        // Shows that there was something to leave out; without it, the empty list on the next line
        // would prove nothing.
        EXPECT_FALSE(with.nearest.empty()) << request.query;
        EXPECT_TRUE(without.nearest.empty()) << request.query;
        EXPECT_EQ(without.names, with.names);
        EXPECT_EQ(Codes(without.communities), Codes(with.communities));
        EXPECT_EQ(without.communities_hid, with.communities_hid);
        EXPECT_EQ(without.hid_together, with.hid_together);
    }
}

// The first line says what was looked for, with the filters in brackets. A second follows when
// filters hid names, telling where these are and which filters were in the way. The last line ends
// in "nearest:" exactly when the nearest list has entries.
struct WordingCase {
    StreetRequest request;
    std::vector<std::string> lines;
    // Each entry is a name with its communities written out. This list is not shortened: ELM ST.
    // shows all five here, while a line names four and adds "and 1 more".
    std::vector<std::string> nearest;
};

// Joins the explanation and its wording. The link between filters tells the two kinds of hiding
// apart: for ELMW, direction S and Burnaby each hide the name alone and are joined with "and
// none", while for ELM the type and direction share one phrase, "a STREET with the direction N".
// EXTENSION lets ELMWOOD EXT. through, so it appears in the brackets but gets no blame.
TEST(WordNoMatch, SaysWhatWasLookedForWhyNothingAndWhatIsNear)
{
    // Seven communities less the four named give "3 more". Near the end, a soft hyphen, a no-break
    // space and control characters are written as codes, while an accented letter and a plain
    // blank, even a trailing one, stay as they are.
    const WordingCase cases[] = {
        {Request("ZZZZ", nullptr, "", {}), {"no street name starts with 'ZZZZ'"}, {}},
        {Request("ZZZZ", nullptr, "", {}, true), {"no street name has a word starting with 'ZZZZ'"}, {}},
        {Request("ELN ST", nullptr, "", {}),
         {"no street name starts with 'ELN ST'; nearest:"},
         {"ELM ST. (Burnaby, Vancouver, Coquitlam, New Westminster, Port Moody)"}},
        // One name: where it is, past four communities how many more.
        {Request("ELM ST", nullptr, "", {"SU"}),
         {"no street name starts with 'ELM ST' (in Surrey)",
          "ELM ST. is in Burnaby, Vancouver, Coquitlam, New Westminster and 1 more; none is in Surrey"},
         {}},
        {Request("ELM ST", nullptr, "", {"RI", "SU", "WH"}),
         {"no street name starts with 'ELM ST' (in Richmond, Surrey or Whistler)",
          "ELM ST. is in Burnaby, Vancouver, Coquitlam, New Westminster and 1 more; none is in Richmond, Surrey or "
          "Whistler; nearest:"},
         {"ELM AVE. N (Richmond)"}},
        {Request("ELM ST", "AVENUE", "", {}),
         {"no street name starts with 'ELM ST' (type AVENUE)",
          "ELM ST. is in Burnaby, Vancouver, Coquitlam, New Westminster and 1 more; none is an AVENUE; nearest:"},
         {"ELM AVE. N (Richmond)"}},
        // Each filter that hid the name; "an" before a vowel.
        {Request("ELMW", "EXTENSION", "S", {"BU"}),
         {"no street name starts with 'ELMW' (type EXTENSION, direction S, in Burnaby)",
          "ELMWOOD EXT. is in Surrey; none has the direction S and none is in Burnaby"},
         {}},
        // Filters that hid the names only together.
        {Request("ELM", "STREET", "N", {}),
         {"no street name starts with 'ELM' (type STREET, direction N)",
          "3 street names start with 'ELM', in Burnaby, Vancouver, Coquitlam, New Westminster and 3 more; none is "
          "a STREET with the direction N"},
         {}},
        {Request("ELM", "STREET", "", {"RI"}),
         {"no street name starts with 'ELM' (type STREET, in Richmond)",
          "3 street names start with 'ELM', in Burnaby, Vancouver, Coquitlam, New Westminster and 3 more; none is "
          "a STREET in Richmond"},
         {}},
        {Request("ELM", nullptr, "N", {"BU"}),
         {"no street name starts with 'ELM' (direction N, in Burnaby)",
          "3 street names start with 'ELM', in Burnaby, Vancouver, Coquitlam, New Westminster and 3 more; none "
          "with the direction N is in Burnaby"},
         {}},
        {Request("RD", nullptr, "", {"VA"}, true),
         {"no street name has a word starting with 'RD' (in Vancouver)",
          "THE OAK RD. is in Burnaby; none is in Vancouver"},
         {}},
        // The filters hid the name, and a name near it is offered.
        {Request("OAKDALE ST. EA", nullptr, "", {"VA"}),
         {"no street name starts with 'OAKDALE ST. EA' (in Vancouver); nearest:"},
         {"OAKDALE ST. E (Vancouver)"}},
        {Request("OAK", nullptr, "E", {"BU"}),
         {"no street name starts with 'OAK' (direction E, in Burnaby)",
          "2 street names start with 'OAK', in Burnaby and Vancouver; none with the direction E is in Burnaby"},
         {}},
        {Request("", "AVENUE", "", {"BU"}), {"no street found (type AVENUE, in Burnaby)"}, {}},
        // What would not be seen is said by its code.
        {Request("ZZ\xADZZ", nullptr, "", {}), {"no street name starts with 'ZZ<U+00AD>ZZ'"}, {}},
        {Request("\xA0ZZZZ", nullptr, "", {}), {"no street name starts with '<U+00A0>ZZZZ'"}, {}},
        {Request("ZZ\tZZ\x01", nullptr, "", {}), {"no street name starts with 'ZZ<U+0009>ZZ<U+0001>'"}, {}},
        {Request("ZZ\xC9 ZZ ", nullptr, "", {}), {"no street name starts with 'ZZ\xC9 ZZ '"}, {}},
    };
    for (const WordingCase& c : cases) {
        // The same request must go to both calls, because the words quote its query and filters
        // beside what the explanation found.
        const NoMatchWords words = WordNoMatch(c.request, ExplainNoMatch(kIndex, c.request));
        // The first expected line also labels a failure, so each case needs at least one line:
        // front() on an empty vector is undefined.
        EXPECT_EQ(words.lines, c.lines) << c.lines.front();
        EXPECT_EQ(words.nearest, c.nearest) << c.lines.front();
    }
}

}  // namespace
