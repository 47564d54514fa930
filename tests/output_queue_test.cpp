// The queue of result lines on real descriptors: a pipe and a terminal that
// nobody reads, a reader that goes away, a full device, a descriptor pointed
// elsewhere between writes, and the bound on what is kept.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "output_queue.h"

namespace {

// Lines of the result form, each one different, about 30 bytes each.
std::vector<std::string> SomeLines(int count)
{
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back("[STREET " + std::to_string(i) + " AVE.] [" + std::to_string(i % 300) + "] [BU]\n");
    return lines;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& line : lines)
        all += line;
    return all;
}

// Reads what the descriptor has now, without waiting.
std::string ReadAvailable(int fd)
{
    std::string got;
    char chunk[65536];
    pollfd ready{fd, POLLIN, 0};
    while (poll(&ready, 1, 0) == 1 && (ready.revents & POLLIN) != 0) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n <= 0)
            break;
        got.append(chunk, static_cast<std::size_t>(n));
    }
    return got;
}

bool SharedDescriptionBlocks(int fd) { return (fcntl(fd, F_GETFL) & O_NONBLOCK) == 0; }

// Alternates writing and reading until everything handed over has arrived.
std::string ReadEverything(OutputQueue& queue, int read_fd)
{
    std::string got;
    for (int round = 0; round < 100000; ++round) {
        const std::size_t left = queue.WriteAvailable();
        got += ReadAvailable(read_fd);
        if (left == 0 && queue.PendingBytes() == 0) {
            got += ReadAvailable(read_fd);
            break;
        }
    }
    return got;
}

class OutputQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // As the program does first thing: a reader that goes away must not
        // kill the process.
        PrepareStandardStreams();
    }
};

TEST_F(OutputQueueTest, UnreadPipeNeverBlocksAndALateReaderGetsEveryLine)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const std::vector<std::string> lines = SomeLines(12000);  // far more than a pipe holds
    {
        OutputQueue queue(ends[1]);
        for (std::size_t i = 0; i < lines.size() / 2; ++i)
            queue.AppendLine(lines[i]);
        queue.HandOver();
        // Would block here for good with a plain write: nobody reads yet.
        EXPECT_GT(queue.WriteAvailable(), 0u);
        for (std::size_t i = lines.size() / 2; i < lines.size(); ++i)
            queue.AppendLine(lines[i]);
        queue.HandOver();
        EXPECT_GT(queue.WriteAvailable(), 0u);
        EXPECT_TRUE(SharedDescriptionBlocks(ends[1])) << "O_NONBLOCK was put on the shared description";
        EXPECT_EQ(queue.DroppedLines(), 0u);

        EXPECT_EQ(ReadEverything(queue, ends[0]), Joined(lines));
        EXPECT_EQ(queue.UnwrittenLines(), 0u);
    }
    close(ends[0]);
    close(ends[1]);
}

TEST_F(OutputQueueTest, LinesNotHandedOverWaitForTheEndOfTheSearch)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    OutputQueue queue(ends[1]);
    queue.AppendLine("[A] [1] [BU]\n");
    EXPECT_EQ(queue.WriteAvailable(), 0u);
    EXPECT_EQ(ReadAvailable(ends[0]), "");
    queue.AppendLine("[B] [2] [VA]\n");
    queue.HandOver();
    EXPECT_EQ(queue.WriteAvailable(), 0u);
    EXPECT_EQ(ReadAvailable(ends[0]), "[A] [1] [BU]\n[B] [2] [VA]\n");
    close(ends[0]);
    close(ends[1]);
}

TEST_F(OutputQueueTest, PausedTerminalNeverBlocksAndKeepsItsFlags)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    termios raw{};
    ASSERT_EQ(tcgetattr(terminal, &raw), 0);
    cfmakeraw(&raw);  // bytes through unchanged, no LF to CR LF
    ASSERT_EQ(tcsetattr(terminal, TCSANOW, &raw), 0);

    const std::vector<std::string> lines = SomeLines(8000);
    {
        OutputQueue queue(terminal);
        for (const std::string& line : lines)
            queue.AppendLine(line);
        queue.HandOver();
        EXPECT_GT(queue.WriteAvailable(), 0u) << "the terminal took everything: nothing was tested";
        EXPECT_TRUE(SharedDescriptionBlocks(terminal)) << "O_NONBLOCK was put on the shared terminal description";
        EXPECT_EQ(ReadEverything(queue, master), Joined(lines));
    }
    close(terminal);
    close(master);
}

TEST_F(OutputQueueTest, ReaderGoneEndsTheOutputQuietly)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    OutputQueue queue(ends[1]);
    const std::vector<std::string> lines = SomeLines(5000);
    for (const std::string& line : lines)
        queue.AppendLine(line);
    queue.HandOver();
    queue.WriteAvailable();
    const std::string first = ReadAvailable(ends[0]);
    EXPECT_EQ(first, Joined(lines).substr(0, first.size()));
    close(ends[0]);  // the reader goes away with most of the lines unread

    EXPECT_EQ(queue.WriteAvailable(), 0u);  // and no SIGPIPE ended the test
    for (const std::string& line : lines)
        queue.AppendLine(line);
    EXPECT_TRUE(queue.Drain(1000));
    EXPECT_EQ(queue.UnwrittenLines(), 0u);
    EXPECT_EQ(queue.DroppedLines(), 0u) << "lines a gone reader never gets are not reported";
    close(ends[1]);
}

TEST_F(OutputQueueTest, FullDeviceLosesTheLinesAndGoesOn)
{
    const int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    OutputQueue queue(full);
    for (const std::string& line : SomeLines(100))
        queue.AppendLine(line);
    queue.HandOver();
    EXPECT_EQ(queue.WriteAvailable(), 0u);
    EXPECT_TRUE(queue.Drain(1000));
    EXPECT_EQ(queue.UnwrittenLines(), 0u);
    close(full);
}

TEST_F(OutputQueueTest, DescriptorPointedElsewhereGetsTheRest)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    char path[] = "/tmp/output-queue-XXXXXX";
    const int file = mkstemp(path);
    ASSERT_GE(file, 0);
    const int fd = dup(ends[1]);
    const std::vector<std::string> lines = SomeLines(10000);
    const std::string all = Joined(lines);
    {
        OutputQueue queue(fd);
        for (const std::string& line : lines)
            queue.AppendLine(line);
        queue.HandOver();
        ASSERT_GT(queue.WriteAvailable(), 0u);
        const std::string through_pipe = ReadAvailable(ends[0]);
        ASSERT_FALSE(through_pipe.empty());

        // As a test's capture of standard output does: the number now leads
        // to a file, and the writer must follow it rather than the pipe.
        ASSERT_EQ(dup2(file, fd), fd);
        EXPECT_EQ(queue.WriteAvailable(), 0u);
        EXPECT_EQ(ReadAvailable(ends[0]), "") << "written into the pipe the descriptor no longer leads to";
        std::string in_file(all.size(), '\0');
        const ssize_t n = pread(file, &in_file[0], in_file.size(), 0);
        ASSERT_GE(n, 0);
        in_file.resize(static_cast<std::size_t>(n));
        EXPECT_EQ(through_pipe + in_file, all);
    }
    close(fd);
    close(file);
    std::remove(path);
    close(ends[0]);
    close(ends[1]);
}

TEST_F(OutputQueueTest, LimitDropsWholeNewLinesAndCountsThem)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const std::vector<std::string> lines = SomeLines(8);
    // Room for the first three lines only, with a byte to spare.
    const std::size_t limit = lines[0].size() + lines[1].size() + lines[2].size() + 1;
    OutputQueue queue(ends[1], limit);
    for (const std::string& line : lines)
        queue.AppendLine(line);
    EXPECT_EQ(queue.DroppedLines(), 5u);
    queue.HandOver();
    EXPECT_EQ(queue.UnwrittenLines(), 3u);
    EXPECT_EQ(ReadEverything(queue, ends[0]), lines[0] + lines[1] + lines[2]);

    // Written bytes no longer count against the bound.
    queue.AppendLine(lines[3]);
    queue.HandOver();
    EXPECT_EQ(ReadEverything(queue, ends[0]), lines[3]);
    EXPECT_EQ(queue.DroppedLines(), 5u);
    close(ends[0]);
    close(ends[1]);
}

TEST_F(OutputQueueTest, DrainGivesUpAfterItsTimeAndCountsWhatIsLeft)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const std::vector<std::string> lines = SomeLines(12000);
    OutputQueue queue(ends[1]);
    for (const std::string& line : lines)
        queue.AppendLine(line);
    EXPECT_FALSE(queue.Drain(100));  // nobody reads
    const std::string got = ReadAvailable(ends[0]);
    std::size_t whole_lines = 0;
    for (const char c : got)
        whole_lines += c == '\n';
    EXPECT_GT(queue.UnwrittenLines(), 0u);
    EXPECT_EQ(whole_lines + queue.UnwrittenLines(), lines.size());
    close(ends[0]);
    close(ends[1]);
}

}  // namespace
