// Two streets joined by "&", "and", "at" or "/" read as their crossing: the
// records of either that share a page and a grid square with a record of
// the other, and where; the index's own names before a crossing.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "address_reader.h"
#include "street_data.h"

namespace {

// The records found with where each meets the other street, "NAME [CODE]
// at page 11, A-2" each, in index order; "NAME [CODE]" alone for a record
// of a reading that is no crossing.
std::string MeetingsOf(const AddressReading& reading)
{
    std::string text;
    for (const StreetRecord* record : reading.records) {
        if (!text.empty())
            text += "; ";
        text += std::string(record->name) + " [" + record->community + "]";
        if (const Meeting* where = reading.WhereMet(*record))
            text += " at " + DescribeMeeting(*where);
    }
    return text;
}

struct CrossingCase {
    const char* why;
    const char* line;
    bool crossing;        // read as a crossing
    const char* meeting;  // MeetingsOf
    const char* words;    // DescribeReading
    const StreetRecord* index = streets;
};

std::ostream& operator<<(std::ostream& out, const CrossingCase& c) { return out << c.why; }

// ---- An index of the test's own -----------------------------------------------

// MAIN ST. meets OAK ST. on page 11 in A-2, in both communities; ELM ST.
// shares a page with it and no square, PINE ST. a square and no page;
// ROSE & THORN DR. is a name of its own beside ROSE AVE. and THORN DR.
const StreetRecord kIndex[] = {
    {"MAIN ST.", "VA", "10,11", "A-1,2"},  {"OAK ST.", "VA", "11", "A-2"},
    {"ELM ST.", "VA", "10", "B-5"},        {"PINE ST.", "VA", "12", "A-1"},
    {"OAK ST.", "BU", "11", "A-2,B-2"},    {"ROSE & THORN DR.", "VA", "20", "C-3"},
    {"ROSE AVE.", "VA", "20-22", "C-3,4"}, {"THORN DR.", "VA", "22", "C-4"},
    {"INLET WY.", "VA", "30", "Inset"},    {"COVE RD.", "VA", "30", "Inset"},
    {nullptr, nullptr, nullptr, nullptr},
};

class Crossings : public ::testing::TestWithParam<CrossingCase> {};

TEST_P(Crossings, MeetWhereTheyShareAPageAndASquare)
{
    const CrossingCase& c = GetParam();
    static const AddressReader own_reader(kIndex);
    static const AddressReader stand_in_reader(streets);
    const AddressReading reading = (c.index == kIndex ? own_reader : stand_in_reader).Read(c.line);
    EXPECT_EQ(reading.IsCrossing(), c.crossing) << c.line;
    EXPECT_EQ(MeetingsOf(reading), c.meeting) << c.line;
    EXPECT_EQ(DescribeReading(reading), c.words) << c.line;
    if (reading.IsCrossing()) {
        ASSERT_EQ(reading.crossing.size(), 2u);
        EXPECT_EQ(reading.where.size(), reading.records.size());
    }
}

const CrossingCase kOwnIndex[] = {
    {"two streets that meet, each record of either", "Main St & Oak St", true,
     "MAIN ST. [VA] at page 11, A-2; OAK ST. [VA] at page 11, A-2; OAK ST. [BU] at page 11, A-2",
     "where MAIN ST. meets OAK ST.", kIndex},
    {"the community after the comma is both streets'", "Oak Street at Main Street, Vancouver", true,
     "MAIN ST. [VA] at page 11, A-2; OAK ST. [VA] at page 11, A-2", "where OAK ST. meets MAIN ST. in Vancouver",
     kIndex},
    {"any case, and the word 'and'", "MAIN ST AND OAK ST, BURNABY", true, "",
     "MAIN ST. (only in Vancouver) and OAK ST. (page 11) in Burnaby, which never meet", kIndex},
    {"a page shared and no square", "Main St / Elm St", true, "",
     "MAIN ST. (pages 10,11) and ELM ST. (page 10), which never meet", kIndex},
    {"a square shared and no page", "Main St/Pine St", true, "",
     "MAIN ST. (pages 10,11) and PINE ST. (page 12), which never meet", kIndex},
    {"an inset without a square meets nothing", "Inlet Wy & Cove Rd", true, "",
     "INLET WY. (page 30) and COVE RD. (page 30), which never meet", kIndex},
    {"the index's name with & wins", "Rose & Thorn Dr", false, "ROSE & THORN DR. [VA]", "ROSE & THORN DR.", kIndex},
    {"a range of pages holds the page they meet on", "Rose Ave & Thorn Dr", true,
     "ROSE AVE. [VA] at page 22, C-4; THORN DR. [VA] at page 22, C-4", "where ROSE AVE. meets THORN DR.", kIndex},
    {"the words of a name, not a joiner inside one", "Oakland & Main St", false, "", "no street named Oakland Main St",
     kIndex},
    {"one street the index does not have", "Main St & Birch St", false, "", "no street named Main St Birch St", kIndex},
};

INSTANTIATE_TEST_SUITE_P(OwnIndex, Crossings, ::testing::ValuesIn(kOwnIndex));

// ---- The stand-in index ---------------------------------------------------------

const CrossingCase kStandIn[] = {
    {"two streets that meet", "Silverbank Hwy & Autumnhaven Ct", true,
     "AUTUMNHAVEN CT. [BU] at page 39, G-21; SILVERBANK HWY. [BU] at page 39, G-21",
     "where SILVERBANK HWY. meets AUTUMNHAVEN CT."},
    {"types written out", "Silverbank Highway at Autumnhaven Court", true,
     "AUTUMNHAVEN CT. [BU] at page 39, G-21; SILVERBANK HWY. [BU] at page 39, G-21",
     "where SILVERBANK HWY. meets AUTUMNHAVEN CT."},
    {"with a community: only its records", "Castleland Dr and Kingsway, Burnaby", true,
     "CASTLELAND DR. [BU] at page 48, E-81; KINGSWAY [BU] at page 48, E-81",
     "where CASTLELAND DR. meets KINGSWAY in Burnaby"},
    {"streets that never meet, with their pages", "Kingsway / Abbey Ave, Burnaby", true, "",
     "KINGSWAY (page 48) and ABBEY AVE. (page 28) in Burnaby, which never meet"},
    {"a street of the index with & in its name", "Rhum & Eigg Dr", false, "RHUM & EIGG DR. [SU]", "RHUM & EIGG DR."},
    {"& in a name, then a crossing with it", "Kingsway at Rhum & Eigg Dr", true, "",
     "KINGSWAY (pages 44,48) and RHUM & EIGG DR. (pages 126,142), which never meet"},
    {"& between directions of a name", "Fuller Cr N&S", false, "FULLER CR. N.&S. [CH]", "FULLER CR. N.&S."},
    {"/ in a name", "Agassiz/Rosedale Hwy", false, "AGASSIZ/ROSEDALE HWY. [KE]", "AGASSIZ/ROSEDALE HWY."},
};

INSTANTIATE_TEST_SUITE_P(StandIn, Crossings, ::testing::ValuesIn(kStandIn));

}  // namespace
