// The picture embedder, run as the build runs it, and the committed artwork
// it is fed with.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::string;

// A file that cannot be opened reads as empty without a failure of its own, so a test that needs
// the file learns of it from the comparison that follows.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// ASSERT_TRUE returns from this helper only: a failed write marks the test as failed, but the
// caller carries on.
void writeFile(const std::string& path, const std::string& data)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    ASSERT_TRUE(out.good()) << path;
}

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// Returns a set so that a test can compare the whole directory with the names it expects. A
// directory that cannot be opened gives an empty set.
std::set<std::string> listDir(const std::string& dir)
{
    std::set<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string n = e->d_name;
            if (n != "." && n != "..")
                names.insert(n);
        }
        closedir(d);
    }
    return names;
}

// status stays -1 when the command did not exit normally, which matches neither the 0 nor the 1
// the tests expect.
struct Outcome {
    int status = -1;
    std::string err;
};

// A shell command line that runs command with the files it writes limited to
// a few KiB: a longer write fails part-way with "File too large" instead of
// stopping the process, so the tool itself meets the failure.
std::string underFileSizeLimit(const std::string& command) { return "trap '' XFSZ; ulimit -f 8; exec " + command; }

// A scratch directory per test, removed afterwards.
class EmbedPpm : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the name it chose over the six X's, so the template has to be a writable
        // array.
        char tmpl[] = "/tmp/embed_ppm_test.XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override
    {
        // rmdir removes only an empty directory, so the files go first.
        for (const auto& n : listDir(dir_))
            std::remove((dir_ + "/" + n).c_str());
        rmdir(dir_.c_str());
    }

    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    // The sizes are strings so that a test can pass text that is no number, such as "two". Single
    // quotes keep the shell from splitting the arguments, so none of them may contain a single
    // quote.
    Outcome embed(const std::string& in, const std::string& w, const std::string& h, const std::string& out) const
    {
        return run(std::string("'") + EMBED_PPM + "' '" + in + "' '" + w + "' '" + h + "' '" + out + "'");
    }

    // Runs a shell command line with its standard error captured.
    Outcome run(const std::string& command) const
    {
        const std::string errFile = dir_ + "/stderr.txt";
        // After underFileSizeLimit the redirection belongs to the last command of the line, the
        // exec, and so to the tool itself.
        const std::string cmd = command + " 2>'" + errFile + "'";
        Outcome r;
        const int raw = std::system(cmd.c_str());
        // std::system returns a wait status, from which the exit code has to be extracted.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.err = readFile(errFile);
        // Removed before returning, because tests compare the full listing of the scratch
        // directory.
        std::remove(errFile.c_str());
        return r;
    }

    std::string dir_;
};

// The embedder's list of numbers, read back as bytes. Fails the test on any
// item that is not a number from 0 to 255.
Bytes decode(const std::string& text)
{
    Bytes bytes;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find(',', pos);
        std::string item = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? text.size() : end + 1;
        const auto first = item.find_first_not_of(" \t\r\n");
        // A blank item is accepted only at the end of the text, so a comma after the last number
        // does no harm: "10, 32,\n" gives two bytes. A blank before a comma fails the test.
        if (first == std::string::npos) {
            EXPECT_EQ(end, std::string::npos) << "empty item before a comma";
            continue;
        }
        item = item.substr(first, item.find_last_not_of(" \t\r\n") - first + 1);
        char* stop = nullptr;
        // Base 0 reads decimal and 0x numbers alike. A bad item fails the test but still adds a
        // byte, so the items after it keep their places.
        const unsigned long v = std::strtoul(item.c_str(), &stop, 0);
        EXPECT_TRUE(*stop == '\0' && v <= 255) << "bad item \"" << item << '"';
        bytes.push_back(static_cast<char>(v));
    }
    return bytes;
}

// Twelve bytes make four pixels of three samples. The length is given because the fourth byte is
// zero, where a string built from the bare literal would end after three.
const Bytes kPixels2x2("\x0a\x20\x23\x00\xff\x7f\x01\x02\x03\xfe\x80\x0d", 12);

// width and height are the arguments the embedder is given, as text; they may disagree with the
// size in the picture's own header.
struct Malformed {
    const char* what;
    Bytes file;
    const char* width;
    const char* height;
    const char* message;  // expected in "<file>: <message>"
};

// Runs the embedder over an out.inc that already exists. A rejected picture must take that earlier
// list away too, or a build could go on with stale pixels.
TEST_F(EmbedPpm, RejectsMalformedPicturesAndLeavesNoOutput)
{
    // Offsets in the messages count from 0. "P6\n2 2\n255\n" is 11 bytes and the pixels are 12, so
    // the first byte too many is byte 23; the width starts at byte 3 and the height at byte 5. The
    // pictures of a wrong size or maxval carry as much data as their own headers call for (3 x 2
    // has 18 bytes), so the header alone is what is wrong with them.
    const Malformed cases[] = {
        {"empty file", "", "2", "2", "not a binary PPM"},
        {"plain-text PPM", "P3\n2 2\n255\n0 0 0 0 0 0 0 0 0 0 0 0\n", "2", "2", "not a binary PPM"},
        {"grey PGM", "P5\n2 2\n255\n" + kPixels2x2.substr(0, 4), "2", "2", "not a binary PPM"},
        {"magic run into width", "P62 2\n255\n" + kPixels2x2, "2", "2", "not a binary PPM"},
        {"too wide", "P6\n3 2\n255\n" + kPixels2x2 + kPixels2x2.substr(0, 6), "2", "2",
         "picture is 3 x 2, expected 2 x 2"},
        {"too short", "P6\n2 1\n255\n" + kPixels2x2.substr(0, 6), "2", "2", "picture is 2 x 1, expected 2 x 2"},
        {"16-bit samples", "P6\n2 2\n65535\n" + kPixels2x2 + kPixels2x2, "2", "2", "maxval is 65535, expected 255"},
        {"small maxval", "P6\n2 2\n15\n" + kPixels2x2, "2", "2", "maxval is 15, expected 255"},
        {"header stops early", "P6\n2 2\n", "2", "2", "header ends before the maxval"},
        {"width not a number", "P6\nab 2\n255\n" + kPixels2x2, "2", "2", "width at byte 3 is not a number"},
        {"garbage after height", "P6\n2 2x\n255\n" + kPixels2x2, "2", "2",
         "height at byte 5 is followed by an unexpected character"},
        {"no pixel data", "P6\n2 2\n255\n", "2", "2", "pixel data cut short: 0 of 12 bytes"},
        {"one byte missing", "P6\n2 2\n255\n" + kPixels2x2.substr(0, 11), "2", "2",
         "pixel data cut short: 11 of 12 bytes"},
        {"trailing junk", "P6\n2 2\n255\n" + kPixels2x2 + "junk", "2", "2",
         "unexpected data after the pixels, from byte 23 (4 extra bytes)"},
        {"one trailing byte that is not a newline", "P6\n2 2\n255\n" + kPixels2x2 + " ", "2", "2",
         "unexpected data after the pixels, from byte 23 (1 extra byte)"},
        {"two trailing newlines", "P6\n2 2\n255\n" + kPixels2x2 + "\n\n", "2", "2", "unexpected data after the pixels"},
        {"a second picture appended", "P6\n2 2\n255\n" + kPixels2x2 + "P6\n2 2\n255\n" + kPixels2x2, "2", "2",
         "unexpected data after the pixels"},
        {"expected width not a number", "P6\n2 2\n255\n" + kPixels2x2, "two", "2",
         "expected width \"two\" is not a positive number"},
        {"expected height zero", "P6\n2 2\n255\n" + kPixels2x2, "2", "0",
         "expected height \"0\" is not a positive number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string in = path("in.ppm");
        const std::string out = path("out.inc");
        writeFile(in, c.file);
        writeFile(out, "stale list from an earlier build\n");

        const Outcome r = embed(in, c.width, c.height, out);
        EXPECT_EQ(r.status, 1);
        // Looks for part of the text, so a case may give just the start of a message and leave out
        // the offset.
        EXPECT_NE(r.err.find(in + ": " + c.message), std::string::npos) << "stderr: " << r.err;
        EXPECT_FALSE(exists(out)) << "an output file was left behind";
        // Comparing the whole listing also catches a temporary file under any other name. The
        // captured standard error is already gone by now.
        EXPECT_EQ(listDir(dir_), std::set<std::string>{"in.ppm"}) << "stray files left behind";
        std::remove(in.c_str());
    }
}

TEST_F(EmbedPpm, ReportsAMissingInputFile)
{
    // No test step creates absent.ppm, and the scratch directory starts out empty.
    const Outcome r = embed(path("absent.ppm"), "2", "2", path("out.inc"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(path("absent.ppm") + ": cannot open"), std::string::npos) << r.err;
    EXPECT_FALSE(exists(path("out.inc")));
}

// Pixel bytes that look like whitespace, comment marks or line ends must be
// taken as pixels, whatever the header's layout.
TEST_F(EmbedPpm, WritesExactlyThePixelBytes)
{
    // The last case ends in one newline after the pixels, which is accepted. One byte of another
    // kind, or two newlines, are among the malformed pictures above.
    const struct {
        const char* what;
        Bytes file;
    } cases[] = {
        {"comment in the header", "P6\n# drawn by hand\n2 2\n255\n" + kPixels2x2},
        {"comments between fields, no final newline", "P6 #size follows\n2#width\n2 # height\n255\n" + kPixels2x2},
        {"tabs and CRs as separators, one trailing newline", "P6\t2\r2\t255\r" + kPixels2x2 + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path("in.ppm"), c.file);
        // out.inc stays in place between cases, so the second and third runs also write over an
        // earlier list.
        const Outcome r = embed(path("in.ppm"), "2", "2", path("out.inc"));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        // Compares the decoded bytes and not the text, so the layout of the list is free to
        // change.
        EXPECT_EQ(decode(readFile(path("out.inc"))), kPixels2x2);
        EXPECT_EQ(listDir(dir_), (std::set<std::string>{"in.ppm", "out.inc"}));
    }
}

TEST_F(EmbedPpm, ReplacesAnEarlierOutput)
{
    Bytes pixels;
    // 5 x 3 pixels of three samples are 45 bytes. 37 has no factor in common with 256, so all 45
    // values differ and a lost, doubled or swapped byte shows.
    for (int i = 0; i < 5 * 3 * 3; ++i)
        pixels.push_back(static_cast<char>(i * 37 % 256));
    writeFile(path("in.ppm"), "P6\n5 3\n255\n" + pixels);
    writeFile(path("out.inc"), "1, 2, 3\n");
    const Outcome r = embed(path("in.ppm"), "5", "3", path("out.inc"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(decode(readFile(path("out.inc"))), pixels);
}

// Both picture writers, the embedder and the icon's XPM writer: a write that
// fails part-way leaves neither the output nor its temporary file.
TEST_F(EmbedPpm, AFailedWriteLeavesNoHalfWrittenOutput)
{
    // A picture the XPM writer takes: a white border and some white inside,
    // and some 250 other colours.
    Bytes pixels;
    // The picture must be big enough to pass the limit. Its 64 x 64 x 3 = 12288 numbers, each at
    // least a digit and nearly all with a comma, need over 24000 characters.
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Besides the border, the diagonals where x + y is a multiple of 7 are white. Other
            // samples stay below 250, so no other pixel is white: the one at 1,1 gets 8, 79 and
            // 150.
            const bool white = x == 0 || y == 0 || x == 63 || y == 63 || (x + y) % 7 == 0;
            for (int c = 0; c < 3; ++c)
                pixels.push_back(static_cast<char>(white ? 255 : (x * 3 + y * 5 + c * 71) % 250));
        }
    }
    writeFile(path("in.ppm"), "P6\n64 64\n255\n" + pixels);

    // The embedder removes an earlier list first, so that a failed run
    // leaves none behind.
    writeFile(path("out.inc"), "1, 2, 3\n");
    // Built by hand and not through embed, because the limit has to be set in the same shell
    // before the tool starts.
    const Outcome embedded = run(underFileSizeLimit(std::string("'") + EMBED_PPM + "' '" + path("in.ppm") +
                                                    "' 64 64 '" + path("out.inc") + "'"));
    EXPECT_EQ(embedded.status, 1);
    // rfind from position 0 can match only at the very start, so this checks that the message
    // begins this way. The system's reason is looked for separately below.
    EXPECT_EQ(embedded.err.rfind(path("in.ppm") + ": cannot write " + path("out.inc") + ".", 0), 0u) << embedded.err;
    EXPECT_NE(embedded.err.find("File too large"), std::string::npos) << embedded.err;
    EXPECT_EQ(listDir(dir_), std::set<std::string>{"in.ppm"});

    // The XPM writer leaves an earlier picture as it was.
    writeFile(path("out.xpm"), "/* XPM */ earlier\n");
    // Unlike the embedder, this tool is expected to leave its earlier output alone, so out.xpm is
    // compared with its old contents and stays in the listing.
    const Outcome drawn =
        run(underFileSizeLimit("python3 '" + std::string(VELLARIN_SOURCE_DIR) + "/tools/ppm_to_xpm.py' '" +
                               path("in.ppm") + "' '" + path("out.xpm") + "' Picture all"));
    EXPECT_EQ(drawn.status, 1);
    EXPECT_EQ(drawn.err, "ppm_to_xpm: cannot write " + path("out.xpm") + ": File too large\n");
    EXPECT_EQ(readFile(path("out.xpm")), "/* XPM */ earlier\n");
    EXPECT_EQ(listDir(dir_), (std::set<std::string>{"in.ppm", "out.xpm"}));

    // The same runs without the limit write both whole.
    ASSERT_EQ(embed(path("in.ppm"), "64", "64", path("out.inc")).status, 0);
    // The same picture comes through whole here, so the failures above were due to the limit and
    // not to the input.
    EXPECT_EQ(decode(readFile(path("out.inc"))), pixels);
    const Outcome whole = run("python3 '" + std::string(VELLARIN_SOURCE_DIR) + "/tools/ppm_to_xpm.py' '" +
                              path("in.ppm") + "' '" + path("out.xpm") + "' Picture all");
    ASSERT_EQ(whole.status, 0) << whole.err;
    const std::string xpm = readFile(path("out.xpm"));
    // The check stops after the size, so the number of colours is left open.
    EXPECT_EQ(xpm.rfind("/* XPM */\nstatic const char* const Picture[] = {\n\"64 64 ", 0), 0u);
    // The closing brace at the very end shows that the file was not cut short.
    EXPECT_EQ(xpm.substr(xpm.size() - 4), "\n};\n");
}

// ---- The committed artwork --------------------------------------------------

const std::string kRes = std::string(VELLARIN_SOURCE_DIR) + "/res/";

// Passes each picture through the embedder with the size it should have, so a picture of another
// size already fails on the exit status, with the embedder's message shown.
TEST_F(EmbedPpm, CommittedPicturesHaveTheirSizesAndAWhiteCorner)
{
    // A 2x picture has four times the pixels, and its minimum of dark ones is four times as high:
    // 3000 becomes 12000, and 30 becomes 120.
    const struct {
        const char* file;
        int width;
        int height;
        std::size_t darkPixels;  // at least this many: the lettering
    } pictures[] = {
        {"header_toronto.ppm", 612, 220, 3000},
        {"header_vancouver.ppm", 612, 220, 3000},
        {"search_button.ppm", 87, 35, 30},
        {"header_toronto_2x.ppm", 1224, 440, 12000},
        {"header_vancouver_2x.ppm", 1224, 440, 12000},
        {"search_button_2x.ppm", 174, 70, 120},
    };
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.file);
        const Outcome r = embed(kRes + p.file, std::to_string(p.width), std::to_string(p.height), path("out.inc"));
        ASSERT_EQ(r.status, 0) << r.err;
        const Bytes rgb = decode(readFile(path("out.inc")));
        // Must hold before the loop below, which reads three samples at a time.
        ASSERT_EQ(rgb.size(), static_cast<std::size_t>(p.width) * p.height * 3);
        EXPECT_EQ(rgb.substr(0, 3), "\xff\xff\xff");
        std::size_t dark = 0;
        // A pixel counts as dark only when all three samples are below 64, so a strong pure colour
        // does not count as lettering.
        for (std::size_t i = 0; i < rgb.size(); i += 3)
            if (static_cast<unsigned char>(rgb[i]) < 64 && static_cast<unsigned char>(rgb[i + 1]) < 64 &&
                static_cast<unsigned char>(rgb[i + 2]) < 64)
                ++dark;
        EXPECT_GE(dark, p.darkPixels);
    }
}

// The two banners are one design: they differ, and only where the title is,
// at 1x and at 2x.
TEST_F(EmbedPpm, BannersDifferOnlyInTheirTitles)
{
    // Sizes and limits below are given for 1x and multiplied by the scale, so both sets of
    // pictures meet the same rules.
    for (const int scale : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        const int width = 612 * scale, height = 220 * scale;
        const std::string suffix = scale == 1 ? ".ppm" : "_2x.ppm";
        Bytes rgb[2];
        const char* stems[2] = {"header_toronto", "header_vancouver"};
        // Both banners go through the same out.inc; the first is decoded into rgb[0] before the
        // second replaces it.
        for (int i = 0; i < 2; ++i) {
            const Outcome r =
                embed(kRes + stems[i] + suffix, std::to_string(width), std::to_string(height), path("out.inc"));
            ASSERT_EQ(r.status, 0) << r.err;
            rgb[i] = decode(readFile(path("out.inc")));
            ASSERT_EQ(rgb[i].size(), static_cast<std::size_t>(width) * height * 3);
        }
        int differing = 0, outsideTitle = 0;
        std::string firstOutside;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // The offset of the pixel's first sample: at 1x, the pixel at 2,1 starts at (612 +
                // 2) * 3 = 1842.
                const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
                if (rgb[0].compare(at, 3, rgb[1], at, 3) == 0)
                    continue;
                ++differing;
                // The title's box. At 2x it covers x below 920 and y from 160 to 299.
                if (x < 460 * scale && y >= 80 * scale && y < 150 * scale)
                    continue;
                // Counts them all but keeps the place of the first, which is enough to find the
                // fault in the picture.
                if (outsideTitle++ == 0)
                    firstOutside = std::to_string(x) + "," + std::to_string(y);
            }
        EXPECT_EQ(outsideTitle, 0) << "first difference outside the title at " << firstOutside;
        // Guards against two copies of one banner, which would pass the check above. The minimum
        // grows with the area: 1000 at 1x, 4000 at 2x.
        EXPECT_GT(differing, 1000 * scale * scale);
    }
}

// The C string literals of an XPM file, in order.
std::vector<std::string> xpmStrings(const std::string& text)
{
    std::vector<std::string> strings;
    // Starting at the brace skips any quotes in a comment before the array. Without a brace, pos
    // is npos, the search finds nothing and the list is empty.
    std::size_t pos = text.find('{');
    while ((pos = text.find('"', pos)) != std::string::npos) {
        // Escapes are not understood: an escaped quote would end the string early. The icon tests
        // therefore also check that the file holds no backslash.
        const std::size_t end = text.find('"', pos + 1);
        if (end == std::string::npos)
            break;
        strings.push_back(text.substr(pos + 1, end - pos - 1));
        pos = end + 1;
    }
    return strings;
}

// The caller settles the case of the letters, so a file that mixes a-f with A-F does not pass.
bool isHexDigit(char c, bool upper)
{
    return (c >= '0' && c <= '9') || (upper ? (c >= 'A' && c <= 'F') : (c >= 'a' && c <= 'f'));
}

TEST(Artwork, IconXpmIsAComplete48x48PictureWith361Colours)
{
    const std::string text = readFile(kRes + "glass.xpm");
    ASSERT_EQ(text.rfind("/* XPM */\n", 0), 0u);
    EXPECT_NE(text.find("static const char* const Glass_xpm[] = {"), std::string::npos);
    EXPECT_NE(text.find("};"), std::string::npos);
    EXPECT_EQ(text.find('\\'), std::string::npos);

    const auto s = xpmStrings(text);
    // One header, 361 colours and 48 rows make 410 strings: s[0], s[1] to s[361], and s[362] to
    // s[409].
    ASSERT_EQ(s.size(), 410u);
    ASSERT_EQ(s[0], "48 48 361 2");

    std::map<std::string, std::string> colourOf;
    std::set<std::string> colours;
    // One case of hex digits throughout, taken from the first colour line.
    const bool upper = s[1].find_first_of("abcdef", 6) == std::string::npos;
    for (int i = 1; i <= 361; ++i) {
        const std::string& line = s[i];
        // Two characters of key, four of "\tc #" and six hex digits. The length is asserted
        // because the substr calls below rely on it.
        ASSERT_EQ(line.size(), 12u) << "colour line " << i << ": " << line;
        EXPECT_EQ(line.substr(2, 4), "\tc #") << line;
        std::string hex = line.substr(6, 6);
        for (char& c : hex) {
            EXPECT_TRUE(isHexDigit(c, upper)) << "colour line " << i << ": " << line;
            // Stored in upper case, so that the comparisons with FFFFFF and FFFFFE below hold for
            // either case, and one colour written in two cases counts as a duplicate.
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        const std::string key = line.substr(0, 2);
        for (char c : key)
            EXPECT_TRUE(c >= ' ' && c <= '~' && c != '"') << line;
        // emplace leaves an existing entry alone and reports false, which is how a repeated key
        // shows.
        EXPECT_TRUE(colourOf.emplace(key, hex).second) << "key defined twice: " << line;
        EXPECT_TRUE(colours.insert(hex).second) << "colour defined twice: " << line;
    }
    ASSERT_EQ(colours.size(), 361u);

    std::map<std::string, int> uses;
    for (int y = 0; y < 48; ++y) {
        const std::string& row = s[362 + y];
        ASSERT_EQ(row.size(), 96u) << "row " << y;
        for (int x = 0; x < 48; ++x) {
            // Two characters to a pixel: pixel 47 is at characters 94 and 95 of the 96.
            const std::string key = row.substr(2 * x, 2);
            EXPECT_TRUE(colourOf.count(key)) << "undefined key \"" << key << "\" at " << x << ',' << y;
            // Counts by colour, not by key. After an undefined key the test goes on, and the
            // lookup adds that key with an empty colour.
            ++uses[colourOf[key]];
        }
    }
    // Pure white in the corner, near-white background, and a drawn glass.
    EXPECT_EQ(colourOf[s[362].substr(0, 2)], "FFFFFF");
    // More than 768 of the 2304 pixels.
    EXPECT_GT(uses["FFFFFE"], 48 * 48 / 3);
    EXPECT_GT(uses["FFFFFF"], 0);
    EXPECT_EQ(uses.size(), 361u) << "defined colours that are never drawn";
}

// The window's other icon sizes: complete XPM pictures of their size, each
// key defined once and every colour drawn, white at the corner and the glass's
// near-white background, in arrays named by their size.
TEST(Artwork, WindowIconXpmsAreCompletePicturesOfTheirSize)
{
    for (const int size : {16, 24, 32, 64, 96, 128}) {
        const std::string file = "glass_" + std::to_string(size) + ".xpm";
        SCOPED_TRACE(file);
        const std::string text = readFile(kRes + file);
        ASSERT_EQ(text.rfind("/* XPM */\n", 0), 0u);
        EXPECT_NE(text.find("static const char* const Glass_" + std::to_string(size) + "_xpm[] = {"),
                  std::string::npos);
        EXPECT_EQ(text.find('\\'), std::string::npos);

        const auto s = xpmStrings(text);
        ASSERT_GE(s.size(), 1u);
        int width = 0, height = 0, colours = 0, chars = 0;
        // The header is width, height, number of colours and characters per key. Here the colour
        // count is read from the file, as it may differ from size to size.
        ASSERT_EQ(std::sscanf(s[0].c_str(), "%d %d %d %d", &width, &height, &colours, &chars), 4) << s[0];
        ASSERT_EQ(width, size);
        ASSERT_EQ(height, size);
        ASSERT_EQ(chars, 2);
        ASSERT_GT(colours, 2);
        // Asserted before the loops, which index s by these numbers: the colours start at s[1],
        // the rows at s[1 + colours].
        ASSERT_EQ(s.size(), static_cast<std::size_t>(1 + colours + size));

        std::map<std::string, std::string> colourOf;
        std::set<std::string> hexes;
        for (int i = 1; i <= colours; ++i) {
            const std::string& line = s[i];
            ASSERT_EQ(line.size(), 12u) << "colour line " << i << ": " << line;
            EXPECT_EQ(line.substr(2, 4), "\tc #") << line;
            // Only upper case is accepted for these sizes, so the digits can be stored as they
            // stand.
            for (char c : line.substr(6, 6))
                EXPECT_TRUE(isHexDigit(c, true)) << "colour line " << i << ": " << line;
            EXPECT_TRUE(colourOf.emplace(line.substr(0, 2), line.substr(6, 6)).second) << "key defined twice: " << line;
            EXPECT_TRUE(hexes.insert(line.substr(6, 6)).second) << "colour defined twice: " << line;
        }
        std::map<std::string, int> uses;
        for (int y = 0; y < size; ++y) {
            const std::string& row = s[1 + colours + y];
            ASSERT_EQ(row.size(), 2u * size) << "row " << y;
            for (int x = 0; x < size; ++x) {
                const std::string key = row.substr(2 * x, 2);
                ASSERT_TRUE(colourOf.count(key)) << "undefined key \"" << key << "\" at " << x << ',' << y;
                ++uses[colourOf[key]];
            }
        }
        EXPECT_EQ(colourOf[s[1 + colours].substr(0, 2)], "FFFFFF");
        // The division drops the remainder: at size 16 more than 51 of the 256 pixels must have
        // this colour.
        EXPECT_GT(uses["FFFFFE"], size * size / 5);
        // uses has one entry for each colour met in the rows, so it is as large as the colour
        // table only when none is left over.
        EXPECT_EQ(uses.size(), static_cast<std::size_t>(colours)) << "defined colours that are never drawn";
    }
}

TEST(Artwork, DesktopIconsArePngsOfTheirSize)
{
    for (const int size : {48, 128}) {
        const std::string file = kRes + "vellarin-" + std::to_string(size) + ".png";
        SCOPED_TRACE(file);
        const std::string png = readFile(file);
        // 24 bytes cover all that is read below: the signature (8), the chunk's length (4) and
        // name (4), then width and height (4 each).
        ASSERT_GE(png.size(), 24u);
        EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
        EXPECT_EQ(png.substr(12, 4), "IHDR");
        // PNG stores numbers with the highest byte first, so 0, 0, 0, 48 reads as 48. Without the
        // casts, a byte above 127 could turn negative where char is signed.
        auto be32 = [&](std::size_t at) {
            return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
                   (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
        };
        EXPECT_EQ(be32(16), size);
        EXPECT_EQ(be32(20), size);
    }
}

}  // namespace
