// The search triggers, driven with real key presses and clicks through the X
// server. Each search for 'HIGH' prints 33 lines, so the lines printed tell
// how many searches a key press started.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <vector>

#include "gui_support.h"

#ifdef __WXGTK3__
#include <gtk/gtk.h>
#endif

using namespace gui;

namespace {

constexpr size_t kHighMatches = 33;

// Counts the searches that an action started. The action returns once the
// toolkit has delivered the release of its key or button, which comes after
// the press; anything the action queued for later has run once a marker
// queued behind it has.
size_t SearchesDuring(const std::function<void()>& action)
{
    StdoutCapture capture;
    action();
    WaitForQueuedEvents(Frame());
    const size_t lines = Lines(capture.Finish()).size();
    EXPECT_EQ(lines % kHighMatches, 0u) << lines << " lines are not whole searches";
    return lines / kHighMatches;
}

class Triggers : public ::testing::Test {
protected:
    void SetUp() override
    {
        PointerOverWindow();
        SetCriteria("HIGH");
        ResultGrid().ClearGrid();
    }
};

}  // namespace

TEST_F(Triggers, StandInReturnRunsExactlyOneSearchWhereverTheFocusIs)
{
    struct {
        const char* where;
        wxWindow* control;
    } places[] = {{"street name", &StreetField()}, {"type list", &TypeList()},
                  {"direction list", &DirList()},  {"community list", &CommunityList()},
                  {"results grid", &ResultGrid()}, {"Search button", &SearchButtonControl()}};
    for (const auto& place : places) {
        FocusOn(*place.control);
        EXPECT_EQ(SearchesDuring([] { PressKey(WXK_RETURN); }), 1u) << place.where;
    }
    // The key went no further: the field kept its text.
    EXPECT_EQ(StreetField().GetValue(), "HIGH");
    EXPECT_EQ(ResultGrid().GetNumberRows(), int(kHighMatches));
}

TEST_F(Triggers, LetterReachesTheFieldAndRunsNoSearch)
{
    FocusOn(StreetField());
    StreetField().SetInsertionPointEnd();
    EXPECT_EQ(SearchesDuring([] { PressKey('x'); }), 0u);
    EXPECT_EQ(StreetField().GetValue(), "HIGHx");
}

// Ctrl+Q and Ctrl+W ask the window to close, the request its close box
// sends, wherever the focus is; the letters with other modifiers and other
// Ctrl letters do not, and run no search. The requests are counted here,
// ahead of the window's own handler, which would end the test's window.
TEST_F(Triggers, CtrlQAndCtrlWAskTheWindowToClose)
{
    int close_requests = 0;
    const auto count = [&close_requests](wxCloseEvent&) { ++close_requests; };
    Frame().Bind(wxEVT_CLOSE_WINDOW, count);
    const struct {
        const char* keys;
        int key;
        int modifiers;
        int requests;
    } cases[] = {
        {"Ctrl+Q", 'q', wxMOD_CONTROL, 1},
        {"Ctrl+W", 'w', wxMOD_CONTROL, 1},
        {"Ctrl+Shift+Q", 'q', wxMOD_CONTROL | wxMOD_SHIFT, 0},
        {"Alt+W", 'w', wxMOD_ALT, 0},
        {"Ctrl+E", 'e', wxMOD_CONTROL, 0},
    };
    const struct {
        const char* where;
        wxWindow* control;
    } places[] = {{"street name", &StreetField()},
                  {"community list", &CommunityList()},
                  {"results grid", &ResultGrid()},
                  {"Search button", &SearchButtonControl()}};
    for (const auto& place : places) {
        for (const auto& c : cases) {
            FocusOn(*place.control);
            close_requests = 0;
            EXPECT_EQ(SearchesDuring([&c] { PressKey(c.key, c.modifiers); }), 0u) << c.keys << " in " << place.where;
            EXPECT_EQ(close_requests, c.requests) << c.keys << " in " << place.where;
        }
    }
    Frame().Unbind(wxEVT_CLOSE_WINDOW, count);
    EXPECT_TRUE(Frame().IsShown());
}

TEST_F(Triggers, StandInSearchButtonClickRunsOneSearch)
{
    EXPECT_EQ(SearchesDuring([] { ClickSearch(); }), 1u);
    EXPECT_EQ(ResultGrid().GetNumberRows(), int(kHighMatches));
}

TEST_F(Triggers, StandInKeypadEnterRunsExactlyOneSearchWhereverTheFocusIs)
{
    const struct {
        const char* where;
        wxWindow* control;
    } places[] = {{"street name", &StreetField()}, {"type list", &TypeList()},
                  {"direction list", &DirList()},  {"community list", &CommunityList()},
                  {"results grid", &ResultGrid()}, {"Search button", &SearchButtonControl()}};
    for (const auto& place : places) {
        FocusOn(*place.control);
        EXPECT_EQ(SearchesDuring([] { PressKey(WXK_NUMPAD_ENTER); }), 1u) << place.where;
        // The key went no further: the grid's cursor stays on the first row.
        EXPECT_EQ(ResultGrid().GetGridCursorRow(), 0) << place.where;
    }
    EXPECT_EQ(StreetField().GetValue(), "HIGH");
}

// ---- Lists and the results grid from the keyboard alone --------------------

namespace {

// Chooses an item the way the search reads it: -1 for none.
void Choose(wxComboBox& list, int item)
{
    list.SetSelection(item);
    if (item == wxNOT_FOUND)
        list.ChangeValue(wxEmptyString);
}

// Keys pressed in a closed list, from a starting choice (-1 for none), and
// the item they leave chosen.
struct ClosedListCase {
    const char* what;
    wxComboBox& list;
    int start;
    std::vector<int> keys;
    const char* chosen;
};

// Chooses c.start, gives c.list the focus and runs press: expects no search,
// c.chosen chosen and the focus still on the list; then chooses nothing again.
void ExpectClosedListChoice(const ClosedListCase& c, const std::function<void()>& press)
{
    SCOPED_TRACE(c.what);
    Choose(c.list, c.start);
    FocusOn(c.list);
    EXPECT_EQ(SearchesDuring(press), 0u);
    EXPECT_EQ(c.list.GetValue(), c.chosen);
    EXPECT_EQ(c.list.GetCurrentSelection(), c.list.FindString(c.chosen, true));
    EXPECT_EQ(FocusedControl(), &c.list);
    Choose(c.list, wxNOT_FOUND);
}

}  // namespace

TEST_F(Triggers, ClosedListKeysChangeTheChoiceAndRunNoSearch)
{
    const int none = wxNOT_FOUND;
    const ClosedListCase cases[] = {
        {"letter from nothing chosen", TypeList(), none, {'s'}, "SIDEROAD"},
        {"same letter again moves on", TypeList(), none, {'s', 's', 's'}, "STREET"},
        {"letter goes round to the top", TypeList(), none, {'s', 's', 's', 's'}, "SIDEROAD"},
        {"capital letter", CommunityList(), none, {'B'}, "Belcarra"},
        {"next with that letter", CommunityList(), none, {'b', 'b'}, "Burnaby"},
        {"letter no item starts with", CommunityList(), 4, {'q'}, "Burnaby"},
        {"direction letter", DirList(), none, {'w'}, "W"},
        {"Down from nothing chosen", TypeList(), none, {WXK_DOWN}, ""},
        {"Down", TypeList(), 1, {WXK_DOWN}, "AVENUE"},
        {"Up to the blank item", TypeList(), 1, {WXK_UP}, ""},
        {"Down stops at the last", TypeList(), 48, {WXK_DOWN}, "WOOD"},
        {"Up stops at the first", DirList(), 0, {WXK_UP}, ""},
        {"End", CommunityList(), none, {WXK_END}, "White Rock"},
        {"Home", CommunityList(), 10, {WXK_HOME}, ""},
        {"Page Down", TypeList(), 0, {WXK_PAGEDOWN}, "DRIVE"},
        {"Page Up", TypeList(), 10, {WXK_PAGEUP}, ""},
        {"Page Down stops at the last", DirList(), 1, {WXK_PAGEDOWN}, "W"},
    };
    const std::vector<std::string> rows_before = GridRows();
    for (const auto& c : cases) {
        ExpectClosedListChoice(c, [&] {
            for (int key : c.keys)
                PressKey(key);
        });
    }
    EXPECT_EQ(GridRows(), rows_before);
}

TEST_F(Triggers, ReturnAfterChoosingWithKeysRunsOneSearchWithTheChoice)
{
    FocusOn(CommunityList());
    PressKey('r');
    ASSERT_EQ(CommunityList().GetValue(), "Richmond");
    StdoutCapture by_key;
    PressKey(WXK_RETURN);
    WaitForQueuedEvents(Frame());
    const std::vector<std::string> lines = Lines(by_key.Finish());
    // The same search from the button, with the list chosen the same way.
    StdoutCapture by_click;
    ClickSearch();
    WaitForQueuedEvents(Frame());
    EXPECT_EQ(lines, Lines(by_click.Finish()));
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines)
        EXPECT_EQ(line.substr(line.size() - 4), "[RI]") << line;
    Choose(CommunityList(), wxNOT_FOUND);
}

TEST_F(Triggers, F4SpaceAndAltDownOpenAClosedList)
{
    int opened = 0;
    int closed = 0;
    wxComboBox& list = TypeList();
    auto count_open = [&](wxCommandEvent& event) {
        ++opened;
        event.Skip();
    };
    auto count_close = [&](wxCommandEvent& event) {
        ++closed;
        event.Skip();
    };
    list.Bind(wxEVT_COMBOBOX_DROPDOWN, count_open);
    list.Bind(wxEVT_COMBOBOX_CLOSEUP, count_close);
    const struct {
        const char* what;
        int key;
        int modifiers;
    } openers[] = {{"F4", WXK_F4, wxMOD_NONE}, {"Space", WXK_SPACE, wxMOD_NONE}, {"Alt+Down", WXK_DOWN, wxMOD_ALT}};
    for (const auto& opener : openers) {
        SCOPED_TRACE(opener.what);
        FocusOn(list);
        const int opened_before = opened;
        const int closed_before = closed;
        EXPECT_EQ(SearchesDuring([&] { PressKey(opener.key, opener.modifiers); }), 0u);
        EXPECT_TRUE(WaitUntil([&] { return opened == opened_before + 1; }, 3000));
        PressKey(WXK_ESCAPE);
        EXPECT_TRUE(WaitUntil([&] { return closed == closed_before + 1; }, 3000));
        EXPECT_EQ(list.GetCurrentSelection(), wxNOT_FOUND);
    }
    list.Unbind(wxEVT_COMBOBOX_DROPDOWN, count_open);
    list.Unbind(wxEVT_COMBOBOX_CLOSEUP, count_close);
}

TEST_F(Triggers, ChosenItemThatDoesNotFitShowsWholeInATooltip)
{
    // The type list shows about five capitals, the community list some
    // fifteen letters.
    const struct {
        wxComboBox& list;
        const char* item;
        bool tooltip;
    } cases[] = {{TypeList(), "STREET", true},
                 {TypeList(), "", false},
                 {DirList(), "N", false},
                 {CommunityList(), "N. Vancouver Dist.", true},
                 {CommunityList(), "Harrison Hot Springs", true},
                 {CommunityList(), "Hope", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        Choose(c.list, c.list.FindString(c.item, true));
        EXPECT_EQ(c.list.GetToolTipText(), c.tooltip ? wxString(c.item) : wxString());
    }
    Choose(TypeList(), wxNOT_FOUND);
    Choose(CommunityList(), wxNOT_FOUND);
    EXPECT_EQ(TypeList().GetToolTipText(), "");
    EXPECT_EQ(CommunityList().GetToolTipText(), "");
}

TEST_F(Triggers, StandInTabWalksTheRowThenLeavesTheGrid)
{
    EXPECT_EQ(SearchesDuring([] { ClickSearch(); }), 1u);
    wxGrid& grid = ResultGrid();
    // Tab from the Search button gives the focus to the grid's own window, a
    // click to its cells.
    const struct {
        const char* how;
        std::function<void()> reach;
    } ways[] = {{"by Tab",
                 [] {
                     FocusOn(SearchButtonControl());
                     PressKey(WXK_TAB);
                 }},
                {"by a click", [&] { ClickOn(*grid.GetGridWindow()); }}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        way.reach();
        ASSERT_EQ(FocusedControl(), &grid);
        grid.SetGridCursor(2, 0);
        for (int col = 1; col < grid.GetNumberCols(); ++col) {
            PressKey(WXK_TAB);
            EXPECT_EQ(FocusedControl(), &grid);
            EXPECT_EQ(grid.GetGridCursorCol(), col);
            EXPECT_EQ(grid.GetGridCursorRow(), 2);
        }
        // From the last cell Tab moves on, round to the street name field.
        PressKey(WXK_TAB);
        EXPECT_TRUE(WaitUntil([] { return FocusedControl() == &StreetField(); }, 3000));

        // Shift+Tab walks back and leaves from the first cell for the Search
        // button.
        way.reach();
        grid.SetGridCursor(2, 1);
        PressKey(WXK_TAB, wxMOD_SHIFT);
        EXPECT_EQ(FocusedControl(), &grid);
        EXPECT_EQ(grid.GetGridCursorCol(), 0);
        PressKey(WXK_TAB, wxMOD_SHIFT);
        EXPECT_TRUE(WaitUntil([] { return FocusedControl() == &SearchButtonControl(); }, 3000));
    }
}

TEST_F(Triggers, StandInGridCellsStayEditable)
{
    EXPECT_EQ(SearchesDuring([] { ClickSearch(); }), 1u);
    wxGrid& grid = ResultGrid();
    FocusOn(grid);
    grid.SetGridCursor(0, 2);
    PressKey('x');
    ASSERT_TRUE(WaitUntil([&] { return grid.IsCellEditControlShown(); }, 3000));
    PressKey(WXK_TAB);  // Tab ends the edit and keeps what was typed
    EXPECT_TRUE(WaitUntil([&] { return !grid.IsCellEditControlShown(); }, 3000));
    EXPECT_EQ(grid.GetCellValue(0, 2), "x");
}

// ---- Typing on a closed list ------------------------------------------------

namespace {

// The clock the lists time typed letters with, moved by the test: a pause
// without a sleep.
class TypingTime {
public:
    TypingTime()
    {
        Frame().SetTypingClock([this] { return now_; });
    }
    ~TypingTime() { Frame().SetTypingClock(std::chrono::steady_clock::now); }
    void Pass(std::chrono::milliseconds time) { now_ += time; }

private:
    std::chrono::steady_clock::time_point now_{};
};

// In a list of typed keys: a pause of a second, the time after which a new
// word starts, and one of a moment less.
constexpr int kPause = -1;
constexpr int kAlmostPause = -2;

// The keys that type text: capitals with Shift held.
std::vector<int> Typed(const char* text)
{
    std::vector<int> keys;
    for (const char* c = text; *c != '\0'; ++c)
        keys.push_back(*c == '|' ? kPause : *c == '~' ? kAlmostPause : *c);
    return keys;
}

// Presses the keys 150 ms apart, or as far apart as a pause in the list says.
void Type(TypingTime& time, const std::vector<int>& keys)
{
    auto gap = std::chrono::milliseconds(0);
    for (const int key : keys) {
        if (key == kPause) {
            gap = std::chrono::milliseconds(1000);
        } else if (key == kAlmostPause) {
            gap = std::chrono::milliseconds(999);
        } else {
            time.Pass(gap);
            const bool capital = key >= 'A' && key <= 'Z';
            PressKey(capital ? key - 'A' + 'a' : key, capital ? wxMOD_SHIFT : wxMOD_NONE);
            gap = std::chrono::milliseconds(150);
        }
    }
}

}  // namespace

// The lists take the words vellarin-lookup takes after -t and -c, by the
// core's rule (its own table of cases is in row_pick_test.cpp); these are
// typed with real keys.
TEST_F(Triggers, ClosedListsChooseTheItemTheTypedWordNames)
{
    const int none = wxNOT_FOUND;
    const ClosedListCase cases[] = {
        {"richm", CommunityList(), none, Typed("richm"), "Richmond"},
        {"capitals", CommunityList(), none, Typed("RICHM"), "Richmond"},
        {"st", TypeList(), none, Typed("st"), "STREET"},
        {"from another choice", TypeList(), 1, Typed("st"), "STREET"},
        {"a word no item begins with changes nothing", CommunityList(), 4, Typed("q"), "Burnaby"},
        {"rd: a variant of a type", TypeList(), none, Typed("rd"), "ROAD"},
        {"ave", TypeList(), none, Typed("ave"), "AVENUE"},
        {"cres", TypeList(), none, Typed("cres"), "CRESCENT"},
        {"nvd: the code of a community", CommunityList(), none, Typed("nvd"), "N. Vancouver Dist."},
        {"bu: a code, though b chose Belcarra", CommunityList(), none, Typed("bu"), "Burnaby"},
        {"north: a word of two names, the first", CommunityList(), none, Typed("north"), "N. Vancouver City"},
        {"west", CommunityList(), none, Typed("west"), "West Vancouver"},
        {"moody: a later word of a name", CommunityList(), 4, Typed("moody"), "Port Moody"},
        {"a space goes on with the word", CommunityList(), none, Typed("n. vancouver d"), "N. Vancouver Dist."},
        {"after a pause a new word starts", CommunityList(), none, Typed("w|h"), "Harrison Hot Springs"},
        {"a moment short of the pause the word goes on", CommunityList(), none, Typed("w~h"), "Whistler"},
        {"a letter typed again steps through its items", CommunityList(), none, Typed("bb"), "Burnaby"},
        {"a choice made with the arrows starts a new word",
         CommunityList(),
         none,
         {'r', WXK_DOWN, 'u'},
         "University of BC"},
        {"direction letter", DirList(), none, Typed("w"), "W"},
    };
    TypingTime time;
    const std::vector<std::string> rows_before = GridRows();
    for (const auto& c : cases) {
        // A long pause first: the keys start a new word.
        ExpectClosedListChoice(c, [&] {
            time.Pass(std::chrono::seconds(10));
            Type(time, c.keys);
        });
    }
    EXPECT_EQ(GridRows(), rows_before);
}

// A type chosen by its variant narrows the search as one chosen with the
// arrows does: "rd" is ROAD, and NO. 3 finds the NO. 3 RD. streets.
TEST_F(Triggers, StandInTypedVariantChoosesTheTypeTheSearchUses)
{
    SetCriteria("no. 3");
    TypingTime time;
    FocusOn(TypeList());
    time.Pass(std::chrono::seconds(10));
    Type(time, Typed("rd"));
    ASSERT_EQ(TypeList().GetValue(), "ROAD");
    PressKey(WXK_RETURN);
    std::vector<std::string> found;
    for (const std::string& row : GridRows()) {
        if (!row.empty())
            found.push_back(row);
    }
    ASSERT_EQ(found.size(), 5u);
    for (const std::string& row : found)
        EXPECT_EQ(row.rfind("NO. 3 RD.|", 0), 0u) << row;
    Choose(TypeList(), wxNOT_FOUND);
}

#ifdef __WXGTK3__
namespace {
void CountTextInserted(AtkText* /*text*/, gint /*position*/, gint /*length*/, gpointer count)
{
    ++*static_cast<int*>(count);
}
}  // namespace

// A screen reader hears a typed choice as it hears one made with the arrows:
// the list's field tells it its new text, and the window gets the same
// selection event.
TEST_F(Triggers, TypedChoiceIsToldAsAChoiceWithTheArrowsIs)
{
    wxComboBox& list = CommunityList();
    Choose(list, 0);
    FocusOn(list);
    GtkWidget* field = gtk_bin_get_child(GTK_BIN(list.GetHandle()));
    AtkObject* accessible = gtk_widget_get_accessible(field);
    int inserted = 0;
    const gulong handler =
        g_signal_connect(accessible, "text-changed::insert", G_CALLBACK(CountTextInserted), &inserted);
    TypingTime time;
    const struct {
        const char* how;
        std::vector<int> keys;
        const char* chosen;
    } ways[] = {{"Down", {WXK_DOWN}, "Abbotsford"}, {"typed", Typed("richm"), "Richmond"}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        time.Pass(std::chrono::seconds(10));
        const int events_before = EventsSeen(wxEVT_COMBOBOX);
        const int inserted_before = inserted;
        Type(time, way.keys);
        EXPECT_EQ(list.GetValue(), way.chosen);
        EXPECT_EQ(EventsSeen(wxEVT_COMBOBOX), events_before + 1);
        EXPECT_EQ(inserted, inserted_before + 1);
        gchar* text = atk_text_get_text(ATK_TEXT(accessible), 0, -1);
        EXPECT_STREQ(text, way.chosen);
        g_free(text);
    }
    g_signal_handler_disconnect(accessible, handler);
    Choose(list, wxNOT_FOUND);
}
#endif

// ---- Keypad Enter and the grid's cursor ---------------------------------------

namespace {

// Whether the grid's cursor cell is drawn as focused on the screen: its
// frame, in the highlight colour, along most of the cell's top edge.
bool CursorCellDrawnAsFocused(wxGrid& grid)
{
    const wxRect cell = grid.BlockToDeviceRect(wxGridCellCoords(grid.GetGridCursorRow(), grid.GetGridCursorCol()),
                                               wxGridCellCoords(grid.GetGridCursorRow(), grid.GetGridCursorCol()));
    if (cell.IsEmpty())
        return false;
    const wxImage shown = ScreenPixels(*grid.GetGridWindow(), wxRect(cell.x, cell.y, cell.width, 3));
    const wxColour highlight = grid.GetCellHighlightColour();
    int framed = 0;
    for (int x = 0; x < shown.GetWidth(); ++x) {
        bool here = false;
        for (int y = 0; y < shown.GetHeight(); ++y)
            here = here || (std::abs(shown.GetRed(x, y) - highlight.Red()) < 40 &&
                            std::abs(shown.GetGreen(x, y) - highlight.Green()) < 40 &&
                            std::abs(shown.GetBlue(x, y) - highlight.Blue()) < 40);
        framed += here;
    }
    return framed > shown.GetWidth() * 3 / 4;
}

}  // namespace

TEST_F(Triggers, StandInTabIntoTheGridShowsItsCursorAtOnce)
{
    EXPECT_EQ(SearchesDuring([] { ClickSearch(); }), 1u);
    wxGrid& grid = ResultGrid();
    FocusOn(SearchButtonControl());
    WaitForRepaint();
    ASSERT_FALSE(CursorCellDrawnAsFocused(grid));
    // Waited for as drawn, not drawn again by the test.
    PressKey(WXK_TAB);
    ASSERT_EQ(FocusedControl(), &grid);
    EXPECT_EQ(grid.GetGridCursorRow(), 0);
    EXPECT_EQ(grid.GetGridCursorCol(), 0);
    EXPECT_TRUE(WaitUntil([&] { return CursorCellDrawnAsFocused(grid); }, 3000)) << "no cursor on Tab into the grid";
    // Shift+Tab leaves for the Search button, and the cursor is no longer
    // drawn as focused.
    PressKey(WXK_TAB, wxMOD_SHIFT);
    ASSERT_TRUE(WaitUntil([] { return FocusedControl() == &SearchButtonControl(); }, 3000));
    EXPECT_TRUE(WaitUntil([&] { return !CursorCellDrawnAsFocused(grid); }, 3000))
        << "the cursor still drawn after the focus left";
}

// ---- The typed word's timing on its own -----------------------------------------

TEST(TypedWords, APauseOfASecondStartsANewWord)
{
    using std::chrono::milliseconds;
    TypedWord word;
    const std::chrono::steady_clock::time_point start{};
    EXPECT_FALSE(word.GoesOn(start));
    EXPECT_EQ(word.Add('r', start), "r");
    EXPECT_TRUE(word.GoesOn(start + milliseconds(999)));
    EXPECT_EQ(word.Add('i', start + milliseconds(999)), "ri");
    // Timed from the last letter, not the first.
    EXPECT_EQ(word.Add('c', start + milliseconds(1998)), "ric");
    EXPECT_FALSE(word.GoesOn(start + milliseconds(2998)));
    EXPECT_EQ(word.Add('w', start + milliseconds(2998)), "w");
    word.Forget();
    EXPECT_FALSE(word.GoesOn(start + milliseconds(2999)));
    EXPECT_EQ(word.Add('h', start + milliseconds(2999)), "h");
}
