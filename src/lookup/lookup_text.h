// Character sets at the terminal's edge. The index is Windows-1252; the
// arguments arrive, and the table is shown, in the terminal's character set
// (TerminalCharset(), terminal.h); tsv and json are always UTF-8. The core's
// Windows-1252 table does the index's side; a converter (iconv) only serves a
// terminal whose character set is neither UTF-8 nor the index's own.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "text_fold.h"

namespace lookup {

// The result of turning an argument into index text.
struct IndexText {
    enum class Status { ok, invalid, unrepresentable };
    Status status = Status::ok;
    std::string text;                  // Windows-1252, when ok
    std::string offending;             // unrepresentable: the character, in UTF-8
    char32_t offending_character = 0;  // and the character itself
};

// Whether `charset` names UTF-8, as locales and iconv spell it.
bool IsUtf8Charset(const std::string& charset);

// An argument in `charset` as UTF-8, into `utf8`; false when it is not valid
// text in `charset`.
bool ArgumentToUtf8(std::string_view argument, const std::string& charset, std::string& utf8);

// Converts an argument in `charset` to Windows-1252, folded as web text is
// (FoldForIndex, text_fold.h). Text that is not valid in `charset` is
// invalid; a character that Windows-1252 lacks even folded is
// unrepresentable and named.
IndexText ToIndexText(std::string_view argument, const std::string& charset);

// The other way, for a message: UTF-8 text in `charset`, the characters it
// lacks transliterated or shown as '?'.
std::string ToTerminalText(std::string_view utf8, const std::string& charset);

// Windows-1252 bytes to another character set: to UTF-8 by the core's table,
// to the index's own as they are, and to any other one byte at a time from a
// table that a converter fills on the first byte above 127 (ASCII stays as it is in
// every character set a locale uses). A byte that Windows-1252 leaves
// undefined, or that the target lacks, becomes U+FFFD in UTF-8 and '?' in
// other character sets.
class IndexTextDecoder {
public:
    explicit IndexTextDecoder(std::string charset);

    void Append(std::string& out, std::string_view index_text) const;
    std::string Decode(std::string_view index_text) const
    {
        std::string out;
        Append(out, index_text);
        return out;
    }

private:
    enum class Kind { utf8, index, other };

    void FillHighBytes() const;
    static void AppendIndexBytes(std::string& out, std::string_view index_text);

    std::string charset_;
    Kind kind_ = Kind::other;
    mutable bool filled_ = false;
    mutable std::array<std::string, 128> high_;
};

}  // namespace lookup
