/*
 * Street words and the index's names go through the same reduction to a key, a set of types and a
 * direction, so that the two can be compared. StreetWords folds and splits the text, ShapeOf takes
 * direction and types off the end, and KeyOf writes what is left. ShapesOf adds other readings of
 * the same words behind the one as written. StreetFiling reduces the index once, when it is built,
 * and Find then looks a shape up in its sorted keys and keeps the names that rank best.
 */
#include "address_streets.h"

#include <algorithm>
#include <unordered_map>

#include "cp1252.h"
#include "street_rules.h"
#include "street_words.h"
#include "strnicmp.h"

namespace address {

namespace {

using compat::FoldCp1252;
using K = AddressWordKind;

// The index's form of a name word: "saint" is "st", "mt" "mount".
std::string IndexFormOf(const std::string& word)
{
    const char* form = WordMeaning(word, K::name_form);
    return form == nullptr ? word : std::string(form);
}

// The name words made as the index writes them, parted by one blank.
std::string KeyOf(const std::vector<std::string>& words, std::size_t end)
{
    std::string key;
    for (std::size_t i = 0; i < end; ++i) {
        std::string word = IndexFormOf(words[i]);
        // The prefix is tested in its index form and takes the next word as it stands, so "mc" and
        // "donald" give "mcdonald" and the loop passes over "donald". A prefix that is the last
        // name word stays a word of its own.
        if (IsWordOf(word, K::joined_prefix) && i + 1 < end)
            word += words[++i];
        if (!key.empty())
            key += ' ';
        key += word;
    }
    return key;
}

// A direction written as two letters at the end: "S W", "nord est".
std::string PairedDirection(const std::string& first, const std::string& second)
{
    const std::string before = DirectionOf(first);
    const std::string last = DirectionOf(second);
    // Only north or south followed by east or west makes a pair; "E N" or "N N" gives an empty
    // string, and the callers go on to try a single direction.
    const bool paired = (before == "N" || before == "S") && (last == "E" || last == "W");
    return paired ? before + last : std::string();
}

std::vector<std::string> Rest(const std::vector<std::string>& words, std::size_t from)
{
    return std::vector<std::string>(words.begin() + static_cast<std::ptrdiff_t>(from), words.end());
}

// "88th" as 88, "Second" as 2nd: the words of numbered streets as the index
// writes them; empty when no word changes.
std::vector<std::string> WithOrdinalsAsFigures(std::vector<std::string> words, bool keep_suffix)
{
    bool changed = false;
    for (std::string& word : words) {
        const char* figures = WordMeaning(word, K::ordinal);
        // Digits are counted before the word is replaced, so "second" counts none and stays "2nd"
        // even when suffixes are dropped.
        std::size_t digits = 0;
        while (digits < word.size() && cp1252::IsDigit(word[digits]))
            ++digits;
        if (figures != nullptr) {
            word = figures;
            changed = true;
        }
        // Exactly two characters must follow the digits: "88th" is cut to "88", while "88a" and a
        // plain "88" stay as they are.
        if (!keep_suffix && digits > 0 && digits < word.size() && digits + 2 == word.size()) {
            word.resize(digits);
            changed = true;
        }
    }
    return changed ? words : std::vector<std::string>();
}

// Adds a reading unless its key is empty or an equal one is there already. The earlier one keeps
// its place, so the order of the calls is the order of preference.
void AddShape(std::vector<StreetShape>& shapes, StreetShape shape)
{
    if (shape.key.empty())
        return;
    const bool known = std::any_of(shapes.begin(), shapes.end(), [&](const StreetShape& other) {
        return other.key == shape.key && other.types == shape.types && other.direction == shape.direction;
    });
    if (!known)
        shapes.push_back(std::move(shape));
}

// A direction in front: read as the direction ("E Hastings St" is HASTINGS
// ST. E), and as the name's own word spelled out (EAST HASTINGS ST.).
void AddLeadingDirection(std::vector<StreetShape>& shapes, const std::vector<std::string>& words)
{
    if (words.size() < 2)
        return;
    // Three words are asked for so that a name word is left once the pair is taken off.
    const std::string pair = words.size() >= 3 ? PairedDirection(words[0], words[1]) : std::string();
    if (!pair.empty())
        AddShape(shapes, ShapeOf(Rest(words, 2), pair));
    const std::string leading = DirectionOf(words.front());
    if (leading.empty())
        return;
    // The front shape is the reading as written. If that found a direction at the end, the leading
    // word is not read as a second one.
    if (shapes.front().direction.empty())
        AddShape(shapes, ShapeOf(Rest(words, 1), leading));
    std::vector<std::string> spelled = words;
    spelled.front() = DirectionSpelledOut(leading);
    // A word already spelled out would only give the reading as written again.
    if (spelled.front() != words.front())
        AddShape(shapes, ShapeOf(spelled));
}

// A type written before the name: "rue Alberta", "avenue Cloudholme Ouest".
void AddTypeBefore(std::vector<StreetShape>& shapes, const std::vector<std::string>& words)
{
    const TypeBits before = words.size() >= 2 ? TypesBefore(words.front()) : 0;
    if (before == 0)
        return;
    StreetShape shape = ShapeOf(Rest(words, 1));
    // Types found at the end are kept beside the one in front, and FitRank is content if any of
    // them matches.
    shape.types |= before;
    AddShape(shapes, std::move(shape));
}

// "#3 Road", "3 Rd": the numbered roads the index writes NO. 3 RD.
void AddNumberedRoad(std::vector<StreetShape>& shapes, const std::vector<std::string>& words)
{
    if (words.size() < 2 || TypesOf(words[1]) == 0)
        return;
    std::string number = words.front();
    if (!number.empty() && number.front() == '#')
        number.erase(0, 1);
    // A lone "#" is empty by now, and AllDigits refuses an empty text.
    if (AllDigits(number)) {
        std::vector<std::string> numbered = words;
        numbered.front() = number;
        // "#3 Road" becomes "no", "3", "road"; ShapeOf then takes the type off the end and leaves
        // the key "no 3".
        numbered.insert(numbered.begin(), "no");
        AddShape(shapes, ShapeOf(numbered));
    }
}

// "BC Highway 17": the province said before a highway.
void AddWithoutLeadingProvince(std::vector<StreetShape>& shapes, const std::vector<std::string>& words)
{
    // With three words, one still follows the type once the province is gone. In "Highway 17" the
    // type is not at the end, so ShapeOf leaves it in the key and sets no type bit for it.
    if (words.size() >= 3 && IsWordOf(words.front(), K::province) && TypesOf(words[1]) != 0)
        AddShape(shapes, ShapeOf(Rest(words, 1)));
}

}  // namespace

std::vector<std::string> StreetWords(std::string_view text)
{
    std::vector<std::string> words;
    std::string word;
    for (const char c : text) {
        if (IsWordSeparator(c)) {
            // Separators in a row, or at the start, add no empty words.
            if (!word.empty())
                words.push_back(std::move(word));
            // A moved-from string has no promised content, so it is cleared before the next word
            // is gathered.
            word.clear();
        } else if (c != '\'') {
            word += static_cast<char>(FoldCp1252(static_cast<unsigned char>(c)));
        }
    }
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

StreetShape ShapeOf(const std::vector<std::string>& words, std::string direction)
{
    StreetShape shape;
    std::size_t end = words.size();
    // The pair is tried before the single word; otherwise "S W" would give only "W" and leave "s"
    // among the name words. A direction handed in by the caller skips both steps.
    if (direction.empty() && end >= 3) {
        direction = PairedDirection(words[end - 2], words[end - 1]);
        if (!direction.empty())
            end -= 2;
    }
    if (direction.empty() && end >= 2) {
        direction = DirectionOf(words[end - 1]);
        if (!direction.empty())
            --end;
    }
    shape.direction = direction;
    // Several type words may be taken, their bits gathered in one set. The first word is never
    // taken, so a street whose only word is a type or a direction keeps it as its name.
    while (end >= 2) {
        const TypeBits types = TypesOf(words[end - 1]);
        if (types == 0)
            break;
        shape.types |= types;
        --end;
    }
    shape.key = KeyOf(words, end);
    return shape;
}

std::vector<StreetShape> ShapesOf(const std::vector<std::string>& words)
{
    // The reading as written goes in without AddShape, even with an empty key, because
    // AddLeadingDirection relies on shapes.front() being there and being this one.
    std::vector<StreetShape> shapes{ShapeOf(words)};
    AddLeadingDirection(shapes, words);
    AddTypeBefore(shapes, words);
    // The first pass changes only spelled ordinals, the second also cuts suffixes, so "88th" is
    // tried as written before "88". What both passes yield alike is dropped by AddShape.
    for (const bool keep_suffix : {true, false}) {
        const std::vector<std::string> numbered = WithOrdinalsAsFigures(words, keep_suffix);
        if (!numbered.empty()) {
            AddShape(shapes, ShapeOf(numbered));
            AddTypeBefore(shapes, numbered);
        }
    }
    AddNumberedRoad(shapes, words);
    AddWithoutLeadingProvince(shapes, words);
    // Last, the words as one: "Kings Way" may be KINGSWAY.
    if (words.size() >= 2) {
        std::string joined;
        for (const std::string& word : words)
            joined += word;
        // A single word has nothing taken off its end, so "kings" and "way" are looked up as
        // "kingsway" even if "way" is a type.
        AddShape(shapes, ShapeOf({joined}));
    }
    return shapes;
}

// ---- The index filed by shape ------------------------------------------------------

StreetFiling::StreetFiling(const StreetRecord* index)
{
    // The views, like the text and record pointers kept in names_, point into the index, which
    // must outlive this object and end with a record whose name is null.
    std::unordered_map<std::string_view, std::size_t> seen;
    for (const StreetRecord* record = index; record->name != nullptr; ++record) {
        // The position is that of the name about to be added. For a name seen before, emplace
        // changes nothing and `at` leads to its first entry, so records of one name need not be
        // neighbours.
        const auto [at, added] = seen.emplace(record->name, names_.size());
        if (added)
            names_.push_back({record->name, ShapeOf(StreetWords(record->name)), {}});
        names_[at->second].records.push_back(record);
    }
    for (std::size_t i = 0; i < names_.size(); ++i) {
        by_key_.emplace_back(names_[i].shape.key, i);
        const char* after_article = AfterLeadingArticle(names_[i].text);
        if (after_article != nullptr)
            by_key_without_article_.emplace_back(ShapeOf(StreetWords(after_article)).key, i);
    }
    // FiledUnder searches by halves and needs this order; equal keys fall in order of position.
    std::sort(by_key_.begin(), by_key_.end());
    std::sort(by_key_without_article_.begin(), by_key_without_article_.end());
}

std::vector<std::size_t> StreetFiling::FiledUnder(const Filed& filed, const std::string& key, bool start)
{
    std::vector<std::size_t> found;
    // Keys that equal or start with `key` lie side by side from this point on, so the first that
    // does not fit ends the search: for "king", "king" and "kingsway" are found and "knight" stops
    // it.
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

namespace {

// How a street the index holds fits the shape read from an address, best
// first: the type and direction both, the direction only, the type only,
// neither.
int FitRank(const StreetShape& read, const StreetShape& held)
{
    // What the address leaves out fits anything, but a type it gives does not fit a name held
    // without one. One shared bit is enough, as when "ln" stands for two types.
    const bool type_fits = read.types == 0 || (read.types & held.types) != 0;
    const bool direction_fits = read.direction.empty() || read.direction == held.direction;
    // A wrong direction weighs more than a wrong type: 0 is both right, 1 the type wrong, 2 the
    // direction wrong, 3 both.
    return (type_fits ? 0 : 1) + (direction_fits ? 0 : 2);
}

AddressFit FitOfRank(int rank)
{
    switch (rank) {
    case 0: return AddressFit::whole_name;
    case 1: return AddressFit::other_type;
    // Ranks 2 and 3 are told alike: once the direction is wrong, the type no longer matters.
    default: return AddressFit::other_direction;
    }
}

}  // namespace

std::vector<std::size_t> StreetFiling::Find(const StreetShape& shape, AddressFit& fit) const
{
    // Set before any return, so a search that finds nothing reports none.
    fit = AddressFit::none;
    if (shape.key.empty())
        return {};
    std::vector<std::size_t> candidates = FiledUnder(by_key_, shape.key, false);
    if (candidates.empty())
        candidates = FiledUnder(by_key_without_article_, shape.key, false);
    bool start = false;
    // A start of a name only when no whole name fits, and of a few letters
    // at least.
    constexpr std::size_t kShortestStart = 3;
    if (candidates.empty() && shape.key.size() >= kShortestStart) {
        candidates = FiledUnder(by_key_, shape.key, true);
        start = true;
    }
    // One above the worst rank, so any candidate lowers it.
    int best_rank = 4;
    for (const std::size_t name : candidates)
        best_rank = std::min(best_rank, FitRank(shape, names_[name].shape));
    std::vector<std::size_t> best;
    for (const std::size_t name : candidates) {
        // Ties are all kept: "Hastings St" without a direction fits both HASTINGS ST. and HASTINGS
        // ST. E at rank 0.
        if (FitRank(shape, names_[name].shape) == best_rank)
            best.push_back(name);
    }
    if (!best.empty())
        fit = start ? AddressFit::name_start : FitOfRank(best_rank);
    // Names found by their start come in key order; sorting the positions puts them back in index
    // order.
    std::sort(best.begin(), best.end());
    return best;
}

}  // namespace address
