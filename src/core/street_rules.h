// The rules the window and the terminal tool share about the tables and the
// index's text: a name's leading article, what a community code shows as,
// the communities of a name's records, the result line, the words of a
// street type, the direction letters and the whitespace of a query. One
// home each, so that the two programs cannot drift apart.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "street_data.h"
#include "strnicmp.h"

// The rest of a name after a leading "THE " (case ignored, the blank
// included), which the name test tries once the whole name has failed
// ("HIGH" finds "THE HIGH ST."); null when the name has no such article.
// "THEA DR." has none, and neither has "CRESCENT, THE". Inline: the scan
// asks it of every name whose start the query is not.
inline constexpr char kLeadingArticle[] = "THE ";
inline const char* AfterLeadingArticle(const char* name)
{
    return compat::StartsWithNoCase(name, kLeadingArticle) ? name + sizeof kLeadingArticle - 1 : nullptr;
}

// The first row of the community table with exactly this code, or -1 when
// no row has it.
int CommunityRowOf(const char* code);

// The communities a street is in: the codes of its records' communities,
// in the order of the records (index order, for records in index order),
// each once. AddCommunityOf is the same rule one record at a time, for a
// walk over the index: it adds the record's code unless `codes` holds it.
std::vector<const char*> CommunityCodesOf(const std::vector<const StreetRecord*>& records);
void AddCommunityOf(std::vector<const char*>& codes, const StreetRecord& record);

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

// The blanks of a street name query, wherever its text came from: space,
// tab, the no-break space and the other Unicode spaces (U+1680, U+2000 to
// U+200A, U+202F, U+205F, U+3000); and its line ends: LF, VT, FF, CR, NEL
// and the line and paragraph separators (U+2028, U+2029).
bool IsQueryBlank(char32_t character);
bool IsQueryLineEnd(char32_t character);

// Whether a character shows nothing when printed: a control, a line end, a
// blank other than the space, the soft hyphen, a zero-width character, a
// direction mark, the byte order mark. A message that says a query back
// shows such a character by its code (CharacterCode), so that the reader
// sees why the name was not found.
bool IsUnseenCharacter(char32_t character);
// "<U+00AD>"
std::string CharacterCode(char32_t character);

// The index code page's byte for a character of a query: its own, or for a
// blank or line end the code page lacks a space or a line feed, so that the
// rule below reads it as the blank it is. False for any other character the
// code page lacks. The signature of cp1252::FromCharacter, for
// cp1252::FromUtf8.
bool QueryByte(char32_t character, unsigned char& byte);

// A street name query as the search reads it, with the whitespace that comes
// along by accident taken out (the blanks and line ends above, in the code
// page's bytes, the no-break space among them): blanks before it are
// dropped, and so is a line end after it (copied with the text) together
// with every blank and line end after that ("HIGH\r\n " is HIGH); any other
// blank or a line end inside (CR LF being one) becomes one space. A space at
// the end before any line end stays, since it was typed: "HIGH " and
// "HIGH \n" ask for the word HIGH, not for HIGHBURY.
std::string QueryWithoutStrayWhitespace(std::string_view typed);

// A list in words: "A", "A and B", "A, B and C", with `last_separator`
// (" and ", " or ") before the last; past `most` words, "A, B, C, D and 3
// more".
std::string JoinWords(const std::vector<std::string>& words, const char* last_separator,
                      std::size_t most = static_cast<std::size_t>(-1));
