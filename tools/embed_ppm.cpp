// embed_ppm: turns a binary PPM picture into a list of its RGB bytes that a
// source file can #include inside an array initialiser:
//
//   static const unsigned char header[] = {
//   #include "header_vancouver.inc"
//   };
//
// Usage: embed_ppm <in.ppm> <width> <height> <out.inc>
//
// The picture must be a P6 file with maxval 255 and exactly the expected
// size, followed by nothing but an optional newline. Any problem is reported
// as "<file>: <problem>" with exit status 1, and no output file is left
// behind (the list is written to a temporary file and renamed into place).

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "write_atomically.h"

namespace {

struct Failure {
    std::string message;
};

[[noreturn]] void Fail(const std::string& message) { throw Failure{message}; }

bool IsPpmSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Reads one unsigned decimal header field, skipping the whitespace and
// '#' comments in front of it. `pos` is left on the character after it.
unsigned long ReadField(const std::vector<unsigned char>& data, std::size_t& pos, const char* name)
{
    for (;;) {
        while (pos < data.size() && IsPpmSpace(data[pos]))
            ++pos;
        if (pos < data.size() && data[pos] == '#') {
            while (pos < data.size() && data[pos] != '\n' && data[pos] != '\r')
                ++pos;
            continue;
        }
        break;
    }
    if (pos >= data.size())
        Fail(std::string("header ends before the ") + name);
    const std::size_t start = pos;
    unsigned long value = 0;
    while (pos < data.size() && data[pos] >= '0' && data[pos] <= '9') {
        value = value * 10 + (data[pos] - '0');
        if (value > 1000000)
            Fail(std::string(name) + " at byte " + std::to_string(start) + " is too large");
        ++pos;
    }
    if (pos == start)
        Fail(std::string(name) + " at byte " + std::to_string(start) + " is not a number");
    if (pos < data.size() && !IsPpmSpace(data[pos]) && data[pos] != '#')
        Fail(std::string(name) + " at byte " + std::to_string(start) + " is followed by an unexpected character");
    return value;
}

unsigned long ParseSize(const char* text, const char* name)
{
    char* end = nullptr;
    errno = 0;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value == 0 || value > 100000 || text[0] == '-' || text[0] == '+')
        Fail(std::string("expected ") + name + " \"" + text + "\" is not a positive number");
    return value;
}

// Checks the picture and returns the offset of its first pixel byte.
std::size_t CheckPicture(const std::vector<unsigned char>& data, unsigned long width, unsigned long height)
{
    if (data.size() < 2 || data[0] != 'P' || data[1] != '6')
        Fail("not a binary PPM (the file does not start with \"P6\")");
    std::size_t pos = 2;
    if (pos >= data.size() || !(IsPpmSpace(data[pos]) || data[pos] == '#'))
        Fail("not a binary PPM (no whitespace after \"P6\")");

    const unsigned long w = ReadField(data, pos, "width");
    const unsigned long h = ReadField(data, pos, "height");
    const unsigned long maxval = ReadField(data, pos, "maxval");
    if (w != width || h != height)
        Fail("picture is " + std::to_string(w) + " x " + std::to_string(h) + ", expected " + std::to_string(width) +
             " x " + std::to_string(height));
    if (maxval != 255)
        Fail("maxval is " + std::to_string(maxval) + ", expected 255");
    // Exactly one whitespace character separates the header from the pixels.
    if (pos >= data.size() || !IsPpmSpace(data[pos]))
        Fail("header ends without whitespace after the maxval");
    ++pos;

    const std::size_t expected = static_cast<std::size_t>(width) * height * 3;
    const std::size_t available = data.size() - pos;
    if (available < expected)
        Fail("pixel data cut short: " + std::to_string(available) + " of " + std::to_string(expected) +
             " bytes present (file ends at byte " + std::to_string(data.size()) + ")");
    const std::size_t end = pos + expected;
    const std::size_t extra = data.size() - end;
    if (extra > 1 || (extra == 1 && data[end] != '\n'))
        Fail("unexpected data after the pixels, from byte " + std::to_string(end) + " (" + std::to_string(extra) +
             (extra == 1 ? " extra byte)" : " extra bytes)"));
    return pos;
}

std::string FormatBytes(const std::vector<unsigned char>& data, std::size_t from, std::size_t count)
{
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(count * 6 + count / 16 + 1);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char b = data[from + i];
        text += "0x";
        text += kHex[b >> 4];
        text += kHex[b & 15];
        if (i + 1 < count)
            text += (i % 16 == 15) ? ",\n" : ", ";
    }
    text += '\n';
    return text;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <in.ppm> <width> <height> <out.inc>\n", argc > 0 ? argv[0] : "embed_ppm");
        return 1;
    }
    const std::string input = argv[1];
    const std::string output = argv[4];
    // A stale output from an earlier run must not survive a failed one.
    std::remove(output.c_str());
    try {
        const unsigned long width = ParseSize(argv[2], "width");
        const unsigned long height = ParseSize(argv[3], "height");

        std::ifstream in(input, std::ios::binary);
        if (!in)
            Fail(std::string("cannot open: ") + std::strerror(errno));
        std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad())
            Fail("read error");

        const std::size_t start = CheckPicture(data, width, height);
        std::string problem;
        if (!WriteFileAtomically(output, FormatBytes(data, start, static_cast<std::size_t>(width) * height * 3),
                                 problem))
            Fail(problem);
    } catch (const Failure& f) {
        std::fprintf(stderr, "%s: %s\n", input.c_str(), f.message.c_str());
        return 1;
    }
    return 0;
}
