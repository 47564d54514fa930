#include "text_fold.h"

#include <algorithm>

#include "cp1252.h"
#include "street_rules.h"
#include "text_fold_table.h"

namespace {

using text_fold::CharacterFold;
using text_fold::CodeRange;
using text_fold::Composition;

bool InRanges(const CodeRange* ranges, std::size_t count, char32_t character)
{
    const CodeRange* end = ranges + count;
    const CodeRange* after =
        std::upper_bound(ranges, end, character, [](char32_t c, const CodeRange& range) { return c < range.first; });
    return after != ranges && character <= after[-1].last;
}

// The table's fold of a character, or null when the table has none.
const char* TableFold(char32_t character)
{
    const CharacterFold* end = text_fold::kFolds + text_fold::kFoldCount;
    const CharacterFold* found = std::lower_bound(
        text_fold::kFolds, end, character, [](const CharacterFold& fold, char32_t c) { return fold.character < c; });
    return found != end && found->character == character ? found->bytes : nullptr;
}

bool Composes(unsigned char base, char32_t mark, unsigned char& composed)
{
    const Composition* end = text_fold::kCompositions + text_fold::kCompositionCount;
    const Composition* found = std::lower_bound(text_fold::kCompositions, end, Composition{base, mark, 0},
                                                [](const Composition& a, const Composition& b) {
                                                    return a.base != b.base ? a.base < b.base : a.mark < b.mark;
                                                });
    if (found == end || found->base != base || found->mark != mark)
        return false;
    composed = found->composed;
    return true;
}

bool IsAlphanumericByte(char c) { return cp1252::IsLetter(static_cast<unsigned char>(c)) || cp1252::IsDigit(c); }

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// What a character the code page cannot hold is to its word.
enum class Unheld {
    latin,    // a letter of the index's script that the code page lacks: kept as '?'
    foreign,  // another script's, or a symbol: left out, when words are
};

// Folds text a character at a time, word by word.
class Folder {
public:
    explicit Folder(bool leave_out_foreign) : leave_out_foreign_(leave_out_foreign) {}

    void Add(char32_t character, std::string_view utf8)
    {
        // An ASCII blank or line end as it is; any other a space or a line
        // feed.
        if (IsQueryBlank(character)) {
            AddBlank(character < 0x80 ? static_cast<char>(character) : ' ');
            return;
        }
        if (IsQueryLineEnd(character)) {
            AddBlank(character < 0x80 ? static_cast<char>(character) : '\n');
            return;
        }
        if (const char* folded = TableFold(character)) {
            AddHeld(folded);
            return;
        }
        unsigned char byte = 0;
        if (cp1252::FromCharacter(character, byte)) {
            const char held[2] = {static_cast<char>(byte), '\0'};
            AddHeld(std::string_view(held, 1));
            return;
        }
        if (InRanges(text_fold::kCombiningMarks, text_fold::kCombiningMarkCount, character)) {
            AddMark(character, utf8);
            return;
        }
        AddUnheld(InRanges(text_fold::kUnheldLatinLetters, text_fold::kUnheldLatinLetterCount, character)
                      ? Unheld::latin
                      : Unheld::foreign,
                  character, utf8);
    }

    // Bytes that are not UTF-8, said back.
    void AddUndecodable() { AddUnheld(Unheld::foreign, 0, std::string_view()); }

    FoldedText Finish()
    {
        EndWord();
        if (!last_word_left_out_)
            result_.text += gap_;
        return std::move(result_);
    }

private:
    enum class Last { blank, held, latin, foreign };

    void AddBlank(char blank)
    {
        EndWord();
        last_ = Last::blank;
        if (!skip_gap_)
            gap_ += blank;
    }

    void AddHeld(std::string_view bytes)
    {
        // A dropped character (none) leaves the word as it was.
        if (bytes.empty())
            return;
        Append(bytes);
        if (std::any_of(bytes.begin(), bytes.end(), IsAlphanumericByte))
            word_alphanumeric_ = true;
        last_ = Last::held;
    }

    // A mark goes with the character before it: it may compose with a letter
    // of the code page into another, or it is unheld as that character is.
    void AddMark(char32_t mark, std::string_view utf8)
    {
        unsigned char composed = 0;
        if (last_ == Last::held && !word_.empty() &&
            Composes(static_cast<unsigned char>(word_.back()), mark, composed)) {
            word_.back() = static_cast<char>(composed);
            return;
        }
        AddUnheld(last_ == Last::held || last_ == Last::latin ? Unheld::latin : Unheld::foreign, mark, utf8);
    }

    void AddUnheld(Unheld unheld, char32_t character, std::string_view utf8)
    {
        if (result_.unheld == 0 && character != 0) {
            result_.unheld = character;
            result_.unheld_utf8.assign(utf8);
        }
        if (unheld == Unheld::foreign && leave_out_foreign_) {
            word_foreign_ = true;
            foreign_run_ = true;
            last_ = Last::foreign;
            return;
        }
        Append("?");
        word_unheld_ = true;
        last_ = unheld == Unheld::latin ? Last::latin : Last::foreign;
    }

    // Onto the word: a run of another script's characters left out between
    // two of its characters stands as a blank.
    void Append(std::string_view bytes)
    {
        if (foreign_run_ && !word_.empty())
            word_ += ' ';
        foreign_run_ = false;
        word_ += bytes;
    }

    void EndWord()
    {
        if (word_.empty() && !word_foreign_)
            return;
        if (word_foreign_)
            ++result_.foreign_words;
        if (word_foreign_ && !word_alphanumeric_) {
            // Left out with the blanks after it; those before it go too when
            // no word comes after.
            skip_gap_ = true;
            last_word_left_out_ = true;
        } else {
            result_.text += gap_;
            result_.text += word_;
            result_.kept_unheld = result_.kept_unheld || word_unheld_;
            gap_.clear();
            skip_gap_ = false;
            last_word_left_out_ = false;
        }
        word_.clear();
        word_alphanumeric_ = false;
        word_foreign_ = false;
        word_unheld_ = false;
        foreign_run_ = false;
    }

    const bool leave_out_foreign_;
    FoldedText result_;
    std::string word_;                 // the word so far, folded
    std::string gap_;                  // the blanks since the last word kept
    bool word_alphanumeric_ = false;   // the word has a letter or digit of the code page
    bool word_foreign_ = false;        // and characters of another script, left out
    bool word_unheld_ = false;         // and a '?'
    bool foreign_run_ = false;         // its last characters were such, left out
    bool skip_gap_ = false;            // blanks after a word left out go with it
    bool last_word_left_out_ = false;  // the last word was left out
    Last last_ = Last::blank;
};

}  // namespace

FoldedText FoldForIndex(std::string_view utf8)
{
    FoldedText result;
    // ASCII is its own fold: every blank and line end stays as it is.
    if (IsAscii(utf8)) {
        result.text.assign(utf8);
        return result;
    }
    Folder folder(true);
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t character = 0;
        const std::size_t length = cp1252::DecodeUtf8(utf8, at, character);
        if (length == 0) {
            result.valid = false;
            return result;
        }
        folder.Add(character, utf8.substr(at, length));
        at += length;
    }
    return folder.Finish();
}

std::string FoldMarked(std::string_view utf8)
{
    if (IsAscii(utf8))
        return std::string(utf8);
    Folder folder(false);
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t character = 0;
        const std::size_t length = cp1252::DecodeUtf8(utf8, at, character);
        if (length == 0) {
            folder.AddUndecodable();
            ++at;
            continue;
        }
        folder.Add(character, utf8.substr(at, length));
        at += length;
    }
    return folder.Finish().text;
}
