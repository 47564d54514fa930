// The result lines on their way to standard output, kept apart from the
// window so that a reader who is slow, absent or gone never holds it up.
// Free of any toolkit type; the platform's file calls are all in
// output_queue.cpp.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Before anything else opens a file: every one of descriptors 0, 1 and 2 that
// is closed is opened on /dev/null, so that no later file (the display
// connection, say) takes its number and receives the result lines; and a
// reader that goes away no longer kills the program with SIGPIPE. Does
// nothing where there are no such descriptors (Windows).
void PrepareStandardStreams();

// Lines for one descriptor, in order. Lines are appended during a search and
// handed over at its end; handed-over bytes are written as the descriptor
// takes them, never waiting on a pipe or terminal reader: where the
// descriptor leads to a pipe or terminal, the writes go through an own
// non-blocking open file description of the same pipe or terminal, so the
// description shared with other programs keeps its flags. Files and
// /dev/null are written at once, as a plain write does. Where the descriptor
// leads is looked at again before every write, so it may be pointed elsewhere
// (dup2) between writes.
//
// On Windows the lines go to the C runtime's stdout with a plain synchronous
// write; a program started without a console has none, and the lines are
// lost there.
class OutputQueue {
public:
    static constexpr std::size_t kDefaultLimit = std::size_t(64) << 20;

    explicit OutputQueue(int fd, std::size_t limit_bytes = kDefaultLimit);
    ~OutputQueue();
    OutputQueue(const OutputQueue&) = delete;
    OutputQueue& operator=(const OutputQueue&) = delete;

    // Adds one whole line (its '\n' included). A line that would take the
    // bytes not yet written past the limit is dropped and counted.
    void AppendLine(std::string_view line);

    // Hands every line appended so far to the writer.
    void HandOver();

    // Writes as much of the handed-over bytes as the descriptor takes now,
    // without waiting. Returns the number of handed-over bytes still to
    // write. Bytes that cannot be written at all (the reader went away, the
    // device is full, the descriptor leads nowhere) are let go quietly, as a
    // plain write would lose them.
    std::size_t WriteAvailable();

    // HandOver, then writes until nothing is left or timeout_ms have passed,
    // waiting for the descriptor to take more. True when nothing is left.
    bool Drain(int timeout_ms);

    // Lines dropped at the limit, and lines handed over but not (wholly)
    // written yet.
    std::size_t DroppedLines() const { return dropped_lines_; }
    std::size_t UnwrittenLines() const;

    std::size_t PendingBytes() const { return handed_over_ - written_; }

private:
    enum class Route {
        kUnknown,
        kPlain,           // a plain write to the descriptor (files, /dev/null)
        kOwnNonBlocking,  // an own non-blocking description of a pipe or terminal
        kSocket,          // send() on the descriptor, non-blocking per call
        kPolled,          // a pipe that could not be reopened: poll, then small writes
        kGone,            // the reader went away or nothing is open: lines are let go
    };

    void ChooseRoute();
    void CloseOwnDescription();
    // Writes from buffer_ at written_; returns false when the descriptor
    // takes nothing more now.
    bool WriteChunk();
    void LetGoOfHandedOver();
    void Compact();
    // Waits at most timeout_ms for the descriptor to take more.
    void WaitWritable(int timeout_ms);

    int fd_;
    std::size_t limit_;
    std::string buffer_;           // appended lines, the written ones at its front
    std::size_t written_ = 0;      // bytes of buffer_ already written or let go
    std::size_t handed_over_ = 0;  // bytes of buffer_ the writer may write
    std::size_t dropped_lines_ = 0;

    Route route_ = Route::kUnknown;
    int own_fd_ = -1;
    // Identity of what fd_ led to when route_ was chosen.
    unsigned long long target_dev_ = 0, target_ino_ = 0, target_rdev_ = 0;
    unsigned target_mode_ = 0;
};
