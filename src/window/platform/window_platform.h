// What the window asks of the platform it runs on: the native look that keeps
// the panel's fixed sizes readable, and what a screen reader is told where
// the toolkit does not tell it by itself. The build links one implementation:
// gtk/ on GTK, msw/ (with plain/'s look) on Windows, plain/ elsewhere, where
// a platform needs nothing more than the toolkit gives. It is handed the
// controls and sees nothing of the window's own code.
#pragma once

#include <vector>

#include <wx/arrstr.h>
#include <wx/bmpbuttn.h>
#include <wx/combobox.h>
#include <wx/grid.h>
#include <wx/string.h>
#include <wx/window.h>

// ---- Look -------------------------------------------------------------------

// Makes the application ID the program name the windowing system knows
// (the instance part of the X11 window class, the Wayland app ID), so that
// docks and task switchers group the window with its desktop entry of the
// same name. Call it before the toolkit starts.
void UseApplicationId(const char* app_id);

// The 40-pixel direction list shows its chosen letter beside a slim arrow.
void CompactDirectionList(wxComboBox& direction);

// The Search face fills its 87 x 35 button instead of being cropped by padding.
void FitSearchFace(wxBitmapButton& search);

// Appends items to a list in one go where the platform can: GTK then builds
// the list's drop-down menu once for all of them instead of item by item.
void AppendListItems(wxComboBox& list, const wxArrayString& items);

// The label to make a link with so that it shows `text` as it stands: GTK's
// link takes an "&" for a mnemonic, the others show it ("RHUM & EIGG DR.").
wxString LinkLabel(const wxString& text);

// Where the results box draws its frame along the bottom of its sizer area,
// under the grid: leave room for the box's bottom edge below the grid.
void FrameResultsBox(wxGrid& grid);

// ---- Screen readers and keyboard --------------------------------------------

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
// the Search button is named; each list is one Tab stop that answers the
// usual keys when closed; Tab leaves the results grid; results_name is what
// the results are called until the first search.
void MakePanelAccessible(const PanelControls& controls, const wxString& results_name);

// The name a screen reader speaks for the results grid while it has the
// focus (the row the cursor is on, say); it is spoken again whenever it
// changes.
void SetResultsSpokenName(wxGrid& grid, const wxString& name);

// After a search has refilled the grid: its new name told, and the focus
// told again if it is in the grid.
void AnnounceRefilledResults(wxGrid& grid, const wxString& results_name);

// A message that appears in the window (a search that found nothing): a
// screen reader is told it as a whole, `text`, as it appears (a
// notification, an alert), its lines and links staying objects of their
// own.
void AnnounceMessage(wxWindow& message, const wxString& text);

// The name a screen reader gives a line or a link of a message: its whole
// text, where what is shown is shortened ("…").
void NameMessagePart(wxWindow& part, const wxString& whole);
