// Address lines: reading one line with the core's reader, the lines of the
// table of address lines (tests/core/address_lines.tsv) in turn; a line
// whose street is misspelt, with the nearest names it offers; reading a
// crossing of two streets over the whole index, crossings made from it in
// turn, half of streets that meet and half of streets picked at random; and
// vellarin-lookup --address --file on 10,000 address lines against --file
// on the same 10,000 streets' bare names, the two in turns (bench/run_order.h),
// each round's wall time of each process with its output read through a
// pipe. The files are made from the index in a temporary folder at the
// start, the same for every run, and removed at the end.
//
// Usage: address_bench [benchmark options]
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "address_reader.h"
#include "atlas_pages.h"
#include "cp1252.h"
#include "run_order.h"
#include "spawn_reader.h"
#include "street_data.h"
#include "street_rules.h"
#include "table_helpers.h"

namespace {

constexpr int kLines = 10000;

double NowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The table's lines, in the index's code page as the reader takes them.
std::vector<std::string> TableLines()
{
    std::ifstream file(VELLARIN_ADDRESS_LINES);
    std::vector<std::string> lines;
    std::string text;
    std::getline(file, text);  // the header
    while (std::getline(file, text)) {
        const cp1252::Encoded line = cp1252::FromUtf8(text.substr(0, text.find('\t')));
        if (line.status == cp1252::Encoded::Status::ok)
            lines.push_back(line.text);
    }
    return lines;
}

void BM_ReadOneAddressLine(benchmark::State& state)
{
    static const AddressReader reader(streets);
    static const std::vector<std::string> lines = TableLines();
    if (lines.empty()) {
        state.SkipWithError("no table of address lines");
        return;
    }
    std::size_t at = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        const AddressReading reading = reader.Read(lines[at]);
        found += reading.records.size();
        benchmark::DoNotOptimize(found);
        at = (at + 1) % lines.size();
    }
    state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_ReadOneAddressLine);

// Lines whose street is misspelt, so that the reading finds none and offers
// the nearest names: "1234 KNGSWAY, Burnaby", a letter of each name left
// out, for names at a stride through the index.
std::vector<std::string> SlipLines()
{
    constexpr int kStride = 97;
    std::vector<std::string> lines;
    const int index_size = tables::IndexSize();
    for (int at = 0; at < index_size; at += kStride) {
        std::string name = streets[at].name;
        if (name.size() < 6)
            continue;
        name.erase(2, 1);
        lines.push_back("1234 " + name + ", " + CommunityDisplayName(streets[at].community));
    }
    return lines;
}

void BM_ReadOneMisspeltLine(benchmark::State& state)
{
    static const AddressReader reader(streets);
    static const std::vector<std::string> lines = SlipLines();
    std::size_t at = 0;
    std::size_t offered = 0;
    for (auto _ : state) {
        const AddressReading reading = reader.Read(lines[at]);
        offered += reading.nearest.size();
        benchmark::DoNotOptimize(offered);
        at = (at + 1) % lines.size();
    }
    state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_ReadOneMisspeltLine)->Unit(benchmark::kMicrosecond);

// Crossings made from the index: "A & B" for two names that share a page
// and a square, in turns with two names picked at random, which seldom
// meet; MAPLE ST., the name with the most records, among them.
std::vector<std::string> CrossingLines()
{
    constexpr std::size_t kPairs = 1000;
    std::map<std::pair<AtlasPage, GridSquare>, std::vector<const char*>> names_at;
    for (const StreetRecord* record = streets; record->name != nullptr; ++record) {
        const AtlasPlace place = PlaceOf(*record);
        for (const AtlasPage& page : place.pages) {
            for (const GridSquare& square : place.squares) {
                std::vector<const char*>& names = names_at[{page, square}];
                if (names.size() < 2 && (names.empty() || std::strcmp(names.front(), record->name) != 0))
                    names.push_back(record->name);
            }
        }
    }
    std::vector<std::string> meeting;
    for (const auto& [at, names] : names_at) {
        if (names.size() == 2)
            meeting.push_back(std::string(names[0]) + " & " + names[1]);
    }
    std::mt19937 random(20261218);
    std::shuffle(meeting.begin(), meeting.end(), random);
    const int index_size = tables::IndexSize();
    std::vector<std::string> lines{"MAPLE ST. & WHITELEA AVE."};
    for (std::size_t i = 0; i < kPairs && i < meeting.size(); ++i) {
        lines.push_back(meeting[i]);
        lines.push_back(std::string(streets[random() % static_cast<unsigned>(index_size)].name) + " and " +
                        streets[random() % static_cast<unsigned>(index_size)].name);
    }
    return lines;
}

void BM_ReadOneCrossing(benchmark::State& state)
{
    static const AddressReader reader(streets);
    static const std::vector<std::string> lines = CrossingLines();
    std::size_t at = 0;
    std::size_t crossings = 0;
    std::size_t met = 0;
    std::size_t read = 0;
    for (auto _ : state) {
        const AddressReading reading = reader.Read(lines[at]);
        crossings += reading.IsCrossing() ? 1 : 0;
        met += reading.FindsStreets() && reading.IsCrossing() ? 1 : 0;
        ++read;
        benchmark::DoNotOptimize(met);
        at = (at + 1) % lines.size();
    }
    state.counters["lines"] = static_cast<double>(lines.size());
    state.counters["crossing_share"] = static_cast<double>(crossings) / static_cast<double>(read);
    state.counters["met_share"] = static_cast<double>(met) / static_cast<double>(read);
}
BENCHMARK(BM_ReadOneCrossing)->Unit(benchmark::kMicrosecond);

// 10,000 streets of the index, ASCII names only: each as an address line
// with a unit, a number and its community, and as its bare name.
struct Files {
    std::string dir;
    std::string addresses;
    std::string names;
};

std::string made_dir;

const Files& TheFiles()
{
    static const Files files = [] {
        Files made;
        std::string pattern = std::filesystem::temp_directory_path().string() + "/vellarin-address-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("address_bench: mkdtemp");
            std::exit(1);
        }
        made.dir = made_dir = pattern;
        std::mt19937 random(20261218);
        const int index_size = tables::IndexSize();
        std::string addresses, names;
        for (int lines = 0; lines < kLines;) {
            const StreetRecord& record = streets[random() % static_cast<unsigned>(index_size)];
            const std::string name = record.name;
            if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
                continue;
            const unsigned number = 100 + random() % 19900;
            addresses += "#" + std::to_string(100 + random() % 900) + "-" + std::to_string(number) + " " + name + ", " +
                         CommunityDisplayName(record.community) + " BC V5H 2B1\n";
            names += name + "\n";
            ++lines;
        }
        made.addresses = made.dir + "/addresses.txt";
        std::ofstream(made.addresses, std::ios::binary) << addresses;
        made.names = made.dir + "/names.txt";
        std::ofstream(made.names, std::ios::binary) << names;
        return made;
    }();
    return files;
}

// One run of the tool, its output read to the end: the wall time, or -1.
double RunTool(std::vector<std::string> args)
{
    args.insert(args.begin(), VELLARIN_LOOKUP);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const double start = NowMs();
    SpawnedReader child;
    if (SpawnReader(argv.data(), false, child) != 0)
        return -1;
    char buffer[65536];
    while (read(child.out, buffer, sizeof buffer) > 0) {
    }
    close(child.out);
    int status = 0;
    waitpid(child.pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 2)
        return -1;
    return NowMs() - start;
}

// Each iteration is one round: both ways, in turns. The time reported is
// the addresses'; the counters hold both medians and their ratio.
void BM_TenThousandAddressesAgainstBareNames(benchmark::State& state)
{
    const Files& files = TheFiles();
    std::vector<double> addresses_ms, names_ms, ratios;
    std::size_t round = 0;
    for (auto _ : state) {
        double addresses = 0, names = 0;
        for (const std::size_t way : RunOrder(2, round)) {
            if (way == 0)
                addresses = RunTool({"--address", "-f", "tsv", "--no-header", "--file", files.addresses});
            else
                names = RunTool({"-f", "tsv", "--no-header", "--file", files.names});
        }
        if (addresses < 0 || names < 0) {
            state.SkipWithError("vellarin-lookup did not run or failed");
            return;
        }
        addresses_ms.push_back(addresses);
        names_ms.push_back(names);
        ratios.push_back(addresses / names);
        state.SetIterationTime(addresses / 1e3);
        ++round;
    }
    state.counters["addresses_ms"] = Median(addresses_ms);
    state.counters["names_ms"] = Median(names_ms);
    state.counters["ratio"] = Median(ratios);
}
BENCHMARK(BM_TenThousandAddressesAgainstBareNames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!made_dir.empty())
        std::filesystem::remove_all(made_dir);
    return 0;
}
