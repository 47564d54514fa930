// The writer of result lines on real descriptors: a pipe nobody reads yet,
// the bound on what is kept and the memory it takes, writes that fail (a full
// device, a reader gone, a file-size limit in the middle of a write), a named
// pipe whose reader comes back, a descriptor pointed elsewhere, one that
// someone else made non-blocking, line feeds inside a line; and a process
// that exits while its writer is stuck in a write, or while its reader still
// reads.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <climits>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define HEAP_OF_A_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define HEAP_OF_A_SANITIZER 1
#endif
#ifdef HEAP_OF_A_SANITIZER
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

#include <gtest/gtest.h>

#include "line_writer.h"

extern char** environ;

namespace {

constexpr std::string_view kHandOverAndFinish = "--hand-over-and-finish";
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

// Reads while the writer works, then what it left in the pipe, handing each
// piece read to take(bytes, count).
template <typename Take>
void ReadPiecesWhileWriting(LineWriter& writer, int fd, Take take)
{
    char chunk[65536];
    pollfd ready{fd, POLLIN, 0};
    for (bool done = false; !done;) {
        done = writer.Flush(0);
        while (poll(&ready, 1, done ? 0 : 100) == 1 && (ready.revents & POLLIN) != 0) {
            const ssize_t n = read(fd, chunk, sizeof chunk);
            if (n <= 0)
                break;
            take(chunk, static_cast<std::size_t>(n));
        }
    }
}

// Reads while the writer works, then what it left in the pipe.
std::string ReadWhileWriting(LineWriter& writer, int fd)
{
    std::string got;
    ReadPiecesWhileWriting(writer, fd, [&got](const char* piece, std::size_t size) { got.append(piece, size); });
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

// A descriptor whose writes fail: /dev/full, or a pipe whose reader has gone.
struct FailingOutput {
    explicit FailingOutput(bool full_device)
        : fd(full_device ? open("/dev/full", O_WRONLY | O_CLOEXEC) : pipe.write_end), own_fd(full_device)
    {
        pipe.CloseRead();
    }
    ~FailingOutput()
    {
        if (own_fd && fd >= 0)
            close(fd);
    }
    FailingOutput(const FailingOutput&) = delete;
    FailingOutput& operator=(const FailingOutput&) = delete;

    Pipe pipe;
    const int fd;
    const bool own_fd;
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
        const FailingOutput output(c.full_device);
        ASSERT_GE(output.fd, 0);
        LineWriter writer(output.fd);
        Hand(writer, SomeLines(3000));
        ASSERT_TRUE(writer.Flush(30000));
        EXPECT_EQ(writer.LinesNotWritten(), 3000u);
        // Every search is tried again, and still counted (no SIGPIPE ended
        // the test on the way).
        Hand(writer, SomeLines(33));
        ASSERT_TRUE(writer.Flush(30000));
        EXPECT_EQ(writer.LinesNotWritten(), 3033u);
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

// Bytes the program has taken from the heap and not given back.
std::size_t HeapInUse()
{
#ifdef HEAP_OF_A_SANITIZER
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
#endif
}

// Reads what the writer writes, keeping only the count of bytes and lines,
// until the writer is done with everything.
std::pair<std::size_t, std::size_t> DrainCounting(LineWriter& writer, int fd)
{
    std::size_t bytes = 0;
    std::size_t lines = 0;
    ReadPiecesWhileWriting(writer, fd, [&bytes, &lines](const char* piece, std::size_t size) {
        bytes += size;
        lines += static_cast<std::size_t>(std::count(piece, piece + size, '\n'));
    });
    return {bytes, lines};
}

// Waits until the pipe has no room left: its writer is waiting for a reader.
bool PipeFills(int write_end)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        pollfd room{write_end, POLLOUT, 0};
        if (poll(&room, 1, 0) == 0)
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
}

TEST_F(LineWriterTest, HeldLinesTakeAboutTheirBytesAndAreGivenBackOnceRead)
{
    // Searches as the window makes them, a whole index and a few dozen lines
    // in turn, for a reader that does not read, until the bound drops lines.
    const std::vector<std::string> whole = SomeLines(12000, "AVE.");
    const std::vector<std::string> few = SomeLines(33, "ST.");
    const std::size_t limit = LineWriter::kDefaultLimit;
    Pipe pipe(65536);
    const std::size_t before = HeapInUse();
    std::size_t handed = 0;
    {
        LineWriter writer(pipe.write_end, limit);
        while (writer.Unwritten().dropped == 0) {
            Hand(writer, whole);
            Hand(writer, few);
            handed += whole.size() + few.size();
        }
        const std::size_t held = HeapInUse() - before;
        EXPECT_GT(held, limit * 9 / 10) << "the bound was not reached";
        EXPECT_LT(held, limit * 5 / 4) << "the heap holds " << held / 1024 << " KiB for " << limit / 1024
                                       << " KiB of lines";

        const auto [bytes, lines] = DrainCounting(writer, pipe.read_end);
        EXPECT_EQ(lines + writer.LinesNotWritten(), handed);
        EXPECT_GT(bytes, limit - (std::size_t(1) << 20));
        const std::size_t kept = HeapInUse() - std::min(HeapInUse(), before);
        EXPECT_LT(kept, std::size_t(1) << 20) << "the drained writer still holds " << kept / 1024 << " KiB";
        std::printf("   heap: %zu KiB in use for %zu KiB of lines held, %zu KiB once they were read\n", held / 1024,
                    bytes / 1024, kept / 1024);
    }
}

TEST_F(LineWriterTest, NonBlockingDescriptorWaitsForRoomAndLosesNothing)
{
    Pipe pipe(4096);
    // As a parent leaves it: the flag is on the description the writer uses.
    ASSERT_EQ(fcntl(pipe.write_end, F_SETFL, fcntl(pipe.write_end, F_GETFL) | O_NONBLOCK), 0);
    const std::vector<std::string> first = SomeLines(6000, "AVE.");
    const std::vector<std::string> second = SomeLines(33, "ST.");
    LineWriter writer(pipe.write_end);
    Hand(writer, first);
    Hand(writer, second);
    // The pipe is full and the writer still holds lines: every write now
    // finds no room.
    ASSERT_TRUE(PipeFills(pipe.write_end));
    EXPECT_FALSE(writer.Flush(0));
    EXPECT_EQ(ReadWhileWriting(writer, pipe.read_end), Joined(first) + Joined(second));
    EXPECT_EQ(writer.LinesNotWritten(), 0u);
}

int interruptions = 0;
extern "C" void CountInterruption(int /*signal*/) { ++interruptions; }

TEST(WriteAllTest, GoesOnAfterInterruptionsPartialWritesAndNoRoom)
{
    std::string data(1 << 20, '\0');
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>('a' + i % 26);
    for (const bool non_blocking : {false, true}) {
        SCOPED_TRACE(non_blocking ? "non-blocking" : "blocking");
        Pipe pipe(4096);
        if (non_blocking) {
            ASSERT_EQ(fcntl(pipe.write_end, F_SETFL, fcntl(pipe.write_end, F_GETFL) | O_NONBLOCK), 0);
        }
        // The reader thread takes no signal: they all go to the writing one.
        sigset_t alarm;
        sigemptyset(&alarm);
        sigaddset(&alarm, SIGALRM);
        ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &alarm, nullptr), 0);
        std::string got;
        std::thread reader([&got, &pipe, size = data.size()] { got = ReadUntil(pipe.read_end, size); });
        ASSERT_EQ(pthread_sigmask(SIG_UNBLOCK, &alarm, nullptr), 0);
        // A signal every millisecond, whose handler does not restart calls.
        struct sigaction action {};
        action.sa_handler = CountInterruption;
        struct sigaction old_action {};
        ASSERT_EQ(sigaction(SIGALRM, &action, &old_action), 0);
        interruptions = 0;
        const itimerval every_ms{{0, 1000}, {0, 1000}};
        ASSERT_EQ(setitimer(ITIMER_REAL, &every_ms, nullptr), 0);

        const WriteResult result = WriteAll(pipe.write_end, data.data(), data.size());

        const itimerval off{};
        setitimer(ITIMER_REAL, &off, nullptr);
        sigaction(SIGALRM, &old_action, nullptr);
        reader.join();
        EXPECT_FALSE(result.error) << result.error.message();
        EXPECT_EQ(result.written, data.size());
        EXPECT_TRUE(got == data) << got.size() << " bytes read of " << data.size();
        EXPECT_GT(interruptions, 0);
    }
}

// Lowers the largest file the process may write, and makes a write past it
// fail instead of ending the process, until the end of the scope.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit lower{bytes, saved_.rlim_max};
        if (setrlimit(RLIMIT_FSIZE, &lower) != 0)
            throw std::runtime_error("setrlimit failed");
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, old_handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*old_handler_)(int) = SIG_DFL;
};

struct TempFile {
    std::string path;
    int fd = -1;
    TempFile()
    {
        char name[] = "/tmp/line-writer-XXXXXX";
        fd = mkstemp(name);
        if (fd < 0)
            throw std::runtime_error("mkstemp failed");
        path = name;
    }
    ~TempFile()
    {
        close(fd);
        std::remove(path.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    std::string Text() const
    {
        std::string text(1 << 20, '\0');
        const ssize_t n = pread(fd, &text[0], text.size(), 0);
        text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return text;
    }
};

TEST(WriteAllTest, StopsAtTheFirstErrorAndSaysHowFarItGot)
{
    const std::string data(10000, 'x');
    {
        SCOPED_TRACE("file-size limit");
        TempFile file;
        const FileSizeLimit limit(4321);
        const WriteResult result = WriteAll(file.fd, data.data(), data.size());
        EXPECT_EQ(result.written, 4321u);
        EXPECT_EQ(result.error, std::errc::file_too_large);
    }
    {
        SCOPED_TRACE("reader gone");
        std::signal(SIGPIPE, SIG_IGN);
        Pipe pipe;
        pipe.CloseRead();
        const WriteResult result = WriteAll(pipe.write_end, data.data(), data.size());
        EXPECT_EQ(result.written, 0u);
        EXPECT_EQ(result.error, std::errc::broken_pipe);
    }
    {
        SCOPED_TRACE("/dev/full");
        const int fd = open("/dev/full", O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        const WriteResult result = WriteAll(fd, data.data(), data.size());
        close(fd);
        EXPECT_EQ(result.written, 0u);
        EXPECT_EQ(result.error, std::errc::no_space_on_device);
        EXPECT_EQ(result.error.message(), std::strerror(ENOSPC));
    }
}

TEST_F(LineWriterTest, WriteCutShortCountsTheWholeLinesWrittenAndLosesTheRest)
{
    const std::vector<std::string> lines = SomeLines(2000);
    const std::string all = Joined(lines);
    // In the middle of a line, and of a write of many.
    const std::size_t limit = 3 * 4096 + 1001;
    TempFile file;
    const FileSizeLimit file_size(limit);
    LineWriter writer(file.fd);
    Hand(writer, lines);
    ASSERT_TRUE(writer.Flush(30000));
    const std::string text = file.Text();
    ASSERT_EQ(text, all.substr(0, limit));
    ASSERT_NE(text.back(), '\n') << "the limit fell between two lines";
    const UnwrittenLines unwritten = writer.Unwritten();
    EXPECT_EQ(LineCount(text) + unwritten.Total(), lines.size());
    EXPECT_EQ(unwritten.failed, unwritten.Total());
    EXPECT_EQ(unwritten.failure, std::errc::file_too_large);
}

TEST_F(LineWriterTest, LineFeedInsideALineIsWrittenAsABlank)
{
    struct Case {
        std::string_view in;
        std::string_view out;
    };
    const Case cases[] = {
        {"[A\nB] [1] [BU]\n", "[A B] [1] [BU]\n"},
        {"[A\nB] [1] [BU]", "[A B] [1] [BU]\n"},  // one end added, none inside
        {"[A\n\nB] [1] [BU]\n", "[A  B] [1] [BU]\n"},
        {"[A] [1] [BU]\n\n", "[A] [1] [BU] \n"},
        {"\n\n", " \n"},
        {"\n", "\n"},
        {"", "\n"},
    };
    std::string expected;
    for (const Case& c : cases)
        expected += c.out;
    Pipe pipe;
    LineWriter writer(pipe.write_end);
    for (const Case& c : cases)
        writer.AppendLine(c.in);
    writer.EndSearch();
    ASSERT_TRUE(writer.Flush(30000));
    EXPECT_EQ(ReadUntil(pipe.read_end, expected.size()), expected);
    EXPECT_EQ(writer.LinesNotWritten(), 0u);

    // Lost, each still counts as the one line it is.
    pipe.CloseRead();
    for (const Case& c : cases)
        writer.AppendLine(c.in);
    writer.EndSearch();
    ASSERT_TRUE(writer.Flush(30000));
    EXPECT_EQ(writer.LinesNotWritten(), std::size(cases));
}

// What the message at exit says for lines that met each fault.
TEST_F(LineWriterTest, ExitMessageSaysWhatBecameOfTheLines)
{
    const std::vector<std::string> lines = SomeLines(2000);
    {
        SCOPED_TRACE("kept for a reader that does not read, and past the bound");
        Pipe pipe(4096);
        LineWriter writer(pipe.write_end, 16 * 1024);
        Hand(writer, lines);
        ASSERT_TRUE(PipeFills(pipe.write_end));
        writer.Stop(0);
        const UnwrittenLines unwritten = writer.Unwritten();
        EXPECT_GT(unwritten.dropped, 0u);
        EXPECT_GT(unwritten.pending, 0u);
        // What the pipe holds, in one read: the write in flight, counted as
        // pending, may add to it the moment there is room.
        char in_pipe[65536];
        const ssize_t n = read(pipe.read_end, in_pipe, sizeof in_pipe);
        ASSERT_GT(n, 0);
        EXPECT_EQ(unwritten.Total() + LineCount(std::string(in_pipe, static_cast<std::size_t>(n))), lines.size());
        EXPECT_EQ(stdout_lines::ExitMessage(unwritten),
                  "vellarin: " + std::to_string(unwritten.Total()) +
                      " result lines were not written to standard output: " + std::to_string(unwritten.dropped) +
                      " dropped past the 16 KiB kept for a slow reader, " + std::to_string(unwritten.pending) +
                      " still pending at exit\n");
    }
    struct Case {
        const char* name;
        bool full_device;  // else a pipe whose reader has gone
        const char* why;
    };
    for (const Case& c : {Case{"/dev/full", true, "lost to a failed write (No space left on device)"},
                          Case{"reader gone", false, "lost when the reader went away"}}) {
        SCOPED_TRACE(c.name);
        const FailingOutput output(c.full_device);
        ASSERT_GE(output.fd, 0);
        LineWriter writer(output.fd);
        Hand(writer, lines);
        ASSERT_TRUE(writer.Flush(30000));
        EXPECT_EQ(stdout_lines::ExitMessage(writer.Unwritten()),
                  "vellarin: 2000 result lines were not written to standard output: 2000 " + std::string(c.why) + "\n");
    }
    EXPECT_EQ(stdout_lines::ExitMessage(UnwrittenLines{}), "");
}

// The program's exit path, in a process of its own: it hands over its lines
// and finishes at once, with standard output a pipe the test reads as it
// likes and standard error a pipe of its own.
int HandOverAndFinish(int lines)
{
    PrepareStandardStreams();
    for (const std::string& line : SomeLines(lines))
        stdout_lines::AppendLine(line);
    stdout_lines::EndSearch();
    stdout_lines::Finish();
    return 0;  // static destructors and exit, as the program's main returns
}

// The count in the message at exit; 0 when there is none.
std::size_t ReportedCount(const std::string& message)
{
    const std::string prefix = "vellarin: ";
    const std::string middle = " result lines were not written to standard output: ";
    if (message.empty())
        return 0;
    EXPECT_EQ(LineCount(message), 1u) << message;
    EXPECT_EQ(message.rfind(prefix, 0), 0u) << message;
    const std::size_t end = message.find(middle);
    EXPECT_NE(end, std::string::npos) << message;
    if (message.rfind(prefix, 0) != 0 || end == std::string::npos)
        return 0;
    return std::stoul(message.substr(prefix.size(), end - prefix.size()));
}

// Starts this test program as a child that hands over `lines` lines and
// finishes; `read_out` reads its standard output until it ends. Fails when
// the child is still there 30 s on.
struct Finished {
    std::string out;
    std::string err;
};
template <typename Reader>
Finished RunFinishingChild(int lines, Reader read_out)
{
    Finished run;
    Pipe out(65536);
    Pipe err;
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        throw std::runtime_error("readlink failed");
    self[length] = '\0';
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out.write_end, 1);
    posix_spawn_file_actions_adddup2(&actions, err.write_end, 2);
    std::string mode(kHandOverAndFinish);
    std::string count = std::to_string(lines);
    char* argv[] = {self, &mode[0], &count[0], nullptr};
    pid_t child = -1;
    const int spawned = posix_spawn(&child, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("posix_spawn failed");
    close(out.write_end);
    out.write_end = -1;
    close(err.write_end);
    err.write_end = -1;

    run.out = read_out(out.read_end);
    // Standard error ends when the process does; a hung exit shows as
    // standard error still open after 30 s.
    run.err = ReadToEnd(err.read_end);
    pollfd still_open{err.read_end, POLLIN, 0};
    if (poll(&still_open, 1, 0) == 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        ADD_FAILURE() << "the process did not end within 30 s";
        return run;
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    if (run.out.empty())  // a reader that reads only once the process has gone
        run.out = ReadToEnd(out.read_end);
    return run;
}

TEST(ResultOutputExitTest, WriterStuckInAWriteDoesNotHoldTheExit)
{
    const Finished run = RunFinishingChild(kChildLines, [](int) { return std::string(); });
    const std::string all = Joined(SomeLines(kChildLines));
    EXPECT_EQ(run.out, all.substr(0, run.out.size())) << "what was read is not the start of the lines";
    const std::size_t reported = ReportedCount(run.err);
    EXPECT_NE(run.err.find(" still pending at exit\n"), std::string::npos) << run.err;
    EXPECT_GT(reported, 0u);
    EXPECT_EQ(LineCount(run.out) + reported, static_cast<std::size_t>(kChildLines));
}

TEST(ResultOutputExitTest, ReaderReadingThroughTheCloseGetsWhatIsNotReported)
{
    // About 2 MB read at about 400 KB/s: the reader is still reading when the
    // two seconds are up, and goes on until the process has gone.
    const int lines = 60000;
    const Finished run = RunFinishingChild(lines, [](int fd) {
        std::string got;
        char chunk[4096];
        for (;;) {
            const ssize_t n = read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return got;
            got.append(chunk, static_cast<std::size_t>(n));
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    const std::string all = Joined(SomeLines(lines));
    EXPECT_EQ(run.out, all.substr(0, run.out.size())) << "what was read is not the start of the lines";
    ASSERT_LT(run.out.size(), all.size()) << "the reader got every line before the exit";
    const std::size_t reported = ReportedCount(run.err);
    EXPECT_NE(run.err.find(" still pending at exit\n"), std::string::npos) << run.err;
    // Exact unless the one write in flight when the writer stopped ended
    // after the count: at most one pipe's atomic write of lines more.
    const std::size_t read_and_reported = LineCount(run.out) + reported;
    EXPECT_GE(read_and_reported, static_cast<std::size_t>(lines));
    EXPECT_LE(read_and_reported, static_cast<std::size_t>(lines) + PIPE_BUF / SomeLines(1)[0].size());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && argv[1] == kHandOverAndFinish)
        return HandOverAndFinish(std::atoi(argv[2]));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
