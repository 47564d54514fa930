#include "address_text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>

#include "address_reader.h"
#include "community_pick.h"
#include "cp1252.h"
#include "street_data.h"
#include "street_rules.h"
#include "strnicmp.h"

namespace address {

namespace {

using compat::FoldCp1252;

const KnownPhrase* Known(std::string_view phrase);

using cp1252::IsDigit;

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

// What a byte of the text becomes before it is read: 0 where it stays.
char CleanedByte(unsigned char byte)
{
    switch (byte) {
    case '\n':
    case '\r':
    case 0x97:  // em dash: parts as a comma does ("Alberta St—Richmond")
        return ',';
    case 0x96:  // en dash: a hyphen ("12–7300")
        return '-';
    case '"':
    case 0x93:  // curly double quotes and guillemets
    case 0x94:
    case 0xAB:
    case 0xBB: return ' ';
    case 0x91:  // curly apostrophes and the accents typed for them
    case 0x92:
    case 0xB4:
    case '`': return '\'';
    default: return IsQueryBlank(cp1252::ToCharacter(byte)) ? ' ' : 0;
    }
}

// The line ends inside the text, where a block was pasted whole: they part
// it, so they are kept out of the core's whitespace rule, which makes them
// blanks. Those at its ends are whitespace.
std::string WithLineEndsAsCommas(std::string_view text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    std::string marked(text);
    for (char& c : marked) {
        if (c == '\n' || c == '\r')
            c = ',';
    }
    return marked;
}

std::string ProblemOf(const std::string& cleaned)
{
    if (cleaned.empty())
        return "the line is empty";
    if (cleaned.size() > kLongestAddress)
        return "the line is longer than " + std::to_string(kLongestAddress) + " bytes, longer than any address";
    if (std::none_of(cleaned.begin(), cleaned.end(), IsLetter))
        return "the line has no letters, so no street name";
    return std::string();
}

}  // namespace

std::string CleanText(std::string_view text, std::string& problem)
{
    std::string cleaned = QueryWithoutStrayWhitespace(WithLineEndsAsCommas(text));
    for (char& c : cleaned) {
        const auto byte = static_cast<unsigned char>(c);
        if (const char becomes = CleanedByte(byte))
            c = becomes;
        else if (byte < 0x20 || byte == 0x7F || !cp1252::IsDefined(byte))
            problem = "the line holds bytes that are no text";
    }
    while (!cleaned.empty() && (cleaned.back() == ' ' || cleaned.back() == ','))
        cleaned.pop_back();
    if (problem.empty())
        problem = ProblemOf(cleaned);
    return cleaned;
}

namespace {

// The words of `tokens` from `at` to the end of its part, after `first`.
std::string RestOfPart(const std::vector<Token>& tokens, std::size_t at, std::string_view first)
{
    std::string rest(first);
    for (std::size_t i = at + 1; i < tokens.size() && tokens[i].part == tokens[at].part; ++i)
        (rest += ' ') += tokens[i].text;
    return rest;
}

// A community joined to the street by a dash, as web text folds an em dash
// ("Alberta St-Richmond"): the word parted at the dash, the community a part
// of its own.
void PartGluedCommunities(std::vector<Token>& tokens)
{
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string_view text = tokens[i].text;
        const std::size_t dash = text.rfind('-');
        if (dash == std::string_view::npos || dash == 0 || dash + 1 == text.size() || !IsLetter(text[dash + 1]) ||
            !(IsLetter(text[dash - 1]) || text[dash - 1] == '.') ||
            CommunitiesCalled(RestOfPart(tokens, i, text.substr(dash + 1))).empty())
            continue;
        for (std::size_t later = i + 1; later < tokens.size(); ++later)
            ++tokens[later].part;
        Token community = tokens[i];
        community.text = text.substr(dash + 1);
        community.bare = Bare(community.text);
        community.known = Known(community.bare);
        ++community.part;
        tokens[i].text = text.substr(0, dash);
        tokens[i].bare = Bare(tokens[i].text);
        tokens[i].known = Known(tokens[i].bare);
        tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(community));
        return;
    }
}

}  // namespace

std::vector<Token> CutIntoTokens(const std::string& cleaned)
{
    std::vector<Token> tokens;
    int part = 0;
    bool bracketed = false;
    std::size_t at = 0;
    const auto ends_token = [](char c) { return c == ' ' || c == ',' || c == '(' || c == ')'; };
    while (at < cleaned.size()) {
        const char c = cleaned[at];
        if (ends_token(c)) {
            if (c != ' ')
                ++part;
            if (c == '(' || c == ')')
                bracketed = c == '(';
            ++at;
            continue;
        }
        const std::size_t start = at;
        while (at < cleaned.size() && !ends_token(cleaned[at]))
            ++at;
        // A word of marks alone ("-", "/", "&") parts the others and is none
        // of the address; "#" before a unit is one of its own.
        const std::string_view token = std::string_view(cleaned).substr(start, at - start);
        const bool has_text = std::any_of(token.begin(), token.end(), [](char k) { return IsDigit(k) || IsLetter(k); });
        if (has_text || token == "#") {
            tokens.push_back({token, Bare(token), part, bracketed});
            tokens.back().known = Known(tokens.back().bare);
        }
    }
    PartGluedCommunities(tokens);
    return tokens;
}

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

// ---- The word table ----------------------------------------------------------------

constexpr std::size_t kKinds = kAddressWordKinds;

// What a phrase of the table means as a word of each kind (the first row of
// the table for it; null where it is no word of that kind), and whether it
// is the start of a longer phrase ("po" of "po box").
struct KnownPhrase {
    std::array<const char*, kKinds> means{};
    bool starts_longer = false;
};

namespace {

const std::unordered_map<std::string_view, KnownPhrase>& KnownPhrases()
{
    static const auto kPhrases = [] {
        std::unordered_map<std::string_view, KnownPhrase> phrases;
        for (const AddressWord* word = kAddressWords; word->text != nullptr; ++word) {
            const char*& meaning = phrases[word->text].means[static_cast<std::size_t>(word->kind)];
            if (meaning == nullptr)
                meaning = word->means;
            const std::string_view text = word->text;
            for (std::size_t blank = text.find(' '); blank != std::string_view::npos; blank = text.find(' ', blank + 1))
                phrases[text.substr(0, blank)].starts_longer = true;
        }
        return phrases;
    }();
    return kPhrases;
}

const KnownPhrase* Known(std::string_view phrase)
{
    const auto& phrases = KnownPhrases();
    const auto found = phrases.find(phrase);
    return found == phrases.end() ? nullptr : &found->second;
}

constexpr std::size_t kLongestPhrase = 3;

}  // namespace

const char* WordMeaning(std::string_view phrase, AddressWordKind kind)
{
    const KnownPhrase* known = Known(phrase);
    return known == nullptr ? nullptr : known->means[static_cast<std::size_t>(kind)];
}

std::size_t PhraseAt(const std::vector<Token>& tokens, std::size_t at, AddressWordKind kind)
{
    std::size_t longest = 0;
    std::string phrase;
    for (std::size_t size = 1; size <= kLongestPhrase && at + size <= tokens.size(); ++size) {
        const Token& token = tokens[at + size - 1];
        if (token.used || token.part != tokens[at].part)
            break;
        if (size > 1)
            phrase += ' ';
        phrase += token.bare;
        const KnownPhrase* known = size == 1 ? token.known : Known(phrase);
        if (known == nullptr)
            break;
        if (known->means[static_cast<std::size_t>(kind)] != nullptr)
            longest = size;
        if (!known->starts_longer)
            break;
    }
    return longest;
}

std::string DirectionOf(const std::string& word)
{
    const char* means = WordMeaning(word, AddressWordKind::direction);
    return means == nullptr ? std::string() : std::string(means);
}

namespace {

constexpr int kHighwayBit = 63;

// The bit of the type whose row is called `name`, or the highway's.
TypeBits TypeNamed(const char* name)
{
    if (std::strcmp(name, "HWY") == 0)
        return TypeBits{1} << kHighwayBit;
    int row = 0;
    for (const StreetTypeEntry* type = street_types; type->name != nullptr && row < kHighwayBit; ++type, ++row) {
        if (std::strcmp(type->name, name) == 0)
            return TypeBits{1} << row;
    }
    return 0;
}

}  // namespace

TypeBits TypesOf(const std::string& word)
{
    static const std::unordered_map<std::string, TypeBits> kForms = [] {
        std::unordered_map<std::string, TypeBits> forms;
        int row = 0;
        for (const StreetTypeEntry* type = street_types; type->name != nullptr && row < kHighwayBit; ++type, ++row) {
            const StreetTypeWords words = TypeWordsOf(*type);
            for (int i = 0; i < words.count; ++i)
                forms[Bare(words.word[i])] |= TypeBits{1} << row;
        }
        for (const AddressWord* form = kAddressWords; form->text != nullptr; ++form) {
            if (form->kind == AddressWordKind::type)
                forms[form->text] |= TypeNamed(form->means);
        }
        return forms;
    }();
    const auto found = kForms.find(word);
    return found == kForms.end() ? 0 : found->second;
}

int TypeRowOf(TypeBits types)
{
    const bool one = types != 0 && (types & (types - 1)) == 0 && (types >> kHighwayBit) == 0;
    if (!one)
        return -1;
    int row = 0;
    while ((types >> row) != 1)
        ++row;
    return row;
}

TypeBits TypesBefore(const std::string& word)
{
    const char* means = WordMeaning(word, AddressWordKind::type_before);
    return means == nullptr ? 0 : TypeNamed(means);
}

// ---- Character classes ------------------------------------------------------------

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsLetter(char c) { return cp1252::IsLetter(static_cast<unsigned char>(c)); }

bool AllDigits(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit); }

bool IsHouseNumber(std::string_view text)
{
    constexpr unsigned char kFractions[] = {0xBC, 0xBD, 0xBE};  // ¼ ½ ¾
    if (!text.empty() && (IsAsciiLetter(text.back()) || std::count(std::begin(kFractions), std::end(kFractions),
                                                                   static_cast<unsigned char>(text.back())) != 0))
        text.remove_suffix(1);
    return AllDigits(text);
}

bool IsUnitText(std::string_view text)
{
    if (text.size() == 1)
        return IsAsciiLetter(text[0]) || IsDigit(text[0]);
    return !text.empty() && text.size() <= 8 &&
           std::all_of(text.begin(), text.end(), [](char c) { return IsDigit(c) || IsAsciiLetter(c); }) &&
           std::any_of(text.begin(), text.end(), IsDigit);
}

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

}  // namespace address
