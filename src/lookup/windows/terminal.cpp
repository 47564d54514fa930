// vellarin-lookup on Windows: the arguments from the wide command line as
// UTF-8; on a console, characters written the console's own way
// (WriteConsoleW), so that every one shows whatever the console's code page;
// into a pipe or a file, the bytes as they are, the same as on Linux, by
// the whole writes of descriptors.h.
#include "terminal.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <system_error>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include "cp1252.h"
#include "descriptors.h"
#include "windows_errors.h"

namespace lookup {

namespace {

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8Of(const wchar_t* text)
{
    const int length = static_cast<int>(std::wcslen(text));
    if (length == 0)
        return std::string();
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    return out;
}

// UTF-8 to UTF-16, for a file name.
std::wstring WideOf(const std::string& text)
{
    if (text.empty())
        return std::wstring();
    const int length = static_cast<int>(text.size());
    const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), length, out.data(), units);
    return out;
}

// The handle of a standard stream, or null when the process has none (a
// program started without it).
HANDLE StandardHandle(DWORD which)
{
    const HANDLE handle = GetStdHandle(which);
    return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

bool IsConsole(HANDLE handle)
{
    DWORD mode = 0;
    return handle != nullptr && GetConsoleMode(handle, &mode) != 0;
}

// What a console is given: UTF-16 made from the bytes, a piece at a time.
// A UTF-8 sequence cut at the end of one write is kept for the next.
class ConsoleText {
public:
    std::error_code Write(HANDLE handle, std::string_view bytes, OutputText text)
    {
        utf8_.clear();
        if (text == OutputText::index) {
            cp1252::AppendUtf8(utf8_, bytes, cp1252::kReplacementUtf8);
        } else {
            utf8_.assign(carried_);
            utf8_.append(bytes);
            carried_.assign(IncompleteEnd(utf8_));
            utf8_.resize(utf8_.size() - carried_.size());
        }
        if (utf8_.empty())
            return {};
        const int length = static_cast<int>(utf8_.size());
        const int units = MultiByteToWideChar(CP_UTF8, 0, utf8_.data(), length, nullptr, 0);
        wide_.resize(static_cast<std::size_t>(units));
        MultiByteToWideChar(CP_UTF8, 0, utf8_.data(), length, wide_.data(), units);
        const wchar_t* next = wide_.data();
        std::size_t left = wide_.size();
        while (left > 0) {
            // Pieces small enough for any console, never between the two
            // halves of a surrogate pair.
            DWORD piece = static_cast<DWORD>(left < kPiece ? left : kPiece);
            if (piece < left && next[piece - 1] >= 0xD800 && next[piece - 1] <= 0xDBFF)
                --piece;
            DWORD written = 0;
            if (WriteConsoleW(handle, next, piece, &written, nullptr) == 0)
                return {static_cast<int>(GetLastError()), std::system_category()};
            if (written == 0)
                return std::make_error_code(std::errc::io_error);
            next += written;
            left -= written;
        }
        return {};
    }

private:
    static constexpr std::size_t kPiece = 8192;

    // The start of a UTF-8 sequence that `text` ends before its end, or
    // nothing.
    static std::string_view IncompleteEnd(std::string_view text)
    {
        const std::size_t size = text.size();
        for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
            const auto byte = static_cast<unsigned char>(text[size - back]);
            if ((byte & 0xC0) == 0x80)
                continue;  // a continuation byte: look further back
            const std::size_t needed = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            return needed > back ? text.substr(size - back) : std::string_view();
        }
        return std::string_view();
    }

    std::string carried_;
    std::string utf8_;
    std::wstring wide_;
};

std::error_code WriteTo(DWORD which, std::string_view bytes, OutputText text)
{
    const HANDLE handle = StandardHandle(which);
    if (handle == nullptr)
        return std::make_error_code(std::errc::bad_file_descriptor);
    if (IsConsole(handle)) {
        static ConsoleText output;
        static ConsoleText error;
        return (which == STD_OUTPUT_HANDLE ? output : error).Write(handle, bytes, text);
    }
    return WriteAll(which == STD_OUTPUT_HANDLE ? 1 : 2, bytes.data(), bytes.size()).error;
}

}  // namespace

std::vector<std::string> CommandLineArguments(int argc, char* argv[])
{
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr)
        return {argv, argv + argc};  // cannot happen short of memory; the 8-bit ones are all there is
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i)
        arguments.push_back(Utf8Of(wide[i]));
    LocalFree(wide);
    return arguments;
}

std::string TerminalCharset() { return "UTF-8"; }

bool StdoutIsTerminal() { return IsConsole(StandardHandle(STD_OUTPUT_HANDLE)); }

bool StderrIsTerminal() { return IsConsole(StandardHandle(STD_ERROR_HANDLE)); }

std::error_code WriteStdout(std::string_view bytes, OutputText text) { return WriteTo(STD_OUTPUT_HANDLE, bytes, text); }

std::error_code CloseStdout() { return CloseAfterWrites(1); }

InputFile::InputFile(const std::string& path)
{
    if (path == "-") {
        const HANDLE input = StandardHandle(STD_INPUT_HANDLE);
        if (input == nullptr)
            open_error_ = std::make_error_code(std::errc::bad_file_descriptor);
        handle_ = reinterpret_cast<std::intptr_t>(input);
        return;
    }
    const std::wstring wide = WideOf(path);
    const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        open_error_ = PortableErrorOf(GetLastError());
        return;
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
    owned_ = true;
}

InputFile::~InputFile()
{
    if (owned_)
        CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

std::error_code InputFile::Read(char* buffer, std::size_t size, std::size_t& got)
{
    got = 0;
    const HANDLE handle = reinterpret_cast<HANDLE>(handle_);
    if (IsConsole(handle)) {
        // Typed text: the console's characters, in UTF-8; Ctrl+Z at the
        // start of a line ends it, as it ends typed input for any program.
        if (pending_.empty()) {
            wchar_t typed[4096];
            DWORD count = 0;
            if (ReadConsoleW(handle, typed, static_cast<DWORD>(std::size(typed)), &count, nullptr) == 0)
                return PortableErrorOf(GetLastError());
            pending_ = Utf8Of(std::wstring(typed, count).c_str());
            if (pending_.rfind("\x1A", 0) == 0)
                pending_.clear();
            if (pending_.empty())
                return {};
        }
        got = std::min(size, pending_.size());
        pending_.copy(buffer, got);
        pending_.erase(0, got);
        return {};
    }
    DWORD count = 0;
    const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    if (ReadFile(handle, buffer, ask, &count, nullptr) == 0) {
        const DWORD error = GetLastError();
        // A pipe whose writer has gone is at its end.
        if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF)
            return {};
        return PortableErrorOf(error);
    }
    got = count;
    return {};
}

void WriteStderr(std::string_view message)
{
    static_cast<void>(WriteTo(STD_ERROR_HANDLE, message, OutputText::terminal));
}

// Arguments and output are UTF-8 here, so nothing ever needs a converter.
CharsetConverter::CharsetConverter(const std::string& /*to*/, const std::string& /*from*/) : descriptor_(nullptr) {}

CharsetConverter::~CharsetConverter() = default;

bool CharsetConverter::Ok() const { return descriptor_ != nullptr; }

bool CharsetConverter::Convert(std::string_view /*in*/, std::string& /*out*/, std::size_t& failed_at)
{
    failed_at = 0;
    return false;
}

}  // namespace lookup
