#include "line_writer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace {

// Each piece is written whole, so the count of lines not written stays exact
// when the process ends during a write.
constexpr std::size_t kPieceSize = kWholeWriteSize;

// What a piece holds at most, one byte short of its size: with the string's
// terminating NUL its buffer is a round size, as allocators like it.
constexpr std::size_t kPieceBytes = kPieceSize - 1;

// The piece headers of a search far larger than usual are not kept.
constexpr std::size_t kKeptPieceHeaders = 256;

std::size_t LinesIn(std::string_view bytes)
{
    return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
}

}  // namespace

struct LineWriter::Shared {
    explicit Shared(int descriptor) : fd(descriptor) {}

    const int fd;
    std::mutex mutex;
    std::condition_variable work;  // lines handed over, the LineWriter gone, or stopped
    std::condition_variable idle;  // the thread is done with what it took, or out of a write after Stop
    std::deque<Piece> queued;      // handed over, not yet taken by the thread
    std::size_t queued_lines = 0;
    std::size_t taken_lines = 0;  // lines the thread took and has not written yet
    bool busy = false;            // the thread holds lines
    bool writing = false;         // the thread is in a write
    bool released = false;        // the LineWriter is gone: end after the lines in hand
    bool stopping = false;        // write nothing more
    std::size_t reader_gone_lines = 0;
    std::size_t failed_lines = 0;
    std::error_code failure;
    // Bytes queued or taken and not written yet; read without the lock by
    // AppendLine, where a value a moment old only makes the bound stricter.
    std::atomic<std::size_t> pending_bytes{0};

    // Under the lock. A small piece joins the last one queued where it fits,
    // so that many small searches held for a slow reader take no more memory
    // than their bytes; any other is moved in as it is.
    void Enqueue(Piece& piece)
    {
        if (!queued.empty() && queued.back().bytes.size() + piece.bytes.size() <= kPieceBytes) {
            queued.back().bytes.append(piece.bytes);
            queued.back().lines += piece.lines;
            piece.bytes.clear();  // its buffer stays with the appending thread
            piece.lines = 0;
        } else {
            queued.push_back(std::exchange(piece, Piece()));
        }
    }

    // Under the lock: lines of a write that failed.
    void Lose(std::size_t lines, const std::error_code& error)
    {
        if (error == std::errc::broken_pipe) {
            reader_gone_lines += lines;
        } else {
            failed_lines += lines;
            failure = error;
        }
    }

    void Run()
    {
        std::deque<Piece> batch;
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            work.wait(lock, [this] { return !queued.empty() || released || stopping; });
            if (stopping || queued.empty())
                return;
            batch.swap(queued);
            taken_lines = std::exchange(queued_lines, 0);
            busy = true;

            while (!batch.empty() && !stopping) {
                const Piece& piece = batch.front();
                writing = true;
                lock.unlock();
                const WriteResult result = WriteAll(fd, piece.bytes.data(), piece.bytes.size(), MissingStream::discard);
                // After a partial write, the whole lines written were written.
                const std::size_t lines_written =
                    result.error ? LinesIn(std::string_view(piece.bytes).substr(0, result.written)) : piece.lines;
                lock.lock();
                writing = false;
                taken_lines -= piece.lines;
                if (lines_written != piece.lines)
                    Lose(piece.lines - lines_written, result.error);
                pending_bytes.fetch_sub(piece.bytes.size(), std::memory_order_relaxed);
                batch.pop_front();  // what is written is given back at once
                if (stopping)
                    idle.notify_all();
            }
            // Stopped: what is left in hand stays counted, and busy stays set.
            if (stopping)
                return;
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
        for (const Piece& piece : shared_->queued)
            shared_->pending_bytes.fetch_sub(piece.bytes.size(), std::memory_order_relaxed);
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
    const std::size_t size = text.size() + kResultLineEnd.size();
    // Once a line of a search is dropped, so is the rest of that search: a
    // reader gets the first lines of a search, never one with a gap in it,
    // however far the writer got meanwhile.
    if (dropping_ || shared_->pending_bytes.load(std::memory_order_relaxed) + search_bytes_ + size > limit_) {
        dropping_ = true;
        ++dropped_lines_;
        return;
    }
    if (!piece_.bytes.empty() && piece_.bytes.size() + size > kPieceBytes) {
        search_.push_back(std::exchange(piece_, Piece()));
    }
    // A piece is filled to about its size: reserved once, never grown past it.
    if (piece_.bytes.capacity() < kPieceBytes)
        piece_.bytes.reserve(kPieceBytes);
    const std::size_t start = piece_.bytes.size();
    piece_.bytes.append(text);
    if (std::memchr(text.data(), '\n', text.size()) != nullptr)
        std::replace(piece_.bytes.begin() + static_cast<std::ptrdiff_t>(start), piece_.bytes.end(), '\n', ' ');
    piece_.bytes.append(kResultLineEnd);
    ++piece_.lines;
    search_bytes_ += size;
    ++search_lines_;
}

void LineWriter::EndSearch()
{
    dropping_ = false;
    if (search_lines_ == 0)
        return;
    {
        const std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->pending_bytes.fetch_add(search_bytes_, std::memory_order_relaxed);
        shared_->queued_lines += search_lines_;
        for (Piece& piece : search_)
            shared_->Enqueue(piece);
        shared_->Enqueue(piece_);
    }
    search_.clear();
    if (search_.capacity() > kKeptPieceHeaders)
        std::vector<Piece>().swap(search_);
    search_bytes_ = 0;
    search_lines_ = 0;
    shared_->work.notify_one();
}

bool LineWriter::Flush(int timeout_ms)
{
    EndSearch();
    std::unique_lock<std::mutex> lock(shared_->mutex);
    const auto done = [this] { return shared_->queued.empty() && !shared_->busy; };
    shared_->idle.wait_for(lock, std::chrono::milliseconds(std::max(timeout_ms, 0)),
                           [this, &done] { return done() || shared_->stopping; });
    return done();
}

void LineWriter::Stop(int wait_ms)
{
    std::unique_lock<std::mutex> lock(shared_->mutex);
    shared_->stopping = true;
    shared_->work.notify_one();
    shared_->idle.wait_for(lock, std::chrono::milliseconds(std::max(wait_ms, 0)), [this] { return !shared_->writing; });
}

UnwrittenLines LineWriter::Unwritten() const
{
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    UnwrittenLines lines;
    lines.dropped = dropped_lines_;
    lines.pending = search_lines_ + shared_->queued_lines + shared_->taken_lines;
    lines.reader_gone = shared_->reader_gone_lines;
    lines.failed = shared_->failed_lines;
    lines.failure = shared_->failure;
    lines.limit_bytes = limit_;
    return lines;
}

namespace stdout_lines {
namespace {

constexpr int kStandardOutput = 1;
constexpr int kStandardError = 2;
constexpr int kExitDrainMs = 2000;
// For the write in hand when the writer stops: enough for a reader that is
// still reading to take it, so that the count is exact.
constexpr int kStopWaitMs = 250;

// Made on first use and never destroyed: at exit its thread may still be
// blocked in a write to a reader that does not read, and no static
// destructor may take its state away.
LineWriter& Writer()
{
    static LineWriter* const kWriter = new LineWriter(kStandardOutput);
    return *kWriter;
}

std::string SizeInWords(std::size_t bytes)
{
    if (bytes % (std::size_t(1) << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    if (bytes % 1024 == 0)
        return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

void AppendLine(std::string_view line) { Writer().AppendLine(line); }

void EndSearch() { Writer().EndSearch(); }

bool Flush(int timeout_ms) { return Writer().Flush(timeout_ms); }

std::string ExitMessage(const UnwrittenLines& lines)
{
    if (lines.Total() == 0)
        return std::string();
    std::string message =
        "vellarin: " + std::to_string(lines.Total()) + " result lines were not written to standard output:";
    const char* separator = " ";
    const auto part = [&message, &separator](std::size_t count, const std::string& what) {
        if (count == 0)
            return;
        message += separator + std::to_string(count) + ' ' + what;
        separator = ", ";
    };
    part(lines.dropped, "dropped past the " + SizeInWords(lines.limit_bytes) + " kept for a slow reader");
    part(lines.pending, "still pending at exit");
    part(lines.reader_gone, "lost when the reader went away");
    part(lines.failed, "lost to a failed write (" + lines.failure.message() + ")");
    return message + '\n';
}

void Finish()
{
    static bool finished = false;
    if (finished)
        return;
    finished = true;
    LineWriter& writer = Writer();
    writer.Flush(kExitDrainMs);
    // Stopped before the count, so that the count stays true to the end.
    writer.Stop(kStopWaitMs);
    const std::string message = ExitMessage(writer.Unwritten());
    // Straight to the descriptor, as the lines went: no stream to flush, and
    // nothing said where it would have to wait (standard error on the same
    // full pipe, say).
    if (!message.empty())
        WriteIfReady(kStandardError, message);
}

}  // namespace stdout_lines
