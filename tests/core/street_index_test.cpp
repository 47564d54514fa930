// What the compiled-in street index adds to data/streets.tsv: the build turns
// the file into the `streets` table, and into the terminal tool's rows of
// offsets, which must both hold the file's records byte for byte and in
// order, and the C++ matcher must find in either what the index generator's
// replica of the matcher finds in the file. Neither depends on the
// figures of the stand-in index (those are measured once, by
// `tools/generate_streets.py --check`, the ctest test index_shape), so both
// hold for any index put in data/streets.tsv.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "street_data.h"
#include "street_rows.h"
#include "street_rules.h"
#include "street_search.h"

namespace {

std::vector<std::string> split(const std::string& s, char sep)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = s.find(sep, start);
        parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

// The lines of a text file, without their line feeds; the last line may
// lack one. False with `error` set when the file cannot be read.
bool read_lines(const char* path, std::vector<std::string>& lines, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = std::string(path) + ": cannot open: " + std::strerror(errno);
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    lines = split(text, '\n');
    if (lines.back().empty())
        lines.pop_back();
    return true;
}

// "path:line" for messages about a line of a file.
std::string at_line(const char* path, std::size_t line) { return std::string(path) + ":" + std::to_string(line); }

// One search of the generator's table and the lines of streets.tsv that its
// replica of the matcher found.
struct ReplicaSearch {
    std::size_t line = 0;  // in the searches file
    std::string query, type, direction, community;
    int type_index = -1;
    std::vector<std::size_t> found;
};

int type_row(const std::string& name)
{
    for (int i = 0; street_types[i].name != nullptr; ++i) {
        if (name == street_types[i].name)
            return i;
    }
    return -1;
}

// Reads the file `generate_streets.py --searches` writes; a malformed line
// fails the test with the file, line and problem.
std::vector<ReplicaSearch> replica_searches()
{
    const char* path = VELLARIN_STREET_SEARCHES;
    std::vector<std::string> lines;
    std::string error;
    if (!read_lines(path, lines, error)) {
        ADD_FAILURE() << error;
        return {};
    }
    const std::string header = "query\ttype\tdirection\tcommunity\tlines of ";
    if (lines.empty() || lines.front().compare(0, header.size(), header) != 0) {
        ADD_FAILURE() << at_line(path, 1) << ": header line is not \"" << header << "<index file>\"";
        return {};
    }
    std::vector<ReplicaSearch> searches;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string where = at_line(path, i + 1);
        const auto fields = split(lines[i], '\t');
        if (fields.size() != 5) {
            ADD_FAILURE() << where << ": expected 5 TAB-separated fields (query, type, direction, community, lines), "
                          << "found " << fields.size();
            continue;
        }
        ReplicaSearch s;
        s.line = i + 1;
        s.query = fields[0];
        s.type = fields[1];
        s.direction = fields[2];
        s.community = fields[3];
        if (!s.type.empty()) {
            s.type_index = type_row(s.type);
            if (s.type_index < 0) {
                ADD_FAILURE() << where << ": street type '" << s.type << "' is not a row of the compiled table";
                continue;
            }
        }
        bool numbers_ok = true;
        if (!fields[4].empty()) {
            for (const std::string& number : split(fields[4], ' ')) {
                char* end = nullptr;
                const unsigned long value = std::strtoul(number.c_str(), &end, 10);
                if (number.empty() || *end != '\0' || value < 2 || (!s.found.empty() && value <= s.found.back())) {
                    ADD_FAILURE() << where << ": '" << number << "' is not a line number of a record after "
                                  << (s.found.empty() ? std::string("the header") : std::to_string(s.found.back()));
                    numbers_ok = false;
                    break;
                }
                s.found.push_back(value);
            }
        }
        if (numbers_ok)
            searches.push_back(std::move(s));
    }
    return searches;
}

// The lines of streets.tsv (the header is line 1) of the records the C++
// matcher finds.
std::vector<std::size_t> cpp_search(const ReplicaSearch& s)
{
    const SearchCriteria criteria{s.query.c_str(), s.type_index, s.direction.c_str(), s.community.c_str()};
    std::vector<std::size_t> found;
    ForEachMatch(streets, criteria,
                 [&](const StreetRecord& r) { found.push_back(static_cast<std::size_t>(&r - streets) + 2); });
    return found;
}

// The same over the index's rows, whose records are made as the scan
// reaches them: each is known by its name's place in the text.
std::vector<std::size_t> cpp_search_of_rows(const ReplicaSearch& s)
{
    static const std::unordered_map<const char*, std::size_t> kLineOfName = [] {
        std::unordered_map<const char*, std::size_t> lines;
        const StreetRows rows = CompiledStreetRows();
        for (std::uint32_t i = 0; i < rows.count; ++i)
            lines.emplace(RecordAt(rows, i).name, i + 2);
        return lines;
    }();
    const SearchCriteria criteria{s.query.c_str(), s.type_index, s.direction.c_str(), s.community.c_str()};
    std::vector<std::size_t> found;
    ForEachMatch(CompiledStreetRows(), criteria,
                 [&](const StreetRecord& r) { found.push_back(kLineOfName.at(r.name)); });
    return found;
}

// Where two sorted lists of line numbers part: empty when they are equal.
std::string difference(const std::vector<std::size_t>& cpp, const std::vector<std::size_t>& replica)
{
    if (cpp == replica)
        return "";
    std::ostringstream out;
    out << "the C++ matcher finds " << cpp.size() << " records, the replica " << replica.size() << "; ";
    std::size_t i = 0;
    while (i < cpp.size() && i < replica.size() && cpp[i] == replica[i])
        ++i;
    if (i < cpp.size() && (i == replica.size() || cpp[i] < replica[i]))
        out << "only the C++ matcher finds line " << cpp[i];
    else
        out << "only the replica finds line " << replica[i];
    return out.str();
}

// ---------------------------------------------------------------------------

TEST(StreetIndexSource, TheTableIsStreetsTsvRecordForRecordThenItsTerminator)
{
    const char* path = VELLARIN_STREETS_TSV;
    std::vector<std::string> lines;
    std::string error;
    ASSERT_TRUE(read_lines(path, lines, error)) << error;
    ASSERT_FALSE(lines.empty()) << path << ": empty";
    ASSERT_EQ(lines.front(), "name\tcommunity\tpage\tgrid") << at_line(path, 1) << ": header line";
    const std::size_t records = lines.size() - 1;
    ASSERT_GT(records, 0u) << path << ": no records";
    // The walk stops at the first missing record, so it never reads past the
    // table's terminator.
    for (std::size_t i = 0; i < records; ++i) {
        const StreetRecord& r = streets[i];
        ASSERT_NE(r.name, nullptr) << at_line(path, i + 2) << ": the table ends before this line";
        ASSERT_TRUE(r.community != nullptr && r.page != nullptr && r.grid != nullptr)
            << at_line(path, i + 2) << ": a null field";
        const std::string joined = std::string(r.name) + '\t' + r.community + '\t' + r.page + '\t' + r.grid;
        ASSERT_EQ(joined, lines[i + 1]) << at_line(path, i + 2);
    }
    const StreetRecord& end = streets[records];
    EXPECT_EQ(end.name, nullptr) << "the table goes on past the last line of " << path;
    EXPECT_EQ(end.community, nullptr);
    EXPECT_EQ(end.page, nullptr);
    EXPECT_EQ(end.grid, nullptr);
}

// The terminal tool's rows and the window's table: the same records in the
// same order, each field the same bytes up to its NUL; and the table made
// from the rows for what keeps records by address is the window's again,
// its terminator included.
TEST(StreetIndexSource, TheRowsHoldTheTablesRecordsInItsOrder)
{
    const StreetRows rows = CompiledStreetRows();
    ASSERT_EQ(rows.count, static_cast<std::uint32_t>(TableRowCount(streets)));
    const std::vector<StreetRecord> made = RecordTableOf(rows);
    ASSERT_EQ(made.size(), rows.count + std::size_t{1});
    const auto same = [](const StreetRecord& a, const StreetRecord& b) {
        return std::strcmp(a.name, b.name) == 0 && std::strcmp(a.community, b.community) == 0 &&
               std::strcmp(a.page, b.page) == 0 && std::strcmp(a.grid, b.grid) == 0;
    };
    for (std::uint32_t i = 0; i < rows.count; ++i) {
        ASSERT_TRUE(same(RecordAt(rows, i), streets[i]))
            << "row " << i << ": " << RecordAt(rows, i).name << " | " << streets[i].name;
        ASSERT_TRUE(same(made[i], streets[i])) << "made record " << i;
    }
    const StreetRecord& end = made.back();
    EXPECT_TRUE(end.name == nullptr && end.community == nullptr && end.page == nullptr && end.grid == nullptr);
    // The scan reaches every row once, in order.
    std::uint32_t walked = 0;
    ForEachRecord(rows, [&](const StreetRecord& r) {
        EXPECT_TRUE(walked < rows.count && same(r, streets[walked])) << "walked row " << walked;
        ++walked;
    });
    EXPECT_EQ(walked, rows.count);
}

// Two implementations of the search, the program's (over the table and over
// the rows) and the generator's in Python, over the whole index: every
// search of the generator's table must select the same records in the same
// order.
TEST(StreetIndexSearch, TheCppMatcherFindsWhatTheGeneratorsReplicaFinds)
{
    const auto searches = replica_searches();
    ASSERT_FALSE(searches.empty()) << VELLARIN_STREET_SEARCHES << ": no searches";
    for (const ReplicaSearch& s : searches) {
        EXPECT_EQ(difference(cpp_search(s), s.found), "")
            << at_line(VELLARIN_STREET_SEARCHES, s.line) << ": query '" << s.query << "', type '" << s.type
            << "', direction '" << s.direction << "', community '" << s.community << "'";
        EXPECT_EQ(difference(cpp_search_of_rows(s), s.found), "")
            << "over the rows: " << at_line(VELLARIN_STREET_SEARCHES, s.line) << ": query '" << s.query << "', type '"
            << s.type << "', direction '" << s.direction << "', community '" << s.community << "'";
    }
}

// The searches take each street type, each community and each direction at
// least once, so that a row the compiled tables gain is compared too.
TEST(StreetIndexSearch, TheSearchesTakeEveryTypeCommunityAndDirection)
{
    std::set<std::string> types, codes, directions;
    for (const ReplicaSearch& s : replica_searches()) {
        types.insert(s.type);
        codes.insert(s.community);
        directions.insert(s.direction);
    }
    for (const StreetTypeEntry* t = street_types; t->name != nullptr; ++t)
        EXPECT_EQ(types.count(t->name), 1u) << "no search by street type " << t->name;
    for (const CommunityEntry* c = communities; c->name != nullptr; ++c)
        EXPECT_EQ(codes.count(c->code), 1u) << "no search in community " << c->code;
    for (const char d : kDirectionLetters)
        EXPECT_EQ(directions.count(std::string(1, d)), 1u) << "no search by direction " << d;
}

}  // namespace
