// Search runs in the real frame: VellarinApp builds and shows the window as
// the program does, then each search is started the way a click on the
// Search button starts it (a button event through the frame's event table)
// and timed from its start to its end, the grid filled. Each case also gets
// a second figure that adds the repaint of the grid.
//
// The full-index search is also run two other ways in the same rounds: the
// way the program ran it before its output was queued and its grid updates
// batched (stdio for every line, the grid redrawn after every row), and the
// toolkit's floor: the same per-row grid calls, batched, with every cell's
// string converted before the clock starts and no output.
//
// Every run starts from the same state. Before each one, the lines of the
// previous search are written out, the toolkit's queued events handled, and
// the caches filled with other data (a buffer larger than the last-level
// cache read through), so that no way finds its data cached by the way
// before it. The ways take turns in an order that changes from round to
// round (bench/run_order.h), so that none always follows the same other one;
// one round before the counted ones is not counted.
//
// Run under Xvfb. The searches' result lines go to /dev/null; the report is
// written to standard error.
//
// Usage: window_bench [rounds]   (default 12; a multiple of 6 balances the
//                                 order of the three full-index ways)
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "Vellarin.h"
#include "gui_support.h"
#include "line_writer.h"
#include "result_columns.h"
#include "run_order.h"
#include "street_rules.h"
#include "street_search.h"
#include "text8.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The processor time this thread has used: unlike the clock, it does not run
// while other programs of a busy machine have the processor.
double ThreadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// The largest cache of the first processor, in bytes, from sysfs; 0 when it
// cannot be read.
std::size_t LargestCacheBytes()
{
    std::size_t largest = 0;
    for (int index = 0; index < 8; ++index) {
        std::ifstream size_file("/sys/devices/system/cpu/cpu0/cache/index" + std::to_string(index) + "/size");
        std::size_t size = 0;
        std::string unit;
        if (!(size_file >> size))
            continue;
        size_file >> unit;
        size <<= unit == "K" ? 10 : unit == "M" ? 20 : unit == "G" ? 30 : 0;
        largest = std::max(largest, size);
    }
    return largest;
}

// Other data, half as large again as the last-level cache (at least 64 MiB):
// reading it through leaves nothing of a way's own data or code in any cache.
class CacheFill {
public:
    CacheFill()
        : cache_bytes_(LargestCacheBytes()),
          data_(std::max(cache_bytes_ / 2 * 3, std::size_t(64) << 20), 1)  // every page really there
    {
    }

    void Run()
    {
        unsigned sum = 0;
        for (std::size_t i = 0; i < data_.size(); i += kLineBytes)
            sum += data_[i];
        sink_ = sum;
    }

    std::size_t CacheBytes() const { return cache_bytes_; }
    std::size_t Bytes() const { return data_.size(); }

private:
    static constexpr std::size_t kLineBytes = 64;
    std::size_t cache_bytes_;
    std::vector<unsigned char> data_;
    volatile unsigned sink_ = 0;
};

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
        for (int col = 0; col < kResultColumnCount; ++col)
            grid.SetCellValue(row, col, FromText8(ColumnText(kResultColumns[col], r)));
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
            for (const ResultColumn& column : kResultColumns)
                cells.push_back(FromText8(ColumnText(column, r)));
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
        for (std::size_t i = 0; i + kResultColumnCount <= cells.size(); i += kResultColumnCount) {
            grid.AppendRows(1);
            const int row = grid.GetNumberRows() - 1;
            for (int col = 0; col < kResultColumnCount; ++col)
                grid.SetCellValue(row, col, cells[i + col]);
        }
        const int rows = grid.GetNumberRows();
        if (rows < 10)
            grid.AppendRows(10 - rows);
    }
}

struct Figures {
    double median = 0, min = 0, max = 0;
};

Figures Summarise(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2], samples.front(), samples.back()};
}

struct Way {
    const char* label;
    void (*run)();
};

// Each way's run times, in the order of the rounds: on the clock, on the
// clock with the repaint, and in processor time.
struct Samples {
    std::vector<std::vector<double>> run, run_and_paint, run_cpu;
};

// One uncounted round, then `rounds` rounds in which every way runs once, in
// the round's order, each from the same state.
Samples Measure(const char* query, const std::vector<Way>& ways, int rounds, CacheFill& fill)
{
    gui::SetCriteria(query);
    gui::WaitForRepaint();
    Samples samples;
    samples.run.resize(ways.size());
    samples.run_and_paint.resize(ways.size());
    samples.run_cpu.resize(ways.size());
    std::vector<int> rows(ways.size());
    for (int round = -1; round < rounds; ++round) {
        for (const std::size_t w : RunOrder(ways.size(), static_cast<std::size_t>(round + 1))) {
            stdout_lines::Flush(2000);               // the writer is idle
            gui::WaitForQueuedEvents(gui::Frame());  // and so is the toolkit
            fill.Run();
            const double start_cpu = ThreadCpuMs();
            const Clock::time_point start = Clock::now();
            ways[w].run();
            const Clock::time_point ran = Clock::now();
            const double ran_cpu = ThreadCpuMs();
            gui::ResultGrid().Update();
            gui::Frame().Update();
            const Clock::time_point painted = Clock::now();
            rows[w] = gui::ResultGrid().GetNumberRows();
            if (round >= 0) {
                samples.run[w].push_back(Ms(ran - start));
                samples.run_and_paint[w].push_back(Ms(painted - start));
                samples.run_cpu[w].push_back(ran_cpu - start_cpu);
            }
        }
    }
    for (std::size_t w = 0; w < ways.size(); ++w) {
        const Figures r = Summarise(samples.run[w]);
        const Figures p = Summarise(samples.run_and_paint[w]);
        const Figures c = Summarise(samples.run_cpu[w]);
        std::fprintf(stderr,
                     "window_search %-10s rows=%-6d run_median_ms=%.2f run_min_ms=%.2f "
                     "run_paint_median_ms=%.2f run_paint_min_ms=%.2f cpu_median_ms=%.2f cpu_min_ms=%.2f n=%d\n",
                     ways[w].label, rows[w], r.median, r.min, p.median, p.min, c.median, c.min, rounds);
    }
    return samples;
}

// Searches of different texts in the same rounds, each way setting its own
// text in the street field before the clock starts.
struct Query {
    const char* label;
    std::string text;
};

void MeasureEach(std::vector<Query> queries, int rounds, CacheFill& fill)
{
    Samples samples;
    samples.run.resize(queries.size());
    samples.run_and_paint.resize(queries.size());
    for (int round = -1; round < rounds; ++round) {
        for (const std::size_t q : RunOrder(queries.size(), static_cast<std::size_t>(round + 1))) {
            gui::StreetField().ChangeValue(wxString::FromUTF8(queries[q].text));
            stdout_lines::Flush(2000);
            gui::WaitForQueuedEvents(gui::Frame());
            fill.Run();
            const Clock::time_point start = Clock::now();
            RunOneSearch();
            const Clock::time_point ran = Clock::now();
            gui::Frame().Update();
            const Clock::time_point painted = Clock::now();
            if (round >= 0) {
                samples.run[q].push_back(Ms(ran - start));
                samples.run_and_paint[q].push_back(Ms(painted - start));
            }
        }
    }
    for (std::size_t q = 0; q < queries.size(); ++q) {
        const Figures r = Summarise(samples.run[q]);
        const Figures p = Summarise(samples.run_and_paint[q]);
        std::fprintf(stderr,
                     "window_search %-10s run_median_ms=%.2f run_min_ms=%.2f run_max_ms=%.2f "
                     "run_paint_median_ms=%.2f n=%d\n",
                     queries[q].label, r.median, r.min, r.max, p.median, rounds);
    }
}

// A round of `lines` addresses, one a line, as pasted: streets of the
// stand-in index with numbers, communities and a crossing among them.
std::string RoundOfLines(int lines)
{
    static const char* const kLines[] = {
        "12 Inglis Rd, Surrey",           "1234 Kingsway, Burnaby",      "Haig Ave/Buchanan St, North Vancouver",
        "33400 Lougheed Hwy, Mission BC", "4500 Balfour Ave, Vancouver", "5 Cedar Ave",
        "Kingswyy St, Burnaby",
    };
    std::string text;
    for (int i = 0; i < lines; ++i)
        text += std::string(kLines[i % (sizeof kLines / sizeof kLines[0])]) + "\n";
    return text;
}

// One way's run times against another's: the ratio of their medians, and
// the median and range of the ratios within each round.
void ReportRatio(const char* label, const std::vector<double>& way, const std::vector<double>& base)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < way.size() && i < base.size(); ++i)
        ratios.push_back(way[i] / base[i]);
    const Figures r = Summarise(ratios);
    std::fprintf(stderr, "window_ratio %s of_medians=%.3f median=%.3f min=%.3f max=%.3f n=%zu\n", label,
                 Summarise(way).median / Summarise(base).median, r.median, r.min, r.max, ratios.size());
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 12;

    // The result lines of every search go nowhere; the report goes to stderr.
    std::fflush(stdout);
    const int null_fd = open("/dev/null", O_WRONLY);
    if (null_fd < 0 || dup2(null_fd, STDOUT_FILENO) < 0) {
        std::perror("/dev/null");
        return 2;
    }
    close(null_fd);

    return gui::RunWithFrame(argv[0], [rounds] {
        FloorCells();
        CacheFill fill;
        std::fprintf(stderr, "window_cache largest_cache_kib=%zu fill_mib=%zu\n", fill.CacheBytes() >> 10,
                     fill.Bytes() >> 20);
        const Samples all = Measure(
            "", {{"all-blank", RunOneSearch}, {"all-blank-previous", RunPreviousLoop}, {"all-blank-floor", RunFloor}},
            rounds, fill);
        ReportRatio("all-blank/all-blank-floor", all.run[0], all.run[2]);
        ReportRatio("all-blank/all-blank-floor(cpu)", all.run_cpu[0], all.run_cpu[2]);
        Measure("HIGH", {{"HIGH", RunOneSearch}}, rounds, fill);
        // The no-match searches in turns: a name, an address line whose
        // message reads it and offers its street, and a pasted round of
        // twenty lines, each read, with its pages. The message's parts are
        // made by the first, uncounted round and reused after.
        MeasureEach({{"no-match", "NO SUCH STREET ANYWHERE"},
                     {"address", "#305-1234 Kingsway, Burnaby BC V5H 2B1"},
                     {"round-20", RoundOfLines(20)}},
                    rounds, fill);
        // Whatever the last runs left to write.
        stdout_lines::Flush(2000);
        return 0;
    });
}
