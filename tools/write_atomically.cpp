/*
 * Fills a uniquely named sibling of the target through a raw descriptor, then renames it over the
 * target.
 */
#include "write_atomically.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

bool WriteFileAtomically(const std::string& path, const std::string& text, std::string& problem)
{
    std::string temp = path + ".XXXXXX";
    // Overwrites the six X's in place, so temp then holds the real name that the later unlink and
    // rename calls need.
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        problem = "cannot create a temporary file beside " + path + ": " + std::strerror(errno);
        return false;
    }
    std::size_t written = 0;
    while (written < text.size()) {
        // May take fewer bytes than asked: if 4 of 10 go out, the next pass offers 6 from offset
        // 4.
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // Built before close and unlink, since either may change errno.
            problem = "cannot write " + temp + ": " + std::strerror(errno);
            close(fd);
            unlink(temp.c_str());
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    // mkstemp makes the file private; the output is an ordinary file.
    if (fchmod(fd, 0644) != 0 || close(fd) != 0) {
        problem = "cannot write " + temp + ": " + std::strerror(errno);
        unlink(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        problem = "cannot rename " + temp + " to " + path + ": " + std::strerror(errno);
        unlink(temp.c_str());
        return false;
    }
    return true;
}
