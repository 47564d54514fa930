// The first steps of reading an address, and the word table's look-ups:
// the text made plain, cut into tokens, each token's words known from the
// one table of the reader's words (src/data/address_words.h) and the street
// types. Used by the address reader alone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "address_words.h"

namespace address {

// ---- Clean: the text made plain ---------------------------------------------

// The text as the later steps read it: line ends (an address block pasted
// whole) and em dashes part it as commas do; an en dash is a hyphen; quotes
// and guillemets are blanks, curly apostrophes and accents straight ones;
// the core's blanks (a no-break space among them) blanks. `problem` says why
// it is no line of text, when it is none.
std::string CleanText(std::string_view text, std::string& problem);

// ---- Cut: the tokens ------------------------------------------------------------

struct KnownPhrase;

// A word of the line between blanks, commas and brackets. A comma, a line end
// or a bracket starts a new part; a note in brackets is a part of its own.
struct Token {
    std::string_view text;  // as written
    std::string bare;       // folded, without full stops: "B.C." is "bc"
    int part = 0;
    bool bracketed = false;
    bool used = false;                   // read as something other than the street
    const KnownPhrase* known = nullptr;  // what the word table says of `bare`, if it knows it
};

std::vector<Token> CutIntoTokens(const std::string& cleaned);

// The tokens still to read, by position.
std::vector<std::size_t> Unused(const std::vector<Token>& tokens);

// The texts of tokens at[begin] to at[end - 1], as written, parted by blanks.
std::string Joined(const std::vector<Token>& tokens, const std::vector<std::size_t>& at, std::size_t begin,
                   std::size_t end);

// ---- Label: the words the table knows -----------------------------------------

// What the table says `phrase` (folded, no full stops, words parted by one
// blank) means as a word of `kind`; null when it is no such word.
const char* WordMeaning(std::string_view phrase, AddressWordKind kind);
inline bool IsWordOf(std::string_view phrase, AddressWordKind kind) { return WordMeaning(phrase, kind) != nullptr; }

// How many tokens from `at` on (unused, in one part) make a phrase of `kind`,
// the longest; 0 for none.
std::size_t PhraseAt(const std::vector<Token>& tokens, std::size_t at, AddressWordKind kind);

// The direction a folded word names, in the index's letters; empty for none.
std::string DirectionOf(const std::string& word);

// Street types as sets of bits: one per row of street_types, and one for the
// highway, which the index writes HWY. and the type table does not hold.
using TypeBits = std::uint64_t;
// The types a folded word is a form of ("ln" is LANE and LINE).
TypeBits TypesOf(const std::string& word);
// The row of street_types that `types` names, when it names exactly one;
// -1 otherwise (none, several, or the highway).
int TypeRowOf(TypeBits types);
// The types a type word written before the name stands for ("rue").
TypeBits TypesBefore(const std::string& word);

// ---- Character classes ------------------------------------------------------------

bool IsAsciiLetter(char c);
// A letter of Windows-1252 (cp1252::IsLetter).
bool IsLetter(char c);
bool AllDigits(std::string_view text);
// "1234", "1234A", "1234½": a house number, or a numbered street's name.
bool IsHouseNumber(std::string_view text);
// A unit's own text: digits and letters with a digit ("305", "PH2"), or one
// letter ("B").
bool IsUnitText(std::string_view text);
bool IsPostalHalf(std::string_view text, bool first);
bool IsPostalCode(std::string_view text);

}  // namespace address
