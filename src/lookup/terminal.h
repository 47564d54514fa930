// What differs between a POSIX terminal and the Windows console, for
// vellarin-lookup: how the arguments arrive, the character set, whether
// standard output is a terminal, how bytes reach standard output and
// standard error, how a file of street names is read, and converters
// between character sets. One file per
// platform implements it (posix/terminal.cpp, windows/terminal.cpp); the
// rest of the tool is the same everywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace lookup {

// The command line's arguments, the program's name first, in
// TerminalCharset(). POSIX: argv as it is. Windows: read from the wide
// command line and converted to UTF-8, so that an argument in any language
// arrives whole (the 8-bit argv has only the system's code page).
std::vector<std::string> CommandLineArguments(int argc, char* argv[]);

// The character set the arguments come in and the table and messages go out
// in. POSIX: the current locale's (setlocale must have run); the C and POSIX
// locales report plain ASCII, which says only that nothing was chosen, so
// their arguments are read and their tables written as UTF-8. Windows:
// always UTF-8, the arguments made so above, and text for a console
// converted on its way out (WriteStdout).
std::string TerminalCharset();

// Whether standard output is a terminal (a console on Windows): the table is
// then the default format.
bool StdoutIsTerminal();

// Whether standard error is a terminal (a console on Windows): a person reads
// what goes there, so the near misses of a search that found nothing do.
bool StderrIsTerminal();

// What the bytes given to WriteStdout are, for a console that is given
// characters rather than bytes: text in TerminalCharset(), or index text
// (Windows-1252, the window's own lines).
enum class OutputText { terminal, index };

// Writes all of `bytes` to standard output: nothing, or the error of the
// write that failed (std::errc::broken_pipe when the reader went away). A terminal gets the bytes as
// they are; a Windows console gets their characters.
std::error_code WriteStdout(std::string_view bytes, OutputText text);

// Closes standard output after the last write: nothing, or the error of a
// failure reported only now (by a file system that writes late, a full disk
// found at the close), as CloseAfterWrites (descriptors.h) finds it.
std::error_code CloseStdout();

// A file of street names, or standard input, read a piece at a time.
class InputFile {
public:
    // Opens `path`, a name in TerminalCharset(); "-" is standard input,
    // which stays open. A Windows console gives its characters, in UTF-8.
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Nothing, or why the file could not be opened.
    std::error_code OpenError() const { return open_error_; }

    // Reads at most `size` bytes into `buffer`; `got` says how many, 0 at
    // the end of the file. Nothing, or the error of the read.
    std::error_code Read(char* buffer, std::size_t size, std::size_t& got);

private:
    std::intptr_t handle_ = -1;  // the platform's own: a descriptor or a HANDLE
    bool owned_ = false;         // opened here, and closed here
    std::error_code open_error_;
    std::string pending_;  // a console's text, read and converted, not handed over yet
};

// Writes a message (text in TerminalCharset()) to standard error, whole;
// there is nowhere to report a failure.
void WriteStderr(std::string_view message);

// Converts between two character sets, for a terminal whose character set is
// neither UTF-8 nor the index's own: iconv on POSIX. A Windows console has
// neither, so there no converter is ever Ok().
class CharsetConverter {
public:
    CharsetConverter(const std::string& to, const std::string& from);
    ~CharsetConverter();
    CharsetConverter(const CharsetConverter&) = delete;
    CharsetConverter& operator=(const CharsetConverter&) = delete;

    bool Ok() const;

    // Converts all of `in`, appending to `out`. On failure returns false with
    // the offset in `in` of the character that could not be converted.
    bool Convert(std::string_view in, std::string& out, std::size_t& failed_at);

private:
    void* descriptor_;  // the platform's own
};

}  // namespace lookup
