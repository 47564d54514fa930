// Keyboard and screen-reader access to the search panel where the toolkit
// does not give it by itself. The toolkit-specific work is done on GTK; on
// other toolkits these calls do only what every toolkit needs.
#pragma once

#include <wx/grid.h>
#include <wx/string.h>
#include <wx/window.h>

// Once the panel's content is built: each caption labels its own control and
// the Search button is named, once the window is first shown; each list is
// one Tab stop that answers the usual keys when closed, and shows its chosen
// item whole in a tooltip where it does not fit; Tab leaves the results grid.
void MakePanelAccessible(wxWindow& panel);

// The name a screen reader speaks for the results grid while it has the
// focus; it is spoken again whenever it changes.
void SetResultsSpokenName(wxGrid& grid, const wxString& name);
