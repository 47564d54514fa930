// Standard streams on Windows: handles, consoles and pipes.
#include "descriptors.h"
#include "windows_errors.h"

#include <string>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <future>
#include <thread>
#include <utility>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <windows.h>

namespace {

// A pipe in no-wait mode that is full takes nothing and says it succeeded:
// the next try comes after this pause, so that the writer does not spin.
constexpr DWORD kFullPipePauseMs = 10;
// Windows cannot ask a pipe whether it has room without changing its mode
// for every holder of the handle: the text gets this long instead.
constexpr auto kReadyWait = std::chrono::milliseconds(100);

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

bool NoStream(HANDLE handle)
{
    return handle == INVALID_HANDLE_VALUE || handle == nullptr || handle == reinterpret_cast<HANDLE>(-2);
}

}  // namespace

std::error_code PortableErrorOf(unsigned long windows_error)
{
    switch (windows_error) {
    // The reader went away: Windows says the pipe is being closed, Wine
    // that it is no longer connected.
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED: return std::make_error_code(std::errc::broken_pipe);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return std::make_error_code(std::errc::no_space_on_device);
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return std::make_error_code(std::errc::no_such_file_or_directory);
    case ERROR_ACCESS_DENIED: return std::make_error_code(std::errc::permission_denied);
    default: return {static_cast<int>(windows_error), std::system_category()};
    }
}

// No descriptors to guard and no signal for a closed pipe.
void PrepareStandardStreams() {}

WriteResult WriteAll(int fd, const char* data, std::size_t size, MissingStream missing)
{
    // A program started without the stream (from Explorer, or with it
    // closed) has no handle.
    const auto no_stream = [&]() -> WriteResult {
        if (missing == MissingStream::discard)
            return {size, {}};
        return {0, std::make_error_code(std::errc::bad_file_descriptor)};
    };
    const HANDLE handle = HandleOf(fd);
    if (NoStream(handle))
        return no_stream();
    std::size_t written = 0;
    while (written < size) {
        DWORD wrote = 0;
        // At most a DWORD's worth at a time; the loop takes the rest.
        const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(size - written, 1u << 30));
        if (WriteFile(handle, data + written, ask, &wrote, nullptr) == 0) {
            const DWORD error = GetLastError();
            if (error == ERROR_INVALID_HANDLE && written == 0)  // no stream after all
                return no_stream();
            return {written, PortableErrorOf(error)};
        }
        if (wrote == 0)
            Sleep(kFullPipePauseMs);
        written += wrote;
    }
    return {written, {}};
}

std::error_code CloseAfterWrites(int fd)
{
    const HANDLE handle = HandleOf(fd);
    if (NoStream(handle))
        return {};
    std::error_code error;
    // Written data may meet a full disk or a file server's failure only when
    // it leaves the system's buffers. (A pipe's would wait for its reader.)
    if (GetFileType(handle) == FILE_TYPE_DISK && FlushFileBuffers(handle) == 0)
        error = PortableErrorOf(GetLastError());
    // The last handle's close may report one too; a standard stream may
    // share its handle with another, which must stay open.
    const DWORD streams[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    int holders = 0;
    for (const DWORD stream : streams)
        holders += GetStdHandle(stream) == handle ? 1 : 0;
    if (fd > 2) {
        if (_close(fd) != 0 && !error)
            error = std::error_code(errno, std::generic_category());
    } else if (holders == 1) {
        if (CloseHandle(handle) == 0 && !error)
            error = PortableErrorOf(GetLastError());
        SetStdHandle(streams[fd], nullptr);
    }
    return error;
}

bool WriteIfReady(int fd, std::string_view text)
{
    // Written by a thread of its own, given a moment: a write that waits for
    // a reader is left to the end of the process.
    std::promise<bool> written;
    std::future<bool> result = written.get_future();
    std::thread([fd, copy = std::string(text), promise = std::move(written)]() mutable {
        promise.set_value(!WriteAll(fd, copy.data(), copy.size(), MissingStream::discard).error);
    }).detach();
    return result.wait_for(kReadyWait) == std::future_status::ready && result.get();
}
