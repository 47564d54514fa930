// vellarin-lookup --file: 10,000 street names looked up in one process,
// against the floor of that work, one scan of the index per name (the core's
// ForEachMatch, matches counted, no output), here in this process. The two
// ways take turns in an order that changes from round to round
// (bench/run_order.h); each round's figures are the process's wall and
// processor time (its output read through a pipe, its messages about the
// names that match nothing thrown away) and the floor's.
//
// Then --pages against --file (and --count --file) for the same names, all
// whole processes, in turns in the same way.
//
// Then the memory a look-up of a large file takes, as the largest resident
// set (wait4's ru_maxrss, through bench/max_rss) of one run for each: the 10,000 names alone
// (some 100 KB), and two files of 100 MB: the same names followed by lines
// of 4,000 bytes, each a name that matches nothing (every line is read and
// looked up), and a single line of 100 MB (read past, never held). A file
// read as a stream takes the same memory whatever its size.
//
// The files are made in a temporary folder at the start, from the index
// (names and starts of names, one in ten with a letter changed), the same
// for every run of the benchmark, and removed at the end.
//
// Usage: batch_bench [benchmark options]
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "run_order.h"
#include "street_data.h"
#include "street_search.h"
#include "table_helpers.h"

extern char** environ;

namespace {

constexpr int kQueries = 10000;
constexpr int kSlipQueries = 2000;
constexpr std::size_t kLargeFile = 100u * 1000 * 1000;

double NowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double ThreadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double Ms(const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; }

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The names a round of deliveries might hold: whole index names and starts
// of them (three letters at least), one in ten with a letter changed, which
// mostly matches nothing. ASCII names only, so that the file's bytes are
// the index's.
std::vector<std::string> MakeQueries()
{
    std::mt19937 random(20261229);
    const int index_size = tables::IndexSize();
    std::vector<std::string> queries;
    while (static_cast<int>(queries.size()) < kQueries) {
        std::string name = streets[random() % static_cast<unsigned>(index_size)].name;
        if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            continue;
        if (name.size() > 3 && random() % 10 < 7)
            name.resize(3 + random() % (name.size() - 3));
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        if (name.size() < 3)
            continue;
        if (random() % 10 == 0)
            name[random() % name.size()] = static_cast<char>('A' + random() % 26);
        queries.push_back(name);
    }
    return queries;
}

struct Files {
    std::string dir;
    std::string queries;        // the 10,000 names
    std::string large_queries;  // the names, then lines of 4,000 bytes up to 100 MB
    std::string one_line;       // one line of 100 MB, then HIGH
    std::string spelt_right;    // 2,000 whole names
    std::string misspelt;       // the same names, each with a letter changed
    std::vector<std::string> names;
};

// The folder the files are in, once made: removed at the end.
std::string made_dir;

const Files& TheFiles()
{
    static const Files files = [] {
        Files made;
        std::string pattern = std::filesystem::temp_directory_path().string() + "/vellarin-batch-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("batch_bench: mkdtemp");
            std::exit(1);
        }
        made.dir = pattern;
        made_dir = pattern;
        made.names = MakeQueries();
        std::string text;
        for (const std::string& name : made.names)
            text += name + "\n";
        made.queries = made.dir + "/queries.txt";
        std::ofstream(made.queries, std::ios::binary) << text;

        made.large_queries = made.dir + "/large-queries.txt";
        {
            std::ofstream large(made.large_queries, std::ios::binary);
            large << text;
            const std::string long_name = std::string(3999, 'Q') + "\n";
            for (std::size_t size = text.size(); size < kLargeFile; size += long_name.size())
                large << long_name;
        }
        // Whole names, a letter in the middle of each changed to one that
        // rarely stands there: nearly every one matches nothing, and its
        // nearest names are sought.
        std::mt19937 random(20260101);
        std::string right, wrong;
        for (int n = 0; n < kSlipQueries;) {
            std::string name = streets[random() % static_cast<unsigned>(tables::IndexSize())].name;
            if (name.size() < 5 ||
                std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
                continue;
            right += name + "\n";
            char& letter = name[name.size() / 2];
            letter = letter == 'Q' ? 'X' : 'Q';
            wrong += name + "\n";
            ++n;
        }
        made.spelt_right = made.dir + "/spelt-right.txt";
        std::ofstream(made.spelt_right, std::ios::binary) << right;
        made.misspelt = made.dir + "/misspelt.txt";
        std::ofstream(made.misspelt, std::ios::binary) << wrong;

        made.one_line = made.dir + "/one-line.txt";
        {
            std::ofstream one(made.one_line, std::ios::binary);
            const std::string piece(1 << 20, 'H');
            for (std::size_t size = 0; size < kLargeFile; size += piece.size())
                one << piece;
            one << "\nHIGH\n";
        }
        return made;
    }();
    return files;
}

// One run of the tool with `args`, its output read to the end through a
// pipe, its messages to /dev/null.
struct ProcessRun {
    double wall_ms = -1;
    double cpu_ms = 0;
    long max_rss_kib = 0;  // when measured
    long long bytes_out = 0;
    long long lines_out = 0;
};

ProcessRun RunTool(const std::vector<std::string>& args, bool measure_memory = false)
{
    // The resident set through max_rss, which starts the tool from a small
    // process; the times without it, so that they are the tool's alone.
    const std::string report = made_dir + "/max_rss.txt";
    std::vector<std::string> strings;
    if (measure_memory)
        strings = {MAX_RSS, report};
    strings.push_back(VELLARIN_LOOKUP);
    strings.insert(strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : strings)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    ProcessRun run;
    int out[2];
    if (pipe(out) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const double start = NowMs();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return run;
    }
    char buffer[65536];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        run.bytes_out += n;
        run.lines_out += std::count(buffer, buffer + n, '\n');
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    // Status 1 (nothing matched) and 2 (a line read past) are answers too.
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 2)
        return run;
    run.wall_ms = NowMs() - start;
    run.cpu_ms = Ms(usage.ru_utime) + Ms(usage.ru_stime);
    if (measure_memory && !(std::ifstream(report) >> run.max_rss_kib))
        run.wall_ms = -1;
    return run;
}

// The floor: one scan of the index per name, the rows counted as the tool
// writes them: one per match, and one for a name that matches nothing.
long ScanEachName(const std::vector<std::string>& names)
{
    long rows = 0;
    for (const std::string& name : names) {
        long matches = 0;
        ForEachMatch(streets, SearchCriteria{name.c_str(), -1, "", ""}, [&matches](const StreetRecord&) { ++matches; });
        rows += std::max(matches, 1L);
    }
    benchmark::DoNotOptimize(rows);
    return rows;
}

// Each iteration is one round: the tool and the floor, in turns. The time
// Google Benchmark reports is the tool's; the counters hold both ways'
// medians and their ratios, of the clock and of processor time.
void BM_TenThousandNamesAgainstOneScanEach(benchmark::State& state)
{
    const Files& files = TheFiles();
    std::vector<double> tool_ms, tool_cpu_ms, floor_ms, floor_cpu_ms, round_ratio;
    long floor_matches = 0;
    long long tool_rows = 0;
    std::size_t round = 0;
    for (auto _ : state) {
        double round_tool = 0, round_floor = 0;
        for (const std::size_t way : RunOrder(2, round)) {
            if (way == 0) {
                const ProcessRun run = RunTool({"-f", "tsv", "--no-header", "--file", files.queries});
                if (run.wall_ms < 0) {
                    state.SkipWithError("vellarin-lookup did not run or failed");
                    return;
                }
                tool_rows = run.lines_out;
                round_tool = run.wall_ms;
                tool_cpu_ms.push_back(run.cpu_ms);
            } else {
                const double start = NowMs();
                const double cpu_start = ThreadCpuMs();
                floor_matches = ScanEachName(files.names);
                floor_cpu_ms.push_back(ThreadCpuMs() - cpu_start);
                round_floor = NowMs() - start;
            }
        }
        tool_ms.push_back(round_tool);
        floor_ms.push_back(round_floor);
        round_ratio.push_back(round_tool / round_floor);
        state.SetIterationTime(round_tool / 1e3);
        ++round;
    }
    if (tool_rows != floor_matches) {
        state.SkipWithError("the tool's rows and the floor's matches differ");
        return;
    }
    state.counters["names"] = kQueries;
    state.counters["rows"] = static_cast<double>(tool_rows);
    state.counters["tool_ms"] = Median(tool_ms);
    state.counters["floor_ms"] = Median(floor_ms);
    state.counters["ratio"] = Median(tool_ms) / Median(floor_ms);
    state.counters["round_ratio"] = Median(round_ratio);
    state.counters["tool_cpu_ms"] = Median(tool_cpu_ms);
    state.counters["floor_cpu_ms"] = Median(floor_cpu_ms);
    state.counters["cpu_ratio"] = Median(tool_cpu_ms) / Median(floor_cpu_ms);
}
// An even number of rounds balances the order.
BENCHMARK(BM_TenThousandNamesAgainstOneScanEach)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// 2,000 misspelt names through --file, each miss explained (on standard
// error as a terminal would have it, here thrown away, and in the Reason
// column), with and without --no-suggest, against the same names spelt
// right: three whole processes a round, in turns.
void BM_MisspeltAgainstSpeltRight(benchmark::State& state)
{
    const Files& files = TheFiles();
    const std::vector<std::string> ways[] = {
        {"-f", "tsv", "--no-header", "--file", files.misspelt},
        {"-f", "tsv", "--no-header", "--no-suggest", "--file", files.misspelt},
        {"-f", "tsv", "--no-header", "--file", files.spelt_right},
    };
    constexpr std::size_t kWays = std::size(ways);
    std::vector<double> ms[kWays];
    std::size_t round = 0;
    for (auto _ : state) {
        for (const std::size_t way : RunOrder(kWays, round)) {
            const ProcessRun run = RunTool(ways[way]);
            if (run.wall_ms < 0) {
                state.SkipWithError("vellarin-lookup did not run or failed");
                return;
            }
            ms[way].push_back(run.wall_ms);
        }
        state.SetIterationTime(ms[0].back() / 1e3);
        ++round;
    }
    state.counters["misspelt_ms"] = Median(ms[0]);
    state.counters["no_suggest_ms"] = Median(ms[1]);
    state.counters["spelt_right_ms"] = Median(ms[2]);
    state.counters["ratio"] = Median(ms[0]) / Median(ms[2]);
    state.counters["no_suggest_ratio"] = Median(ms[1]) / Median(ms[2]);
}
// Six rounds balance the order of three ways.
BENCHMARK(BM_MisspeltAgainstSpeltRight)->Iterations(12)->UseManualTime()->Unit(benchmark::kMillisecond);

// --pages against --file for the same 10,000 names, in turns: the plan
// takes the same scans and, in place of writing each street (and each
// miss's row with its reason), reads its pages and at the end chooses the
// pages. --count --file, the same scans with the least output, shows what
// the plan itself costs. The time Google Benchmark reports is --pages'; the
// counters hold each way's medians and the ratios.
void BM_PagesAgainstFile(benchmark::State& state)
{
    const Files& files = TheFiles();
    const std::vector<std::string> ways[] = {
        {"--pages", "-f", "tsv", "--no-header", "--file", files.queries},
        {"-f", "tsv", "--no-header", "--file", files.queries},
        {"--count", "--file", files.queries},
    };
    constexpr std::size_t kWays = std::size(ways);
    std::vector<double> ms[kWays], cpu_ms[kWays], round_ratio;
    long long plan_rows = 0;
    std::size_t round = 0;
    for (auto _ : state) {
        double round_ms[kWays] = {};
        for (const std::size_t way : RunOrder(kWays, round)) {
            const ProcessRun run = RunTool(ways[way]);
            if (run.wall_ms < 0) {
                state.SkipWithError("vellarin-lookup did not run or failed");
                return;
            }
            round_ms[way] = run.wall_ms;
            ms[way].push_back(run.wall_ms);
            cpu_ms[way].push_back(run.cpu_ms);
            if (way == 0)
                plan_rows = run.lines_out;
        }
        round_ratio.push_back(round_ms[0] / round_ms[1]);
        state.SetIterationTime(round_ms[0] / 1e3);
        ++round;
    }
    if (plan_rows == 0) {
        state.SkipWithError("the plan has no pages");
        return;
    }
    state.counters["names"] = kQueries;
    state.counters["plan_pages"] = static_cast<double>(plan_rows);
    state.counters["pages_ms"] = Median(ms[0]);
    state.counters["file_ms"] = Median(ms[1]);
    state.counters["count_ms"] = Median(ms[2]);
    state.counters["ratio"] = Median(ms[0]) / Median(ms[1]);
    state.counters["round_ratio"] = Median(round_ratio);
    state.counters["count_ratio"] = Median(ms[0]) / Median(ms[2]);
    state.counters["pages_cpu_ms"] = Median(cpu_ms[0]);
    state.counters["file_cpu_ms"] = Median(cpu_ms[1]);
    state.counters["cpu_ratio"] = Median(cpu_ms[0]) / Median(cpu_ms[1]);
}
// Three ways are balanced over six rounds.
BENCHMARK(BM_PagesAgainstFile)->Iterations(12)->UseManualTime()->Unit(benchmark::kMillisecond);

// One run per file, the largest resident set of each; the look-up of a
// single name for comparison.
void BM_PeakMemory(benchmark::State& state)
{
    const Files& files = TheFiles();
    const struct {
        const char* counter;
        std::vector<std::string> args;
    } runs[] = {
        {"one_name_kib", {"-f", "tsv", "HIGH"}},
        {"names_10k_kib", {"-f", "tsv", "--file", files.queries}},
        {"names_100mb_kib", {"-f", "tsv", "--file", files.large_queries}},
        {"one_line_100mb_kib", {"-f", "tsv", "--file", files.one_line}},
    };
    for (auto _ : state) {
        for (const auto& r : runs) {
            const ProcessRun run = RunTool(r.args, true);
            if (run.wall_ms < 0) {
                state.SkipWithError("vellarin-lookup did not run or failed");
                return;
            }
            state.counters[r.counter] = static_cast<double>(run.max_rss_kib);
        }
    }
}
BENCHMARK(BM_PeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!made_dir.empty())
        std::filesystem::remove_all(made_dir);
    return 0;
}
