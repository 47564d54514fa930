#include "Vellarin_wdr.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include <wx/bmpbuttn.h>
#include <wx/combobox.h>
#include <wx/grid.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "street_rules.h"

namespace {

constexpr int kHeaderWidth = 612;
constexpr int kHeaderHeight = 220;
constexpr int kSearchWidth = 87;
constexpr int kSearchHeight = 35;

// The image borrows the static pixels (no copy, never freed); the bitmap
// returned keeps a copy of its own.
wxBitmap BitmapFromRgb(int width, int height, const unsigned char* rgb)
{
    wxImage image;
    image.Create(width, height, const_cast<unsigned char*>(rgb), true);
    return wxBitmap(image, -1);
}

// A picture's 1x pixels and its 2x ones (twice the width and height), each
// made into a bitmap only when the toolkit first asks for it: a screen at
// 100 % never pays for the 2x one, four times the size. Other sizes are
// scaled from the next larger picture, or from the 2x one past it, and kept,
// as a bundle of ready bitmaps does.
class LazyPictureBundle : public wxBitmapBundleImpl {
public:
    LazyPictureBundle(int width, int height, const unsigned char* rgb_1x, const unsigned char* rgb_2x)
        : m_size(width, height), m_rgb{rgb_1x, rgb_2x}
    {
    }

    wxSize GetDefaultSize() const override { return m_size; }
    wxSize GetPreferredBitmapSizeAtScale(double scale) const override { return DoGetPreferredSize(scale); }

    wxBitmap GetBitmap(const wxSize& size) override
    {
        if (size.y == m_size.y)
            return Picture(0);
        if (size.y == 2 * m_size.y)
            return Picture(1);
        for (const wxBitmap& scaled : m_scaled) {
            if (scaled.GetHeight() == size.y)
                return scaled;
        }
        wxBitmap scaled = Picture(size.y < m_size.y ? 0 : 1);
        wxBitmap::Rescale(scaled, size);
        m_scaled.push_back(scaled);
        return scaled;
    }

protected:
    double GetNextAvailableScale(size_t& i) const override { return i < 2 ? static_cast<double>(++i) : 0; }

private:
    // Index 0 is the 1x picture, 1 the 2x one.
    const wxBitmap& Picture(int index)
    {
        wxBitmap& picture = m_pictures[index];
        const int scale = index + 1;
        if (!picture.IsOk())
            picture = BitmapFromRgb(scale * m_size.x, scale * m_size.y, m_rgb[index]);
        return picture;
    }

    wxSize m_size;
    const unsigned char* m_rgb[2];
    wxBitmap m_pictures[2];
    std::vector<wxBitmap> m_scaled;
};

wxBitmapBundle BundleFromRgb(int width, int height, const unsigned char* rgb_1x, const unsigned char* rgb_2x)
{
    return wxBitmapBundle::FromImpl(new LazyPictureBundle(width, height, rgb_1x, rgb_2x));
}

#include "glass.xpm"
#include "glass_128.xpm"
#include "glass_16.xpm"
#include "glass_24.xpm"
#include "glass_32.xpm"
#include "glass_64.xpm"
#include "glass_96.xpm"

// "c #RRGGBB" after a colour line's pixel characters, blanks before and
// between: the colour, or false for any other form.
bool ReadXpmColour(const char* text, std::array<unsigned char, 3>& rgb)
{
    auto blanks = [&text] {
        const char* start = text;
        while (*text == ' ' || *text == '\t')
            ++text;
        return text != start;
    };
    auto hex = [](char digit) {
        if (digit >= '0' && digit <= '9')
            return digit - '0';
        if (digit >= 'A' && digit <= 'F')
            return digit - 'A' + 10;
        if (digit >= 'a' && digit <= 'f')
            return digit - 'a' + 10;
        return -1;
    };
    if (!blanks() || *text++ != 'c' || !blanks() || *text++ != '#')
        return false;
    for (unsigned char& channel : rgb) {
        const int high = hex(text[0]);
        const int low = high < 0 ? -1 : hex(text[1]);
        if (low < 0)
            return false;
        channel = static_cast<unsigned char>(high * 16 + low);
        text += 2;
    }
    return *text == '\0';
}

// The window icon from an XPM whose colours are all "c #RRGGBB" and whose
// pixels take two characters each, as the program's own icon: read directly
// into an image, it costs a fraction of what the toolkit's general reader
// (colour names, transparency, any width of pixel) takes over its hundreds of
// colours. Any other XPM goes to that reader.
wxIcon IconFromXpm(const char* const* xpm)
{
    int width = 0;
    int height = 0;
    int colours = 0;
    int chars = 0;
    if (std::sscanf(xpm[0], "%d %d %d %d", &width, &height, &colours, &chars) != 4 || chars != 2 || width <= 0 ||
        height <= 0 || colours <= 0)
        return wxIcon(xpm);
    // A pixel's two characters, each printable ASCII, index the colours;
    // -1 for any other character.
    constexpr int kFirst = ' ';
    constexpr int kSpan = '~' - ' ' + 1;
    auto key = [](const char* pixel) {
        const int a = static_cast<unsigned char>(pixel[0]) - kFirst;
        const int b = static_cast<unsigned char>(pixel[1]) - kFirst;
        return a >= 0 && a < kSpan && b >= 0 && b < kSpan ? a * kSpan + b : -1;
    };
    std::vector<std::array<unsigned char, 3>> rgb(kSpan * kSpan);
    std::vector<bool> known(kSpan * kSpan);
    for (int c = 0; c < colours; ++c) {
        const char* line = xpm[1 + c];
        const int colour = line[0] != '\0' ? key(line) : -1;
        if (colour < 0 || !ReadXpmColour(line + 2, rgb[colour]))
            return wxIcon(xpm);
        known[colour] = true;
    }
    wxImage image(width, height, false);
    unsigned char* out = image.GetData();
    for (int y = 0; y < height; ++y) {
        const char* row = xpm[1 + colours + y];
        if (std::strlen(row) != static_cast<std::size_t>(width) * 2)
            return wxIcon(xpm);
        for (int x = 0; x < width; ++x, out += 3) {
            const int pixel = key(row + 2 * x);
            if (pixel < 0 || !known[pixel])
                return wxIcon(xpm);
            std::memcpy(out, rgb[pixel].data(), 3);
        }
    }
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(image));
    return icon;
}

wxStaticText* AddCaption(wxWindow* parent, wxSizer* sizer, const wxString& text)
{
    auto* caption = new wxStaticText(parent, ID_TEXT, text, wxDefaultPosition, wxDefaultSize, 0, wxStaticTextNameStr);
    sizer->Add(caption, 0, wxALIGN_CENTER, 0);
    return caption;
}

wxComboBox* AddList(wxWindow* parent, wxSizer* sizer, int id, int width, const wxArrayString& items)
{
    auto* list =
        new wxComboBox(parent, id, wxEmptyString, wxDefaultPosition, wxSize(width, -1), items,
                       wxCB_DROPDOWN | wxCB_READONLY | wxTE_PROCESS_ENTER, wxDefaultValidator, wxComboBoxNameStr);
    // Given items and an empty value, GTK preselects the blank item; the lists
    // start with nothing chosen.
    list->SetSelection(wxNOT_FOUND);
    sizer->Add(list, 0, wxALIGN_CENTER | wxALL, 5);
    return list;
}

}  // namespace

wxSizer* Vellarin(wxWindow* parent, bool call_fit, bool set_sizer)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* header_row = new wxBoxSizer(wxHORIZONTAL);

    auto* header = new wxStaticBitmap(parent, ID_STATICBITMAP, VellarinHeader(0), wxDefaultPosition,
                                      wxSize(kHeaderWidth, kHeaderHeight), 0, wxStaticBitmapNameStr);
    header_row->Add(header, 0, wxALIGN_CENTER | wxALL, 5);
    top->Add(header_row, 0, wxALIGN_CENTER | wxALL, 5);

    auto* criteria = new wxFlexGridSizer(5, 0, 0);

    AddCaption(parent, criteria, wxGetTranslation("Street Name"));
    AddCaption(parent, criteria, wxGetTranslation("Type"));
    AddCaption(parent, criteria, wxGetTranslation("Dir"));
    AddCaption(parent, criteria, wxGetTranslation("Community"));
    criteria->Add(20, 2, 0, wxALIGN_CENTER, 0);

    auto* street = new wxTextCtrl(parent, ID_STREET_ENTRY, wxEmptyString, wxDefaultPosition, wxSize(225, -1),
                                  wxTE_PROCESS_ENTER, wxDefaultValidator, wxTextCtrlNameStr);
    criteria->Add(street, 0, wxALIGN_CENTER | wxALL, 5);

    AddList(parent, criteria, ID_TYPE_ENTRY, 90, wxArrayString());
    wxArrayString directions;
    directions.Add(wxEmptyString);  // no direction; not translated
    for (const char letter : kDirectionLetters)
        directions.Add(wxGetTranslation(wxString(letter)));
    AddList(parent, criteria, ID_DIR_ENTRY, 40, directions);
    AddList(parent, criteria, ID_COMMUNITY_ENTRY, 135, wxArrayString());

    auto* search =
        new wxBitmapButton(parent, ID_SEARCH, SearchButton(0), wxDefaultPosition, wxSize(kSearchWidth, kSearchHeight),
                           wxBU_AUTODRAW, wxDefaultValidator, wxButtonNameStr);
    criteria->Add(search, 0, wxALIGN_CENTER | wxLEFT | wxRIGHT | wxBOTTOM, 5);

    top->Add(criteria, 0, wxALIGN_CENTER | wxALL, 5);

    auto* results_box = new wxStaticBox(parent, wxID_ANY, wxGetTranslation("Results"), wxDefaultPosition, wxDefaultSize,
                                        0, wxStaticBoxNameStr);
    auto* results = new wxStaticBoxSizer(results_box, wxVERTICAL);

    auto* grid = new wxGrid(parent, ID_RESULT_GRID, wxDefaultPosition, wxSize(600, 150), wxWANTS_CHARS, wxGridNameStr);
    grid->CreateGrid(10, 4, wxGrid::wxGridSelectRows);
    grid->SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxEmptyString,
                         wxFONTENCODING_DEFAULT));
    results->Add(grid, 0, wxALIGN_CENTER, 0);

    top->Add(results, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);

    if (set_sizer) {
        parent->SetSizer(top);
        if (call_fit)
            top->SetSizeHints(parent);
    }
    return top;
}

wxBitmapBundle VellarinHeader(unsigned index)
{
    if (index == 0 || index == ID_BITMAP_TOR) {
        static const unsigned char toronto[] = {
#include "header_toronto.inc"
        };
        static const unsigned char toronto_2x[] = {
#include "header_toronto_2x.inc"
        };
        static_assert(sizeof toronto == kHeaderWidth * kHeaderHeight * 3, "header picture size");
        static_assert(sizeof toronto_2x == sizeof toronto * 4, "2x header picture size");
        return BundleFromRgb(kHeaderWidth, kHeaderHeight, toronto, toronto_2x);
    }
    if (index == ID_BITMAP_VAN) {
        static const unsigned char vancouver[] = {
#include "header_vancouver.inc"
        };
        static const unsigned char vancouver_2x[] = {
#include "header_vancouver_2x.inc"
        };
        static_assert(sizeof vancouver == kHeaderWidth * kHeaderHeight * 3, "header picture size");
        static_assert(sizeof vancouver_2x == sizeof vancouver * 4, "2x header picture size");
        return BundleFromRgb(kHeaderWidth, kHeaderHeight, vancouver, vancouver_2x);
    }
    return wxBitmapBundle();
}

wxBitmapBundle SearchButton(unsigned index)
{
    if (index == 0) {
        static const unsigned char face[] = {
#include "search_button.inc"
        };
        static const unsigned char face_2x[] = {
#include "search_button_2x.inc"
        };
        static_assert(sizeof face == kSearchWidth * kSearchHeight * 3, "search face size");
        static_assert(sizeof face_2x == sizeof face * 4, "2x search face size");
        return BundleFromRgb(kSearchWidth, kSearchHeight, face, face_2x);
    }
    return wxBitmapBundle();
}

wxIconBundle VellarinIcons()
{
    wxIconBundle icons;
    for (const char* const* xpm :
         {Glass_16_xpm, Glass_24_xpm, Glass_32_xpm, Glass_xpm, Glass_64_xpm, Glass_96_xpm, Glass_128_xpm})
        icons.AddIcon(IconFromXpm(xpm));
    return icons;
}
