// Search runs in the real frame: VellarinApp builds and shows the window as
// the program does, then each search is started the way a click on the
// Search button starts it (a button event through the frame's event table)
// and timed from its start to its end, the grid filled. Each case also gets
// a second figure that adds the repaint of the grid.
//
// Run under Xvfb. The searches' result lines go to /dev/null; the report is
// written to standard error.
//
// Usage: window_bench [repetitions]   (default 9)
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Vellarin.h"
#include "gui_support.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void RunOneSearch()
{
    wxBitmapButton& button = gui::SearchButtonControl();
    wxCommandEvent click(wxEVT_BUTTON, ID_SEARCH);
    click.SetEventObject(&button);
    button.ProcessWindowEvent(click);
}

struct Figures {
    double median = 0, min = 0;
};

Figures Summarise(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2], samples.front()};
}

struct Case {
    const char* label;
    const char* query;
};

void Measure(const Case& c, int repetitions)
{
    gui::SetCriteria(c.query);
    gui::WaitForRepaint();
    std::vector<double> run, run_and_paint;
    int rows = 0;
    for (int i = 0; i < repetitions; ++i) {
        const Clock::time_point start = Clock::now();
        RunOneSearch();
        const Clock::time_point ran = Clock::now();
        gui::ResultGrid().Update();
        gui::Frame().Update();
        const Clock::time_point painted = Clock::now();
        run.push_back(Ms(ran - start));
        run_and_paint.push_back(Ms(painted - start));
        rows = gui::ResultGrid().GetNumberRows();
        gui::WaitForQueuedEvents(gui::Frame());  // let the toolkit settle between runs
    }
    const Figures r = Summarise(run);
    const Figures p = Summarise(run_and_paint);
    std::fprintf(stderr,
                 "window_search %-10s rows=%-6d run_median_ms=%.2f run_min_ms=%.2f "
                 "run_paint_median_ms=%.2f run_paint_min_ms=%.2f n=%d\n",
                 c.label, rows, r.median, r.min, p.median, p.min, repetitions);
}

}  // namespace

int main(int argc, char** argv)
{
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;

    // The result lines of every search go nowhere; the report goes to stderr.
    std::fflush(stdout);
    const int null_fd = open("/dev/null", O_WRONLY);
    if (null_fd < 0 || dup2(null_fd, STDOUT_FILENO) < 0) {
        std::perror("/dev/null");
        return 2;
    }
    close(null_fd);

    return gui::RunWithFrame(argv[0], [repetitions] {
        const Case cases[] = {{"all-blank", ""}, {"HIGH", "HIGH"}, {"no-match", "NO SUCH STREET ANYWHERE"}};
        for (const Case& c : cases)
            Measure(c, repetitions);
        return 0;
    });
}
