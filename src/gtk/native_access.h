// Keyboard and screen-reader access to the search panel where the toolkit
// does not give it by itself. The toolkit-specific work is done on GTK; on
// other toolkits these calls do only what every toolkit needs.
#pragma once

#include <vector>

#include <wx/combobox.h>
#include <wx/grid.h>
#include <wx/string.h>
#include <wx/window.h>

// The controls of a search panel that need help: captions[i] labels
// fields[i]; the lists are among the fields.
struct PanelControls {
    wxWindow* panel = nullptr;
    std::vector<wxWindow*> captions;
    std::vector<wxWindow*> fields;
    std::vector<wxComboBox*> lists;
    wxWindow* search = nullptr;
    wxGrid* results = nullptr;
};

// Once the panel's content is built: each caption labels its own field and
// the Search button is named, once the window is first shown; each list is
// one Tab stop that answers the usual keys when closed, and shows its chosen
// item whole in a tooltip where it does not fit; Tab leaves the results grid.
void MakePanelAccessible(const PanelControls& controls);

// The name a screen reader speaks for the results grid while it has the
// focus; it is spoken again whenever it changes.
void SetResultsSpokenName(wxGrid& grid, const wxString& name);

// A message that appears in the window (a search that found nothing): a
// screen reader is told it as a whole, `text`, when it appears; its lines
// and links stay objects of their own.
void SetMessageSpokenText(wxWindow& message, const wxString& text);
