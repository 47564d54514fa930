// vellarin-lookup reads its street name with the core's whitespace rule: a
// query with stray blanks and line ends finds what its clean form finds.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "lookup_args.h"

namespace {

// A status of -1 means there is no exit status: the pipe could not be made, or a signal ended the
// program.
struct LookupRun {
    std::string out;
    int status = -1;
};

// Runs the built program with these arguments and reads all it writes.
LookupRun RunLookup(const std::vector<std::string>& args)
{
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        // Only standard output is led into the pipe; standard error stays that of the test.
        dup2(pipe_fds[1], STDOUT_FILENO);
        close(pipe_fds[0]);
        close(pipe_fds[1]);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(VELLARIN_LOOKUP));
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(VELLARIN_LOOKUP, argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied
        // from the test process, which exit would run and flush a second time.
        _exit(127);
    }
    // The read loop sees the end of output only once every write end is closed, this copy
    // included.
    close(pipe_fds[1]);
    LookupRun run;
    char buffer[4096];
    for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0;)
        run.out.append(buffer, static_cast<std::size_t>(n));
    close(pipe_fds[0]);
    int status = 0;
    // Waiting comes after reading: a program with more output than the pipe holds would block on
    // its write and never exit.
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Runs the argument parser inside the test process, without starting the program. The pointers in
// argv lead into words, which outlives the call.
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
    // Separate words are joined by one blank, and a line end at the end is dropped, but a typed
    // space there is kept.
    const struct {
        std::vector<std::string> words;
        const char* query;
    } cases[] = {
        {{"  high"}, "high"},      {{"HIGH ST.\n"}, "HIGH ST."},
        {{"high\tst"}, "high st"}, {{"\r\nTHE", "HIGH\r\n"}, "THE HIGH"},
        {{"HIGH "}, "HIGH "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QueryOf(c.words), c.query) << c.query;
}

TEST(LookupWhitespace, AQueryFindsWhatItsCleanFormFinds)
{
    const struct {
        const char* typed;
        const char* clean;
    } cases[] = {
        {"  high", "high"}, {"HIGH ST.\n", "HIGH ST."}, {"high\tst", "high st"}, {"\t THE HIGH\r\n", "THE HIGH"}};
    for (const auto& c : cases) {
        const LookupRun clean = RunLookup({"-f", "lines", c.clean});
        // Without these two checks, a pair of failed or empty runs would compare equal and pass.
        ASSERT_EQ(clean.status, 0) << c.clean;
        ASSERT_FALSE(clean.out.empty());
        const LookupRun typed = RunLookup({"-f", "lines", c.typed});
        EXPECT_EQ(typed.status, 0) << c.clean;
        EXPECT_EQ(typed.out, clean.out) << c.clean;
    }
    // A space typed at the end asks for the whole word: HIGH ST. but not
    // HIGHBURY ST.
    const LookupRun word = RunLookup({"-f", "lines", "HIGH "});
    const LookupRun start = RunLookup({"-f", "lines", "HIGH"});
    EXPECT_EQ(word.status, 0);
    EXPECT_LT(word.out.size(), start.out.size());
    EXPECT_EQ(word.out.find("HIGHBURY"), std::string::npos);
    // Shows that the index does hold a HIGHBURY, so its absence above comes from the trailing
    // space.
    EXPECT_NE(start.out.find("HIGHBURY"), std::string::npos);
}

}  // namespace
