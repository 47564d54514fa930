#include "row_pick.h"

#include <algorithm>

#include "street_words.h"
#include "strnicmp.h"

namespace {

using compat::FoldCp1252;
using compat::SameTextNoCase;
using compat::StartsWithNoCase;

// A word of a name or of the typed text, and whether a '.' ends it, as in
// "N." and "Dist.".
struct Word {
    std::string_view text;
    bool abbreviated;
};

std::vector<Word> WordsOf(std::string_view text)
{
    std::vector<Word> words;
    std::size_t at = 0;
    while (at < text.size()) {
        if (IsWordSeparator(text[at])) {
            ++at;
            continue;
        }
        const std::size_t start = at;
        while (at < text.size() && !IsWordSeparator(text[at]))
            ++at;
        words.push_back({text.substr(start, at - start), at < text.size() && text[at] == '.'});
    }
    return words;
}

// The words the index's names shorten, so that "north" is read as "N." but
// "nonsense" is not. A shortening missing here stands for any word that
// starts with it.
struct Abbreviation {
    const char* stem;  // without its '.'
    const char* word;
};
constexpr Abbreviation kAbbreviations[] = {
    {"N", "NORTH"},       {"S", "SOUTH"}, {"E", "EAST"},   {"W", "WEST"},
    {"Dist", "DISTRICT"}, {"Pt", "PORT"}, {"Mt", "MOUNT"}, {"Ft", "FORT"},
};

// Whether the typed word stands for the abbreviated word of a name: a start
// of the word it shortens, at least as long as the abbreviation.
bool StandsFor(std::string_view typed_word, std::string_view abbreviated)
{
    if (!StartsWithNoCase(typed_word, abbreviated))
        return false;
    for (const Abbreviation& abbreviation : kAbbreviations) {
        if (SameTextNoCase(abbreviated, abbreviation.stem))
            return StartsWithNoCase(abbreviation.word, typed_word);
    }
    return true;
}

// The steps of PickRow, in their order.
enum class Step { known_as, whole_word, name_start, other_start, name_words };

bool Passes(const RowWords& row, std::string_view typed, Step step)
{
    const auto any_other = [&](auto&& test) { return std::any_of(row.others.begin(), row.others.end(), test); };
    switch (step) {
    case Step::known_as:
        return std::any_of(row.known_as.begin(), row.known_as.end(),
                           [&](const std::string& name) { return SameLettersNoCase(typed, name); });
    case Step::whole_word:
        return SameTextNoCase(typed, row.name.c_str()) ||
               any_other([&](const std::string& other) { return SameTextNoCase(typed, other.c_str()); });
    case Step::name_start: return StartsWithNoCase(row.name, typed);
    case Step::other_start: return any_other([&](const std::string& other) { return StartsWithNoCase(other, typed); });
    case Step::name_words: {
        const SharedWords words = WordsShared(typed, row.name);
        return words.typed > 0 && words.shared == words.typed;
    }
    }
    return false;
}

std::vector<int> RowsPassing(const WordTable& table, std::string_view typed, Step step)
{
    std::vector<int> rows;
    for (std::size_t row = 0; row < table.size(); ++row) {
        if (Passes(table[row], typed, step))
            rows.push_back(static_cast<int>(row));
    }
    return rows;
}

// One letter typed more than once, case ignored ("sss", "sS").
bool IsRepeatedLetter(std::string_view typed)
{
    if (typed.size() < 2)
        return false;
    const unsigned char first = FoldCp1252(static_cast<unsigned char>(typed[0]));
    return std::all_of(typed.begin(), typed.end(),
                       [first](char c) { return FoldCp1252(static_cast<unsigned char>(c)) == first; });
}

// The first of the steps from `first` to `last` that some row passes
// decides, as PickRow describes.
RowPick PickInSteps(const WordTable& table, std::string_view typed, Step first, Step last)
{
    RowPick pick;
    if (typed.empty())
        return pick;
    for (int step = static_cast<int>(first); step <= static_cast<int>(last); ++step) {
        pick.rows = RowsPassing(table, typed, static_cast<Step>(step));
        if (pick.rows.empty())
            continue;
        // A whole word is read as the first row that has it; a name people
        // use, as every row it stands for.
        if (static_cast<Step>(step) == Step::whole_word)
            pick.rows.resize(1);
        const bool found = pick.rows.size() == 1 || static_cast<Step>(step) == Step::known_as;
        pick.outcome = found ? RowPick::Outcome::found : RowPick::Outcome::ambiguous;
        return pick;
    }
    return pick;
}

}  // namespace

RowPick PickRow(const WordTable& table, std::string_view typed)
{
    return PickInSteps(table, typed, Step::known_as, Step::name_words);
}

bool SameLettersNoCase(std::string_view text, std::string_view name)
{
    const auto skipped = [](char c) { return c == ' ' || c == '.' || c == '-'; };
    std::size_t a = 0;
    std::size_t b = 0;
    for (;;) {
        while (a < text.size() && skipped(text[a]))
            ++a;
        while (b < name.size() && skipped(name[b]))
            ++b;
        if (a == text.size() || b == name.size())
            return a == text.size() && b == name.size();
        if (FoldCp1252(static_cast<unsigned char>(text[a])) != FoldCp1252(static_cast<unsigned char>(name[b])))
            return false;
        ++a;
        ++b;
    }
}

int RowForTypedWord(const WordTable& table, std::string_view typed)
{
    RowPick pick = PickInSteps(table, typed, Step::known_as, Step::other_start);
    if (pick.outcome == RowPick::Outcome::unknown && IsRepeatedLetter(typed)) {
        const std::vector<int> rows = RowsPassing(table, typed.substr(0, 1), Step::name_start);
        return rows.empty() ? -1 : rows[(typed.size() - 1) % rows.size()];
    }
    if (pick.outcome == RowPick::Outcome::unknown)
        pick = PickInSteps(table, typed, Step::name_words, Step::name_words);
    return pick.rows.empty() ? -1 : pick.rows.front();
}

SharedWords WordsShared(std::string_view typed, std::string_view name)
{
    const std::vector<Word> typed_words = WordsOf(typed);
    const std::vector<Word> name_words = WordsOf(name);
    SharedWords words;
    words.typed = static_cast<int>(typed_words.size());
    for (const Word& word : typed_words) {
        if (std::any_of(name_words.begin(), name_words.end(), [&](const Word& name_word) {
                return StartsWithNoCase(name_word.text, word.text) ||
                       (name_word.abbreviated && StandsFor(word.text, name_word.text));
            }))
            ++words.shared;
    }
    return words;
}
