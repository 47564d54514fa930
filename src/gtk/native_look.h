// The panel's geometry is fixed in pixels, and GTK's theme pads some controls
// more than those sizes allow. These adjustments keep the stated sizes and
// make what the user needs to read fit inside them.
#pragma once

#include <wx/arrstr.h>
#include <wx/bmpbuttn.h>
#include <wx/combobox.h>
#include <wx/grid.h>

// The 40-pixel direction list shows its chosen letter beside a slim arrow.
void CompactDirectionList(wxComboBox& direction);

// The Search face fills its 87 x 35 button instead of being cropped by padding.
void FlushSearchFace(wxBitmapButton& search);

// Gives a list whose width the layout fixes these items instead of its own,
// with nothing chosen and its field empty, at the cost of one append: GTK
// builds the list's drop-down menu once for all of them instead of item by
// item, and the list is not measured again for items that change neither its
// fixed width nor its height.
void ReplaceListItems(wxComboBox& list, const wxArrayString& items);

// Column labels in a regular weight, and smaller where needed, so that each
// label fits its column ("Grid Reference" in 100 pixels).
void FitColumnLabels(wxGrid& grid);

// Makes the application ID the program name the windowing system knows
// (the instance part of the X11 window class, the Wayland app ID), so that
// docks and task switchers group the window with its desktop entry of the
// same name. Call it before the toolkit starts.
void UseApplicationId(const char* app_id);

// GTK draws the results box's frame along the bottom of its sizer area, where
// the grid would cover it: leave room for the box's bottom edge below the grid.
void FrameResultsBox(wxGrid& grid);
