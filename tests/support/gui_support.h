// Shared helpers for the window tests: the running frame, waits on the
// events the toolkit delivers, real input through the X server, and capture
// of standard output.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <wx/bmpbuttn.h>
#include <wx/combobox.h>
#include <wx/grid.h>
#include <wx/image.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

#include "Vellarin.h"
#include "Vellarin_wdr.h"
#include "gui_wait.h"
#include "no_match_message.h"
#include "program_run.h"

namespace gui {

// Starts the toolkit with a VellarinApp, lets its OnInit build and show the
// frame, waits until the frame is on the screen, runs body, then closes the
// frame and shuts the toolkit down. Returns body's result, or 2 when the
// toolkit cannot start or the frame never appears.
int RunWithFrame(char* program, const std::function<int()>& body);

// Puts the pointer over the window, and waits until the X server has it
// there: without a window manager the X server sends keys to the window
// under the pointer.
void PointerOverWindow();

// The frame that VellarinApp::OnInit created for this test run.
VellarinFrame& Frame();

// What the window showed right after start-up, before any test touched it.
struct StartupState {
    wxString street;
    int type_selection, dir_selection, community_selection;
    wxString type_value, dir_value, community_value;
    std::vector<std::string> grid_rows;
    wxString corner_label;         // the results grid's corner, where the count goes
    wxString results_spoken_name;  // what a screen reader hears the grid called
    wxPoint position;
    wxSize size;
};
void CaptureStartupState();
const StartupState& Startup();

// How many events of a type (wxEVT_KEY_UP, wxEVT_PAINT, ...) the toolkit has
// delivered since RunWithFrame started, counted by an event filter that sees
// every event before any handler does.
int EventsSeen(wxEventType type);

// The frame is shown, painted once and at the place it asked for.
bool FrameIsOnScreen();

// Asks for a repaint of the frame and waits until it is painted. The toolkit
// lays windows out before it paints them, so a size change asked for before
// this call has been made, or refused, when it returns.
void WaitForRepaint();

// Waits until a top-level window that was Destroy()ed has been deleted.
void WaitUntilDeleted(wxWindow* top_level);

// Gives the focus to control and waits until the control (or its inner
// window) has been told it has it.
void FocusOn(wxWindow& control);
// Whether the last window told it has the focus is control or inside it.
bool HasFocus(wxWindow& control);

// Moves the pointer through the X server and waits until the server has it
// at point, so that the next click lands there.
void MovePointerTo(const wxPoint& point);

// Sends a marker through the X server and waits until it comes back: every
// event that input sent before it caused has been delivered by then, also to
// windows of the toolkit's own that the program never hears of.
void WaitForXRoundTrip();

// Runs send (input through the X server) and waits until the toolkit has
// delivered one more event of the given type than before; throws WaitTimeout
// naming what when it does not come.
void SendAndWait(const std::string& what, wxEventType delivered, const std::function<void()>& send);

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

// A real mouse click on the centre of a window, through the X server;
// returns once the toolkit has delivered the button release.
void ClickOn(wxWindow& window);

// Runs one search the way a user does: a click on the Search button.
void ClickSearch();

// Sends one real key press and release to whatever has the focus, with the
// modifier keys given (wxMOD_SHIFT, ...) held down; returns once the toolkit
// has delivered the press and the release, so whatever the key did (a
// search, a move of the focus) is done.
void PressKey(int key_code, int modifiers = wxMOD_NONE);

// Types ASCII text into whatever has the focus, one real key press for each
// character.
void TypeText(const std::string& text);

// Runs one search the way a user at the keyboard does: every criterion
// emptied, street typed into the street name field, then Return.
void SearchByKeys(const std::string& street);

// The control of the search panel that holds the focus, or null: lists and
// the grid take it in inner windows of their own.
wxWindow* FocusedControl();

// The text of every non-empty row of the grid, cells joined by '|'.
std::vector<std::string> GridRows();

// What a screen reader hears for the results grid: the accessible name of the
// grid's own widget, which takes the focus from Tab. Empty where the toolkit
// is not GTK 3.
wxString ResultsSpokenName();
// The community/page/grid cells of row r in the code page of the index.
std::string CellText8(int row, int col);

// Sends standard output to a file while it lives and hands back what was
// written. Result lines still on their way get flush_timeout_ms to arrive,
// before the capture starts and when it ends; past that both throw
// WaitTimeout rather than hand back a capture with lines missing or extra.
class StdoutCapture {
public:
    explicit StdoutCapture(int flush_timeout_ms = 10000);
    ~StdoutCapture();
    std::string Finish();  // restores standard output, returns the capture

private:
    int flush_timeout_ms_;
    int saved_fd_ = -1;
    std::string path_;
    bool finished_ = false;
};

// A capture's lines, as the tests of started programs read theirs.
using program_run::Lines;

// Runs `action` and returns the lines the search it starts prints, once the
// street field holds `street`: a choice made in the no-match message, say.
// Inline: only the tests, which link program_run, read lines.
inline std::vector<std::string> LinesOfChoice(const wxString& street, const std::function<void()>& action)
{
    StdoutCapture capture;
    action();
    WaitUntilOrThrow("the search for the chosen name", [&] { return StreetField().GetValue() == street; });
    WaitForQueuedEvents(Frame());
    return Lines(capture.Finish());
}

// The frame's no-match message.
NoMatchMessage& TheNoMatchMessage();
// Its lines and links that show now, in order: it keeps the ones the last
// message did not need, hidden, for the next.
std::vector<wxWindow*> ShownParts();

// Sends standard error to a file while it lives and hands back what was
// written to it, by the program or by the toolkit.
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    std::string Finish();  // restores standard error, returns the capture

private:
    int saved_fd_ = -1;
    std::string path_;
    bool finished_ = false;
};

// The pixels the X server shows for a rectangle of a window (in the window's
// own coordinates), read from the server, not drawn again for the test.
wxImage ScreenPixels(wxWindow& window, const wxRect& area);

// Where VELLARIN_SCREENSHOT_DIR names a folder, the frame as it shows now,
// saved there as NAME.png, for the handbook; elsewhere nothing.
void SaveScreenshot(const std::string& name);

// Puts `text` on the X clipboard, held by another X client (the helper
// program clipboard_owner) until the returned holder goes.
class ClipboardHolder {
public:
    ClipboardHolder(const std::string& helper, const std::string& text);
    ~ClipboardHolder();
    ClipboardHolder(const ClipboardHolder&) = delete;
    ClipboardHolder& operator=(const ClipboardHolder&) = delete;

private:
    program_run::Started owner_;
};

}  // namespace gui
