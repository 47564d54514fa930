// Fuzzes compare() with arbitrary name, query and direction bytes and any
// type index. Each string is copied into a heap buffer of exactly its size,
// so that a read past its end or before its start is caught, and every
// answer is checked against a plain reading of the matching rules and
// against properties that hold for any input.
//
// Input: byte 0 picks the name length (half of all inputs get a name of 0 to
// 3 bytes), byte 1 the type index, byte 2 the direction length (0 to 2); then
// the name bytes, the direction bytes, and the rest is the query. A NUL ends
// a string early, as it would in the program.
#include <cctype>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "street_search.h"
#include "strnicmp.h"
#include "table_helpers.h"

namespace {

using compat::_strnicmp;

// The text up to its first NUL in a buffer of exactly its size.
std::unique_ptr<char[]> ExactCopy(const std::string& bytes)
{
    const std::size_t n = std::strlen(bytes.c_str());
    std::unique_ptr<char[]> copy(new char[n + 1]);
    std::memcpy(copy.get(), bytes.data(), n);
    copy[n] = '\0';
    return copy;
}

bool Sep(char c) { return c == '.' || c == ' '; }
bool DirLetter(char c) { return c == 'N' || c == 'S' || c == 'E' || c == 'W'; }

// The matching rules written the simple way, with the runtime comparison on
// each step; the program's compare() must give the same answer.
int Reference(const char* name, const char* query, int type_index, const char* direction)
{
    long base = static_cast<long>(std::strlen(name));
    if (base > 0 && name[base - 1] == '.')
        --base;
    const std::size_t q = std::strlen(query);
    if (_strnicmp(name, query, q) != 0 && (_strnicmp(name, "THE ", 4) != 0 || _strnicmp(name + 4, query, q) != 0))
        return 1;
    if (direction[0] != '\0') {
        if (base < 2 || name[base - 1] != direction[0] || !Sep(name[base - 2]))
            return 1;
        base -= 2;
    } else if (base >= 2 && DirLetter(name[base - 1]) && Sep(name[base - 2])) {
        base -= 2;
    }
    if (base > 0 && Sep(name[base - 1]))
        --base;
    if (type_index < 0)
        return 0;
    if (type_index >= TableRowCount(street_types))
        return 1;
    const StreetTypeEntry& type = street_types[type_index];
    auto ends_with = [&](const char* word) {
        const long k = static_cast<long>(std::strlen(word));
        return k <= base && _strnicmp(name + base - k, word, static_cast<std::size_t>(k)) == 0;
    };
    if (ends_with(type.name))
        return 0;
    for (const char* variant : type.variants) {
        if (variant[0] == '\0')
            break;
        if (ends_with(variant))
            return 0;
    }
    return 1;
}

void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "compare_fuzzer: %s\n", what);
        std::abort();
    }
}

int Compare(const std::string& name, const std::string& query, int type_index, const std::string& direction)
{
    const auto n = ExactCopy(name), q = ExactCopy(query), d = ExactCopy(direction);
    const int result = compare(n.get(), q.get(), type_index, d.get());
    Check(result == 0 || result == 1, "an answer other than 0 or 1");
    Check(result == Reference(n.get(), q.get(), type_index, d.get()), "differs from the plain reading of the rules");
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const char* bytes = reinterpret_cast<const char*>(data);
    std::size_t rest = size - 3;
    std::size_t name_length = (data[0] & 0x80) ? (data[0] & 3) : (data[0] & 0x7F);
    name_length = std::min(name_length, rest);
    rest -= name_length;
    const std::size_t dir_length = std::min<std::size_t>(data[2] % 3, rest);
    rest -= dir_length;

    int type_index;
    switch (data[1]) {
    case 255: type_index = INT_MAX; break;
    case 254: type_index = INT_MIN; break;
    default: type_index = data[1] % 52 - 2; break;  // -2 .. 49: any, every row, past the end
    }

    const std::string name(bytes + 3, name_length);
    const std::string direction(bytes + 3 + name_length, dir_length);
    const std::string query(bytes + 3 + name_length + dir_length, rest);

    const int result = Compare(name, query, type_index, direction);
    const std::string whole_name = name.substr(0, std::strlen(name.c_str()));

    // With nothing chosen every name matches, and a name is found by itself.
    Check(Compare(name, "", -1, "") == 0, "an empty query with no type and no direction gave 1");
    Check(Compare(name, whole_name, -1, "") == 0, "the whole name as the query gave 1");
    if (result == 0) {
        // The query only narrows: without it, or with only its start, the
        // name still matches.
        const std::string q = query.substr(0, std::strlen(query.c_str()));
        Check(Compare(name, "", type_index, direction) == 0, "a match lost by dropping the query");
        if (!q.empty())
            Check(Compare(name, q.substr(0, q.size() - 1), type_index, direction) == 0,
                  "a match lost by shortening the query");
    }
    // ASCII case in the query does not matter.
    std::string flipped = query;
    for (char& c : flipped) {
        if (std::isalpha(static_cast<unsigned char>(c)))
            c = static_cast<char>(c ^ 0x20);
    }
    Check(Compare(name, flipped, type_index, direction) == result, "the case of the query changed the answer");
    return 0;
}
