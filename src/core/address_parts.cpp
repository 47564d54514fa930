/*
 * Sorts the words of one address line into the fields of an AddressReading and leaves behind those
 * of the street and its community. The shared state is the `used` flag of the tokens: a step that
 * recognises words copies their text into the reading and marks them, and later steps work on what
 * is still unmarked, so the order of steps decides who gets a word two could claim.
 * TakeAddressParts runs first and changes the caller's tokens and reading in place. NumberChoices
 * then returns several guesses at the house number, each with its own copy of both, for the reader
 * to try against the street index. WithoutTrailingUnit works last, on the street's positions under
 * one such guess.
 */
#include "address_parts.h"

#include <algorithm>
#include <iterator>

#include "cp1252.h"

namespace address {

namespace {

using K = AddressWordKind;

// The range is half open, [begin, end), as it is for Use, so the same pair of positions serves
// both calls.
std::string TextOf(const std::vector<Token>& tokens, std::size_t begin, std::size_t end)
{
    std::string text;
    for (std::size_t i = begin; i < end; ++i) {
        if (!text.empty())
            text += ' ';
        text += tokens[i].text;
    }
    return text;
}

// Does no bounds check: `end` must not pass tokens.size().
void Use(std::vector<Token>& tokens, std::size_t begin, std::size_t end)
{
    for (std::size_t i = begin; i < end; ++i)
        tokens[i].used = true;
}

// A position past the end counts as not free, so callers may ask about i + 1 or the word after a
// phrase without a check of their own.
bool IsFree(const std::vector<Token>& tokens, std::size_t at) { return at < tokens.size() && !tokens[at].used; }

// "6th", "2nd", "1er": figures and an ordinal's letters.
bool IsOrdinalFigure(const std::string& bare)
{
    // "6th" gives digits = 1 and the suffix "th". A bare "6" has an empty suffix and fails here;
    // TakeTheFloor accepts plain figures by a test of its own.
    std::size_t digits = 0;
    while (digits < bare.size() && cp1252::IsDigit(bare[digits]))
        ++digits;
    const std::string suffix = bare.substr(digits);
    return digits > 0 &&
           (suffix == "st" || suffix == "nd" || suffix == "rd" || suffix == "th" || suffix == "er" || suffix == "e");
}

// ---- Notes ---------------------------------------------------------------------------

// Each bracketed group: the province, the country or a postal code written
// in brackets ("(C.-B.)", "(British Columbia)"), or else a note.
void TakeNotes(std::vector<Token>& tokens, AddressReading& reading)
{
    // The loop has no step of its own: a plain token moves `begin` by one, a bracketed group moves
    // it past the whole group.
    for (std::size_t begin = 0; begin < tokens.size();) {
        if (!tokens[begin].bracketed) {
            ++begin;
            continue;
        }
        std::size_t end = begin;
        // Comparing parts keeps two groups that stand side by side from running into one text.
        while (end < tokens.size() && tokens[end].bracketed && tokens[end].part == tokens[begin].part)
            ++end;
        const std::string text = TextOf(tokens, begin, end);
        // The phrase must fill the whole group. A group that holds a province's name and one more
        // word has a phrase shorter than end - begin, and becomes a note.
        if (PhraseAt(tokens, begin, K::province) == end - begin)
            reading.province = text;
        else if (PhraseAt(tokens, begin, K::country) == end - begin)
            reading.country = text;
        else if (IsPostalCode(text))
            reading.postal_code = text;
        else
            reading.notes.push_back(text);
        Use(tokens, begin, end);
        begin = end;
    }
}

// ---- Mail ------------------------------------------------------------------------------

// A number after a mail word, "#" before it or not: how many tokens it takes.
std::size_t MailNumberAt(const std::vector<Token>& tokens, std::size_t at)
{
    // Returns 0 for no number, 1 for "40" or "#40", and 2 for "#" and "40" as separate tokens.
    // TakeMail adds the result to its end position, so it must count tokens and not characters.
    if (!IsFree(tokens, at))
        return 0;
    if (tokens[at].text == "#")
        return IsFree(tokens, at + 1) && IsUnitText(tokens[at + 1].text) ? 2 : 0;
    std::string_view number = tokens[at].text;
    if (number.front() == '#')
        number.remove_prefix(1);
    // Without a "#" token before it the text needs at least one digit, so that an ordinary short
    // word after a mail word is not taken for a box number.
    return IsUnitText(number) && std::any_of(number.begin(), number.end(), cp1252::IsDigit) ? 1 : 0;
}

// A post office box and its station, a rural route: "PO Box 40 Stn Main",
// "C.P. 500", "RR 6".
void TakeMail(std::vector<Token>& tokens, AddressReading& reading)
{
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].used)
            continue;
        for (const K kind : {K::post_box, K::rural_route}) {
            const std::size_t words = PhraseAt(tokens, i, kind);
            // A mail word with no number after it is left unmarked, for the later steps to read.
            const std::size_t number = words == 0 ? 0 : MailNumberAt(tokens, i + words);
            if (number == 0)
                continue;
            // For "PO Box 40 Stn Main", with "PO Box" matched as two words at i = 0, end is 0 + 2
            // + 1 = 3; the station word and its name then move it to 5.
            std::size_t end = i + words + number;
            // Its station and the station's name: "Stn Main".
            const std::size_t station = kind == K::post_box ? PhraseAt(tokens, end, K::station) : 0;
            // The station counts only with a free word after it, and one word is taken as its
            // name. Otherwise the station word stays unmarked.
            if (station != 0 && IsFree(tokens, end + station))
                end += station + 1;
            (kind == K::post_box ? reading.post_box : reading.rural_route) = TextOf(tokens, i, end);
            Use(tokens, i, end);
            // These tokens are now used, so trying the other kind at the same position would read
            // them twice.
            break;
        }
    }
}

// ---- The unit ----------------------------------------------------------------------------

// "#305", "#305-1234" (the number too); not "#3 Road", a numbered road.
bool TakeHashUnit(std::vector<Token>& tokens, std::size_t i, AddressReading& reading)
{
    // The caller has checked that the text starts with "#", so there is a first character to drop.
    const std::string_view rest = tokens[i].text.substr(1);
    const bool next_free = IsFree(tokens, i + 1);
    if (rest.empty()) {
        // A lone "#" has its unit in the next token, and both are marked together. If the next
        // token is no unit, nothing is marked.
        if (!next_free || !IsUnitText(tokens[i + 1].text))
            return false;
        reading.unit = std::string(tokens[i + 1].text);
        Use(tokens, i, i + 2);
        return true;
    }
    // In "#3 Road" the rest is all digits and the next word of the same part is a street type, so
    // the token is left for the street. A comma between them puts them in different parts, and
    // "#3" is then a unit.
    if (next_free && tokens[i + 1].part == tokens[i].part && AllDigits(rest) && TypesOf(tokens[i + 1].bare) != 0)
        return false;
    const std::size_t dash = rest.find('-');
    // "#305-1234" splits at the first dash into unit 305 and number 1234. Setting the number here
    // also stops TakeTheNameLine, and leaves NumberChoices with only the choice that takes
    // nothing.
    if (dash != std::string_view::npos && IsUnitText(rest.substr(0, dash)) && IsHouseNumber(rest.substr(dash + 1))) {
        reading.unit = std::string(rest.substr(0, dash));
        reading.number = std::string(rest.substr(dash + 1));
    } else if (IsUnitText(rest)) {
        reading.unit = std::string(rest);
    } else {
        return false;
    }
    tokens[i].used = true;
    return true;
}

// "Unit 5", "Suite #200", "Apt No. 4", "Ste B".
bool TakeWordUnit(std::vector<Token>& tokens, std::size_t i, AddressReading& reading)
{
    // Each return of false comes before anything is marked or written, which lets TakeTheUnit try
    // the next form on the same token.
    const std::size_t words = PhraseAt(tokens, i, K::unit);
    if (words == 0)
        return false;
    std::size_t at = i + words;
    // Steps over a "#" that stands as its own token, as in "Suite # 200"; one joined to the
    // figures is cut off below.
    if (IsFree(tokens, at) && tokens[at].text == "#")
        ++at;
    if (!IsFree(tokens, at))
        return false;
    std::string_view unit = tokens[at].text;
    if (unit.front() == '#')
        unit.remove_prefix(1);
    if (!IsUnitText(unit))
        return false;
    reading.unit = std::string(unit);
    Use(tokens, i, at + 1);
    return true;
}

// A unit word and its text written as one: "PH2", "Apt4".
bool TakeGluedUnit(std::vector<Token>& tokens, std::size_t i, AddressReading& reading)
{
    const std::string& bare = tokens[i].bare;
    // For "PH2" the scan stops at letters = 2: the digits after it must run to the end, and the
    // part before it must be a unit word. The reading keeps the whole token as written, whereas
    // TakeWordUnit keeps only the text after the unit word.
    std::size_t letters = 0;
    while (letters < bare.size() && IsAsciiLetter(bare[letters]))
        ++letters;
    if (letters == 0 || letters == bare.size() || !AllDigits(bare.substr(letters)) ||
        !IsWordOf(bare.substr(0, letters), K::unit))
        return false;
    reading.unit = std::string(tokens[i].text);
    tokens[i].used = true;
    return true;
}

// A unit that has no text of its own: "Bsmt", "Rear", "Lobby".
bool TakeLoneUnit(std::vector<Token>& tokens, std::size_t i, AddressReading& reading)
{
    // A street type right after the word means it is the street's name, so "Lobby Rd" keeps its
    // "Lobby".
    if (!IsWordOf(tokens[i].bare, K::unit_alone) || (IsFree(tokens, i + 1) && TypesOf(tokens[i + 1].bare) != 0))
        return false;
    reading.unit = std::string(tokens[i].text);
    tokens[i].used = true;
    return true;
}

// The unit, wherever it stands.
void TakeTheUnit(std::vector<Token>& tokens, AddressReading& reading)
{
    // The loop ends once a unit is found, so the first in the line wins and later ones stay
    // unmarked. The results of the hash and lone forms can be ignored because reading.unit tells
    // whether they succeeded.
    for (std::size_t i = 0; i < tokens.size() && reading.unit.empty(); ++i) {
        if (tokens[i].used)
            continue;
        if (tokens[i].text.front() == '#')
            TakeHashUnit(tokens, i, reading);
        else if (!TakeWordUnit(tokens, i, reading) && !TakeGluedUnit(tokens, i, reading))
            TakeLoneUnit(tokens, i, reading);
    }
}

// ---- The floor ----------------------------------------------------------------------------

// "6th Floor", "Sixth Floor", "6th Fl", "Floor 6", "2e étage".
void TakeTheFloor(std::vector<Token>& tokens, AddressReading& reading)
{
    // Starts at 1 because the figure is looked for at i - 1. This form is tried over the whole
    // line before "Floor 6" is.
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        // A figure already taken is not reused: in "Unit 5 Floor 6" the 5 belongs to the unit, so
        // "5 Floor" is passed over and the second loop finds "Floor 6".
        if (tokens[i].used || tokens[i - 1].used || !IsWordOf(tokens[i].bare, K::floor))
            continue;
        const std::string& before = tokens[i - 1].bare;
        if (IsOrdinalFigure(before) || IsWordOf(before, K::ordinal) || AllDigits(before)) {
            reading.floor = TextOf(tokens, i - 1, i + 1);
            Use(tokens, i - 1, i + 1);
            return;
        }
    }
    // Written as i + 1 < size because size() - 1 would wrap round on an empty line.
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (!tokens[i].used && !tokens[i + 1].used && IsWordOf(tokens[i].bare, K::floor) &&
            AllDigits(tokens[i + 1].bare)) {
            reading.floor = TextOf(tokens, i, i + 2);
            Use(tokens, i, i + 2);
            return;
        }
    }
}

// ---- The end of the line ------------------------------------------------------------------

// The tokens at the end of `left` that make a phrase of `kind`: how many.
std::size_t PhraseAtTheEnd(const std::vector<Token>& tokens, const std::vector<std::size_t>& left, K kind)
{
    // Tries the longest phrase first, at most three words, and keeps at least one unused token out
    // of it. `left` must not be empty, or size() - 1 wraps round; the caller makes sure of two.
    for (std::size_t size = std::min<std::size_t>(3, left.size() - 1); size >= 1; --size) {
        const std::size_t first = left[left.size() - size];
        // With positions in ascending order this holds only when the words stand together. For
        // left = {0, 1, 4} and size 2, first is 1 and 1 + 2 - 1 is 2, not 4, so the phrase is
        // refused.
        if (first + size - 1 == left.back() && PhraseAt(tokens, first, kind) == size)
            return size;
    }
    return 0;
}

// One part from the end, if there is one: true when it took one.
bool TakeOneFromTheEnd(std::vector<Token>& tokens, AddressReading& reading)
{
    // Read afresh on each call, since the call before may have marked tokens. A single word left
    // is not touched here, as it may be all there is of the street.
    const std::vector<std::size_t> left = Unused(tokens);
    if (left.size() < 2)
        return false;
    const std::size_t last = left.back();
    const std::size_t before = left[left.size() - 2];
    if (reading.postal_code.empty() && IsPostalCode(tokens[last].text)) {
        reading.postal_code = std::string(tokens[last].text);
        tokens[last].used = true;
        return true;
    }
    // Handles a code written as two words, "V6X 1A1": the last word must be a second half and the
    // one before it a first half.
    if (reading.postal_code.empty() && IsPostalHalf(tokens[last].text, false) &&
        IsPostalHalf(tokens[before].text, true)) {
        reading.postal_code = std::string(tokens[before].text) + " " + std::string(tokens[last].text);
        tokens[last].used = tokens[before].used = true;
        return true;
    }
    // The first half alone, after the province or the community: "BC V6X".
    if (reading.postal_code.empty() && left.size() >= 3 && IsPostalHalf(tokens[last].text, true)) {
        reading.postal_code = std::string(tokens[last].text);
        tokens[last].used = true;
        return true;
    }
    // Pairs a kind of phrase with the field it fills, so that one loop serves all three.
    struct EndPart {
        K kind;
        std::string* into;
    };
    // The kinds are tried afresh at each new end, which allows either order: "BC Canada" gives the
    // country and then the province, "Canada BC" the province and then the country.
    for (const EndPart& end : {EndPart{K::country, &reading.country}, EndPart{K::province, &reading.province},
                               EndPart{K::region, &reading.region}}) {
        const std::size_t size = PhraseAtTheEnd(tokens, left, end.kind);
        // A field already filled, perhaps from brackets, is not replaced. The second phrase stays
        // among the street's words, and what stands before it is no longer at the end.
        if (size == 0 || !end.into->empty())
            continue;
        // A province word after "of" is a name's: "University of BC".
        const std::size_t first = left[left.size() - size];
        // Looks at the token just before in the line, whether or not it has been used.
        if (first > 0 && tokens[first - 1].bare == "of")
            continue;
        *end.into = TextOf(tokens, first, last + 1);
        Use(tokens, first, last + 1);
        return true;
    }
    return false;
}

// The postal code, the country, the province and a region, from the end of
// the line, in any order; a postal code alone is still one.
void TakeTheEnd(std::vector<Token>& tokens, AddressReading& reading)
{
    // Each call that returns true has marked at least one token, so the loop comes to an end.
    while (TakeOneFromTheEnd(tokens, reading)) {
    }
    const std::vector<std::size_t> left = Unused(tokens);
    // TakeOneFromTheEnd wants two unused tokens, so a line with nothing left but a postal code is
    // settled here.
    if (left.size() == 1 && reading.postal_code.empty() && IsPostalCode(tokens[left[0]].text)) {
        reading.postal_code = std::string(tokens[left[0]].text);
        tokens[left[0]].used = true;
    }
}

// ---- The name line ----------------------------------------------------------------------------

// A venue's or a person's name in the parts before the one that starts with
// the house number: "Brighouse Clinic, 7300 Alberta St".
void TakeTheNameLine(std::vector<Token>& tokens, AddressReading& reading)
{
    const std::vector<std::size_t> left = Unused(tokens);
    // A number already read from a form like "#305-1234" leaves no house number to look for, and
    // so no mark of where a name would end.
    if (left.empty() || !reading.number.empty())
        return;
    // A house number in the first part has no earlier part to be a name, as in "7300 Alberta St,
    // Richmond".
    const int first_part = tokens[left.front()].part;
    for (const std::size_t at : left) {
        if (tokens[at].part == first_part || !IsHouseNumber(tokens[at].text))
            continue;
        // Only unused tokens count, so in "Brighouse Clinic, Unit 5 7300 Alberta St" the 7300 does
        // start its part once the unit is gone.
        const bool starts_its_part = std::none_of(left.begin(), left.end(), [&](std::size_t other) {
            return other < at && tokens[other].part == tokens[at].part;
        });
        if (!starts_its_part)
            continue;
        // Takes the unused words before the number, over several parts if need be. The number
        // itself stays unmarked and becomes the first word left, where NumberChoices looks for it.
        std::vector<std::size_t> name;
        std::copy_if(left.begin(), left.end(), std::back_inserter(name), [&](std::size_t i) { return i < at; });
        reading.name_line = Joined(tokens, name, 0, name.size());
        for (const std::size_t i : name)
            tokens[i].used = true;
        return;
    }
}

// ---- The house number ----------------------------------------------------------------------------

// "305-1234" is unit 305 at number 1234, "B-7300" unit B; "1234-1236" the
// numbers 1234 to 1236 (a range goes up, in numbers of as many digits);
// "7300-B" the number 7300B.
bool ReadNumberPair(std::string_view text, AddressReading& reading)
{
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos)
        return false;
    const std::string_view first = text.substr(0, dash);
    const std::string_view second = text.substr(dash + 1);
    // Tested before the unit forms, so that a lone letter after the dash belongs to the number.
    // The text is kept as written, dash included.
    if (AllDigits(first) && second.size() == 1 && IsAsciiLetter(second[0])) {
        reading.number = std::string(text);
        return true;
    }
    if (!IsUnitText(first) || !IsHouseNumber(second))
        return false;
    // With lengths equal, comparing digits as text gives their order as numbers. "1234-1236" is a
    // range; "305-1234" differs in length and "1236-1234" goes down, so both are read as a unit
    // and a number.
    const bool range = AllDigits(first) && first.size() == second.size() && first < second;
    if (range) {
        reading.number = std::string(text);
    } else {
        reading.unit = std::string(first);
        reading.number = std::string(second);
    }
    return true;
}

// "1/2" after a number.
bool IsFraction(std::string_view text)
{
    const std::size_t slash = text.find('/');
    return slash != std::string_view::npos && AllDigits(text.substr(0, slash)) && AllDigits(text.substr(slash + 1));
}

// Works on copies, so one choice's marks do not show in the next. An empty `unit` keeps the unit
// found earlier.
NumberChoice Taking(const std::vector<Token>& tokens, const AddressReading& reading,
                    const std::vector<std::size_t>& taken, std::string number, std::string unit = std::string())
{
    NumberChoice choice{tokens, reading};
    for (const std::size_t at : taken)
        choice.tokens[at].used = true;
    choice.reading.number = std::move(number);
    if (!unit.empty())
        choice.reading.unit = std::move(unit);
    return choice;
}

}  // namespace

void TakeAddressParts(std::vector<Token>& tokens, AddressReading& reading)
{
    // Must come first: it does not look at `used`, and would read again any bracketed words
    // another step had taken.
    TakeNotes(tokens, reading);
    // Before the unit, or the "#40" of "PO Box #40" would be taken as unit 40.
    TakeMail(tokens, reading);
    TakeTheUnit(tokens, reading);
    // After the unit, so that a unit's figure standing before a floor word is already spoken for.
    TakeTheFloor(tokens, reading);
    TakeTheEnd(tokens, reading);
    // Last, so that the name is made only of words no other step wanted.
    TakeTheNameLine(tokens, reading);
}

std::vector<NumberChoice> NumberChoices(const std::vector<Token>& tokens, const AddressReading& reading)
{
    // The order of the choices matters: when two readings rank the same, BestReading keeps the one
    // shown first.
    std::vector<NumberChoice> choices;
    const std::vector<std::size_t> left = Unused(tokens);
    // Two words at least, so that a number taken leaves something for the street. The forms that
    // use up two words ask for three.
    if (reading.number.empty() && left.size() >= 2) {
        const std::size_t first = left[0];
        const std::size_t second = left[1];
        const std::string_view text = tokens[first].text;
        const std::string_view next = tokens[second].text;
        // ReadNumberPair writes into this copy, which keeps `reading` unchanged for the choices
        // after it.
        AddressReading paired = reading;
        if (IsHouseNumber(text) && left.size() >= 3 && IsFraction(next))
            choices.push_back(Taking(tokens, reading, {first, second}, std::string(text) + " " + std::string(next)));
        // "7300 B Alberta St" may be number "7300 B", but a letter that is a direction is left to
        // the street. The number without the letter is offered as well, just below.
        if (IsHouseNumber(text) && left.size() >= 3 && next.size() == 1 && IsAsciiLetter(next[0]) &&
            DirectionOf(tokens[second].bare).empty())
            choices.push_back(Taking(tokens, reading, {first, second}, std::string(text) + " " + std::string(next)));
        // One line can give several choices. "207 7300 Alberta St" gives number 207 with "7300
        // Alberta St" left, then unit 207 at number 7300, then no number at all.
        if (IsHouseNumber(text))
            choices.push_back(Taking(tokens, reading, {first}, std::string(text)));
        else if (ReadNumberPair(text, paired))
            choices.push_back(Taking(tokens, reading, {first}, paired.number, paired.unit));
        // "207 - 7300 Alberta St": the unit, then the number.
        if (reading.unit.empty() && left.size() >= 3 && IsUnitText(text) && AllDigits(text.substr(0, 1)) &&
            IsHouseNumber(next))
            choices.push_back(Taking(tokens, reading, {first, second}, std::string(next), std::string(text)));
    }
    // Added whatever the line holds, so the list is never empty.
    choices.push_back({tokens, reading});
    return choices;
}

std::vector<std::size_t> WithoutTrailingUnit(const std::vector<Token>& tokens, std::vector<std::size_t> street,
                                             std::string& unit)
{
    // Needs a name, a type and a figure, so "Highway 17" with its two words is left whole. A unit
    // already found is kept, and the figure stays with the street.
    if (street.size() < 3 || !unit.empty())
        return street;
    const Token& last = tokens[street.back()];
    const Token& type = tokens[street[street.size() - 2]];
    // A highway's number is its name: "BC Highway 17".
    const char* type_form = WordMeaning(type.bare, K::type);
    // The null check must come first, since a string_view cannot be made from a null pointer;
    // WordMeaning's result is tested for null when the word is no type.
    const bool highway = type_form != nullptr && std::string_view(type_form) == "HWY";
    // For "Alberta St 104" the last word is all digits and "St" is a type other than a highway, so
    // unit becomes 104 and the positions of "Alberta St" are returned.
    if (AllDigits(last.bare) && TypesOf(type.bare) != 0 && !highway) {
        unit = std::string(last.text);
        street.pop_back();
    }
    return street;
}

}  // namespace address
