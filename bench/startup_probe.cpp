// Start-up probe: measures the time from the moment it was launched to the
// first time its frame is drawn on the screen, prints it and exits at once.
// Built three times from this file: around the program's own VellarinApp and
// VellarinFrame (PROBE_VELLARIN_FRAME); around a plain wxFrame of the same
// place and size whose panel holds what the program's layout function builds
// and nothing else (PROBE_LAYOUT_ONLY); and around a bare wxFrame holding one
// empty panel. The first two differ only by what the program does after its
// layout (the lists, the look, the accessibility, the grid's rows), the last
// two by what the layout itself costs.
//
// Usage: startup_probe_* [launch-time]
//   launch-time: CLOCK_MONOTONIC nanoseconds taken by the launcher just
//   before it started this process (startup_bench does that). Without it,
//   the process start time from /proc/self/stat is used (10 ms ticks).
//
// Prints "startup_ms <milliseconds>" on standard output.
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include <gtk/gtk.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/panel.h>

#if defined(PROBE_VELLARIN_FRAME)
#include "Vellarin.h"
using ProbeBase = VellarinApp;
#elif defined(PROBE_LAYOUT_ONLY)
#include "Vellarin_wdr.h"
using ProbeBase = wxApp;
#else
using ProbeBase = wxApp;
#endif

namespace {

std::int64_t launch_ns = -1;  // on the clock of clock_id below
clockid_t clock_id = CLOCK_MONOTONIC;

std::int64_t Now()
{
    timespec ts{};
    clock_gettime(clock_id, &ts);
    return std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// The process start as the kernel recorded it: field 22 of /proc/self/stat,
// in clock ticks since boot, which CLOCK_BOOTTIME counts too.
std::int64_t ProcessStartNs()
{
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name (field 2) may hold blanks; count fields after its ')'.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
    }
    const long long ticks = std::atoll(field.c_str());
    return ticks * (1000000000LL / sysconf(_SC_CLK_TCK));
}

gboolean OnFirstDraw(GtkWidget* /*widget*/, cairo_t* /*cr*/, gpointer /*data*/)
{
    const std::int64_t elapsed = Now() - launch_ns;
    std::printf("startup_ms %.2f\n", elapsed / 1e6);
    std::fflush(stdout);
    // Nothing after the first picture is part of the measurement.
    _exit(0);
}

class ProbeApp : public ProbeBase {
public:
    bool OnInit() override
    {
#ifdef PROBE_VELLARIN_FRAME
        if (!VellarinApp::OnInit())
            return false;
        wxWindow* frame = GetTopWindow();
#elif defined(PROBE_LAYOUT_ONLY)
        // The program's frame and panel as its constructor makes them, given
        // only the layout.
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Vellarin", wxPoint(20, 20), wxSize(650, 520));
        auto* panel = new wxPanel(frame, wxID_ANY, wxDefaultPosition, wxSize(650, 520), wxTAB_TRAVERSAL, "toppanel");
        Vellarin(panel, true, true);
        frame->Show(true);
#else
        // The base OnInit is not called, as in the program: no options.
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Minimal", wxPoint(20, 20), wxSize(650, 520));
        new wxPanel(frame);
        frame->Show(true);
#endif
        // Connected after the default handler: runs once the whole window,
        // children included, has been drawn.
        g_signal_connect_after(frame->GetHandle(), "draw", G_CALLBACK(OnFirstDraw), nullptr);
        return true;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1) {
        launch_ns = std::strtoll(argv[1], nullptr, 10);
    } else {
        clock_id = CLOCK_BOOTTIME;
        launch_ns = ProcessStartNs();
    }
    wxApp::SetInstance(new ProbeApp());
    int wx_argc = 1;
    char* wx_argv[] = {argv[0], nullptr};
    return wxEntry(wx_argc, wx_argv);
}
