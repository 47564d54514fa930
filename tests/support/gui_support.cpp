/*
 * Runs a test body against the program's real window and gives it the means to act as a user and
 * to read what the window shows. RunWithFrame starts the toolkit, waits for the frame and calls
 * the body while an event loop is active. An event filter, installed for that time, counts the
 * delivered events and follows the focus; many helpers act and then wait for a count or a state to
 * change, so they depend on that filter. The two capture classes send a standard stream to a
 * temporary file until Finish puts it back.
 */
#include "gui_support.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

#include <wx/eventfilter.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/uiaction.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

#include "line_writer.h"
#include "text8.h"

namespace gui {

// A missing top window and one of another class end alike: the cast gives null and this throws.
VellarinFrame& Frame()
{
    auto* frame = dynamic_cast<VellarinFrame*>(wxTheApp->GetTopWindow());
    if (frame == nullptr)
        throw std::runtime_error("no VellarinFrame is open");
    return *frame;
}

namespace {

// Counts every event the toolkit delivers, by type, and remembers which
// window was last told it has the focus. It sees an event once, before any
// handler, and lets it go on.
class EventLog : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        ++seen_[type];
        // A loss of focus counts only when it comes from the remembered window. If B's gain is
        // delivered before A's loss, B stays remembered. Destruction clears the pointer too, so
        // that a later window at the same address is not mistaken for it.
        if (type == wxEVT_SET_FOCUS)
            focused_ = dynamic_cast<wxWindow*>(event.GetEventObject());
        else if ((type == wxEVT_KILL_FOCUS || type == wxEVT_DESTROY) && event.GetEventObject() == focused_)
            focused_ = nullptr;
        return Event_Skip;
    }

    int Seen(wxEventType type) const
    {
        // Looks the type up without inserting it; a type not yet delivered counts as 0.
        const auto found = seen_.find(type);
        return found == seen_.end() ? 0 : found->second;
    }

    const wxWindow* Focused() const { return focused_; }

private:
    std::unordered_map<wxEventType, int> seen_;
    const wxWindow* focused_ = nullptr;
};

EventLog event_log;

// Searches down from the window through its children and compares addresses only, so the candidate
// is never followed. A null candidate matches nothing.
bool IsSameOrInside(const wxWindow* candidate, const wxWindow& window)
{
    if (candidate == &window)
        return true;
    for (const wxWindow* child : window.GetChildren()) {
        if (IsSameOrInside(candidate, *child))
            return true;
    }
    return false;
}

}  // namespace

#ifdef __WXGTK__
namespace {

// Set when the marker property comes back to the frame's window.
gboolean OnMarkerProperty(GtkWidget* /*widget*/, GdkEventProperty* event, gpointer data)
{
    // The signal reports changes of other properties too, such as those the window manager sets.
    // FALSE lets further handlers have the event.
    if (event->atom == gdk_atom_intern_static_string("_VELLARIN_TEST_MARKER"))
        *static_cast<bool*>(data) = true;
    return FALSE;
}

}  // namespace

void WaitForXRoundTrip()
{
    // A property change on the frame's own window: the X server reports it
    // after every event it produced before, and the toolkit delivers events
    // in the order they come.
    GtkWidget* widget = Frame().GetHandle();
    GdkWindow* window = gtk_widget_get_window(widget);
    bool arrived = false;
    const gulong handler = g_signal_connect(widget, "property-notify-event", G_CALLBACK(OnMarkerProperty), &arrived);
    static int serial = 0;
    ++serial;
    gdk_property_change(window, gdk_atom_intern_static_string("_VELLARIN_TEST_MARKER"),
                        gdk_atom_intern_static_string("INTEGER"), 32, GDK_PROP_MODE_REPLACE,
                        reinterpret_cast<const guchar*>(&serial), 1);
    gdk_display_flush(gdk_window_get_display(window));
    const bool ok = WaitUntil([&arrived] { return arrived; });
    // The handler holds the address of a local variable, so it is disconnected before either way
    // out, the timeout included.
    g_signal_handler_disconnect(widget, handler);
    if (!ok)
        throw WaitTimeout("waited 10 s in vain: a marker through the X server");
}
#else
// Without GTK there is no marker to send, and the wait covers the queued events only.
void WaitForXRoundTrip() { WaitForQueuedEvents(Frame()); }
#endif

// The count is read before sending, so an event delivered during the send itself is not missed.
// With 4 seen before, the wait ends at 5 or more. An event of the same type for another window
// ends it as well.
void SendAndWait(const std::string& what, wxEventType delivered, const std::function<void()>& send)
{
    const int before = EventsSeen(delivered);
    send();
    WaitUntilOrThrow(what, [&] { return EventsSeen(delivered) > before; });
}

int EventsSeen(wxEventType type) { return event_log.Seen(type); }

// The paint count covers all windows of the program, not the frame alone. RunWithFrame holds the
// body back until this is true, so that pointer positions are not worked out from a frame not yet
// in place.
bool FrameIsOnScreen()
{
    VellarinFrame& frame = Frame();
    return frame.IsShownOnScreen() && EventsSeen(wxEVT_PAINT) > 0 && frame.GetScreenPosition() == frame.GetPosition();
}

// Refresh only marks the frame as needing a repaint; the paint event follows later from the event
// loop, hence the wait.
void WaitForRepaint()
{
    SendAndWait("a repaint of the frame", wxEVT_PAINT, [] { Frame().Refresh(); });
}

void WaitUntilDeleted(wxWindow* top_level)
{
    // Compared, never followed: the window may be gone.
    WaitUntilOrThrow("the deletion of a closed window",
                     [top_level] { return wxTopLevelWindows.Find(top_level) == nullptr; });
}

// Goes by the focus events delivered so far. Focus on an inner window of a composite control, such
// as the grid, counts as focus on the control.
bool HasFocus(wxWindow& control) { return IsSameOrInside(event_log.Focused(), control); }

void FocusOn(wxWindow& control)
{
    // Waits for the state and not for a new focus event: a control that already has the focus
    // would get none, and the wait would be in vain.
    control.SetFocus();
    WaitUntilOrThrow("the focus on control " + std::to_string(control.GetId()), [&] { return HasFocus(control); });
}

void MovePointerTo(const wxPoint& point)
{
    wxUIActionSimulator sim;
    sim.MouseMove(point);
    // The simulated move passes through the display server, so the pointer is polled until it
    // stands at the point, given in screen coordinates.
    WaitUntilOrThrow("the pointer at its place", [&] { return wxGetMouseState().GetPosition() == point; });
}

namespace {
StartupState startup_state;
}

// Copies the values, so that they can still be checked after tests have changed the controls. It
// has to run inside RunWithFrame's body, before anything touches the window.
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
    startup_state.corner_label = ResultGrid().GetCornerLabelValue();
    startup_state.results_spoken_name = ResultsSpokenName();
    startup_state.position = Frame().GetScreenPosition();
    startup_state.size = Frame().GetSize();
}

// Holds only default values until CaptureStartupState has run.
const StartupState& Startup() { return startup_state; }

// Returns the body's result, 2 when the toolkit does not start or the frame does not appear, and 1
// when the application's own start-up refuses. The toolkit is given the program name alone, so it
// never sees the test's arguments.
int RunWithFrame(char* program, const std::function<int()>& body)
{
    // Set before wxEntryStart, which then uses this object and creates none; wxEntryCleanup
    // deletes it.
    wxApp::SetInstance(new VellarinApp());
    int wx_argc = 1;
    char* wx_argv[] = {program, nullptr};
    if (!wxEntryStart(wx_argc, wx_argv)) {
        std::fprintf(stderr, "cannot start the toolkit (is DISPLAY set?)\n");
        return 2;
    }
    int result = 1;
    // Installed before the frame is created, so that its first paint is counted; FrameIsOnScreen
    // needs one.
    wxEvtHandler::AddFilter(&event_log);
    {
        // The loop is made active but not run, because the body decides when to wait. The block
        // keeps it active until the frame is gone.
        wxEventLoop loop;
        wxEventLoopActivator activate(&loop);
        if (wxTheApp->CallOnInit()) {
            if (WaitUntil(FrameIsOnScreen)) {
                result = body();
            } else {
                std::fprintf(stderr, "the frame did not appear at its place within 10 s\n");
                result = 2;
            }
        }
        // Destroy only schedules the deletion of a top-level window. The wait lets it happen
        // before OnExit, and the pointer is only compared after that.
        if (wxWindow* frame = wxTheApp->GetTopWindow()) {
            frame->Destroy();
            WaitUntil([frame] { return wxTopLevelWindows.Find(frame) == nullptr; });
        }
        wxTheApp->OnExit();
    }
    wxEvtHandler::RemoveFilter(&event_log);
    wxEntryCleanup();
    return result;
}

// The point lies 20 to the right of and 60 below the frame's outer corner: a frame at (100, 50)
// gives (120, 110).
void PointerOverWindow()
{
    const wxRect r = Frame().GetScreenRect();
    MovePointerTo(wxPoint(r.GetX() + 20, r.GetY() + 60));
}

// ChangeValue and SetSelection send no events, so the program does not take these changes for a
// user's input. An item of wxNOT_FOUND removes the selection.
void SetCriteria(const wxString& street, int type_item, int dir_item, int community_item)
{
    StreetField().ChangeValue(street);
    TypeList().SetSelection(type_item);
    DirList().SetSelection(dir_item);
    // GTK keeps a read-only list's text when its selection is removed; the
    // search reads the direction from that text, so clear it as well.
    if (dir_item == wxNOT_FOUND)
        DirList().ChangeValue(wxEmptyString);
    CommunityList().SetSelection(community_item);
}

// Aims at the middle of the window: left edge 100 and width 80 give x 140. The pointer has arrived
// before the button is pressed, as MovePointerTo waits for it.
void ClickOn(wxWindow& window)
{
    const wxRect rect = window.GetScreenRect();
    MovePointerTo(wxPoint(rect.GetX() + rect.GetWidth() / 2, rect.GetY() + rect.GetHeight() / 2));
    SendAndWait("the release of a click", wxEVT_LEFT_UP, [] { wxUIActionSimulator().MouseClick(); });
}

void ClickSearch() { ClickOn(SearchButtonControl()); }

// The key goes to whatever has the focus, so callers set that first, as SearchByKeys does.
void PressKey(int key_code, int modifiers)
{
    wxUIActionSimulator().Char(key_code, modifiers);
    // The release may go to a window of the toolkit's own (an open list),
    // which the program never hears of; a marker behind it is always heard.
    WaitForXRoundTrip();
}

// Uses each byte as a key code, which suits ASCII text. PressKey waits after each key, so the next
// is not sent too early.
void TypeText(const std::string& text)
{
    for (const char c : text)
        PressKey(c == ' ' ? int(WXK_SPACE) : int(c));
}

// The criteria are reset first, so no text from an earlier search stays in front of the typed
// name. Return is pressed in the street field, without the search button.
void SearchByKeys(const std::string& street)
{
    SetCriteria(wxEmptyString);
    FocusOn(StreetField());
    TypeText(street);
    PressKey(WXK_RETURN);
}

// Climbs from the window that has the focus to the nearest one with a known id, so an inner window
// of the grid is reported as the grid. Null means that nothing, or something outside these six
// controls, has the focus. Unlike HasFocus, this asks the toolkit and not the event log.
wxWindow* FocusedControl()
{
    for (wxWindow* window = wxWindow::FindFocus(); window != nullptr; window = window->GetParent()) {
        const int id = window->GetId();
        if (id == ID_STREET_ENTRY || id == ID_TYPE_ENTRY || id == ID_DIR_ENTRY || id == ID_COMMUNITY_ENTRY ||
            id == ID_SEARCH || id == ID_RESULT_GRID)
            return window;
    }
    return nullptr;
}

// Joins the cells of a row with '|': "28", "" and "MAIN" give "28||MAIN". A row whose cells are
// all empty becomes an empty string and not a run of bars, but it keeps its place in the list. A
// '|' inside a cell is not escaped.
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
        rows.push_back(empty ? std::string() : row);
    }
    return rows;
}

wxString ResultsSpokenName()
{
#ifdef __WXGTK3__
    GtkWidget* outer = ResultGrid().GetHandle();
    // The outer widget may be only a container around the one that is drawn and named, so its
    // child is asked.
    GtkWidget* grid = GTK_IS_BIN(outer) ? gtk_bin_get_child(GTK_BIN(outer)) : outer;
    const char* name = atk_object_get_name(gtk_widget_get_accessible(grid));
    return wxString::FromUTF8(name != nullptr ? name : "");
#else
    return wxString();
#endif
}

std::string CellText8(int row, int col) { return ToText8(ResultGrid().GetCellValue(row, col)); }

namespace {
void FlushResultLines(int timeout_ms)
{
    if (!stdout_lines::Flush(timeout_ms))
        throw WaitTimeout("waited " + std::to_string(timeout_ms) +
                          " ms in vain: the result lines to reach standard output");
}
}  // namespace

// Redirects the descriptor itself, so that output which bypasses stdio is captured too. Both
// flushes must precede dup2, or earlier text would end up in the capture.
StdoutCapture::StdoutCapture(int flush_timeout_ms) : flush_timeout_ms_(flush_timeout_ms)
{
    // Lines still on their way to the earlier standard output go there first.
    FlushResultLines(flush_timeout_ms_);
    std::fflush(stdout);
    char path[] = "/tmp/vellarin-stdout-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        throw std::runtime_error("mkstemp failed");
    path_ = path;
    // Keeps the earlier output open, since dup2 closes descriptor 1 before reusing it. The file
    // stays open through descriptor 1 after fd is closed.
    saved_fd_ = dup(STDOUT_FILENO);
    dup2(fd, STDOUT_FILENO);
    close(fd);
}

// Only the first call returns the text; later ones, the destructor's included, return an empty
// string.
std::string StdoutCapture::Finish()
{
    if (finished_)
        return std::string();
    finished_ = true;
    // The result lines are written when a search ends; lines appended outside
    // a search are handed over here. Standard output is restored either way.
    const bool all_written = stdout_lines::Flush(flush_timeout_ms_);
    // Empties stdio's buffer while descriptor 1 still leads to the file; after dup2 the rest would
    // go to the earlier output.
    std::fflush(stdout);
    dup2(saved_fd_, STDOUT_FILENO);
    close(saved_fd_);
    // Thrown only now, with the output restored and the file removed. This is why
    // FlushResultLines, which throws at once, is not used here.
    if (!all_written) {
        std::remove(path_.c_str());
        throw WaitTimeout("waited " + std::to_string(flush_timeout_ms_) +
                          " ms in vain: the result lines to reach standard output");
    }
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::remove(path_.c_str());
    return text.str();
}

StdoutCapture::~StdoutCapture()
{
    // An exception that leaves a destructor ends the program, so the timeout stops here. After an
    // earlier Finish the call does nothing.
    try {
        Finish();
    } catch (const WaitTimeout&) {
        // A capture left unread has no one to tell.
    }
}

// Finds the message by its class among the windows that share the grid's parent.
NoMatchMessage& TheNoMatchMessage()
{
    for (wxWindow* child : ResultGrid().GetParent()->GetChildren()) {
        if (auto* message = dynamic_cast<NoMatchMessage*>(child))
            return *message;
    }
    throw std::runtime_error("the window has no no-match message");
}

// Looks at direct children and at each one's own flag, so parts can be listed even while the
// message around them is hidden.
std::vector<wxWindow*> ShownParts()
{
    std::vector<wxWindow*> parts;
    for (wxWindow* part : TheNoMatchMessage().GetChildren()) {
        if (part->IsShown())
            parts.push_back(part);
    }
    return parts;
}

// Works like StdoutCapture, but has no result lines to wait for and so no timeout.
StderrCapture::StderrCapture()
{
    std::fflush(stderr);
    char path[] = "/tmp/vellarin-stderr-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        throw std::runtime_error("mkstemp failed");
    path_ = path;
    saved_fd_ = dup(STDERR_FILENO);
    dup2(fd, STDERR_FILENO);
    close(fd);
}

std::string StderrCapture::Finish()
{
    if (finished_)
        return std::string();
    finished_ = true;
    std::fflush(stderr);
    // Must come before the text is passed on below, which would otherwise be written into the
    // capture file again.
    dup2(saved_fd_, STDERR_FILENO);
    close(saved_fd_);
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::remove(path_.c_str());
    // What was written still reaches the test's own standard error.
    std::fputs(text.str().c_str(), stderr);
    return text.str();
}

// A capture nobody has read still passes its text on, because Finish does that.
StderrCapture::~StderrCapture() { Finish(); }

#ifdef __WXGTK__
// The area is relative to the window, while pixels are read relative to the GDK window, which may
// start elsewhere. With the window at (110, 80), the GDK window at (100, 50) and an area at (5,
// 7), reading starts at (15, 37).
wxImage ScreenPixels(wxWindow& window, const wxRect& area)
{
    GdkWindow* gdk_window = gtk_widget_get_window(window.GetHandle());
    // Waits until the server has handled the drawing requests sent so far, so that the pixels
    // include them.
    gdk_display_sync(gdk_window_get_display(gdk_window));
    // The window's own origin inside the GDK window it draws in.
    const wxPoint origin = window.GetScreenPosition();
    int gdk_x = 0;
    int gdk_y = 0;
    gdk_window_get_origin(gdk_window, &gdk_x, &gdk_y);
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdk_window, origin.x - gdk_x + area.x, origin.y - gdk_y + area.y,
                                                   area.width, area.height);
    if (pixbuf == nullptr)
        throw std::runtime_error("the X server gave no pixels for the area");
    // Left uncleared, as the loops below set each pixel.
    wxImage image(area.width, area.height, false);
    // Rows may be padded, so a row starts at y times the stride, not at y times width times
    // channels.
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x) {
            const guchar* p = pixels + y * stride + x * channels;
            image.SetRGB(x, y, p[0], p[1], p[2]);
        }
    g_object_unref(pixbuf);
    return image;
}

namespace {

// The toolkit's tooltips that show, drawn into `image` of `window`'s client
// area: a tooltip has a visual of its own, which the window's pixels leave
// out.
void DrawTooltips(wxImage& image, wxWindow& window)
{
    const wxPoint origin = window.GetScreenPosition();
    GList* windows = gtk_window_list_toplevels();
    for (GList* at = windows; at != nullptr; at = at->next) {
        auto* tooltip = GTK_WINDOW(at->data);
        // GTK can keep a tooltip's window after hiding it; only a mapped one shows.
        if (gtk_window_get_type_hint(tooltip) != GDK_WINDOW_TYPE_HINT_TOOLTIP ||
            !gtk_widget_get_mapped(GTK_WIDGET(tooltip)))
            continue;
        GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(tooltip));
        int x = 0;
        int y = 0;
        gdk_window_get_origin(gdk_window, &x, &y);
        GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdk_window, 0, 0, gdk_window_get_width(gdk_window),
                                                       gdk_window_get_height(gdk_window));
        if (pixbuf == nullptr)
            continue;
        const int stride = gdk_pixbuf_get_rowstride(pixbuf);
        const int channels = gdk_pixbuf_get_n_channels(pixbuf);
        const guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
        for (int row = 0; row < gdk_pixbuf_get_height(pixbuf); ++row) {
            for (int column = 0; column < gdk_pixbuf_get_width(pixbuf); ++column) {
                // Moves a tooltip pixel into the image through screen coordinates: a tooltip at x
                // 330 over a window at 300 puts its column 4 at 34. Pixels outside the image are
                // dropped, and fully transparent ones leave the window's pixel as it is.
                const int to_x = x - origin.x + column;
                const int to_y = y - origin.y + row;
                const guchar* p = pixels + row * stride + column * channels;
                if (to_x >= 0 && to_y >= 0 && to_x < image.GetWidth() && to_y < image.GetHeight() &&
                    (channels < 4 || p[3] != 0))
                    image.SetRGB(to_x, to_y, p[0], p[1], p[2]);
            }
        }
        g_object_unref(pixbuf);
    }
    // Frees the list alone; the windows in it belong to GTK.
    g_list_free(windows);
}

}  // namespace

// Does nothing unless the environment names a folder, so tests can call it unconditionally.
void SaveScreenshot(const std::string& name)
{
    const char* folder = std::getenv("VELLARIN_SCREENSHOT_DIR");
    if (folder == nullptr || *folder == '\0')
        return;
    // Saving needs a PNG handler. It is added once and belongs to the toolkit from then on.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    // Lets pending changes be drawn before the pixels are read.
    WaitForRepaint();
    wxFrame& frame = Frame();
    wxImage pixels = ScreenPixels(frame, wxRect(wxPoint(0, 0), frame.GetClientSize()));
    DrawTooltips(pixels, frame);
    pixels.SaveFile(std::string(folder) + "/" + name + ".png", wxBITMAP_TYPE_PNG);
}

#endif

}  // namespace gui
