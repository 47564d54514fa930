// Starts start-up probes many times, in turns, and reports for each the
// median, the minimum and the maximum of what it measured. Each run gets the
// launch time (CLOCK_MONOTONIC, taken just before the process is created) as
// its argument. The probes take turns within every round, so that a change in
// the machine's load falls on all of them alike, in an order that changes
// from round to round so that none always starts right after the same other
// one (bench/run_order.h); one round before the counted ones only warms the
// file cache. With two probes or more, the ratio of the first probe's figures to
// the second's is given too: of the medians, and the median of the ratios
// within each round.
//
// Usage: startup_bench [-n rounds] <probe>...   (default 18 rounds; with three
//        probes, a multiple of 6 balances their order)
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

long long MonotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// One run of the probe; returns its figure in ms, or a negative value.
double RunOnce(const char* probe)
{
    const std::string launch = std::to_string(MonotonicNs());
    char* child_argv[] = {const_cast<char*>(probe), const_cast<char*>(launch.c_str()), nullptr};
    SpawnedReader child;
    if (const int error = SpawnReader(child_argv, false, child); error != 0) {
        std::fprintf(stderr, "%s: %s\n", probe, std::strerror(error));
        return -1;
    }
    const pid_t pid = child.pid;
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(child.out, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(child.out);
    int status = 0;
    waitpid(pid, &status, 0);
    double ms = -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || std::sscanf(text.c_str(), "startup_ms %lf", &ms) != 1) {
        std::fprintf(stderr, "%s: no figure (status %d, output '%s')\n", probe, status, text.c_str());
        return -1;
    }
    return ms;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

const char* BaseName(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

}  // namespace

int main(int argc, char** argv)
{
    int rounds = 18;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "-n") == 0) {
        rounds = std::max(1, std::atoi(argv[2]));
        first = 3;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: %s [-n rounds] <probe>...\n", argv[0]);
        return 2;
    }
    const std::vector<const char*> probes(argv + first, argv + argc);
    const std::size_t count = probes.size();

    for (const char* probe : probes) {
        if (RunOnce(probe) < 0)
            return 1;
    }
    // samples[p][r]: probe p in round r.
    std::vector<std::vector<double>> samples(count);
    for (int round = 0; round < rounds; ++round) {
        for (const std::size_t p : RunOrder(count, static_cast<std::size_t>(round))) {
            const double ms = RunOnce(probes[p]);
            if (ms < 0)
                return 1;
            samples[p].push_back(ms);
        }
    }

    for (std::size_t p = 0; p < count; ++p) {
        const auto [low, high] = std::minmax_element(samples[p].begin(), samples[p].end());
        std::printf("startup %s median_ms=%.1f min_ms=%.1f max_ms=%.1f n=%d\n", BaseName(probes[p]), Median(samples[p]),
                    *low, *high, rounds);
    }
    if (count >= 2) {
        std::vector<double> ratios;
        for (int round = 0; round < rounds; ++round)
            ratios.push_back(samples[0][round] / samples[1][round]);
        const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
        std::printf("ratio %s/%s of_medians=%.3f median=%.3f min=%.3f max=%.3f n=%d\n", BaseName(probes[0]),
                    BaseName(probes[1]), Median(samples[0]) / Median(samples[1]), Median(ratios), *low, *high, rounds);
    }
    return 0;
}
