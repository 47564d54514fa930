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

[[noreturn]] void fail(const std::string& message) { throw Failure{message}; }

bool isPpmSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Reads one unsigned decimal header field, skipping the whitespace and
// '#' comments in front of it. `pos` is left on the character after it.
unsigned long readField(const std::vector<unsigned char>& data, std::size_t& pos, const char* name)
{
    for (;;) {
        while (pos < data.size() && isPpmSpace(data[pos]))
            ++pos;
        if (pos < data.size() && data[pos] == '#') {
            while (pos < data.size() && data[pos] != '\n' && data[pos] != '\r')
                ++pos;
            continue;
        }
        break;
    }
    if (pos >= data.size())
        fail(std::string("header ends before the ") + name);
    const std::size_t start = pos;
    unsigned long value = 0;
    while (pos < data.size() && data[pos] >= '0' && data[pos] <= '9') {
        value = value * 10 + (data[pos] - '0');
        if (value > 1000000)
            fail(std::string(name) + " at byte " + std::to_string(start) + " is too large");
        ++pos;
    }
    if (pos == start)
        fail(std::string(name) + " at byte " + std::to_string(start) + " is not a number");
    if (pos < data.size() && !isPpmSpace(data[pos]) && data[pos] != '#')
        fail(std::string(name) + " at byte " + std::to_string(start) + " is followed by an unexpected character");
    return value;
}

unsigned long parseSize(const char* text, const char* name)
{
    char* end = nullptr;
    errno = 0;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value == 0 || value > 100000 || text[0] == '-' || text[0] == '+')
        fail(std::string("expected ") + name + " \"" + text + "\" is not a positive number");
    return value;
}

// Checks the picture and returns the offset of its first pixel byte.
std::size_t checkPicture(const std::vector<unsigned char>& data, unsigned long width, unsigned long height)
{
    if (data.size() < 2 || data[0] != 'P' || data[1] != '6')
        fail("not a binary PPM (the file does not start with \"P6\")");
    std::size_t pos = 2;
    if (pos >= data.size() || !(isPpmSpace(data[pos]) || data[pos] == '#'))
        fail("not a binary PPM (no whitespace after \"P6\")");

    const unsigned long w = readField(data, pos, "width");
    const unsigned long h = readField(data, pos, "height");
    const unsigned long maxval = readField(data, pos, "maxval");
    if (w != width || h != height)
        fail("picture is " + std::to_string(w) + " x " + std::to_string(h) + ", expected " + std::to_string(width) +
             " x " + std::to_string(height));
    if (maxval != 255)
        fail("maxval is " + std::to_string(maxval) + ", expected 255");
    // Exactly one whitespace character separates the header from the pixels.
    if (pos >= data.size() || !isPpmSpace(data[pos]))
        fail("header ends without whitespace after the maxval");
    ++pos;

    const std::size_t expected = static_cast<std::size_t>(width) * height * 3;
    const std::size_t available = data.size() - pos;
    if (available < expected)
        fail("pixel data cut short: " + std::to_string(available) + " of " + std::to_string(expected) +
             " bytes present (file ends at byte " + std::to_string(data.size()) + ")");
    const std::size_t end = pos + expected;
    const std::size_t extra = data.size() - end;
    if (extra > 1 || (extra == 1 && data[end] != '\n'))
        fail("unexpected data after the pixels, from byte " + std::to_string(end) + " (" + std::to_string(extra) +
             (extra == 1 ? " extra byte)" : " extra bytes)"));
    return pos;
}

std::string formatBytes(const std::vector<unsigned char>& data, std::size_t from, std::size_t count)
{
    static const char hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(count * 6 + count / 16 + 1);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char b = data[from + i];
        text += "0x";
        text += hex[b >> 4];
        text += hex[b & 15];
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
        const unsigned long width = parseSize(argv[2], "width");
        const unsigned long height = parseSize(argv[3], "height");

        std::ifstream in(input, std::ios::binary);
        if (!in)
            fail(std::string("cannot open: ") + std::strerror(errno));
        std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad())
            fail("read error");

        const std::size_t start = checkPicture(data, width, height);
        std::string problem;
        if (!WriteFileAtomically(output, formatBytes(data, start, static_cast<std::size_t>(width) * height * 3),
                                 problem))
            fail(problem);
    } catch (const Failure& f) {
        std::fprintf(stderr, "%s: %s\n", input.c_str(), f.message.c_str());
        return 1;
    }
    return 0;
}
