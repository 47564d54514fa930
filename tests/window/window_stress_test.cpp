// The window under load and under bad input: a few hundred searches with
// mixed criteria, each grid checked against the scan of the index on the same
// criteria; oversized, control and unconvertible text in the street field;
// Return held down; the lists rebuilt between searches; and the resident
// memory across 1,000 search runs.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/uiaction.h>

#include "gui_support.h"
#include "street_rules.h"
#include "street_search.h"
#include "table_helpers.h"
#include "text8.h"

using namespace gui;
using tables::IndexSize;

// Built with AddressSanitizer (GCC says so one way, clang the other).
#if defined(__SANITIZE_ADDRESS__)
#define STRESS_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STRESS_UNDER_ASAN 1
#endif
#endif

namespace {

// What the window must show and print for a search: the scan of the index
// with the core's own matching, then blank rows up to ten.
struct Expected {
    std::vector<std::string> rows;
    std::vector<std::string> lines;
};

Expected Scan(const std::string& query, int type_index, const std::string& direction, const std::string& community)
{
    Expected e;
    const SearchCriteria criteria{query.c_str(), type_index, direction.c_str(), community.c_str()};
    ForEachMatch(streets, criteria, [&e](const StreetRecord& r) {
        e.rows.push_back(tables::ExpectedGridRow(r));
        e.lines.push_back(tables::ExpectedOutputLine(r));
    });
    while (e.rows.size() < 10)
        e.rows.emplace_back();
    return e;
}

// The row of a table that a list item stands for: item k is row k - 1; the
// blank item, no item and an item past the table stand for any (-1).
int RowOfItem(int item, int rows) { return item >= 1 && item <= rows ? item - 1 : -1; }

// The criteria the controls hold now, as the search reads them: the street
// text (passed in) without its stray whitespace, list positions mapped to the
// tables, the direction list's text (a list set to no selection by code may
// still show its last item).
Expected ScanForControls(const std::string& query8)
{
    const int type_row = RowOfItem(TypeList().GetCurrentSelection(), TableRowCount(street_types));
    const int community_row = RowOfItem(CommunityList().GetCurrentSelection(), TableRowCount(communities));
    const std::string direction = DirList().GetValue().ToStdString();
    const std::string community = community_row >= 0 ? communities[community_row].code : "";
    return Scan(QueryWithoutStrayWhitespace(query8), type_row, direction, community);
}

enum class Trigger { kButtonEvent, kClick, kReturn };

// Runs one search and hands back what it printed.
std::vector<std::string> RunSearch(Trigger trigger)
{
    StdoutCapture capture;
    switch (trigger) {
    case Trigger::kButtonEvent: {
        wxCommandEvent click(wxEVT_BUTTON, ID_SEARCH);
        click.SetEventObject(&SearchButtonControl());
        SearchButtonControl().ProcessWindowEvent(click);
        break;
    }
    case Trigger::kClick: ClickSearch(); break;
    case Trigger::kReturn:
        FocusOn(StreetField());
        PressKey(WXK_RETURN);
        break;
    }
    return Lines(capture.Finish());
}

// Checks the grid and the printed lines against the scan; stops at the first
// wrong row so that one bad search does not flood the log.
void ExpectShown(const Expected& expected, const std::vector<std::string>& lines, const std::string& what)
{
    const std::vector<std::string> rows = GridRows();
    ASSERT_EQ(rows.size(), expected.rows.size()) << what;
    for (size_t i = 0; i < rows.size(); ++i)
        ASSERT_EQ(rows[i], expected.rows[i]) << what << ", row " << i;
    ASSERT_EQ(lines, expected.lines) << what;
}

long ResidentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The window has handled what the searches queued and has been repainted.
void WindowCaughtUp()
{
    WaitForQueuedEvents(Frame());
    WaitForRepaint();
}

class Stress : public ::testing::Test {
protected:
    void SetUp() override
    {
        PointerOverWindow();
        SetCriteria("", 0, 0, 0);
    }
};

// A query from the index: the start of a random name, 0 to 8 bytes, with the
// case of its ASCII letters sometimes changed and sometimes a trailing blank.
std::string RandomQuery(std::mt19937& rng)
{
    static const int size = IndexSize();
    const std::string name = streets[rng() % size].name;
    std::string query = name.substr(0, std::min<size_t>(name.size(), rng() % 9));
    if (rng() % 3 == 0) {
        for (char& c : query)
            c = static_cast<char>(std::islower(static_cast<unsigned char>(c)) ? std::toupper(c) : std::tolower(c));
    }
    if (rng() % 10 == 0)
        query += ' ';
    return query;
}

}  // namespace

TEST_F(Stress, MixedSearchesShowExactlyTheScan)
{
    std::mt19937 rng(20240517);  // fixed: a failure can be replayed
    const int type_items = TableRowCount(street_types) + 1;
    const int community_items = TableRowCount(communities) + 1;
    const int runs = 300;
    int listed = 0, empty = 0;
    for (int run = 0; run < runs; ++run) {
        const std::string query = RandomQuery(rng);
        // -1 (nothing selected) and 0 (the blank item) both mean any.
        const int type_item = rng() % 3 == 0 ? static_cast<int>(rng() % (type_items + 1)) - 1 : 0;
        const int dir_item = rng() % 4 == 0 ? static_cast<int>(rng() % 6) - 1 : 0;
        const int community_item = rng() % 3 == 0 ? static_cast<int>(rng() % (community_items + 1)) - 1 : -1;
        SetCriteria(FromText8(query.c_str()), type_item, dir_item, community_item);

        const Trigger trigger = run % 20 == 0    ? Trigger::kClick
                                : run % 20 == 10 ? Trigger::kReturn
                                                 : Trigger::kButtonEvent;
        const std::vector<std::string> lines = RunSearch(trigger);
        const Expected expected = ScanForControls(query);
        ExpectShown(expected, lines,
                    "run " + std::to_string(run) + " query '" + query + "' type " + std::to_string(type_item) +
                        " dir " + std::to_string(dir_item) + " community " + std::to_string(community_item));
        (expected.lines.empty() ? empty : listed) += 1;
    }
    // The mix must reach both kinds of answer, or it tests little.
    EXPECT_GT(listed, runs / 4);
    EXPECT_GT(empty, 10);
    std::fprintf(stderr, "%d searches: %d with results, %d without\n", runs, listed, empty);
}

TEST_F(Stress, StandInHugePastedQueryFindsNothingAndLeavesTheWindowWorking)
{
    const std::string huge = "HIGH" + std::string(100000 - 4, 'X');
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(huge));
    wxTheClipboard->Close();
    StreetField().ChangeValue("");
    StreetField().SetFocus();
    StreetField().Paste();
    // The paste arrives through the toolkit's selection transfer.
    WaitUntil([] { return !StreetField().GetValue().empty(); });
    const wxString pasted = StreetField().GetValue();
    // The entry may keep fewer characters than were pasted, never others.
    ASSERT_GT(pasted.length(), 1000u);
    ASSERT_TRUE(wxString(huge).StartsWith(pasted));
    std::fprintf(stderr, "pasted %zu characters, the field holds %zu\n", huge.size(), pasted.length());

    const std::vector<std::string> lines = RunSearch(Trigger::kButtonEvent);
    ExpectShown(ScanForControls(pasted.ToStdString()), lines, "pasted query");
    EXPECT_TRUE(lines.empty());

    SetCriteria("HIGH", 0, 0, 0);
    EXPECT_EQ(RunSearch(Trigger::kButtonEvent).size(), 33u);
}

TEST_F(Stress, ControlAndUnconvertibleTextIsHandled)
{
    struct {
        const char* label;
        wxString text;
        int rows;  // 0: no match; -1: whatever the scan of the text finds
    } cases[] = {
        {"tab after a word", "HIGH\t", -1},
        {"control bytes", wxString::FromUTF8("\x01\x02\x03\x1b[31m"), -1},
        {"carriage return", "HIGH\r", -1},
        {"DEL", "HIGH\x7f", -1},
        {"CJK", wxString::FromUTF8("\xE6\xBC\xA2\xE5\xAD\x97"), 0},
        {"word then CJK", wxString::FromUTF8("HIGH\xE6\xBC\xA2"), 0},
        {"emoji", wxString::FromUTF8("\xF0\x9F\x9A\x97"), 0},
        {"Latin-1 letter", wxString::FromUTF8("BR\xC3\xB3"), -1},
    };
    for (const auto& c : cases) {
        SetCriteria(c.text, 0, 0, 0);
        const wxString held = StreetField().GetValue();
        const std::vector<std::string> lines = RunSearch(Trigger::kButtonEvent);
        if (c.rows >= 0) {
            // Text the code page cannot hold matches nothing: ten blank rows.
            EXPECT_EQ(GridRows(), std::vector<std::string>(10, "")) << c.label;
            EXPECT_EQ(int(lines.size()), c.rows) << c.label;
        } else {
            ExpectShown(ScanForControls(ToText8(held)), lines, c.label);
        }
    }
}

TEST_F(Stress, ReturnHeldDownRunsOneSearchPerRepeat)
{
    SetCriteria("HIGH", 0, 0, 0);
    const Expected high = Scan("HIGH", -1, "", "");
    FocusOn(StreetField());
    // Each flood returns once the toolkit has delivered all of it.
    struct {
        const char* how;
        int repeats;
        std::function<void(int)> send;
    } floods[] = {
        // Presses and releases through the X server, sent back to back as a
        // held key's auto-repeat sends them.
        {"X server", 40,
         [](int n) {
             const int released = EventsSeen(wxEVT_KEY_UP);
             wxUIActionSimulator sim;
             for (int i = 0; i < n; ++i)
                 sim.Char(WXK_RETURN);
             WaitUntilOrThrow("the release of every Return", [&] { return EventsSeen(wxEVT_KEY_UP) >= released + n; });
         }},
        // The toolkit's key events queued on the focused field in one go.
        {"queued key events", 200,
         [](int n) {
             for (int i = 0; i < n; ++i) {
                 auto* key = new wxKeyEvent(wxEVT_CHAR_HOOK);
                 key->m_keyCode = WXK_RETURN;
                 key->SetEventObject(&StreetField());
                 StreetField().GetEventHandler()->QueueEvent(key);
             }
             WaitForQueuedEvents(*StreetField().GetEventHandler());
         }},
    };
    for (const auto& flood : floods) {
        StdoutCapture capture;
        flood.send(flood.repeats);
        const std::vector<std::string> lines = Lines(capture.Finish());
        ASSERT_EQ(lines.size(), high.lines.size() * flood.repeats) << flood.how;
        ExpectShown(high, std::vector<std::string>(lines.end() - high.lines.size(), lines.end()), flood.how);
    }
}

TEST_F(Stress, ListsRebuiltBetweenSearches)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round) {
        SetCriteria(FromText8(RandomQuery(rng).c_str()), 1 + rng() % 10, rng() % 5, 1 + rng() % 10);
        RunSearch(Trigger::kButtonEvent);
        // Rebuilt lists have nothing selected: the next search filters by the
        // street text alone.
        if (round % 2 == 0)
            Frame().LoadStreetTypes();
        else
            Frame().LoadCommunities();
        const std::string query = ToText8(StreetField().GetValue());
        const std::vector<std::string> lines = RunSearch(Trigger::kButtonEvent);
        ExpectShown(ScanForControls(query), lines, "round " + std::to_string(round));
    }
    EXPECT_EQ(TypeList().GetCount(), unsigned(TableRowCount(street_types) + 1));
    EXPECT_EQ(CommunityList().GetCount(), unsigned(TableRowCount(communities) + 1));
}

TEST_F(Stress, TypeItemPastTheTableStandsForAny)
{
    // Only code can put such an item in the read-only list; the search must
    // still answer, and reads it as the other lists' items past their tables.
    TypeList().Append("NOT A TYPE");
    SetCriteria("", int(TypeList().GetCount()) - 1, 0, 0);
    const std::vector<std::string> lines = RunSearch(Trigger::kButtonEvent);
    EXPECT_EQ(int(lines.size()), IndexSize());
    ExpectShown(Scan("", -1, "", ""), lines, "type item past the table");
    Frame().LoadStreetTypes();
}

TEST_F(Stress, ThousandSearchesDoNotGrowMemory)
{
    // Run each kind once first, so that the grid, the toolkit and the
    // allocator have reached their working size before the first reading.
    const wxString queries[] = {"", "HIGH", "M", "NO SUCH STREET", "a", "THE"};
    for (const wxString& q : queries) {
        SetCriteria(q, 0, 0, 0);
        RunSearch(Trigger::kButtonEvent);
    }
    WindowCaughtUp();
    const long before = ResidentKiB();
    const int runs = 1000;
    for (int run = 0; run < runs; ++run) {
        // One run in 25 lists the whole index (11,978 rows).
        StreetField().ChangeValue(run % 25 == 0 ? wxString() : queries[1 + run % 5]);
        wxCommandEvent click(wxEVT_BUTTON, ID_SEARCH);
        click.SetEventObject(&SearchButtonControl());
        StdoutCapture capture;
        SearchButtonControl().ProcessWindowEvent(click);
        capture.Finish();
        if (run % 50 == 0)
            WaitForQueuedEvents(Frame());
    }
    WindowCaughtUp();
    const long after = ResidentKiB();
    std::fprintf(stderr, "resident memory: %ld KiB before, %ld KiB after %d searches (%+ld KiB)\n", before, after, runs,
                 after - before);
#if defined(STRESS_UNDER_ASAN)
    // AddressSanitizer holds freed blocks in quarantine, so resident memory
    // grows whatever the program does; LeakSanitizer checks leaks instead.
    GTEST_SKIP() << "no memory bound under AddressSanitizer";
#else
    // A coarse bound by design: the allocator keeps freed blocks and need not
    // return pages, so a few MiB of drift is no leak. A search that leaked its
    // rows would leak megabytes per full-index run, 40 of which are in the
    // loop; small leaks are LeakSanitizer's to find (scripts/sanitize.sh).
    EXPECT_LT(after - before, 20 * 1024);
#endif
}
