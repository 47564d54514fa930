// The atlas's pages and grid squares as the index writes them: what each
// form reads to, how far an irregular one is read, where two records meet,
// and the page plan of a round.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "atlas_pages.h"
#include "page_plan.h"
#include "street_data.h"

namespace {

std::vector<std::string> PageNames(const std::vector<AtlasPage>& pages)
{
    std::vector<std::string> names;
    for (const AtlasPage& page : pages)
        names.push_back(PageName(page));
    return names;
}

std::vector<std::string> SquareNames(const std::vector<GridSquare>& squares)
{
    std::vector<std::string> names;
    for (const GridSquare& square : squares)
        names.push_back(SquareName(square));
    return names;
}

// Pages from `first` to `last`, by name.
std::vector<std::string> PagesFromTo(int first, int last)
{
    std::vector<std::string> names;
    for (int page = first; page <= last; ++page)
        names.push_back(std::to_string(page));
    return names;
}

struct PageCase {
    const char* field;
    std::vector<std::string> pages;  // atlas order
    const char* unread;
};

std::ostream& operator<<(std::ostream& out, const PageCase& c) { return out << '"' << c.field << '"'; }

class PageForms : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageForms, ReadToTheirPages)
{
    const PageCase& c = GetParam();
    const PageReading reading = ReadPages(c.field);
    EXPECT_EQ(PageNames(reading.pages), c.pages);
    EXPECT_EQ(reading.unread, c.unread);
}

INSTANTIATE_TEST_SUITE_P(
    AsTheIndexWritesThem, PageForms,
    ::testing::Values(
        // A number, a list, ranges (every page in them) and the two mixed.
        PageCase{"137", {"137"}, ""}, PageCase{"339", {"339"}, ""}, PageCase{"75,76", {"75", "76"}, ""},
        PageCase{"154,155,174,175,176,192", {"154", "155", "174", "175", "176", "192"}, ""},
        PageCase{"148-152", PagesFromTo(148, 152), ""},
        PageCase{"130-133,138", {"130", "131", "132", "133", "138"}, ""},
        PageCase{"143-145,167-169", {"143", "144", "145", "167", "168", "169"}, ""},
        PageCase{"92,122-124", {"92", "122", "123", "124"}, ""},
        // Roman-numeral pages, before the numbered ones in atlas order.
        PageCase{"VI", {"VI"}, ""}, PageCase{"VI,VII", {"VI", "VII"}, ""}, PageCase{"X", {"X"}, ""},
        PageCase{"48,IV,IX,VI", {"IV", "VI", "IX", "48"}, ""}, PageCase{"XL,XIV", {"XIV", "XL"}, ""},
        // Each page once, in order, however written.
        PageCase{"76,75,75", {"75", "76"}, ""}, PageCase{"5-5", {"5"}, ""}, PageCase{"3-5,4", {"3", "4", "5"}, ""},
        // The index's irregular ones: stray commas are passed over, "?" is no page.
        PageCase{",180", {"180"}, ""}, PageCase{",47", {"47"}, ""}, PageCase{"32,,33", {"32", "33"}, ""},
        PageCase{"?", {}, "?"},
        // Blanks next to a comma or at the ends; between two pages they leave the form.
        PageCase{" 48, 49 ", {"48", "49"}, ""}, PageCase{"48 49", {}, "48 49"}, PageCase{"48,49 50", {"48"}, "49 50"},
        // Read as far as the form goes, and no further: what is left is not guessed.
        PageCase{"12,13A", {"12"}, "13A"}, PageCase{"12A", {}, "12A"}, PageCase{"152-148", {}, "152-148"},
        PageCase{"148-", {}, "148-"}, PageCase{"-4", {}, "-4"}, PageCase{"148-152-155", {}, "148-152-155"},
        PageCase{"0", {}, "0"}, PageCase{"048", {}, "048"}, PageCase{"10000", {}, "10000"},
        PageCase{"9999", {"9999"}, ""}, PageCase{"IIII", {}, "IIII"}, PageCase{"VX", {}, "VX"},
        PageCase{"vi", {}, "vi"}, PageCase{"VI-VII", {}, "VI-VII"}, PageCase{"VI,?", {"VI"}, "?"}, PageCase{"", {}, ""},
        PageCase{",", {}, ""}));

struct GridCase {
    const char* field;
    std::vector<std::string> squares;  // ordered: the page's own, then the inset's
    bool inset;
    const char* unread;
};

std::ostream& operator<<(std::ostream& out, const GridCase& c) { return out << '"' << c.field << '"'; }

class GridForms : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridForms, ReadToTheirSquares)
{
    const GridCase& c = GetParam();
    const GridReading reading = ReadGrid(c.field);
    EXPECT_EQ(SquareNames(reading.squares), c.squares);
    EXPECT_EQ(reading.inset, c.inset);
    EXPECT_EQ(reading.unread, c.unread);
}

INSTANTIATE_TEST_SUITE_P(
    AsTheIndexWritesThem, GridForms,
    ::testing::Values(
        // Each letter of a group with each of its numbers.
        GridCase{"M-14,15", {"M-14", "M-15"}, false, ""}, GridCase{"T-33", {"T-33"}, false, ""},
        GridCase{"N,P-41,P-42", {"N-41", "P-41", "P-42"}, false, ""},
        GridCase{"D-1,2,E-2", {"D-1", "D-2", "E-2"}, false, ""},
        GridCase{"K,M,P,R-36", {"K-36", "M-36", "P-36", "R-36"}, false, ""},
        GridCase{"P-7,Q-9,R-9,10,11", {"P-7", "Q-9", "R-9", "R-10", "R-11"}, false, ""},
        GridCase{"A-50,51,53,57,59,61", {"A-50", "A-51", "A-53", "A-57", "A-59", "A-61"}, false, ""},
        // Letters that run on from Z to A.
        GridCase{"Z,A,C,D-59", {"A-59", "C-59", "D-59", "Z-59"}, false, ""},
        GridCase{"Z,A-77", {"A-77", "Z-77"}, false, ""},
        GridCase{"X,Y-45,46", {"X-45", "X-46", "Y-45", "Y-46"}, false, ""},
        // Insets: squares of the inset map, or the inset without a square.
        GridCase{"INS R-16", {"INS R-16"}, true, ""}, GridCase{"INS Q,R-16", {"INS Q-16", "INS R-16"}, true, ""},
        GridCase{"Inset", {}, true, ""}, GridCase{"Inset ", {}, true, ""}, GridCase{"Inset P-4", {}, true, "P-4"},
        // The index's irregular ones. Stray commas and blanks next to a comma or
        // at the end are passed over.
        GridCase{"A,B,C,-4", {"A-4", "B-4", "C-4"}, false, ""},
        GridCase{"K,L,M,N,P,Q,-9", {"K-9", "L-9", "M-9", "N-9", "P-9", "Q-9"}, false, ""},
        GridCase{"U,V-19, U-20", {"U-19", "U-20", "V-19"}, false, ""}, GridCase{"Q-54 ", {"Q-54"}, false, ""},
        // ... anything else ends the reading: a number that does not end where
        // a number ends, letters without a number, a letter no grid has.
        GridCase{"B-13,14,15,1, 17,18 19,20,21,22", {"B-1", "B-13", "B-14", "B-15", "B-17"}, false, "18 19,20,21,22"},
        GridCase{"C-79-84", {}, false, "C-79-84"}, GridCase{"C-8.9", {}, false, "C-8.9"},
        GridCase{"E-9.10", {}, false, "E-9.10"},
        GridCase{"AA-1\xA5"
                 "1",
                 {},
                 false,
                 "AA-1\xA5"
                 "1"},
        GridCase{"A-1,B", {"A-1"}, false, "B"}, GridCase{"A-1 B-2", {}, false, "A-1 B-2"},
        GridCase{"A-1,,B-2", {"A-1", "B-2"}, false, ""}, GridCase{"I-4", {}, false, "I-4"},
        GridCase{"O-4", {}, false, "O-4"}, GridCase{"a-4", {}, false, "a-4"}, GridCase{"P-0", {}, false, "P-0"},
        GridCase{"P-", {}, false, "P-"}, GridCase{"P", {}, false, "P"}, GridCase{"-4", {}, false, "-4"},
        GridCase{"P-4,5x", {"P-4"}, false, "5x"}, GridCase{"INS", {}, false, "INS"}, GridCase{"INS ?", {}, true, "?"},
        GridCase{"", {}, false, ""}));

// Every field of the index reads whole but its few irregular ones, which
// are the ones above: a form the reader does not know, or a change to it,
// shows here as a field read differently.
TEST(StandInIndex, ReadsWholeButItsIrregularFields)
{
    std::set<std::string> unread_pages;
    std::set<std::string> unread_grids;
    std::size_t pageless = 0;
    std::size_t squareless = 0;
    for (const StreetRecord* record = streets; record->name != nullptr; ++record) {
        const PageReading pages = ReadPages(record->page);
        const GridReading grid = ReadGrid(record->grid);
        if (!pages.unread.empty())
            unread_pages.insert(record->page);
        if (!grid.unread.empty())
            unread_grids.insert(record->grid);
        pageless += pages.pages.empty();
        squareless += grid.squares.empty();
    }
    EXPECT_EQ(unread_pages, std::set<std::string>{"?"});
    EXPECT_EQ(unread_grids, (std::set<std::string>{"AA-1\xA5"
                                                   "1",
                                                   "B-13,14,15,1, 17,18 19,20,21,22", "C-79-84", "C-8.9", "E-9.10"}));
    EXPECT_EQ(pageless, 1u);
    // The sixteen insets without a square, eleven AA-1 and three more.
    EXPECT_EQ(squareless, 16u + 11u + 3u);
}

TEST(PageAndSquareLists, AreWrittenAsTheIndexWritesThem)
{
    EXPECT_EQ(PageList(ReadPages("48,VI,X,148-150").pages), "VI,X,48,148,149,150");
    EXPECT_EQ(PageList({}), "");
    EXPECT_EQ(SquareList(ReadGrid("N,P-41,P-42").squares), "N-41,P-41,P-42");
    EXPECT_EQ(SquareList(ReadGrid("INS Q,R-16").squares), "INS Q-16,INS R-16");
    EXPECT_EQ(PageName({AtlasPage::Kind::roman, 1994}), "MCMXCIV");
}

// ---- Where two records meet --------------------------------------------------

struct MeetCase {
    const char* what;
    StreetRecord a;
    StreetRecord b;
    const char* pages;  // shared, as a list
    const char* squares;
    bool met;
};

std::ostream& operator<<(std::ostream& out, const MeetCase& c) { return out << c.what; }

class Meetings : public ::testing::TestWithParam<MeetCase> {};

TEST_P(Meetings, ShareAPageAndASquare)
{
    const MeetCase& c = GetParam();
    for (const Meeting& meeting : {WhereTheyMeet(c.a, c.b), WhereTheyMeet(c.b, c.a)}) {
        EXPECT_EQ(PageList(meeting.pages), c.pages);
        EXPECT_EQ(SquareList(meeting.squares), c.squares);
        EXPECT_EQ(meeting.Met(), c.met);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Records, Meetings,
    ::testing::Values(
        MeetCase{"a page and a square",
                 {"A", "VA", "48,49", "N,P-41"},
                 {"B", "VA", "49,50", "P-41,Q-2"},
                 "49",
                 "P-41",
                 true},
        MeetCase{"a range and a list",
                 {"A", "AB", "148-152", "A-50,51"},
                 {"B", "AB", "150,160", "A-51,B-51"},
                 "150",
                 "A-51",
                 true},
        MeetCase{
            "Roman-numeral pages", {"A", "VA", "VI,VII", "J-11,12"}, {"B", "VA", "VII", "J-12"}, "VII", "J-12", true},
        MeetCase{"a page, no square", {"A", "VA", "48", "N-41"}, {"B", "VA", "48", "N-42"}, "48", "", false},
        MeetCase{"a square, no page", {"A", "VA", "48", "N-41"}, {"B", "VA", "49", "N-41"}, "", "N-41", false},
        // The inset's squares are not the page's.
        MeetCase{
            "the inset and the page", {"A", "VA", "103", "INS R-16"}, {"B", "VA", "103", "R-16"}, "103", "", false},
        MeetCase{"on one inset",
                 {"A", "VA", "103", "INS Q,R-16"},
                 {"B", "VA", "103", "INS R-16,17"},
                 "103",
                 "INS R-16",
                 true},
        // An inset without a square says nothing of where on it.
        MeetCase{
            "insets without a square", {"A", "WH", "208", "Inset"}, {"B", "WH", "208", "Inset "}, "208", "", false},
        MeetCase{"no page", {"A", "P.Me", "?", "N-41"}, {"B", "P.Me", "?", "N-41"}, "", "N-41", false}));

// ---- The page plan ------------------------------------------------------------

using Round = std::vector<std::vector<AtlasPage>>;

std::vector<AtlasPage> Pages(const char* field) { return ReadPages(field).pages; }

// The plan as "page: queries" lines.
std::vector<std::string> Shown(const std::vector<PlannedPage>& plan)
{
    std::vector<std::string> lines;
    for (const PlannedPage& page : plan) {
        std::string line = PageName(page.page) + ":";
        for (const std::size_t query : page.queries)
            line += " " + std::to_string(query);
        lines.push_back(line);
    }
    return lines;
}

struct PlanCase {
    const char* what;
    std::vector<const char*> round;  // the pages of each query, as a page field
    std::vector<std::string> plan;
};

std::ostream& operator<<(std::ostream& out, const PlanCase& c) { return out << c.what; }

class PagePlans : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PagePlans, HoldEveryQueryOnTheFewestPagesChosenGreedily)
{
    const PlanCase& c = GetParam();
    Round round;
    for (const char* pages : c.round)
        round.push_back(Pages(pages));
    EXPECT_EQ(Shown(PlanPages(round)), c.plan);
}

INSTANTIATE_TEST_SUITE_P(
    SmallRounds, PagePlans,
    ::testing::Values(
        PlanCase{"no queries", {}, {}}, PlanCase{"one query on one page", {"48"}, {"48: 0"}},
        // A tie goes to the first page in atlas order.
        PlanCase{"one query on several pages", {"50,48,49"}, {"48: 0"}},
        PlanCase{"a Roman-numeral page first", {"48,VI"}, {"VI: 0"}},
        // The page that holds most, then what is left; listed in atlas order,
        // each with every query it holds.
        PlanCase{"most first", {"48,49", "49,50", "50", "50,VI"}, {"48: 0", "50: 1 2 3"}},
        PlanCase{"ties at each step",
                 {"48,49", "48,49", "VII", "VI,VII", "60,61", "61,60"},
                 {"VII: 2 3", "48: 0 1", "60: 4 5"}},
        // Greedy, not the least cover: 10 holds four, and then 1 and 2 are
        // still needed, where 1 and 2 alone would do.
        PlanCase{"greedy", {"1,10", "1,10", "2,10", "2,10", "1", "2"}, {"1: 0 1 4", "2: 2 3 5", "10: 0 1 2 3"}},
        // A query no page holds, or one no other page shares, changes nothing else.
        PlanCase{"a query on no page", {"?", "48", ""}, {"48: 1"}},
        PlanCase{"the same page twice", {"48", "48,48", "48"}, {"48: 0 1 2"}}));

// The plan against a plain greedy choice that counts every page's queries
// afresh each time, over random rounds: every query that some page holds is
// held, and each listed page holds exactly the queries on it.
TEST(PagePlan, IsThePlainGreedyChoiceForRandomRounds)
{
    std::mt19937 random(20261218);
    for (int trial = 0; trial < 200; ++trial) {
        Round round(random() % 40);
        for (auto& pages : round) {
            std::set<AtlasPage> chosen;
            for (unsigned n = random() % 4; n > 0; --n)
                chosen.insert({random() % 5 == 0 ? AtlasPage::Kind::roman : AtlasPage::Kind::number,
                               static_cast<int>(1 + random() % 12)});
            pages.assign(chosen.begin(), chosen.end());
        }
        std::map<AtlasPage, std::vector<std::size_t>> holds;
        for (std::size_t q = 0; q < round.size(); ++q) {
            for (const AtlasPage& page : round[q])
                holds[page].push_back(q);
        }
        std::set<std::size_t> held;
        std::vector<std::string> expected;
        std::set<AtlasPage> picked;
        while (true) {
            const AtlasPage* best = nullptr;
            std::size_t most = 0;
            for (const auto& [page, queries] : holds) {
                const std::size_t fresh = static_cast<std::size_t>(
                    std::count_if(queries.begin(), queries.end(), [&](std::size_t q) { return held.count(q) == 0; }));
                if (fresh > most) {
                    most = fresh;
                    best = &page;
                }
            }
            if (best == nullptr)
                break;
            picked.insert(*best);
            held.insert(holds[*best].begin(), holds[*best].end());
        }
        for (const AtlasPage& page : picked) {
            std::string line = PageName(page) + ":";
            for (const std::size_t q : holds[page])
                line += " " + std::to_string(q);
            expected.push_back(line);
        }
        const std::vector<PlannedPage> plan = PlanPages(round);
        ASSERT_EQ(Shown(plan), expected) << "trial " << trial;
        for (std::size_t q = 0; q < round.size(); ++q)
            EXPECT_EQ(held.count(q) == 1, !round[q].empty()) << "trial " << trial << ", query " << q;
    }
}

}  // namespace
