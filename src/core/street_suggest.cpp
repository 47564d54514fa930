#include "street_suggest.h"

#include <algorithm>
#include <cstring>

#include "street_words.h"
#include "strnicmp.h"

namespace {

unsigned char Folded(char c) { return compat::FoldCp1252(static_cast<unsigned char>(c)); }

// The bytes of a text, read only as far as the distance asks: a
// NUL-terminated name is never read past its end, and most names are left
// after their first few bytes.
class TextReader {
public:
    TextReader(const char* text, std::size_t limit) : text_(text), limit_(limit) {}

    // Whether the text has at least n bytes.
    bool Has(std::size_t n)
    {
        while (known_ < n) {
            if (ended_ || known_ == limit_ || text_[known_] == '\0') {
                ended_ = true;
                return false;
            }
            ++known_;
        }
        return true;
    }

    // Byte `at`, folded; Has(at + 1) has said it is there.
    unsigned char At(std::size_t at) const { return Folded(text_[at]); }

private:
    const char* text_;
    std::size_t limit_;
    std::size_t known_ = 0;
    bool ended_ = false;
};

// Rows of this width and less live on the stack: every bound the
// suggestions use.
constexpr int kStackWidth = 2 * 8 + 1;

// The optimal string alignment distance between the folded query and the
// text, or a start of it (to_start), within `bound`. D[i][j] is the distance
// between the first i query bytes and the first j text bytes; only cells
// with |i - j| <= bound are kept, one row per query byte, a cell at offset
// o of row i standing for j = i - bound + o. Cells outside the band or past
// the text's end hold bound + 1, the "too far" that every answer is capped
// at.
int BandedDistance(const std::string& query, TextReader text, int bound, bool to_start)
{
    const int far = bound + 1;
    const int width = 2 * bound + 1;
    int on_stack[3 * kStackWidth];
    std::vector<int> on_heap;
    int* rows = on_stack;
    if (width > kStackWidth) {
        on_heap.resize(3 * static_cast<std::size_t>(width));
        rows = on_heap.data();
    }
    int* older = rows;  // row i - 2, for a swap
    int* prev = rows + width;
    int* cur = rows + 2 * width;

    // Row 0: the empty query is j edits from the first j bytes.
    for (int o = 0; o < width; ++o) {
        const long j = o - bound;
        older[o] = far;
        prev[o] = j >= 0 && text.Has(static_cast<std::size_t>(j)) ? static_cast<int>(j) : far;
    }
    int prev_min = 0;
    const long m = static_cast<long>(query.size());
    for (long i = 1; i <= m; ++i) {
        const unsigned char q = static_cast<unsigned char>(query[static_cast<std::size_t>(i - 1)]);
        int row_min = far;
        for (int o = 0; o < width; ++o) {
            const long j = i - bound + o;
            int d = far;
            if (j == 0) {
                d = static_cast<int>(i);  // within the band, so at most bound
            } else if (j > 0 && text.Has(static_cast<std::size_t>(j))) {
                const unsigned char t = text.At(static_cast<std::size_t>(j - 1));
                d = prev[o] + (q == t ? 0 : 1);  // (i-1, j-1): kept or changed
                if (o + 1 < width)
                    d = std::min(d, prev[o + 1] + 1);  // (i-1, j): a query byte dropped
                if (o > 0)
                    d = std::min(d, cur[o - 1] + 1);  // (i, j-1): a byte added
                if (i >= 2 && j >= 2 && q == text.At(static_cast<std::size_t>(j - 2)) &&
                    static_cast<unsigned char>(query[static_cast<std::size_t>(i - 2)]) == t)
                    d = std::min(d, older[o] + 1);  // (i-2, j-2): two neighbours swapped
                d = std::min(d, far);
            }
            cur[o] = d;
            row_min = std::min(row_min, d);
        }
        // A row's least cell is never less than the row before's: a cell is
        // at most one more than the one diagonally before it, and a swap,
        // which reaches two rows back, costs that one too. Once a row is too
        // far, so is the answer.
        if (row_min > bound)
            return far;
        int* const reused = older;
        older = prev;
        prev = cur;
        cur = reused;
        prev_min = row_min;
    }
    if (to_start)
        return prev_min;
    // The whole text: the cell of the last row at the text's own length.
    for (int o = 0; o < width; ++o) {
        const long j = m - bound + o;
        if (j >= 0 && text.Has(static_cast<std::size_t>(j)) && !text.Has(static_cast<std::size_t>(j) + 1))
            return prev[o];
    }
    return far;
}

// The rest of a name after a leading "THE ", which the normal search also
// tries ("HIGH" finds "THE HIGH ST."); null when the name has no such
// article.
const char* AfterArticle(const char* name)
{
    return compat::_strnicmp(name, "THE ", 4) == 0 ? name + 4 : nullptr;
}

}  // namespace

QueryDistance::QueryDistance(std::string_view query) : folded_(query)
{
    for (char& c : folded_)
        c = static_cast<char>(Folded(c));
}

int QueryDistance::ToStartOf(const char* text, int bound) const
{
    return BandedDistance(folded_, TextReader(text, static_cast<std::size_t>(-1)), bound, true);
}

int QueryDistance::ToWhole(std::string_view text, int bound) const
{
    return BandedDistance(folded_, TextReader(text.data(), text.size()), bound, false);
}

int SuggestionBound(std::size_t length)
{
    if (length < 3)
        return 0;
    if (length <= 4)
        return 1;
    if (length < 12)
        return 2;
    return 3;
}

StreetSuggester::StreetSuggester(std::string_view query, NamePart part)
    : distance_(query), part_(part), bound_(SuggestionBound(query.size()))
{
}

int StreetSuggester::NameDistance(const char* name, int bound) const
{
    if (part_ == NamePart::start) {
        const int direct = distance_.ToStartOf(name, bound);
        const char* rest = AfterArticle(name);
        if (rest == nullptr || direct == 0)
            return direct;
        // Only a nearer answer counts: direct is at most bound + 1.
        return std::min(direct, distance_.ToStartOf(rest, direct - 1));
    }
    int best = bound + 1;
    bool word_start = true;
    for (const char* at = name; *at != '\0' && best > 0; ++at) {
        if (word_start)
            best = std::min(best, distance_.ToStartOf(at, best - 1));
        word_start = IsWordSeparator(*at);
    }
    return best;
}

void StreetSuggester::Consider(const StreetRecord& record)
{
    if (!Active())
        return;
    // A name already kept is as near in every record: this one adds its
    // community.
    for (StreetSuggestion& kept : kept_) {
        if (std::strcmp(kept.name, record.name) == 0) {
            std::vector<const char*>& codes = kept.communities;
            if (std::none_of(codes.begin(), codes.end(),
                             [&](const char* code) { return std::strcmp(code, record.community) == 0; }))
                codes.push_back(record.community);
            return;
        }
    }
    // With every place taken, only a name nearer than the farthest kept one
    // gets in; a tie stays out, since it comes later.
    const int bound = kept_.size() < kMostNames ? bound_ : kept_.back().distance - 1;
    if (bound < 0)
        return;
    const int distance = NameDistance(record.name, bound);
    if (distance > bound)
        return;
    const auto after_ties = std::upper_bound(kept_.begin(), kept_.end(), distance,
                                             [](int d, const StreetSuggestion& kept) { return d < kept.distance; });
    kept_.insert(after_ties, StreetSuggestion{record.name, distance, {record.community}});
    if (kept_.size() > kMostNames)
        kept_.pop_back();
}

std::vector<StreetSuggestion> SuggestStreets(const StreetRecord* index, const SearchCriteria& criteria,
                                             NamePart part)
{
    StreetSuggester suggester(criteria.query, part);
    if (!suggester.Active())
        return {};
    // The filters as the normal search applies them, before the distance:
    // its own test with an empty query, which every name passes.
    const SearchCriteria filters{"", criteria.type_index, criteria.direction, criteria.community};
    for (const StreetRecord* record = index; record->name != nullptr; ++record) {
        PrefetchAheadOf(*record);
        if (StreetMatches(*record, filters))
            suggester.Consider(*record);
    }
    return suggester.Suggestions();
}
