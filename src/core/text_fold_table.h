// The tables FoldForIndex folds text with, made from Unicode's data by
// tools/generate_text_fold.py into text_fold_table.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

namespace text_fold {

// A character the code page lacks, or one of the few it holds that are
// folded all the same (the soft hyphen, its dashes), and the code page's
// bytes it folds to: none for a character that is dropped.
struct CharacterFold {
    char32_t character;
    const char* bytes;
};
// By character.
extern const CharacterFold kFolds[];
extern const std::size_t kFoldCount;

// A letter of the code page and a combining mark after it that compose to
// another of its letters: 'e' and U+0301 to 0xE9.
struct Composition {
    unsigned char base;
    char32_t mark;
    unsigned char composed;
};
// By base, then mark.
extern const Composition kCompositions[];
extern const std::size_t kCompositionCount;

struct CodeRange {
    char32_t first;
    char32_t last;
};
// Sorted and apart: the combining marks, and the Latin letters the code
// page cannot hold even folded (U+1EC5).
extern const CodeRange kCombiningMarks[];
extern const std::size_t kCombiningMarkCount;
extern const CodeRange kUnheldLatinLetters[];
extern const std::size_t kUnheldLatinLetterCount;

}  // namespace text_fold
