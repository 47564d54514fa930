// The parts of an address that are not its street, taken out of a line's
// tokens before its street is looked for: notes in brackets, a name before
// the address, a post office box or a rural route, the unit, the floor, the
// postal code, the country, the province and a region; then the ways of
// reading its house number. Used by the address reader alone.
#pragma once

#include <vector>

#include "address_reader.h"
#include "address_text.h"

namespace address {

// Takes every part it knows from `tokens` into `reading`, marking its tokens
// used, in this order: notes, mail, the unit, the floor, the end of the
// line, the name line.
void TakeAddressParts(std::vector<Token>& tokens, AddressReading& reading);

// One way of reading the house number, with the tokens it leaves.
struct NumberChoice {
    std::vector<Token> tokens;
    AddressReading reading;
};

// The ways the first words left may be the house number, most likely first,
// and last the way that takes none (a number there may be a street's name:
// "88 Ave").
std::vector<NumberChoice> NumberChoices(const std::vector<Token>& tokens, const AddressReading& reading);

// The street's tokens (positions) without a unit written bare after the
// street's type ("Alberta St 104"), which goes to `unit`.
std::vector<std::size_t> WithoutTrailingUnit(const std::vector<Token>& tokens, std::vector<std::size_t> street,
                                             std::string& unit);

}  // namespace address
