// The core's Windows-1252 table and the rules the window and the terminal
// tool share: a name's leading article, what a community code shows as, the
// communities of a name's records, the result line, the words of a street
// type and the direction letters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#if __has_include(<iconv.h>)
#include <iconv.h>
// Set only where the iconv header exists, so the comparison with the system converter drops out
// elsewhere and the remaining tests still build.
#define HAVE_ICONV 1
#endif

#include "cp1252.h"
#include "street_rules.h"

namespace {

// Checks both directions on bytes from each stretch of the table. Below 0x80 and from 0xA0 up,
// byte and character number are equal; between them they differ, as with 0x80 for U+20AC, so a
// converter that merely widened the byte would fail there.
TEST(Cp1252, SpotCharactersOfEveryBlock)
{
    struct {
        unsigned char byte;
        char32_t character;
    } cases[] = {{0x00, 0x0000}, {'A', 'A'},     {0x7F, 0x007F}, {0x80, 0x20AC}, {0x83, 0x0192},
                 {0x8A, 0x0160}, {0x8E, 0x017D}, {0x99, 0x2122}, {0x9F, 0x0178}, {0xA0, 0x00A0},
                 {0xD3, 0x00D3}, {0xE9, 0x00E9}, {0xFF, 0x00FF}};
    for (const auto& c : cases) {
        // The cast to int makes a failure print the byte's number instead of a raw character.
        EXPECT_EQ(cp1252::ToCharacter(c.byte), c.character) << int(c.byte);
        unsigned char back = 0;
        EXPECT_TRUE(cp1252::FromCharacter(c.character, back));
        EXPECT_EQ(back, c.byte);
    }
}

// Splits all 256 bytes by IsDefined: the defined ones must survive the trip to a character and
// back, the others must give kNoCharacter. Comparing the whole list at the end catches a byte
// wrongly undefined as well as one wrongly defined.
TEST(Cp1252, FiveBytesHaveNoCharacterAndEveryOtherRoundTrips)
{
    std::vector<int> undefined;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end.
    for (int byte = 0; byte < 256; ++byte) {
        const auto b = static_cast<unsigned char>(byte);
        if (!cp1252::IsDefined(b)) {
            undefined.push_back(byte);
            EXPECT_EQ(cp1252::ToCharacter(b), cp1252::kNoCharacter);
            // An undefined byte has no way back, since FromCharacter refuses kNoCharacter, so it
            // must not reach the round trip below.
            continue;
        }
        unsigned char back = 0;
        ASSERT_TRUE(cp1252::FromCharacter(cp1252::ToCharacter(b), back)) << byte;
        EXPECT_EQ(back, b);
    }
    EXPECT_EQ(undefined, (std::vector<int>{0x81, 0x8D, 0x8F, 0x90, 0x9D}));
}

// Each character here has a tempting wrong answer. U+0081 gets no byte even though byte 0x81 is
// otherwise unused, and U+0416 must not be cut down to its low byte, 0x16. The marker kNoCharacter
// is refused too, so it can't turn into a byte.
TEST(Cp1252, CharactersOutsideTheCodePageHaveNoByte)
{
    // C1 controls are not characters of the code page: their bytes stand for
    // printable ones.
    for (const char32_t character : {char32_t(0x80), char32_t(0x81), char32_t(0x9F), char32_t(0x100), char32_t(0x416),
                                     char32_t(0xFFFD), char32_t(0x1F600), cp1252::kNoCharacter}) {
        unsigned char byte = 0;
        EXPECT_FALSE(cp1252::FromCharacter(character, byte)) << std::hex << character;
    }
}

#ifdef HAVE_ICONV
// The C library's own converter, byte by byte, as an independent witness.
TEST(Cp1252, AgreesWithTheSystemConverterOnEveryByte)
{
    // Naming the byte order keeps a byte order mark out of the output and lets the four bytes be
    // put together the same way on any machine.
    const iconv_t cd = iconv_open("UTF-32LE", "WINDOWS-1252");
    // iconv_open reports failure as -1, not null; the test has to stop here, as the calls below
    // need a valid descriptor.
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));  // NOLINT(performance-no-int-to-ptr)
    for (int byte = 0; byte < 256; ++byte) {
        char in = static_cast<char>(byte);
        unsigned char out[4] = {};
        // iconv moves these pointers and lowers the two counts as it works, so they are set up
        // afresh for each byte.
        char* in_next = &in;
        char* out_next = reinterpret_cast<char*>(out);
        std::size_t in_left = 1, out_left = sizeof out;
        // A call without input puts the descriptor back in its initial state, so a byte that
        // failed to convert can't affect the next one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const bool converted = iconv(cd, &in_next, &in_left, &out_next, &out_left) != static_cast<std::size_t>(-1);
        // Puts the bytes together lowest first: 0x80 comes out as AC 20 00 00 and gives 0xAC |
        // 0x20 << 8 = 0x20AC. The top byte is widened to char32_t before its shift, which could
        // otherwise reach the sign bit of an int. A failed conversion counts as kNoCharacter, so
        // both sides must also agree on which bytes are undefined.
        const char32_t system =
            converted ? out[0] | out[1] << 8 | out[2] << 16 | char32_t(out[3]) << 24 : cp1252::kNoCharacter;
        EXPECT_EQ(cp1252::ToCharacter(static_cast<unsigned char>(byte)), system) << "byte " << byte;
    }
    iconv_close(cd);
}
#endif

TEST(Cp1252, AppendsUtf8)
{
    // Some literals are split in two because a hex escape takes every hex digit after it: without
    // the split, the B after \x81 would be read as part of the number.
    struct {
        const char* name;
        std::string index_text;
        std::string utf8;
    } cases[] = {
        {"ASCII stays", "HIGH ST.", "HIGH ST."},
        {"Latin-1 letter", "BR\xD3LIN", "BR\xC3\x93LIN"},
        {"the code page's own block", "\x80\x9F", "\xE2\x82\xAC\xC5\xB8"},
        {"undefined bytes",
         "A\x81"
         "B\x9D",
         "A?B?"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        // The text already in the string shows that AppendUtf8 adds to it and doesn't replace it.
        std::string out = ">";
        // The last argument stands in for each undefined byte separately, so A, 0x81, B, 0x9D
        // becomes A?B?.
        cp1252::AppendUtf8(out, c.index_text, "?");
        EXPECT_EQ(out, ">" + c.utf8) << c.name;
    }
}

TEST(Cp1252, WritesUtf8OfEveryLengthWhereverTheHighByteFalls)
{
    // The writer copies ASCII in words of eight: each length around a word,
    // with no byte above 127 and with one at every position, must give what
    // the plain appender gives, and write nothing past its end.
    for (std::size_t length = 0; length <= 20; ++length) {
        // The round where high equals length has no high byte at all, which also gives the empty
        // text its one round.
        for (std::size_t high = 0; high <= length; ++high) {
            std::string text(length, 'a');
            // Each position gets its own letter, A to T at most, so a word copied to the wrong
            // place or copied twice shows up.
            for (std::size_t i = 0; i < length; ++i)
                text[i] = static_cast<char>('A' + i);
            // Even positions get a byte that grows to two bytes of UTF-8, odd ones an undefined
            // byte that becomes the three bytes of U+FFFD.
            if (high < length)
                text[high] = high % 2 == 0 ? '\xD3' : '\x81';
            std::string expected;
            cp1252::AppendUtf8(expected, text, "\xEF\xBF\xBD");
            // No byte grows to more than three, so at least eight marks stay behind the text. For
            // length 8 with the high byte at 3, the buffer holds 32, 7 + 3 = 10 are written and
            // the other 22 must still be marks.
            std::string buffer(3 * length + 8, '#');
            const char* end = cp1252::WriteUtf8(&buffer[0], text.data(), length);
            const auto written = static_cast<std::size_t>(end - buffer.data());
            ASSERT_EQ(buffer.substr(0, written), expected) << "length " << length << ", high byte at " << high;
            EXPECT_EQ(buffer.find_first_not_of('#', written), std::string::npos) << length << " " << high;
        }
    }
}

// Only ok fills text and only unrepresentable fills offending, with the whole UTF-8 sequence of
// the character. Malformed input outranks a missing character even when it comes later: D0 96
// alone is unrepresentable, D0 96 FF is invalid. The surrogate case would decode to 0xD800 and the
// one past the last plane to 0x110000.
TEST(Cp1252, EncodesUtf8OrSaysWhyNot)
{
    using Status = cp1252::Encoded::Status;
    struct {
        const char* name;
        std::string utf8;
        Status status;
        std::string text;
        std::string offending;
    } cases[] = {
        {"ASCII", "HIGH", Status::ok, "HIGH", ""},
        {"accents and the euro", "Br\xC3\xB3\xE2\x82\xAC", Status::ok, "Br\xF3\x80", ""},
        {"Cyrillic",
         "A\xD0\x96"
         "B",
         Status::unrepresentable, "", "\xD0\x96"},
        {"emoji", "A\xF0\x9F\x98\x80", Status::unrepresentable, "", "\xF0\x9F\x98\x80"},
        {"C1 control", "\xC2\x81", Status::unrepresentable, "", "\xC2\x81"},
        {"Latin-1 byte, not UTF-8", "A\xFF", Status::invalid, "", ""},
        {"truncated", "\xE2\x82", Status::invalid, "", ""},
        {"stray continuation", "\x80", Status::invalid, "", ""},
        {"overlong", "\xC0\x80", Status::invalid, "", ""},
        {"surrogate", "\xED\xA0\x80", Status::invalid, "", ""},
        {"past the last plane", "\xF4\x90\x80\x80", Status::invalid, "", ""},
        {"malformed after a missing character", "\xD0\x96\xFF", Status::invalid, "", ""},
    };
    for (const auto& c : cases) {
        const cp1252::Encoded encoded = cp1252::FromUtf8(c.utf8);
        EXPECT_EQ(encoded.status, c.status) << c.name;
        EXPECT_EQ(encoded.text, c.text) << c.name;
        EXPECT_EQ(encoded.offending, c.offending) << c.name;
    }
}

// A code that no row has is shown as it stands. The match is exact in case and length, so P.ME, NV
// and BUX all come back unchanged although P.Me, NVC and BU are known.
TEST(StreetRules, CommunityNameByExactCode)
{
    struct {
        const char* code;
        const char* shown;
    } cases[] = {
        {"BU", "Burnaby"},
        {"P.Me", "Pitt Meadows"},
        // NVC and NVD share their first two letters.
        {"NVC", "N. Vancouver City"},
        {"NVD", "N. Vancouver Dist."},
        {"NV", "NV"},
        {"NVX", "NVX"},
        {"bu", "bu"},
        {"P.ME", "P.ME"},
        {"B", "B"},
        {"BUX", "BUX"},
        {"", ""},
        {"XYZ", "XYZ"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(CommunityDisplayName(c.code), c.shown) << c.code;
}

// EXPECT_EQ on two C strings compares addresses, so the lookup must hand back the table's own
// string and not a copy of it.
TEST(StreetRules, EveryCommunityShowsItsOwnName)
{
    for (const CommunityEntry* entry = communities; entry->name != nullptr; ++entry)
        EXPECT_EQ(CommunityDisplayName(entry->code), entry->name) << entry->code;
}

// The row a code names is the first with exactly that code, as a walk of
// the table finds it; a code no row has, or only a start of one, has none.
TEST(StreetRules, ACommunityCodeNamesTheFirstRowWithIt)
{
    for (int row = 0; communities[row].name != nullptr; ++row) {
        // The search needs no end test, because it stops at the latest on the row being checked.
        // For a repeated code it stops at the earlier row, which is the one expected.
        int first = 0;
        while (std::strcmp(communities[first].code, communities[row].code) != 0)
            ++first;
        EXPECT_EQ(CommunityRowOf(communities[row].code), first) << communities[row].code;
    }
    for (const char* code : {"NV", "NVX", "bu", "", "XYZ"})
        EXPECT_EQ(CommunityRowOf(code), -1) << code;
}

// The result points just past THE and exactly one blank, so a second blank stays in the rest. THE
// with nothing after it is a name, not an article.
TEST(StreetRules, TheLeadingArticleIsAWholeFirstWordInAnyCase)
{
    struct {
        const char* name;
        const char* rest;  // null: no article
    } cases[] = {
        {"THE HIGH ST.", "HIGH ST."}, {"the dell", "dell"}, {"The  Del", " Del"},
        {"THEA DR.", nullptr},        {"THE", nullptr},     {"CRESCENT, THE", nullptr},
        {" THE HIGH ST.", nullptr},   {"", nullptr},
    };
    for (const auto& c : cases) {
        const char* rest = AfterLeadingArticle(c.name);
        if (c.rest == nullptr)
            EXPECT_EQ(rest, nullptr) << c.name;
        else
            EXPECT_STREQ(rest, c.rest) << c.name;
    }
}

// Codes are compared by their text, since two records of one community need
// not share the pointer; the first record of each community places it.
TEST(StreetRules, TheCommunitiesOfRecordsAreEachCodeOnceInRecordOrder)
{
    // An array has storage of its own, whereas two equal literals may share one address; this
    // makes the pointers differ while the text is the same.
    const char same_as_bu[] = "BU";
    const StreetRecord records[] = {
        {"KINGSWAY", "VA", "", ""},  {"KINGSWAY", "BU", "", ""},       {"KINGSWAY", "VA", "", ""},
        {"KINGSWAY", "NVD", "", ""}, {"KINGSWAY", same_as_bu, "", ""}, {"KINGSWAY", "NVC", "", ""},
    };
    std::vector<const StreetRecord*> all;
    for (const StreetRecord& record : records)
        all.push_back(&record);
    // Copying to std::string makes the comparisons below go by text instead of by address.
    const auto texts = [](const std::vector<const char*>& codes) {
        return std::vector<std::string>(codes.begin(), codes.end());
    };
    EXPECT_EQ(texts(CommunityCodesOf(all)), (std::vector<std::string>{"VA", "BU", "NVD", "NVC"}));
    EXPECT_TRUE(CommunityCodesOf({}).empty());

    // The list starts with the code of the last record, so NVC must keep its place at the front
    // and not be added again.
    std::vector<const char*> walked{"NVC"};
    for (const StreetRecord& record : records)
        AddCommunityOf(walked, record);
    EXPECT_EQ(texts(walked), (std::vector<std::string>{"NVC", "VA", "BU", "NVD"}));
}

// The line holds the stored bytes and the raw community code, not UTF-8 or the display name, and
// an empty field keeps its brackets.
TEST(StreetRules, ResultLineIsBracketedBytesAndALineFeed)
{
    struct {
        const char* name;
        const char* page;
        const char* community;
        const char* line;
    } cases[] = {
        {"HIGH ST.", "12", "BU", "[HIGH ST.] [12] [BU]\n"},
        {"THE HIGH ST.", "101,102", "P.Me", "[THE HIGH ST.] [101,102] [P.Me]\n"},
        {"BR\xD3LIN AVE.", "7", "XYZ", "[BR\xD3LIN AVE.] [7] [XYZ]\n"},
        {"", "", "", "[] [] []\n"},
    };
    // All cases append to one string, so a call that cleared or overwrote earlier lines would
    // fail.
    std::string out = "before\n";
    std::string expected = out;
    for (const auto& c : cases) {
        AppendResultLine(out, c.name, c.page, c.community);
        expected += c.line;
    }
    EXPECT_EQ(out, expected);
}

// The count includes the name itself, so it is at least 1. In the STREET row the empty second
// variant ends the list, and STR after it is not taken.
TEST(StreetRules, TypeWordsAreTheNameThenVariantsUpToTheFirstEmpty)
{
    const StreetTypeEntry all{"CRESCENT", {"CRES", "CR", "CRS", "CRESC"}};
    const StreetTypeEntry gap{"STREET", {"ST", "", "STR", ""}};
    const StreetTypeEntry none{"MEWS", {"", "", "", ""}};
    const StreetTypeWords all_words = TypeWordsOf(all);
    // Stops the test on a wrong count, so that word[4] is read only when it has been filled.
    ASSERT_EQ(all_words.count, 5);
    EXPECT_STREQ(all_words.word[4], "CRESC");
    EXPECT_EQ(all_words.length[4], 5u);
    const StreetTypeWords gap_words = TypeWordsOf(gap);
    ASSERT_EQ(gap_words.count, 2);
    EXPECT_STREQ(gap_words.word[0], "STREET");
    EXPECT_EQ(gap_words.length[0], 6u);
    EXPECT_STREQ(gap_words.word[1], "ST");
    EXPECT_EQ(TypeWordsOf(none).count, 1);
}

// The letters are gathered in byte order, hence ENSW, while the constant keeps its own order,
// NSEW. Trying all 256 values also rules out small letters and accented bytes.
TEST(StreetRules, DirectionLettersAreTheFourCapitals)
{
    std::string letters;
    for (int c = 0; c < 256; ++c) {
        if (IsDirectionLetter(static_cast<char>(c)))
            letters += static_cast<char>(c);
    }
    EXPECT_EQ(letters, "ENSW");
    EXPECT_EQ(std::string(kDirectionLetters, kDirectionCount), "NSEW");
}

}  // namespace
