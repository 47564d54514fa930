// The search panel's layout and the program's pictures.
#pragma once

#include <wx/bmpbndl.h>
#include <wx/iconbndl.h>
#include <wx/sizer.h>
#include <wx/window.h>

// Controls of the search panel. The main window finds them by these IDs and
// its event table is bound to them.
constexpr int ID_STREET_ENTRY = 1000;
constexpr int ID_TYPE_ENTRY = 1001;
constexpr int ID_DIR_ENTRY = 1002;
constexpr int ID_COMMUNITY_ENTRY = 1003;
constexpr int ID_SEARCH = 1009;
constexpr int ID_RESULT_GRID = 1010;
constexpr int ID_STATICBITMAP = 10000;
constexpr int ID_TEXT = 10001;  // shared by the four captions

// The results grid opens with this many rows, and a search that finds fewer
// streets tops it up to as many blank ones.
constexpr int kMinimumResultRows = 10;

// Header pictures accepted by VellarinHeader (0 also gives the Toronto one).
constexpr unsigned ID_BITMAP_TOR = 1;
constexpr unsigned ID_BITMAP_VAN = 2;

// Creates every control of the search panel as a child of parent and returns
// the top sizer. With set_sizer the sizer is attached to parent, and with
// call_fit as well parent gets the sizer's size hints. Sizes and borders are
// given in device-independent pixels, converted for parent's screen.
wxSizer* Vellarin(wxWindow* parent, bool call_fit, bool set_sizer);

// After parent (built by Vellarin with set_sizer) has moved to a screen of
// another scale: converts the layout's sizes and borders again for that
// screen, and lays parent out.
void RescaleLayout(wxWindow& parent);

// The pictures come as bundles of their 1x and 2x pixels: the toolkit draws
// the 2x ones on screens at 200 %, and for a scale in between (125 %, 150 %)
// gets them made from the 2x ones at exactly that scale.

// The 612 x 220 header banner (1224 x 440 at 2x): Toronto for 0 and 1,
// Greater Vancouver for 2, an empty bundle for anything else.
wxBitmapBundle VellarinHeader(unsigned index);

// The 87 x 35 face of the Search button (174 x 70 at 2x) for 0, an empty
// bundle for anything else.
wxBitmapBundle SearchButton(unsigned index);

// The window's magnifying-glass icon, opaque on white, at 16, 24, 32, 48, 64,
// 96 and 128 pixels.
wxIconBundle VellarinIcons();
