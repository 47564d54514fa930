// Reading data/streets.tsv, the street index in tab-separated form, and
// turning it into the source of the compiled-in `streets` table, or of the
// same records as offsets into one block of text (street_rows.h).
//
// The file is a header line "name<TAB>community<TAB>page<TAB>grid" and then
// one record a line, LF line ends, the field bytes exactly as stored. Nothing
// here throws: every problem comes back as a reason the caller reports.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace street_tsv {

inline constexpr std::string_view kHeaderLine = "name\tcommunity\tpage\tgrid";

struct RecordFields {
    std::string_view name;
    std::string_view community;
    std::string_view page;
    std::string_view grid;
};

struct ParsedLine {
    RecordFields fields;  // views into the line; valid only when Ok()
    std::string error;    // why the line was rejected, empty when it was not
    bool Ok() const { return error.empty(); }
};

// Checks one record line, given without its LF: exactly four non-empty
// fields separated by TABs, no NUL or other control byte (a CR included),
// no byte that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D),
// and a community code that is one of the rows of `communities`, compared
// exactly, case included.
ParsedLine ParseRecordLine(std::string_view line);

// The bytes as the body of a C++ narrow string literal, quotes included.
// Bytes outside printable ASCII become three-digit octal escapes, which can
// never swallow a following digit the way a hex escape would; '?' is escaped
// so that no trigraph can form.
std::string CppStringLiteral(std::string_view bytes);

struct Conversion {
    std::string source;    // the generated C++ text, when Ok()
    std::size_t line = 0;  // 1-based line of the first problem
    std::string error;     // the problem, empty on success
    bool Ok() const { return error.empty(); }
};

// Converts the whole file's text into the source that defines `streets`.
// Stops at the first bad line. A missing LF after the last line is accepted.
Conversion Convert(std::string_view text);

// The same records as the source of the offsets layout (street_rows.h):
// kStreetText, kStreetRows and kStreetRowCount. Besides a bad line, stops
// at the first record whose fields a row cannot reach (a name or page of
// 255 bytes or more).
Conversion ConvertToOffsets(std::string_view text);

}  // namespace street_tsv
