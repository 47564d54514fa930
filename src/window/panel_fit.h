// The panel's geometry is fixed in pixels: its lists and the results grid's
// column labels are made to fit those sizes instead of changing them.
#pragma once

#include <wx/arrstr.h>
#include <wx/combobox.h>
#include <wx/grid.h>

// Gives a list whose width the layout fixes these items instead of its own,
// with nothing chosen and its field empty, at the cost of one append: the
// list is not measured again for items that change neither its fixed width
// nor its height.
void ReplaceListItems(wxComboBox& list, const wxArrayString& items);

// Column labels in a regular weight, and smaller where needed, so that each
// label fits its column ("Grid Reference" in 100 pixels).
void FitColumnLabels(wxGrid& grid);
