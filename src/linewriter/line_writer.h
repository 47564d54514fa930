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

// How a result line ends on standard output on this platform: the writer
// sends each line's '\n' as this, and so does vellarin-lookup's lines format,
// so that both give the same bytes.
#ifdef _WIN32
inline constexpr std::string_view kResultLineEnd = "\r\n";
#else
inline constexpr std::string_view kResultLineEnd = "\n";
#endif

// Before anything else opens a file: every one of descriptors 0, 1 and 2 that
// is closed is opened on /dev/null, so that no later file (the display
// connection, say) takes its number and receives the result lines; and a
// reader that goes away no longer kills the program with SIGPIPE. Does
// nothing where there are no such descriptors (Windows).
void PrepareStandardStreams();

// Lines for one descriptor, in order, through a writer thread of its own.
// One thread appends and hands over; the writer thread does the rest. The
// descriptor is used by its number at every write, so it may be pointed
// elsewhere (dup2) while nothing is pending. Its flags are never changed.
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

    // Adds one whole line (its '\n' included; one is added if missing) to the
    // search under way. A line that would take the bytes not yet written past
    // the limit is dropped and counted, and so is every later line of the same
    // search. On Windows the line feed goes out as CR LF.
    void AppendLine(std::string_view line);

    // The search is over: its lines go to the writer thread. Never waits for
    // the descriptor.
    void EndSearch();

    // EndSearch, then waits at most timeout_ms for the writer to be done with
    // every line. True when it is.
    bool Flush(int timeout_ms);

    // Lines the reader did not get: dropped at the limit, lost to a failed
    // write (the reader went away, the device is full), and not yet wholly
    // written.
    std::size_t LinesNotWritten() const;

private:
    struct Shared;

    std::shared_ptr<Shared> shared_;  // also held by the writer thread
    std::size_t limit_;
    std::string search_;  // the lines of the search under way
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

// At exit: gives what is left two more seconds, then says once on standard
// error how many lines the reader did not get, if any. Never waits longer,
// even while the writer thread is stuck in a write: that thread's state is
// never freed, so the process may end under it.
void Finish();

}  // namespace stdout_lines
