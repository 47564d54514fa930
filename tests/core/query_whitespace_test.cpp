// The whitespace rule of a street name query, which the window and the
// terminal tool both apply before they search.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cp1252.h"
#include "street_data.h"
#include "street_rules.h"
#include "street_search.h"

namespace {

std::vector<const StreetRecord*> Matches(const std::string& query)
{
    const SearchCriteria criteria{query.c_str(), -1, "", ""};
    std::vector<const StreetRecord*> found;
    ForEachMatch(streets, criteria, [&found](const StreetRecord& record) { found.push_back(&record); });
    return found;
}

struct Case {
    const char* what;
    const char* typed;
    const char* query;
};

const Case kCases[] = {
    {"nothing to take out", "HIGH ST.", "HIGH ST."},
    {"copied with its line end", "HIGH ST.\n", "HIGH ST."},
    {"copied with a CR LF", "HIGH ST.\r\n", "HIGH ST."},
    {"several line ends at the end", "HIGH ST.\r\n\n\r", "HIGH ST."},
    {"blanks after the line end", "HIGH\r\n ", "HIGH"},
    {"the next line's indent and a blank line", "HIGH\n\t \r\n  \n", "HIGH"},
    {"a typed space, then a line end and blanks", "HIGH \n  ", "HIGH "},
    {"a line end inside, blanks after the last", "THE\nHIGH\n ", "THE HIGH"},
    {"leading spaces", "  high", "high"},
    {"leading tabs and line ends", "\t\r\n \thigh", "high"},
    {"tab inside", "high\tst", "high st"},
    {"line end inside", "THE\nHIGH", "THE HIGH"},
    {"CR LF inside is one space", "THE\r\nHIGH", "THE HIGH"},
    {"lone CR inside", "THE\rHIGH", "THE HIGH"},
    {"typed trailing space stays", "HIGH ", "HIGH "},
    {"trailing space before a line end stays", "HIGH \n", "HIGH "},
    {"trailing tab becomes a space", "HIGH\t", "HIGH "},
    {"spaces inside stay", "THE  HIGH", "THE  HIGH"},
    {"only whitespace", " \t\r\n", ""},
    {"empty", "", ""},
    {"bytes above 127 kept", "\xC9 BR\xD3L\n", "\xC9 BR\xD3L"},
    {"leading no-break space", "\xA0Kingsway", "Kingsway"},
    {"no-break spaces and spaces before", " \xA0 \xA0high", "high"},
    {"no-break space inside is a space", "KINGS\xA0WAY", "KINGS WAY"},
    {"no-break space at the end stays as a space", "HIGH\xA0", "HIGH "},
    {"no-break space after the line end goes", "HIGH\n\xA0", "HIGH"},
    {"only no-break spaces", "\xA0\xA0", ""},
    {"form feed and vertical tab are line ends", "THE\vHIGH\f", "THE HIGH"},
    {"0x85 is the code page's ellipsis, not a line end", "HIGH\x85", "HIGH\x85"},
    {"soft hyphen is no blank", "\xADHIGH", "\xADHIGH"},
};

TEST(QueryWhitespace, StrayBlanksAndLineEndsAreTakenOut)
{
    for (const Case& c : kCases)
        EXPECT_EQ(QueryWithoutStrayWhitespace(c.typed), c.query) << c.what;
}

// Each query finds what its clean form finds, and the clean forms of the
// shipped index's HIGH streets find something.
TEST(QueryWhitespace, AQueryFindsWhatItsCleanFormFinds)
{
    const struct {
        const char* typed;
        const char* clean;
    } cases[] = {{"HIGH ST.\n", "HIGH ST."},       {"  high", "high"},    {"high\tst", "high st"},
                 {"\r\nTHE HIGH\r\n", "THE HIGH"}, {"HIGH\r\n ", "HIGH"}, {"HIGH \r\n\t", "HIGH "}};
    for (const auto& c : cases) {
        const std::vector<const StreetRecord*> clean = Matches(c.clean);
        EXPECT_FALSE(clean.empty()) << c.clean;
        EXPECT_EQ(Matches(QueryWithoutStrayWhitespace(c.typed)), clean) << c.typed;
    }
}

TEST(QueryWhitespace, TypedTrailingSpaceStillAsksForTheWholeWord)
{
    const std::vector<const StreetRecord*> word = Matches(QueryWithoutStrayWhitespace("HIGH "));
    const std::vector<const StreetRecord*> start = Matches("HIGH");
    ASSERT_FALSE(word.empty());
    EXPECT_LT(word.size(), start.size());
    for (const StreetRecord* record : word)
        EXPECT_EQ(std::string(record->name).find("HIGHBURY"), std::string::npos) << record->name;
}

// Text pasted from elsewhere brings Unicode blanks: each counts as a blank
// and each line end as a line end, whether the code page has a byte for it
// (the no-break space) or not; the invisible characters that are no blanks
// do not count.
const struct {
    const char* what;
    char32_t character;
} kBlanks[] =
    {
        {"space", U' '},
        {"tab", U'\t'},
        {"no-break space", 0x00A0},
        {"ogham space mark", 0x1680},
        {"en quad", 0x2000},
        {"em space", 0x2003},
        {"thin space", 0x2009},
        {"hair space", 0x200A},
        {"narrow no-break space", 0x202F},
        {"medium mathematical space", 0x205F},
        {"ideographic space", 0x3000},
},
  kLineEnds[] =
      {
          {"line feed", U'\n'},
          {"vertical tab", U'\v'},
          {"form feed", U'\f'},
          {"carriage return", U'\r'},
          {"next line (NEL)", 0x0085},
          {"line separator", 0x2028},
          {"paragraph separator", 0x2029},
},
  kNoBlanks[] = {
      {"letter", U'A'},
      {"zero width space", 0x200B},
      {"word joiner", 0x2060},
      {"byte order mark", 0xFEFF},
      {"soft hyphen", 0x00AD},
      {"ellipsis, byte 0x85", 0x2026},
      {"NUL", 0},
};

// The UTF-8 form of one character.
std::string Utf8(char32_t c)
{
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// A query as the terminal tool reads one in UTF-8: through the code page
// with the query's stand-ins, then the whitespace rule.
std::string QueryFromUtf8(const std::string& utf8)
{
    const cp1252::Encoded encoded = cp1252::FromUtf8(utf8, QueryByte);
    EXPECT_EQ(encoded.status, cp1252::Encoded::Status::ok) << utf8;
    return QueryWithoutStrayWhitespace(encoded.text);
}

TEST(QueryWhitespace, UnicodeBlanksCountAsBlanks)
{
    for (const auto& blank : kBlanks) {
        EXPECT_TRUE(IsQueryBlank(blank.character)) << blank.what;
        EXPECT_FALSE(IsQueryLineEnd(blank.character)) << blank.what;
        const std::string b = Utf8(blank.character);
        EXPECT_EQ(QueryFromUtf8(b + b + "Kingsway"), "Kingsway") << blank.what;
        EXPECT_EQ(QueryFromUtf8("THE" + b + "HIGH"), "THE HIGH") << blank.what;
        EXPECT_EQ(QueryFromUtf8("HIGH" + b), "HIGH ") << blank.what;
        EXPECT_EQ(QueryFromUtf8("HIGH\n" + b), "HIGH") << blank.what;
    }
    for (const auto& end : kLineEnds) {
        EXPECT_TRUE(IsQueryLineEnd(end.character)) << end.what;
        EXPECT_FALSE(IsQueryBlank(end.character)) << end.what;
        const std::string e = Utf8(end.character);
        EXPECT_EQ(QueryFromUtf8(e + "Kingsway"), "Kingsway") << end.what;
        EXPECT_EQ(QueryFromUtf8("THE" + e + "HIGH" + e + " "), "THE HIGH") << end.what;
        EXPECT_EQ(QueryFromUtf8("HIGH " + e), "HIGH ") << end.what;
    }
    for (const auto& other : kNoBlanks) {
        EXPECT_FALSE(IsQueryBlank(other.character)) << other.what;
        EXPECT_FALSE(IsQueryLineEnd(other.character)) << other.what;
    }
}

TEST(QueryWhitespace, TheCodePageKeepsItsOwnByteAndStandsBlanksInForTheRest)
{
    const struct {
        char32_t character;
        bool ok;
        unsigned char byte;
    } cases[] = {
        {0x00A0, true, 0xA0},  // the code page's own no-break space
        {0x00E9, true, 0xE9},  // a letter it has
        {0x2026, true, 0x85},  // one of its 0x80-0x9F block
        {0x2003, true, ' '},   // a blank it lacks
        {0x3000, true, ' '},   //
        {0x2028, true, '\n'},  // a line end it lacks
        {0x0085, true, '\n'},  //
        {0x200B, false, 0},    // an invisible character that is no blank
        {0x4E00, false, 0},    // a letter it lacks
    };
    for (const auto& c : cases) {
        unsigned char byte = 0;
        EXPECT_EQ(QueryByte(c.character, byte), c.ok) << std::hex << static_cast<unsigned>(c.character);
        if (c.ok) {
            EXPECT_EQ(byte, c.byte) << std::hex << static_cast<unsigned>(c.character);
        }
    }
    // Without the stand-ins the code page alone refuses a blank it lacks.
    EXPECT_EQ(cp1252::FromUtf8(Utf8(0x2003) + "HIGH").status, cp1252::Encoded::Status::unrepresentable);
}

// What a message shows by its code rather than as it is.
TEST(QueryWhitespace, UnseenCharactersAreThoseThatShowNothing)
{
    for (const auto& blank : kBlanks)
        EXPECT_EQ(IsUnseenCharacter(blank.character), blank.character != U' ') << blank.what;
    for (const auto& end : kLineEnds)
        EXPECT_TRUE(IsUnseenCharacter(end.character)) << end.what;
    for (const char32_t unseen :
         {U'\x01', U'\x7F', U'\x90', U'\xAD', U'\u200B', U'\u200E', U'\u202E', U'\u2060', U'\uFEFF'})
        EXPECT_TRUE(IsUnseenCharacter(unseen)) << std::hex << static_cast<unsigned>(unseen);
    for (const char32_t seen : {U'A', U'\'', U'\xC9', U'\u2026', U'\u2010', U'\u4E00', U'\uFFFD'})
        EXPECT_FALSE(IsUnseenCharacter(seen)) << std::hex << static_cast<unsigned>(seen);
    EXPECT_EQ(CharacterCode(0x00AD), "<U+00AD>");
    EXPECT_EQ(CharacterCode(0x1F600), "<U+1F600>");
}

// A pasted name with a leading no-break space finds what the name finds.
TEST(QueryWhitespace, StandInPastedNameWithANoBreakSpaceFindsTheName)
{
    const std::vector<const StreetRecord*> clean = Matches("KINGSWAY");
    ASSERT_FALSE(clean.empty());
    EXPECT_EQ(Matches(QueryWithoutStrayWhitespace("\xA0KINGSWAY")), clean);
    EXPECT_EQ(Matches(QueryFromUtf8(Utf8(0x2003) + "KINGSWAY\n")), clean);
}

}  // namespace
