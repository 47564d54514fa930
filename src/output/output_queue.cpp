#include "output_queue.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <string>
#endif

namespace {

// Writes here are never larger, so that the event loop gets back quickly
// even when a fast reader takes everything.
constexpr std::size_t kMaxChunk = std::size_t(1) << 20;

}  // namespace

OutputQueue::OutputQueue(int fd, std::size_t limit_bytes) : fd_(fd), limit_(limit_bytes) {}

OutputQueue::~OutputQueue() { CloseOwnDescription(); }

void OutputQueue::AppendLine(std::string_view line)
{
    if (buffer_.size() - written_ + line.size() > limit_) {
        ++dropped_lines_;
        return;
    }
    buffer_.append(line.data(), line.size());
}

void OutputQueue::HandOver() { handed_over_ = buffer_.size(); }

std::size_t OutputQueue::UnwrittenLines() const
{
    return static_cast<std::size_t>(std::count(buffer_.begin() + static_cast<std::ptrdiff_t>(written_),
                                               buffer_.begin() + static_cast<std::ptrdiff_t>(handed_over_), '\n'));
}

void OutputQueue::LetGoOfHandedOver() { written_ = handed_over_; }

void OutputQueue::Compact()
{
    if (written_ == buffer_.size()) {
        buffer_.clear();
        // A backlog of many searches need not stay allocated once written.
        if (buffer_.capacity() > (std::size_t(4) << 20))
            buffer_.shrink_to_fit();
        written_ = handed_over_ = 0;
    } else if (written_ > (std::size_t(1) << 20) && written_ > buffer_.size() / 2) {
        buffer_.erase(0, written_);
        handed_over_ -= written_;
        written_ = 0;
    }
}

std::size_t OutputQueue::WriteAvailable()
{
    while (written_ < handed_over_) {
        if (!WriteChunk())
            break;
    }
    Compact();
    return PendingBytes();
}

bool OutputQueue::Drain(int timeout_ms)
{
    HandOver();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (WriteAvailable() != 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return false;
        WaitWritable(static_cast<int>(left));
    }
    return true;
}

#ifdef _WIN32

// No descriptors to guard and no signal for a closed pipe.
void PrepareStandardStreams() {}

void OutputQueue::ChooseRoute() { route_ = Route::kPlain; }

void OutputQueue::CloseOwnDescription() {}

bool OutputQueue::WriteChunk()
{
    // A plain synchronous write; without a console the C runtime has no
    // stdout and the write fails harmlessly.
    const std::size_t size = std::min(handed_over_ - written_, kMaxChunk);
    std::fwrite(buffer_.data() + written_, 1, size, stdout);
    std::fflush(stdout);
    written_ += size;
    return true;
}

void OutputQueue::WaitWritable(int /*timeout_ms*/) {}

#else  // POSIX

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

void OutputQueue::CloseOwnDescription()
{
    if (own_fd_ >= 0)
        close(own_fd_);
    own_fd_ = -1;
}

void OutputQueue::ChooseRoute()
{
    struct stat now {};
    if (fstat(fd_, &now) != 0) {
        CloseOwnDescription();
        route_ = Route::kGone;
        target_mode_ = 0;
        return;
    }
    if (route_ != Route::kUnknown && now.st_dev == target_dev_ && now.st_ino == target_ino_ &&
        now.st_rdev == target_rdev_ && now.st_mode == target_mode_)
        return;

    CloseOwnDescription();
    target_dev_ = now.st_dev;
    target_ino_ = now.st_ino;
    target_rdev_ = now.st_rdev;
    target_mode_ = now.st_mode;

    const bool pipe = S_ISFIFO(now.st_mode);
    const bool terminal = S_ISCHR(now.st_mode) && isatty(fd_) == 1;
    if (S_ISSOCK(now.st_mode)) {
        route_ = Route::kSocket;
        return;
    }
    if (!pipe && !terminal) {
        route_ = Route::kPlain;  // files, /dev/null, /dev/full: as a plain write
        return;
    }

    // An own open file description of the same pipe or terminal, so that
    // O_NONBLOCK stays off the one the shell and others share.
    const std::string path = "/proc/self/fd/" + std::to_string(fd_);
    int own = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (own < 0 && pipe && errno == ENXIO) {
        route_ = Route::kGone;  // a pipe nobody reads any more
        return;
    }
    if (own < 0 && terminal) {
        const char* name = ttyname(fd_);
        if (name != nullptr)
            own = open(name, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    }
    struct stat opened {};
    if (own >= 0 && (fstat(own, &opened) != 0 || opened.st_dev != now.st_dev || opened.st_ino != now.st_ino ||
                     opened.st_rdev != now.st_rdev)) {
        close(own);
        own = -1;
    }
    if (own >= 0) {
        own_fd_ = own;
        route_ = Route::kOwnNonBlocking;
    } else {
        // No way to a description of its own: a terminal is written as it
        // always was; a pipe only as much as it says it takes.
        route_ = terminal ? Route::kPlain : Route::kPolled;
    }
}

bool OutputQueue::WriteChunk()
{
    ChooseRoute();
    if (route_ == Route::kGone) {
        LetGoOfHandedOver();
        return false;
    }
    std::size_t size = std::min(handed_over_ - written_, kMaxChunk);
    const char* data = buffer_.data() + written_;
    ssize_t n = -1;
    switch (route_) {
    case Route::kOwnNonBlocking: n = write(own_fd_, data, size); break;
    case Route::kSocket: n = send(fd_, data, size, MSG_DONTWAIT | MSG_NOSIGNAL); break;
    case Route::kPolled: {
        pollfd ready{fd_, POLLOUT, 0};
        if (poll(&ready, 1, 0) != 1)
            return false;
        if ((ready.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
            route_ = Route::kGone;
            LetGoOfHandedOver();
            return false;
        }
        // A pipe that reports room takes PIPE_BUF bytes without blocking.
        size = std::min<std::size_t>(size, PIPE_BUF);
        n = write(fd_, data, size);
        break;
    }
    default: n = write(fd_, data, size); break;
    }
    if (n >= 0) {
        written_ += static_cast<std::size_t>(n);
        return n > 0;
    }
    if (errno == EINTR)
        return true;
    if (errno == EAGAIN || errno == EWOULDBLOCK)
        return false;
    if (errno == EPIPE || errno == ECONNRESET)
        route_ = Route::kGone;  // the reader went away: the output ends quietly
    // Any other failure (a full device, an I/O error) loses these lines, as a
    // plain write would; later lines are tried again.
    LetGoOfHandedOver();
    return false;
}

void OutputQueue::WaitWritable(int timeout_ms)
{
    const int fd = route_ == Route::kOwnNonBlocking ? own_fd_ : fd_;
    pollfd ready{fd, POLLOUT, 0};
    // Short slices, so that a descriptor pointed elsewhere meanwhile is noticed.
    poll(&ready, 1, std::min(timeout_ms, 100));
}

#endif
