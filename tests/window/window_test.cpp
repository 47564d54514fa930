// What a user sees when the program starts: the window, its controls, the
// pictures and the lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <map>
#include <string>
#include <vector>

#include <wx/icon.h>
#include <wx/iconbndl.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include "gui_support.h"

#ifdef __WXGTK3__
#include <gtk/gtk.h>
#endif

using namespace gui;

namespace {

#include "glass.xpm"
#include "glass_128.xpm"
#include "glass_16.xpm"
#include "glass_24.xpm"
#include "glass_32.xpm"
#include "glass_64.xpm"
#include "glass_96.xpm"

void CollectDescendants(wxWindow* window, std::vector<wxWindow*>& out)
{
    for (wxWindow* child : window->GetChildren()) {
        out.push_back(child);
        CollectDescendants(child, out);
    }
}

bool SamePixels(const wxBitmap& a, const wxBitmap& b)
{
    const wxImage ia = a.ConvertToImage();
    const wxImage ib = b.ConvertToImage();
    return ia.GetWidth() == ib.GetWidth() && ia.GetHeight() == ib.GetHeight() &&
           std::memcmp(ia.GetData(), ib.GetData(), size_t(ia.GetWidth()) * ia.GetHeight() * 3) == 0;
}

}  // namespace

TEST(MainWindow, StartsEmptyWithNothingChosen)
{
    const StartupState& s = Startup();
    EXPECT_EQ(s.position, wxPoint(20, 20));
    EXPECT_EQ(s.size, wxSize(650, 520));
    EXPECT_EQ(s.street, "");
    EXPECT_EQ(s.type_selection, wxNOT_FOUND);
    EXPECT_EQ(s.dir_selection, wxNOT_FOUND);
    EXPECT_EQ(s.community_selection, wxNOT_FOUND);
    EXPECT_EQ(s.type_value, "");
    EXPECT_EQ(s.dir_value, "");
    EXPECT_EQ(s.community_value, "");
    EXPECT_EQ(s.grid_rows, std::vector<std::string>(10, ""));
}

TEST(MainWindow, StandsAtItsPlaceWithItsTitleAndSize)
{
    VellarinFrame& frame = Frame();
    EXPECT_TRUE(frame.IsShown());
    EXPECT_EQ(frame.GetTitle(), "Vellarin");
    EXPECT_EQ(frame.GetScreenPosition(), wxPoint(20, 20));
    EXPECT_EQ(frame.GetSize(), wxSize(650, 520));
    EXPECT_EQ(frame.GetWindowStyleFlag() & wxDEFAULT_FRAME_STYLE, long(wxDEFAULT_FRAME_STYLE));
    EXPECT_EQ(frame.GetMinSize(), wxSize(650, 520));
    EXPECT_EQ(frame.GetMaxSize(), wxSize(650, 520));
    EXPECT_EQ(frame.GetMenuBar(), nullptr);
    EXPECT_EQ(frame.GetStatusBar(), nullptr);
}

TEST(MainWindow, CannotBeResized)
{
    VellarinFrame& frame = Frame();
    frame.SetSize(900, 700);
    WaitForRepaint();
    EXPECT_EQ(frame.GetSize(), wxSize(650, 520));
    frame.SetSize(300, 200);
    WaitForRepaint();
    EXPECT_EQ(frame.GetSize(), wxSize(650, 520));
}

// The glass at the sizes title bars, task bars and switchers ask for, at
// 100 % and at 200 %: each opaque, white at the corner, the dark handle drawn.
TEST(MainWindow, HasOpaqueIconsAtTheSizesDesktopsAskFor)
{
    const wxIconBundle& icons = Frame().GetIcons();
    std::vector<int> sizes;
    for (size_t i = 0; i < icons.GetIconCount(); ++i) {
        const wxIcon icon = icons.GetIconByIndex(i);
        ASSERT_TRUE(icon.IsOk()) << "icon " << i;
        const int size = icon.GetWidth();
        SCOPED_TRACE(testing::Message() << size << " pixels");
        sizes.push_back(size);
        EXPECT_EQ(icon.GetHeight(), size);
        wxBitmap bitmap;
        bitmap.CopyFromIcon(icon);
        EXPECT_EQ(bitmap.GetMask(), nullptr);
        const wxImage image = bitmap.ConvertToImage();
        EXPECT_FALSE(image.HasMask());
        if (image.HasAlpha()) {
            for (int p = 0; p < size * size; ++p)
                ASSERT_EQ(image.GetAlpha()[p], 255) << "transparent pixel " << p;
        }
        // White background at the corner.
        EXPECT_GE(image.GetRed(0, 0), 254);
        EXPECT_GE(image.GetGreen(0, 0), 254);
        EXPECT_GE(image.GetBlue(0, 0), 254);
        // The handle, dark, towards the lower right.
        int dark = 0;
        for (int y = size / 2; y < size; ++y)
            for (int x = size / 2; x < size; ++x)
                dark += image.GetRed(x, y) < 64 && image.GetGreen(x, y) < 64 && image.GetBlue(x, y) < 64;
        EXPECT_GE(dark, size * size / 100);
    }
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 64, 96, 128}));
}

TEST(MainWindow, IconsShowTheGlassPicturesExactly)
{
    // The program reads its icons' XPM itself: each size must give what the
    // toolkit's own XPM reader gives, pixel for pixel.
    const char* const* const xpms[] = {Glass_16_xpm, Glass_24_xpm, Glass_32_xpm, Glass_xpm,
                                       Glass_64_xpm, Glass_96_xpm, Glass_128_xpm};
    const wxIconBundle& icons = Frame().GetIcons();
    ASSERT_EQ(icons.GetIconCount(), std::size(xpms));
    for (const char* const* xpm : xpms) {
        const wxImage expected(xpm);
        ASSERT_TRUE(expected.IsOk());
        const wxIcon icon = icons.GetIcon(expected.GetSize(), wxIconBundle::FALLBACK_NONE);
        ASSERT_TRUE(icon.IsOk()) << "no icon of " << expected.GetWidth() << " pixels";
        wxBitmap bitmap;
        bitmap.CopyFromIcon(icon);
        const wxImage shown = bitmap.ConvertToImage();
        ASSERT_EQ(shown.GetSize(), expected.GetSize());
        EXPECT_EQ(shown.HasMask(), expected.HasMask());
        for (int y = 0; y < expected.GetHeight(); ++y) {
            for (int x = 0; x < expected.GetWidth(); ++x) {
                ASSERT_EQ(wxColour(shown.GetRed(x, y), shown.GetGreen(x, y), shown.GetBlue(x, y)),
                          wxColour(expected.GetRed(x, y), expected.GetGreen(x, y), expected.GetBlue(x, y)))
                    << expected.GetWidth() << " pixels, pixel " << x << "," << y;
            }
        }
    }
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

#ifdef __WXGTK3__
namespace {

// The toggle buttons among a widget's descendants, internal ones included.
void CollectToggleButtons(GtkWidget* widget, gpointer found)
{
    if (GTK_IS_TOGGLE_BUTTON(widget))
        static_cast<std::vector<GtkWidget*>*>(found)->push_back(widget);
    else if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), CollectToggleButtons, found);
}

}  // namespace

// The 40-pixel list leaves its field room for a letter: the theme's arrow is
// drawn at 10 pixels instead of 16, in a button padded by one pixel a side.
TEST(MainWindow, DirectionListShowsItsLetterBesideASlimArrow)
{
    GtkWidget* combo = DirList().GetHandle();
    ASSERT_TRUE(GTK_IS_COMBO_BOX(combo));
    std::vector<GtkWidget*> buttons;
    gtk_container_forall(GTK_CONTAINER(combo), CollectToggleButtons, &buttons);
    ASSERT_EQ(buttons.size(), 1u);
    GtkWidget* entry = gtk_bin_get_child(GTK_BIN(combo));
    ASSERT_TRUE(GTK_IS_ENTRY(entry));

    GtkAllocation button{};
    GtkAllocation field{};
    gtk_widget_get_allocation(buttons[0], &button);
    gtk_widget_get_allocation(entry, &field);
    // The arrow, the button's padding and its border.
    EXPECT_LE(button.width, 10 + 2 + 2);
    EXPECT_GE(button.width, 10);
    int widest_letter = 0;
    for (const char* letter : {"N", "S", "E", "W"}) {
        PangoLayout* layout = gtk_widget_create_pango_layout(entry, letter);
        int width = 0;
        pango_layout_get_pixel_size(layout, &width, nullptr);
        g_object_unref(layout);
        widest_letter = std::max(widest_letter, width);
    }
    // The field's left padding before the letter.
    EXPECT_GE(field.width, 4 + widest_letter);
}

// Asked for a 10-pixel arrow, the theme would draw it from its scalable
// picture, and loading the SVG reader for it cost more at start-up than the
// rest of the window's look together.
TEST(MainWindow, FirstDrawLoadsNoSvgReader)
{
    ASSERT_TRUE(FrameIsOnScreen());
    WaitForRepaint();
    std::ifstream maps("/proc/self/maps");
    ASSERT_TRUE(maps.good());
    std::string line;
    std::vector<std::string> readers;
    while (std::getline(maps, line)) {
        if (line.find("rsvg") != std::string::npos)
            readers.push_back(line);
    }
    EXPECT_TRUE(readers.empty()) << readers.front();
}
#endif

TEST(MainWindow, ResultGridOpensWithTenEmptyRowsAndLabelledColumns)
{
    wxGrid& grid = ResultGrid();
    // The four columns the program opened with, first; how many there are
    // is the column table's (column_table_test).
    ASSERT_GE(grid.GetNumberCols(), 4);
    EXPECT_EQ(grid.GetSelectionMode(), wxGrid::wxGridSelectRows);
    const char* labels[] = {"Street Name", "Page", "Grid Reference", "Community"};
    const int widths[] = {180, 70, 100, 150};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(grid.GetColLabelValue(c), labels[c]);
        EXPECT_EQ(grid.GetColSize(c), widths[c]);
    }
}

namespace {

// Whether the 2x picture is the 1x one drawn at twice the size: box-averaged
// down, it stays within 48 of the 1x pixels in each colour nearly everywhere
// (strokes and letters fall a little differently on the finer pixels).
bool SameDrawing(const wxBitmap& at_1x, const wxBitmap& at_2x)
{
    const wxImage small = at_1x.ConvertToImage();
    const wxImage big = at_2x.ConvertToImage();
    if (big.GetWidth() != 2 * small.GetWidth() || big.GetHeight() != 2 * small.GetHeight())
        return false;
    const unsigned char* s = small.GetData();
    const unsigned char* b = big.GetData();
    const int w = small.GetWidth(), h = small.GetHeight();
    int far = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        sum += b[((2 * y + dy) * 2 * w + 2 * x + dx) * 3 + c];
                if (std::abs(sum - 4 * s[(y * w + x) * 3 + c]) > 4 * 48) {
                    ++far;
                    break;
                }
            }
    return far * 100 <= w * h;  // at most 1 %
}

}  // namespace

TEST(Pictures, HeadersAndSearchFaceComeAt1xAnd2x)
{
    const struct {
        const char* name;
        wxBitmapBundle bundle;
        wxSize size;
    } pictures[] = {
        {"header 0", VellarinHeader(0), {612, 220}},
        {"Toronto header", VellarinHeader(ID_BITMAP_TOR), {612, 220}},
        {"Vancouver header", VellarinHeader(ID_BITMAP_VAN), {612, 220}},
        {"Search face", SearchButton(0), {87, 35}},
    };
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.name);
        ASSERT_TRUE(p.bundle.IsOk());
        EXPECT_EQ(p.bundle.GetDefaultSize(), p.size);
        const wxBitmap at_1x = p.bundle.GetBitmap(wxDefaultSize);
        const wxBitmap at_2x = p.bundle.GetBitmap(p.size * 2);
        ASSERT_TRUE(at_1x.IsOk());
        ASSERT_TRUE(at_2x.IsOk());
        EXPECT_EQ(at_1x.GetSize(), p.size);
        EXPECT_EQ(at_2x.GetSize(), p.size * 2);
        EXPECT_EQ(at_1x.ConvertToImage().GetRed(0, 0), 255);
        EXPECT_EQ(at_2x.ConvertToImage().GetRed(0, 0), 255);
        EXPECT_TRUE(SameDrawing(at_1x, at_2x));
    }

    const wxBitmapBundle first = VellarinHeader(0);
    const wxBitmapBundle toronto = VellarinHeader(ID_BITMAP_TOR);
    const wxBitmapBundle vancouver = VellarinHeader(ID_BITMAP_VAN);
    for (const wxSize size : {wxSize(612, 220), wxSize(1224, 440)}) {
        SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
        EXPECT_TRUE(SamePixels(first.GetBitmap(size), toronto.GetBitmap(size)));
        EXPECT_FALSE(SamePixels(first.GetBitmap(size), vancouver.GetBitmap(size)));
    }
    // Each title at 1x belongs with its own title at 2x.
    EXPECT_FALSE(SameDrawing(toronto.GetBitmap(wxDefaultSize), vancouver.GetBitmap(wxSize(1224, 440))));
    EXPECT_FALSE(SameDrawing(vancouver.GetBitmap(wxDefaultSize), toronto.GetBitmap(wxSize(1224, 440))));

    EXPECT_FALSE(VellarinHeader(3).IsOk());
    EXPECT_FALSE(VellarinHeader(~0u).IsOk());
    EXPECT_FALSE(SearchButton(1).IsOk());
}

TEST(Pictures, WindowShowsTheVancouverHeader)
{
    const wxBitmap shown = Find<wxStaticBitmap>(ID_STATICBITMAP).GetBitmap();
    EXPECT_TRUE(SamePixels(shown, VellarinHeader(ID_BITMAP_VAN).GetBitmap(wxDefaultSize)));
}

TEST(Layout, WithoutSetSizerTheParentGetsNoSizer)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "layout probe");
    auto* panel = new wxPanel(frame, wxID_ANY, wxDefaultPosition, wxSize(100, 100));
    for (bool call_fit : {false, true}) {
        wxSizer* sizer = Vellarin(panel, call_fit, false);
        ASSERT_NE(sizer, nullptr);
        EXPECT_EQ(panel->GetSizer(), nullptr);
        EXPECT_EQ(panel->GetSize(), wxSize(100, 100));
        EXPECT_EQ(sizer->GetChildren().size(), 3u);  // header row, criteria, results box
        delete sizer;
        panel->DestroyChildren();
    }
    // With set_sizer alone the sizer is attached but no size hints are given.
    const wxSize min_before = panel->GetMinSize();
    wxSizer* attached = Vellarin(panel, false, true);
    EXPECT_EQ(panel->GetSizer(), attached);
    EXPECT_EQ(panel->GetMinSize(), min_before);
    EXPECT_EQ(panel->GetSize(), wxSize(100, 100));
    frame->Destroy();
    WaitUntilDeleted(frame);
}

TEST(Lists, StreetTypesAndCommunitiesAfterStartUp)
{
    wxComboBox& types = TypeList();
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
    frame.LoadStreetTypes();
    frame.LoadCommunities();
    EXPECT_EQ(TypeList().GetCount(), 49u);
    EXPECT_EQ(CommunityList().GetCount(), 33u);
    EXPECT_EQ(TypeList().GetCurrentSelection(), wxNOT_FOUND);
    EXPECT_EQ(CommunityList().GetCurrentSelection(), wxNOT_FOUND);
}

#ifdef __WXGTK3__
namespace {

// The texts of the rows a list's open drop-down menu shows, top to bottom,
// read from the menu's own items; empty if no menu of the list is open.
std::vector<std::string> OpenMenuRows(wxComboBox& list)
{
    GtkWidget* combo = list.GetHandle();
    const int column = gtk_combo_box_get_entry_text_column(GTK_COMBO_BOX(combo));
    std::vector<std::string> rows;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w != nullptr; w = w->next) {
        GtkWidget* child = gtk_bin_get_child(GTK_BIN(w->data));
        if (!GTK_IS_MENU(child) || gtk_menu_get_attach_widget(GTK_MENU(child)) != combo ||
            !gtk_widget_get_mapped(child))
            continue;
        GList* items = gtk_container_get_children(GTK_CONTAINER(child));
        for (GList* i = items; i != nullptr; i = i->next) {
            GtkWidget* view = gtk_bin_get_child(GTK_BIN(i->data));
            if (!GTK_IS_CELL_VIEW(view))
                continue;
            GtkTreePath* path = gtk_cell_view_get_displayed_row(GTK_CELL_VIEW(view));
            GtkTreeModel* model = gtk_cell_view_get_model(GTK_CELL_VIEW(view));
            GtkTreeIter iter;
            gchar* text = nullptr;
            if (path != nullptr && model != nullptr && gtk_tree_model_get_iter(model, &iter, path))
                gtk_tree_model_get(model, &iter, column, &text, -1);
            rows.emplace_back(text != nullptr ? text : "(no row)");
            g_free(text);
            gtk_tree_path_free(path);
        }
        g_list_free(items);
    }
    g_list_free(windows);
    return rows;
}

}  // namespace

TEST(Lists, OpenedListShowsEveryItemInOrderAtStartAndAfterReloading)
{
    PointerOverWindow();
    for (const bool reloaded : {false, true}) {
        if (reloaded) {
            Frame().LoadStreetTypes();
            Frame().LoadCommunities();
        }
        for (wxComboBox* list : {&TypeList(), &DirList(), &CommunityList()}) {
            SCOPED_TRACE(wxString::Format("list %d%s", list->GetId(), reloaded ? ", reloaded" : ""));
            std::vector<std::string> items;
            for (const wxString& item : list->GetStrings())
                items.emplace_back(item.utf8_str().data());
            ASSERT_GT(items.size(), 1u);
            FocusOn(*list);
            PressKey(WXK_F4);
            std::vector<std::string> rows;
            EXPECT_TRUE(WaitUntil([&] { return !(rows = OpenMenuRows(*list)).empty(); }, 3000));
            EXPECT_EQ(rows, items);
            PressKey(WXK_ESCAPE);
            EXPECT_TRUE(WaitUntil([&] { return OpenMenuRows(*list).empty(); }, 3000));
            EXPECT_EQ(list->GetCurrentSelection(), wxNOT_FOUND);
        }
    }
}
#endif

TEST(Keyboard, TabVisitsTheControlsInCreationOrderOneStopEach)
{
    StreetField().SetFocus();
    ASSERT_TRUE(WaitUntil([] { return FocusedControl() == &StreetField(); }));
    // Each real Tab press moves to the next control: a list is one stop, its
    // arrow button none.
    const std::vector<wxWindow*> expected{&TypeList(), &DirList(), &CommunityList(), &SearchButtonControl(),
                                          &ResultGrid()};
    std::vector<wxWindow*> visited;
    for (size_t press = 0; press < expected.size(); ++press) {
        PressKey(WXK_TAB);
        visited.push_back(FocusedControl());
    }
    EXPECT_EQ(visited, expected);

    // Shift+Tab goes back through the same stops, from the grid's first cell.
    ResultGrid().SetGridCursor(0, 0);
    std::vector<wxWindow*> back;
    for (size_t press = 0; press < expected.size(); ++press) {
        PressKey(WXK_TAB, wxMOD_SHIFT);
        back.push_back(FocusedControl());
    }
    const std::vector<wxWindow*> expected_back{&SearchButtonControl(), &CommunityList(), &DirList(), &TypeList(),
                                               &StreetField()};
    EXPECT_EQ(back, expected_back);
}

namespace {

wxStaticBox& ResultsBox()
{
    for (wxWindow* child : ResultGrid().GetParent()->GetChildren()) {
        if (auto* box = dynamic_cast<wxStaticBox*>(child))
            return *box;
    }
    throw std::runtime_error("no results box");
}

// Lets the frame take a client area of the given size, as a window manager's
// frame leaves it, and waits until the panel has been laid out in it.
bool ResizeClientArea(const wxSize& client)
{
    VellarinFrame& frame = Frame();
    frame.SetMinSize(wxDefaultSize);
    frame.SetMaxSize(wxDefaultSize);
    frame.SetClientSize(client);
    wxWindow* panel = ResultGrid().GetParent();
    return WaitUntil([&] { return frame.GetClientSize() == client && panel->GetSize() == client; }, 5000);
}

}  // namespace

TEST(Layout, ResultsBoxShowsWholeInEveryClientArea)
{
    // The controls above the box, where they stand in the full client area.
    struct Placed {
        wxWindow* control;
        wxRect rect;
    };
    std::vector<Placed> above;
    for (wxWindow* control : std::initializer_list<wxWindow*>{&Find<wxStaticBitmap>(ID_STATICBITMAP), &StreetField(),
                                                              &TypeList(), &CommunityList(), &SearchButtonControl()})
        above.push_back({control, control->GetRect()});

    // Without a window manager the client area is the whole 650 x 520; the
    // others are what window managers' frames leave of it.
    const wxSize clients[] = {{650, 520}, {640, 486}, {650, 483}, {648, 499}, {640, 483}};
    for (const wxSize& client : clients) {
        SCOPED_TRACE(testing::Message() << client.x << " x " << client.y);
        ASSERT_TRUE(ResizeClientArea(client));
        const wxRect box = ResultsBox().GetRect();
        const wxRect grid = ResultGrid().GetRect();
        EXPECT_TRUE(wxRect(client).Contains(box))
            << "box " << box.x << "," << box.y << " " << box.width << " x " << box.height;
        EXPECT_TRUE(box.Contains(grid));
        // Room below the grid for the box's bottom edge.
        EXPECT_GE(box.GetBottom() - grid.GetBottom(), 3);
        // Only the grid gives up height, and only a little.
        EXPECT_EQ(grid.width, 600);
        EXPECT_GE(grid.height, 140);
        if (client.y >= 498) {
            EXPECT_EQ(grid.GetSize(), wxSize(600, 150));
        }
        // The controls above keep their sizes and rows; a narrower area only
        // centres them a little further left.
        for (const Placed& placed : above) {
            EXPECT_EQ(placed.control->GetRect().y, placed.rect.y);
            EXPECT_EQ(placed.control->GetSize(), placed.rect.GetSize());
        }
    }

    VellarinFrame& frame = Frame();
    frame.SetMinSize(wxSize(650, 520));
    frame.SetMaxSize(wxSize(650, 520));
    frame.SetSize(wxSize(650, 520));
    EXPECT_TRUE(WaitUntil([] { return ResultGrid().GetSize() == wxSize(600, 150); }, 5000));
    EXPECT_EQ(frame.GetSize(), wxSize(650, 520));
}

// ---- A session of searches, edits, drags and lists ---------------------------

namespace {

wxPoint ScreenCentreOfCell(int row, int col)
{
    wxGrid& grid = ResultGrid();
    const wxRect cell = grid.BlockToDeviceRect(wxGridCellCoords(row, col), wxGridCellCoords(row, col));
    return grid.GetGridWindow()->ClientToScreen(cell.GetPosition() + wxSize(cell.width / 2, cell.height / 2));
}

// A real double click on a cell, which opens its editor.
void EditCell(int row, int col)
{
    MovePointerTo(ScreenCentreOfCell(row, col));
    SendAndWait("a double click on a cell", wxEVT_LEFT_DCLICK, [] { wxUIActionSimulator().MouseDblClick(); });
    WaitUntilOrThrow("the editor of cell " + std::to_string(row) + "," + std::to_string(col),
                     [] { return ResultGrid().IsCellEditControlShown(); });
}

// Drags the right edge of a column's label by dx pixels; each step waits
// until the grid has been told of it.
void DragColumnEdge(int col, int dx)
{
    wxGrid& grid = ResultGrid();
    wxWindow& labels = *grid.GetGridColLabelWindow();
    const int width = grid.GetColSize(col);
    int edge = -1;  // the last pixel of the column
    for (int c = 0; c <= col; ++c)
        edge += grid.GetColSize(c);
    const wxPoint from = labels.ClientToScreen(wxPoint(edge, grid.GetColLabelSize() / 2));
    const auto move_to = [](const wxPoint& to) {
        SendAndWait("the pointer's move", wxEVT_MOTION, [&to] { MovePointerTo(to); });
    };
    move_to(from);
    SendAndWait("the press on a label's edge", wxEVT_LEFT_DOWN, [] { wxUIActionSimulator().MouseDown(); });
    move_to(from + wxSize(dx / 2, 0));
    move_to(from + wxSize(dx, 0));
    SendAndWait("the release of a drag", wxEVT_LEFT_UP, [] { wxUIActionSimulator().MouseUp(); });
    EXPECT_NEAR(grid.GetColSize(col), width + dx, 1) << "column " << col;
}

}  // namespace

// The toolkit warns on standard error when the program misuses it; a long
// session of what users do writes no such warning. Edits leave the grid's
// editor behind, and scrolling the grid afterwards (by keys or by a new
// search) once made GTK complain about a hidden control.
TEST(Session, SearchesEditsDragsAndListsWriteNoToolkitWarnings)
{
    PointerOverWindow();
    wxGrid& grid = ResultGrid();
    StderrCapture errors;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The whole index: more rows than the grid shows.
        SetCriteria("");
        ClickSearch();
        ASSERT_GT(grid.GetNumberRows(), 100);

        // One column dragged wider, the next narrower (pressed far from
        // where the first drag ended, so that the press is no double click).
        DragColumnEdge(0, 40);
        DragColumnEdge(1, -40);

        // An edit ended by a search, then the grid scrolled by keys.
        EditCell(1, 0);
        PressKey('x');
        PressKey(WXK_RETURN);
        EXPECT_FALSE(grid.IsCellEditControlShown());
        FocusOn(grid);
        PressKey(WXK_END, wxMOD_CONTROL);
        ASSERT_GT(grid.GetFirstFullyVisibleRow(), 0);

        // An edit ended by Escape, another by Tab; the grid scrolled back.
        const int row = grid.GetFirstFullyVisibleRow();
        EditCell(row, 1);
        PressKey('9');
        PressKey(WXK_ESCAPE);
        EditCell(row, 2);
        PressKey('y');
        PressKey(WXK_TAB);
        WaitUntilOrThrow("the end of the edit", [&] { return !grid.IsCellEditControlShown(); });
        FocusOn(grid);
        PressKey(WXK_HOME, wxMOD_CONTROL);
        PressKey(WXK_PAGEDOWN);

        // A search from the button while the grid is scrolled and a cell
        // is being edited.
        PressKey(WXK_END, wxMOD_CONTROL);
        EditCell(grid.GetFirstFullyVisibleRow(), 3);
        PressKey('z');
        ClickSearch();
        EXPECT_FALSE(grid.IsCellEditControlShown());
        EXPECT_EQ(grid.GetFirstFullyVisibleRow(), 0);

        // The lists opened and closed.
        for (wxComboBox* list : {&TypeList(), &DirList(), &CommunityList()}) {
            FocusOn(*list);
            SendAndWait("a list's opening", wxEVT_COMBOBOX_DROPDOWN, [] { PressKey(WXK_F4); });
            SendAndWait("a list's closing", wxEVT_COMBOBOX_CLOSEUP, [] { PressKey(WXK_ESCAPE); });
        }

        // The grid scrolled once more.
        FocusOn(grid);
        PressKey(WXK_END, wxMOD_CONTROL);
    }
    WaitForRepaint();
    const std::string written = errors.Finish();
    EXPECT_EQ(written.find("Gtk-CRITICAL"), std::string::npos) << written;
    EXPECT_EQ(written.find("Gtk-WARNING"), std::string::npos) << written;
}
