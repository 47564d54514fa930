// Standard streams on POSIX systems: descriptors, pipes and SIGPIPE.
#include "descriptors.h"

#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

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

WriteResult WriteAll(int fd, const char* data, std::size_t size, MissingStream /*missing*/)
{
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = write(fd, data + written, size - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Someone made the descriptor non-blocking: wait for room. A
            // reader that goes away wakes this too, and the next write says so.
            pollfd room{fd, POLLOUT, 0};
            if (poll(&room, 1, -1) < 0 && errno != EINTR && errno != EAGAIN)
                return {written, std::error_code(errno, std::generic_category())};
            continue;
        }
        // A write of nothing would be tried forever.
        return {written,
                n < 0 ? std::error_code(errno, std::generic_category()) : std::make_error_code(std::errc::io_error)};
    }
    return {written, {}};
}

std::error_code CloseAfterWrites(int fd)
{
    // After EINTR the descriptor is closed all the same (Linux), and trying
    // again could close one that another thread has opened since.
    if (close(fd) != 0 && errno != EINTR)
        return {errno, std::generic_category()};
    return {};
}

bool WriteIfReady(int fd, std::string_view text)
{
    pollfd room{fd, POLLOUT, 0};
    struct stat file {};
    if (poll(&room, 1, 0) != 1 || (room.revents & POLLOUT) == 0 || fstat(fd, &file) != 0)
        return false;
    ssize_t n = -1;
    if (S_ISSOCK(file.st_mode)) {
        do
            n = send(fd, text.data(), text.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        while (n < 0 && errno == EINTR);
    } else if (S_ISFIFO(file.st_mode)) {
        // Someone else may fill the room poll saw (another writer to the same
        // pipe): a description of our own, not blocking, writes the text now
        // or not at all, and the one we share with others stays as it is.
        const std::string path = "/proc/self/fd/" + std::to_string(fd);
        const int own = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (own < 0)
            return false;
        do
            n = write(own, text.data(), text.size());
        while (n < 0 && errno == EINTR);
        close(own);
    } else {
        // A file, a terminal, a device: room now is room for a short text.
        do
            n = write(fd, text.data(), text.size());
        while (n < 0 && errno == EINTR);
    }
    return n >= 0 && static_cast<std::size_t>(n) == text.size();
}
