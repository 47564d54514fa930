/*
 * Puts into words or JSON what a look-up came to, above all one that found nothing. A miss goes to
 * NoMatchMessage for a terminal or NoMatchReason for a single line; both take their words from
 * WordNoMatch, or from the reading of the query when the request is for an address. The record
 * table and the address reader are made on first use and kept until the program ends, the reader
 * on top of the table. Words are put together in index text, and a decoder turns them into the
 * reader's character set as the last step.
 */
#include "lookup_search.h"

#include <algorithm>
#include <vector>

#include "lookup_formats.h"
#include "street_data.h"

namespace lookup {

std::string FormatNoMatch(const NoMatchWords& words, const IndexTextDecoder& decoder)
{
    // Made in index text and decoded whole: the query and the names may
    // hold its letters above 127.
    std::string text;
    for (const std::string& line : words.lines)
        text += line + "\n";
    for (const std::string& name : words.nearest)
        text += "  " + name + "\n";
    return decoder.Decode(text);
}

const StreetRecord* IndexRecordTable()
{
    // Made once and never changed afterwards, so the vector does not reallocate and callers may
    // keep the address of a record.
    static const std::vector<StreetRecord> kTable = RecordTableOf(CompiledStreetRows());
    return kTable.data();
}

NoMatch ExplainLookupNoMatch(const LookupRequest& request)
{
    return ExplainNoMatch(IndexRecordTable(), request, request.no_suggest ? NearMisses::left_out : NearMisses::sought);
}

const AddressReader& IndexAddressReader()
{
    // Asking for the table here makes it before the reader, so at exit the reader is destroyed
    // first and never outlives the records it points to.
    static const AddressReader kReader(IndexRecordTable());
    return kReader;
}

AddressReading ReadAddress(const std::string& query, std::size_t foreign_words)
{
    // The query is index text already, so the folded form is filled in by hand instead of folding
    // it a second time.
    FoldedText folded;
    folded.text = query;
    folded.foreign_words = foreign_words;
    return IndexAddressReader().Read(folded);
}

namespace {

const char* FitName(AddressFit fit)
{
    // There is no default case, so a compiler that checks switches can point out a new enumerator
    // that has no name here.
    switch (fit) {
    case AddressFit::whole_name: return "whole name";
    case AddressFit::other_type: return "other type";
    case AddressFit::other_direction: return "other direction";
    case AddressFit::name_start: return "name start";
    case AddressFit::none: break;
    }
    return "none";
}

}  // namespace

std::string AddressJsonMembers(const AddressReading& reading, const IndexTextDecoder& utf8)
{
    std::string json = "\"address\":{";
    const auto member = [&](const char* key, const std::string& text) {
        // Only right after the opening brace does json end in '{': a value that ends in one is
        // still closed by its quote. So the first member gets no comma and each later one does.
        if (json.back() != '{')
            json += ',';
        json += std::string("\"") + key + "\":\"";
        AppendJsonString(json, text.c_str(), utf8);
        json += '"';
    };
    member("unit", reading.unit);
    member("number", reading.number);
    member("street", reading.street);
    member("direction", reading.direction);
    // Four members come before the array, so its comma is written outright; the "province" member
    // then finds ']' at the end and adds its own.
    json += ",\"communities\":[";
    for (const CommunityEntry* row : reading.communities) {
        // The first row is known by its address, which needs each entry to be in the list only
        // once.
        if (row != reading.communities.front())
            json += ',';
        json += '"';
        AppendJsonString(json, row->code, utf8);
        json += '"';
    }
    json += ']';
    member("province", reading.province);
    member("country", reading.country);
    member("postal_code", reading.postal_code);
    member("fit", FitName(reading.fit));
    member("read_as", DescribeReading(reading));
    return json + '}';
}

std::string WhereJsonMember(const Meeting& where)
{
    std::string json = "\"where\":{\"pages\":[";
    // Pages, and squares below, are compared by value with the first, so the commas are right only
    // while the list has no duplicates.
    for (const AtlasPage& page : where.pages)
        json += (page == where.pages.front() ? "\"" : ",\"") + PageName(page) + '"';
    json += "],\"squares\":[";
    for (const GridSquare& square : where.squares)
        json += (square == where.squares.front() ? "\"" : ",\"") + SquareName(square) + '"';
    return json + "]}";
}

bool PassesFilters(const LookupRequest& request, const StreetRecord& record)
{
    return PassesRequestFilters(request, record);
}

std::string AddressHint(const LookupRequest& request, const IndexTextDecoder& decoder)
{
    const AddressReading reading = IndexAddressReader().Read(request.query);
    // none_of is true for an empty list, so a reading that found no street gives no hint either.
    if (std::none_of(reading.records.begin(), reading.records.end(),
                     [&](const StreetRecord* record) { return PassesFilters(request, *record); }))
        return std::string();
    return decoder.Decode("read as an address: " + DescribeReading(reading) + "; --address looks it up\n");
}

std::string NoMatchMessage(const LookupRequest& request, bool explain, const IndexTextDecoder& decoder)
{
    // The overload below returns the address reading before it looks at the reason or the flag, so
    // empty ones do.
    if (request.address)
        return NoMatchMessage(request, NoMatch{}, false, decoder);
    // Without an explanation the call to ExplainLookupNoMatch, and the record table it needs, is
    // skipped.
    return NoMatchMessage(request, explain ? ExplainLookupNoMatch(request) : NoMatch{}, explain, decoder);
}

namespace {

// How --address read the query, in words, with the nearest names when its
// street was not found.
std::string AddressReadAs(const LookupRequest& request)
{
    const AddressReading reading = ReadAddress(request.query, request.foreign_words);
    const std::string nearest = DescribeNearest(reading);
    return "read as an address: " + DescribeReading(reading) + (nearest.empty() ? "" : "; " + nearest);
}

}  // namespace

std::string NoMatchMessage(const LookupRequest& request, const NoMatch& why, bool explain,
                           const IndexTextDecoder& decoder)
{
    if (request.address)
        return decoder.Decode(AddressReadAs(request) + "\n");
    // FormatNoMatch and AddressHint both return decoded text, so the two are joined as they are;
    // decoding the sum again would garble letters above 127.
    std::string message = FormatNoMatch(WordNoMatch(request, why), decoder);
    if (explain)
        message += AddressHint(request, decoder);
    return message;
}

std::string NoMatchReason(const LookupRequest& request, const NoMatch& why)
{
    if (request.address)
        return AddressReadAs(request);
    const NoMatchWords words = WordNoMatch(request, why);
    std::string reason;
    for (const std::string& line : words.lines)
        reason += (reason.empty() ? "" : "; ") + line;
    // The first name follows the last line after a blank, not a semicolon: lines "a" and "b" with
    // names "X" and "Y" give "a; b X, Y".
    for (std::size_t i = 0; i < words.nearest.size(); ++i)
        reason += (i == 0 ? " " : ", ") + words.nearest[i];
    return reason;
}

}  // namespace lookup
