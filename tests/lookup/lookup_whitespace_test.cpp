// vellarin-lookup reads its street name with the core's whitespace rule: a
// query with stray blanks and line ends finds what its clean form finds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <unistd.h>

#include "lookup_args.h"
#include "program_run.h"

namespace {

// Runs the built program with these arguments and reads all it writes to
// standard output.
program_run::Ran RunLookup(const std::vector<std::string>& args)
{
    program_run::ProgramStart start{{VELLARIN_LOOKUP}, program_run::CurrentEnvironment()};
    start.args.insert(start.args.end(), args.begin(), args.end());
    start.err = program_run::StreamTo::Inherited();
    return program_run::RunToEnd(start);
}

// The same with `lines` as its standard input, for --file -.
program_run::Ran RunLookupReading(const std::vector<std::string>& args, const std::string& lines)
{
    int ends[2] = {-1, -1};
    if (pipe(ends) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    // Small enough for the pipe to hold it all before the program reads.
    const bool written = write(ends[1], lines.data(), lines.size()) == static_cast<ssize_t>(lines.size());
    EXPECT_TRUE(written);
    close(ends[1]);
    program_run::ProgramStart start{{VELLARIN_LOOKUP}, program_run::CurrentEnvironment()};
    start.args.insert(start.args.end(), args.begin(), args.end());
    start.in = program_run::StreamTo::Descriptor(ends[0]);
    start.err = program_run::StreamTo::Inherited();
    program_run::Ran ran = program_run::RunToEnd(start);
    close(ends[0]);
    return ran;
}

std::string QueryOf(const std::vector<std::string>& words)
{
    std::vector<char*> argv{const_cast<char*>("vellarin-lookup")};
    for (const std::string& word : words)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    const lookup::ParsedArguments parsed =
        lookup::ParseArguments(static_cast<int>(argv.size() - 1), argv.data(), "UTF-8");
    EXPECT_EQ(parsed.error, "");
    return parsed.request.query;
}

TEST(LookupWhitespace, TheStreetNameIsReadWithoutStrayWhitespace)
{
    const struct {
        std::vector<std::string> words;
        const char* query;
    } cases[] = {
        {{"  high"}, "high"},      {{"HIGH ST.\n"}, "HIGH ST."},
        {{"high\tst"}, "high st"}, {{"\r\nTHE", "HIGH\r\n"}, "THE HIGH"},
        {{"HIGH "}, "HIGH "},      {{"HIGH\r\n "}, "HIGH"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QueryOf(c.words), c.query) << c.query;
}

TEST(LookupWhitespace, StandInAQueryFindsWhatItsCleanFormFinds)
{
    const struct {
        const char* typed;
        const char* clean;
    } cases[] = {
        {"  high", "high"}, {"HIGH ST.\n", "HIGH ST."}, {"high\tst", "high st"}, {"\t THE HIGH\r\n", "THE HIGH"}};
    for (const auto& c : cases) {
        const program_run::Ran clean = RunLookup({"-f", "lines", c.clean});
        ASSERT_EQ(clean.exit_status, 0) << c.clean;
        ASSERT_FALSE(clean.out.empty());
        const program_run::Ran typed = RunLookup({"-f", "lines", c.typed});
        EXPECT_EQ(typed.exit_status, 0) << c.clean;
        EXPECT_EQ(typed.out, clean.out) << c.clean;
    }
    // A space typed at the end asks for the whole word: HIGH ST. but not
    // HIGHBURY ST.
    const program_run::Ran word = RunLookup({"-f", "lines", "HIGH "});
    const program_run::Ran start = RunLookup({"-f", "lines", "HIGH"});
    EXPECT_EQ(word.exit_status, 0);
    EXPECT_LT(word.out.size(), start.out.size());
    EXPECT_EQ(word.out.find("HIGHBURY"), std::string::npos);
    EXPECT_NE(start.out.find("HIGHBURY"), std::string::npos);
}

// Text pasted from elsewhere brings Unicode blanks, here in UTF-8 as a
// terminal passes them: each counts as a blank, before the name on the
// command line and between the words of a --file line.
const struct {
    const char* what;
    const char* utf8;
} kUnicodeBlanks[] = {
    {"no-break space", "\xC2\xA0"},        {"em space", "\xE2\x80\x83"},
    {"thin space", "\xE2\x80\x89"},        {"narrow no-break space", "\xE2\x80\xAF"},
    {"ideographic space", "\xE3\x80\x80"}, {"line separator", "\xE2\x80\xA8"},
};

TEST(LookupWhitespace, UnicodeBlanksAreReadAsBlanks)
{
    for (const auto& blank : kUnicodeBlanks) {
        const std::string b = blank.utf8;
        EXPECT_EQ(QueryOf({b + "kingsway"}), "kingsway") << blank.what;
        EXPECT_EQ(QueryOf({b, "THE" + b + "HIGH\n" + b}), "THE HIGH") << blank.what;
    }
}

TEST(LookupWhitespace, StandInUnicodeBlanksFindWhatPlainBlanksFind)
{
    const program_run::Ran kingsway = RunLookup({"-f", "lines", "KINGSWAY"});
    const program_run::Ran the_high = RunLookup({"-f", "lines", "THE HIGH"});
    ASSERT_EQ(kingsway.exit_status, 0);
    ASSERT_EQ(the_high.exit_status, 0);
    ASSERT_FALSE(kingsway.out.empty());
    ASSERT_FALSE(the_high.out.empty());
    for (const auto& blank : kUnicodeBlanks) {
        const std::string b = blank.utf8;
        const program_run::Ran argument = RunLookup({"-f", "lines", b + "KINGSWAY"});
        EXPECT_EQ(argument.exit_status, 0) << blank.what;
        EXPECT_EQ(argument.out, kingsway.out) << blank.what;
        const program_run::Ran file =
            RunLookupReading({"-f", "lines", "--file", "-"}, b + b + "KINGSWAY\nTHE" + b + "HIGH\n");
        EXPECT_EQ(file.exit_status, 0) << blank.what;
        EXPECT_EQ(file.out, kingsway.out + the_high.out) << blank.what;
    }
}

}  // namespace
