// Screen-reader access on Windows, through Microsoft Active Accessibility,
// where the toolkit does not give it by itself: the search fields and the
// picture button named by their captions, and the results grid a table whose
// children are its cells, with the grid cursor's cell as the focus.
#pragma once

#include <wx/grid.h>
#include <wx/string.h>

#include "native_access.h"

// Once the panel's content is built; results_name is what the results table
// is called until the first search.
void ExposePanelToMsaa(const PanelControls& controls, const wxString& results_name);

// After a search has refilled the grid: the table's new name, its children
// renewed, and the focus told again if it is in the grid.
void AnnounceRefilledResults(wxGrid& grid, const wxString& results_name);

// A message that appears in the window (a search that found nothing): an
// alert named `text`, told to a screen reader now, with its lines and
// links as its children.
void AnnounceMessageToMsaa(wxWindow& message, const wxString& text);
