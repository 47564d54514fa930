// The Windows program's window at the screen's scale, inside the process: run
// under Wine in an X server, once for each scale the Wine prefix is set to
// (its LogPixels: 96, 144, 192 DPI). Checks that the window and every fixed
// size in it are their device-independent sizes at that scale, that the
// pictures the native controls hold are made from the picture drawn for the
// scale (the 2x one past 100 %), and that a move to a screen of another
// scale lays the window out again as it was.
//
// VELLARIN_SOURCE_DIR names the source folder (a Windows path), whose res/
// holds the committed pictures.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/evtloop.h>
#include <wx/grid.h>
#include <wx/hyperlink.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/combobox.h>

// After the toolkit's headers, which bring in the system's in their order.
#include <windows.h>

#include "Vellarin.h"
#include "Vellarin_wdr.h"
#include "no_match_message.h"
#include "gui_wait.h"
#include "result_columns.h"
#include "street_count.h"

namespace {

using gui::WaitUntil;

// Waits until the events queued before this call have been handled.
void WaitForQueuedEvents() { gui::WaitForQueuedEvents(*wxTheApp); }

VellarinFrame& Frame() { return *dynamic_cast<VellarinFrame*>(wxTheApp->GetTopWindow()); }

template <class Control>
Control& Find(int id)
{
    auto* control = dynamic_cast<Control*>(Frame().FindWindow(id));
    if (control == nullptr)
        throw std::runtime_error("no control with ID " + std::to_string(id));
    return *control;
}

wxWindow& Panel() { return *Find<wxStaticBitmap>(ID_STATICBITMAP).GetParent(); }

int Dpi() { return Frame().GetDPI().y; }

// A size in device-independent pixels at the window's scale.
wxSize Dip(int width, int height) { return Frame().FromDIP(wxSize(width, height)); }

// ---- Pixels ------------------------------------------------------------------

wxImage FromDib(const std::vector<RGBQUAD>& pixels, int width, int height)
{
    wxImage image(width, height, false);
    unsigned char* out = image.GetData();
    for (const RGBQUAD& pixel : pixels) {
        *out++ = pixel.rgbRed;
        *out++ = pixel.rgbGreen;
        *out++ = pixel.rgbBlue;
    }
    return image;
}

BITMAPINFO TopDown32(int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// The picture a native static control shows, as the control holds it.
wxImage HeldByStatic(wxWindow& control)
{
    auto bitmap = reinterpret_cast<HBITMAP>(SendMessageW(control.GetHWND(), STM_GETIMAGE, IMAGE_BITMAP, 0));
    BITMAP size{};
    if (bitmap == nullptr || GetObjectW(bitmap, sizeof size, &size) == 0)
        return wxImage();
    std::vector<RGBQUAD> pixels(std::size_t(size.bmWidth) * size.bmHeight);
    BITMAPINFO info = TopDown32(size.bmWidth, size.bmHeight);
    HDC screen = GetDC(nullptr);
    const int rows = GetDIBits(screen, bitmap, 0, UINT(size.bmHeight), pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return rows == size.bmHeight ? FromDib(pixels, size.bmWidth, size.bmHeight) : wxImage();
}

// The picture a bitmap button draws (the toolkit draws a button that shows
// only a picture itself), for the scale it is at.
wxImage HeldByButton(wxBitmapButton& button) { return button.GetBitmapLabel().ConvertToImage(); }

wxImage Committed(const std::string& name)
{
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNM) == nullptr)
        wxImage::AddHandler(new wxPNMHandler);
    const char* source = std::getenv("VELLARIN_SOURCE_DIR");
    const wxString file = wxString(source != nullptr ? source : ".") + "\\res\\" + name;
    wxImage image;
    if (!image.LoadFile(file, wxBITMAP_TYPE_PNM))
        throw std::runtime_error("cannot read " + file.ToStdString());
    return image;
}

// A committed picture brought to a size the smooth way (box averages down,
// bicubic up), as any careful scaler would.
wxImage At(const wxImage& picture, const wxSize& size)
{
    return picture.GetSize() == size ? picture : picture.Scale(size.x, size.y, wxIMAGE_QUALITY_HIGH);
}

// The mean difference of two pictures of one size, per channel, 0 to 255.
double MeanDifference(const wxImage& a, const wxImage& b)
{
    const std::size_t bytes = std::size_t(a.GetWidth()) * a.GetHeight() * 3;
    double sum = 0;
    for (std::size_t i = 0; i < bytes; ++i)
        sum += std::abs(int(a.GetData()[i]) - int(b.GetData()[i]));
    return sum / double(bytes);
}

// ---- The layout, as a list of what can be compared ----------------------------

std::vector<std::string> Layout()
{
    std::vector<std::string> lines;
    auto size = [](const wxSize& s) { return std::to_string(s.x) + "x" + std::to_string(s.y); };
    VellarinFrame& frame = Frame();
    lines.push_back("frame " + size(frame.GetSize()) + " min " + size(frame.GetMinSize()) + " max " +
                    size(frame.GetMaxSize()) + " client " + size(frame.GetClientSize()));
    const wxPoint origin = frame.ClientToScreen(wxPoint(0, 0));
    std::function<void(wxWindow&)> walk = [&](wxWindow& window) {
        for (wxWindow* child : window.GetChildren()) {
            const wxRect r = child->GetScreenRect();
            const wxString line = wxString(child->GetClassInfo()->GetClassName()) +
                                  wxString::Format(" %d at %d,%d ", child->GetId(), r.x - origin.x, r.y - origin.y);
            lines.push_back(line.ToStdString() + size(r.GetSize()) + " min " + size(child->GetMinSize()));
            walk(*child);
        }
    };
    walk(frame);
    wxGrid& grid = Find<wxGrid>(ID_RESULT_GRID);
    std::string columns = "columns";
    for (int col = 0; col < grid.GetNumberCols(); ++col)
        columns += " " + std::to_string(grid.GetColSize(col));
    lines.push_back(columns + " rows " + std::to_string(grid.GetDefaultRowSize()) + " labels " +
                    std::to_string(grid.GetColLabelSize()) + "," + std::to_string(grid.GetRowLabelSize()));
    lines.push_back("corner " + grid.GetCornerLabelValue().ToStdString());
    return lines;
}

// Whether b's rectangle lies within a's client area, both on the screen.
bool InsideClientArea(wxWindow& outer, wxWindow& inner)
{
    const wxRect area(outer.ClientToScreen(wxPoint(0, 0)), outer.GetClientSize());
    return area.Contains(inner.GetScreenRect());
}

}  // namespace

TEST(Scale, WindowIsItsSizeAtTheScreensScale)
{
    VellarinFrame& frame = Frame();
    const wxSize size = Dip(650, 520);
    EXPECT_EQ(frame.GetSize(), size);
    EXPECT_EQ(frame.GetMinSize(), size);
    EXPECT_EQ(frame.GetMaxSize(), size);
    // The panel fills the client area; the non-client frame is the system's.
    EXPECT_EQ(Panel().GetSize(), frame.GetClientSize());
    std::printf("   at %d DPI: window %d x %d, client area %d x %d\n", Dpi(), size.x, size.y, frame.GetClientSize().x,
                frame.GetClientSize().y);
}

TEST(Scale, EveryControlIsInsideTheWindowAtItsSize)
{
    wxWindow& panel = Panel();
    for (wxWindow* child : panel.GetChildren()) {
        SCOPED_TRACE(child->GetClassInfo()->GetClassName() + wxString::Format(" %d", child->GetId()));
        EXPECT_TRUE(InsideClientArea(panel, *child));
        // Nothing is cut: a caption shows its whole text, a field or list a
        // whole line of it.
        const wxSize best = child->GetBestSize();
        if (dynamic_cast<wxStaticText*>(child) != nullptr) {
            EXPECT_GE(child->GetSize().x, best.x);
            EXPECT_GE(child->GetSize().y, best.y);
        }
        if (dynamic_cast<wxTextCtrl*>(child) != nullptr || dynamic_cast<wxComboBox*>(child) != nullptr) {
            EXPECT_GE(child->GetSize().y, best.y);
        }
    }
    const struct {
        int id;
        wxSize dips;  // -1: the control's own
    } fixed[] = {{ID_STATICBITMAP, {612, 220}}, {ID_STREET_ENTRY, {225, -1}},    {ID_TYPE_ENTRY, {90, -1}},
                 {ID_DIR_ENTRY, {40, -1}},      {ID_COMMUNITY_ENTRY, {135, -1}}, {ID_SEARCH, {87, 35}},
                 {ID_RESULT_GRID, {600, 150}}};
    for (const auto& f : fixed) {
        SCOPED_TRACE(f.id);
        const wxSize size = Frame().FindWindow(f.id)->GetSize();
        const wxSize want = Dip(f.dips.x, f.dips.y);
        EXPECT_EQ(size.x, want.x);
        if (want.y > 0) {
            EXPECT_EQ(size.y, want.y);
        }
    }
}

TEST(Scale, GridColumnsAndRowsScaleWithItsFont)
{
    wxGrid& grid = Find<wxGrid>(ID_RESULT_GRID);
    ASSERT_EQ(grid.GetNumberCols(), kResultColumnCount);
    for (int col = 0; col < kResultColumnCount; ++col)
        EXPECT_EQ(grid.GetColSize(col), Frame().FromDIP(kResultColumns[col].window_width)) << col;
    int text_height = 0;
    const wxFont cell_font = grid.GetDefaultCellFont();
    grid.GetGridWindow()->GetTextExtent("Ag", nullptr, &text_height, nullptr, nullptr, &cell_font);
    EXPECT_GE(grid.GetDefaultRowSize(), text_height);
    EXPECT_EQ(grid.GetColLabelSize(), Frame().FromDIP(32));
    // As many whole rows show at any scale as at 100 %.
    const int shown = grid.GetGridWindow()->GetClientSize().y / grid.GetDefaultRowSize();
    EXPECT_GE(shown, 6);
    std::string columns;
    for (int col = 0; col < kResultColumnCount; ++col)
        columns += " " + std::to_string(grid.GetColSize(col));
    std::printf("   at %d DPI: rows %d pixels high, %d whole rows show; columns%s\n", Dpi(), grid.GetDefaultRowSize(),
                shown, columns.c_str());
}

TEST(Scale, PicturesAreMadeFromTheOnesDrawnForTheScale)
{
    const struct {
        const char* what;
        std::function<wxImage()> held;
        const char* picture;
    } pictures[] = {
        {"banner", [] { return HeldByStatic(Find<wxStaticBitmap>(ID_STATICBITMAP)); }, "header_vancouver"},
        {"Search face", [] { return HeldByButton(Find<wxBitmapButton>(ID_SEARCH)); }, "search_button"},
    };
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.what);
        const wxImage held = p.held();
        ASSERT_TRUE(held.IsOk());
        const wxImage one = Committed(std::string(p.picture) + ".ppm");
        const wxImage two = Committed(std::string(p.picture) + "_2x.ppm");
        EXPECT_EQ(held.GetSize(), Frame().FromDIP(one.GetSize()));
        ASSERT_EQ(held.GetSize(), Frame().FromDIP(one.GetSize()));
        const double from_1x = MeanDifference(held, At(one, held.GetSize()));
        const double from_2x = MeanDifference(held, At(two, held.GetSize()));
        std::printf("   %s at %d DPI: %d x %d, mean difference %.2f from the 1x picture, %.2f from the 2x one\n",
                    p.what, Dpi(), held.GetWidth(), held.GetHeight(), from_1x, from_2x);
        if (Dpi() <= 96) {
            EXPECT_EQ(from_1x, 0.0);  // the 1x pixels as they are
        } else {
            // The 2x pixels: as they are at 200 %, brought down between.
            EXPECT_LT(from_2x, 0.5);
            EXPECT_GT(from_1x, 4 * from_2x + 1);
            if (Dpi() == 192) {
                EXPECT_EQ(from_2x, 0.0);
            }
        }
    }
}

// The count of streets a search found, in the grid's corner above the row
// numbers: each of its lines fits the corner in the labels' font, inside its
// border, at the screen's scale. The whole index's count, the longest, is
// the one tried.
TEST(Scale, StreetCountFitsTheGridCorner)
{
    wxGrid& grid = Find<wxGrid>(ID_RESULT_GRID);
    EXPECT_EQ(grid.GetCornerLabelValue(), "");
    Find<wxTextCtrl>(ID_STREET_ENTRY).ChangeValue(wxEmptyString);
    wxCommandEvent click(wxEVT_BUTTON, ID_SEARCH);
    Frame().ProcessWindowEvent(click);
    wxString shown = grid.GetCornerLabelValue();
    shown.Replace("\n", " ");
    EXPECT_EQ(shown, StreetCountText(grid.GetNumberRows()));
    const wxFont font = grid.GetLabelFont();
    wxWindow& corner = *grid.GetGridCornerLabelWindow();
    int height = 0;
    for (const wxString& line : wxSplit(grid.GetCornerLabelValue(), '\n', '\0')) {
        int width = 0;
        int line_height = 0;
        corner.GetTextExtent(line, &width, &line_height, nullptr, nullptr, &font);
        EXPECT_LE(width, grid.GetRowLabelSize() - Frame().FromDIP(4)) << line;
        height += line_height;
    }
    EXPECT_LE(height, grid.GetColLabelSize() - Frame().FromDIP(2));
    std::printf("   at %d DPI: the corner, %d x %d, shows the count in %d pixels of height\n", Dpi(),
                grid.GetRowLabelSize(), grid.GetColLabelSize(), height);
}

TEST(Scale, MovingToAScreenOfAnotherScaleLaysTheWindowOutAgain)
{
    // The toolkit scales what it knows of by the ratio of the two scales and
    // then tells the window; here it is told the window came from each of
    // these screens to the one it is on, the sizes it holds being right for
    // this one, so anything only scaled shows.
    const std::vector<std::string> before = Layout();
    const wxSize here = Frame().GetDPI();
    for (int from : {96, 120, 144, 168, 192}) {
        if (from == here.y)
            continue;
        SCOPED_TRACE(testing::Message() << "from " << from << " DPI");
        Frame().MSWUpdateOnDPIChange(wxSize(from, from), here);
        WaitForQueuedEvents();
        const std::vector<std::string> after = Layout();
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i)
            EXPECT_EQ(after[i], before[i]);
    }
    const wxImage banner = HeldByStatic(Find<wxStaticBitmap>(ID_STATICBITMAP));
    EXPECT_EQ(banner.GetSize(), Dip(612, 220));
}

// A search that finds nothing at this scale: the message lies inside the
// grid's visible cells, every line and name of it whole, and the next
// search takes it away. What a reader hears of it is asked from outside
// (windows_program_test.sh).
TEST(Scale, NoMatchMessageLiesWholeInsideTheEmptyCells)
{
    auto search = [](const char* street) {
        Find<wxTextCtrl>(ID_STREET_ENTRY).ChangeValue(street);
        wxCommandEvent click(wxEVT_BUTTON, ID_SEARCH);
        click.SetEventObject(&Find<wxBitmapButton>(ID_SEARCH));
        Find<wxBitmapButton>(ID_SEARCH).ProcessWindowEvent(click);
        WaitForQueuedEvents();
    };
    NoMatchMessage* message = nullptr;
    for (wxWindow* child : Panel().GetChildren()) {
        if (auto* found = dynamic_cast<NoMatchMessage*>(child))
            message = found;
    }
    ASSERT_NE(message, nullptr);
    search("obrien");
    ASSERT_TRUE(WaitUntil([message] { return message->IsShownOnScreen(); }));
    wxWindow& cells = *Find<wxGrid>(ID_RESULT_GRID).GetGridWindow();
    const wxRect area(cells.ClientToScreen(wxPoint(0, 0)), cells.GetClientSize());
    EXPECT_TRUE(area.Contains(message->GetScreenRect()));
    EXPECT_EQ(message->NameLinks().size(), 5u);
    // Its parts are made once and reused: those this message shows. A line
    // is as large as the toolkit asks; a link as tall as its text, without
    // the padding of a button, and its text whole.
    for (wxWindow* part : message->GetChildren()) {
        if (!part->IsShown())
            continue;
        SCOPED_TRACE(part->GetLabel().ToStdString());
        EXPECT_TRUE(message->GetScreenRect().Contains(part->GetScreenRect()));
        const wxSize whole = dynamic_cast<wxHyperlinkCtrl*>(part) != nullptr ? part->GetTextExtent(part->GetLabel())
                                                                             : part->GetBestSize();
        EXPECT_GE(part->GetSize().x, whole.x);
        EXPECT_GE(part->GetSize().y, whole.y);
    }
    std::printf("   at %d DPI: the message at %d,%d, %d x %d, in cells %d x %d\n", Dpi(),
                message->GetScreenRect().x - area.x, message->GetScreenRect().y - area.y, message->GetSize().x,
                message->GetSize().y, area.width, area.height);
    search("HIGH");
    EXPECT_FALSE(message->IsShown());
}

// A failed toolkit assertion fails the test that ran into it, instead of
// opening a message box that waits for a click nobody makes.
void FailOnAssertion(const wxString& file, int line, const wxString& function, const wxString& condition,
                     const wxString& message)
{
    ADD_FAILURE() << "toolkit assertion " << condition << " in " << function << " (" << file << ":" << line
                  << "): " << message;
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    wxSetAssertHandler(FailOnAssertion);
    wxApp::SetInstance(new VellarinApp());
    int wx_argc = 1;
    char* wx_argv[] = {argv[0], nullptr};
    if (!wxEntryStart(wx_argc, wx_argv)) {
        std::fprintf(stderr, "cannot start the toolkit\n");
        return 2;
    }
    int result = 2;
    {
        wxEventLoop loop;
        wxEventLoopActivator activate(&loop);
        if (wxTheApp->CallOnInit() && WaitUntil([] {
                return wxTheApp->GetTopWindow() != nullptr && wxTheApp->GetTopWindow()->IsShownOnScreen();
            })) {
            WaitForQueuedEvents();
            result = RUN_ALL_TESTS();
        } else {
            std::fprintf(stderr, "the window did not appear\n");
        }
        if (wxWindow* frame = wxTheApp->GetTopWindow()) {
            frame->Destroy();
            WaitUntil([frame] { return wxTopLevelWindows.Find(frame) == nullptr; });
        }
        wxTheApp->OnExit();
    }
    wxEntryCleanup();
    return result;
}
