// Times whole processes, the way a user at a shell meets them: start, all
// output read through a pipe, exit. The commands run in turns (one run of
// each, then the next round), so that a busy machine slows them alike, in an
// order that changes from round to round so that none always starts right
// after the same other one (bench/run_order.h); one warm-up round is not
// counted. Prints one line per command with the median
// and the minimum wall time, and the median processor time (user and system)
// the process itself used, which a busy machine disturbs less.
//
// Usage: process_bench <rounds> <command> [args...] [::: <command> [args...]]...
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "run_order.h"
#include "spawn_reader.h"

namespace {

double NowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double Ms(const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; }

// One run; its wall time in ms, or a negative value when it could not run.
double RunOnce(const std::vector<char*>& argv, long long& bytes_out, double& cpu_ms)
{
    const double start = NowMs();
    SpawnedReader child;
    if (SpawnReader(argv.data(), true, child) != 0)
        return -1;
    const pid_t pid = child.pid;
    bytes_out = 0;
    char buffer[65536];
    for (ssize_t n; (n = read(child.out, buffer, sizeof buffer)) > 0;)
        bytes_out += n;
    close(child.out);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double elapsed = NowMs() - start;
    cpu_ms = Ms(usage.ru_utime) + Ms(usage.ru_stime);
    // Status 1 (nothing found) is a normal answer for a look-up.
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return -1;
    return elapsed;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <rounds> <command> [args...] [::: <command> [args...]]...\n", argv[0]);
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    std::vector<std::vector<char*>> commands(1);
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], ":::") == 0)
            commands.emplace_back();
        else
            commands.back().push_back(argv[i]);
    }
    for (auto& command : commands)
        command.push_back(nullptr);

    std::vector<std::vector<double>> times(commands.size());
    std::vector<std::vector<double>> cpu_times(commands.size());
    std::vector<long long> bytes(commands.size());
    for (int round = 0; round <= rounds; ++round) {
        for (const std::size_t c : RunOrder(commands.size(), static_cast<std::size_t>(round))) {
            double cpu_ms = 0;
            const double ms = RunOnce(commands[c], bytes[c], cpu_ms);
            if (ms < 0) {
                std::fprintf(stderr, "process_bench: '%s' could not run or failed\n", commands[c][0]);
                return 1;
            }
            if (round > 0) {  // the first round warms the caches
                times[c].push_back(ms);
                cpu_times[c].push_back(cpu_ms);
            }
        }
    }
    for (std::size_t c = 0; c < commands.size(); ++c) {
        std::vector<double>& t = times[c];
        std::sort(t.begin(), t.end());
        std::vector<double>& cpu = cpu_times[c];
        std::sort(cpu.begin(), cpu.end());
        std::string line;
        for (std::size_t i = 0; commands[c][i] != nullptr; ++i)
            line += (i == 0 ? "" : " ") + std::string(commands[c][i]);
        std::printf("command=%zu median_ms=%.3f min_ms=%.3f cpu_median_ms=%.3f bytes=%lld runs=%zu  # %s\n", c,
                    t[t.size() / 2], t[0], cpu[cpu.size() / 2], bytes[c], t.size(), line.c_str());
    }
    return 0;
}
