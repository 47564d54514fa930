// The street of an address found in the index: the street's words read into
// the shape the index's names are filed by (name words, types, direction),
// the ways those words may be read, and the index filed by shape. Used by
// the address reader alone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "address_reader.h"
#include "address_text.h"
#include "street_data.h"

namespace address {

// The words of a street, folded, as the index's names part them
// (IsWordSeparator), with the apostrophes left out: "O'Brien" and
// "O’BRIEN" are both "obrien".
std::vector<std::string> StreetWords(std::string_view text);

// A street as the index would file it: its name words (folded, joined by one
// blank, in the index's forms: "saint" as "st", "mc donald" as "mcdonald"),
// its types and its direction. Index names and the words of an address are
// read into this one shape, so that they meet.
struct StreetShape {
    std::string key;
    TypeBits types = 0;
    std::string direction;
};

// Reads a direction at the end (a word, or two letters "S W" as in "S.W."),
// then the types before it, while a name word stays in front.
StreetShape ShapeOf(const std::vector<std::string>& words, std::string direction = std::string());

// The ways the words of an address's street may be filed, most likely
// first: as written; with a direction in front read as the direction, or
// as the name's own word ("E Hastings" as EAST HASTINGS); with a type word
// written before the name ("rue Alberta"); with ordinals as figures
// ("Second" as 2ND, "88th" as 88); "#3" or "3" before a road as NO. 3;
// without the province before a highway ("BC Highway 17"); the words as
// one ("Kings Way" as KINGSWAY).
std::vector<StreetShape> ShapesOf(const std::vector<std::string>& words);

// The index's names filed by shape.
class StreetFiling {
public:
    struct Name {
        const char* text;
        StreetShape shape;
        std::vector<const StreetRecord*> records;  // in index order
    };

    explicit StreetFiling(const StreetRecord* index);

    // The names that fit `shape` best, in index order, and how they fit:
    // a whole name, or else (of three letters or more) names it starts.
    std::vector<std::size_t> Find(const StreetShape& shape, AddressFit& fit) const;

    const Name& NameAt(std::size_t at) const { return names_[at]; }

private:
    using Filed = std::vector<std::pair<std::string, std::size_t>>;
    static std::vector<std::size_t> FiledUnder(const Filed& filed, const std::string& key, bool start);

    std::vector<Name> names_;  // in the order of their first records
    // Keys and the names that have them, sorted by key; a name after its
    // leading article is filed apart.
    Filed by_key_;
    Filed by_key_without_article_;
};

}  // namespace address
