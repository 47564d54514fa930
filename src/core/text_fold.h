// Text as people paste it from web pages and documents (UTF-8), folded to
// what the index's Windows-1252 can hold before it is read: compatibility
// forms (fullwidth letters and digits, ligatures) as their plain letters,
// every Unicode dash, hyphen and minus as a hyphen, every Unicode blank as a
// blank, zero-width characters and soft hyphens dropped. A word in a script
// the index cannot hold is left out, and counted.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct FoldedText {
    std::string text;               // Windows-1252
    std::size_t foreign_words = 0;  // words left out: no letter of theirs is one the index can hold
};

FoldedText FoldForIndex(std::string_view utf8);
