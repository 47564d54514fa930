// Shared helpers for the window tests: the running frame, event pumping,
// real input through the X server, and capture of standard output.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <wx/bmpbuttn.h>
#include <wx/combobox.h>
#include <wx/grid.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

#include "Vellarin.h"
#include "Vellarin_wdr.h"

namespace gui {

// Starts the toolkit with a VellarinApp, lets its OnInit build and show the
// frame, runs body, then closes the frame and shuts the toolkit down.
// Returns body's result, or 2 when the toolkit cannot start.
int RunWithFrame(char* program, const std::function<int()>& body);

// Puts the pointer over the window: without a window manager the X server
// sends keys to the window under the pointer.
void PointerOverWindow();

// The frame that VellarinApp::OnInit created for this test run.
VellarinFrame& Frame();

// What the window showed right after start-up, before any test touched it.
struct StartupState {
    wxString street;
    int type_selection, dir_selection, community_selection;
    wxString type_value, dir_value, community_value;
    std::vector<std::string> grid_rows;
    wxPoint position;
    wxSize size;
};
void CaptureStartupState();
const StartupState& Startup();

// Lets the toolkit and the X server deliver what is pending, for at least ms.
void Pump(int ms = 30);

// Delivers events until condition() holds or timeout_ms pass; returns the
// condition's last value. Tests wait with this rather than for a fixed time.
bool WaitUntil(const std::function<bool()>& condition, int timeout_ms = 10000);

template <class Control>
Control& Find(int id)
{
    wxWindow* window = Frame().FindWindow(id);
    // dynamic_cast rather than wxDynamicCast, whose static_cast of a window of
    // another class is undefined behaviour.
    Control* control = dynamic_cast<Control*>(window);
    if (control == nullptr)
        throw std::runtime_error("control not found: " + std::to_string(id));
    return *control;
}

inline wxTextCtrl& StreetField() { return Find<wxTextCtrl>(ID_STREET_ENTRY); }
inline wxComboBox& TypeList() { return Find<wxComboBox>(ID_TYPE_ENTRY); }
inline wxComboBox& DirList() { return Find<wxComboBox>(ID_DIR_ENTRY); }
inline wxComboBox& CommunityList() { return Find<wxComboBox>(ID_COMMUNITY_ENTRY); }
inline wxBitmapButton& SearchButtonControl() { return Find<wxBitmapButton>(ID_SEARCH); }
inline wxGrid& ResultGrid() { return Find<wxGrid>(ID_RESULT_GRID); }

// Puts the four criteria in the controls; an empty text or -1 clears one.
void SetCriteria(const wxString& street, int type_item = -1, int dir_item = -1, int community_item = -1);

// A real mouse click on the centre of a window, through the X server.
void ClickOn(wxWindow& window);

// Runs one search the way a user does: a click on the Search button.
void ClickSearch();

// Sends one real key press and release to whatever has the focus, with the
// modifier keys given (wxMOD_SHIFT, ...) held down.
void PressKey(int key_code, int modifiers = wxMOD_NONE);

// The control of the search panel that holds the focus, or null: lists and
// the grid take it in inner windows of their own.
wxWindow* FocusedControl();

// The text of every non-empty row of the grid, cells joined by '|'.
std::vector<std::string> GridRows();
// The community/page/grid cells of row r in the code page of the index.
std::string CellText8(int row, int col);

// Sends standard output to a file while it lives and hands back what was
// written.
class StdoutCapture {
public:
    StdoutCapture();
    ~StdoutCapture();
    std::string Finish();  // restores standard output, returns the capture

private:
    int saved_fd_ = -1;
    std::string path_;
    bool finished_ = false;
};

std::vector<std::string> Lines(const std::string& text);

}  // namespace gui
