// The pieces of vellarin-lookup that the shipped index cannot reach through
// the program: text the index does not hold today, other character sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lookup_args.h"
#include "lookup_output.h"
#include "lookup_text.h"
#include "table_helpers.h"

namespace {

using lookup::IndexText;
using lookup::IndexTextDecoder;

TEST(LookupJson, EscapesQuotesBackslashesAndControlBytes)
{
    const IndexTextDecoder utf8("UTF-8");
    struct Case {
        const char* index_text;
        const char* json;
    } const cases[] = {
        {"O'BRIEN \"THE\" ST.", "O'BRIEN \\\"THE\\\" ST."},
        {"A\\B", "A\\\\B"},
        {"TAB\tLF\nCR\rBS\bFF\f", "TAB\\tLF\\nCR\\rBS\\bFF\\f"},
        {"\x01\x1F\x7F", "\\u0001\\u001f\x7F"},
        {"BR\xF3L\x83", "BRóLƒ"},
        {"\x80\x99", "€™"},
    };
    for (const Case& c : cases) {
        std::string out;
        // Appends the escaped text without surrounding quotes, as the expected strings show.
        lookup::AppendJsonString(out, c.index_text, utf8);
        EXPECT_EQ(out, c.json) << c.index_text;
    }
}

TEST(LookupJson, RecordCarriesTheCommunityNameAndCode)
{
    const StreetRecord known{"ABBEY AVE.", "BU", "28", "N-17"};
    const StreetRecord unknown{"X ST.", "bu", "1", "A-1"};  // codes are matched exactly, as in the window
    const IndexTextDecoder utf8("UTF-8");
    std::string out;
    lookup::AppendJsonRecord(out, known, utf8);
    lookup::AppendJsonRecord(out, unknown, utf8);
    // Both records go into one string, each a JSON object ended by a newline. The code bu matches
    // no community, so the code itself stands in for the name instead of an empty field.
    EXPECT_EQ(out,
              "{\"name\":\"ABBEY AVE.\",\"page\":\"28\",\"grid\":\"N-17\",\"community\":\"Burnaby\","
              "\"community_code\":\"BU\"}\n"
              "{\"name\":\"X ST.\",\"page\":\"1\",\"grid\":\"A-1\",\"community\":\"bu\","
              "\"community_code\":\"bu\"}\n");
}

TEST(LookupDecoder, UndefinedWindows1252BytesBecomeReplacementCharacters)
{
    // 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character in Windows-1252.
    const std::string replacement = "\xEF\xBF\xBD";
    // The literal is split because a hex escape takes every hex digit after it: written in one
    // piece, the B would be read as part of \x81.
    EXPECT_EQ(IndexTextDecoder("UTF-8").Decode(std::string("A\x81") + "B\x9D"), "A" + replacement + "B" + replacement);
    // Latin-1 has no U+FFFD either, so the mark becomes a question mark.
    EXPECT_EQ(IndexTextDecoder("ISO-8859-1").Decode("A\x81"), "A?");
}

TEST(LookupDecoder, WritesOtherCharacterSetsAndMarksWhatTheyLack)
{
    // Latin-1 has the o acute and the yen sign but no f hook.
    const std::string latin1 = IndexTextDecoder("ISO-8859-1").Decode("BR\xF3L\x83 \xA5");
    // Seven bytes: B, R, ó, L, one byte for the missing f hook, the space and the yen sign. The
    // checks below index by position, so a wrong length must stop the test here.
    ASSERT_EQ(latin1.size(), 7u) << latin1;
    EXPECT_EQ(latin1.substr(0, 4), "BR\xF3L");
    // Which byte stands in is left open; it only must not be the raw index byte, which means
    // something else in Latin-1.
    EXPECT_NE(latin1[4], '\x83');
    EXPECT_EQ(latin1.substr(5), " \xA5");
    EXPECT_EQ(IndexTextDecoder("UTF-8").Decode("plain ASCII"), "plain ASCII");
}

TEST(LookupArguments, ConvertFromTheTerminalsCharacterSet)
{
    const IndexText from_utf8 = lookup::ToIndexText("BRóLƒ", "UTF-8");
    EXPECT_EQ(from_utf8.status, IndexText::Status::ok);
    EXPECT_EQ(from_utf8.text, "BR\xF3L\x83");

    const IndexText from_latin1 = lookup::ToIndexText("BR\xF3", "ISO-8859-1");
    EXPECT_EQ(from_latin1.status, IndexText::Status::ok);
    EXPECT_EQ(from_latin1.text, "BR\xF3");

    // Well-formed text with no Windows-1252 form is told apart from malformed input, and offending
    // holds the whole character, all four bytes of the emoji below, so that a message can show it.
    const IndexText cyrillic = lookup::ToIndexText("AЖB", "UTF-8");
    EXPECT_EQ(cyrillic.status, IndexText::Status::unrepresentable);
    EXPECT_EQ(cyrillic.offending, "Ж");

    const IndexText emoji = lookup::ToIndexText("A\xF0\x9F\x98\x80", "UTF-8");
    EXPECT_EQ(emoji.status, IndexText::Status::unrepresentable);
    EXPECT_EQ(emoji.offending, "\xF0\x9F\x98\x80");

    // 0xFF never occurs in UTF-8, and E2 82 is a three-byte character cut short.
    EXPECT_EQ(lookup::ToIndexText("A\xFF", "UTF-8").status, IndexText::Status::invalid);
    EXPECT_EQ(lookup::ToIndexText("\xE2\x82", "UTF-8").status, IndexText::Status::invalid);
}

TEST(LookupArguments, MessageFragmentsReachOtherCharacterSets)
{
    EXPECT_EQ(lookup::FromUtf8("Ж", "UTF-8"), "Ж");
    EXPECT_EQ(lookup::FromUtf8("ó", "ISO-8859-1"), "\xF3");
    // The substitute is left open, but the fragment must not vanish from the message.
    EXPECT_FALSE(lookup::FromUtf8("Ж", "ISO-8859-1").empty());
}

TEST(LookupArguments, TypesAndCommunitiesByAnySpellingInAnyCase)
{
    // Expected values are looked up by name, so reordering the type table does not break the test.
    EXPECT_EQ(lookup::FindStreetType("STREET"), tables::TypeIndex("STREET"));
    EXPECT_EQ(lookup::FindStreetType("st"), tables::TypeIndex("STREET"));
    EXPECT_EQ(lookup::FindStreetType("Courtway"), tables::TypeIndex("COURT"));
    EXPECT_EQ(lookup::FindStreetType("ln"), tables::TypeIndex("LANE"));
    EXPECT_EQ(lookup::FindStreetType("LINE"), tables::TypeIndex("LINE"));
    // The whole word must match: a known type with one letter more is not found.
    EXPECT_EQ(lookup::FindStreetType("STREETS"), -1);
    EXPECT_EQ(lookup::FindStreetType(""), -1);

    EXPECT_EQ(lookup::FindCommunityCode("bu"), "BU");
    EXPECT_EQ(lookup::FindCommunityCode("n. vancouver dist."), "NVD");
    // The result is the code as the table spells it, not as it was typed; this matters because
    // records match codes exactly.
    EXPECT_EQ(lookup::FindCommunityCode("P.ME"), "P.Me");
    EXPECT_EQ(lookup::FindCommunityCode("Burn"), "");
}

TEST(LookupArguments, NearestNamesAreLikelySlipsOnly)
{
    const std::vector<std::string> names{"Burnaby", "Belcarra", "Surrey", "BU", "SU"};
    EXPECT_EQ(lookup::NearestNames("Burnabee", names), (std::vector<std::string>{"Burnaby"}));
    EXPECT_EQ(lookup::NearestNames("BURNABY", names), (std::vector<std::string>{"Burnaby"}));
    EXPECT_EQ(lookup::NearestNames("Surry", names), (std::vector<std::string>{"Surrey"}));
    // XU is one letter away from both codes, and both come back in the order of the list.
    EXPECT_EQ(lookup::NearestNames("XU", names), (std::vector<std::string>{"BU", "SU"}));
    EXPECT_TRUE(lookup::NearestNames("Vancouver", names).empty());
    // BU is only two letters away from an empty word, the same distance as Burnabee from Burnaby,
    // yet nothing may be suggested here.
    EXPECT_TRUE(lookup::NearestNames("", names).empty());
}

}  // namespace
