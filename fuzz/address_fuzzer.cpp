// Fuzzes the address reader with any bytes: each input is one line, copied
// into a buffer of exactly its size so that a read past its end is caught.
// Whatever the line, the reading must hold together: a refused line says
// why and finds nothing; a line read finds only records of the names it
// reports, in index order, in the communities it names; a crossing's
// records are its two streets' and each meets the other; and its words can
// be made.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "address_reader.h"
#include "street_data.h"
#include "street_search.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const AddressReader kReader(streets);
    std::unique_ptr<char[]> line(new char[size == 0 ? 1 : size]);
    if (size != 0)
        std::memcpy(line.get(), data, size);
    const AddressReading reading = kReader.Read(std::string_view(line.get(), size));
    Check(!DescribeReading(reading).empty());
    if (!reading.Read()) {
        Check(reading.records.empty() && reading.names.empty());
        return 0;
    }
    const StreetRecord* previous = nullptr;
    for (const StreetRecord* record : reading.records) {
        Check(record > previous);
        previous = record;
        bool named = false;
        for (const char* name : reading.names)
            named = named || std::strcmp(name, record->name) == 0;
        Check(named);
        bool in_community = reading.communities.empty();
        for (const CommunityEntry* row : reading.communities)
            in_community = in_community || InCommunity(record->community, row->code);
        Check(in_community);
    }
    if (reading.IsCrossing()) {
        Check(reading.crossing.size() == 2 && reading.where.size() == reading.records.size());
        for (const StreetRecord* record : reading.records) {
            const Meeting* where = reading.WhereMet(*record);
            Check(where != nullptr && where->Met() && !DescribeMeeting(*where).empty());
            bool of_a_street = false;
            for (const AddressReading& street : reading.crossing) {
                for (const StreetRecord* of_street : street.records)
                    of_a_street = of_a_street || of_street == record;
            }
            Check(of_a_street);
        }
        return 0;
    }
    Check(reading.where.empty());
    Check(reading.records.empty() ==
          (reading.fit == AddressFit::none || !reading.elsewhere.empty() || reading.names.empty()));
    return 0;
}
