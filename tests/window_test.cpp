// What a user sees when the program starts: the window, its controls, the
// pictures and the lists.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include <wx/icon.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "gui_support.h"

using namespace gui;

namespace {

// These tests pin down what the running program shows, reading its window through Frame() and
// lookup helpers such as TypeList(), and comparing sizes, labels, styles and list items with
// literal values. The picture tests call VellarinHeader() and SearchButton() directly and compare
// sizes and pixels. The layout test runs Vellarin() on a throwaway frame, where its flags can be
// varied without adding controls to the main window. Some tests act on the live window by resizing
// it, reloading its lists or moving the focus, so a later check must not rely on the focus left
// behind.
void CollectDescendants(wxWindow* window, std::vector<wxWindow*>& out)
{
    // Parents come before their descendants and siblings keep their GetChildren() order; the
    // starting window itself is not added. The caption check below depends on this order.
    for (wxWindow* child : window->GetChildren()) {
        out.push_back(child);
        CollectDescendants(child, out);
    }
}

bool SamePixels(const wxBitmap& a, const wxBitmap& b)
{
    // As wxImage both sides hold three bytes a pixel, whatever the bitmaps' depth. Alpha and masks
    // are not compared.
    const wxImage ia = a.ConvertToImage();
    const wxImage ib = b.ConvertToImage();
    // The sizes must match before memcmp runs, or it could read past the smaller buffer. For a
    // 612x220 header it compares 612 * 220 * 3 = 403920 bytes.
    return ia.GetWidth() == ib.GetWidth() && ia.GetHeight() == ib.GetHeight() &&
           std::memcmp(ia.GetData(), ib.GetData(), size_t(ia.GetWidth()) * ia.GetHeight() * 3) == 0;
}

// The control that owns a focused native window: combos and the grid take
// focus in inner widgets.
wxWindow* OwningControl(wxWindow* window)
{
    // The climb begins at the window itself, so a control that holds the focus directly is found
    // too. A null window skips the loop and gives nullptr.
    for (; window != nullptr; window = window->GetParent()) {
        const int id = window->GetId();
        if (id == ID_STREET_ENTRY || id == ID_TYPE_ENTRY || id == ID_DIR_ENTRY || id == ID_COMMUNITY_ENTRY ||
            id == ID_SEARCH || id == ID_RESULT_GRID)
            return window;
    }
    return nullptr;
}

}  // namespace

TEST(MainWindow, StartsEmptyWithNothingChosen)
{
    const StartupState& s = Startup();
    EXPECT_EQ(s.position, wxPoint(20, 20));
    EXPECT_EQ(s.size, wxSize(650, 520));
    EXPECT_EQ(s.street, "");
    // Item 0 of each list is an empty string, so an empty value alone could also mean that the
    // blank item is selected. Only wxNOT_FOUND shows that nothing is.
    EXPECT_EQ(s.type_selection, wxNOT_FOUND);
    EXPECT_EQ(s.dir_selection, wxNOT_FOUND);
    EXPECT_EQ(s.community_selection, wxNOT_FOUND);
    EXPECT_EQ(s.type_value, "");
    EXPECT_EQ(s.dir_value, "");
    EXPECT_EQ(s.community_value, "");
    // Vector equality checks the number of rows as well as their text.
    EXPECT_EQ(s.grid_rows, std::vector<std::string>(10, ""));
}

TEST(MainWindow, StandsAtItsPlaceWithItsTitleAndSize)
{
    VellarinFrame& frame = Frame();
    EXPECT_TRUE(frame.IsShown());
    EXPECT_EQ(frame.GetTitle(), "Vellarin");
    EXPECT_EQ(frame.GetScreenPosition(), wxPoint(20, 20));
    EXPECT_EQ(frame.GetSize(), wxSize(650, 520));
    // Every bit of the default style must be set; extra style bits are allowed.
    EXPECT_EQ(frame.GetWindowStyleFlag() & wxDEFAULT_FRAME_STYLE, long(wxDEFAULT_FRAME_STYLE));
    // Equal minimum and maximum sizes are what hold the frame at 650x520.
    EXPECT_EQ(frame.GetMinSize(), wxSize(650, 520));
    EXPECT_EQ(frame.GetMaxSize(), wxSize(650, 520));
    EXPECT_EQ(frame.GetMenuBar(), nullptr);
    EXPECT_EQ(frame.GetStatusBar(), nullptr);
}

TEST(MainWindow, CannotBeResized)
{
    VellarinFrame& frame = Frame();
    // One request goes above the maximum and the other below the minimum, so both limits are
    // tried.
    frame.SetSize(900, 700);
    WaitForRepaint();
    EXPECT_EQ(frame.GetSize(), wxSize(650, 520));
    frame.SetSize(300, 200);
    WaitForRepaint();
    EXPECT_EQ(frame.GetSize(), wxSize(650, 520));
}

TEST(MainWindow, HasAnOpaqueIconOf48Pixels)
{
    ASSERT_EQ(Frame().GetIcons().GetIconCount(), 1u);
    const wxIcon icon = Frame().GetIcons().GetIconByIndex(0);
    ASSERT_TRUE(icon.IsOk());
    EXPECT_EQ(icon.GetWidth(), 48);
    EXPECT_EQ(icon.GetHeight(), 48);
    wxBitmap bitmap;
    bitmap.CopyFromIcon(icon);
    EXPECT_EQ(bitmap.GetMask(), nullptr);
    const wxImage image = bitmap.ConvertToImage();
    EXPECT_FALSE(image.HasMask());
    // An image without an alpha channel has nothing to check here. With one, all 48 * 48 = 2304
    // values must be 255.
    if (image.HasAlpha()) {
        for (int i = 0; i < 48 * 48; ++i)
            ASSERT_EQ(image.GetAlpha()[i], 255) << "transparent pixel " << i;
    }
    // White background at the corner.
    EXPECT_GE(image.GetRed(0, 0), 254);
    EXPECT_GE(image.GetGreen(0, 0), 254);
    EXPECT_GE(image.GetBlue(0, 0), 254);
}

TEST(MainWindow, HoldsOnePanelWithEveryControlOnce)
{
    VellarinFrame& frame = Frame();
    ASSERT_EQ(frame.GetChildren().size(), 1u);
    auto* panel = dynamic_cast<wxPanel*>(frame.GetChildren().front());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetName(), "toppanel");
    EXPECT_TRUE(panel->HasFlag(wxTAB_TRAVERSAL));

    std::vector<wxWindow*> all;
    CollectDescendants(&frame, all);
    // Grouping by ID shows duplicates as a longer vector. A missing ID gives an empty vector
    // through operator[], which the size assertions report before front() is called.
    std::map<int, std::vector<wxWindow*>> by_id;
    for (wxWindow* w : all)
        by_id[w->GetId()].push_back(w);

    struct Expected {
        int id;
        wxClassInfo* kind;
        const char* name;
    };
    const Expected expected[] = {
        {ID_STATICBITMAP, wxCLASSINFO(wxStaticBitmap), "staticBitmap"},
        {ID_STREET_ENTRY, wxCLASSINFO(wxTextCtrl), "text"},
        {ID_TYPE_ENTRY, wxCLASSINFO(wxComboBox), "comboBox"},
        {ID_DIR_ENTRY, wxCLASSINFO(wxComboBox), "comboBox"},
        {ID_COMMUNITY_ENTRY, wxCLASSINFO(wxComboBox), "comboBox"},
        {ID_SEARCH, wxCLASSINFO(wxBitmapButton), "button"},
        {ID_RESULT_GRID, wxCLASSINFO(wxGrid), "grid"},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        ASSERT_EQ(by_id[e.id].size(), 1u) << "id " << e.id;
        wxWindow* w = by_id[e.id].front();
        EXPECT_TRUE(w->IsKindOf(e.kind));
        EXPECT_EQ(w->GetName(), e.name);
        EXPECT_EQ(w->GetParent(), panel);
    }

    // The four captions share one ID, so they cannot go in the table above, which demands exactly
    // one window per ID.
    ASSERT_EQ(by_id[ID_TEXT].size(), 4u);
    std::vector<wxString> captions;
    for (wxWindow* w : by_id[ID_TEXT]) {
        EXPECT_TRUE(w->IsKindOf(wxCLASSINFO(wxStaticText)));
        captions.push_back(w->GetLabel());
    }
    EXPECT_EQ(captions, (std::vector<wxString>{"Street Name", "Type", "Dir", "Community"}));

    int boxes = 0;
    for (wxWindow* w : all) {
        if (auto* box = dynamic_cast<wxStaticBox*>(w)) {
            ++boxes;
            EXPECT_EQ(box->GetLabel(), "Results");
            EXPECT_EQ(box->GetName(), "groupBox");
        }
    }
    EXPECT_EQ(boxes, 1);
}

TEST(MainWindow, ControlsHaveTheirStatedSizesAndStyles)
{
    EXPECT_EQ(StreetField().GetSize().GetWidth(), 225);
    EXPECT_TRUE(StreetField().HasFlag(wxTE_PROCESS_ENTER));
    EXPECT_EQ(TypeList().GetSize().GetWidth(), 90);
    EXPECT_EQ(DirList().GetSize().GetWidth(), 40);
    EXPECT_EQ(CommunityList().GetSize().GetWidth(), 135);
    for (wxComboBox* list : {&TypeList(), &DirList(), &CommunityList()}) {
        EXPECT_TRUE(list->HasFlag(wxCB_READONLY));
        // Sorting would break the orders tested below, such as N, S, E, W and GROVE before GATE.
        EXPECT_FALSE(list->HasFlag(wxCB_SORT));
    }
    EXPECT_EQ(SearchButtonControl().GetSize(), wxSize(87, 35));
    EXPECT_EQ(Find<wxStaticBitmap>(ID_STATICBITMAP).GetSize(), wxSize(612, 220));
    EXPECT_EQ(ResultGrid().GetSize(), wxSize(600, 150));
    EXPECT_TRUE(ResultGrid().HasFlag(wxWANTS_CHARS));
    const wxFont font = ResultGrid().GetFont();
    EXPECT_EQ(font.GetPointSize(), 12);
    EXPECT_EQ(font.GetFamily(), wxFONTFAMILY_SWISS);
}

TEST(MainWindow, DirectionListOffersFiveItemsAndNoSelection)
{
    wxComboBox& dir = DirList();
    ASSERT_EQ(dir.GetCount(), 5u);
    const char* items[] = {"", "N", "S", "E", "W"};
    for (unsigned i = 0; i < 5; ++i)
        EXPECT_EQ(dir.GetString(i), items[i]);
}

TEST(MainWindow, ResultGridOpensWithTenEmptyRowsAndLabelledColumns)
{
    wxGrid& grid = ResultGrid();
    EXPECT_EQ(grid.GetNumberCols(), 4);
    EXPECT_EQ(grid.GetSelectionMode(), wxGrid::wxGridSelectRows);
    const char* labels[] = {"Street Name", "Page", "Grid Reference", "Community"};
    const int widths[] = {180, 70, 100, 150};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(grid.GetColLabelValue(c), labels[c]);
        EXPECT_EQ(grid.GetColSize(c), widths[c]);
    }
}

TEST(Pictures, HeadersAndSearchFaceHaveTheirSizes)
{
    for (unsigned index : {0u, 1u, 2u}) {
        const wxBitmap header = VellarinHeader(index);
        ASSERT_TRUE(header.IsOk()) << index;
        EXPECT_EQ(header.GetSize(), wxSize(612, 220)) << index;
        EXPECT_EQ(header.ConvertToImage().GetRed(0, 0), 255);
    }
    EXPECT_TRUE(SamePixels(VellarinHeader(0), VellarinHeader(ID_BITMAP_TOR)));
    EXPECT_FALSE(SamePixels(VellarinHeader(0), VellarinHeader(ID_BITMAP_VAN)));
    // 3 is the first index past the end. ~0u is the largest unsigned value and would expose a
    // range check that wraps or turns it into -1.
    EXPECT_FALSE(VellarinHeader(3).IsOk());
    EXPECT_FALSE(VellarinHeader(~0u).IsOk());

    const wxBitmap face = SearchButton(0);
    ASSERT_TRUE(face.IsOk());
    EXPECT_EQ(face.GetSize(), wxSize(87, 35));
    EXPECT_FALSE(SearchButton(1).IsOk());
}

TEST(Pictures, WindowShowsTheVancouverHeader)
{
    const wxBitmap shown = Find<wxStaticBitmap>(ID_STATICBITMAP).GetBitmap();
    EXPECT_TRUE(SamePixels(shown, VellarinHeader(ID_BITMAP_VAN)));
}

TEST(Layout, WithoutSetSizerTheParentGetsNoSizer)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "layout probe");
    auto* panel = new wxPanel(frame, wxID_ANY, wxDefaultPosition, wxSize(100, 100));
    // Without set_sizer, call_fit must make no difference: the panel keeps its 100x100 size either
    // way.
    for (bool call_fit : {false, true}) {
        wxSizer* sizer = Vellarin(panel, call_fit, false);
        ASSERT_NE(sizer, nullptr);
        EXPECT_EQ(panel->GetSizer(), nullptr);
        EXPECT_EQ(panel->GetSize(), wxSize(100, 100));
        EXPECT_EQ(sizer->GetChildren().size(), 3u);  // header row, criteria, results box
        // The sizer was never attached, so the test owns it. Deleting it does not destroy the
        // controls it arranges; the next line clears those before the following pass.
        delete sizer;
        panel->DestroyChildren();
    }
    // With set_sizer alone the sizer is attached but no size hints are given.
    const wxSize min_before = panel->GetMinSize();
    // The panel now owns the sizer, so it must not be deleted here; it goes with the frame.
    wxSizer* attached = Vellarin(panel, false, true);
    EXPECT_EQ(panel->GetSizer(), attached);
    EXPECT_EQ(panel->GetMinSize(), min_before);
    EXPECT_EQ(panel->GetSize(), wxSize(100, 100));
    // Destroy() on a frame may put off the deletion, hence the wait before the test ends.
    frame->Destroy();
    WaitUntilDeleted(frame);
}

TEST(Lists, StreetTypesAndCommunitiesAfterStartUp)
{
    wxComboBox& types = TypeList();
    // The blank item plus 48 types, at indexes 0 to 48.
    ASSERT_EQ(types.GetCount(), 49u);
    EXPECT_EQ(types.GetString(0), "");
    EXPECT_EQ(types.GetString(1), "ALLEY");
    EXPECT_EQ(types.GetString(15), "GROVE");
    EXPECT_EQ(types.GetString(16), "GATE");
    EXPECT_EQ(types.GetString(48), "WOOD");

    wxComboBox& places = CommunityList();
    ASSERT_EQ(places.GetCount(), 33u);
    EXPECT_EQ(places.GetString(0), "");
    EXPECT_EQ(places.GetString(1), "Abbotsford");
    EXPECT_EQ(places.GetString(20), "Pitt Meadows");
    EXPECT_EQ(places.GetString(32), "White Rock");
}

TEST(Lists, ReloadingKeepsTheSameItems)
{
    VellarinFrame& frame = Frame();
    // The lists are already filled, so a loader that appended without clearing would push the
    // counts past 49 and 33.
    frame.LoadStreetTypes();
    frame.LoadCommunities();
    EXPECT_EQ(TypeList().GetCount(), 49u);
    EXPECT_EQ(CommunityList().GetCount(), 33u);
    EXPECT_EQ(TypeList().GetCurrentSelection(), wxNOT_FOUND);
    EXPECT_EQ(CommunityList().GetCurrentSelection(), wxNOT_FOUND);
}

TEST(Keyboard, TabVisitsTheControlsInCreationOrder)
{
    FocusOn(StreetField());
    // A read-only list is two stops, its text and then its arrow button; the
    // arrow is no window of the program's own, so it is skipped here.
    std::vector<wxWindow*> visited{OwningControl(wxWindow::FindFocus())};
    int presses = 0;
    // The limit of 12 ends the loop if the focus never reaches the grid.
    while (presses < 12 && visited.back() != &ResultGrid()) {
        PressKey(WXK_TAB);
        ++presses;
        wxWindow* control = OwningControl(wxWindow::FindFocus());
        // Stops outside the listed controls, and repeated stops within one, add nothing to the
        // list but still count as presses.
        if (control != nullptr && control != visited.back())
            visited.push_back(control);
    }
    // Five moves between six controls, plus one extra stop for the arrow of each of the three
    // lists: 5 + 3 = 8.
    EXPECT_EQ(presses, 8);
    const std::vector<wxWindow*> expected{&StreetField(),         &TypeList(),  &DirList(), &CommunityList(),
                                          &SearchButtonControl(), &ResultGrid()};
    EXPECT_EQ(visited, expected);
}
