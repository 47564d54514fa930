/*
 * Carries text between the terminal's character set, UTF-8 and the index's single bytes. An
 * argument goes through UTF-8 and is then folded to index text; on the way out, IndexTextDecoder
 * takes index text and ToTerminalText takes UTF-8. ASCII is passed through unconverted, and iconv
 * is called on only when a character set is neither UTF-8 nor one of the index's known names. The
 * decoder then keeps what iconv gave for each high byte, so later text needs only a table look-up.
 */
#include "lookup_text.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "cp1252.h"
#include "terminal.h"

namespace lookup {

namespace {

bool IsAscii(std::string_view text)
{
    for (const char c : text) {
        // Where plain char is signed, a byte such as 0xE9 is negative and would pass for ASCII
        // without the cast.
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// The names glibc and iconv give the index's own character set.
bool IsIndexCharset(const std::string& charset)
{
    // The comparison is exact, so a spelling not listed here is treated as a foreign character set
    // and goes to iconv.
    return charset == "CP1252" || charset == "WINDOWS-1252" || charset == "windows-1252" || charset == "MS-ANSI";
}

}  // namespace

bool IsUtf8Charset(const std::string& charset) { return charset == "UTF-8" || charset == "utf-8" || charset == "UTF8"; }

bool ArgumentToUtf8(std::string_view argument, const std::string& charset, std::string& utf8)
{
    // Every character set a locale uses keeps ASCII as it is.
    if (IsUtf8Charset(charset) || IsAscii(argument)) {
        // UTF-8 is copied without a look at its bytes; ToIndexText relies on the valid flag from
        // FoldForIndex for that.
        utf8.assign(argument);
        return true;
    }
    utf8.clear();
    if (IsIndexCharset(charset)) {
        // All bytes are checked before the first is converted, so on failure utf8 stays empty and
        // the replacement given to AppendUtf8 is not needed.
        if (!std::all_of(argument.begin(), argument.end(),
                         [](char c) { return cp1252::IsDefined(static_cast<unsigned char>(c)); }))
            return false;
        cp1252::AppendUtf8(utf8, argument, "");
        return true;
    }
    std::size_t failed_at = 0;
    CharsetConverter to_utf8("UTF-8", charset);
    // A character set that iconv does not know gives false just as malformed text does; after a
    // failed conversion utf8 may hold the part before it.
    return to_utf8.Ok() && to_utf8.Convert(argument, utf8, failed_at);
}

IndexText ToIndexText(std::string_view argument, const std::string& charset)
{
    IndexText result;
    if (IsAscii(argument)) {
        result.text.assign(argument);
        return result;
    }
    std::string utf8;
    FoldedText folded;
    if (ArgumentToUtf8(argument, charset, utf8))
        folded = FoldForIndex(utf8);
    else
        folded.valid = false;
    // Tested before Whole(), because a failed conversion leaves folded with nothing in it but the
    // cleared flag.
    if (!folded.valid) {
        result.status = IndexText::Status::invalid;
    } else if (!folded.Whole()) {
        result.status = IndexText::Status::unrepresentable;
        result.offending = std::move(folded.unheld_utf8);
        result.offending_character = folded.unheld;
    } else {
        result.text = std::move(folded.text);
    }
    return result;
}

std::string ToTerminalText(std::string_view utf8, const std::string& charset)
{
    if (IsUtf8Charset(charset) || IsAscii(utf8))
        return std::string(utf8);
    std::string out;
    std::size_t failed_at = 0;
    CharsetConverter convert(charset + "//TRANSLIT", "UTF-8");
    // A failed conversion may leave the beginning of the text in out, which is why it is cleared
    // before the fallback.
    if (convert.Ok() && convert.Convert(utf8, out, failed_at))
        return out;
    // No converter: ASCII as it is, and one '?' per other character (each
    // starts with a byte that is not 10xxxxxx).
    out.clear();
    // For the two bytes 0xC3 0xA9, the first gives the '?' and the second, of the form 10xxxxxx,
    // gives nothing.
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80)
            out += c;
        else if ((byte & 0xC0) != 0x80)
            out += '?';
    }
    return out;
}

IndexTextDecoder::IndexTextDecoder(std::string charset) : charset_(std::move(charset))
{
    // Tests the member, since the parameter has been moved from by now.
    if (IsUtf8Charset(charset_))
        kind_ = Kind::utf8;
    else if (IsIndexCharset(charset_))
        kind_ = Kind::index;
}

// Writes to mutable members from a const method without a lock, so threads must not share a
// decoder that uses this table.
void IndexTextDecoder::FillHighBytes() const
{
    // Only a character set that is neither UTF-8 nor the index's own needs
    // iconv: each byte's UTF-8 form, converted once.
    filled_ = true;
    CharsetConverter convert(charset_ + "//TRANSLIT", "UTF-8");
    for (std::size_t i = 0; i < high_.size(); ++i) {
        std::string& decoded = high_[i];
        // Entry i stands for byte 0x80 + i: byte 0xE9 is entry 105.
        const cp1252::Utf8Form& form = cp1252::Utf8Of(static_cast<unsigned char>(0x80 + i));
        std::size_t failed_at = 0;
        // Convert starts and ends in the initial shift state, so each entry stands by itself and
        // can follow any other. Whatever a failed conversion left in the entry is overwritten by
        // the "?".
        if (form.length == 0 || !convert.Ok() ||
            !convert.Convert(std::string_view(form.bytes, form.length), decoded, failed_at) || decoded.empty())
            decoded = "?";
    }
}

void IndexTextDecoder::Append(std::string& out, std::string_view index_text) const
{
    switch (kind_) {
    case Kind::utf8: cp1252::AppendUtf8(out, index_text, cp1252::kReplacementUtf8); return;
    case Kind::index: AppendIndexBytes(out, index_text); return;
    case Kind::other: break;
    }
    // ASCII is copied in runs between high bytes. For "CAF", byte 0xC9 and " X", the loop appends
    // "CAF" and entry 73 and sets run_start to 4; the append after the loop adds " X".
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

void IndexTextDecoder::AppendIndexBytes(std::string& out, std::string_view index_text)
{
    // The terminal reads the index's own bytes; only an undefined one would
    // show as something else.
    for (const char c : index_text)
        out += cp1252::IsDefined(static_cast<unsigned char>(c)) ? c : '?';
}

}  // namespace lookup
