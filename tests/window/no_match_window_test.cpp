// What the window says when a search finds nothing, in the real frame: the
// message over the empty rows read back from its controls and from the
// screen, and its nearest names chosen with a real click and real keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <wx/settings.h>
#include <wx/stattext.h>

#include "gui_support.h"
#include "no_match_message.h"
#include "table_helpers.h"

using namespace gui;

namespace {

constexpr int kBurnabyItem = 4;  // row 3 of the community table

int TypeItem(const char* type_name) { return tables::TypeIndex(type_name) + 1; }

NoMatchMessage& Message() { return TheNoMatchMessage(); }

// Runs a search with a click on Search; returns its output lines.
std::vector<std::string> Search(const wxString& street, int type_item = -1, int community_item = -1)
{
    SetCriteria(street, type_item, -1, community_item);
    StdoutCapture capture;
    ClickSearch();
    return Lines(capture.Finish());
}

std::vector<std::string> ShownLines()
{
    std::vector<std::string> lines;
    for (const wxString& line : Message().Lines())
        lines.push_back(line.utf8_string());
    return lines;
}

// Where every control of the panel is, and what its caption says.
std::map<wxWindow*, std::pair<wxRect, wxString>> Layout()
{
    std::map<wxWindow*, std::pair<wxRect, wxString>> controls;
    for (wxWindow* child : ResultGrid().GetParent()->GetChildren()) {
        if (child != &Message())
            controls[child] = {child->GetRect(), child->GetLabel()};
    }
    return controls;
}

bool MessageShown() { return Message().IsShownOnScreen(); }

struct NoMatchCase {
    const char* what;
    const char* street;  // UTF-8
    int type_item;
    int community_item;
    std::vector<std::string> shown;  // the lines, then the names, UTF-8
};

const NoMatchCase kNoMatches[] = {
    {"a letter left out",
     "obrien",
     -1,
     -1,
     {"no street name starts with 'obrien'; nearest:", "O'BRIEN RD. (Burnaby)", "BRENNAN AVE. (Chilliwack)",
      "BRENNAN CR. (Burnaby)", "BRENNAN CT. (Coquitlam)", "BRENNAN PK. (Port Coquitlam)"}},
    {"the community chosen before",
     "broadway",
     -1,
     kBurnabyItem,
     {"no street name starts with 'broadway' (in Burnaby)",
      "3 street names start with 'broadway', in Port Moody and Vancouver; none is in Burnaby",
      "Search all communities"}},
    {"nothing near", "zzzz", -1, -1, {"no street name starts with 'zzzz'"}},
    {"the type hid it",
     "kingsway",
     TypeItem("AVENUE"),
     -1,
     {"no street name starts with 'kingsway' (type AVENUE)",
      "KINGSWAY is in Burnaby and Vancouver; none is an AVENUE; nearest:", "KINGSLEY AVE. (Burnaby)",
      "KINGSWOOD AVE. (Whistler)", "Any type"}},
    {"a letter the code page lacks, shown as '?'",
     "KINGSW\xD0\x96",
     -1,
     -1,
     {"no street name starts with 'KINGSW?'; nearest:", "KINGSWAY (Burnaby, Vancouver)", "KINGSWOOD AVE. (Whistler)",
      "KINGSWOOD DR. (Langley)", "KINGSWOOD PL. (New Westminster)", "KINGSWOOD RD. (Port Coquitlam, Burnaby)"}},
};

}  // namespace

// The grid keeps its ten blank rows; over them, the message: what was
// looked for, what hid the name and where it is, and the nearest names.
// Nothing else in the window moves, changes size or changes its text.
TEST(StandInNoMatchMessage, SaysWhyNothingWasFoundOverTheEmptyRows)
{
    Search("HIGH");
    const auto before = Layout();
    for (const NoMatchCase& c : kNoMatches) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(Search(wxString::FromUTF8(c.street), c.type_item, c.community_item).empty());
        EXPECT_EQ(GridRows(), std::vector<std::string>(10, ""));
        ASSERT_TRUE(WaitUntil(MessageShown));
        EXPECT_EQ(ShownLines(), c.shown);
        EXPECT_EQ(Layout(), before);

        // Inside the grid's cells, below the column labels, beside the row
        // labels, each line and name whole inside it.
        wxWindow& cells = *ResultGrid().GetGridWindow();
        const wxRect message = Message().GetScreenRect();
        EXPECT_TRUE(cells.GetScreenRect().Contains(message)) << "message at " << message.x << "," << message.y;
        for (wxWindow* part : ShownParts())
            EXPECT_TRUE(message.Contains(part->GetScreenRect())) << part->GetLabel();
    }
}

TEST(StandInNoMatchMessage, IsGoneAtTheNextSearch)
{
    Search("obrien");
    ASSERT_TRUE(WaitUntil(MessageShown));
    EXPECT_EQ(Search("HIGH").size(), 33u);
    EXPECT_TRUE(WaitUntil([] { return !MessageShown(); }));
    EXPECT_EQ(GridRows()[0], "HIGH COUNTRY BLVD.|7,8,9|R-50,51,52|N. Vancouver Dist.");

    // A search that finds nothing again says why it did.
    Search("zzzz");
    ASSERT_TRUE(WaitUntil(MessageShown));
    EXPECT_EQ(ShownLines(), std::vector<std::string>{"no street name starts with 'zzzz'"});
    Search("zzzq");
    EXPECT_EQ(ShownLines(), std::vector<std::string>{"no street name starts with 'zzzq'"});
}

namespace {

// After a name was chosen: it is in the street field, its search ran once
// (one line per record of that name the filters let through) and filled the
// grid, the message is gone and the results have the focus.
void ExpectSearchFor(const char* name, const std::string& first_row, std::size_t lines_printed,
                     const std::vector<std::string>& lines)
{
    EXPECT_EQ(StreetField().GetValue(), name);
    EXPECT_EQ(lines.size(), lines_printed);
    EXPECT_EQ(GridRows()[0], first_row);
    EXPECT_FALSE(MessageShown());
    EXPECT_EQ(FocusedControl(), &ResultGrid());
}

}  // namespace

TEST(StandInNoMatchMessage, AClickOnANearestNameSearchesForIt)
{
    PointerOverWindow();
    Search("obrien");
    ASSERT_TRUE(WaitUntil(MessageShown));
    ASSERT_EQ(Message().NameLinks().size(), 5u);
    const std::vector<std::string> lines = LinesOfChoice("O'BRIEN RD.", [] { ClickOn(*Message().NameLinks()[0]); });
    ExpectSearchFor("O'BRIEN RD.", "O'BRIEN RD.|35|K,L-78,79,P,Q,R-81|Burnaby", 1, lines);

    // With a filter still chosen, the names offered are those it lets
    // through, and the search keeps it.
    Search("kingsway", TypeItem("AVENUE"));
    ASSERT_TRUE(WaitUntil(MessageShown));
    ASSERT_EQ(Message().NameLinks().size(), 2u);
    const std::vector<std::string> avenue = LinesOfChoice("KINGSWOOD AVE.", [] { ClickOn(*Message().NameLinks()[1]); });
    ExpectSearchFor("KINGSWOOD AVE.", "KINGSWOOD AVE.|204|R-53|Whistler", 1, avenue);
    EXPECT_EQ(TypeList().GetCurrentSelection(), TypeItem("AVENUE"));
}

// Every link of the message, in order.
std::vector<wxHyperlinkCtrl*> MessageLinks()
{
    std::vector<wxHyperlinkCtrl*> links;
    for (wxWindow* child : ShownParts()) {
        if (auto* link = dynamic_cast<wxHyperlinkCtrl*>(child))
            links.push_back(link);
    }
    return links;
}

// The grid, or the window inside it that the focus may be on.
bool GridHasFocus() { return HasFocus(ResultGrid()); }

// Tab from the Search button comes to the names, one stop each, and then to
// the grid, not to the cells hidden under the message first; Shift+Tab goes
// back the same way; Enter or Space on a name searches for it.
TEST(StandInNoMatchMessage, KeysReachAndChooseANearestName)
{
    PointerOverWindow();
    for (const int key : {WXK_RETURN, WXK_SPACE}) {
        SCOPED_TRACE(key == WXK_RETURN ? "Enter" : "Space");
        Search("obrien");
        ASSERT_TRUE(WaitUntil(MessageShown));
        const std::vector<wxHyperlinkCtrl*> names = Message().NameLinks();
        ASSERT_EQ(names.size(), 5u);
        ASSERT_EQ(MessageLinks(), names);
        FocusOn(SearchButtonControl());
        for (std::size_t i = 0; i < names.size(); ++i) {
            PressKey(WXK_TAB);
            ASSERT_TRUE(WaitUntil([&] { return HasFocus(*names[i]); }, 3000))
                << "Tab " << i + 1 << " from the Search button";
        }
        PressKey(WXK_TAB);
        ASSERT_TRUE(WaitUntil(GridHasFocus, 3000)) << "Tab from the last name";
        for (std::size_t i = names.size(); i-- > 0;) {
            PressKey(WXK_TAB, wxMOD_SHIFT);
            ASSERT_TRUE(WaitUntil([&] { return HasFocus(*names[i]); }, 3000)) << "Shift+Tab to name " << i + 1;
        }
        PressKey(WXK_TAB, wxMOD_SHIFT);
        ASSERT_TRUE(WaitUntil([&] { return HasFocus(SearchButtonControl()); }, 3000))
            << "Shift+Tab from the first name";
        PressKey(WXK_TAB);
        ASSERT_TRUE(WaitUntil([&] { return HasFocus(*names[0]); }, 3000));

        const std::vector<std::string> lines = LinesOfChoice("O'BRIEN RD.", [key] { PressKey(key); });
        ExpectSearchFor("O'BRIEN RD.", "O'BRIEN RD.|35|K,L-78,79,P,Q,R-81|Burnaby", 1, lines);
    }
}

namespace {

// WCAG's relative luminance of a colour, and the contrast of two.
double Luminance(const wxColour& c)
{
    const auto channel = [](unsigned char value) {
        const double v = value / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.Red()) + 0.7152 * channel(c.Green()) + 0.0722 * channel(c.Blue());
}

double Contrast(const wxColour& a, const wxColour& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour on the screen that differs most from `background` in a
// window's area: its text.
wxColour Ink(wxWindow& window, const wxColour& background)
{
    const wxImage pixels = ScreenPixels(window, wxRect(wxPoint(0, 0), window.GetClientSize()));
    wxColour ink = background;
    for (int y = 0; y < pixels.GetHeight(); ++y) {
        for (int x = 0; x < pixels.GetWidth(); ++x) {
            const wxColour c(pixels.GetRed(x, y), pixels.GetGreen(x, y), pixels.GetBlue(x, y));
            if (Contrast(c, background) > Contrast(ink, background))
                ink = c;
        }
    }
    return ink;
}

}  // namespace

// Drawn in the system's colours for windows, whatever the theme (the test
// runs again in a dark and a high-contrast one): the text and the names
// stand out from the background as the screen shows them.
TEST(StandInNoMatchMessage, IsReadableInTheThemesColours)
{
    Search("obrien");
    ASSERT_TRUE(WaitUntil(MessageShown));
    WaitForRepaint();
    const wxColour background = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    EXPECT_EQ(Message().GetBackgroundColour(), background);
    const wxImage corner = ScreenPixels(Message(), wxRect(0, 0, 1, 1));
    EXPECT_EQ(wxColour(corner.GetRed(0, 0), corner.GetGreen(0, 0), corner.GetBlue(0, 0)), background)
        << "the screen shows "
        << wxColour(corner.GetRed(0, 0), corner.GetGreen(0, 0), corner.GetBlue(0, 0)).GetAsString()
        << " for the background";
    auto* line = dynamic_cast<wxStaticText*>(ShownParts().front());
    ASSERT_NE(line, nullptr);
    EXPECT_GE(Contrast(Ink(*line, background), background), 4.5) << "the first line";
    for (wxHyperlinkCtrl* name : Message().NameLinks())
        EXPECT_GE(Contrast(Ink(*name, background), background), 3.0) << name->GetLabel();
}

namespace {

// The strongest contrast with `background` that the screen shows in the ring
// of `room` pixels around a window, outside the window itself.
double RingContrast(wxWindow& window, int room, const wxColour& background)
{
    wxWindow& parent = *window.GetParent();
    const wxRect inner = window.GetRect();
    const wxRect outer = wxRect(inner).Inflate(room).Intersect(wxRect(wxPoint(0, 0), parent.GetClientSize()));
    const wxImage pixels = ScreenPixels(parent, outer);
    double most = 1.0;
    for (int y = 0; y < pixels.GetHeight(); ++y) {
        for (int x = 0; x < pixels.GetWidth(); ++x) {
            if (inner.Contains(outer.x + x, outer.y + y))
                continue;
            const wxColour c(pixels.GetRed(x, y), pixels.GetGreen(x, y), pixels.GetBlue(x, y));
            most = std::max(most, Contrast(c, background));
        }
    }
    return most;
}

}  // namespace

// The link that has the focus has a mark around it that stands out from the
// background (at least 3:1), in every theme the test runs in; the others
// have none, and the mark moves with the focus.
TEST(StandInNoMatchMessage, FocusedLinkIsMarkedClearly)
{
    PointerOverWindow();
    Search("obrien");
    ASSERT_TRUE(WaitUntil(MessageShown));
    const std::vector<wxHyperlinkCtrl*> names = MessageLinks();
    ASSERT_GE(names.size(), 2u);
    const wxColour background = Message().GetBackgroundColour();
    const int room = Message().FromDIP(3);
    FocusOn(SearchButtonControl());
    for (std::size_t focused = 0; focused < 2; ++focused) {
        PressKey(WXK_TAB);
        ASSERT_TRUE(WaitUntil([&] { return HasFocus(*names[focused]); }, 3000));
        WaitForRepaint();
        for (std::size_t i = 0; i < names.size(); ++i) {
            const double contrast = RingContrast(*names[i], room, background);
            if (i == focused)
                EXPECT_GE(contrast, 3.0) << "around the focused " << names[i]->GetLabel();
            else
                EXPECT_LT(contrast, 1.5) << "around " << names[i]->GetLabel() << " with the focus on name "
                                         << focused + 1;
        }
    }
}
