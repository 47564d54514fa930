// An address in the street field, in the real frame under Xvfb: the
// no-match message says how the line reads and offers the streets it finds,
// each a search of its own with a real click or real keys; a filter that hid
// a name gets a link that clears it; Delete and Backspace set a list back to
// any; the lists take the names people use for communities.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <wx/clipbrd.h>
#include <atk/atk.h>
#include <gtk/gtk.h>
#include <wx/tooltip.h>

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
    for (wxWindow* part : ShownParts())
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
    for (wxWindow* part : ShownParts()) {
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

namespace {

// Pastes `text` into the street field as a person does: the text copied
// by another program, the field's text chosen whole, Ctrl+V.
void PasteIntoStreetField(const std::string& text)
{
    SetCriteria("");
    const ClipboardHolder held(VELLARIN_CLIPBOARD_OWNER, text);
    FocusOn(StreetField());
    PressKey('v', wxMOD_CONTROL);
    WaitUntilOrThrow("the paste", [] { return !StreetField().GetValue().empty(); });
}

// The lines the search of what was pasted printed.
std::vector<std::string> PasteAndEnter(const std::string& text)
{
    PasteIntoStreetField(text);
    StdoutCapture capture;
    PressKey(WXK_RETURN);
    return Lines(capture.Finish());
}

// Tab from the Search button to each link in turn: each takes the focus,
// and is drawn whole, its focus mark too, inside the message's visible area.
void ExpectEachLinkReachedAndShown()
{
    const std::vector<wxHyperlinkCtrl*> links = Message().Links();
    const int room = Message().FromDIP(3);
    FocusOn(SearchButtonControl());
    for (std::size_t i = 0; i < links.size(); ++i) {
        SCOPED_TRACE(links[i]->GetLabel().utf8_string());
        PressKey(WXK_TAB);
        ASSERT_TRUE(WaitUntil([&] { return HasFocus(*links[i]); }, 3000)) << "Tab " << i + 1;
        WaitForRepaint();
        const wxRect shown = Message().GetScreenRect();
        EXPECT_TRUE(shown.Contains(links[i]->GetScreenRect().Inflate(room)))
            << "link at " << links[i]->GetScreenRect().y << ", message " << shown.y << " to " << shown.GetBottom();
    }
}

// The toolkit's tooltip window, when one shows.
GtkWidget* ShownTooltip()
{
    GList* windows = gtk_window_list_toplevels();
    GtkWidget* shown = nullptr;
    for (GList* at = windows; at != nullptr; at = at->next) {
        auto* window = GTK_WINDOW(at->data);
        if (gtk_window_get_type_hint(window) == GDK_WINDOW_TYPE_HINT_TOOLTIP &&
            gtk_widget_get_mapped(GTK_WIDGET(window)))
            shown = GTK_WIDGET(window);
    }
    g_list_free(windows);
    return shown;
}

// A tooltip shows, drawn: more than one colour on the screen where it is.
bool TooltipDrawn()
{
    GtkWidget* tooltip = ShownTooltip();
    if (tooltip == nullptr)
        return false;
    GdkWindow* window = gtk_widget_get_window(tooltip);
    GdkPixbuf* pixels =
        gdk_pixbuf_get_from_window(window, 0, 0, gdk_window_get_width(window), gdk_window_get_height(window));
    if (pixels == nullptr)
        return false;
    const guchar* bytes = gdk_pixbuf_read_pixels(pixels);
    const std::size_t size = gdk_pixbuf_get_byte_length(pixels);
    const bool drawn = std::any_of(bytes, bytes + size, [first = bytes[0]](guchar byte) { return byte != first; });
    g_object_unref(pixels);
    return drawn;
}

}  // namespace

// A reading that finds five streets, under the lines of why the search
// found nothing: more than the cells show. Every link is a Tab away and
// scrolled into view with its mark when it takes the focus; End and Home
// scroll the message.
TEST(StandInMessageReach, EveryStreetOfAReadingIsReachedAndShown)
{
    PointerOverWindow();
    EnterAddress("5 Cedar Ave");
    ASSERT_TRUE(WaitUntil(MessageShown));
    ASSERT_EQ(Message().AddressLinks().size(), 5u);
    ExpectEachLinkReachedAndShown();
    EXPECT_GT(Message().GetViewStart().y, 0) << "the last link lies below the cells: the message scrolled";
    SaveScreenshot("screenshot-message-scrolled");
    PressKey(WXK_HOME);
    EXPECT_TRUE(WaitUntil([] { return Message().GetViewStart().y == 0; }, 3000));
    PressKey(WXK_END);
    EXPECT_TRUE(WaitUntil([] { return Message().GetViewStart().y > 0; }, 3000));
}

// A link wider than the message ends in "…", never cut at the edge; its
// whole text is its tooltip and what a screen reader hears.
TEST(StandInMessageReach, ALongLinkShowsItsWholeTextOnHoverAndToAScreenReader)
{
    PointerOverWindow();
    EnterAddress("33400 Lougheed Hwy, Mission BC");
    ASSERT_TRUE(WaitUntil(MessageShown));
    ASSERT_EQ(Message().AddressLinks().size(), 1u);
    wxHyperlinkCtrl& link = *Message().AddressLinks()[0];
    const wxString whole = "LOUGHEED HWY. (Mission, page 143-145,167-169, B-3,C-4,D-5,E-6,F-7,G-8,H-9)";
    EXPECT_EQ(Message().WholeText(link), whole);
    EXPECT_TRUE(link.GetLabel().EndsWith(L"\u2026")) << link.GetLabel().utf8_string();
    EXPECT_TRUE(whole.StartsWith(link.GetLabel().BeforeLast(L'\u2026')));
    ASSERT_NE(link.GetToolTip(), nullptr);
    EXPECT_EQ(link.GetToolTip()->GetTip(), whole);
    EXPECT_EQ(wxString::FromUTF8(atk_object_get_name(gtk_widget_get_accessible(link.GetHandle()))), whole);
    EXPECT_TRUE(Message().GetScreenRect().Contains(link.GetScreenRect()));
    FocusOn(link);
    if (std::getenv("VELLARIN_SCREENSHOT_DIR") != nullptr) {
        // The picture shows the tooltip too: the pointer rests on the link
        // until the toolkit shows it.
        const wxRect at = link.GetScreenRect();
        MovePointerTo(wxPoint(at.GetX() + at.GetWidth() / 2, at.GetY() + at.GetHeight() / 2));
        EXPECT_TRUE(WaitUntil(TooltipDrawn, 5000));
        SaveScreenshot("screenshot-message-long-link");
    }
    // A link that fits is shown whole, without a tooltip.
    EnterAddress(kAddress);
    ASSERT_TRUE(WaitUntil(MessageShown));
    ASSERT_EQ(Message().AddressLinks().size(), 1u);
    EXPECT_EQ(Message().AddressLinks()[0]->GetLabel(), kStreet);
    EXPECT_EQ(Message().AddressLinks()[0]->GetToolTip(), nullptr);
}

// An address written over three lines, pasted: read as one address; the
// grid keeps its blank rows and nothing is printed.
TEST(StandInPastedLines, AnAddressBlockReadsAsOneAddress)
{
    PointerOverWindow();
    EXPECT_TRUE(PasteAndEnter("Jo Smith\n#305-1234 Kingsway\nBurnaby BC V5H 2B1\n").empty());
    EXPECT_EQ(GridRows(), std::vector<std::string>(10, ""));
    ASSERT_TRUE(WaitUntil(MessageShown));
    EXPECT_EQ(ShownLines(), (std::vector<std::string>{"3 lines read as one address: KINGSWAY in Burnaby; the unit, the "
                                                      "number, the province and the postal code left out",
                                                      kStreet}));
    SaveScreenshot("screenshot-address-block");
}

// Five lines pasted, one street each: each line's reading and its street,
// a line that found nothing with why, then the pages to take; Space on a
// line's street searches for it.
TEST(StandInPastedLines, ARoundIsReadLineByLineWithItsPages)
{
    PointerOverWindow();
    EXPECT_TRUE(PasteAndEnter("12 Inglis Rd, Surrey\r\n1234 Kingsway, Burnaby\r\nHaig Ave/Buchanan St, North "
                              "Vancouver\r\n33400 Lougheed Hwy, Mission BC\r\nKingswyy St, Burnaby\r\n")
                    .empty());
    EXPECT_EQ(GridRows(), std::vector<std::string>(10, ""));
    ASSERT_TRUE(WaitUntil(MessageShown));
    const std::vector<std::string> shown = ShownLines();
    ASSERT_GE(shown.size(), 8u);
    EXPECT_EQ(shown.front(), "5 lines read one by one:");
    EXPECT_EQ(shown[1], "1. 12 Inglis Rd, Surrey: INGLIS RD. in Surrey; the number left out");
    EXPECT_EQ(shown[2], "INGLIS RD. (Surrey, page 126, M-26)");
    EXPECT_EQ(shown.back(), "pages to take: 4 for line 3; 48 for line 2; 126 for line 1; 143 for line 4");
    const std::string spoken = Message().SpokenText().utf8_string();
    EXPECT_NE(spoken.find("5. Kingswyy St, Burnaby: "), std::string::npos) << spoken;
    EXPECT_NE(spoken.find("pages to take: 4 for line 3"), std::string::npos) << spoken;
    ASSERT_GE(Message().AddressLinks().size(), 4u);
    ExpectEachLinkReachedAndShown();
    // The picture with the pages to take, at the end.
    Message().Scroll(0, Message().GetVirtualSize().y);
    SaveScreenshot("screenshot-round");

    FocusOn(*Message().AddressLinks()[1]);
    const std::vector<std::string> chosen = LinesOfChoice("KINGSWAY", [] { PressKey(WXK_SPACE); });
    EXPECT_EQ(chosen, std::vector<std::string>{"[KINGSWAY] [48] [BU]"});
}

// A street written with a slip: the reading offers the nearest names, each
// with its community, page and square, and a community read from a
// misspelling says so.
TEST(StandInAddressMessage, AMisspeltStreetIsOfferedItsNearestName)
{
    PointerOverWindow();
    EnterAddress("1234 Kingswy, Burnaby");
    ASSERT_TRUE(WaitUntil(MessageShown));
    std::vector<std::string> offered;
    for (wxHyperlinkCtrl* link : Message().AddressLinks())
        offered.push_back(Message().WholeText(*link).utf8_string());
    EXPECT_NE(std::find(offered.begin(), offered.end(), kStreet), offered.end());

    EnterAddress("1234 Kingsway, Burnaby");
    EnterAddress("12 Inglis Rd, Richmnd");
    ASSERT_TRUE(WaitUntil(MessageShown));
    // Said once, in the reading's own words.
    std::size_t said = 0;
    for (const std::string& line : ShownLines()) {
        for (std::size_t at = line.find("Richmnd read as Richmond"); at != std::string::npos;
             at = line.find("Richmnd read as Richmond", at + 1))
            ++said;
    }
    EXPECT_EQ(said, 1u);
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
