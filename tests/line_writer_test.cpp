// The writer of result lines on real descriptors: a pipe nobody reads yet,
// the bound on what is kept, writes that fail (a full device, a reader gone),
// a named pipe whose reader comes back, a descriptor pointed elsewhere, and a
// process that exits while its writer is stuck in a write.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "line_writer.h"

extern char** environ;

namespace {

constexpr std::string_view kExitWhileBlocked = "--exit-while-blocked";
constexpr int kChildLines = 12000;

// Lines of the result form, each one different, about 30 bytes each.
std::vector<std::string> SomeLines(int count, const std::string& tag = "AVE.")
{
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back("[STREET " + std::to_string(i) + " " + tag + "] [" + std::to_string(i % 300) + "] [BU]\n");
    return lines;
}

std::string Joined(const std::vector<std::string>& lines, std::size_t from = 0, std::size_t to = std::string::npos)
{
    std::string all;
    for (std::size_t i = from; i < std::min(to, lines.size()); ++i)
        all += lines[i];
    return all;
}

std::size_t LineCount(const std::string& text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

void Hand(LineWriter& writer, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        writer.AppendLine(line);
    writer.EndSearch();
}

// Reads until `want` bytes have come, the writing end is closed, or 30 s
// have passed (a writer that has stopped for good).
std::string ReadUntil(int fd, std::size_t want)
{
    std::string got;
    char chunk[65536];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (got.size() < want) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        pollfd ready{fd, POLLIN, 0};
        if (left <= 0 || poll(&ready, 1, static_cast<int>(left)) != 1)
            break;
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            break;
        got.append(chunk, static_cast<std::size_t>(n));
    }
    return got;
}

std::string ReadToEnd(int fd) { return ReadUntil(fd, std::string::npos); }

// Reads while the writer works, then what it left in the pipe.
std::string ReadWhileWriting(LineWriter& writer, int fd)
{
    std::string got;
    char chunk[65536];
    pollfd ready{fd, POLLIN, 0};
    for (bool done = false; !done;) {
        done = writer.Flush(0);
        while (poll(&ready, 1, done ? 0 : 100) == 1 && (ready.revents & POLLIN) != 0) {
            const ssize_t n = read(fd, chunk, sizeof chunk);
            if (n <= 0)
                break;
            got.append(chunk, static_cast<std::size_t>(n));
        }
    }
    return got;
}

struct Pipe {
    int read_end = -1;
    int write_end = -1;
    explicit Pipe(int size = 0)
    {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        read_end = ends[0];
        write_end = ends[1];
        // A known capacity, whatever the system's default.
        if (size != 0 && fcntl(write_end, F_SETPIPE_SZ, size) < 0)
            throw std::runtime_error("F_SETPIPE_SZ failed");
    }
    ~Pipe()
    {
        CloseRead();
        if (write_end >= 0)
            close(write_end);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    void CloseRead()
    {
        if (read_end >= 0)
            close(read_end);
        read_end = -1;
    }
    int Capacity() const { return fcntl(write_end, F_GETPIPE_SZ); }
};

bool SharedDescriptionBlocks(int fd) { return (fcntl(fd, F_GETFL) & O_NONBLOCK) == 0; }

class LineWriterTest : public ::testing::Test {
protected:
    // As the program does first thing: a reader that goes away must not kill
    // the process.
    void SetUp() override { PrepareStandardStreams(); }
};

TEST_F(LineWriterTest, LateReaderGetsEverySearchInOrderByteForByte)
{
    Pipe pipe(65536);
    const std::vector<std::string> first = SomeLines(6000, "AVE.");
    const std::vector<std::string> second = SomeLines(6000, "ST.");
    const std::string all = Joined(first) + Joined(second);
    ASSERT_GT(all.size(), 2u * static_cast<std::size_t>(pipe.Capacity()));

    LineWriter writer(pipe.write_end);
    for (const std::string& line : first)
        writer.AppendLine(line);
    // Nothing goes out before the search ends: another writer's line,
    // written now, is the first thing in the pipe.
    const std::string marker = "[MARKER] [0] [VA]\n";
    {
        LineWriter other(pipe.write_end);
        Hand(other, {marker});
        ASSERT_TRUE(other.Flush(30000));
    }
    EXPECT_EQ(ReadUntil(pipe.read_end, marker.size()), marker);

    // Far more than the pipe holds, with nobody reading: handing over
    // returns all the same, and the writer cannot be done.
    writer.EndSearch();
    Hand(writer, second);
    EXPECT_FALSE(writer.Flush(0));
    EXPECT_TRUE(SharedDescriptionBlocks(pipe.write_end)) << "O_NONBLOCK was put on the shared description";

    EXPECT_EQ(ReadUntil(pipe.read_end, all.size()), all);
    EXPECT_TRUE(writer.Flush(30000));
    EXPECT_EQ(writer.LinesNotWritten(), 0u);
}

TEST_F(LineWriterTest, BoundDropsWholeLinesAndCountsThem)
{
    // Within one search: room for the first three lines, with a byte to spare.
    {
        Pipe pipe;
        const std::vector<std::string> lines = SomeLines(8);
        LineWriter writer(pipe.write_end, lines[0].size() + lines[1].size() + lines[2].size() + 1);
        Hand(writer, lines);
        ASSERT_TRUE(writer.Flush(30000));
        EXPECT_EQ(ReadUntil(pipe.read_end, Joined(lines, 0, 3).size()), Joined(lines, 0, 3));
        EXPECT_EQ(writer.LinesNotWritten(), 5u);
        // Written bytes no longer count against the bound.
        Hand(writer, {lines[3]});
        ASSERT_TRUE(writer.Flush(30000));
        EXPECT_EQ(ReadUntil(pipe.read_end, lines[3].size()), lines[3]);
        EXPECT_EQ(writer.LinesNotWritten(), 5u);
    }
    // Across searches: what the writer still holds counts. The pipe takes a
    // page, so most of the first search is still pending when the second
    // comes, and the second cannot fit whole.
    {
        Pipe pipe(4096);
        const std::vector<std::string> first = SomeLines(5000, "AVE.");
        const std::vector<std::string> second = SomeLines(5000, "ST.");
        const std::size_t limit = Joined(first).size() + Joined(second).size() / 3;
        LineWriter writer(pipe.write_end, limit);
        Hand(writer, first);
        Hand(writer, second);

        const std::string got = ReadWhileWriting(writer, pipe.read_end);
        ASSERT_GE(LineCount(got), first.size());
        const std::size_t kept = LineCount(got) - first.size();
        EXPECT_EQ(got, Joined(first) + Joined(second, 0, kept)) << "the lines kept are the first ones, whole, in order";
        EXPECT_GT(kept, 0u);
        EXPECT_LT(kept, second.size());
        EXPECT_EQ(writer.LinesNotWritten(), second.size() - kept);
    }
}

TEST_F(LineWriterTest, LinesLostToFailedWritesAreCountedAndTheWriterGoesOn)
{
    struct Case {
        const char* name;
        bool full_device;  // else a pipe whose reader has gone
    };
    for (const Case& c : {Case{"/dev/full", true}, Case{"reader gone", false}}) {
        SCOPED_TRACE(c.name);
        Pipe pipe;
        const int fd = c.full_device ? open("/dev/full", O_WRONLY | O_CLOEXEC) : pipe.write_end;
        ASSERT_GE(fd, 0);
        pipe.CloseRead();
        LineWriter writer(fd);
        Hand(writer, SomeLines(3000));
        ASSERT_TRUE(writer.Flush(30000));
        EXPECT_EQ(writer.LinesNotWritten(), 3000u);
        // Every search is tried again, and still counted (no SIGPIPE ended
        // the test on the way).
        Hand(writer, SomeLines(33));
        ASSERT_TRUE(writer.Flush(30000));
        EXPECT_EQ(writer.LinesNotWritten(), 3033u);
        if (c.full_device)
            close(fd);
    }
}

TEST_F(LineWriterTest, NamedPipeReaderThatComesBackGetsTheLaterSearches)
{
    char dir[] = "/tmp/line-writer-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/fifo";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    {
        LineWriter writer(fd);
        const std::vector<std::string> first = SomeLines(10, "AVE.");
        Hand(writer, first);
        ASSERT_TRUE(writer.Flush(30000));
        EXPECT_EQ(ReadUntil(reader, Joined(first).size()), Joined(first));
        close(reader);

        Hand(writer, SomeLines(20, "RD."));  // nobody there
        ASSERT_TRUE(writer.Flush(30000));
        EXPECT_EQ(writer.LinesNotWritten(), 20u);

        reader = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0);
        const std::vector<std::string> third = SomeLines(30, "ST.");
        Hand(writer, third);
        EXPECT_EQ(ReadUntil(reader, Joined(third).size()), Joined(third));
        ASSERT_TRUE(writer.Flush(30000));
        EXPECT_EQ(writer.LinesNotWritten(), 20u);
    }
    close(reader);
    close(fd);
    unlink(path.c_str());
    rmdir(dir);
}

TEST_F(LineWriterTest, DescriptorPointedElsewhereGetsTheNextSearch)
{
    Pipe pipe;
    char path[] = "/tmp/line-writer-XXXXXX";
    const int file = mkstemp(path);
    ASSERT_GE(file, 0);
    const int fd = dup(pipe.write_end);
    const std::vector<std::string> first = SomeLines(100, "AVE.");
    const std::vector<std::string> second = SomeLines(100, "ST.");
    {
        LineWriter writer(fd);
        Hand(writer, first);
        ASSERT_TRUE(writer.Flush(30000));
        // As a test's capture of standard output does: the number now leads
        // to a file.
        ASSERT_EQ(dup2(file, fd), fd);
        Hand(writer, second);
        ASSERT_TRUE(writer.Flush(30000));
    }
    EXPECT_EQ(ReadUntil(pipe.read_end, Joined(first).size()), Joined(first));
    std::string in_file(Joined(second).size() + 1, '\0');
    const ssize_t n = pread(file, &in_file[0], in_file.size(), 0);
    ASSERT_GE(n, 0);
    in_file.resize(static_cast<std::size_t>(n));
    EXPECT_EQ(in_file, Joined(second));
    close(fd);
    close(file);
    std::remove(path);
}

// The program's exit path, in a process of its own: standard output is a
// pipe nobody reads until the process has gone, so the writer thread is stuck
// in a write when Finish gives up.
int ExitWhileBlocked()
{
    PrepareStandardStreams();
    for (const std::string& line : SomeLines(kChildLines))
        stdout_lines::AppendLine(line);
    stdout_lines::EndSearch();
    stdout_lines::Finish();
    return 0;  // static destructors and exit, as the program's main returns
}

TEST(ResultOutputExitTest, WriterStuckInAWriteDoesNotHoldTheExit)
{
    Pipe out(65536);
    Pipe err;
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    self[length] = '\0';
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out.write_end, 1);
    posix_spawn_file_actions_adddup2(&actions, err.write_end, 2);
    std::string argument(kExitWhileBlocked);
    char* argv[] = {self, &argument[0], nullptr};
    pid_t child = -1;
    const int spawned = posix_spawn(&child, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(spawned, 0);
    close(out.write_end);
    out.write_end = -1;
    close(err.write_end);
    err.write_end = -1;

    // Standard error ends when the process does; a hung exit shows as
    // standard error still open after 30 s.
    const std::string message = ReadToEnd(err.read_end);
    pollfd still_open{err.read_end, POLLIN, 0};
    if (poll(&still_open, 1, 0) == 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        FAIL() << "the process did not end within 30 s of its writer getting stuck";
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);

    const std::string got = ReadToEnd(out.read_end);
    const std::string all = Joined(SomeLines(kChildLines));
    EXPECT_EQ(got, all.substr(0, got.size())) << "what was read is not the start of the lines";
    const std::string prefix = "vellarin: ";
    const std::string suffix = " result lines were not written: standard output was not read\n";
    ASSERT_EQ(LineCount(message), 1u) << message;
    ASSERT_GT(message.size(), prefix.size() + suffix.size()) << message;
    ASSERT_EQ(message.substr(0, prefix.size()), prefix) << message;
    ASSERT_EQ(message.substr(message.size() - suffix.size()), suffix) << message;
    const std::size_t reported =
        std::stoul(message.substr(prefix.size(), message.size() - prefix.size() - suffix.size()));
    EXPECT_GT(reported, 0u);
    EXPECT_EQ(LineCount(got) + reported, static_cast<std::size_t>(kChildLines));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && argv[1] == kExitWhileBlocked)
        return ExitWhileBlocked();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
