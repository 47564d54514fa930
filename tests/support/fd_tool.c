/* Descriptor set-ups for the output test that a shell cannot make.
 *
 *   fd_tool nonblocking FD PROGRAM [ARG...]
 *       runs PROGRAM with O_NONBLOCK on descriptor FD, as a parent that
 *       leaves the flag on a shared descriptor does
 *   fd_tool file-size-limit BYTES PROGRAM [ARG...]
 *       runs PROGRAM with files limited to BYTES (RLIMIT_FSIZE) and SIGXFSZ
 *       ignored, so that a write past it fails as on a full device
 *   fd_tool fill PATH
 *       writes to the named pipe PATH (whose reader is open) until it is full
 *   fd_tool slow-read BYTES_PER_SECOND
 *       copies standard input to standard output no faster than that, in
 *       reads of at most 4 KiB, until end of input */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

static long long now_ns(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

static long long number(const char* text)
{
    char* end = NULL;
    errno = 0;
    const long long value = strtoll(text, &end, 10);
    if (end == text || *end != '\0' || errno != 0 || value < 0) {
        fprintf(stderr, "fd_tool: not a number: %s\n", text);
        exit(2);
    }
    return value;
}

static int run(char** argv)
{
    execvp(argv[0], argv);
    fprintf(stderr, "fd_tool: cannot run %s: %s\n", argv[0], strerror(errno));
    return 127;
}

static int write_all(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return -1;
        data += n;
        size -= (size_t)n;
    }
    return 0;
}

int main(int argc, char** argv)
{
    if (argc >= 4 && strcmp(argv[1], "nonblocking") == 0) {
        const int fd = (int)number(argv[2]);
        const int flags = fcntl(fd, F_GETFL);
        if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) {
            fprintf(stderr, "fd_tool: cannot make descriptor %d non-blocking: %s\n", fd, strerror(errno));
            return 2;
        }
        return run(argv + 3);
    }
    if (argc >= 4 && strcmp(argv[1], "file-size-limit") == 0) {
        const struct rlimit limit = {(rlim_t)number(argv[2]), (rlim_t)number(argv[2])};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            fprintf(stderr, "fd_tool: cannot limit the file size: %s\n", strerror(errno));
            return 2;
        }
        signal(SIGXFSZ, SIG_IGN); /* stays ignored across exec */
        return run(argv + 3);
    }
    if (argc == 3 && strcmp(argv[1], "fill") == 0) {
        const int fd = open(argv[2], O_WRONLY | O_NONBLOCK);
        if (fd < 0) {
            fprintf(stderr, "fd_tool: cannot open %s: %s\n", argv[2], strerror(errno));
            return 2;
        }
        static const char block[4096];
        while (write(fd, block, sizeof block) > 0 || errno == EINTR)
            continue;
        const int full = errno == EAGAIN;
        /* A page may still have room for less than a block. */
        while (full && (write(fd, block, 1) > 0 || errno == EINTR))
            continue;
        if (!full) {
            fprintf(stderr, "fd_tool: writing to %s: %s\n", argv[2], strerror(errno));
            return 2;
        }
        return 0;
    }
    if (argc == 3 && strcmp(argv[1], "slow-read") == 0) {
        const long long rate = number(argv[2]);
        if (rate == 0) {
            fprintf(stderr, "fd_tool: a rate of 0 reads nothing\n");
            return 2;
        }
        char chunk[4096];
        const long long start = now_ns();
        long long total = 0;
        for (;;) {
            const ssize_t n = read(0, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                perror("fd_tool: read");
                return 2;
            }
            if (n == 0)
                return 0;
            if (write_all(1, chunk, (size_t)n) != 0) {
                perror("fd_tool: write");
                return 2;
            }
            total += n;
            /* Sleeps until the bytes so far are due at the rate. */
            const long long due = start + total * 1000000000LL / rate;
            const long long wait = due - now_ns();
            if (wait > 0) {
                const struct timespec pause = {(time_t)(wait / 1000000000LL), (long)(wait % 1000000000LL)};
                nanosleep(&pause, NULL);
            }
        }
    }
    fprintf(stderr,
            "usage: fd_tool nonblocking FD PROGRAM [ARG...]\n"
            "       fd_tool file-size-limit BYTES PROGRAM [ARG...]\n"
            "       fd_tool fill PATH\n"
            "       fd_tool slow-read BYTES_PER_SECOND\n");
    return 2;
}
