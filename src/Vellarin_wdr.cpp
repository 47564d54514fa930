#include "Vellarin_wdr.h"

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

// The 1x picture and the 2x one, which has twice its width and height.
wxBitmapBundle BundleFromRgb(int width, int height, const unsigned char* rgb_1x, const unsigned char* rgb_2x)
{
    return wxBitmapBundle::FromBitmaps(BitmapFromRgb(width, height, rgb_1x),
                                       BitmapFromRgb(2 * width, 2 * height, rgb_2x));
}

#include "glass.xpm"
#include "glass_128.xpm"
#include "glass_16.xpm"
#include "glass_24.xpm"
#include "glass_32.xpm"
#include "glass_64.xpm"
#include "glass_96.xpm"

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
        icons.AddIcon(wxIcon(xpm));
    return icons;
}
