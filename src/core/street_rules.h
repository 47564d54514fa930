// The rules the window and the terminal tool share about the tables and the
// index's text: what a community code shows as, the result line, the words
// of a street type, the direction letters and the whitespace of a query. One
// home each, so that the two programs cannot drift apart.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "street_data.h"

// A community's name as a result shows it: the name of the row with exactly
// this code, or the code itself when no row has it.
const char* CommunityDisplayName(const char* code);

// Appends the result line of one row: "[name] [page] [community code]" and
// a line feed, the bytes as they are.
void AppendResultLine(std::string& out, const char* name, const char* page, const char* community);

// The words a street type is known by, in the order they are tried: its full
// name, then its variants up to the first empty one.
struct StreetTypeWords {
    static constexpr int kMost = 5;
    int count = 0;
    const char* word[kMost] = {};
    std::size_t length[kMost] = {};
};
StreetTypeWords TypeWordsOf(const StreetTypeEntry& type);

// The directions a search can ask for, in the order the window lists them;
// index names end in these capital letters.
inline constexpr char kDirectionLetters[] = {'N', 'S', 'E', 'W'};
inline constexpr int kDirectionCount = static_cast<int>(sizeof kDirectionLetters);

constexpr bool IsDirectionLetter(char c)
{
    for (const char letter : kDirectionLetters) {
        if (c == letter)
            return true;
    }
    return false;
}

// A street name query as the search reads it, with the whitespace that comes
// along by accident taken out: blanks before it (spaces, tabs, CR, LF) are
// dropped, and so is a line end after it (copied with the text) together
// with every blank and line end after that ("HIGH\r\n " is HIGH); a tab or
// line end inside (CR, LF or CR LF) becomes one space. A space at the end
// before any line end stays, since it was typed: "HIGH " and "HIGH \n" ask
// for the word HIGH, not for HIGHBURY.
std::string QueryWithoutStrayWhitespace(std::string_view typed);

// A list in words: "A", "A and B", "A, B and C", with `last_separator`
// (" and ", " or ") before the last; past `most` words, "A, B, C, D and 3
// more".
std::string JoinWords(const std::vector<std::string>& words, const char* last_separator,
                      std::size_t most = static_cast<std::size_t>(-1));
