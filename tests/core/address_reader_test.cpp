// A line of free text read as an address: the parts it takes apart, the
// street it finds in the index, the lines it refuses, and the table of
// address lines made from the index in every form people write them.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "address_reader.h"
#include "address_words.h"
#include "community_pick.h"
#include "cp1252.h"
#include "street_data.h"

namespace {

// Built at the first call and kept for the rest of the run, so the tests that read hundreds of
// lines do not set up a reader for each one.
const AddressReader& Reader()
{
    static const AddressReader kReader(streets);
    return kReader;
}

// The records found, "NAME [CODE]" each, in index order.
std::string RecordsOf(const AddressReading& reading)
{
    std::string text;
    for (const StreetRecord* record : reading.records) {
        // The separator goes before every record but the first, so the text has none at its end
        // and matches the tables' cells character for character. No records give "", which the
        // tests use to mean that nothing was found.
        if (!text.empty())
            text += "; ";
        text += std::string(record->name) + " [" + record->community + "]";
    }
    return text;
}

std::string Cp1252(const std::string& utf8)
{
    // The check does not stop the test: googletest's ASSERT macros return without a value, so they
    // cannot stand in a function that returns a string. A line that does not convert is reported,
    // and the reading goes on with whatever text came out.
    const cp1252::Encoded encoded = cp1252::FromUtf8(utf8);
    EXPECT_EQ(encoded.status, cp1252::Encoded::Status::ok) << utf8;
    return encoded.text;
}

// ---- The table made from the index (tools/generate_address_lines.py) -----------

struct TableLine {
    // Counted from 1 with the header included, as an editor counts, so that a failure message
    // leads straight to the row.
    std::size_t number;
    std::string line;   // UTF-8
    std::string means;  // "NAME [CODE]; ..." in index order
};

std::vector<TableLine> ReadTable()
{
    // A file that cannot be opened gives no lines and no error here; the smallest size the test
    // asks of the table turns that into a failure.
    std::ifstream file(VELLARIN_ADDRESS_LINES);
    std::vector<TableLine> lines;
    std::string text;
    std::size_t number = 0;
    while (std::getline(file, text)) {
        if (++number == 1)
            continue;  // the header
        // Split at the first tab only: a further tab would stay in the meaning and make the
        // comparison fail.
        const std::size_t tab = text.find('\t');
        if (tab == std::string::npos) {
            ADD_FAILURE() << VELLARIN_ADDRESS_LINES << ":" << number << ": no tab";
            continue;
        }
        lines.push_back({number, text.substr(0, tab), text.substr(tab + 1)});
    }
    return lines;
}

TEST(StandInAddressTable, EveryLineFindsTheRecordsItMeans)
{
    const std::vector<TableLine> table = ReadTable();
    // Without a least size, a missing or emptied file would pass, as the loop below would have
    // nothing to check.
    ASSERT_GE(table.size(), 300u) << "the table " << VELLARIN_ADDRESS_LINES << " is too short";
    std::size_t right = 0;
    for (const TableLine& line : table) {
        const AddressReading reading = Reader().Read(Cp1252(line.line));
        const std::string found = RecordsOf(reading);
        // The whole text is compared, so the order and the number of records count too: "A [BU]; B
        // [BU]" does not match "B [BU]; A [BU]". A wrong line is reported and the loop goes on, so
        // one run shows them all.
        if (found == line.means) {
            ++right;
            continue;
        }
        const cp1252::Encoded read = cp1252::FromUtf8(DescribeReading(reading));
        ADD_FAILURE() << "line " << line.number << ": '" << line.line << "'\n  means: " << line.means
                      << "\n  found: " << (found.empty() ? "nothing" : found) << "\n  read as: " << read.text;
    }
    std::cout << right << " of " << table.size() << " address lines read right\n";
}

// ---- The forms of the addressing references (address_forms.tsv) ----------------

// Lines written by hand in the forms that Canada's addressing conventions
// give, in English and French, each with a word on its form and the records
// it means, or "names no street: " and why. "\n" in a line is a line end:
// an envelope's lines pasted as one block.
struct FormLine {
    std::size_t number;
    std::string line;  // UTF-8
    std::string form;
    std::string means;
};

std::vector<FormLine> ReadForms()
{
    std::ifstream file(VELLARIN_ADDRESS_FORMS);
    std::vector<FormLine> lines;
    std::string text;
    std::size_t number = 0;
    while (std::getline(file, text)) {
        if (++number == 1)
            continue;  // the header
        std::vector<std::string> cells;
        std::istringstream row(text);
        // getline gives an empty cell between two tabs, but none after a tab that ends the row. A
        // row whose last cell was left empty so comes out one cell short, and the count below
        // reports it, as it does a blank row with 0 cells.
        for (std::string cell; std::getline(row, cell, '\t');)
            cells.push_back(cell);
        if (cells.size() != 3) {
            ADD_FAILURE() << VELLARIN_ADDRESS_FORMS << ":" << number << ": " << cells.size() << " cells, not 3";
            continue;
        }
        // The file holds a backslash and an n, two characters, and one line end takes their place.
        // The search goes on from the replaced position, where the text is already one character
        // shorter, so two pairs side by side are both found.
        for (std::size_t at = cells[0].find("\\n"); at != std::string::npos; at = cells[0].find("\\n", at))
            cells[0].replace(at, 2, "\n");
        lines.push_back({number, cells[0], cells[1], cells[2]});
    }
    return lines;
}

TEST(AddressForms, EveryLineMeansWhatItsFormSays)
{
    const std::vector<FormLine> table = ReadForms();
    ASSERT_GE(table.size(), 40u) << "the table " << VELLARIN_ADDRESS_FORMS << " is too short";
    const std::string no_street = "names no street: ";
    for (const FormLine& line : table) {
        const AddressReading reading = Reader().Read(Cp1252(line.line));
        // Both outcomes become one text to compare with the same column: the records of a line
        // that was read, or the prefix and the reader's problem for a line that was refused. The
        // reasons in the table must therefore repeat the reader's messages word for word.
        const std::string found = reading.Read() ? RecordsOf(reading) : no_street + reading.problem;
        if (found == line.means)
            continue;
        const cp1252::Encoded read = cp1252::FromUtf8(DescribeReading(reading));
        ADD_FAILURE() << VELLARIN_ADDRESS_FORMS << ":" << line.number << ": '" << line.line << "' (" << line.form
                      << ")\n  means: " << line.means << "\n  found: " << (found.empty() ? "nothing" : found)
                      << "\n  read as: " << read.text;
    }
}

// ---- The parts of a line ------------------------------------------------------

struct PartsCase {
    const char* line;  // Windows-1252
    // In this and the fields below, "" expects the part to be missing from the line, not merely
    // left unchecked.
    const char* unit;
    const char* number;
    // Expected in one short form whatever the line says: West and W. both give W, and S.W. gives
    // SW. The province, the postal code and the community are expected as written, so "B.C." keeps
    // its stops and "V5H2B1" gets no space.
    const char* direction;
    const char* province;
    const char* country;
    const char* postal_code;
    const char* community;
};

// googletest prints a parameter with this operator when a case fails; without it the struct would
// appear as raw bytes.
std::ostream& operator<<(std::ostream& out, const PartsCase& c) { return out << '\'' << c.line << '\''; }

// Holds no state of its own: it ties the parameter type to the tests below.
class AddressParts : public ::testing::TestWithParam<PartsCase> {};

TEST_P(AddressParts, TakenApart)
{
    const PartsCase& c = GetParam();
    const AddressReading reading = Reader().Read(c.line);
    // Stops at a refused line, so that its problem is shown once instead of a mismatch for each
    // part.
    ASSERT_TRUE(reading.Read()) << reading.problem;
    EXPECT_EQ(reading.unit, c.unit);
    EXPECT_EQ(reading.number, c.number);
    EXPECT_EQ(reading.direction, c.direction);
    EXPECT_EQ(reading.province, c.province);
    EXPECT_EQ(reading.country, c.country);
    EXPECT_EQ(reading.postal_code, c.postal_code);
    EXPECT_EQ(reading.community, c.community);
}

// The hyphen rows belong together. 1234-1236 goes up and is one house number, while 1236-1234 goes
// down, so 1236 is the unit. Going up is not enough by itself: 305-1234 does so too and still
// gives unit 305, number 1234. A change to the range rule has to keep all three.
const PartsCase kParts[] = {
    // Units in the Canadian forms, before the number and after the street.
    {"#305-1234 Kingsway, Burnaby BC V5H 2B1", "305", "1234", "", "BC", "", "V5H 2B1", "Burnaby"},
    {"305-1234 Kingsway", "305", "1234", "", "", "", "", ""},
    {"Suite 200, 1234 Kingsway", "200", "1234", "", "", "", "", ""},
    {"Unit 5, 1234 Kingsway", "5", "1234", "", "", "", "", ""},
    {"Apt 3, 1234 Kingsway", "3", "1234", "", "", "", "", ""},
    {"1234 Kingsway #305", "305", "1234", "", "", "", "", ""},
    {"1234 Kingsway Unit 305, Vancouver", "305", "1234", "", "", "", "", "Vancouver"},
    {"# 7, 1234 Kingsway", "7", "1234", "", "", "", "", ""},
    // House numbers: a letter after it, a range that goes up.
    {"1234A Kingsway", "", "1234A", "", "", "", "", ""},
    {"1234-1236 Kingsway", "", "1234-1236", "", "", "", "", ""},
    {"1236-1234 Kingsway", "1236", "1234", "", "", "", "", ""},
    // Directions before and after, in their forms.
    {"4500 W Balfour Ave, Vancouver", "", "4500", "W", "", "", "", "Vancouver"},
    {"4500 Balfour Ave West, Vancouver", "", "4500", "W", "", "", "", "Vancouver"},
    {"4500 Balfour Ave. W., Vancouver", "", "4500", "W", "", "", "", "Vancouver"},
    {"123 SW Marine Dr", "", "123", "SW", "", "", "", ""},
    {"123 Marine Drive S.W.", "", "123", "SW", "", "", "", ""},
    // The province, the country and the postal code, in any order at the end.
    {"1234 Kingsway, Burnaby, B.C., Canada", "", "1234", "", "B.C.", "Canada", "", "Burnaby"},
    {"1234 Kingsway, Burnaby, British Columbia V5H2B1", "", "1234", "", "British Columbia", "", "V5H2B1", "Burnaby"},
    {"1234 Kingsway Burnaby V5H 2B1 BC Canada", "", "1234", "", "BC", "Canada", "V5H 2B1", "Burnaby"},
    // The community after a comma or at the end, by name, code or the name
    // people use; "of BC" is a community's name, not the province.
    {"1234 Kingsway BU", "", "1234", "", "", "", "", "BU"},
    {"123 Lonsdale Ave, North Van", "", "123", "", "", "", "", "North Van"},
    {"6200 Agronomy Mall, University of BC", "", "6200", "", "", "", "", "University of BC"},
};

// Each row runs as a test of its own, named by its index in the array, so a row put in the middle
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(StandIn, AddressParts, ::testing::ValuesIn(kParts));

// ---- What a line finds -----------------------------------------------------------

struct FindCase {
    const char* why;
    const char* line;  // Windows-1252
    // In the form RecordsOf writes, with the records in index order.
    const char* found;
    // How the name fits, apart from whether the community holds it. "1234 Kingsway, Surrey" finds
    // no record and still has whole_name, because the name exists elsewhere; "1234 Kingswy Rd,
    // Burnaby" fits no name and has none.
    AddressFit fit;
};

std::ostream& operator<<(std::ostream& out, const FindCase& c) { return out << c.why; }

class AddressStreets : public ::testing::TestWithParam<FindCase> {};

TEST_P(AddressStreets, FoundAsMeant)
{
    const FindCase& c = GetParam();
    const AddressReading reading = Reader().Read(c.line);
    // The description goes with a mismatch because the records alone do not show which words were
    // taken for the street, the direction or the community.
    EXPECT_EQ(RecordsOf(reading), c.found) << c.line << "\n  read as: " << DescribeReading(reading);
    EXPECT_EQ(reading.fit, c.fit) << c.line;
}

// Several rows differ from a neighbour in one detail, and only together do they pin the rule: "100
// East Hastings St" is the index's EAST HASTINGS ST., "100 E Hastings St" is HASTINGS ST. with a
// direction. In the byte escapes, a hex escape takes in every hex digit after it, so a letter from
// a to f or a digit right behind one needs the literal split in two.
const FindCase kStreets[] = {
    {"a number that is a street stays a street", "20123 88 Ave, Langley", "88 AVE. [LN]", AddressFit::whole_name},
    {"the index's name over a reading", "100 East Hastings St, Surrey", "EAST HASTINGS ST. [SU]",
     AddressFit::whole_name},
    {"a direction before the name", "100 E Hastings St, Burnaby", "HASTINGS ST. E [BU]", AddressFit::whole_name},
    {"the index's name where no community decides", "100 East Hastings St", "EAST HASTINGS ST. [SU]",
     AddressFit::whole_name},
    {"a letter before the name is a direction", "100 E Hastings St", "HASTINGS ST. E [BU]", AddressFit::whole_name},
    {"the whole name, not a longer one", "Kingsway", "KINGSWAY [BU]; KINGSWAY [VA]", AddressFit::whole_name},
    {"a start of names only when no whole one fits", "Kingsw, Burnaby", "KINGSWAY [BU]; KINGSWOOD RD. [BU]",
     AddressFit::name_start},
    {"a type the name does not have", "Kingsway Avenue", "KINGSWAY [BU]; KINGSWAY [VA]", AddressFit::other_type},
    {"a type the table does not hold", "Abbeybank Highway", "ABBEYBANK HWY. [WR]", AddressFit::whole_name},
    {"no direction written: any", "4500 Balfour Ave, Vancouver", "BALFOUR AVE. E. [VA]; BALFOUR AVE. W. [VA]",
     AddressFit::whole_name},
    {"a direction the name does not have", "4500 N Balfour Ave, Vancouver",
     "BALFOUR AVE. E. [VA]; BALFOUR AVE. W. [VA]", AddressFit::other_direction},
    {"Mc written apart", "123 Mc Donald Rd, Richmond", "McDONALD RD. [RI]", AddressFit::whole_name},
    {"Saint for ST., a curly apostrophe", "Saint Andrew\x92s Place, New West", "ST. ANDREW'S PL. [NW]",
     AddressFit::whole_name},
    {"marks between the parts", "# 5 - 1234 Kingsway / Burnaby", "KINGSWAY [BU]", AddressFit::whole_name},
    {"a no-break space and odd spacing", "1234\xA0Kingsway ,\xA0 Burnaby", "KINGSWAY [BU]", AddressFit::whole_name},
    {"both North Vancouvers", "123 Lonsdale Ave, North Van", "LONSDALE AVE.,CT. [NVD]", AddressFit::whole_name},
    {"Mt for MOUNT, a direction after the type", "Mt Baker Way N", "MOUNT BAKER WY. N. [CO]", AddressFit::whole_name},
    {"words written apart that the index joins", "1234 Kings Way, Vancouver", "KINGSWAY [VA]", AddressFit::whole_name},
    {"a code that is also a direction: the community that holds it", "11th St NW", "11TH ST. [NW]",
     AddressFit::whole_name},
    {"a wrong direction: the names of the type written before the others", "123 W. 4th Ave, New West", "4TH AVE. [NW]",
     AddressFit::other_direction},
    {"a community that does not hold the street", "1234 Kingsway, Surrey", "", AddressFit::whole_name},
    {"no such street", "1234 Kingswy Rd, Burnaby", "", AddressFit::none},
};

INSTANTIATE_TEST_SUITE_P(StandIn, AddressStreets, ::testing::ValuesIn(kStreets));

// Compares whole sentences, so new wording in DescribeReading has to be repeated here. The rows
// show the order: the street and its community, then how the fit falls short, then the parts left
// out, separated by semicolons.
TEST(StandInAddressWords, SayHowTheLineWasRead)
{
    const struct {
        const char* line;
        const char* words;
    } cases[] = {
        {"#305-1234 Kingsway, Burnaby BC V5H 2B1",
         "KINGSWAY in Burnaby; the unit, the number, the province and the postal code left out"},
        {"Kingsway", "KINGSWAY"},
        {"1234 Kingsway, Surrey", "KINGSWAY, not in Surrey but in Burnaby and Vancouver; the number left out"},
        {"1234 Kingswy Rd, Burnaby", "no street named Kingswy Rd in Burnaby; the number left out"},
        {"Kingsway Avenue", "KINGSWAY; not of the type written"},
        {"4500 N Balfour Ave, Vancouver",
         "BALFOUR AVE. E. or BALFOUR AVE. W. in Vancouver; not with the direction N; the number left out"},
        {"Kingsw, Burnaby", "KINGSWAY or KINGSWOOD RD. in Burnaby; names that start with Kingsw"},
        {"123 Lonsdale Ave, North Van",
         "LONSDALE AVE.,CT. in N. Vancouver City or N. Vancouver Dist.; the number "
         "left out"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DescribeReading(Reader().Read(c.line)), c.words) << c.line;
}

// ---- Lines that are no address ------------------------------------------------

TEST(AddressLines, ThatHoldNoAddressSaySo)
{
    const struct {
        // A string with its own length, unlike the other tables' plain pointers, because one case
        // has a zero byte in the middle: its 9 bytes are the 5 of "Kings", the zero and the 3 of
        // "way". From a bare literal the text would end at "Kings".
        std::string line;
        const char* problem;
    } cases[] = {
        {"", "the line is empty"},
        {"   \t ", "the line is empty"},
        {"#", "the line has no letters, so no street name"},
        {"... ,,, --", "the line has no letters, so no street name"},
        {"12345", "the line has no letters, so no street name"},
        {"#305-1234", "the line has no letters, so no street name"},
        {std::string(4096, 'a'), "the line is longer than 256 bytes, longer than any address"},
        {"Kings\x81way", "the line holds bytes that are no text"},
        {std::string("Kings\0way", 9), "the line holds bytes that are no text"},
        {"Burnaby", "the line names a community but no street"},
        {"North Van, BC", "the line names a community but no street"},
        {"V5H 2B1", "the line has no street name"},
    };
    for (const auto& c : cases) {
        const AddressReading reading = Reader().Read(c.line);
        // The cut keeps the line of 4096 letters from flooding the message.
        EXPECT_FALSE(reading.Read()) << c.line.substr(0, 40);
        EXPECT_EQ(reading.problem, c.problem) << c.line.substr(0, 40);
        // For a refused line the description is the problem itself, with nothing added.
        EXPECT_EQ(DescribeReading(reading), c.problem);
        EXPECT_TRUE(reading.records.empty());
    }
}

// ---- An index of the test's own ---------------------------------------------------

// The rules that do not hang on the stand-in's names: a whole name before a
// longer one it starts, and the reading that finds the street in the named
// community before the nearer one that does not.
TEST(AddressReaderOfAnyIndex, WholeNamesAndTheNamedCommunityDecide)
{
    // The reader is handed the array without a count, and the row of nulls closes it. The
    // community codes have to be ones the reader knows, since the lines below name Burnaby,
    // Vancouver, Richmond or Surrey in words. Readings point at records, so the array is declared
    // before the reader and outlives it.
    const StreetRecord index[] = {
        {"KINGSWAYNE RD.", "BU", "1", "A-1"}, {"KINGSWAY", "VA", "2", "B-2"}, {"EAST MAIN ST.", "VA", "3", "C-3"},
        {"MAIN ST. E.", "BU", "4", "D-4"},    {"THE MALL", "SU", "5", "E-5"}, {nullptr, nullptr, nullptr, nullptr},
    };
    const AddressReader reader(index);
    // KINGSWAYNE RD. comes first in the index and starts with the same letters, yet the whole name
    // wins alone.
    EXPECT_EQ(RecordsOf(reader.Read("Kingsway")), "KINGSWAY [VA]");
    EXPECT_EQ(RecordsOf(reader.Read("Kingswayne")), "KINGSWAYNE RD. [BU]");
    EXPECT_EQ(reader.Read("Kingswayne").fit, AddressFit::whole_name);
    // One letter more than KINGSWAY and no start of KINGSWAYNE, so neither the whole-name rule nor
    // the name-start rule applies.
    EXPECT_EQ(RecordsOf(reader.Read("Kingsways")), "");
    // The same words are read three times with only the community changed. Vancouver holds EAST
    // MAIN ST., so "East" is part of the name; Burnaby holds only MAIN ST. E., so "East" has to be
    // the direction; with no community named, the index's own name is preferred.
    EXPECT_EQ(RecordsOf(reader.Read("1 East Main St, Vancouver")), "EAST MAIN ST. [VA]");
    EXPECT_EQ(RecordsOf(reader.Read("1 East Main St, Burnaby")), "MAIN ST. E. [BU]");
    EXPECT_EQ(RecordsOf(reader.Read("1 East Main St")), "EAST MAIN ST. [VA]");
    // The name in the index starts with THE, which the line may leave out.
    EXPECT_EQ(RecordsOf(reader.Read("1 Mall, Surrey")), "THE MALL [SU]");
}

TEST(AddressReaderOfAnyIndex, TwoWaysThatFitAsWellKeepBothStreets)
{
    // "7300 B Alberta St" is number 7300 B on ALBERTA ST., or number 7300 on
    // B ALBERTA ST.: neither is guessed.
    const StreetRecord index[] = {
        {"ALBERTA ST.", "RI", "1", "A-1"},
        {"B ALBERTA ST.", "RI", "2", "B-2"},
        {"CEDAR AVE.", "RI", "3", "C-3"},
        {nullptr, nullptr, nullptr, nullptr},
    };
    const AddressReader reader(index);
    const AddressReading both = reader.Read("7300 B Alberta St, Richmond");
    EXPECT_EQ(RecordsOf(both), "ALBERTA ST. [RI]; B ALBERTA ST. [RI]");
    EXPECT_TRUE(both.read_two_ways);
    // Looks for the phrase anywhere, as the rest of the sentence is not this test's concern.
    EXPECT_NE(DescribeReading(both).find("reads two ways"), std::string::npos) << DescribeReading(both);
    // One way that fits better decides alone.
    const AddressReading one = reader.Read("7300 Cedar Ave, Richmond");
    EXPECT_EQ(RecordsOf(one), "CEDAR AVE. [RI]");
    EXPECT_FALSE(one.read_two_ways);
}

// Every word of the table is of a kind the reader files: a kind added after
// the count would be written past the reader's table of meanings.
TEST(AddressWords, EveryRowIsOfACountedKindAndFoldedWithoutFullStops)
{
    int rows = 0;
    // A row with a null text ends the table, so a row placed after it would be neither counted nor
    // checked.
    for (const AddressWord* word = kAddressWords; word->text != nullptr; ++word, ++rows) {
        // The kinds are numbered from 0, so the highest one allowed is the count less one.
        EXPECT_LT(static_cast<int>(word->kind), kAddressWordKinds) << word->text;
        EXPECT_EQ(std::string(word->text).find('.'), std::string::npos) << word->text;
        // Looks for the capitals A to Z alone; an accented capital would not be noticed here.
        for (const char* c = word->text; *c != '\0'; ++c)
            EXPECT_FALSE(*c >= 'A' && *c <= 'Z') << word->text;
    }
    // An empty table would pass the loop without a single check.
    EXPECT_GT(rows, 100);
}

// ---- Slips ------------------------------------------------------------------------

TEST(AddressSlips, AMisspeltStreetOffersTheNearestNamesOfTheNamedCommunity)
{
    // "Albrta" lacks one letter of ALBERTA. The slip must not be taken for a find: the records
    // stay empty, and the name is offered in a list apart.
    const AddressReading reading = Reader().Read("7300 Albrta St, Richmond");
    EXPECT_TRUE(reading.records.empty());
    // Has to stop the test, since front() on an empty vector is undefined.
    ASSERT_FALSE(reading.nearest.empty()) << DescribeReading(reading);
    EXPECT_STREQ(reading.nearest.front().name, "ALBERTA ST.");
    for (const StreetSuggestion& offered : reading.nearest) {
        // The line names Richmond, so an offer lists that community alone, even for a name that
        // other communities have too. The size is checked first because front() needs an element.
        ASSERT_EQ(offered.communities.size(), 1u) << offered.name;
        EXPECT_STREQ(offered.communities.front(), "RI") << offered.name;
    }
    // rfind with position 0 tries the start of the text only, so a result of 0 means that it
    // begins with these words; further names may follow.
    EXPECT_EQ(DescribeNearest(reading).rfind("nearest: ALBERTA ST. (Richmond)", 0), 0u) << DescribeNearest(reading);
    // A street found offers none.
    EXPECT_TRUE(Reader().Read("7300 Alberta St, Richmond").nearest.empty());
}

// Each misspelt line has a near neighbour of what is accepted: "Brunaby" swaps two letters of
// Burnaby and is still read as it, while "Bxrnxy" has two letters changed and one missing, three
// slips, and gives no community. The correctly written line makes sure that the misspelt flag is
// not simply always set.
TEST(AddressSlips, ACommunityWithALetterOrTwoWrongIsTheOneItNearlyIs)
{
    const struct {
        const char* line;
        const char* code;  // the community read; null for none
        bool misspelt;
    } cases[] = {
        {"3456 Kingsway, Burnaby", "BU", false},
        {"3456 Kingsway, Burnby", "BU", true},
        {"3456 Kingsway, Brunaby", "BU", true},
        {"7300 Alberta St, Richmnd", "RI", true},
        {"7300 Alberta St Richmnd", "RI", true},
        // Three letters wrong, or too short to tell: no community.
        {"3456 Kingsway, Bxrnxy", nullptr, false},
        {"3456 Kingsway, Hpe", nullptr, false},
    };
    for (const auto& c : cases) {
        const AddressReading reading = Reader().Read(c.line);
        EXPECT_EQ(reading.community_misspelt, c.misspelt) << c.line;
        if (c.code == nullptr) {
            EXPECT_TRUE(reading.communities.empty()) << c.line << ": " << DescribeReading(reading);
            // With no community there is nothing for front() to return, and the checks below do
            // not apply.
            continue;
        }
        ASSERT_EQ(reading.communities.size(), 1u) << c.line << ": " << DescribeReading(reading);
        EXPECT_STREQ(reading.communities.front()->code, c.code) << c.line;
        // Checked both ways: the description must say how a misspelt community was read, and must
        // not say it of one written correctly.
        EXPECT_EQ(DescribeReading(reading).find(" read as ") != std::string::npos, c.misspelt) << c.line;
    }
}

// ---- The names people use for communities -------------------------------------

TEST(CommunityNamesPeopleUse, NameTheirCommunities)
{
    const struct {
        const char* text;
        // In the order CommunitiesCalled returns them, since vectors are compared element by
        // element: NVC before NVD.
        std::vector<std::string> codes;
    } cases[] = {
        {"PoCo", {"PC"}},
        {"poco", {"PC"}},
        {"PoMo", {"PM"}},
        {"New West", {"NW"}},
        {"new-west", {"NW"}},
        {"West Van", {"WV"}},
        {"North Van", {"NVC", "NVD"}},
        {"north vancouver", {"NVC", "NVD"}},
        {"N. Van", {"NVC", "NVD"}},
        {"DNV", {"NVD"}},
        {"City of North Vancouver", {"NVC"}},
        {"N Vancouver City", {"NVC"}},
        {"Coq", {"CO"}},
        {"burnaby", {"BU"}},
        {"bu", {"BU"}},
        {"P.Me", {"P.Me"}},
        {"Port", {}},
        {"Vanc", {}},
        {"", {}},
    };
    // The rows accept any case, a hyphen for a blank and a full stop after a letter, but not the
    // start of a name: "Vanc" and "Port" give an empty list, as "" does.
    for (const auto& c : cases) {
        std::vector<std::string> codes;
        // Collected as strings so that the comparison is of the text of the codes and not of
        // pointers.
        for (const CommunityEntry* row : CommunitiesCalled(c.text))
            codes.emplace_back(row->code);
        EXPECT_EQ(codes, c.codes) << c.text;
    }
}

}  // namespace
