// The result lines of the searches on their way to standard output. A search
// appends its lines and hands them over at its end; from there one writer
// thread owns them and writes them with plain blocking writes. The window
// never writes to standard output itself, so nothing it does waits for a
// reader, whether slow, paused, absent or gone. Free of any toolkit type.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "descriptors.h"
// kResultLineEnd: the writer sends each line's '\n' as this, and so does
// vellarin-lookup's lines format, so that both give the same bytes.
#include "system_streams.h"

// The lines a reader did not get, by what became of them. They add up with
// the lines the reader got to every line appended.
struct UnwrittenLines {
    std::size_t dropped = 0;      // past the limit on what is kept
    std::size_t pending = 0;      // not yet wholly written
    std::size_t reader_gone = 0;  // written to a pipe nobody had open
    std::size_t failed = 0;       // lost to other failed writes (a full device)
    std::error_code failure;      // the last of those failures
    std::size_t limit_bytes = 0;  // the limit, for saying what dropped means

    std::size_t Total() const { return dropped + pending + reader_gone + failed; }
};

// Lines for one descriptor, in order, through a writer thread of its own.
// One thread appends and hands over; the writer thread does the rest. The
// descriptor is used by its number at every write, so it may be pointed
// elsewhere (dup2) while nothing is pending. Its flags are never changed; one
// that someone else made non-blocking is waited on, never given up.
class LineWriter {
public:
    static constexpr std::size_t kDefaultLimit = std::size_t(64) << 20;

    explicit LineWriter(int fd, std::size_t limit_bytes = kDefaultLimit);
    // Lets go of the lines the thread has not taken yet; the thread ends after
    // those in hand. Never waits for it, so the descriptor must stay open
    // until Flush has returned true.
    ~LineWriter();
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    // Adds one line (its '\n' included; one is added if missing) to the
    // search under way. A line feed inside the line is written as a blank, so
    // that every line appended is one line for the reader. A line that would
    // take the bytes not yet written past the limit is dropped and counted,
    // and so is every later line of the same search. On Windows the line
    // feed goes out as CR LF.
    void AppendLine(std::string_view line);

    // The search is over: its lines go to the writer thread, moved, not
    // copied (only a last piece of a few KiB may join the one queued before
    // it). Never waits for the descriptor.
    void EndSearch();

    // EndSearch, then waits at most timeout_ms for the writer to be done with
    // every line. True when it is.
    bool Flush(int timeout_ms);

    // The writer writes nothing more after the write it is in, and this waits
    // at most wait_ms for that one to end. What is left stays counted as
    // pending; what is appended later is never written.
    void Stop(int wait_ms);

    // The lines the reader did not get so far.
    UnwrittenLines Unwritten() const;
    std::size_t LinesNotWritten() const { return Unwritten().Total(); }

private:
    struct Shared;

    // Whole lines, written in one write: at most a pipe's atomic write, or
    // one longer line.
    struct Piece {
        std::string bytes;
        std::size_t lines = 0;
    };

    std::shared_ptr<Shared> shared_;  // also held by the writer thread
    std::size_t limit_;
    std::vector<Piece> search_;  // the full pieces of the search under way
    Piece piece_;                // the piece being filled
    std::size_t search_bytes_ = 0;
    std::size_t search_lines_ = 0;
    std::size_t dropped_lines_ = 0;
    bool dropping_ = false;  // a line of the search under way was dropped
};

// The program's result lines, on standard output.
namespace stdout_lines {

// One result line, with its line feed, for the search under way.
void AppendLine(std::string_view line);

// The search is over: its lines go out as the reader takes them.
void EndSearch();

// Hands over every line and waits at most timeout_ms for all of them to be
// written (or lost). True when they are. Used by tests and benchmarks that
// point standard output elsewhere.
bool Flush(int timeout_ms);

// At exit: gives what is left two more seconds, stops the writer (a moment
// more for the write in hand), then says on standard error how many lines
// the reader did not get and why, if any, and only if standard error takes
// the message at once. Never waits longer, whatever standard output and
// standard error are: the writer thread's state is never freed, so the
// process may end under it. Lines appended later are not written.
void Finish();

// The message Finish writes for these lines; empty when there are none.
std::string ExitMessage(const UnwrittenLines& lines);

}  // namespace stdout_lines
