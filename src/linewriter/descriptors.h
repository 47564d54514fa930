// Writing to a descriptor, the same way on every platform: the whole buffer
// or an error, whatever kind of file is behind it, and never a change to
// flags the descriptor shares with other processes. Free of any toolkit type
// and of the core.
#pragma once

#include <cstddef>
#include <string_view>
#include <system_error>

// Before anything else opens a file: every one of descriptors 0, 1 and 2 that
// is closed is opened on /dev/null, so that no later file (the display
// connection, say) takes its number and receives the result lines; and a
// reader that goes away no longer kills the program with SIGPIPE. Does
// nothing where there are no such descriptors (Windows).
void PrepareStandardStreams();

// How far a write got.
struct WriteResult {
    std::size_t written = 0;  // bytes written, from the start of the buffer
    // Why it stopped short; empty when every byte was written. A reader that
    // went away compares equal to std::errc::broken_pipe on every platform, a
    // full device to std::errc::no_space_on_device; message() says it in words.
    std::error_code error;
};

// Writes all of data to the descriptor: goes on after a partial write and
// after an interrupted one, and where the descriptor does not block (a flag
// its other holders may have set) waits until it can take more and goes on.
// Blocks as long as the reader does not read. Stops at the first error and
// says how far it got.
//
// A standard stream the program was started without (from Explorer, or
// closed by its caller) is, on Windows, no descriptor at all: `missing` says
// whether it takes everything, as /dev/null would (the window's lines, whose
// POSIX descriptors PrepareStandardStreams points at /dev/null), or is an
// error, std::errc::bad_file_descriptor, as a closed descriptor is on POSIX.
enum class MissingStream { discard, fail };
WriteResult WriteAll(int fd, const char* data, std::size_t size, MissingStream missing = MissingStream::fail);

// Closes a descriptor after its last write: nothing, or the error of a
// failure the system reports only now (a file server or a full disk found
// on the way out). On Windows a disk file's buffers are flushed first, as
// that is where such a failure shows; a standard stream that another one
// shares, or that the program was started without, is left as it is.
std::error_code CloseAfterWrites(int fd);

// Writes a short text if the descriptor can take it at once and never waits
// for it to: a pipe that is full or has no reader, a stopped terminal, gets
// nothing. True when the whole text was written.
bool WriteIfReady(int fd, std::string_view text);
