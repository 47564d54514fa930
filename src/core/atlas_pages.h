// The atlas pages and grid squares an index record's page and grid fields
// stand for, read by one rule for everything that needs more than the text
// as printed: the page plan, and where two streets meet.
//
// Pages: numbers (137), lists of them (75,76), ranges, which stand for every
// page from the first to the last (148-152), and Roman numerals, the pages
// before page 1 (VI, VI,VII). Grid references: groups of letters and numbers
// joined by commas, each letter of a group with each of its numbers
// (N,P-41,P-42 is N-41, P-41 and P-42; D-1,2,E-2 is D-1, D-2 and E-2; the
// letters need not ascend: Z,A-77), or, led by "INS ", squares of the page's
// inset map, which are not the squares of the page itself. "Inset" says a
// street is on the inset without a square.
//
// A field is read as far as it keeps to these forms and no further; what is
// left is never guessed at. A stray comma (",180", "32,,33", "A,B,C,-4") and
// blanks next to a comma or at the end are nothing to read and are passed
// over; anything else ends the reading where it stands: "C-79-84" is C-79,
// "C-8.9" is C-8, "AA-1" nothing, and a page of "?" no page at all.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "street_data.h"

// A page of the atlas: a numbered one, or one of the Roman-numeral pages
// that come before page 1. Ordered as the atlas is bound: the Roman-numeral
// pages in numeral order, then the numbered ones.
struct AtlasPage {
    enum class Kind : unsigned char { roman, number };
    Kind kind = Kind::number;
    int number = 0;  // a Roman-numeral page: the numeral's value

    friend bool operator==(const AtlasPage& a, const AtlasPage& b) { return a.kind == b.kind && a.number == b.number; }
    friend bool operator!=(const AtlasPage& a, const AtlasPage& b) { return !(a == b); }
    friend bool operator<(const AtlasPage& a, const AtlasPage& b)
    {
        return a.kind != b.kind ? a.kind < b.kind : a.number < b.number;
    }
};

// The highest page number and the highest Roman numeral read: well past any
// atlas, low enough that a range never makes an unreasonable list.
inline constexpr int kHighestPageNumber = 9999;
inline constexpr int kHighestRomanPage = 3999;
// The highest number of a grid square read.
inline constexpr int kHighestGridNumber = 9999;

// A page as the index writes it: "48", "VI".
std::string PageName(const AtlasPage& page);

// A square of a page's grid: a column letter and a row number, on the page
// itself or on its inset map.
struct GridSquare {
    bool inset = false;
    char letter = 'A';
    int number = 0;

    friend bool operator==(const GridSquare& a, const GridSquare& b)
    {
        return a.inset == b.inset && a.letter == b.letter && a.number == b.number;
    }
    friend bool operator!=(const GridSquare& a, const GridSquare& b) { return !(a == b); }
    // The page's own squares first, then by letter and number.
    friend bool operator<(const GridSquare& a, const GridSquare& b)
    {
        if (a.inset != b.inset)
            return b.inset;
        return a.letter != b.letter ? a.letter < b.letter : a.number < b.number;
    }
};

// The letters of a grid's columns: A to Z without I and O.
constexpr bool IsGridLetter(char c) { return c >= 'A' && c <= 'Z' && c != 'I' && c != 'O'; }

// A square as a single reference writes it: "N-41", "INS Q-16".
std::string SquareName(const GridSquare& square);

// Pages and squares joined by commas, as the index writes a list: "VI,48",
// "N-41,P-41". Each square is written whole ("INS Q-16,INS R-16").
std::string PageList(const std::vector<AtlasPage>& pages);
std::string SquareList(const std::vector<GridSquare>& squares);

// What a page field reads to: its pages in atlas order, each once, and what
// was left unread, from where the field leaves the forms to its end (empty
// when all of it was read).
struct PageReading {
    std::vector<AtlasPage> pages;
    std::string_view unread;
};
PageReading ReadPages(std::string_view field);

// What a grid field reads to: its squares, ordered and each once; whether it
// names the inset ("INS " squares, or "Inset" without one); and what was left
// unread, as for pages.
struct GridReading {
    std::vector<GridSquare> squares;
    bool inset = false;
    std::string_view unread;
};
GridReading ReadGrid(std::string_view field);

// Where a record is in the atlas: its pages and its squares, read once. The
// index says which pages and which squares a street is in, not which square
// is on which page.
struct AtlasPlace {
    std::vector<AtlasPage> pages;
    std::vector<GridSquare> squares;
};
AtlasPlace PlaceOf(const StreetRecord& record);

// What two places share: the pages both are on and the squares both are in.
// They meet when they share a page and a square; a street with no square
// read (an inset without one, a reference read to nothing) meets nothing.
// One without the other is no meeting, but says how near they came.
struct Meeting {
    std::vector<AtlasPage> pages;
    std::vector<GridSquare> squares;

    bool Met() const { return !pages.empty() && !squares.empty(); }
};
Meeting WhereTheyMeet(const AtlasPlace& a, const AtlasPlace& b);
Meeting WhereTheyMeet(const StreetRecord& a, const StreetRecord& b);
