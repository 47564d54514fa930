// Text of several lines given at once (pasted into the window's street
// field, or a query of vellarin-lookup --address --pages): either one
// address written over several lines, as on an envelope (an address block:
// a name or unit line, the street line, the community line with the
// province and the postal code), read as one; or a round, one street on
// each line (an address, a crossing or a bare name), each line read on its
// own, with the fewest atlas pages that hold them all (PlanPages).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "address_reader.h"
#include "atlas_pages.h"
#include "page_plan.h"
#include "street_data.h"

// The most lines of a round read in one go; a longer list is a file's work
// (vellarin-lookup --file).
inline constexpr std::size_t kMostRoundLines = 50;
// The most lines an address block takes: name, unit, street, community.
inline constexpr std::size_t kMostBlockLines = 4;

// Which of the streets a reading finds are wanted (the terminal tool's
// filters); every one when empty.
using StreetFilter = std::function<bool(const StreetRecord&)>;

// One line read as an address, with where its streets are.
struct RoundLine {
    std::string text;  // index text, without the blanks around it
    AddressReading reading;
    // The records the reading found that the filter lets through, in index
    // order; and their pages, in atlas order, each once: a crossing's where
    // its streets meet, any other street's page field read.
    std::vector<const StreetRecord*> streets;
    std::vector<AtlasPage> pages;

    bool FoundStreets() const { return !streets.empty(); }
    bool OnAPage() const { return !pages.empty(); }
};

// The pages of one of the records a reading found: for a crossing, where
// it meets the other street; otherwise its page field read.
std::vector<AtlasPage> PagesOfStreet(const AddressReading& reading, const StreetRecord& record);

// `text` (index text, one line) read as an address: its streets that
// `passes` lets through and their pages.
RoundLine ReadRoundLine(const AddressReader& reader, std::string_view text, const StreetFilter& passes = nullptr);

struct AddressRound {
    enum class Kind {
        line,   // one line of text (or none)
        block,  // lines that make one address, read as one line
        round,  // lines that each hold a street
    };
    Kind kind = Kind::line;
    // For a line or a block, the one reading (a block's lines joined by
    // ", "); for a round, each line that holds text, in order, at most
    // kMostRoundLines of them.
    std::vector<RoundLine> lines;
    // How many lines held text, those past kMostRoundLines too.
    std::size_t lines_given = 0;
    // The pages to take for the lines read; each page's queries are indices
    // into `lines` (a line given twice counts once, as its first).
    std::vector<PlannedPage> plan;

    bool IsRound() const { return kind == Kind::round; }
    bool LeftLinesOut() const { return lines_given > lines.size() && kind == Kind::round; }
};

// Reads `text` (index text; LF, CR LF or CR line ends) line by line. Two to
// kMostBlockLines lines of which at most one holds a street on its own, and
// which joined read as an address that finds streets (the first lines left
// off where the reading cannot take them: the addressee's name), are a
// block; any other text of several lines is a round. Blank lines are passed
// over.
AddressRound ReadAddressRound(const AddressReader& reader, std::string_view text, const StreetFilter& passes = nullptr);

// The lines of `text` that hold more than blanks, without the blanks around
// them, in order.
std::vector<std::string_view> TextLines(std::string_view text);

// What the round is, for the head of a message: "5 lines read one by one",
// "3 lines read as one address", "the first 50 of 73 lines read one by one;
// vellarin-lookup --file reads a list of any length".
std::string DescribeRound(const AddressRound& round);

// One line of a round in words: its reading (DescribeReading), or why it
// is no address: "not an address: ...".
std::string DescribeRoundLine(const RoundLine& line);

// The round's pages in words: "pages to take: 48 for lines 1 and 3; 55 for
// line 2"; "no line found a street on a page" when the plan is empty.
std::string DescribePlan(const AddressRound& round);
