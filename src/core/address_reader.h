// A line of free text read as an address, as people write one in an email
// or on a web page ("#305-1234 Kingsway, Burnaby BC V5H 2B1"): the unit, the
// house number, the street, the community, the province, the country and
// the postal code taken apart, and the street read as the index writes its
// names, so that the line finds the index's streets. Both programs read an
// address here, the terminal tool's --address and the window's no-match
// message.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "atlas_pages.h"
#include "street_data.h"
#include "street_suggest.h"
#include "text_fold.h"

// How the street words of a reading fit the index names it found.
enum class AddressFit {
    whole_name,       // the whole name, with the type and direction written (any, where none was)
    other_type,       // the whole name and direction, but not of the type written
    other_direction,  // the whole name, but not with the direction written
    name_start,       // no whole name fits: the names the words start
    none,             // no index name fits
};

struct AddressReading {
    // Why the text cannot be read as an address at all (empty, no letters,
    // too long, bytes that are no text); empty when it was read.
    std::string problem;

    // The parts read, as written ("#305" gives the unit "305"); empty when
    // the line has none.
    std::string name_line;  // a venue's or a person's name before the address: "Brighouse Clinic"
    std::string unit;
    std::string floor;        // "6th Floor"
    std::string number;       // "1234", "1234A", "1234 1/2", "1234-1236"
    std::string post_box;     // "PO Box 40", "C.P. 500 Succ. Main"
    std::string rural_route;  // "RR 6"
    std::string region;       // "Metro Vancouver"
    std::string province;
    std::string country;
    std::string postal_code;         // as written: "V5H 2B1", "V5H2B1", or its first half "V5H"
    std::vector<std::string> notes;  // in brackets, as written: "rear entrance"
    std::string community;           // the words that named the community, as written
    // The rows the community words name: one, or several for a name people
    // use for several ("North Van"); empty when the line names none.
    std::vector<const CommunityEntry*> communities;

    // The words read as the street, as written ("E Hastings St"), and what
    // was made of them: the direction ("E", "SW"; empty for none), and
    // whether the first word was read as one ("E Hastings" is HASTINGS ...
    // E).
    std::string street;
    std::string direction;
    AddressFit fit = AddressFit::none;

    // The index names the reading found, in index order, each once; and
    // their records that lie in the named communities (all of them when
    // none is named), in index order.
    std::vector<const char*> names;
    std::vector<const StreetRecord*> records;
    // When the names were found but none lies in the named communities: the
    // codes of the communities they lie in, in index order, each once.
    std::vector<const char*> elsewhere;

    // Slips. When the reading finds no street, the index names nearest its
    // street words (a letter dropped, added, changed or swapped), among the
    // named communities' records when it names some; at most
    // StreetSuggester::kMostNames, nearest first. And whether the community
    // words were read from a misspelling of `communities`' one row
    // ("Richmnd" read as Richmond).
    std::vector<StreetSuggestion> nearest;
    bool community_misspelt = false;
    // How many words of the line were in a script the index cannot hold,
    // left out before reading (web text: "7300 Alberta St 中文").
    std::size_t foreign_words = 0;

    // A crossing, two streets joined by "&", "and", "at" or "/" ("Kingsway
    // & Boundary Rd, Burnaby"): each street as read, the community read
    // with the second and given to both. Then `records` holds the records
    // of either street that meet a record of the other (share a page and a
    // grid square), and `where`, one for each of them, the pages and
    // squares it shares with those records; `street` is both streets' words
    // and the word that joins them, as written; names are both streets',
    // the first's first, and `fit` the worse of the two.
    std::vector<AddressReading> crossing;
    std::vector<Meeting> where;

    bool Read() const { return problem.empty(); }
    // The line reads as an address that names streets of the index.
    bool FindsStreets() const { return !records.empty(); }
    bool IsCrossing() const { return !crossing.empty(); }
    // Where `record`, one of `records`, meets the other street: nothing
    // when the reading is no crossing.
    const Meeting* WhereMet(const StreetRecord& record) const;
};

// The longest line read as an address: far past any address, short of
// text pasted by mistake.
inline constexpr std::size_t kLongestAddress = 256;

// Reads lines against one index (terminated by a record whose name is null;
// it must outlive the reader). Making one sorts the index's names once;
// each line then costs a few look-ups.
class AddressReader {
public:
    explicit AddressReader(const StreetRecord* index);
    ~AddressReader();
    AddressReader(const AddressReader&) = delete;
    AddressReader& operator=(const AddressReader&) = delete;

    // Reads `text` (Windows-1252, any text at all). The street is read as
    // the index writes its names: case, blanks and full stops as they come,
    // straight and curly apostrophes alike, a no-break space as a blank,
    // "Saint" as "ST.", "Mt" as "MOUNT", "Mc Donald" as "McDONALD", a street
    // type in any of its forms, a direction before or after the name. Where
    // the line can be read in several ways, the reading that finds streets
    // in the named community wins, then the one that fits best, then the
    // nearest to the words as written (a number that is a street of the
    // index stays a street; "East Hastings" is EAST HASTINGS where the index
    // has that name).
    //
    // A line that no whole name fits and that two streets joined by "&",
    // "and", "at" or "/" do, each read as above, is read as their crossing
    // (AddressReading::crossing); a name of the index wins over a crossing
    // ("Rhum & Eigg Dr" is RHUM & EIGG DR.).
    AddressReading Read(std::string_view text) const;
    // Reads folded web text, and says how many of its words were left out.
    AddressReading Read(const FoldedText& text) const;

private:
    // Read without looking for a crossing.
    AddressReading ReadStreet(std::string_view text) const;
    // The crossing the line names, if it names one; problem set if not.
    AddressReading ReadCrossing(const std::string& cleaned) const;
    // The text after a crossing word: a street, or with `range` ("A between
    // B and C") either of two.
    AddressReading ReadSecondStreet(std::string_view second, bool range) const;
    // The nearest names, when the reading found no street.
    void OfferNearest(AddressReading& reading) const;

    struct Index;
    std::unique_ptr<Index> index_;
};

// The reading in words, Windows-1252 text for the index's names:
// "KINGSWAY in Burnaby; the unit, the number and the postal code left out".
// Names more than three found as "A, B, C and 4 more"; a street that no
// name fits as "no street named KINGSWY"; names the community does not
// hold as "KINGSWAY, not in Surrey but in Burnaby and Vancouver". A
// crossing as "where KINGSWAY meets BOUNDARY RD. in Burnaby", or, when no
// record of one meets one of the other, "KINGSWAY (page 48) and BOUNDARY
// RD. (pages 29,30) in Burnaby, which never meet".
std::string DescribeReading(const AddressReading& reading);

// The parts of an address the reading took out and left out of the look-up,
// in the order they are said: "the name", "the unit", "the floor", "the
// number", "the post office box", "the rural route", "the region", "the
// province", "the country", "the postal code", "the note"; none when it
// took none out.
std::vector<std::string> LeftOutParts(const AddressReading& reading);

// The nearest names a reading offers, in words: "nearest: ALBERTA ST.
// (Richmond), ALBERTA PL. (Richmond)"; empty when it offers none.
std::string DescribeNearest(const AddressReading& reading);

// Where a crossing's record meets the other street, in words: "page 48,
// E-81", "pages 126,142, H-28,J-28".
std::string DescribeMeeting(const Meeting& meeting);
