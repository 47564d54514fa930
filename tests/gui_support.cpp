/*
 * Starts the application for a test run, feeds it simulated input and reads back what it shows and
 * prints. RunWithFrame must be on the stack for the rest to work, since it creates the frame that
 * the control lookups start from and the active event loop that the pumping needs. The input
 * helpers pump events before they return, so a test can go on to read the controls, the grid rows
 * or the captured standard output.
 */
#include "gui_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>

#include "result_output.h"
#include "text8.h"

namespace gui {

VellarinFrame& Frame()
{
    // The cast gives null both when there is no top window and when it is of another class, so one
    // check covers both.
    auto* frame = dynamic_cast<VellarinFrame*>(wxTheApp->GetTopWindow());
    if (frame == nullptr)
        throw std::runtime_error("no VellarinFrame is open");
    return *frame;
}

void Pump(int ms)
{
    wxStopWatch watch;
    // The time is tested after the pass, so even Pump(0) delivers events once.
    do {
        wxYield();
        wxTheApp->ProcessIdle();
        wxMilliSleep(2);
    } while (watch.Time() < ms);
}

bool WaitUntil(const std::function<bool()>& condition, int timeout_ms)
{
    wxStopWatch watch;
    while (!condition()) {
        // One last look at the condition counts a change that the final round of events brought.
        // The condition runs many times, so it should have no side effects.
        if (watch.Time() >= timeout_ms)
            return condition();
        wxYield();
        wxTheApp->ProcessIdle();
        wxMilliSleep(2);
    }
    return true;
}

namespace {
StartupState startup_state;
}

void CaptureStartupState()
{
    startup_state.street = StreetField().GetValue();
    startup_state.type_selection = TypeList().GetCurrentSelection();
    startup_state.dir_selection = DirList().GetCurrentSelection();
    startup_state.community_selection = CommunityList().GetCurrentSelection();
    startup_state.type_value = TypeList().GetValue();
    startup_state.dir_value = DirList().GetValue();
    startup_state.community_value = CommunityList().GetValue();
    startup_state.grid_rows = GridRows();
    startup_state.position = Frame().GetScreenPosition();
    startup_state.size = Frame().GetSize();
}

const StartupState& Startup() { return startup_state; }

int RunWithFrame(char* program, const std::function<int()>& body)
{
    wxApp::SetInstance(new VellarinApp());
    // Only the program name is passed on, which keeps the test options away from the toolkit.
    int wx_argc = 1;
    char* wx_argv[] = {program, nullptr};
    if (!wxEntryStart(wx_argc, wx_argv)) {
        std::fprintf(stderr, "cannot start the toolkit (is DISPLAY set?)\n");
        return 2;
    }
    // Stays 1 when OnInit fails, so a run whose body never started does not pass.
    int result = 1;
    {
        // This loop is never run; being active is enough for wxYield to dispatch through it. The
        // block ends its life before the toolkit is cleaned up.
        wxEventLoop loop;
        wxEventLoopActivator activate(&loop);
        if (wxTheApp->CallOnInit()) {
            Pump(300);  // let the frame be mapped and placed
            result = body();
        }
        if (wxTheApp->GetTopWindow() != nullptr)
            wxTheApp->GetTopWindow()->Destroy();
        // Destroy only schedules the deletion of a top-level window; the idle processing here
        // carries it out before OnExit.
        Pump(20);
        wxTheApp->OnExit();
    }
    wxEntryCleanup();
    return result;
}

void PointerOverWindow()
{
    wxUIActionSimulator sim;
    const wxRect r = Frame().GetScreenRect();
    sim.MouseMove(r.GetX() + 20, r.GetY() + 60);
    Pump(20);
}

void SetCriteria(const wxString& street, int type_item, int dir_item, int community_item)
{
    // ChangeValue, unlike SetValue, sends no text event.
    StreetField().ChangeValue(street);
    TypeList().SetSelection(type_item);
    DirList().SetSelection(dir_item);
    // GTK keeps a read-only list's text when its selection is removed; the
    // search reads the direction from that text, so clear it as well.
    if (dir_item == wxNOT_FOUND)
        DirList().ChangeValue(wxEmptyString);
    CommunityList().SetSelection(community_item);
    Pump(5);
}

void ClickOn(wxWindow& window)
{
    wxUIActionSimulator sim;
    const wxRect rect = window.GetScreenRect();
    sim.MouseMove(rect.GetX() + rect.GetWidth() / 2, rect.GetY() + rect.GetHeight() / 2);
    Pump(20);
    sim.MouseClick();
    Pump(40);
}

void ClickSearch() { ClickOn(SearchButtonControl()); }

void PressKey(int key_code, int modifiers)
{
    wxUIActionSimulator sim;
    sim.Char(key_code, modifiers);
    Pump(40);
}

wxWindow* FocusedControl()
{
    // Climbs from the inner window that has the focus to the first ancestor with a known id.
    for (wxWindow* window = wxWindow::FindFocus(); window != nullptr; window = window->GetParent()) {
        const int id = window->GetId();
        if (id == ID_STREET_ENTRY || id == ID_TYPE_ENTRY || id == ID_DIR_ENTRY || id == ID_COMMUNITY_ENTRY ||
            id == ID_SEARCH || id == ID_RESULT_GRID)
            return window;
    }
    return nullptr;
}

std::vector<std::string> GridRows()
{
    wxGrid& grid = ResultGrid();
    std::vector<std::string> rows;
    for (int r = 0; r < grid.GetNumberRows(); ++r) {
        std::string row;
        bool empty = true;
        for (int c = 0; c < grid.GetNumberCols(); ++c) {
            const wxString cell = grid.GetCellValue(r, c);
            empty = empty && cell.empty();
            if (c != 0)
                row += '|';
            row += ToText8(cell);
        }
        // Blank rows stay in as empty strings, so indices match grid rows: cells A, blank, B give
        // "A||B", three blanks give "" rather than "||".
        rows.push_back(empty ? std::string() : row);
    }
    return rows;
}

std::string CellText8(int row, int col) { return ToText8(ResultGrid().GetCellValue(row, col)); }

StdoutCapture::StdoutCapture()
{
    char path[] = "/tmp/vellarin-stdout-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        throw std::runtime_error("mkstemp failed");
    path_ = path;
    // Lines still on their way to the earlier standard output go there first.
    result_output::Flush(10000);
    // Text still buffered by stdio would otherwise land in the capture file.
    std::fflush(stdout);
    saved_fd_ = dup(STDOUT_FILENO);
    dup2(fd, STDOUT_FILENO);
    close(fd);
}

std::string StdoutCapture::Finish()
{
    if (finished_)
        return std::string();
    // Set first, so the destructor's call after an explicit Finish does not restore the descriptor
    // twice.
    finished_ = true;
    // The result lines are written when a search ends; lines appended outside
    // a search are handed over here.
    result_output::Flush(10000);
    std::fflush(stdout);
    dup2(saved_fd_, STDOUT_FILENO);
    close(saved_fd_);
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::remove(path_.c_str());
    return text.str();
}

StdoutCapture::~StdoutCapture() { Finish(); }

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final newline adds no extra line: "a\nb\n" gives two, while "a\n\n" gives "a" and "".
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace gui
