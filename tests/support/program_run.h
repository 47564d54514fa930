// Tests that start another program (POSIX): where its standard streams go,
// what it writes to its pipes read to the end, and how it ended; its output
// in lines, and a file's bytes read back.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace program_run {

// Where one of a started program's standard streams goes.
struct StreamTo {
    enum class Kind {
        inherited,      // this process's own stream
        pipe,           // standard output or error only: read back into Ran
        joined_to_out,  // standard error only: wherever standard output goes
        file,           // `path` opened in the program with `flags`
        descriptor,     // `fd`, a descriptor of this process (a terminal's side, say)
        closed,
    };
    Kind kind = Kind::inherited;
    std::string path;
    int flags = 0;
    int fd = -1;

    static StreamTo Inherited() { return {}; }
    static StreamTo Pipe() { return {Kind::pipe, "", 0, -1}; }
    static StreamTo JoinedToOut() { return {Kind::joined_to_out, "", 0, -1}; }
    static StreamTo File(const std::string& path, int flags) { return {Kind::file, path, flags, -1}; }
    static StreamTo Descriptor(int fd) { return {Kind::descriptor, "", 0, fd}; }
    static StreamTo Closed() { return {Kind::closed, "", 0, -1}; }
};

// What to start. args[0] is the program, looked up in PATH when it holds no
// slash; `environment` (NAME=value entries) is its whole environment.
struct ProgramStart {
    std::vector<std::string> args;
    std::vector<std::string> environment;
    StreamTo in = StreamTo::Inherited();
    StreamTo out = StreamTo::Pipe();
    StreamTo err = StreamTo::Pipe();
};

// A started program: its process, and the reading ends of its pipes (-1
// where a stream is not a pipe). pid is -1 when it could not be started.
struct Started {
    pid_t pid = -1;
    int out = -1;
    int err = -1;
};

// How a program ended and what it wrote to its pipes.
struct Ran {
    int exit_status = -1;  // -1 when it did not exit (a signal ended it)
    int signal = 0;        // the signal that ended it, or 0
    std::string out;       // with standard error too, when that joined it
    std::string err;
};

// This process's environment, entry by entry.
std::vector<std::string> CurrentEnvironment();

// PATH=, this process's search path for programs (/usr/bin:/bin when it has
// none): the one entry a plain environment takes from it.
std::string PathEntry();

// Starts the program. A failure to start it is a test failure.
Started Spawn(const ProgramStart& start);

// Reads a started program's pipes until both are closed at the writing end,
// closes them, and waits for the program to end.
Ran ReadToEndAndWait(const Started& started);

// Spawn, then ReadToEndAndWait.
Ran RunToEnd(const ProgramStart& start);

// The lines of a program's output (or any text), without their line ends;
// a last line needs none.
std::vector<std::string> Lines(const std::string& text);

// The bytes of a file; a file that cannot be read is a test failure.
std::string ReadFile(const std::string& path);

}  // namespace program_run
