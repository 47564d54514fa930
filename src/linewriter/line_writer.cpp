#include "line_writer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

// ---- What differs per platform: the line end, the standard streams, a write.
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <windows.h>

namespace {

constexpr std::size_t kPieceSize = 4096;

// The handle behind a descriptor. The standard ones are asked of the system
// itself: the C runtime treats a descriptor it never opened (a program started
// without standard output) as a caller's error, which may end the process.
HANDLE HandleOf(int fd)
{
    switch (fd) {
    case 1: return GetStdHandle(STD_OUTPUT_HANDLE);
    case 2: return GetStdHandle(STD_ERROR_HANDLE);
    default: return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    }
}

// A plain synchronous WriteFile on the descriptor's handle.
bool WriteAll(int fd, const char* data, std::size_t size)
{
    // A program started without the stream (from Explorer, or with it
    // closed) has no handle: what it writes goes nowhere, as into /dev/null
    // where POSIX opens that for a closed descriptor, and is not lost.
    const HANDLE handle = HandleOf(fd);
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr || handle == reinterpret_cast<HANDLE>(-2))
        return true;
    while (size > 0) {
        DWORD written = 0;
        // Pieces are a few KiB: a DWORD holds their size.
        if (WriteFile(handle, data, static_cast<DWORD>(size), &written, nullptr) == 0)
            return GetLastError() == ERROR_INVALID_HANDLE;  // no stream after all
        data += written;
        size -= written;
    }
    return true;
}

}  // namespace

// No descriptors to guard and no signal for a closed pipe.
void PrepareStandardStreams() {}

#else  // POSIX
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>

namespace {

// A write of at most PIPE_BUF bytes to a pipe is all or nothing, so the count
// of lines not written stays exact when the process ends during one.
constexpr std::size_t kPieceSize = PIPE_BUF;

bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

void PrepareStandardStreams()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free number is fd itself, as the lower ones are open.
        int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened < 0) {
            // No /dev/null: a pipe without a reader swallows what is written
            // to it just as well (with SIGPIPE ignored).
            int ends[2];
            if (pipe(ends) != 0)
                continue;
            opened = fd == 0 ? ends[0] : ends[1];
            close(fd == 0 ? ends[1] : ends[0]);
        }
        if (opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
    std::signal(SIGPIPE, SIG_IGN);
}

#endif
// ---- The rest is the same everywhere.

namespace {

std::size_t LinesIn(std::string_view bytes)
{
    return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
}

// The next write: whole lines, at most kPieceSize bytes unless one line is
// longer.
std::size_t PieceSize(std::string_view rest)
{
    if (rest.size() <= kPieceSize)
        return rest.size();
    const std::size_t last = rest.rfind('\n', kPieceSize - 1);
    if (last != std::string_view::npos)
        return last + 1;
    const std::size_t next = rest.find('\n', kPieceSize);
    return next == std::string_view::npos ? rest.size() : next + 1;
}

}  // namespace

struct LineWriter::Shared {
    explicit Shared(int descriptor) : fd(descriptor) {}

    const int fd;
    std::mutex mutex;
    std::condition_variable work;  // lines handed over, or the LineWriter gone
    std::condition_variable idle;  // the thread is done with what it took
    std::string queued;            // handed over, not yet taken by the thread
    std::size_t queued_lines = 0;
    std::size_t taken_lines = 0;  // lines the thread took and has not written yet
    bool busy = false;            // the thread holds lines
    bool released = false;        // the LineWriter is gone: end after the lines in hand
    std::size_t lost_lines = 0;   // lost to failed writes
    // Bytes queued or taken and not written yet; read without the lock by
    // AppendLine, where a value a moment old only makes the bound stricter.
    std::atomic<std::size_t> pending_bytes{0};

    void Run()
    {
        std::string batch;
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            work.wait(lock, [this] { return !queued.empty() || released; });
            if (queued.empty())
                return;
            batch.swap(queued);
            taken_lines = std::exchange(queued_lines, 0);
            busy = true;
            lock.unlock();

            for (std::size_t at = 0; at < batch.size();) {
                const std::size_t size = PieceSize(std::string_view(batch).substr(at));
                const bool written = WriteAll(fd, batch.data() + at, size);
                const std::size_t lines = LinesIn(std::string_view(batch).substr(at, size));
                at += size;
                lock.lock();
                taken_lines -= lines;
                if (!written)
                    lost_lines += lines;
                pending_bytes.fetch_sub(size, std::memory_order_relaxed);
                lock.unlock();
            }
            batch.clear();
            // A backlog of many searches need not stay allocated once written.
            if (batch.capacity() > (std::size_t(4) << 20))
                batch.shrink_to_fit();

            lock.lock();
            busy = false;
            idle.notify_all();
        }
    }
};

LineWriter::LineWriter(int fd, std::size_t limit_bytes) : shared_(std::make_shared<Shared>(fd)), limit_(limit_bytes)
{
    // Detached, holding the state it uses: no exit path waits for it or frees
    // anything under it.
    std::thread([shared = shared_] { shared->Run(); }).detach();
}

LineWriter::~LineWriter()
{
    {
        const std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->released = true;
        shared_->pending_bytes.fetch_sub(shared_->queued.size(), std::memory_order_relaxed);
        shared_->queued.clear();
        shared_->queued_lines = 0;
    }
    shared_->work.notify_one();
}

void LineWriter::AppendLine(std::string_view line)
{
    // Every line ends in exactly one line end, so that lines and line ends
    // count alike.
    const bool has_end = !line.empty() && line.back() == '\n';
    const std::string_view text = has_end ? line.substr(0, line.size() - 1) : line;
    // Once a line of a search is dropped, so is the rest of that search: a
    // reader gets the first lines of a search, never one with a gap in it,
    // however far the writer got meanwhile.
    if (dropping_ ||
        shared_->pending_bytes.load(std::memory_order_relaxed) + search_.size() + text.size() + kResultLineEnd.size() >
            limit_) {
        dropping_ = true;
        ++dropped_lines_;
        return;
    }
    if (has_end && kResultLineEnd == "\n") {
        search_.append(line);  // as it comes, in one go
    } else {
        search_.append(text);
        search_.append(kResultLineEnd);
    }
    ++search_lines_;
}

void LineWriter::EndSearch()
{
    dropping_ = false;
    if (search_.empty())
        return;
    {
        const std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->pending_bytes.fetch_add(search_.size(), std::memory_order_relaxed);
        // A copy, not a swap: the search's buffer stays with this thread,
        // warm in its cache for the next search.
        shared_->queued.append(search_);
        shared_->queued_lines += std::exchange(search_lines_, 0);
    }
    search_.clear();
    shared_->work.notify_one();
}

bool LineWriter::Flush(int timeout_ms)
{
    EndSearch();
    std::unique_lock<std::mutex> lock(shared_->mutex);
    return shared_->idle.wait_for(lock, std::chrono::milliseconds(std::max(timeout_ms, 0)),
                                  [this] { return shared_->queued.empty() && !shared_->busy; });
}

std::size_t LineWriter::LinesNotWritten() const
{
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    return dropped_lines_ + search_lines_ + shared_->queued_lines + shared_->taken_lines + shared_->lost_lines;
}

namespace stdout_lines {
namespace {

constexpr int kStandardOutput = 1;
constexpr int kStandardError = 2;
constexpr int kExitDrainMs = 2000;

// Made on first use and never destroyed: at exit its thread may still be
// blocked in a write to a reader that does not read, and no static
// destructor may take its state away.
LineWriter& Writer()
{
    static LineWriter* const writer = new LineWriter(kStandardOutput);
    return *writer;
}

}  // namespace

void AppendLine(std::string_view line) { Writer().AppendLine(line); }

void EndSearch() { Writer().EndSearch(); }

bool Flush(int timeout_ms) { return Writer().Flush(timeout_ms); }

void Finish()
{
    Flush(kExitDrainMs);
    static bool reported = false;
    const std::size_t lost = Writer().LinesNotWritten();
    if (lost != 0 && !reported) {
        reported = true;
        const std::string message =
            "vellarin: " + std::to_string(lost) + " result lines were not written: standard output was not read\n";
        // Straight to the descriptor, as the lines went: no stream to flush,
        // and nothing said where there is no standard error.
        WriteAll(kStandardError, message.data(), message.size());
    }
}

}  // namespace stdout_lines
