// The application object and the main window.
#pragma once

#include <string>
#include <utility>

#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

#include "list_typing.h"
#include "no_match_message.h"
#include "result_cells.h"

class VellarinApp : public wxApp {
public:
    VellarinApp();
    // Starts the toolkit without the command line; with no display to
    // open, says so in one line and ends the program with status 1.
    bool Initialize(int& argc, wxChar** argv) override;
    bool OnInit() override;
    int OnExit() override;
};

wxDECLARE_APP(VellarinApp);

class VellarinFrame : public wxFrame {
public:
    VellarinFrame(wxWindow* parent, int id, const wxString& title, const wxPoint& pos, const wxSize& size, long style);
    ~VellarinFrame() override;

    // The clock the lists time the pauses between typed letters with; a
    // test hands in one it moves itself.
    void SetTypingClock(TypingClock clock) { typing_clock_ = std::move(clock); }

    // Fill the street type and community lists: a blank "any" item, then one
    // item per table row, nothing selected.
    void LoadStreetTypes();
    void LoadCommunities();

    // Give the grid its column layout and remove every row.
    void ClearResults();
    // Print one result line and add it to the grid as the last row.
    void AppendResult(const char* name, const char* page, const char* grid, const char* community);

    // A search asked for by the Search button or by Enter in one of the four
    // fields (the name is the program's own since its first version).
    void OnClick(wxCommandEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnResultCursor(wxGridEvent& event);
    void OnDpiChanged(wxDPIChangedEvent& event);
    void OnChildFocus(wxChildFocusEvent& event);
    void OnCloseWindow(wxCloseEvent& event);

private:
    void RunSearch();
    // A link of the no-match message, chosen: a name put in the street
    // field, the lists set as it asks, and a search, the results then given
    // the focus.
    void SearchForChoice(const NoMatchChoice& choice);
    // The window's fixed size and the results columns' widths, for the
    // screen the window is on.
    void PinSize();
    void SetColumnWidths();
    // The grid at its top, the cursor on row 1 and nothing selected.
    void ShowFirstRow();

    // Non-owning: the panel owns the controls. The three *Entry lists are
    // read-only lists: the user chooses an item, or types to choose one.
    wxStaticBitmap* m_headerBitmap = nullptr;
    wxTextCtrl* m_streetEntry = nullptr;
    wxComboBox* m_typeEntry = nullptr;
    wxComboBox* m_dirEntry = nullptr;
    wxComboBox* m_communityEntry = nullptr;
    wxGrid* m_resultGrid = nullptr;

    TypingClock typing_clock_ = std::chrono::steady_clock::now;
    // Pushed onto the grid's cell window, which owns it while it is there.
    CutCellTips* cell_tips_ = nullptr;

    // Over the grid's cells when the last search found nothing; the panel
    // owns it.
    NoMatchMessage* no_match_message_ = nullptr;

    // Records found by the last search, for the grid's spoken name; -1 before
    // the first search.
    int streets_found_ = -1;
    // One buffer for the result line and one string for the cell, reused
    // for every row: a full-index search appends about 12,000.
    std::string result_line_;
    wxString result_cell_;

    // A search is refilling the grid: the cursor's moves meanwhile are not
    // read out, the search's count is, once, when it is over.
    bool refilling_results_ = false;

    wxDECLARE_EVENT_TABLE();
};
