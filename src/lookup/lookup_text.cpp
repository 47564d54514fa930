#include "lookup_text.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <utility>

#include <iconv.h>
#include <langinfo.h>

namespace lookup {

namespace {

constexpr const char* kIndexCharset = "WINDOWS-1252";
constexpr const char* kReplacementUtf8 = "\xEF\xBF\xBD";

bool IsAscii(std::string_view text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

bool IsUtf8(const std::string& charset) { return charset == "UTF-8" || charset == "utf-8" || charset == "UTF8"; }

// One iconv descriptor, closed with its owner.
class Iconv {
public:
    Iconv(const std::string& to, const std::string& from) : cd_(iconv_open(to.c_str(), from.c_str())) {}
    ~Iconv()
    {
        if (ok())
            iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }  // NOLINT(performance-no-int-to-ptr)

    // Converts all of `in`, appending to `out`. On failure returns false with
    // the offset in `in` of the character that could not be converted.
    bool Convert(std::string_view in, std::string& out, std::size_t& failed_at)
    {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        // iconv takes a non-const input pointer but does not write through it.
        char* in_next = const_cast<char*>(in.data());
        std::size_t in_left = in.size();
        char buffer[256];
        for (;;) {
            char* out_next = buffer;
            std::size_t out_left = sizeof buffer;
            const std::size_t result = in_left == 0 ? iconv(cd_, nullptr, nullptr, &out_next, &out_left)
                                                    : iconv(cd_, &in_next, &in_left, &out_next, &out_left);
            const int error = errno;
            out.append(buffer, static_cast<std::size_t>(out_next - buffer));
            if (result != static_cast<std::size_t>(-1)) {
                if (in_left == 0) {
                    // Flush any shift state, then done.
                    out_next = buffer;
                    out_left = sizeof buffer;
                    iconv(cd_, nullptr, nullptr, &out_next, &out_left);
                    out.append(buffer, static_cast<std::size_t>(out_next - buffer));
                    return true;
                }
                continue;
            }
            if (error == E2BIG)
                continue;
            failed_at = static_cast<std::size_t>(in_next - in.data());
            return false;
        }
    }

private:
    iconv_t cd_;
};

// Bytes of the UTF-8 sequence that starts at text[at] (already validated).
std::size_t Utf8Length(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    if ((lead & 0xE0) == 0xC0)
        length = 2;
    else if ((lead & 0xF0) == 0xE0)
        length = 3;
    else if ((lead & 0xF8) == 0xF0)
        length = 4;
    return std::min(length, text.size() - at);
}

}  // namespace

std::string TerminalCharset()
{
    std::string codeset = nl_langinfo(CODESET);
    if (codeset == "ANSI_X3.4-1968" || codeset == "ASCII" || codeset == "US-ASCII" || codeset.empty())
        return "UTF-8";
    return codeset;
}

IndexText ToIndexText(std::string_view argument, const std::string& charset)
{
    IndexText result;
    // Every character set a locale uses keeps ASCII as it is.
    if (IsAscii(argument)) {
        result.text.assign(argument);
        return result;
    }

    // First to UTF-8, which also checks the argument is well formed.
    std::string utf8;
    std::size_t failed_at = 0;
    Iconv to_utf8("UTF-8", charset);
    if (!to_utf8.ok() || !to_utf8.Convert(argument, utf8, failed_at)) {
        result.status = IndexText::Status::invalid;
        return result;
    }

    Iconv to_index(kIndexCharset, "UTF-8");
    if (!to_index.ok() || !to_index.Convert(utf8, result.text, failed_at)) {
        result.status = IndexText::Status::unrepresentable;
        result.text.clear();
        if (to_index.ok())
            result.offending = utf8.substr(failed_at, Utf8Length(utf8, failed_at));
        return result;
    }
    return result;
}

std::string FromUtf8(std::string_view text, const std::string& charset)
{
    if (IsUtf8(charset) || IsAscii(text))
        return std::string(text);
    std::string out;
    std::size_t failed_at = 0;
    Iconv convert(charset + "//TRANSLIT", "UTF-8");
    if (!convert.ok() || !convert.Convert(text, out, failed_at))
        return std::string(text.size(), '?');
    return out;
}

IndexTextDecoder::IndexTextDecoder(std::string charset) : charset_(std::move(charset)) {}

void IndexTextDecoder::FillHighBytes() const
{
    filled_ = true;
    const char* replacement = IsUtf8(charset_) ? kReplacementUtf8 : "?";
    Iconv convert(charset_ + "//TRANSLIT", kIndexCharset);
    for (std::size_t i = 0; i < high_.size(); ++i) {
        std::string& decoded = high_[i];
        const char byte = static_cast<char>(0x80 + i);
        std::size_t failed_at = 0;
        if (!convert.ok() || !convert.Convert(std::string_view(&byte, 1), decoded, failed_at) || decoded.empty())
            decoded = replacement;
    }
}

void IndexTextDecoder::Append(std::string& out, std::string_view index_text) const
{
    std::size_t run_start = 0;
    for (std::size_t i = 0; i < index_text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(index_text[i]);
        if (byte < 0x80)
            continue;
        if (!filled_)
            FillHighBytes();
        out.append(index_text, run_start, i - run_start);
        out += high_[byte - 0x80];
        run_start = i + 1;
    }
    out.append(index_text, run_start, index_text.size() - run_start);
}

void IndexTextDecoder::Append(std::string& out, const char* index_text) const
{
    const char* run_start = index_text;
    const char* p = index_text;
    for (; *p != '\0'; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        if (byte < 0x80)
            continue;
        if (!filled_)
            FillHighBytes();
        out.append(run_start, static_cast<std::size_t>(p - run_start));
        out += high_[byte - 0x80];
        run_start = p + 1;
    }
    out.append(run_start, static_cast<std::size_t>(p - run_start));
}

}  // namespace lookup
