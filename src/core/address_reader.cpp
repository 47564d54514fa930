// How a line is read, step by step, each step a function of its own:
//  1. CleanText (address_text): the text made plain: dashes, quotes, blanks
//     and line ends.
//  2. CutIntoTokens (address_text): its words, with the parts that commas,
//     line ends and brackets make.
//  3. TakeAddressParts (address_parts): the words the word table labels
//     taken out: notes, mail, the unit, the floor, the postal code, the
//     country, the province, a region and a name line.
//  4. ReadingsOf: every way of reading what is left: the house number
//     (NumberChoices), the community (CommunityChoices) and the street's
//     shapes (ShapesOf), each looked up in the index (StreetFiling::Find).
//  5. Better: the one rule that ranks readings; the best wins.
//  6. OfferNearest: when the best finds no street, the nearest names.
// A line that no whole name fits is read as a crossing too (ReadCrossing):
// the same steps for each of its streets.
#include "address_reader.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <tuple>

#include "address_parts.h"
#include "address_streets.h"
#include "address_text.h"
#include "community_pick.h"
#include "no_match.h"
#include "street_rules.h"
#include "street_search.h"
#include "strnicmp.h"

using namespace address;

namespace {

using compat::FoldCp1252;

// ---- Communities ------------------------------------------------------------------

// The one community `text` nearly names: its name with a letter or two
// wrong ("Richmnd", "Burnby"); none when it is short, or as near to two.
const CommunityEntry* MisspeltCommunity(const std::string& text)
{
    constexpr std::size_t kShortest = 5;
    constexpr int kMostEdits = 2;
    if (text.size() < kShortest)
        return nullptr;
    QueryDistance to_text(text);
    const int bound = std::min(kMostEdits, LikelyTypoBound(text.size()));
    const CommunityEntry* nearest = nullptr;
    int best = bound + 1;
    bool tied = false;
    for (const CommunityEntry* row = communities; row->name != nullptr; ++row) {
        const int distance = to_text.ToWhole(row->name, bound);
        if (distance < best) {
            best = distance;
            nearest = row;
            tied = false;
        } else if (distance == best && distance <= bound) {
            tied = true;
        }
    }
    return tied ? nullptr : nearest;
}

// One way of reading the community: the last `left` words from
// `street_words` on, and the rows they name.
struct CommunityChoice {
    std::size_t street_words;  // how many of `left` are the street's
    std::vector<const CommunityEntry*> rows;
    bool misspelt = false;
};

// The communities words name, each text looked up once a line: the ways of
// reading the house number leave the same words at the end.
class CommunityNames {
public:
    const std::vector<const CommunityEntry*>& Called(const std::string& words)
    {
        for (const auto& [text, rows] : called_) {
            if (text == words)
                return rows;
        }
        called_.emplace_back(words, CommunitiesCalled(words));
        return called_.back().second;
    }
    const CommunityEntry* Misspelt(const std::string& words)
    {
        for (const auto& [text, row] : misspelt_) {
            if (text == words)
                return row;
        }
        misspelt_.emplace_back(words, MisspeltCommunity(words));
        return misspelt_.back().second;
    }

private:
    std::vector<std::pair<std::string, std::vector<const CommunityEntry*>>> called_;
    std::vector<std::pair<std::string, const CommunityEntry*>> misspelt_;
};

// The community: the last part after a comma, when it names one (or nearly
// does); or else the last words, when they name one and leave a street
// before them; or none.
std::vector<CommunityChoice> CommunityChoices(const std::vector<Token>& tokens, const std::vector<std::size_t>& left,
                                              CommunityNames& names)
{
    constexpr std::size_t kMostCommunityWords = 4;
    std::vector<CommunityChoice> choices;
    const auto words_from = [&](std::size_t street_words) { return Joined(tokens, left, street_words, left.size()); };
    const int last_part = tokens[left.back()].part;
    std::size_t in_last_part = 0;
    while (in_last_part < left.size() && tokens[left[left.size() - 1 - in_last_part]].part == last_part)
        ++in_last_part;
    if (in_last_part < left.size() && in_last_part <= kMostCommunityWords) {
        const std::size_t street_words = left.size() - in_last_part;
        const auto& rows = names.Called(words_from(street_words));
        if (!rows.empty())
            return {{street_words, rows}};
        if (const CommunityEntry* row = names.Misspelt(words_from(street_words)))
            choices.push_back({street_words, {row}, true});
    }
    for (std::size_t words = std::min(kMostCommunityWords, left.size() - 1); words >= 1; --words) {
        const auto& rows = names.Called(words_from(left.size() - words));
        if (!rows.empty())
            choices.push_back({left.size() - words, rows});
    }
    if (left.size() >= 2 && choices.empty()) {
        if (const CommunityEntry* row = names.Misspelt(words_from(left.size() - 1)))
            choices.push_back({left.size() - 1, {row}, true});
    }
    choices.push_back({left.size(), {}});
    return choices;
}

// ---- Ranking ------------------------------------------------------------------------

// The one rule that ranks the ways of reading a line, best first: a reading
// that finds streets in the named communities; then, for a crossing, the
// fewer streets found only elsewhere; then a community named as written
// before one read from a misspelling; then the better fit; then the one
// nearer the words as written.
struct ReadingRank {
    bool finds_nothing = true;
    int elsewhere = 0;
    bool misspelt = false;
    AddressFit fit = AddressFit::none;
    int preference = 0;

    bool operator<(const ReadingRank& other) const
    {
        return std::tie(finds_nothing, elsewhere, misspelt, fit, preference) <
               std::tie(other.finds_nothing, other.elsewhere, other.misspelt, other.fit, other.preference);
    }
};

ReadingRank RankOf(const AddressReading& reading, int preference, int elsewhere = 0)
{
    return {reading.records.empty(), elsewhere, reading.community_misspelt, reading.fit, preference};
}

// Keeps the best of the readings it is shown.
class BestReading {
public:
    void Consider(AddressReading&& reading, int elsewhere = 0)
    {
        const ReadingRank rank = RankOf(reading, shown_++, elsewhere);
        if (!have_ || rank < rank_) {
            best_ = std::move(reading);
            rank_ = rank;
            have_ = true;
        }
    }
    // Whether a reading of this rank, shown next, would be kept; when not,
    // it counts as shown, so that the caller need not make it.
    bool WouldKeep(bool finds_nothing, bool misspelt, AddressFit fit)
    {
        const ReadingRank rank{finds_nothing, 0, misspelt, fit, shown_};
        if (!have_ || rank < rank_)
            return true;
        ++shown_;
        return false;
    }
    bool Have() const { return have_; }
    AddressReading& Best() { return best_; }

private:
    AddressReading best_;
    ReadingRank rank_;
    int shown_ = 0;
    bool have_ = false;
};

// ---- Finding --------------------------------------------------------------------------

bool InNamedCommunities(const AddressReading& reading, const StreetRecord* record)
{
    return reading.communities.empty() ||
           std::any_of(reading.communities.begin(), reading.communities.end(),
                       [&](const CommunityEntry* row) { return InCommunity(record->community, row->code); });
}

// The names found, with their records in the named communities; when none
// has one there, every name, and the communities they lie in instead.
void TakeFound(const StreetFiling& filing, const std::vector<std::size_t>& names, AddressReading& found)
{
    for (const std::size_t name : names) {
        const auto& records = filing.NameAt(name).records;
        const std::size_t before = found.records.size();
        std::copy_if(records.begin(), records.end(), std::back_inserter(found.records),
                     [&](const StreetRecord* record) { return InNamedCommunities(found, record); });
        if (found.records.size() != before)
            found.names.push_back(filing.NameAt(name).text);
    }
    std::sort(found.records.begin(), found.records.end());
    if (!found.records.empty())
        return;
    std::vector<const StreetRecord*> all;
    for (const std::size_t name : names) {
        found.names.push_back(filing.NameAt(name).text);
        const auto& records = filing.NameAt(name).records;
        all.insert(all.end(), records.begin(), records.end());
    }
    std::sort(all.begin(), all.end());
    found.elsewhere = CommunityCodesOf(all);
}

// Every reading of one number choice and one community choice: one for each
// shape of the street's words.
void ReadStreetShapes(const StreetFiling& filing, const std::vector<Token>& tokens,
                      const std::vector<std::size_t>& left, const CommunityChoice& community, AddressReading reading,
                      BestReading& best)
{
    reading.communities = community.rows;
    reading.community_misspelt = community.misspelt;
    if (!community.rows.empty())
        reading.community = Joined(tokens, left, community.street_words, left.size());
    const std::vector<std::size_t> street = WithoutTrailingUnit(
        tokens, std::vector<std::size_t>(left.begin(), left.begin() + community.street_words), reading.unit);
    reading.street = Joined(tokens, street, 0, street.size());
    const std::vector<std::string> words = StreetWords(reading.street);
    if (words.empty())
        return;
    for (const StreetShape& shape : ShapesOf(words)) {
        AddressFit fit = AddressFit::none;
        const std::vector<std::size_t> names = filing.Find(shape, fit);
        const bool finds_nothing = std::none_of(names.begin(), names.end(), [&](std::size_t name) {
            const auto& records = filing.NameAt(name).records;
            return std::any_of(records.begin(), records.end(),
                               [&](const StreetRecord* record) { return InNamedCommunities(reading, record); });
        });
        if (!best.WouldKeep(finds_nothing, reading.community_misspelt, fit))
            continue;
        AddressReading found = reading;
        found.direction = shape.direction;
        found.fit = fit;
        TakeFound(filing, names, found);
        best.Consider(std::move(found));
    }
}

// A post office box or a rural route, and at most a community: mail that
// names no street ("PO Box 40, Richmond").
bool NamesOnlyMail(const std::vector<Token>& tokens, const AddressReading& reading)
{
    if (reading.post_box.empty() && reading.rural_route.empty())
        return false;
    const std::vector<std::size_t> left = Unused(tokens);
    return left.empty() || !CommunitiesCalled(Joined(tokens, left, 0, left.size())).empty();
}

// What a line that names no street is, in words.
std::string NoStreetProblem(const AddressReading& reading)
{
    if (!reading.post_box.empty())
        return "a post office box names no street";
    if (!reading.rural_route.empty())
        return "a rural route names no street";
    return "the line has no street name";
}

}  // namespace

// ---- Crossings -------------------------------------------------------------------

namespace {

// Where a line may part into two streets: at a crossing word of the word
// table, a mark ("&", "/", "@") anywhere or a word ("and", "at", "et")
// between blanks. Each is the text before it and after it.
struct CrossingSplit {
    std::string_view first;
    std::string_view joiner;  // as written
    std::string_view second;
    bool range = false;  // "A between B and C": the second is two streets
};

// The crossing word at `at` of `text`, if one stands there: its length.
std::size_t CrossingWordAt(std::string_view text, std::size_t at, AddressWordKind kind)
{
    const auto is_mark = [](char c) { return !IsLetter(c) && c != ' ' && c != ','; };
    const auto parts = [&](std::size_t i) { return i == text.size() || text[i] == ' ' || text[i] == ','; };
    if (is_mark(text[at]) && !(text[at] >= '0' && text[at] <= '9'))
        return IsWordOf(text.substr(at, 1), kind) ? 1 : 0;
    if (at != 0 && !parts(at - 1))
        return 0;
    std::size_t end = at;
    while (end < text.size() && IsLetter(text[end]))
        ++end;
    if (end == at || !parts(end))
        return 0;
    std::string word;
    for (std::size_t i = at; i < end; ++i)
        word += static_cast<char>(FoldCp1252(static_cast<unsigned char>(text[i])));
    return IsWordOf(word, kind) ? end - at : 0;
}

std::vector<CrossingSplit> CrossingSplits(std::string_view text)
{
    std::vector<CrossingSplit> splits;
    for (std::size_t at = 0; at < text.size(); ++at) {
        for (const AddressWordKind kind : {AddressWordKind::crossing, AddressWordKind::crossing_range}) {
            const std::size_t length = CrossingWordAt(text, at, kind);
            if (length != 0)
                splits.push_back({text.substr(0, at), text.substr(at, length), text.substr(at + length),
                                  kind == AddressWordKind::crossing_range});
        }
    }
    return splits;
}

// The text after a word that opens a crossing ("corner of", "the
// intersection of"), or all of it.
std::string_view WithoutCrossingLead(std::string_view text)
{
    std::string folded;
    for (const char c : text)
        folded += static_cast<char>(FoldCp1252(static_cast<unsigned char>(c)));
    std::size_t end = 0;
    constexpr int kLongestLead = 4;
    for (int words = 0; words < kLongestLead; ++words) {
        end = folded.find(' ', end + 1);
        if (end == std::string::npos)
            break;
        if (IsWordOf(std::string_view(folded).substr(0, end), AddressWordKind::crossing_lead))
            return text.substr(end + 1);
    }
    return text;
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

namespace {

// "B and C" of "A between B and C", read as one street that is either.
AddressReading EitherStreet(AddressReading one, const AddressReading& other)
{
    for (const char* name : other.names)
        AddOnce(one.names, name);
    one.records.insert(one.records.end(), other.records.begin(), other.records.end());
    std::sort(one.records.begin(), one.records.end());
    one.records.erase(std::unique(one.records.begin(), one.records.end()), one.records.end());
    one.street += " and " + other.street;
    one.fit = std::max(one.fit, other.fit);
    return one;
}

// The community said once at the end is every street's: `text` with it.
std::string WithCommunityOf(std::string_view text, const AddressReading& last)
{
    std::string with(text);
    if (!last.communities.empty() && with.find(',') == std::string::npos)
        with += ", " + last.community;
    return with;
}

}  // namespace

// ---- The reader ---------------------------------------------------------------------

struct AddressReader::Index {
    const StreetRecord* records;
    StreetFiling filing;

    explicit Index(const StreetRecord* index) : records(index), filing(index) {}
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
    const std::string cleaned = CleanText(text, problem);
    if (problem.empty()) {
        AddressReading crossing = ReadCrossing(cleaned);
        if (crossing.Read())
            return crossing;
    }
    OfferNearest(whole);
    return whole;
}

AddressReading AddressReader::Read(const FoldedText& text) const
{
    AddressReading reading = Read(text.text);
    reading.foreign_words = text.foreign_words;
    return reading;
}

void AddressReader::OfferNearest(AddressReading& reading) const
{
    if (!reading.Read() || !reading.names.empty() || reading.street.empty())
        return;
    const StreetShape shape = ShapesOf(StreetWords(reading.street)).front();
    StreetRequest request;
    request.query = shape.key;
    for (const CommunityEntry* row : reading.communities)
        request.communities.emplace_back(row->code);
    // Names of the type written first; any type when none of it is near.
    request.type_index = TypeRowOf(shape.types);
    reading.nearest = SuggestStreets(index_->records, request);
    if (reading.nearest.empty() && request.type_index != -1) {
        request.type_index = -1;
        reading.nearest = SuggestStreets(index_->records, request);
    }
}

AddressReading AddressReader::ReadCrossing(const std::string& cleaned) const
{
    BestReading best;
    for (const CrossingSplit& split : CrossingSplits(WithoutCrossingLead(cleaned))) {
        AddressReading second = ReadSecondStreet(split.second, split.range);
        if (second.names.empty())
            continue;
        AddressReading first = ReadStreet(WithCommunityOf(split.first, second));
        if (first.names.empty())
            continue;
        const int elsewhere = (first.FindsStreets() ? 0 : 1) + (second.FindsStreets() ? 0 : 1);
        best.Consider(Crossed(std::move(first), split.joiner, std::move(second)), elsewhere);
    }
    if (!best.Have()) {
        AddressReading none;
        none.problem = "the line names no two streets";
        return none;
    }
    return std::move(best.Best());
}

AddressReading AddressReader::ReadSecondStreet(std::string_view second, bool range) const
{
    if (!range)
        return ReadStreet(second);
    // "A between B and C": B or C, the community said after C for both.
    BestReading best;
    for (const CrossingSplit& inner : CrossingSplits(second)) {
        if (inner.range)
            continue;
        AddressReading last = ReadStreet(inner.second);
        AddressReading before = ReadStreet(WithCommunityOf(inner.first, last));
        if (last.names.empty() || before.names.empty())
            continue;
        const int elsewhere = (before.FindsStreets() ? 0 : 1) + (last.FindsStreets() ? 0 : 1);
        best.Consider(EitherStreet(std::move(before), last), elsewhere);
    }
    return best.Have() ? std::move(best.Best()) : AddressReading();
}

AddressReading AddressReader::ReadStreet(std::string_view text) const
{
    AddressReading base;
    const std::string cleaned = CleanText(text, base.problem);
    if (!base.problem.empty())
        return base;
    std::vector<Token> tokens = CutIntoTokens(cleaned);
    TakeAddressParts(tokens, base);

    if (NamesOnlyMail(tokens, base)) {
        base.problem = NoStreetProblem(base);
        return base;
    }
    BestReading best;
    CommunityNames community_names;
    for (NumberChoice& choice : NumberChoices(tokens, base)) {
        const std::vector<std::size_t> left = Unused(choice.tokens);
        if (left.empty())
            continue;
        for (const CommunityChoice& community : CommunityChoices(choice.tokens, left, community_names))
            ReadStreetShapes(index_->filing, choice.tokens, left, community, choice.reading, best);
    }
    if (!best.Have()) {
        base.problem = NoStreetProblem(base);
        return base;
    }
    // A line that is only a community's name names no street, unless a
    // street has that whole name.
    const std::vector<std::size_t> left = Unused(tokens);
    if (best.Best().fit != AddressFit::whole_name && !left.empty() &&
        !CommunitiesCalled(Joined(tokens, left, 0, left.size())).empty()) {
        base.problem = "the line names a community but no street";
        return base;
    }
    return std::move(best.Best());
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

// "; Richmnd read as Richmond", for a community read from a misspelling.
std::string Misspelling(const AddressReading& reading)
{
    if (!reading.community_misspelt || reading.communities.empty())
        return std::string();
    return "; " + reading.community + " read as " + reading.communities.front()->name;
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
    return text + Misspelling(reading) + LeftOut(reading);
}

}  // namespace

std::vector<std::string> LeftOutParts(const AddressReading& reading)
{
    const std::pair<const std::string*, const char*> parts[] = {
        {&reading.name_line, "the name"},
        {&reading.unit, "the unit"},
        {&reading.floor, "the floor"},
        {&reading.number, "the number"},
        {&reading.post_box, "the post office box"},
        {&reading.rural_route, "the rural route"},
        {&reading.region, "the region"},
        {&reading.province, "the province"},
        {&reading.country, "the country"},
        {&reading.postal_code, "the postal code"},
    };
    std::vector<std::string> left_out;
    for (const auto& [text, said] : parts) {
        if (!text->empty())
            left_out.emplace_back(said);
    }
    if (!reading.notes.empty())
        left_out.emplace_back(reading.notes.size() == 1 ? "the note" : "the notes");
    if (reading.foreign_words != 0)
        left_out.emplace_back(reading.foreign_words == 1
                                  ? "a word in another script"
                                  : std::to_string(reading.foreign_words) + " words in another script");
    return left_out;
}

std::string DescribeNearest(const AddressReading& reading)
{
    std::vector<std::string> names;
    for (const StreetSuggestion& suggestion : reading.nearest)
        names.push_back(NearestNameInWords(suggestion));
    return names.empty() ? std::string() : "nearest: " + JoinWords(names, ", ", names.size());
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
    return text + Misspelling(reading) + LeftOut(reading);
}
