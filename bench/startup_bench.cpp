// Starts a start-up probe many times and reports the median and the minimum
// of what it measured. Each run gets the launch time (CLOCK_MONOTONIC, taken
// just before the process is created) as its argument; the first run only
// warms the file cache and is not counted.
//
// Usage: startup_bench <probe> [runs]   (default 15)
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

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

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <probe> [runs]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
    if (RunOnce(argv[1]) < 0)
        return 1;
    std::vector<double> samples;
    for (int i = 0; i < runs; ++i) {
        const double ms = RunOnce(argv[1]);
        if (ms < 0)
            return 1;
        samples.push_back(ms);
    }
    std::sort(samples.begin(), samples.end());
    const char* slash = std::strrchr(argv[1], '/');
    std::printf("startup %s median_ms=%.1f min_ms=%.1f n=%d\n", slash ? slash + 1 : argv[1],
                samples[samples.size() / 2], samples.front(), runs);
    return 0;
}
