// vellarin-lookup on a POSIX system: arguments and terminal in the locale's
// character set, whole descriptor writes (descriptors.h), iconv for the character sets that
// are neither UTF-8 nor the index's own.
#include "terminal.h"

#include <cerrno>

#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <unistd.h>

#include "descriptors.h"

namespace lookup {

namespace {

iconv_t DescriptorOf(void* descriptor) { return static_cast<iconv_t>(descriptor); }

}  // namespace

std::vector<std::string> CommandLineArguments(int argc, char* argv[]) { return {argv, argv + argc}; }

std::string TerminalCharset()
{
    // Names the character set of the current locale, so setlocale must have run before; main does
    // that first. The result is copied because a later call may overwrite the C library's string.
    std::string codeset = nl_langinfo(CODESET);
    // ASCII text is the same in UTF-8, so a plain C locale loses nothing by this and can still
    // take and show other letters.
    if (codeset == "ANSI_X3.4-1968" || codeset == "ASCII" || codeset == "US-ASCII" || codeset.empty())
        return "UTF-8";
    return codeset;
}

bool StdoutIsTerminal() { return isatty(STDOUT_FILENO) != 0; }

bool StderrIsTerminal() { return isatty(STDERR_FILENO) != 0; }

std::error_code WriteStdout(std::string_view bytes, OutputText /*text*/)
{
    return WriteAll(STDOUT_FILENO, bytes.data(), bytes.size()).error;
}

std::error_code CloseStdout() { return CloseAfterWrites(STDOUT_FILENO); }

InputFile::InputFile(const std::string& path)
{
    if (path == "-") {
        // owned_ is not set on this path, so the destructor leaves standard input open.
        handle_ = STDIN_FILENO;
        return;
    }
    int fd = -1;
    // A signal can interrupt open before it finishes; that is no failure, so it is tried again.
    do
        fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        open_error_ = {errno, std::generic_category()};
        return;
    }
    handle_ = fd;
    owned_ = true;
}

InputFile::~InputFile()
{
    if (owned_)
        close(static_cast<int>(handle_));
}

std::error_code InputFile::Read(char* buffer, std::size_t size, std::size_t& got)
{
    // Set first, so that a failed read reports no bytes. The end of the input is no error with got
    // at 0, and a read may give fewer bytes than asked for.
    got = 0;
    ssize_t n = -1;
    do
        n = read(static_cast<int>(handle_), buffer, size);
    while (n < 0 && errno == EINTR);
    if (n < 0)
        return {errno, std::generic_category()};
    got = static_cast<std::size_t>(n);
    return {};
}

void WriteStderr(std::string_view message)
{
    // The result is dropped because standard error is itself where a failure would be told.
    static_cast<void>(WriteAll(STDERR_FILENO, message.data(), message.size()));
}

// iconv_open takes the target first. A failure is not thrown but kept in the descriptor, so
// callers ask Ok() before Convert.
CharsetConverter::CharsetConverter(const std::string& to, const std::string& from)
    : descriptor_(iconv_open(to.c_str(), from.c_str()))
{
}

CharsetConverter::~CharsetConverter()
{
    if (Ok())
        iconv_close(DescriptorOf(descriptor_));
}

bool CharsetConverter::Ok() const
{
    // iconv_open reports failure as -1, not as a null pointer.
    return DescriptorOf(descriptor_) != reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)
}

// Appends to out, which on failure keeps what was converted before the bad input.
bool CharsetConverter::Convert(std::string_view in, std::string& out, std::size_t& failed_at)
{
    const iconv_t cd = DescriptorOf(descriptor_);
    // Puts the converter back in its initial state, so one converter can serve many texts, even
    // after one that failed.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // iconv takes a non-const input pointer but does not write through it.
    char* in_next = const_cast<char*>(in.data());
    std::size_t in_left = in.size();
    char buffer[256];
    for (;;) {
        char* out_next = buffer;
        std::size_t out_left = sizeof buffer;
        const std::size_t result = in_left == 0 ? iconv(cd, nullptr, nullptr, &out_next, &out_left)
                                                : iconv(cd, &in_next, &in_left, &out_next, &out_left);
        // Saved at once, since the append may allocate and change errno.
        const int error = errno;
        out.append(buffer, static_cast<std::size_t>(out_next - buffer));
        if (result != static_cast<std::size_t>(-1)) {
            if (in_left == 0) {
                // Flush any shift state, then done.
                out_next = buffer;
                out_left = sizeof buffer;
                iconv(cd, nullptr, nullptr, &out_next, &out_left);
                out.append(buffer, static_cast<std::size_t>(out_next - buffer));
                return true;
            }
            continue;
        }
        // The buffer was full but has been appended, and in_next has moved on, so the loop
        // continues from there: 300 bytes that convert one to one take a round of 256 and one of
        // 44.
        if (error == E2BIG)
            continue;
        // iconv leaves in_next at the start of the sequence it could not convert, so the
        // difference is its offset in the input.
        failed_at = static_cast<std::size_t>(in_next - in.data());
        return false;
    }
}

}  // namespace lookup
