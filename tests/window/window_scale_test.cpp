// What the window shows at the desktop's scale (GDK_SCALE, 1 or 2, set by
// the test's command): the banner and the Search face read back from the X
// server are the committed pictures drawn for that scale, pixel for pixel,
// and the window manager is offered the icon at every size.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include <wx/image.h>
#include <wx/statbmp.h>

#include "gui_support.h"

using namespace gui;

namespace {

// RGB pixels, three bytes each, row by row.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

// The scale the test was started for; the window must be drawn at it.
int ExpectedScale()
{
    const char* scale = std::getenv("GDK_SCALE");
    return scale != nullptr && *scale != '\0' ? std::atoi(scale) : 1;
}

Pixels FromImage(const wxImage& image)
{
    Pixels p;
    p.width = image.GetWidth();
    p.height = image.GetHeight();
    p.rgb.assign(image.GetData(), image.GetData() + std::size_t(p.width) * p.height * 3);
    return p;
}

// A committed picture of res/, as the build embeds it.
Pixels ReadPicture(const std::string& name)
{
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNM) == nullptr)
        wxImage::AddHandler(new wxPNMHandler);
    const std::string file = std::string(VELLARIN_SOURCE_DIR) + "/res/" + name;
    wxImage image;
    if (!image.LoadFile(file, wxBITMAP_TYPE_PNM))
        throw std::runtime_error("cannot read " + file);
    return FromImage(image);
}

wxImage ToImage(const Pixels& p)
{
    wxImage image(p.width, p.height, false);
    std::copy(p.rgb.begin(), p.rgb.end(), image.GetData());
    return image;
}

GdkWindow* FrameGdkWindow() { return gtk_widget_get_window(Frame().GetHandle()); }

// Where bits sit in a pixel for one colour: the mask's lowest set bit.
unsigned long Channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    return ((pixel & mask) >> shift) * 255 / (mask >> shift);
}

// The pixels the X server holds for a rectangle of the frame's window, in
// the screen's own pixels. Empty when the server refuses (the rectangle is
// not all on the screen).
Pixels CaptureFrame(const wxRect& area)
{
    GdkWindow* window = FrameGdkWindow();
    GdkDisplay* display = gdk_window_get_display(window);
    gdk_display_sync(display);
    gdk_x11_display_error_trap_push(display);
    XImage* image = XGetImage(GDK_WINDOW_XDISPLAY(window), GDK_WINDOW_XID(window), area.x, area.y, unsigned(area.width),
                              unsigned(area.height), AllPlanes, ZPixmap);
    gdk_x11_display_error_trap_pop_ignored(display);
    Pixels p;
    if (image == nullptr)
        return p;
    p.width = area.width;
    p.height = area.height;
    p.rgb.reserve(std::size_t(p.width) * p.height * 3);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            p.rgb.push_back(static_cast<unsigned char>(Channel(pixel, image->red_mask)));
            p.rgb.push_back(static_cast<unsigned char>(Channel(pixel, image->green_mask)));
            p.rgb.push_back(static_cast<unsigned char>(Channel(pixel, image->blue_mask)));
        }
    XDestroyImage(image);
    return p;
}

// Where a control is drawn in the frame's window, in the screen's pixels.
wxRect ScreenPixelsOf(wxWindow& control, int scale)
{
    const wxPoint at = control.GetScreenPosition() - Frame().GetScreenPosition();
    const wxSize size = control.GetSize();
    return wxRect(at.x * scale, at.y * scale, size.x * scale, size.y * scale);
}

// How many pixels differ, and where the first one is.
struct Difference {
    long count = 0;
    std::string first;
};

Difference Compare(const Pixels& shown, const Pixels& expected)
{
    Difference d;
    if (shown.width != expected.width || shown.height != expected.height) {
        d.count = -1;
        d.first = "sizes differ: " + std::to_string(shown.width) + " x " + std::to_string(shown.height) + " shown, " +
                  std::to_string(expected.width) + " x " + std::to_string(expected.height) + " expected";
        return d;
    }
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            const std::size_t at = (std::size_t(y) * shown.width + x) * 3;
            if (std::equal(&shown.rgb[at], &shown.rgb[at] + 3, &expected.rgb[at]))
                continue;
            if (d.count++ == 0) {
                char text[96];
                std::snprintf(text, sizeof text, "at %d,%d: shown %02x%02x%02x, expected %02x%02x%02x", x, y,
                              shown.rgb[at], shown.rgb[at + 1], shown.rgb[at + 2], expected.rgb[at],
                              expected.rgb[at + 1], expected.rgb[at + 2]);
                d.first = text;
            }
        }
    return d;
}

// Moves the pointer off the window, so no control is drawn hovered.
void PointerOffTheWindow()
{
    GdkWindow* window = FrameGdkWindow();
    Display* x = GDK_WINDOW_XDISPLAY(window);
    Screen* screen = DefaultScreenOfDisplay(x);
    XWarpPointer(x, None, RootWindowOfScreen(screen), 0, 0, 0, 0, WidthOfScreen(screen) - 1,
                 HeightOfScreen(screen) - 1);
    XSync(x, False);
    WaitForXRoundTrip();
    WaitForRepaint();
}

// Where text is drawn in the pixels: the box around every pixel dark in all
// three colours (label text is black, the labels' borders and backgrounds
// far lighter). Empty when there is none.
wxRect InkBox(const Pixels& p)
{
    constexpr int kDark = 96;
    wxRect box;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const unsigned char* rgb = &p.rgb[(std::size_t(y) * p.width + x) * 3];
            if (rgb[0] < kDark && rgb[1] < kDark && rgb[2] < kDark)
                box = box.IsEmpty() ? wxRect(x, y, 1, 1) : box.Union(wxRect(x, y, 1, 1));
        }
    return box;
}

std::string RectText(const wxRect& r)
{
    return std::to_string(r.width) + " x " + std::to_string(r.height) + " at " + std::to_string(r.x) + "," +
           std::to_string(r.y);
}

}  // namespace

TEST(Scale, WindowIsDrawnAtTheDesktopsScale)
{
    const int scale = ExpectedScale();
    ASSERT_TRUE(scale == 1 || scale == 2) << "GDK_SCALE=" << std::getenv("GDK_SCALE");
    EXPECT_EQ(Frame().GetContentScaleFactor(), scale);
    EXPECT_EQ(gdk_window_get_scale_factor(FrameGdkWindow()), scale);
    // The same layout, in the screen's pixels twice the size at scale 2.
    EXPECT_EQ(Frame().GetSize(), wxSize(650, 520));
    GdkWindow* window = FrameGdkWindow();
    XWindowAttributes attributes;
    ASSERT_NE(XGetWindowAttributes(GDK_WINDOW_XDISPLAY(window), GDK_WINDOW_XID(window), &attributes), 0);
    EXPECT_EQ(attributes.width, 650 * scale);
    EXPECT_EQ(attributes.height, 520 * scale);
    // All of it on the screen, or the X server cannot give its pixels back.
    EXPECT_LE(attributes.x + attributes.width, WidthOfScreen(attributes.screen)) << "the screen is too narrow";
    EXPECT_LE(attributes.y + attributes.height, HeightOfScreen(attributes.screen)) << "the screen is too low";
}

// The banner and the Search face on the screen are exactly the pictures drawn
// for the scale: res/NAME.ppm at 1x, res/NAME_2x.ppm at 2x.
TEST(Scale, BannerAndSearchFaceShowThePicturesDrawnForTheScale)
{
    const int scale = ExpectedScale();
    const std::string suffix = scale == 2 ? "_2x" : "";
    struct Shown {
        const char* what;
        wxWindow* control;
        std::string picture;
    };
    const Shown shown[] = {
        {"banner", &Find<wxStaticBitmap>(ID_STATICBITMAP), "header_vancouver" + suffix + ".ppm"},
        {"Search face", &SearchButtonControl(), "search_button" + suffix + ".ppm"},
    };
    PointerOffTheWindow();
    for (const Shown& s : shown) {
        SCOPED_TRACE(s.what);
        const Pixels expected = ReadPicture(s.picture);
        const wxRect area = ScreenPixelsOf(*s.control, scale);
        ASSERT_EQ(area.GetSize(), wxSize(expected.width, expected.height));
        Difference last;
        const bool same = WaitUntil([&] {
            last = Compare(CaptureFrame(area), expected);
            return last.count == 0;
        });
        EXPECT_TRUE(same) << last.count << " pixels differ from res/" << s.picture << ", the first " << last.first;
    }
}

// What the test above tells apart at 2x: the 2x pictures are not the 1x
// ones stretched, the way a toolkit stretches them, so a screen that shows
// the 2x pixels shows no stretched 1x picture.
TEST(Scale, PicturesAt2xAreNotThe1xOnesStretched)
{
    for (const char* name : {"header_vancouver", "header_toronto", "search_button"}) {
        SCOPED_TRACE(name);
        const Pixels at_1x = ReadPicture(std::string(name) + ".ppm");
        const Pixels at_2x = ReadPicture(std::string(name) + "_2x.ppm");
        for (const wxImageResizeQuality quality :
             {wxIMAGE_QUALITY_NEAREST, wxIMAGE_QUALITY_BILINEAR, wxIMAGE_QUALITY_BICUBIC}) {
            const Pixels stretched = FromImage(ToImage(at_1x).Scale(at_2x.width, at_2x.height, quality));
            const Difference d = Compare(stretched, at_2x);
            // Most of a picture is flat colour, which stretches unchanged;
            // the edges of every letter and line differ.
            EXPECT_GT(d.count, long(at_2x.width) * at_2x.height / 50) << "quality " << int(quality);
        }
    }
}

// The window manager gets the glass at every size of the bundle, each
// pixel as the program holds it, opaque (_NET_WM_ICON: width, height, then
// ARGB pixels, for each size).
TEST(Scale, WindowManagerIsOfferedEveryIconSize)
{
    GdkWindow* window = FrameGdkWindow();
    Display* x = GDK_WINDOW_XDISPLAY(window);
    const Atom net_wm_icon = XInternAtom(x, "_NET_WM_ICON", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    ASSERT_EQ(XGetWindowProperty(x, GDK_WINDOW_XID(window), net_wm_icon, 0, 1L << 24, False, XA_CARDINAL, &type,
                                 &format, &count, &left, &data),
              Success);
    ASSERT_NE(data, nullptr) << "no _NET_WM_ICON on the window";
    // Format 32 comes as longs, whatever their size.
    const std::vector<unsigned long> values(reinterpret_cast<unsigned long*>(data),
                                            reinterpret_cast<unsigned long*>(data) + count);
    XFree(data);

    const wxIconBundle icons = VellarinIcons();
    std::vector<int> sizes;
    for (std::size_t at = 0; at + 2 <= values.size();) {
        const int width = int(values[at]), height = int(values[at + 1]);
        at += 2;
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        ASSERT_EQ(width, height);
        ASSERT_LE(at + std::size_t(width) * height, values.size());
        sizes.push_back(width);
        const wxIcon held = icons.GetIcon(wxSize(width, height), wxIconBundle::FALLBACK_NONE);
        ASSERT_TRUE(held.IsOk());
        wxBitmap bitmap;
        bitmap.CopyFromIcon(held);
        const wxImage image = bitmap.ConvertToImage();
        long differing = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const unsigned long argb = values[at + std::size_t(y) * width + x];
                const unsigned long want = 0xff000000ul | static_cast<unsigned long>(image.GetRed(x, y)) << 16 |
                                           static_cast<unsigned long>(image.GetGreen(x, y)) << 8 | image.GetBlue(x, y);
                differing += (argb & 0xffffffffu) != want;
            }
        EXPECT_EQ(differing, 0);
        at += std::size_t(width) * height;
    }
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 64, 96, 128}));
}

// The count of streets a search found, in the grid's corner above the row
// numbers, on the screen at the desktop's scale: nothing before a search,
// then the count drawn whole inside the corner's border, its letters as tall
// as the column labels' (whose capitals are 7 pixels or more at 100 %).
TEST(Scale, StreetCountIsDrawnWholeInTheGridCorner)
{
    const int scale = ExpectedScale();
    wxGrid& grid = ResultGrid();
    wxWindow& corner = *grid.GetGridCornerLabelWindow();
    PointerOffTheWindow();
    const wxRect corner_area = ScreenPixelsOf(corner, scale);
    EXPECT_TRUE(InkBox(CaptureFrame(corner_area)).IsEmpty()) << "text in the corner before a search";
    // The first column's label, "Street Name", in the same font.
    wxRect label_area = ScreenPixelsOf(*grid.GetGridColLabelWindow(), scale);
    label_area.width = grid.GetColSize(0) * scale;
    wxRect label_ink;
    ASSERT_TRUE(WaitUntil([&] { return !(label_ink = InkBox(CaptureFrame(label_area))).IsEmpty(); }));
    EXPECT_GE(label_ink.height, 7 * scale) << RectText(label_ink);

    // Inside the one-pixel border and a pixel of air, at the screen's scale.
    const wxRect inside(2 * scale, 2 * scale, corner_area.width - 4 * scale, corner_area.height - 4 * scale);
    const struct {
        const char* typed;
        int lines;
    } searches[] = {{"high", 1}, {"", 2}};
    for (const auto& search : searches) {
        SCOPED_TRACE(search.typed);
        PointerOverWindow();
        {
            StdoutCapture lines;
            SearchByKeys(search.typed);
        }
        ASSERT_EQ(int(wxSplit(grid.GetCornerLabelValue(), '\n', '\0').size()), search.lines)
            << grid.GetCornerLabelValue();
        PointerOffTheWindow();
        wxRect ink;
        ASSERT_TRUE(WaitUntil([&] { return !(ink = InkBox(CaptureFrame(corner_area))).IsEmpty(); }))
            << "no count drawn in the corner";
        EXPECT_TRUE(inside.Contains(ink))
            << "the count's text " << RectText(ink) << ", the corner " << RectText(inside);
        EXPECT_GE(ink.height, search.lines * label_ink.height - scale) << RectText(ink);
        wxString shown = grid.GetCornerLabelValue();
        shown.Replace("\n", " / ");
        std::printf("   at scale %d the corner's %d x %d pixels show '%s' in %s\n", scale, corner_area.width,
                    corner_area.height, static_cast<const char*>(shown.utf8_str()), RectText(ink).c_str());
    }
}
