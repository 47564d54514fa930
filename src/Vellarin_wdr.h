// The search panel's layout and the program's pictures.
#pragma once

#include <wx/bitmap.h>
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

// Header pictures accepted by VellarinHeader (0 also gives the Toronto one).
constexpr unsigned ID_BITMAP_TOR = 1;
constexpr unsigned ID_BITMAP_VAN = 2;

// Creates every control of the search panel as a child of parent and returns
// the top sizer. With set_sizer the sizer is attached to parent, and with
// call_fit as well parent gets the sizer's size hints.
wxSizer* Vellarin(wxWindow* parent, bool call_fit, bool set_sizer);

// The 612 x 220 header banner: Toronto for 0 and 1, Greater Vancouver for 2,
// wxNullBitmap for anything else.
wxBitmap VellarinHeader(unsigned index);

// The 87 x 35 face of the Search button for 0, wxNullBitmap for anything else.
wxBitmap SearchButton(unsigned index);
