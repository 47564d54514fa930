// Fuzzes the street index converter: the record line parser, the C++ string
// literal writer and the whole-file conversion. Inputs are copied into heap
// buffers of exactly their size so that any read past them is caught.
//
// Input: byte 0 picks what is fed where; the rest is the text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "street_data.h"
#include "street_tsv.h"

namespace {

void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "street_tsv_fuzzer: %s\n", what);
        std::abort();
    }
}

bool IsCommunityCode(std::string_view code)
{
    for (const CommunityEntry* c = communities; c->name != nullptr; ++c) {
        if (code == c->code)
            return true;
    }
    return false;
}

bool Within(std::string_view part, std::string_view whole)
{
    return part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size();
}

void CheckLine(std::string_view line)
{
    const street_tsv::ParsedLine parsed = street_tsv::ParseRecordLine(line);
    if (!parsed.Ok())
        return;
    const street_tsv::RecordFields& f = parsed.fields;
    for (std::string_view field : {f.name, f.community, f.page, f.grid}) {
        Check(!field.empty(), "an accepted line has an empty field");
        Check(Within(field, line), "a field points outside the line");
        for (const char c : field)
            Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, "a field holds a TAB or a control byte");
    }
    const std::string joined =
        std::string(f.name) + '\t' + std::string(f.community) + '\t' + std::string(f.page) + '\t' + std::string(f.grid);
    Check(joined == line, "the four fields do not make up the line");
    Check(IsCommunityCode(f.community), "an accepted line has an unknown community code");
}

// Reads back a literal written by CppStringLiteral, the way the compiler
// would; returns false on anything the compiler would not take as the same
// plain narrow literal.
bool DecodeLiteral(const std::string& literal, std::string& bytes)
{
    if (literal.size() < 2 || literal.front() != '"' || literal.back() != '"')
        return false;
    for (std::size_t i = 1; i + 1 < literal.size(); ++i) {
        const char c = literal[i];
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F || c == '"')
            return false;
        if (c == '?' && literal[i + 1] == '?')
            return false;  // could start a trigraph
        if (c != '\\') {
            bytes += c;
            continue;
        }
        if (++i + 1 >= literal.size())
            return false;
        const char e = literal[i];
        if (e == '"' || e == '\\' || e == '?' || e == '\'') {
            bytes += e;
        } else if (e >= '0' && e <= '7') {
            // Up to three octal digits, as the compiler reads them.
            int value = 0, digits = 0;
            while (digits < 3 && i + 1 < literal.size() && literal[i] >= '0' && literal[i] <= '7') {
                value = value * 8 + (literal[i] - '0');
                ++i;
                ++digits;
            }
            --i;
            if (value > 255)
                return false;
            bytes += static_cast<char>(value);
        } else {
            return false;
        }
    }
    return true;
}

void CheckLiteral(std::string_view text)
{
    const std::string literal = street_tsv::CppStringLiteral(text);
    std::string decoded;
    Check(DecodeLiteral(literal, decoded), "the literal is not a plain printable C++ string literal");
    Check(decoded == text, "the literal does not give back the bytes");
}

void CheckConversion(std::string_view body)
{
    const std::string text = std::string(street_tsv::kHeaderLine) + '\n' + std::string(body);
    const street_tsv::Conversion result = street_tsv::Convert(text);
    if (result.Ok())
        Check(result.source.find("streets[]") != std::string::npos, "a successful conversion defines no table");
    else
        Check(result.line >= 1, "a failed conversion names no line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::size_t n = size - 1;
    std::unique_ptr<char[]> text(new char[n]);  // exactly sized, no terminator
    std::memcpy(text.get(), data + 1, n);
    const std::string_view view(text.get(), n);
    switch (data[0] % 3) {
    case 0: CheckLine(view); break;
    case 1: CheckLiteral(view); break;
    default: CheckConversion(view); break;
    }
    return 0;
}
