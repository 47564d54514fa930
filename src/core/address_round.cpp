/*
 * Cuts pasted text into lines, reads each as an address, settles whether they form one line, one
 * block or a round, and plans the pages that hold their streets. ReadAddressRound drives it:
 * TextLines gives the lines, ReadRoundLine turns each into a reading with filtered streets and
 * pages, and PlanOfLines runs last, on the final list. The plan refers to lines by their index in
 * that list, so the list must not be reordered or cut afterwards. The Describe functions only put
 * a finished round into words.
 */
#include "address_round.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "cp1252.h"
#include "street_rules.h"

namespace {

// Going through unsigned char keeps bytes above 0x7F from turning negative where char is signed.
char32_t CharacterOf(char byte) { return cp1252::ToCharacter(static_cast<unsigned char>(byte)); }

bool IsBlankByte(char byte) { return IsQueryBlank(CharacterOf(byte)); }

bool IsLineEndByte(char byte) { return IsQueryLineEnd(CharacterOf(byte)); }

std::string_view WithoutBlanksAround(std::string_view line)
{
    while (!line.empty() && IsBlankByte(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && IsBlankByte(line.back()))
        line.remove_suffix(1);
    return line;
}

// A line that names a street by itself: a whole name or a crossing, not
// only the start of one (a name line, "Jo Smith", may start a street's).
bool HoldsAStreet(const RoundLine& line)
{
    // FoundStreets looks at the streets left after the filter, so a line whose streets are all
    // filtered out counts as holding none.
    return line.FoundStreets() && (line.reading.IsCrossing() || line.reading.fit != AddressFit::name_start);
}

// The plan of the lines read: each distinct line once, by its first place.
std::vector<PlannedPage> PlanOfLines(const std::vector<RoundLine>& lines)
{
    std::vector<std::vector<AtlasPage>> round;
    std::vector<std::size_t> line_of_query;
    std::unordered_map<std::string, std::size_t> seen;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Lines without a page are passed over before the duplicate check. Duplicates are matched
        // on the exact text, so the same street written in another case is a query of its own.
        if (!lines[i].OnAPage() || !seen.emplace(lines[i].text, i).second)
            continue;
        round.push_back(lines[i].pages);
        line_of_query.push_back(i);
    }
    std::vector<PlannedPage> plan = PlanPages(round);
    for (PlannedPage& page : plan) {
        for (std::size_t& query : page.queries)
            query = line_of_query[query];
    }
    return plan;
}

}  // namespace

// The views point into `text`, which must outlive them.
std::vector<std::string_view> TextLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // Running one step past the last byte makes the end of the text close the last line. CR LF
    // closes two lines, the second of them empty and dropped below.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !IsLineEndByte(text[i]))
            continue;
        const std::string_view line = WithoutBlanksAround(text.substr(start, i - start));
        if (!line.empty())
            lines.push_back(line);
        start = i + 1;
    }
    return lines;
}

std::vector<AtlasPage> PagesOfStreet(const AddressReading& reading, const StreetRecord& record)
{
    if (const Meeting* where = reading.WhereMet(record))
        return where->pages;
    return ReadPages(record.page).pages;
}

RoundLine ReadRoundLine(const AddressReader& reader, std::string_view text, const StreetFilter& passes)
{
    RoundLine line;
    line.text = std::string(text);
    line.reading = reader.Read(text);
    for (const StreetRecord* record : line.reading.records) {
        // An empty filter is tested first because calling an empty std::function throws.
        if (passes && !passes(*record))
            continue;
        line.streets.push_back(record);
        const std::vector<AtlasPage> pages = PagesOfStreet(line.reading, *record);
        line.pages.insert(line.pages.end(), pages.begin(), pages.end());
    }
    // std::unique drops only neighbours that are equal, so the pages must be sorted first; streets
    // that share a page then give it once.
    std::sort(line.pages.begin(), line.pages.end());
    line.pages.erase(std::unique(line.pages.begin(), line.pages.end()), line.pages.end());
    return line;
}

AddressRound ReadAddressRound(const AddressReader& reader, std::string_view text, const StreetFilter& passes)
{
    AddressRound round;
    const std::vector<std::string_view> lines = TextLines(text);
    round.lines_given = lines.size();
    // Text with no lines is still read, as an empty line, so `lines` holds one entry here whose
    // reading can say what is wrong, while lines_given stays 0.
    if (lines.size() <= 1) {
        round.lines.push_back(ReadRoundLine(reader, lines.empty() ? std::string_view() : lines.front(), passes));
        round.plan = PlanOfLines(round.lines);
        return round;
    }
    for (std::size_t i = 0; i < lines.size() && i < kMostRoundLines; ++i)
        round.lines.push_back(ReadRoundLine(reader, lines[i], passes));
    round.kind = AddressRound::Kind::round;
    // A block has one street line among lines that name no street: the
    // name, the unit, the community with the province and postal code.
    // The lines are joined as one line; a first line or two that the
    // reading cannot take (the addressee's name) are left off.
    if (lines.size() <= kMostBlockLines && std::count_if(round.lines.begin(), round.lines.end(), HoldsAStreet) <= 1) {
        // Leaves off as few leading lines as it can and always joins at least two. Three lines "Jo
        // Smith", "1234 Kingsway", "Burnaby" are tried whole, then as "1234 Kingsway, Burnaby";
        // the last is never tried alone. If no join finds a street, the round read above stands.
        for (std::size_t first = 0; first + 1 < lines.size(); ++first) {
            std::string joined;
            for (std::size_t i = first; i < lines.size(); ++i)
                joined += (joined.empty() ? "" : ", ") + std::string(lines[i]);
            RoundLine block = ReadRoundLine(reader, joined, passes);
            if (block.reading.FindsStreets()) {
                round.kind = AddressRound::Kind::block;
                // The one joined reading replaces the readings line by line, while lines_given
                // keeps the full count for DescribeRound.
                round.lines.assign(1, block);
                break;
            }
        }
    }
    round.plan = PlanOfLines(round.lines);
    return round;
}

std::string DescribeRound(const AddressRound& round)
{
    const std::string given = std::to_string(round.lines_given);
    switch (round.kind) {
    case AddressRound::Kind::line: break;
    case AddressRound::Kind::block: return given + " lines read as one address";
    case AddressRound::Kind::round:
        if (round.LeftLinesOut())
            return "the first " + std::to_string(round.lines.size()) + " of " + given +
                   " lines read one by one; vellarin-lookup --file reads a list of any length";
        return given + " lines read one by one";
    }
    return std::string();
}

std::string DescribeRoundLine(const RoundLine& line)
{
    if (!line.reading.Read())
        return "not an address: " + line.reading.problem;
    return DescribeReading(line.reading);
}

std::string DescribePlan(const AddressRound& round)
{
    if (round.plan.empty())
        return "no line found a street on a page";
    std::string text = "pages to take: ";
    for (const PlannedPage& page : round.plan) {
        std::vector<std::string> numbers;
        // Indices start at 0 and the words at 1. Blank lines were dropped earlier, so they are not
        // counted in these numbers.
        for (const std::size_t line : page.queries)
            numbers.push_back(std::to_string(line + 1));
        // Comparing addresses spots the first page; this needs `page` to be a reference into the
        // plan, not a copy.
        if (&page != &round.plan.front())
            text += "; ";
        text +=
            PageName(page.page) + (numbers.size() == 1 ? " for line " : " for lines ") + JoinWords(numbers, " and ");
    }
    return text;
}
