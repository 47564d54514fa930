// An address in the street field, in the real frame under Xvfb: the
// no-match message says how the line reads and offers the streets it finds,
// each a search of its own with a real click or real keys; a filter that hid
// a name gets a link that clears it; Delete and Backspace set a list back to
// any; the lists take the names people use for communities.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <wx/clipbrd.h>

#include "gui_support.h"
#include "no_match_message.h"
#include "table_helpers.h"

using namespace gui;

namespace {

constexpr int kBurnabyItem = 4;          // row 3 of the community table
constexpr int kPortCoquitlamItem = 22;   // row 21
constexpr int kNorthVancouverCity = 18;  // row 17
constexpr int kNorthItem = 1;            // N, after the blank item

NoMatchMessage& Message() { return TheNoMatchMessage(); }

bool MessageShown() { return Message().IsShownOnScreen(); }

std::vector<std::string> ShownLines()
{
    std::vector<std::string> lines;
    for (const wxString& line : Message().Lines())
        lines.push_back(line.utf8_string());
    return lines;
}

// Types a line with real keys as a US keyboard makes it: capitals, '#' and
// '&' with Shift held.
void TypeLine(const std::string& line)
{
    for (const char c : line) {
        if (c >= 'A' && c <= 'Z')
            PressKey(c - 'A' + 'a', wxMOD_SHIFT);
        else if (c == '#')
            PressKey('3', wxMOD_SHIFT);
        else if (c == '&')
            PressKey('7', wxMOD_SHIFT);
        else
            PressKey(c == ' ' ? int(WXK_SPACE) : int(c));
    }
}

// The street typed into the field with real keys, the lists as given, and
// Enter; the lines the search printed.
std::vector<std::string> EnterAddress(const std::string& line, int type_item = -1, int community_item = -1,
                                      int dir_item = -1)
{
    SetCriteria("", type_item, dir_item, community_item);
    FocusOn(StreetField());
    StdoutCapture capture;
    TypeLine(line);
    PressKey(WXK_RETURN);
    return Lines(capture.Finish());
}

std::vector<std::string> FoundRows()
{
    std::vector<std::string> rows;
    for (const std::string& row : GridRows()) {
        if (!row.empty())
            rows.push_back(row);
    }
    return rows;
}

const char kAddress[] = "#305-1234 Kingsway, Burnaby BC V5H 2B1";
const char kReading[] =
    "Read as an address: KINGSWAY in Burnaby; the unit, the number, the province and the postal code left out";
const char kStreet[] = "KINGSWAY (Burnaby, page 48, E-81,K-89,90)";

}  // namespace

// Enter on an address: the grid keeps its ten blank rows and prints nothing;
// the message says how the line reads and offers its street, and a screen
// reader hears both.
TEST(StandInAddressMessage, SaysHowTheLineReadsAndOffersItsStreets)
{
    PointerOverWindow();
    EXPECT_TRUE(EnterAddress(kAddress).empty());
    EXPECT_EQ(GridRows(), std::vector<std::string>(10, ""));
    ASSERT_TRUE(WaitUntil(MessageShown));
    EXPECT_EQ(ShownLines(), (std::vector<std::string>{"no street name starts with '#305-1234 Kingsway, Burnaby BC V5H "
                                                      "2B1'",
                                                      kReading, kStreet}));
    ASSERT_EQ(Message().AddressLinks().size(), 1u);
    const std::string spoken = Message().SpokenText().utf8_string();
    EXPECT_NE(spoken.find(kReading), std::string::npos) << spoken;
    EXPECT_NE(spoken.find(kStreet), std::string::npos) << spoken;
    // Each part whole inside the message, the message inside the cells.
    const wxRect message = Message().GetScreenRect();
    EXPECT_TRUE(ResultGrid().GetGridWindow()->GetScreenRect().Contains(message));
    for (wxWindow* part : Message().GetChildren())
        EXPECT_TRUE(message.Contains(part->GetScreenRect())) << part->GetLabel();

    // A line that names several streets offers each, at most five.
    EnterAddress("4500 Balfour Ave, Vancouver");
    ASSERT_TRUE(WaitUntil(MessageShown));
    std::vector<std::string> streets;
    for (wxHyperlinkCtrl* link : Message().AddressLinks())
        streets.push_back(link->GetLabel().utf8_string());
    EXPECT_EQ(streets, (std::vector<std::string>{"BALFOUR AVE. E. (Vancouver, page 50, R-12,13,S-14)",
                                                 "BALFOUR AVE. W. (Vancouver, page 55, P-42,43)"}));

    // A plain name that is no address says nothing more than before.
    EnterAddress("obrien");
    ASSERT_TRUE(WaitUntil(MessageShown));
    EXPECT_TRUE(Message().AddressLinks().empty());
}

// A click on a street the reading found searches for it in its community,
// as any search: its row in the grid, its line printed, the results focused.
TEST(StandInAddressMessage, AStreetItFoundIsOneClickOrKeyAway)
{
    PointerOverWindow();
    EnterAddress(kAddress);
    ASSERT_TRUE(WaitUntil(MessageShown));
    ASSERT_EQ(Message().AddressLinks().size(), 1u);
    const std::vector<std::string> clicked = LinesOfChoice("KINGSWAY", [] { ClickOn(*Message().AddressLinks()[0]); });
    EXPECT_EQ(clicked, std::vector<std::string>{"[KINGSWAY] [48] [BU]"});
    EXPECT_EQ(FoundRows(), std::vector<std::string>{"KINGSWAY|48|E-81,K-89,90|Burnaby"});
    EXPECT_EQ(CommunityList().GetCurrentSelection(), kBurnabyItem);
    EXPECT_FALSE(MessageShown());
    EXPECT_EQ(FocusedControl(), &ResultGrid());

    // Enter or Space on it, with a type chosen that the street is not: the
    // reading decides the type too.
    for (const int key : {WXK_RETURN, WXK_SPACE}) {
        SCOPED_TRACE(key == WXK_RETURN ? "Enter" : "Space");
        EnterAddress("1234 Kingsway, Vancouver", tables::TypeIndex("AVENUE") + 1);
        ASSERT_TRUE(WaitUntil(MessageShown));
        ASSERT_EQ(Message().AddressLinks().size(), 1u);
        FocusOn(*Message().AddressLinks()[0]);
        const std::vector<std::string> lines = LinesOfChoice("KINGSWAY", [key] { PressKey(key); });
        EXPECT_EQ(lines, std::vector<std::string>{"[KINGSWAY] [44] [VA]"});
        EXPECT_EQ(TypeList().GetCurrentSelection(), 0);
    }
}

// A line whose community does not hold the street says where it is, and
// offers the name in every community.
TEST(StandInAddressMessage, AStreetTheCommunityDoesNotHoldIsOfferedEverywhere)
{
    PointerOverWindow();
    EnterAddress("1234 Kingsway, Surrey");
    ASSERT_TRUE(WaitUntil(MessageShown));
    EXPECT_EQ(ShownLines(),
              (std::vector<std::string>{"no street name starts with '1234 Kingsway, Surrey'",
                                        "Read as an address: KINGSWAY, not in Surrey but in Burnaby and Vancouver; "
                                        "the number left out",
                                        "KINGSWAY"}));
    ASSERT_EQ(Message().AddressLinks().size(), 1u);
    const std::vector<std::string> lines = LinesOfChoice("KINGSWAY", [] { ClickOn(*Message().AddressLinks()[0]); });
    EXPECT_EQ(lines, (std::vector<std::string>{"[KINGSWAY] [48] [BU]", "[KINGSWAY] [44] [VA]"}));
    EXPECT_EQ(CommunityList().GetCurrentSelection() <= 0, true);
}

// Two streets that cross: the grid keeps its ten blank rows and nothing is
// printed; the message says where they meet, page and square, each street
// a link one click from a search of its own, and a screen reader hears it.
// Two that never meet are named with their pages, each a link too.
TEST(StandInCrossingMessage, SaysWhereTheStreetsMeet)
{
    PointerOverWindow();
    const char kCrossing[] = "Silverbank Hwy & Autumnhaven Ct";
    EXPECT_TRUE(EnterAddress(kCrossing).empty());
    EXPECT_EQ(GridRows(), std::vector<std::string>(10, ""));
    ASSERT_TRUE(WaitUntil(MessageShown));
    const std::vector<std::string> shown = ShownLines();
    const std::vector<std::string> meeting{"Read as an address: where SILVERBANK HWY. meets AUTUMNHAVEN CT.",
                                           "AUTUMNHAVEN CT. (Burnaby, page 39, G-21)",
                                           "SILVERBANK HWY. (Burnaby, page 39, G-21)"};
    ASSERT_GE(shown.size(), meeting.size() + 1);
    EXPECT_EQ(shown.front(), "no street name starts with 'Silverbank Hwy & Autumnhaven Ct'");
    EXPECT_EQ(std::vector<std::string>(shown.end() - 3, shown.end()), meeting);
    ASSERT_EQ(Message().AddressLinks().size(), 2u);
    // The "&" on the screen as typed, not taken for a mnemonic.
    std::string on_screen;
    for (wxWindow* part : Message().GetChildren()) {
        if (auto* text = dynamic_cast<wxStaticText*>(part))
            on_screen += text->GetLabelText().utf8_string() + "\n";
    }
    EXPECT_NE(on_screen.find("'Silverbank Hwy & Autumnhaven Ct'"), std::string::npos) << on_screen;
    const std::string spoken = Message().SpokenText().utf8_string();
    for (const std::string& part : meeting)
        EXPECT_NE(spoken.find(part), std::string::npos) << part << "\n  in: " << spoken;

    const std::vector<std::string> clicked =
        LinesOfChoice("SILVERBANK HWY.", [] { ClickOn(*Message().AddressLinks()[1]); });
    EXPECT_EQ(clicked, std::vector<std::string>{"[SILVERBANK HWY.] [38,39] [BU]"});
    EXPECT_EQ(FoundRows(), std::vector<std::string>{"SILVERBANK HWY.|38,39|C-13,G-21,22|Burnaby"});
    EXPECT_FALSE(MessageShown());

    EXPECT_TRUE(EnterAddress("Kingsway / Abbey Ave, Burnaby").empty());
    ASSERT_TRUE(WaitUntil(MessageShown));
    const std::vector<std::string> never = ShownLines();
    ASSERT_GE(never.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(never.end() - 3, never.end()),
              (std::vector<std::string>{"Read as an address: KINGSWAY (page 48) and ABBEY AVE. (page 28) in Burnaby, "
                                        "which never meet",
                                        "KINGSWAY", "ABBEY AVE."}));
    ASSERT_EQ(Message().AddressLinks().size(), 2u);
    FocusOn(*Message().AddressLinks()[1]);
    const std::vector<std::string> entered = LinesOfChoice("ABBEY AVE.", [] { PressKey(WXK_RETURN); });
    EXPECT_EQ(entered, std::vector<std::string>{"[ABBEY AVE.] [28] [BU]"});

    // A link's "&" on the screen as it stands too.
    EnterAddress("Kingsway at Rhum & Eigg Dr");
    ASSERT_TRUE(WaitUntil(MessageShown));
    ASSERT_EQ(Message().AddressLinks().size(), 2u);
    EXPECT_EQ(Message().AddressLinks()[1]->GetLabelText(), "RHUM & EIGG DR.");
}

// Where a filter hid the name, one link clears it and searches again.
TEST(StandInAddressMessage, AFilterThatHidTheNameHasALinkThatClearsIt)
{
    PointerOverWindow();
    const struct {
        const char* street;
        int type_item;
        int community_item;
        int dir_item;
        const char* link;
        std::size_t rows;
    } cases[] = {
        {"broadway", -1, kBurnabyItem, -1, "Search all communities", 3},
        {"kingsway", tables::TypeIndex("AVENUE") + 1, -1, -1, "Any type", 2},
        {"airport rd", -1, -1, kNorthItem, "Any direction", 1},  // AIRPORT RD. S. only
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        EnterAddress(c.street, c.type_item, c.community_item, c.dir_item);
        ASSERT_TRUE(WaitUntil(MessageShown));
        ASSERT_EQ(Message().FilterLinks().size(), 1u);
        wxHyperlinkCtrl& link = *Message().FilterLinks()[0];
        EXPECT_EQ(link.GetLabel(), c.link);
        const std::vector<std::string> lines = LinesOfChoice(c.street, [&] {
            ClickOn(link);
            WaitUntilOrThrow("the search again", [] { return !MessageShown(); });
        });
        EXPECT_EQ(lines.size(), c.rows);
        EXPECT_EQ(FoundRows().size(), c.rows);
        EXPECT_EQ(TypeList().GetCurrentSelection() <= 0, true);
        EXPECT_EQ(DirList().GetCurrentSelection() <= 0, true);
        EXPECT_EQ(CommunityList().GetCurrentSelection() <= 0, true);
    }
}

// Delete and Backspace on a list set it back to its blank item, any; the
// lists take the names people use for communities.
TEST(StandInAddressLists, DeleteAndBackspaceClearAChoiceAndShortNamesChoose)
{
    PointerOverWindow();
    for (const int key : {WXK_DELETE, WXK_BACK}) {
        SCOPED_TRACE(key == WXK_DELETE ? "Delete" : "Backspace");
        SetCriteria("", tables::TypeIndex("ROAD") + 1, 2, kBurnabyItem);
        for (wxComboBox* list : {&TypeList(), &DirList(), &CommunityList()}) {
            FocusOn(*list);
            PressKey(key);
            EXPECT_TRUE(WaitUntil([&] { return list->GetCurrentSelection() == 0; }, 3000));
            EXPECT_EQ(list->GetValue(), "");
        }
    }

    const struct {
        const char* typed;
        int item;
    } typed[] = {{"poco", kPortCoquitlamItem}, {"north van", kNorthVancouverCity}};
    for (const auto& c : typed) {
        SCOPED_TRACE(c.typed);
        SetCriteria("");
        FocusOn(CommunityList());
        TypeText(c.typed);
        EXPECT_TRUE(WaitUntil([&] { return CommunityList().GetCurrentSelection() == c.item; }, 3000))
            << CommunityList().GetValue().utf8_string();
    }
}

// Web text pasted into the street field is read as the terminal tool reads
// it, through the core's fold: a zero-width space, a Unicode hyphen and
// fullwidth digits are what they look like, never a '?' in the message.
TEST(StandInWebText, PastedIntoTheStreetFieldIsReadAsTheToolReadsIt)
{
    wxTextCtrl& field = StreetField();
    const auto paste_and_enter = [&field](const wxString& text) {
        SetCriteria("");
        FocusOn(field);
        ASSERT_TRUE(wxTheClipboard->Open());
        wxTheClipboard->SetData(new wxTextDataObject(text));
        wxTheClipboard->Close();
        PressKey('v', wxMOD_CONTROL);
        WaitUntilOrThrow("the paste", [&] { return field.GetValue() == text; });
        PressKey(WXK_RETURN);
    };
    const struct {
        const char* what;
        const wchar_t* pasted;
        std::vector<std::string> rows;
    } found[] = {
        {"a zero-width space",
         L"KINGS\u200BWAY",
         {"KINGSWAY|48|E-81,K-89,90|Burnaby", "KINGSWAY|44|E-55,56|Vancouver"}},
        {"the Unicode hyphen", L"BAKER\u2010PRICE", {"BAKER-PRICE CR.|100|Z,A-14,E,F,G-20|Surrey"}},
        {"a soft hyphen and fullwidth letters",
         L"\uFF2B\uFF29NGS\u00ADWAY",
         {"KINGSWAY|48|E-81,K-89,90|Burnaby", "KINGSWAY|44|E-55,56|Vancouver"}},
    };
    for (const auto& c : found) {
        SCOPED_TRACE(c.what);
        paste_and_enter(c.pasted);
        EXPECT_EQ(FoundRows(), c.rows);
        EXPECT_FALSE(MessageShown());
    }

    // An address with them finds nothing as a name; the message says it
    // back as it reads, and reads it as an address.
    paste_and_enter(L"305\u20101234 Kings\u200Bway, Burnaby");
    ASSERT_TRUE(WaitUntil(MessageShown));
    EXPECT_EQ(ShownLines(), (std::vector<std::string>{
                                "no street name starts with '305-1234 Kingsway, Burnaby'",
                                "Read as an address: KINGSWAY in Burnaby; the unit and the number left out", kStreet}));
    paste_and_enter(L"\uFF11\uFF12\uFF13\uFF14 Kingsway, Burnaby");
    ASSERT_TRUE(WaitUntil(MessageShown));
    ASSERT_FALSE(ShownLines().empty());
    EXPECT_EQ(ShownLines().front(), "no street name starts with '1234 Kingsway, Burnaby'");
}
