/* Preloaded (LD_PRELOAD) into a program, or into the Wine server, which
 * flushes and closes the files of the Windows programs it serves: close(),
 * fsync() and fdatasync() of a file whose name ends in ".fails-at-close" do
 * their work and then report ENOSPC, the way a file system that writes late
 * reports a full disk found only then. Every other file is left alone. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static const char kMark[] = ".fails-at-close";

static int FailsAtClose(int fd)
{
    char link[64];
    char path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, path, sizeof path - 1);
    const size_t mark = sizeof kMark - 1;
    if (length < 0 || (size_t)length < mark)
        return 0;
    path[length] = '\0';
    return strcmp(path + length - mark, kMark) == 0;
}

/* The real call's result, or -1 with ENOSPC when it succeeded on a marked file. */
static int Failed(int result, int marked)
{
    if (result == 0 && marked) {
        errno = ENOSPC;
        return -1;
    }
    return result;
}

int close(int fd)
{
    static int (*real)(int);
    if (real == NULL)
        real = (int (*)(int))dlsym(RTLD_NEXT, "close");
    const int marked = FailsAtClose(fd);
    return Failed(real(fd), marked);
}

int fsync(int fd)
{
    static int (*real)(int);
    if (real == NULL)
        real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    return Failed(real(fd), FailsAtClose(fd));
}

int fdatasync(int fd)
{
    static int (*real)(int);
    if (real == NULL)
        real = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
    return Failed(real(fd), FailsAtClose(fd));
}
