// The look where the toolkit's own controls fit the panel's fixed sizes as
// they are: nothing to adjust.
#include "window_platform.h"

void UseApplicationId(const char* /*app_id*/) {}

void CompactDirectionList(wxComboBox& /*direction*/) {}

void FitSearchFace(wxBitmapButton& /*search*/) {}

void AppendListItems(wxComboBox& list, const wxArrayString& items) { list.Append(items); }

wxString LinkLabel(const wxString& text) { return text; }

// The box keeps a border of its own below its content.
void FrameResultsBox(wxGrid& /*grid*/) {}
