// Search runs in the real frame: VellarinApp builds and shows the window as
// the program does, then each search is started the way a click on the
// Search button starts it (a button event through the frame's event table)
// and timed from its start to its end, the grid filled. Each case also gets
// a second figure that adds the repaint of the grid.
//
// The full-index search is also run, alternately in the same loop, two
// other ways: the way the program ran it before its output was queued and its
// grid updates batched (stdio for every line, the grid redrawn after every
// row), and the toolkit's floor: the same per-row grid calls, batched, with
// every cell's string converted before the clock starts and no output.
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
#include <string>
#include <vector>

#include "Vellarin.h"
#include "gui_support.h"
#include "line_writer.h"
#include "street_rules.h"
#include "street_search.h"
#include "text8.h"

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

// The previous search path, the bare toolkit loop: the same grid calls per
// row, each line printed through stdio as its row is added, no batching.
void RunPreviousLoop()
{
    wxGrid& grid = gui::ResultGrid();
    const std::string query = ToText8(gui::StreetField().GetValue());
    gui::Frame().ClearResults();
    const SearchCriteria criteria{query.c_str(), -1, "", ""};
    std::string line;
    ForEachMatch(streets, criteria, [&grid, &line](const StreetRecord& r) {
        line.clear();
        AppendResultLine(line, r.name, r.page, r.community);
        std::fputs(line.c_str(), stdout);
        grid.AppendRows(1);
        const int row = grid.GetNumberRows() - 1;
        grid.SetCellValue(row, 0, FromText8(r.name));
        grid.SetCellValue(row, 1, FromText8(r.page));
        grid.SetCellValue(row, 2, FromText8(r.grid));
        grid.SetCellValue(row, 3, FromText8(CommunityDisplayName(r.community)));
    });
    const int rows = grid.GetNumberRows();
    if (rows < 10)
        grid.AppendRows(10 - rows);
    std::fflush(stdout);
}

// Every cell of the full-index search, converted once, before any timing.
std::vector<wxString>& FloorCells()
{
    static std::vector<wxString> cells;
    if (cells.empty()) {
        const SearchCriteria criteria{"", -1, "", ""};
        ForEachMatch(streets, criteria, [](const StreetRecord& r) {
            cells.push_back(FromText8(r.name));
            cells.push_back(FromText8(r.page));
            cells.push_back(FromText8(r.grid));
            cells.push_back(FromText8(CommunityDisplayName(r.community)));
        });
    }
    return cells;
}

// The floor: what the grid alone costs for the full index, the per-row calls
// of the program's search in a batch, with nothing to convert or print.
void RunFloor()
{
    const std::vector<wxString>& cells = FloorCells();
    wxGrid& grid = gui::ResultGrid();
    {
        const wxGridUpdateLocker batch(&grid);
        gui::Frame().ClearResults();
        for (std::size_t i = 0; i + 3 < cells.size(); i += 4) {
            grid.AppendRows(1);
            const int row = grid.GetNumberRows() - 1;
            grid.SetCellValue(row, 0, cells[i]);
            grid.SetCellValue(row, 1, cells[i + 1]);
            grid.SetCellValue(row, 2, cells[i + 2]);
            grid.SetCellValue(row, 3, cells[i + 3]);
        }
        const int rows = grid.GetNumberRows();
        if (rows < 10)
            grid.AppendRows(10 - rows);
    }
}

struct Figures {
    double median = 0, min = 0;
};

Figures Summarise(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2], samples.front()};
}

struct Way {
    const char* label;
    void (*run)();
};

// Runs each way once per repetition, one after the other, so that both see
// the same state of the machine.
void Measure(const char* query, const std::vector<Way>& ways, int repetitions)
{
    gui::SetCriteria(query);
    gui::WaitForRepaint();
    std::vector<std::vector<double>> run(ways.size()), run_and_paint(ways.size());
    std::vector<int> rows(ways.size());
    for (int i = 0; i < repetitions; ++i) {
        for (std::size_t w = 0; w < ways.size(); ++w) {
            const Clock::time_point start = Clock::now();
            ways[w].run();
            const Clock::time_point ran = Clock::now();
            gui::ResultGrid().Update();
            gui::Frame().Update();
            const Clock::time_point painted = Clock::now();
            run[w].push_back(Ms(ran - start));
            run_and_paint[w].push_back(Ms(painted - start));
            rows[w] = gui::ResultGrid().GetNumberRows();
            gui::WaitForQueuedEvents(gui::Frame());  // let the toolkit settle between runs
        }
    }
    for (std::size_t w = 0; w < ways.size(); ++w) {
        const Figures r = Summarise(run[w]);
        const Figures p = Summarise(run_and_paint[w]);
        std::fprintf(stderr,
                     "window_search %-10s rows=%-6d run_median_ms=%.2f run_min_ms=%.2f "
                     "run_paint_median_ms=%.2f run_paint_min_ms=%.2f n=%d\n",
                     ways[w].label, rows[w], r.median, r.min, p.median, p.min, repetitions);
    }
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
        FloorCells();
        Measure("",
                {{"all-blank", RunOneSearch}, {"all-blank-previous", RunPreviousLoop}, {"all-blank-floor", RunFloor}},
                repetitions);
        Measure("HIGH", {{"HIGH", RunOneSearch}}, repetitions);
        Measure("NO SUCH STREET ANYWHERE", {{"no-match", RunOneSearch}}, repetitions);
        // Whatever the last runs left to write.
        stdout_lines::Flush(2000);
        return 0;
    });
}
