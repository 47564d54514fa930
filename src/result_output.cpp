/*
 * Lines gather in one shared queue during a search; EndSearch hands them over and tries a write at
 * once, and only a remainder starts the timer, whose ticks go on writing until nothing is pending.
 * Flush instead holds its caller until the queue is empty or time runs out, and Finish ends with
 * it. Queue and timer are shared without a lock, so calls belong on one thread.
 */
#include "result_output.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/timer.h>

#include "output_queue.h"

namespace result_output {
namespace {

constexpr int kStandardOutput = 1;
constexpr int kExitDrainMs = 2000;
constexpr int kFastRetryMs = 5;
constexpr int kSlowestRetryMs = 200;

OutputQueue& Queue()
{
    static OutputQueue queue(kStandardOutput);
    return queue;
}

// Writes what is pending while anything is, from the event loop; waits
// longer between tries while the reader takes nothing.
class PendingWriter : public wxTimer {
public:
    void Kick()
    {
        interval_ms_ = kFastRetryMs;
        Start(interval_ms_);
    }

    void Notify() override
    {
        const std::size_t before = Queue().PendingBytes();
        const std::size_t after = Queue().WriteAvailable();
        if (after == 0) {
            Stop();
            return;
        }
        // Progress brings back 5 ms; a tick that wrote nothing doubles the wait: 5, 10, 20, 40,
        // 80, 160, then 200, where it stays.
        const int next = after < before ? kFastRetryMs : std::min(interval_ms_ * 2, kSlowestRetryMs);
        if (next != interval_ms_) {
            interval_ms_ = next;
            Start(interval_ms_);
        }
    }

private:
    int interval_ms_ = kFastRetryMs;
};

// Null until an EndSearch leaves bytes unwritten with the toolkit present.
std::unique_ptr<PendingWriter> writer;

}  // namespace

void AppendLine(const std::string& line) { Queue().AppendLine(line); }

void EndSearch()
{
    Queue().HandOver();
    if (Queue().WriteAvailable() == 0) {
        if (writer)
            writer->Stop();
        return;
    }
    // A timer needs the toolkit; without it the rest waits for Flush.
    if (wxTheApp == nullptr)
        return;
    if (!writer)
        writer = std::make_unique<PendingWriter>();
    writer->Kick();
}

bool Flush(int timeout_ms)
{
    const bool all_written = Queue().Drain(timeout_ms);
    if (all_written && writer)
        writer->Stop();
    return all_written;
}

void Finish()
{
    Flush(kExitDrainMs);
    // Destroyed here rather than with the other statics, which would be after the toolkit has shut
    // down.
    writer.reset();
    static bool reported = false;
    const std::size_t lost = Queue().DroppedLines() + Queue().UnwrittenLines();
    if (lost != 0 && !reported) {
        reported = true;
        const std::string message =
            "vellarin: " + std::to_string(lost) + " result lines were not written: standard output was not read\n";
        std::fputs(message.c_str(), stderr);
    }
}

}  // namespace result_output
