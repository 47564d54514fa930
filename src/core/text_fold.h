// Text as people paste it from web pages and documents (UTF-8), folded to
// what the index's Windows-1252 can hold before it is read: compatibility
// forms (fullwidth letters and digits, ligatures) as their plain letters,
// every Unicode dash, hyphen and minus as a hyphen, every Unicode blank as a
// blank, zero-width characters and soft hyphens dropped. A word in a script
// the index cannot hold is left out, and counted.
//
// A character the code page holds stays as it is, those folded all the same
// aside (the soft hyphen, the en and em dash, the no-break space), so that
// text already in the code page reaches the index unchanged. The folds are
// tools/generate_text_fold.py's table, made from Unicode's.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct FoldedText {
    std::string text;               // Windows-1252
    std::size_t foreign_words = 0;  // words left out: no letter of theirs is one the index can hold
    // The text is well-formed UTF-8; when not, `text` is empty and nothing
    // else is said.
    bool valid = true;
    // The first character the code page cannot hold even folded, whether its
    // word was left out or kept, and that character in UTF-8; 0 and empty
    // when there is none. A kept word keeps it as '?' (a Latin letter the
    // code page lacks, U+1EC5 in a Vietnamese name), and then `kept_unheld` is set.
    char32_t unheld = 0;
    std::string unheld_utf8;
    bool kept_unheld = false;

    // Every character of the text was held or folded: nothing left out,
    // nothing kept as '?'.
    bool Whole() const { return valid && unheld == 0; }
};

// The words are the runs between blanks and line ends. One with a
// character of another script and no letter or digit the code page holds
// ("中文", "(中文)") is left out with the blanks after it (before it, when
// it is the last); in one that has such letters ("St中文"), the other
// script's characters are left out, a run of them between two of its
// letters a blank. A combining mark after a letter makes the letter the
// code page has for the two, if it has one.
FoldedText FoldForIndex(std::string_view utf8);

// The same fold with no word left out, for saying text back: each character
// the code page cannot hold, and each byte that is not UTF-8, as '?'.
std::string FoldMarked(std::string_view utf8);
