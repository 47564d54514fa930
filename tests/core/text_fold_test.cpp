// Web text folded for the index: what pages put in a line (zero-width
// characters, Unicode dashes and minus signs, soft hyphens, fullwidth forms,
// ligatures, Unicode blanks, a word in another script) reaches the index's
// Windows-1252 as people read it; text already in the code page reaches it
// unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "cp1252.h"
#include "street_rules.h"
#include "text_fold.h"
#include "text_fold_table.h"

namespace {

struct FoldCase {
    const char* what;
    std::string utf8;
    std::string folded;  // Windows-1252
    std::size_t foreign_words = 0;
    char32_t unheld = 0;  // the first character the code page cannot hold
    bool kept_unheld = false;
};

void PrintTo(const FoldCase& c, std::ostream* out) { *out << c.what; }

class Fold : public ::testing::TestWithParam<FoldCase> {};

TEST_P(Fold, ReachesTheIndexAsPeopleReadIt)
{
    const FoldCase& c = GetParam();
    const FoldedText folded = FoldForIndex(c.utf8);
    EXPECT_TRUE(folded.valid);
    EXPECT_EQ(folded.text, c.folded);
    EXPECT_EQ(folded.foreign_words, c.foreign_words);
    EXPECT_EQ(folded.unheld, c.unheld);
    EXPECT_EQ(folded.kept_unheld, c.kept_unheld);
    EXPECT_EQ(folded.Whole(), c.unheld == 0);
}

INSTANTIATE_TEST_SUITE_P(
    WebText, Fold,
    ::testing::Values(
        // The seven kinds of what web pages put in an address line.
        FoldCase{"a zero-width space", "1234 Kings\u200Bway, Burnaby", "1234 Kingsway, Burnaby"},
        FoldCase{"the Unicode hyphen", "305\u20101234 Kingsway", "305-1234 Kingsway"},
        FoldCase{"the minus sign", "305\u22121234 Kingsway", "305-1234 Kingsway"},
        FoldCase{"a soft hyphen", "Kings\u00ADway", "Kingsway"},
        FoldCase{"fullwidth digits", "\uFF11\uFF12\uFF13\uFF14 Kingsway", "1234 Kingsway"},
        FoldCase{"a Chinese word after the address", "7300 Alberta St \u4E2D\u6587", "7300 Alberta St", 1, 0x4E2D},
        FoldCase{"an ideographic space", "1234\u3000Kingsway", "1234 Kingsway"},
        // More of the same families.
        FoldCase{"the en and em dash of the code page", "305\u20131234 \u2014 Kingsway", "305-1234 - Kingsway"},
        FoldCase{"the small and fullwidth hyphen-minus", "A\uFE63B\uFF0DC", "A-B-C"},
        FoldCase{"fullwidth letters and punctuation", "\uFF2B\uFF49\uFF4E\uFF47\uFF53\uFF57\uFF41\uFF59\uFF0C",
                 "Kingsway,"},
        FoldCase{"ligatures", "\uFB01r \uFB02at \uFB00", "fir flat ff"},
        FoldCase{"a no-break space and the narrow one", "High\u00A0St\u202FN", "High St N"},
        FoldCase{"a word joiner, direction marks and a byte order mark", "\uFEFF\u200EHigh\u2060St\u200F", "HighSt"},
        FoldCase{"a letter and its combining mark", "Ke\u0301rouac Rd", "K\xE9rouac Rd"},
        FoldCase{"the modifier apostrophe", "O\u02BCBrien", "O'Brien"},
        FoldCase{"a line separator", "High\u2028", "High\n"},
        // The code page's own text stays as it is.
        FoldCase{"curly quotes of the code page", "\u2018O\u2019Brien\u201D",
                 "\x91O\x92"
                 "Brien\x94"},
        FoldCase{"letters, signs and controls of the code page", "\u00C9cole \u00A5 \u0192 \u00BD \u00B2 \u20AC\t\r\n",
                 "\xC9"
                 "cole \xA5 \x83 \xBD \xB2 \x80\t\r\n"},
        FoldCase{"ASCII", "  HIGH  ST.\t-\r\n", "  HIGH  ST.\t-\r\n"},
        // Other scripts: left out, and counted.
        FoldCase{"a word first", "\u4E2D\u6587 Kingsway", "Kingsway", 1, 0x4E2D},
        FoldCase{"a word between two", "1234 \u041C\u043E\u0441\u043A\u0432\u0430 Kingsway", "1234 Kingsway", 1,
                 0x041C},
        FoldCase{"a word in brackets", "Kingsway (\u4E2D\u6587) Burnaby", "Kingsway Burnaby", 1, 0x4E2D},
        FoldCase{"a word and the blanks after it", "Kingsway \u4E2D  ", "Kingsway", 1, 0x4E2D},
        FoldCase{"a word joined on", "Alberta St\u4E2D\u6587", "Alberta St", 1, 0x4E2D},
        FoldCase{"a word inside another", "Kingsway\u4E2DBurnaby", "Kingsway Burnaby", 1, 0x4E2D},
        FoldCase{"an emoji", "Kingsway \U0001F600", "Kingsway", 1, 0x1F600},
        FoldCase{"nothing but another script", "\u4E2D\u6587 \u6587", "", 2, 0x4E2D},
        // A Latin letter the code page lacks stays a letter of its word.
        FoldCase{"a Latin letter the code page lacks", "Nguy\u1EC5n St", "Nguy?n St", 0, 0x1EC5, true},
        FoldCase{"a mark that composes with nothing", "Kingsway\u0332", "Kingsway?", 0, 0x0332, true}));

TEST(FoldForIndex, TextThatIsNotUtf8IsNotValid)
{
    for (const std::string_view text :
         {std::string_view("Kings\xFFway"), std::string_view("\xC3"), std::string_view("\xED\xA0\x80"),
          std::string_view("\xC0\xAF"), std::string_view("\u4E2D \xE9")}) {
        const FoldedText folded = FoldForIndex(text);
        EXPECT_FALSE(folded.valid) << text;
        EXPECT_EQ(folded.text, "") << text;
    }
}

TEST(FoldMarked, SaysEveryCharacterBackWithTheUnheldAsQuestionMarks)
{
    EXPECT_EQ(FoldMarked("7300 Alberta St \u4E2D\u6587"), "7300 Alberta St ??");
    EXPECT_EQ(FoldMarked("Kings\u200Bway \u2010 \uFF11"), "Kingsway - 1");
    EXPECT_EQ(FoldMarked("Kings\xFFway"), "Kings?way");
    EXPECT_EQ(FoldMarked("\u00C9cole"),
              "\xC9"
              "cole");
}

// Every fold is the code page's text, the table is sorted, and what the
// core's blank rule takes is not in it; no character of the code page is
// folded but the few that are on purpose.
TEST(FoldTable, IsSortedAndFoldsToTheCodePage)
{
    using text_fold::kFoldCount;
    using text_fold::kFolds;
    for (std::size_t i = 0; i < kFoldCount; ++i) {
        const char32_t character = kFolds[i].character;
        if (i != 0) {
            EXPECT_LT(kFolds[i - 1].character, character);
        }
        EXPECT_FALSE(IsQueryBlank(character) || IsQueryLineEnd(character)) << std::hex << character;
        for (const char* b = kFolds[i].bytes; *b != '\0'; ++b)
            EXPECT_TRUE(cp1252::IsDefined(static_cast<unsigned char>(*b))) << std::hex << character;
        unsigned char byte = 0;
        if (cp1252::FromCharacter(character, byte)) {
            EXPECT_TRUE(byte == 0xAD || byte == 0x96 || byte == 0x97) << std::hex << character;
        }
    }
}

// A Windows-1252 text's UTF-8 form folds back to the same bytes, but for
// the soft hyphen, the en and em dash, and the no-break space.
TEST(FoldForIndex, EveryCharacterOfTheCodePageComesBackAsItself)
{
    for (int byte = 1; byte < 256; ++byte) {
        const auto b = static_cast<unsigned char>(byte);
        if (!cp1252::IsDefined(b))
            continue;
        const std::string text(1, static_cast<char>(b));
        std::string utf8;
        cp1252::AppendUtf8(utf8, text, "");
        const FoldedText folded = FoldForIndex("A" + utf8 + "B");
        const std::string expected = b == 0xAD                ? "AB"
                                     : b == 0x96 || b == 0x97 ? "A-B"
                                     : b == 0xA0              ? "A B"
                                                              : "A" + text + "B";
        EXPECT_EQ(folded.text, expected) << byte;
        EXPECT_TRUE(folded.Whole()) << byte;
    }
}

}  // namespace
