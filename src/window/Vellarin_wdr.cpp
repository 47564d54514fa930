#include "Vellarin_wdr.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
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

#include "result_columns.h"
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
// 100 % never pays for the 2x one, four times the size. A screen of another
// scale (125 %, 150 %) gets the picture at exactly its scale, the size the
// layout gives it there, made from the next larger pixels (the 2x ones past
// 100 %) and kept, as a bundle of ready bitmaps does.
class LazyPictureBundle : public wxBitmapBundleImpl {
public:
    LazyPictureBundle(int width, int height, const unsigned char* rgb_1x, const unsigned char* rgb_2x)
        : size_(width, height), rgb_{rgb_1x, rgb_2x}
    {
    }

    wxSize GetDefaultSize() const override { return size_; }
    wxSize GetPreferredBitmapSizeAtScale(double scale) const override
    {
        return wxSize(wxRound(size_.x * scale), wxRound(size_.y * scale));
    }

    wxBitmap GetBitmap(const wxSize& size) override
    {
        if (size.y == size_.y)
            return Picture(0);
        if (size.y == 2 * size_.y)
            return Picture(1);
        for (const wxBitmap& scaled : scaled_) {
            if (scaled.GetSize() == size)
                return scaled;
        }
        // Smoothly: box averages going down, bicubic going up.
        const int source = size.y < size_.y ? 0 : 1;
        const int scale = source + 1;
        wxImage pixels;
        pixels.Create(scale * size_.x, scale * size_.y, const_cast<unsigned char*>(rgb_[source]), true);
        wxBitmap scaled(pixels.Scale(size.x, size.y, wxIMAGE_QUALITY_HIGH), -1);
        scaled_.push_back(scaled);
        return scaled;
    }

protected:
    double GetNextAvailableScale(size_t& i) const override { return i < 2 ? static_cast<double>(++i) : 0; }

private:
    // Index 0 is the 1x picture, 1 the 2x one.
    const wxBitmap& Picture(int index)
    {
        wxBitmap& picture = pictures_[index];
        const int scale = index + 1;
        if (!picture.IsOk())
            picture = BitmapFromRgb(scale * size_.x, scale * size_.y, rgb_[index]);
        return picture;
    }

    wxSize size_;
    const unsigned char* rgb_[2];
    wxBitmap pictures_[2];
    std::vector<wxBitmap> scaled_;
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

// The layout's sizes and borders are device-independent pixels (those of a
// screen at 100 %). Each control and sizer item gets them converted for the
// screen its panel is on, and the panel keeps them: on a screen of another
// scale they are converted again from what the layout asked for, rather than
// scaled, with rounding at every move, from what the last screen made of them.
class DipLayout : public wxClientData {
public:
    DipLayout(wxWindow& parent, bool fits) : parent_(parent), fits_(fits) {}

    // A size for a control's constructor; -1 keeps the toolkit's own.
    wxSize Size(const wxSize& dips) const { return parent_.FromDIP(dips); }

    // Adds a control whose size the layout fixes (wxDefaultSize: its own).
    void Add(wxSizer& sizer, wxWindow* control, int flag, int border, const wxSize& dips = wxDefaultSize)
    {
        items_.push_back({sizer.Add(control, 0, flag, parent_.FromDIP(border)), dips, border});
    }
    void Add(wxSizer& sizer, wxSizer* inner, int flag, int border)
    {
        items_.push_back({sizer.Add(inner, 0, flag, parent_.FromDIP(border)), wxDefaultSize, border});
    }
    void AddSpacer(wxSizer& sizer, const wxSize& dips, int flag)
    {
        const wxSize size = Size(dips);
        items_.push_back({sizer.Add(size.x, size.y, 0, flag, 0), dips, 0});
    }

    // Converts every size and border again for the screen the panel is on
    // now, and gives the panel its minimum size again if the layout gave it.
    void Apply() const
    {
        for (const Item& item : items_) {
            item.sizer_item->SetBorder(parent_.FromDIP(item.border));
            if (item.dips == wxDefaultSize)
                continue;
            const wxSize size = Size(item.dips);
            if (wxWindow* control = item.sizer_item->GetWindow()) {
                // A -1 height leaves the control's own, worked out afresh
                // for its font at this scale.
                control->SetMinSize(size);
                control->InvalidateBestSize();
            } else if (item.sizer_item->IsSpacer()) {
                item.sizer_item->AssignSpacer(size);
            }
        }
        if (fits_ && parent_.GetSizer() != nullptr)
            parent_.SetMinClientSize(parent_.GetSizer()->ComputeFittingClientSize(&parent_));
    }

private:
    struct Item {
        wxSizerItem* sizer_item;
        wxSize dips;
        int border;
    };
    wxWindow& parent_;
    bool fits_;  // the panel's minimum size is the layout's
    std::vector<Item> items_;
};

constexpr int kGap = 5;      // around the header, the criteria and each field
constexpr int kBoxGap = 10;  // beside and below the results box
const wxSize kSpacerSize(20, 2);
const wxSize kStreetSize(225, -1);
const wxSize kGridSize(600, 150);

void AddCaption(wxWindow* parent, DipLayout& layout, wxSizer& sizer, const wxString& text)
{
    auto* caption = new wxStaticText(parent, ID_TEXT, text, wxDefaultPosition, wxDefaultSize, 0, wxStaticTextNameStr);
    layout.Add(sizer, caption, wxALIGN_CENTER, 0);
}

void AddList(wxWindow* parent, DipLayout& layout, wxSizer& sizer, int id, int width, const wxArrayString& items)
{
    const wxSize dips(width, -1);
    auto* list =
        new wxComboBox(parent, id, wxEmptyString, wxDefaultPosition, layout.Size(dips), items,
                       wxCB_DROPDOWN | wxCB_READONLY | wxTE_PROCESS_ENTER, wxDefaultValidator, wxComboBoxNameStr);
    // Given items and an empty value, GTK preselects the blank item; the lists
    // start with nothing chosen.
    list->SetSelection(wxNOT_FOUND);
    layout.Add(sizer, list, wxALIGN_CENTER | wxALL, kGap, dips);
}

}  // namespace

wxSizer* Vellarin(wxWindow* parent, bool call_fit, bool set_sizer)
{
    auto layout = std::make_unique<DipLayout>(*parent, set_sizer && call_fit);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* header_row = new wxBoxSizer(wxHORIZONTAL);

    const wxSize header_size(kHeaderWidth, kHeaderHeight);
    auto* header = new wxStaticBitmap(parent, ID_STATICBITMAP, VellarinHeader(0), wxDefaultPosition,
                                      layout->Size(header_size), 0, wxStaticBitmapNameStr);
    layout->Add(*header_row, header, wxALIGN_CENTER | wxALL, kGap, header_size);
    layout->Add(*top, header_row, wxALIGN_CENTER | wxALL, kGap);

    auto* criteria = new wxFlexGridSizer(5, 0, 0);

    AddCaption(parent, *layout, *criteria, wxGetTranslation("Street Name"));
    AddCaption(parent, *layout, *criteria, wxGetTranslation("Type"));
    AddCaption(parent, *layout, *criteria, wxGetTranslation("Dir"));
    AddCaption(parent, *layout, *criteria, wxGetTranslation("Community"));
    layout->AddSpacer(*criteria, kSpacerSize, wxALIGN_CENTER);

    auto* street = new wxTextCtrl(parent, ID_STREET_ENTRY, wxEmptyString, wxDefaultPosition, layout->Size(kStreetSize),
                                  wxTE_PROCESS_ENTER, wxDefaultValidator, wxTextCtrlNameStr);
    layout->Add(*criteria, street, wxALIGN_CENTER | wxALL, kGap, kStreetSize);

    AddList(parent, *layout, *criteria, ID_TYPE_ENTRY, 90, wxArrayString());
    wxArrayString directions;
    directions.Add(wxEmptyString);  // no direction; not translated
    for (const char letter : kDirectionLetters)
        directions.Add(wxGetTranslation(wxString(letter)));
    AddList(parent, *layout, *criteria, ID_DIR_ENTRY, 40, directions);
    AddList(parent, *layout, *criteria, ID_COMMUNITY_ENTRY, 135, wxArrayString());

    const wxSize search_size(kSearchWidth, kSearchHeight);
    auto* search = new wxBitmapButton(parent, ID_SEARCH, SearchButton(0), wxDefaultPosition, layout->Size(search_size),
                                      wxBU_AUTODRAW, wxDefaultValidator, wxButtonNameStr);
    layout->Add(*criteria, search, wxALIGN_CENTER | wxLEFT | wxRIGHT | wxBOTTOM, kGap, search_size);

    layout->Add(*top, criteria, wxALIGN_CENTER | wxALL, kGap);

    auto* results_box = new wxStaticBox(parent, wxID_ANY, wxGetTranslation("Results"), wxDefaultPosition, wxDefaultSize,
                                        0, wxStaticBoxNameStr);
    auto* results = new wxStaticBoxSizer(results_box, wxVERTICAL);

    auto* grid =
        new wxGrid(parent, ID_RESULT_GRID, wxDefaultPosition, layout->Size(kGridSize), wxWANTS_CHARS, wxGridNameStr);
    grid->CreateGrid(kMinimumResultRows, kResultColumnCount, wxGrid::wxGridSelectRows);
    grid->SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxEmptyString,
                         wxFONTENCODING_DEFAULT));
    layout->Add(*results, grid, wxALIGN_CENTER, 0, kGridSize);

    layout->Add(*top, results, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, kBoxGap);

    if (set_sizer) {
        parent->SetSizer(top);
        // Kept with the panel, which now owns the sizer items it names.
        parent->SetClientObject(layout.release());
        if (call_fit)
            top->SetSizeHints(parent);
    }
    return top;
}

void RescaleLayout(wxWindow& parent)
{
#ifndef wxHAS_DPI_INDEPENDENT_PIXELS
    // Where the toolkit's pixels are device-independent already, nothing
    // differs from one screen to another.
    if (const auto* layout = dynamic_cast<const DipLayout*>(parent.GetClientObject()))
        layout->Apply();
#endif
    parent.Layout();
}

wxBitmapBundle VellarinHeader(unsigned index)
{
    if (index == 0 || index == ID_BITMAP_TOR) {
        static const unsigned char kToronto[] = {
#include "header_toronto.inc"
        };
        static const unsigned char kToronto2x[] = {
#include "header_toronto_2x.inc"
        };
        static_assert(sizeof kToronto == kHeaderWidth * kHeaderHeight * 3, "header picture size");
        static_assert(sizeof kToronto2x == sizeof kToronto * 4, "2x header picture size");
        return BundleFromRgb(kHeaderWidth, kHeaderHeight, kToronto, kToronto2x);
    }
    if (index == ID_BITMAP_VAN) {
        static const unsigned char kVancouver[] = {
#include "header_vancouver.inc"
        };
        static const unsigned char kVancouver2x[] = {
#include "header_vancouver_2x.inc"
        };
        static_assert(sizeof kVancouver == kHeaderWidth * kHeaderHeight * 3, "header picture size");
        static_assert(sizeof kVancouver2x == sizeof kVancouver * 4, "2x header picture size");
        return BundleFromRgb(kHeaderWidth, kHeaderHeight, kVancouver, kVancouver2x);
    }
    return wxBitmapBundle();
}

wxBitmapBundle SearchButton(unsigned index)
{
    if (index == 0) {
        static const unsigned char kFace[] = {
#include "search_button.inc"
        };
        static const unsigned char kFace2x[] = {
#include "search_button_2x.inc"
        };
        static_assert(sizeof kFace == kSearchWidth * kSearchHeight * 3, "search face size");
        static_assert(sizeof kFace2x == sizeof kFace * 4, "2x search face size");
        return BundleFromRgb(kSearchWidth, kSearchHeight, kFace, kFace2x);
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
