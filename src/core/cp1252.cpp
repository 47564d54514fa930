/*
 * Converts Windows-1252 to UTF-8 and back, with ToCharacter as the one source for what a byte
 * means. Towards UTF-8, bytes above 127 are looked up in a table of ready-made forms, built on
 * first use and shared by the writers. The other way, DecodeUtf8 checks and decodes one sequence
 * at a time, and a byte function such as FromCharacter finds the byte for each character.
 */
#include "cp1252.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace cp1252 {

namespace {

// The form starts zeroed, so a byte without a character keeps length 0, which the writers test for
// before putting their substitute. As an example of three bytes, 0x20AC gives 0xE2, 0x82, 0xAC.
Utf8Form Utf8FormOf(char32_t c)
{
    Utf8Form form{};
    if (c == kNoCharacter)
        return form;
    if (c < 0x80) {
        form.bytes[0] = static_cast<char>(c);
        form.length = 1;
    } else if (c < 0x800) {
        form.bytes[0] = static_cast<char>(0xC0 | (c >> 6));
        form.bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
        form.length = 2;
    } else {
        // Every character of the code page lies in the first plane.
        form.bytes[0] = static_cast<char>(0xE0 | (c >> 12));
        form.bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        form.bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
        form.length = 3;
    }
    return form;
}

struct Utf8Table {
    Utf8Form form[256];
    Utf8Table()
    {
        for (int byte = 0; byte < 256; ++byte)
            form[byte] = Utf8FormOf(ToCharacter(static_cast<unsigned char>(byte)));
    }
};

const Utf8Table& Utf8Forms()
{
    // A local static is built once, on the first call, even with several threads, and does not
    // depend on the order in which other files' globals are set up.
    static const Utf8Table kTable;
    return kTable;
}

}  // namespace

// The caller must pass at < text.size(), as the lead byte is read unchecked. On a return of 0,
// character may hold a partial value and must not be used.
std::size_t DecodeUtf8(std::string_view text, std::size_t at, char32_t& character)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        character = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        minimum = 0x80;
        character = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        minimum = 0x800;
        character = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        minimum = 0x10000;
        character = lead & 0x07;
    } else {
        return 0;
    }
    // Checked before the loop so that text[at + i] stays inside the text.
    if (text.size() - at < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        character = (character << 6) | (next & 0x3F);
    }
    // The minimum for the length catches overlong forms: 0xC0 0x80 decodes to 0, below the 0x80
    // that two bytes must reach.
    if (character < minimum || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF))
        return 0;
    return length;
}

bool FromCharacter(char32_t character, unsigned char& byte)
{
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) {
        byte = static_cast<unsigned char>(character);
        return true;
    }
    // Without this test the walk below would match kNoCharacter at 0x81, a byte that has no
    // character.
    if (character == kNoCharacter)
        return false;
    // The 27 characters of 0x80-0x9F: a short walk, and rare in the index.
    for (int b = 0x80; b < 0xA0; ++b) {
        if (ToCharacter(static_cast<unsigned char>(b)) == character) {
            byte = static_cast<unsigned char>(b);
            return true;
        }
    }
    return false;
}

namespace detail {

// Starts again from the first byte, overwriting whatever words WriteUtf8 had already copied to
// out.
char* WriteMixedUtf8(char* out, const char* text, std::size_t length)
{
    const Utf8Table& table = Utf8Forms();
    for (std::size_t i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            *out++ = static_cast<char>(byte);
            continue;
        }
        const Utf8Form& form = table.form[byte];
        const std::string_view utf8 = form.length == 0 ? kReplacementUtf8 : std::string_view(form.bytes, form.length);
        out = std::copy(utf8.begin(), utf8.end(), out);
    }
    return out;
}

}  // namespace detail

const Utf8Form& Utf8Of(unsigned char byte) { return Utf8Forms().form[byte]; }

void AppendUtf8(std::string& out, std::string_view text, std::string_view undefined)
{
    const Utf8Table& table = Utf8Forms();
    std::size_t run_start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80)
            continue;
        // Flushes the ASCII run before this byte, empty when two high bytes are adjacent. For "a",
        // 0xE9, "b" this appends "a", and the append after the loop adds "b".
        out.append(text, run_start, i - run_start);
        const Utf8Form& form = table.form[byte];
        if (form.length == 0)
            out.append(undefined);
        else
            out.append(form.bytes, form.length);
        run_start = i + 1;
    }
    out.append(text, run_start, text.size() - run_start);
}

Encoded FromUtf8(std::string_view utf8, ByteOf byte_of)
{
    Encoded result;
    // A malformed sequence anywhere makes the whole text invalid, even after
    // a character the code page lacks.
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t ignored = 0;
        const std::size_t length = DecodeUtf8(utf8, at, ignored);
        if (length == 0) {
            result.status = Encoded::Status::invalid;
            return result;
        }
        at += length;
    }
    // Enough for the whole result: each character yields one byte and takes at least one in UTF-8.
    result.text.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t character = 0;
        // Never 0 here, since the first pass accepted every sequence; the loop relies on that to
        // advance.
        const std::size_t length = DecodeUtf8(utf8, at, character);
        unsigned char byte = 0;
        if (!byte_of(character, byte)) {
            result.text.clear();
            result.status = Encoded::Status::unrepresentable;
            result.offending.assign(utf8.substr(at, length));
            result.offending_character = character;
            return result;
        }
        result.text += static_cast<char>(byte);
        at += length;
    }
    return result;
}

}  // namespace cp1252
