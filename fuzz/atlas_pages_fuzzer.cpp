// Fuzzes the reader of the index's page and grid fields and the page plan.
// Each field is copied into a heap buffer of exactly its size, so that a
// read past its end is caught, and every reading is checked against what
// holds for any input: what is left unread is the field's end; the read part
// alone reads to the same and leaves nothing; the pages and squares are in
// order, each once, within their bounds, and written out they read back to
// themselves; and the plan holds every query that is on a page, each listed
// page with exactly the queries on it.
//
// Input: lines, each a page field, a tab and a grid field, as the index's
// rows hold them (a line without a tab is a page field alone). Each field is
// taken up to 256 bytes, longer than any of the index's.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "atlas_pages.h"
#include "page_plan.h"

namespace {

constexpr std::size_t kLongestField = 256;

void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "atlas_pages_fuzzer: %s\n", what);
        std::abort();
    }
}

// `unread` is the end of `field`: the same bytes, where they are.
bool IsEndOf(std::string_view unread, std::string_view field)
{
    return unread.size() <= field.size() && unread.data() == field.data() + (field.size() - unread.size());
}

// The bytes in a heap buffer of exactly their size, no NUL after them.
class ExactCopy {
public:
    explicit ExactCopy(const std::string& text) : size_(text.size()), bytes_(new char[text.size()])
    {
        std::memcpy(bytes_.get(), text.data(), size_);
    }
    std::string_view View() const { return {bytes_.get(), size_}; }

private:
    std::size_t size_;
    std::unique_ptr<char[]> bytes_;
};

template <class Item>
bool InOrderEachOnce(const std::vector<Item>& items)
{
    return std::adjacent_find(items.begin(), items.end(), [](const Item& a, const Item& b) { return !(a < b); }) ==
           items.end();
}

std::vector<AtlasPage> CheckPages(const std::string& text)
{
    const ExactCopy exact(text);
    const std::string_view field = exact.View();

    const PageReading reading = ReadPages(field);
    Check(IsEndOf(reading.unread, field), "the unread part of a page field is not its end");
    Check(InOrderEachOnce(reading.pages), "pages out of atlas order or given twice");
    for (const AtlasPage& page : reading.pages) {
        const int highest = page.kind == AtlasPage::Kind::roman ? kHighestRomanPage : kHighestPageNumber;
        Check(page.number >= 1 && page.number <= highest, "a page past its bounds");
    }
    const PageReading read_part = ReadPages(field.substr(0, field.size() - reading.unread.size()));
    Check(read_part.unread.empty(), "the read part of a page field leaves something unread");
    Check(read_part.pages == reading.pages, "the read part of a page field reads to other pages");
    const PageReading written = ReadPages(PageList(reading.pages));
    Check(written.unread.empty() && written.pages == reading.pages, "pages written out read to other pages");
    return reading.pages;
}

void CheckGrid(const std::string& text)
{
    const ExactCopy exact(text);
    const std::string_view field = exact.View();

    const GridReading reading = ReadGrid(field);
    Check(IsEndOf(reading.unread, field), "the unread part of a grid field is not its end");
    Check(InOrderEachOnce(reading.squares), "squares out of order or given twice");
    std::string written = reading.inset && !reading.squares.empty() ? "INS " : "";
    for (const GridSquare& square : reading.squares) {
        Check(square.inset == reading.inset, "a square of the inset in a field that names none, or the other way");
        Check(IsGridLetter(square.letter), "a square of a letter no grid has");
        Check(square.number >= 1 && square.number <= kHighestGridNumber, "a square past its bounds");
        written += std::string(written.empty() || written == "INS " ? "" : ",") + square.letter + "-" +
                   std::to_string(square.number);
    }
    const GridReading read_part = ReadGrid(field.substr(0, field.size() - reading.unread.size()));
    Check(read_part.unread.empty(), "the read part of a grid field leaves something unread");
    Check(read_part.squares == reading.squares && read_part.inset == reading.inset,
          "the read part of a grid field reads to other squares");
    const GridReading again = ReadGrid(written);
    Check(again.unread.empty() && again.squares == reading.squares, "squares written out read to other squares");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::vector<AtlasPage>> round;
    for (std::size_t start = 0; start < input.size();) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        const std::string_view line = input.substr(start, end - start);
        start = end + 1;
        const std::size_t tab = line.find('\t');
        round.push_back(CheckPages(std::string(line.substr(0, std::min(tab, line.size())).substr(0, kLongestField))));
        if (tab != std::string_view::npos)
            CheckGrid(std::string(line.substr(tab + 1).substr(0, kLongestField)));
    }

    // The plan: every query that is on a page is held, and each page lists
    // exactly the queries on it, in their order.
    const std::vector<PlannedPage> plan = PlanPages(round);
    std::vector<bool> held(round.size(), false);
    for (std::size_t i = 0; i < plan.size(); ++i) {
        Check(i == 0 || plan[i - 1].page < plan[i].page, "the plan's pages out of atlas order");
        std::vector<std::size_t> on_it;
        for (std::size_t q = 0; q < round.size(); ++q) {
            if (std::binary_search(round[q].begin(), round[q].end(), plan[i].page))
                on_it.push_back(q);
        }
        Check(plan[i].queries == on_it, "a planned page lists other queries than those on it");
        for (const std::size_t q : on_it)
            held[q] = true;
    }
    for (std::size_t q = 0; q < round.size(); ++q)
        Check(held[q] == !round[q].empty(), "a query on a page that the plan does not hold");
    return 0;
}
