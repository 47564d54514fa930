// Windows-1252, the index's code page: the one table that turns its bytes
// into characters and characters back into its bytes. The window, the
// terminal tool and the index converter all go through it, so that they
// agree on every byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace cp1252 {

// What a byte stands for when the code page gives it no character
// (0x81, 0x8D, 0x8F, 0x90 and 0x9D).
inline constexpr char32_t kNoCharacter = 0xFFFFFFFF;

// U+FFFD REPLACEMENT CHARACTER in UTF-8: what such a byte shows as in UTF-8.
inline constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

namespace detail {
struct ByteTable {
    char32_t character[256];
};

constexpr ByteTable MakeByteTable()
{
    // 0x80-0x9F are the code page's own; every other byte is Latin-1.
    constexpr char32_t kBlock80[32] = {
        0x20AC,       kNoCharacter, 0x201A, 0x0192, 0x201E, 0x2026,       0x2020, 0x2021,
        0x02C6,       0x2030,       0x0160, 0x2039, 0x0152, kNoCharacter, 0x017D, kNoCharacter,
        kNoCharacter, 0x2018,       0x2019, 0x201C, 0x201D, 0x2022,       0x2013, 0x2014,
        0x02DC,       0x2122,       0x0161, 0x203A, 0x0153, kNoCharacter, 0x017E, 0x0178,
    };
    ByteTable table{};
    for (int byte = 0; byte < 256; ++byte)
        table.character[byte] = byte >= 0x80 && byte < 0xA0 ? kBlock80[byte - 0x80] : static_cast<char32_t>(byte);
    return table;
}

inline constexpr ByteTable kBytes = MakeByteTable();
}  // namespace detail

// The character of one byte, or kNoCharacter.
constexpr char32_t ToCharacter(unsigned char byte) { return detail::kBytes.character[byte]; }

constexpr bool IsDefined(unsigned char byte) { return ToCharacter(byte) != kNoCharacter; }

// A letter of the code page: ASCII, Latin-1's (but for the multiplication
// and division signs) and the page's own: S, Z and Y with their marks, the
// ligatures, f with hook.
constexpr bool IsLetter(unsigned char byte)
{
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z'))
        return true;
    if (byte >= 0xC0)
        return byte != 0xD7 && byte != 0xF7;
    return byte == 0x83 || byte == 0x8A || byte == 0x8C || byte == 0x8E || byte == 0x9A || byte == 0x9C ||
           byte == 0x9E || byte == 0x9F;
}

// A digit of the code page: 0 to 9, the ASCII ones, whatever the locale
// (std::isdigit asks the locale, and takes no negative char).
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The byte of one character; false when the code page has none for it.
bool FromCharacter(char32_t character, unsigned char& byte);

// Appends the UTF-8 form of Windows-1252 text; a byte without a character
// becomes `undefined` (U+FFFD, "?" or whatever the caller shows instead).
void AppendUtf8(std::string& out, std::string_view text, std::string_view undefined);

namespace detail {
// WriteUtf8 for text with a byte above 127.
char* WriteMixedUtf8(char* out, const char* text, std::size_t length);
}  // namespace detail

// Writes the UTF-8 form of the `length` bytes of text at out, a byte without
// a character as U+FFFD, and returns the end of what it wrote. out must have
// room for 3 * length bytes. For writers that fill a buffer of their own, a
// line at a time: inline, because text all ASCII, as nearly all index text
// is, is a few word copies (the two ends overlapping when the length is not
// a whole number of words). The first byte above 127 sends the whole text
// the general way, from its start.
inline char* WriteUtf8(char* out, const char* text, std::size_t length)
{
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    if (length >= 8) {
        std::uint64_t word = 0;
        for (std::size_t i = 0; i + 8 <= length; i += 8) {
            std::memcpy(&word, text + i, 8);
            if ((word & kHighBits) != 0)
                return detail::WriteMixedUtf8(out, text, length);
            std::memcpy(out + i, &word, 8);
        }
        std::memcpy(&word, text + length - 8, 8);
        if ((word & kHighBits) != 0)
            return detail::WriteMixedUtf8(out, text, length);
        std::memcpy(out + length - 8, &word, 8);
        return out + length;
    }
    if (length >= 4) {
        std::uint32_t head = 0;
        std::uint32_t tail = 0;
        std::memcpy(&head, text, 4);
        std::memcpy(&tail, text + length - 4, 4);
        if (((head | tail) & static_cast<std::uint32_t>(kHighBits)) != 0)
            return detail::WriteMixedUtf8(out, text, length);
        std::memcpy(out, &head, 4);
        std::memcpy(out + length - 4, &tail, 4);
        return out + length;
    }
    for (std::size_t i = 0; i < length; ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return detail::WriteMixedUtf8(out, text, length);
        out[i] = text[i];
    }
    return out + length;
}

// The UTF-8 form of one byte (empty for a byte without a character): at
// most three bytes, plus a NUL.
struct Utf8Form {
    char bytes[4];
    unsigned char length;
};
const Utf8Form& Utf8Of(unsigned char byte);

// The length of the well-formed UTF-8 sequence at text[at] and its
// character, or 0 when none starts there (an overlong form, a surrogate, a
// truncated sequence).
std::size_t DecodeUtf8(std::string_view text, std::size_t at, char32_t& character);

// The result of turning UTF-8 text into Windows-1252.
struct Encoded {
    enum class Status { ok, invalid, unrepresentable };
    Status status = Status::ok;
    std::string text;                  // Windows-1252, when ok
    std::string offending;             // unrepresentable: the first such character, in UTF-8
    char32_t offending_character = 0;  // and that character
};

// UTF-8 text that is not well formed (an overlong form, a surrogate, a
// truncated sequence) is invalid; a character the code page lacks is
// unrepresentable and named.
// byte_of gives the byte of each character (another rule may stand a byte
// in for some characters the code page lacks).
using ByteOf = bool (*)(char32_t character, unsigned char& byte);
Encoded FromUtf8(std::string_view utf8, ByteOf byte_of = FromCharacter);

}  // namespace cp1252
