// vellarin-lookup reads its street name with the core's whitespace rule: a
// query with stray blanks and line ends finds what its clean form finds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
