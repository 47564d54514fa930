#include "address_reader.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <tuple>
#include <unordered_map>

#include "community_pick.h"
#include "cp1252.h"
#include "street_rules.h"
#include "street_search.h"
#include "street_words.h"
#include "strnicmp.h"

namespace {

using compat::FoldCp1252;
using compat::SameTextNoCase;

// ---- Words ---------------------------------------------------------------

std::string Folded(std::string_view text)
{
    std::string folded;
    folded.reserve(text.size());
    for (const char c : text)
        folded += static_cast<char>(FoldCp1252(static_cast<unsigned char>(c)));
    return folded;
}

// Folded, without its full stops: "B.C." is "bc", "St." "st".
std::string Bare(std::string_view text)
{
    std::string bare;
    for (const char c : text) {
        if (c != '.')
            bare += static_cast<char>(FoldCp1252(static_cast<unsigned char>(c)));
    }
    return bare;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A letter of Windows-1252: ASCII, the Latin-1 letters and the code page's
// own (S, Z and Y with their marks, the ligatures, f with hook).
bool IsLetter(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    if (IsAsciiLetter(c))
        return true;
    if (byte >= 0xC0)
        return byte != 0xD7 && byte != 0xF7;
    return byte == 0x83 || byte == 0x8A || byte == 0x8C || byte == 0x8E || byte == 0x9A || byte == 0x9C ||
           byte == 0x9E || byte == 0x9F;
}

bool AllDigits(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit); }

// "1234", "1234A": a house number, or a numbered street's name ("45A").
bool IsHouseNumber(std::string_view text)
{
    if (!text.empty() && IsAsciiLetter(text.back()))
        text.remove_suffix(1);
    return AllDigits(text);
}

// The words of a street, folded, as the index's names part them
// (IsWordSeparator), with the apostrophes left out: "O'Brien" and
// "O’BRIEN" are both "obrien".
std::vector<std::string> StreetWords(std::string_view text)
{
    std::vector<std::string> words;
    std::string word;
    for (const char c : text) {
        if (IsWordSeparator(c)) {
            if (!word.empty())
                words.push_back(std::move(word));
            word.clear();
        } else if (c != '\'') {
            word += static_cast<char>(FoldCp1252(static_cast<unsigned char>(c)));
        }
    }
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

// ---- Directions and street types ------------------------------------------

// The direction a folded word names, in the index's capitals ("n", "north"
// are "N"; "sw", "southwest" "SW"); empty for none.
std::string DirectionOf(const std::string& word)
{
    static const std::unordered_map<std::string, std::string> kDirections = {
        {"n", "N"},          {"s", "S"},          {"e", "E"},          {"w", "W"},
        {"north", "N"},      {"south", "S"},      {"east", "E"},       {"west", "W"},
        {"ne", "NE"},        {"nw", "NW"},        {"se", "SE"},        {"sw", "SW"},
        {"northeast", "NE"}, {"northwest", "NW"}, {"southeast", "SE"}, {"southwest", "SW"},
    };
    const auto found = kDirections.find(word);
    return found == kDirections.end() ? std::string() : found->second;
}

// A direction's word as a name's own word: "e" is "east" ("E Hastings" may
// be EAST HASTINGS).
std::string SpelledOut(const std::string& direction)
{
    static const std::unordered_map<std::string, std::string> kWords = {
        {"N", "north"},      {"S", "south"},      {"E", "east"},       {"W", "west"},
        {"NE", "northeast"}, {"NW", "northwest"}, {"SE", "southeast"}, {"SW", "southwest"},
    };
    const auto found = kWords.find(direction);
    return found == kWords.end() ? std::string() : found->second;
}

// Street types as sets of bits: a bit per row of street_types, and one for
// the highway, which the index writes HWY. and the table does not hold.
using TypeBits = std::uint64_t;
constexpr int kHighwayBit = 63;

// The types a folded word is a form of: every row whose name or variant it
// is ("ln" is LANE and LINE), and the forms people write that the table
// does not hold, with the index's own ("ms" for MEWS).
TypeBits TypesOf(const std::string& word)
{
    static const std::unordered_map<std::string, TypeBits> kForms = [] {
        std::unordered_map<std::string, TypeBits> forms;
        int row = 0;
        for (const StreetTypeEntry* type = street_types; type->name != nullptr && row < kHighwayBit; ++type, ++row) {
            const StreetTypeWords words = TypeWordsOf(*type);
            for (int i = 0; i < words.count; ++i)
                forms[Folded(words.word[i])] |= TypeBits{1} << row;
        }
        const auto add = [&forms](const char* form, const char* type_name) {
            int at = 0;
            for (const StreetTypeEntry* type = street_types; type->name != nullptr; ++type, ++at) {
                if (std::strcmp(type->name, type_name) == 0)
                    forms[form] |= TypeBits{1} << at;
            }
        };
        add("av", "AVENUE");
        add("ms", "MEWS");
        add("trl", "TRAIL");
        add("pky", "PARK");
        forms["hwy"] |= TypeBits{1} << kHighwayBit;
        forms["highway"] |= TypeBits{1} << kHighwayBit;
        return forms;
    }();
    const auto found = kForms.find(word);
    return found == kForms.end() ? 0 : found->second;
}

// ---- The shape of a street -------------------------------------------------

// A street as the index would file it: its name words (folded, joined by one
// blank), its types and its direction. Index names and the words of an
// address are read into this one shape, so that they meet.
struct StreetShape {
    std::string key;
    TypeBits types = 0;
    std::string direction;
};

// The name words made as the index writes them: "saint" as "st", "mt" as
// "mount", "mc donald" as "mcdonald".
std::string KeyOf(const std::vector<std::string>& words, std::size_t begin, std::size_t end)
{
    std::string key;
    for (std::size_t i = begin; i < end; ++i) {
        std::string word = words[i];
        if (word == "saint")
            word = "st";
        else if (word == "mt")
            word = "mount";
        else if ((word == "mc" || word == "mac") && i + 1 < end)
            word += words[++i];
        if (!key.empty())
            key += ' ';
        key += word;
    }
    return key;
}

// Reads a direction at the end (a word, or two letters "S W" as in
// "S.W."), then the types before it, while a name word stays in front.
StreetShape ShapeOf(const std::vector<std::string>& words, std::string direction = std::string())
{
    StreetShape shape;
    std::size_t end = words.size();
    if (direction.empty() && end >= 3) {
        const std::string last = DirectionOf(words[end - 1]);
        const std::string before = DirectionOf(words[end - 2]);
        if ((before == "N" || before == "S") && (last == "E" || last == "W")) {
            direction = before + last;
            end -= 2;
        }
    }
    if (direction.empty() && end >= 2) {
        direction = DirectionOf(words[end - 1]);
        if (!direction.empty())
            --end;
    }
    shape.direction = direction;
    while (end >= 2) {
        const TypeBits types = TypesOf(words[end - 1]);
        if (types == 0)
            break;
        shape.types |= types;
        --end;
    }
    shape.key = KeyOf(words, 0, end);
    return shape;
}

// How a street the index holds fits the shape read from an address.
// How a street the index holds fits the shape read from an address, best
// first: the type and direction both, the direction only, the type only,
// neither.
int FitRank(const StreetShape& read, const StreetShape& held)
{
    const bool type_fits = read.types == 0 || (read.types & held.types) != 0;
    const bool direction_fits = read.direction.empty() || read.direction == held.direction;
    return (type_fits ? 0 : 1) + (direction_fits ? 0 : 2);
}

AddressFit FitOfRank(int rank)
{
    switch (rank) {
    case 0: return AddressFit::whole_name;
    case 1: return AddressFit::other_type;
    default: return AddressFit::other_direction;
    }
}

// ---- The parts of a line ------------------------------------------------------

// A word of the line between blanks and commas, and how many commas come
// before it.
struct Token {
    std::string_view text;
    int part = 0;
    bool used = false;  // read as something other than the street
};

// "V5H 2B1", "V5H2B1", "V5H-2B1": letter, digit, letter, digit, letter, digit.
bool IsPostalHalf(std::string_view text, bool first)
{
    if (text.size() != 3)
        return false;
    for (std::size_t i = 0; i < 3; ++i) {
        const bool want_letter = (i % 2 == 0) == first;
        if (want_letter ? !IsAsciiLetter(text[i]) : !IsDigit(text[i]))
            return false;
    }
    return true;
}

bool IsPostalCode(std::string_view text)
{
    if (text.size() == 7 && (text[3] == '-' || text[3] == ' '))
        return IsPostalHalf(text.substr(0, 3), true) && IsPostalHalf(text.substr(4), false);
    return text.size() == 6 && IsPostalHalf(text.substr(0, 3), true) && IsPostalHalf(text.substr(3), false);
}

bool IsUnitWord(const std::string& bare)
{
    static const char* const kWords[] = {"unit", "suite", "ste", "apt", "apartment", "room", "rm"};
    return std::any_of(std::begin(kWords), std::end(kWords), [&](const char* word) { return bare == word; });
}

// A unit's own text: digits and letters, as "305", "5B", "PH2".
bool IsUnitText(std::string_view text)
{
    return !text.empty() && text.size() <= 8 &&
           std::all_of(text.begin(), text.end(), [](char c) { return IsDigit(c) || IsAsciiLetter(c); }) &&
           std::any_of(text.begin(), text.end(), IsDigit);
}

// The tokens still to read, by position.
std::vector<std::size_t> Unused(const std::vector<Token>& tokens)
{
    std::vector<std::size_t> left;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (!tokens[i].used)
            left.push_back(i);
    }
    return left;
}

std::string Joined(const std::vector<Token>& tokens, const std::vector<std::size_t>& at, std::size_t begin,
                   std::size_t end)
{
    std::string text;
    for (std::size_t i = begin; i < end; ++i) {
        if (!text.empty())
            text += ' ';
        text += tokens[at[i]].text;
    }
    return text;
}

// The text made ready: the core's whitespace rule, its blanks (a no-break
// space among them) as blanks, curly apostrophes and accents as straight
// ones. A problem when it
// is no line of text.
std::string Cleaned(std::string_view text, std::string& problem)
{
    std::string cleaned = QueryWithoutStrayWhitespace(text);
    for (char& c : cleaned) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsQueryBlank(cp1252::ToCharacter(byte)))
            c = ' ';
        else if (byte == 0x91 || byte == 0x92 || byte == 0xB4 || c == '`')
            c = '\'';
        else if (byte < 0x20 || byte == 0x7F || !cp1252::IsDefined(byte))
            problem = "the line holds bytes that are no text";
    }
    while (!cleaned.empty() && cleaned.back() == ' ')
        cleaned.pop_back();
    if (!problem.empty())
        return cleaned;
    if (cleaned.empty())
        problem = "the line is empty";
    else if (cleaned.size() > kLongestAddress)
        problem = "the line is longer than " + std::to_string(kLongestAddress) + " bytes, longer than any address";
    else if (std::none_of(cleaned.begin(), cleaned.end(), IsLetter))
        problem = "the line has no letters, so no street name";
    return cleaned;
}

std::vector<Token> Tokens(const std::string& text)
{
    std::vector<Token> tokens;
    int part = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ',') {
            ++part;
            ++at;
            continue;
        }
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        const std::size_t start = at;
        while (at < text.size() && text[at] != ' ' && text[at] != ',')
            ++at;
        // A word of marks alone ("-", "/", "&") parts the others and is
        // none of the address; "#" before a unit is one of its own.
        const std::string_view token = std::string_view(text).substr(start, at - start);
        const bool has_text = std::any_of(token.begin(), token.end(), [](char c) { return IsDigit(c) || IsLetter(c); });
        if (has_text || token == "#")
            tokens.push_back({token, part});
    }
    return tokens;
}

// Takes the postal code, the country and the province from the end of the
// line, in any order.
void TakeTheEnd(std::vector<Token>& tokens, AddressReading& reading)
{
    for (bool took = true; took;) {
        took = false;
        const std::vector<std::size_t> left = Unused(tokens);
        if (left.size() < 2) {
            // A postal code alone is still one.
            if (left.size() == 1 && reading.postal_code.empty() && IsPostalCode(tokens[left[0]].text)) {
                reading.postal_code = std::string(tokens[left[0]].text);
                tokens[left[0]].used = true;
            }
            return;
        }
        const std::size_t last = left.back();
        const std::size_t before = left[left.size() - 2];
        const std::string bare = Bare(tokens[last].text);
        const std::string bare_before = Bare(tokens[before].text);
        if (reading.postal_code.empty() && IsPostalCode(tokens[last].text)) {
            reading.postal_code = std::string(tokens[last].text);
            tokens[last].used = took = true;
        } else if (reading.postal_code.empty() && IsPostalHalf(tokens[last].text, false) &&
                   IsPostalHalf(tokens[before].text, true)) {
            reading.postal_code = std::string(tokens[before].text) + " " + std::string(tokens[last].text);
            tokens[last].used = tokens[before].used = took = true;
        } else if (reading.country.empty() && bare == "canada") {
            reading.country = std::string(tokens[last].text);
            tokens[last].used = took = true;
        } else if (reading.province.empty() && bare == "bc" && bare_before != "of") {
            reading.province = std::string(tokens[last].text);
            tokens[last].used = took = true;
        } else if (reading.province.empty() && left.size() >= 3 && bare == "columbia" && bare_before == "british") {
            reading.province = std::string(tokens[before].text) + " " + std::string(tokens[last].text);
            tokens[last].used = tokens[before].used = took = true;
        }
    }
}

// Takes the unit, wherever it stands: "#305", "# 305", "Unit 5", "Suite
// 200", "Apt. 3"; "#305-1234" also gives the house number.
void TakeTheUnit(std::vector<Token>& tokens, AddressReading& reading)
{
    for (std::size_t i = 0; i < tokens.size() && reading.unit.empty(); ++i) {
        Token& token = tokens[i];
        if (token.used)
            continue;
        const bool has_next = i + 1 < tokens.size() && !tokens[i + 1].used;
        if (token.text[0] == '#') {
            std::string_view rest = token.text.substr(1);
            if (rest.empty() && has_next && IsUnitText(tokens[i + 1].text)) {
                reading.unit = std::string(tokens[i + 1].text);
                token.used = tokens[i + 1].used = true;
                continue;
            }
            const std::size_t dash = rest.find('-');
            if (dash != std::string_view::npos && IsUnitText(rest.substr(0, dash)) &&
                IsHouseNumber(rest.substr(dash + 1))) {
                reading.unit = std::string(rest.substr(0, dash));
                reading.number = std::string(rest.substr(dash + 1));
                token.used = true;
            } else if (IsUnitText(rest)) {
                reading.unit = std::string(rest);
                token.used = true;
            }
            continue;
        }
        if (has_next && IsUnitWord(Bare(token.text))) {
            std::string_view unit = tokens[i + 1].text;
            if (!unit.empty() && unit[0] == '#')
                unit.remove_prefix(1);
            if (IsUnitText(unit)) {
                reading.unit = std::string(unit);
                token.used = tokens[i + 1].used = true;
            }
        }
    }
}

// "305-1234" is unit 305 at number 1234; "1234-1236" the numbers 1234 to
// 1236: a range goes up, in numbers of as many digits.
bool ReadNumberPair(std::string_view text, AddressReading& reading)
{
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos)
        return false;
    const std::string_view first = text.substr(0, dash);
    const std::string_view second = text.substr(dash + 1);
    if (!IsUnitText(first) || !IsHouseNumber(second))
        return false;
    const bool range = AllDigits(first) && first.size() == second.size() && first < second;
    if (range) {
        reading.number = std::string(text);
    } else {
        reading.unit = std::string(first);
        reading.number = std::string(second);
    }
    return true;
}

// ---- Readings ------------------------------------------------------------------

// One way of reading the line's street and community, and what it found.
struct Candidate {
    AddressReading reading;
    int preference = 0;  // lower is nearer the words as written
};

bool Better(const Candidate& a, const Candidate& b)
{
    const auto rank = [](const Candidate& c) {
        return std::make_tuple(c.reading.records.empty(), static_cast<int>(c.reading.fit), c.preference);
    };
    return rank(a) < rank(b);
}

// ---- Crossings -------------------------------------------------------------------

// Where a line may part into two streets: at "&" or "/", or at the word
// "and" or "at" (any case). Each is the text before it and after it.
struct CrossingSplit {
    std::string_view first;
    std::string_view joiner;  // as written
    std::string_view second;
};

std::vector<CrossingSplit> CrossingSplits(std::string_view text)
{
    std::vector<CrossingSplit> splits;
    const auto starts_word = [&](std::size_t at) { return at == 0 || text[at - 1] == ' ' || text[at - 1] == ','; };
    const auto ends_word = [&](std::size_t at) { return at == text.size() || text[at] == ' ' || text[at] == ','; };
    for (std::size_t at = 0; at < text.size(); ++at) {
        std::size_t length = 0;
        if (text[at] == '&' || text[at] == '/') {
            length = 1;
        } else if (starts_word(at)) {
            for (const char* word : {"and", "at"}) {
                const std::size_t size = std::strlen(word);
                if (text.size() - at >= size && ends_word(at + size) && SameTextNoCase(text.substr(at, size), word))
                    length = size;
            }
        }
        if (length != 0)
            splits.push_back({text.substr(0, at), text.substr(at, length), text.substr(at + length)});
    }
    return splits;
}

void AddOnce(std::vector<const char*>& names, const char* name)
{
    if (std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
}

// Adds what `more` shares to `into`, each page and square once, in order.
void Merge(Meeting& into, const Meeting& more)
{
    into.pages.insert(into.pages.end(), more.pages.begin(), more.pages.end());
    std::sort(into.pages.begin(), into.pages.end());
    into.pages.erase(std::unique(into.pages.begin(), into.pages.end()), into.pages.end());
    into.squares.insert(into.squares.end(), more.squares.begin(), more.squares.end());
    std::sort(into.squares.begin(), into.squares.end());
    into.squares.erase(std::unique(into.squares.begin(), into.squares.end()), into.squares.end());
}

// The crossing of two streets read, joined by `joiner`: the records of
// each that meet one of the other's, with where.
AddressReading Crossed(AddressReading first, std::string_view joiner, AddressReading second)
{
    AddressReading crossed;
    crossed.street = first.street + " " + std::string(joiner) + " " + second.street;
    crossed.unit = first.unit;
    crossed.number = first.number;
    crossed.community = second.community;
    crossed.communities = second.communities;
    crossed.province = second.province;
    crossed.country = second.country;
    crossed.postal_code = second.postal_code;
    crossed.fit = std::max(first.fit, second.fit);
    for (const AddressReading* side : {&first, &second}) {
        for (const char* name : side->names)
            AddOnce(crossed.names, name);
    }
    // Each record's place read once; the streets have a few records each.
    std::vector<AtlasPlace> second_places;
    second_places.reserve(second.records.size());
    for (const StreetRecord* record : second.records)
        second_places.push_back(PlaceOf(*record));
    std::map<const StreetRecord*, Meeting> met;  // in index order
    for (const StreetRecord* a : first.records) {
        const AtlasPlace place = PlaceOf(*a);
        for (std::size_t j = 0; j < second.records.size(); ++j) {
            const StreetRecord* b = second.records[j];
            if (a == b)
                continue;
            const Meeting meeting = WhereTheyMeet(place, second_places[j]);
            if (!meeting.Met())
                continue;
            Merge(met[a], meeting);
            Merge(met[b], meeting);
        }
    }
    for (auto& [record, where] : met) {
        crossed.records.push_back(record);
        crossed.where.push_back(std::move(where));
    }
    crossed.crossing.push_back(std::move(first));
    crossed.crossing.push_back(std::move(second));
    return crossed;
}

}  // namespace

// ---- The index, filed by shape ---------------------------------------------------

struct AddressReader::Index {
    struct Name {
        const char* text;
        StreetShape shape;
        std::vector<const StreetRecord*> records;  // in index order
    };
    std::vector<Name> names;  // in the order of their first records
    // Keys and the names that have them, sorted by key; a name that starts
    // with "THE " is also filed without it, apart.
    std::vector<std::pair<std::string, std::size_t>> by_key;
    std::vector<std::pair<std::string, std::size_t>> by_key_without_article;

    explicit Index(const StreetRecord* index)
    {
        std::unordered_map<std::string_view, std::size_t> seen;
        for (const StreetRecord* record = index; record->name != nullptr; ++record) {
            const auto [at, added] = seen.emplace(record->name, names.size());
            if (added)
                names.push_back({record->name, ShapeOf(StreetWords(record->name)), {}});
            names[at->second].records.push_back(record);
        }
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string& key = names[i].shape.key;
            by_key.emplace_back(key, i);
            if (key.compare(0, 4, "the ") == 0)
                by_key_without_article.emplace_back(key.substr(4), i);
        }
        std::sort(by_key.begin(), by_key.end());
        std::sort(by_key_without_article.begin(), by_key_without_article.end());
    }

    // The names whose key is `key` (or, with `start`, starts with it).
    static std::vector<std::size_t> Filed(const std::vector<std::pair<std::string, std::size_t>>& filed,
                                          const std::string& key, bool start)
    {
        std::vector<std::size_t> found;
        auto at = std::lower_bound(filed.begin(), filed.end(), key,
                                   [](const auto& entry, const std::string& k) { return entry.first < k; });
        for (; at != filed.end(); ++at) {
            const bool fits = start ? at->first.compare(0, key.size(), key) == 0 : at->first == key;
            if (!fits)
                break;
            found.push_back(at->second);
        }
        return found;
    }

    // The names that fit `shape` best, and how they fit.
    std::vector<std::size_t> Find(const StreetShape& shape, AddressFit& fit) const
    {
        fit = AddressFit::none;
        if (shape.key.empty())
            return {};
        std::vector<std::size_t> candidates = Filed(by_key, shape.key, false);
        if (candidates.empty())
            candidates = Filed(by_key_without_article, shape.key, false);
        bool start = false;
        // A start of a name only when no whole name fits, and of a few
        // letters at least.
        constexpr std::size_t kShortestStart = 3;
        if (candidates.empty() && shape.key.size() >= kShortestStart) {
            candidates = Filed(by_key, shape.key, true);
            start = true;
        }
        int best_rank = 4;
        for (const std::size_t name : candidates)
            best_rank = std::min(best_rank, FitRank(shape, names[name].shape));
        std::vector<std::size_t> best;
        for (const std::size_t name : candidates) {
            if (FitRank(shape, names[name].shape) == best_rank)
                best.push_back(name);
        }
        if (!best.empty())
            fit = start ? AddressFit::name_start : FitOfRank(best_rank);
        std::sort(best.begin(), best.end());
        return best;
    }
};

AddressReader::AddressReader(const StreetRecord* index) : index_(std::make_unique<Index>(index)) {}

AddressReader::~AddressReader() = default;

AddressReading AddressReader::Read(std::string_view text) const
{
    AddressReading whole = ReadStreet(text);
    // A name of the index wins: "Rhum & Eigg Dr" is RHUM & EIGG DR.
    const bool whole_name_fits = !whole.names.empty() && whole.fit != AddressFit::name_start;
    if (whole_name_fits)
        return whole;
    std::string problem;
    const std::string cleaned = Cleaned(text, problem);
    if (!problem.empty())
        return whole;
    AddressReading crossing = ReadCrossing(cleaned);
    return crossing.Read() ? crossing : whole;
}

AddressReading AddressReader::Read(const FoldedText& text) const
{
    AddressReading reading = Read(text.text);
    reading.foreign_words = text.foreign_words;
    return reading;
}

AddressReading AddressReader::ReadCrossing(const std::string& cleaned) const
{
    AddressReading best;
    best.problem = "the line names no two streets";
    // Where the line parts in several ways, the one whose streets meet wins,
    // then the one whose streets both lie in the named community, then the
    // one whose streets fit best, then the first.
    std::tuple<bool, int, AddressFit> best_rank{true, 2, AddressFit::none};
    for (const CrossingSplit& split : CrossingSplits(cleaned)) {
        AddressReading second = ReadStreet(split.second);
        if (second.names.empty())
            continue;
        // The community, said once at the end, is both streets'.
        std::string first_text(split.first);
        if (!second.communities.empty() && first_text.find(',') == std::string::npos)
            first_text += ", " + second.community;
        AddressReading first = ReadStreet(first_text);
        if (first.names.empty())
            continue;
        const int elsewhere = (first.FindsStreets() ? 0 : 1) + (second.FindsStreets() ? 0 : 1);
        AddressReading crossed = Crossed(std::move(first), split.joiner, std::move(second));
        const std::tuple<bool, int, AddressFit> rank{crossed.records.empty(), elsewhere, crossed.fit};
        if (rank < best_rank) {
            best_rank = rank;
            best = std::move(crossed);
        }
    }
    return best;
}

AddressReading AddressReader::ReadStreet(std::string_view text) const
{
    AddressReading base;
    const std::string cleaned = Cleaned(text, base.problem);
    if (!base.problem.empty())
        return base;

    std::vector<Token> tokens = Tokens(cleaned);
    TakeTheUnit(tokens, base);
    TakeTheEnd(tokens, base);

    // The house number: the first word left, if it is one; a number there
    // may also be a street's name ("88 Ave"), so both are tried.
    struct NumberChoice {
        std::vector<Token> tokens;
        AddressReading reading;
    };
    std::vector<NumberChoice> number_choices;
    {
        const std::vector<std::size_t> left = Unused(tokens);
        if (base.number.empty() && left.size() >= 2) {
            const std::size_t first = left.front();
            NumberChoice taken{tokens, base};
            if (IsHouseNumber(tokens[first].text)) {
                taken.reading.number = std::string(tokens[first].text);
                taken.tokens[first].used = true;
                number_choices.push_back(taken);
            } else if (ReadNumberPair(tokens[first].text, taken.reading)) {
                taken.tokens[first].used = true;
                number_choices.push_back(taken);
            }
        }
        number_choices.push_back({tokens, base});
    }

    Candidate best;
    bool have_best = false;
    int preference = 0;
    const auto consider = [&](AddressReading&& reading) {
        Candidate candidate{std::move(reading), preference++};
        if (!have_best || Better(candidate, best)) {
            best = std::move(candidate);
            have_best = true;
        }
    };

    for (const NumberChoice& choice : number_choices) {
        const std::vector<std::size_t> left = Unused(choice.tokens);
        if (left.empty())
            continue;
        // The community: the last part after a comma, when it names one; or
        // else the last words, when they name one and leave a street before
        // them; or none.
        struct CommunityChoice {
            std::size_t street_words;  // how many of `left` are the street's
            std::vector<const CommunityEntry*> rows;
        };
        std::vector<CommunityChoice> community_choices;
        const int last_part = choice.tokens[left.back()].part;
        std::size_t in_last_part = 0;
        while (in_last_part < left.size() && choice.tokens[left[left.size() - 1 - in_last_part]].part == last_part)
            ++in_last_part;
        constexpr std::size_t kMostCommunityWords = 4;
        bool after_comma = false;
        if (in_last_part < left.size() && in_last_part <= kMostCommunityWords) {
            const std::size_t street_words = left.size() - in_last_part;
            auto rows = CommunitiesCalled(Joined(choice.tokens, left, street_words, left.size()));
            if (!rows.empty()) {
                community_choices.push_back({street_words, std::move(rows)});
                after_comma = true;
            }
        }
        if (!after_comma) {
            for (std::size_t words = std::min(kMostCommunityWords, left.size() - 1); words >= 1; --words) {
                const std::size_t street_words = left.size() - words;
                auto rows = CommunitiesCalled(Joined(choice.tokens, left, street_words, left.size()));
                if (!rows.empty())
                    community_choices.push_back({street_words, std::move(rows)});
            }
            community_choices.push_back({left.size(), {}});
        }

        for (const CommunityChoice& community : community_choices) {
            AddressReading reading = choice.reading;
            reading.communities = community.rows;
            if (!community.rows.empty())
                reading.community = Joined(choice.tokens, left, community.street_words, left.size());
            reading.street = Joined(choice.tokens, left, 0, community.street_words);
            const std::vector<std::string> words = StreetWords(reading.street);
            if (words.empty())
                continue;

            // The street's words as written, then with a direction word in
            // front read as the direction, then as the name's own word
            // spelled out ("E Hastings" as EAST HASTINGS).
            std::vector<StreetShape> shapes{ShapeOf(words)};
            const std::string leading = DirectionOf(words.front());
            if (!leading.empty() && words.size() >= 2) {
                const std::vector<std::string> rest(words.begin() + 1, words.end());
                if (shapes.front().direction.empty())
                    shapes.push_back(ShapeOf(rest, leading));
                std::vector<std::string> spelled = words;
                spelled.front() = SpelledOut(leading);
                if (spelled.front() != words.front())
                    shapes.push_back(ShapeOf(spelled));
            }
            // Last, the words as one: "Kings Way" may be KINGSWAY.
            if (words.size() >= 2) {
                std::string joined;
                for (const std::string& word : words)
                    joined += word;
                shapes.push_back(ShapeOf({joined}));
            }
            for (const StreetShape& shape : shapes) {
                AddressReading found = reading;
                found.direction = shape.direction;
                const std::vector<std::size_t> names = index_->Find(shape, found.fit);
                const auto in_named = [&](const StreetRecord* record) {
                    return found.communities.empty() ||
                           std::any_of(
                               found.communities.begin(), found.communities.end(),
                               [&](const CommunityEntry* row) { return InCommunity(record->community, row->code); });
                };
                // The names with a record in the named communities; when
                // none has one, every name, and where they are instead.
                for (const std::size_t name : names) {
                    const auto& records = index_->names[name].records;
                    const std::size_t before = found.records.size();
                    std::copy_if(records.begin(), records.end(), std::back_inserter(found.records), in_named);
                    if (found.records.size() != before)
                        found.names.push_back(index_->names[name].text);
                }
                std::sort(found.records.begin(), found.records.end());
                if (found.records.empty()) {
                    std::vector<const StreetRecord*> all;
                    for (const std::size_t name : names) {
                        found.names.push_back(index_->names[name].text);
                        const auto& records = index_->names[name].records;
                        all.insert(all.end(), records.begin(), records.end());
                    }
                    std::sort(all.begin(), all.end());
                    for (const StreetRecord* record : all) {
                        if (std::none_of(found.elsewhere.begin(), found.elsewhere.end(),
                                         [&](const char* code) { return std::strcmp(code, record->community) == 0; }))
                            found.elsewhere.push_back(record->community);
                    }
                }
                consider(std::move(found));
            }
        }
    }
    if (!have_best) {
        base.problem = "the line has no street name";
        return base;
    }
    // A line that is only a community's name names no street, unless a
    // street has that whole name.
    const std::vector<std::size_t> left = Unused(tokens);
    if (best.reading.fit != AddressFit::whole_name && !left.empty() &&
        !CommunitiesCalled(Joined(tokens, left, 0, left.size())).empty()) {
        base.problem = "the line names a community but no street";
        return base;
    }
    return std::move(best.reading);
}

// ---- In words --------------------------------------------------------------------

const Meeting* AddressReading::WhereMet(const StreetRecord& record) const
{
    if (!IsCrossing())
        return nullptr;
    const auto at = std::lower_bound(records.begin(), records.end(), &record);
    if (at == records.end() || *at != &record)
        return nullptr;
    return &where[static_cast<std::size_t>(at - records.begin())];
}

namespace {

constexpr std::size_t kMostNamesNamed = 3;
constexpr std::size_t kMostPlacesNamed = 4;

// " in Burnaby", for the communities a line names; empty when it names none.
std::string InPlaces(const AddressReading& reading)
{
    std::vector<std::string> places;
    for (const CommunityEntry* row : reading.communities)
        places.emplace_back(row->name);
    return places.empty() ? std::string() : " in " + JoinWords(places, " or ");
}

// "; the unit and the number left out", for the parts of an address read
// and left out; empty when there are none.
std::string LeftOut(const AddressReading& reading)
{
    const std::vector<std::string> left_out = LeftOutParts(reading);
    return left_out.empty() ? std::string() : "; " + JoinWords(left_out, " and ") + " left out";
}

std::string NamesOf(const AddressReading& reading)
{
    return JoinWords(std::vector<std::string>(reading.names.begin(), reading.names.end()), " or ", kMostNamesNamed);
}

// "KINGSWAY (page 48)": a street of a crossing and the pages of its records.
std::string WithItsPages(const AddressReading& street)
{
    std::vector<AtlasPage> pages;
    for (const StreetRecord* record : street.records) {
        const std::vector<AtlasPage> read = ReadPages(record->page).pages;
        pages.insert(pages.end(), read.begin(), read.end());
    }
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    if (street.records.empty()) {
        std::vector<std::string> elsewhere;
        for (const char* code : street.elsewhere)
            elsewhere.emplace_back(CommunityDisplayName(code));
        return NamesOf(street) + " (only in " + JoinWords(elsewhere, " and ", kMostPlacesNamed) + ")";
    }
    if (pages.empty())
        return NamesOf(street) + " (on no page)";
    return NamesOf(street) + (pages.size() == 1 ? " (page " : " (pages ") + PageList(pages) + ")";
}

std::string DescribeCrossing(const AddressReading& reading)
{
    const AddressReading& first = reading.crossing.front();
    const AddressReading& second = reading.crossing.back();
    std::string text;
    if (reading.FindsStreets())
        text = "where " + NamesOf(first) + " meets " + NamesOf(second) + InPlaces(reading);
    else
        text = WithItsPages(first) + " and " + WithItsPages(second) + InPlaces(reading) + ", which never meet";
    return text + LeftOut(reading);
}

}  // namespace

std::vector<std::string> LeftOutParts(const AddressReading& reading)
{
    std::vector<std::string> left_out;
    if (!reading.unit.empty())
        left_out.emplace_back("the unit");
    if (!reading.number.empty())
        left_out.emplace_back("the number");
    if (!reading.province.empty())
        left_out.emplace_back("the province");
    if (!reading.country.empty())
        left_out.emplace_back("the country");
    if (!reading.postal_code.empty())
        left_out.emplace_back("the postal code");
    return left_out;
}

std::string DescribeMeeting(const Meeting& meeting)
{
    return (meeting.pages.size() == 1 ? "page " : "pages ") + PageList(meeting.pages) + ", " +
           SquareList(meeting.squares);
}

std::string DescribeReading(const AddressReading& reading)
{
    if (!reading.Read())
        return reading.problem;
    if (reading.IsCrossing())
        return DescribeCrossing(reading);
    std::string text;
    if (reading.names.empty())
        text = "no street named " + reading.street;
    else
        text = NamesOf(reading);
    if (!reading.communities.empty()) {
        if (!reading.names.empty() && reading.records.empty()) {
            std::vector<std::string> places;
            for (const CommunityEntry* row : reading.communities)
                places.emplace_back(row->name);
            std::vector<std::string> elsewhere;
            for (const char* code : reading.elsewhere)
                elsewhere.emplace_back(CommunityDisplayName(code));
            text += ", not in " + JoinWords(places, " or ");
            if (!elsewhere.empty()) {
                text += " but in " + JoinWords(elsewhere, " and ", kMostPlacesNamed);
            }
        } else {
            text += InPlaces(reading);
        }
    }
    switch (reading.fit) {
    case AddressFit::whole_name:
    case AddressFit::none: break;
    case AddressFit::other_type: text += "; not of the type written"; break;
    case AddressFit::other_direction:
        text +=
            reading.direction.empty() ? "; with another direction" : "; not with the direction " + reading.direction;
        break;
    case AddressFit::name_start: text += "; names that start with " + reading.street; break;
    }
    return text + LeftOut(reading);
}
