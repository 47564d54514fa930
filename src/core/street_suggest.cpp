#include "street_suggest.h"

#include <algorithm>
#include <cstring>

#include "street_rules.h"
#include "street_words.h"
#include "strnicmp.h"

namespace {

unsigned char Folded(char c) { return compat::FoldCp1252(static_cast<unsigned char>(c)); }

}  // namespace

QueryDistance::QueryDistance(std::string_view query) : folded_(query)
{
    first_at_.fill(255);
    for (std::size_t i = folded_.size(); i-- > 0;) {
        folded_[i] = static_cast<char>(Folded(folded_[i]));
        first_at_[static_cast<unsigned char>(folded_[i])] = static_cast<unsigned char>(std::min<std::size_t>(i, 255));
    }
}

int QueryDistance::ToStartOf(const char* text, int bound)
{
    return Measure(text, static_cast<std::size_t>(-1), bound, true);
}

int QueryDistance::ToWhole(std::string_view text, int bound) { return Measure(text.data(), text.size(), bound, false); }

void QueryDistance::StartOver(int bound)
{
    bound_ = bound;
    text_.clear();
    past_bound_ = false;
    // Column 0: the first i query bytes are i edits from the empty text.
    const int far = bound + 1;
    cells_.assign(2 * static_cast<std::size_t>(bound) + 3, far);
    const long m = static_cast<long>(folded_.size());
    for (long i = 0; i <= std::min<long>(bound, m); ++i)
        cells_[static_cast<std::size_t>(i + bound + 1)] = static_cast<int>(i);
    bottom_.assign(1, m <= bound ? static_cast<int>(m) : far);
    nearest_ = bottom_;
}

bool QueryDistance::MayBeWithin(const char* text, std::size_t limit) const
{
    // Within the bound, one of the query's first bound + 1 bytes is kept or
    // swapped, and so stands among the text's first 2 * bound + 1.
    if (folded_.size() <= static_cast<std::size_t>(bound_))
        return true;
    const std::size_t window = 2 * static_cast<std::size_t>(bound_) + 1;
    for (std::size_t j = 0; j < window && j < limit && text[j] != '\0'; ++j) {
        if (first_at_[Folded(text[j])] <= bound_)
            return true;
    }
    return false;
}

// Column j = text_.size() from columns j - 1 and j - 2. Cell o of a column
// stands for i = j - bound_ + o.
void QueryDistance::AddColumn()
{
    const int bound = bound_;
    const int far = bound + 1;
    const int width = 2 * bound + 1;
    const std::size_t stride = static_cast<std::size_t>(width) + 2;
    const long j = static_cast<long>(text_.size());
    const long m = static_cast<long>(folded_.size());
    // Cells of an earlier text may lie here; the column writes every cell,
    // the two on its sides included.
    const std::size_t needed = (static_cast<std::size_t>(j) + 1) * stride;
    if (cells_.size() < needed)
        cells_.resize(2 * needed, far);
    int* const column = cells_.data() + static_cast<std::size_t>(j) * stride + 1;
    column[-1] = far;
    column[width] = far;
    const int* const before = column - stride;  // column j - 1
    const int* const two_before = j >= 2 ? column - 2 * stride : nullptr;
    const auto t = static_cast<unsigned char>(text_[static_cast<std::size_t>(j - 1)]);
    const auto t_before = j >= 2 ? static_cast<unsigned char>(text_[static_cast<std::size_t>(j - 2)]) : t;
    int least = far;
    for (int o = 0; o < width; ++o) {
        const long i = j - bound + o;
        int d = far;
        if (i == 0) {
            d = static_cast<int>(j);  // within the band, so at most bound
        } else if (i > 0 && i <= m) {
            const auto q = static_cast<unsigned char>(folded_[static_cast<std::size_t>(i - 1)]);
            d = before[o] + (q == t ? 0 : 1);    // (i-1, j-1): kept or changed
            d = std::min(d, before[o + 1] + 1);  // (i, j-1): a text byte added
            d = std::min(d, column[o - 1] + 1);  // (i-1, j): a query byte dropped
            if (two_before != nullptr && i >= 2 && q == t_before &&
                static_cast<unsigned char>(folded_[static_cast<std::size_t>(i - 2)]) == t)
                d = std::min(d, two_before[o] + 1);  // (i-2, j-2): two neighbours swapped
            d = std::min(d, far);
        }
        column[o] = d;
        least = std::min(least, d);
    }
    const long bottom_cell = m - j + bound;
    const int bottom = bottom_cell >= 0 && bottom_cell < width ? column[bottom_cell] : far;
    bottom_.push_back(bottom);
    nearest_.push_back(std::min(nearest_.back(), bottom));
    // A column's least cell is never less than the column before's: a cell
    // is at most one more than the one diagonally before it, and a swap,
    // which reaches two columns back, costs that one too. Once a column is
    // too far, so is every later one.
    past_bound_ = least > bound;
}

int QueryDistance::Measure(const char* text, std::size_t limit, int bound, bool to_start)
{
    if (bound != bound_)
        StartOver(bound);
    const int far = bound + 1;
    const std::size_t kept = text_.size();
    std::size_t shared = 0;
    while (shared < kept && shared < limit && text[shared] != '\0' &&
           Folded(text[shared]) == static_cast<unsigned char>(text_[shared]))
        ++shared;
    const bool ends_there = shared == limit || text[shared] == '\0';
    if (shared == kept && past_bound_) {
        // The kept columns up to the one past the bound are this text's too.
        return to_start ? nearest_[kept] : far;
    }
    if (!ends_there || shared == kept) {
        // A text that shares nothing with the kept one is measured only if
        // its first bytes can be within the bound (most cannot); the kept
        // columns stay for the next text.
        if (shared == 0 && !MayBeWithin(text, limit))
            return far;
        text_.resize(shared);
        bottom_.resize(shared + 1);
        nearest_.resize(shared + 1);
        past_bound_ = false;
        for (std::size_t j = shared; j < limit && text[j] != '\0' && !past_bound_; ++j) {
            text_.push_back(static_cast<char>(Folded(text[j])));
            AddColumn();
        }
        if (past_bound_)
            return to_start ? nearest_.back() : far;
    }
    // The text ends at column n, within the bound all along.
    const std::size_t n = ends_there && shared < kept ? shared : text_.size();
    return to_start ? nearest_[n] : bottom_[n];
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

int LikelyTypoBound(std::size_t length) { return std::max(1, static_cast<int>(length / 3)); }

StreetSuggester::StreetSuggester(std::string_view query, NamePart part)
    : to_words_(kWordMeasures, QueryDistance(query)), part_(part), bound_(SuggestionBound(query.size()))
{
}

int StreetSuggester::NameDistance(const char* name)
{
    int best = to_words_[0].ToStartOf(name, bound_);
    if (part_ == NamePart::start) {
        const char* rest = AfterLeadingArticle(name);
        if (rest != nullptr && best > 0)
            best = std::min(best, to_words_[1].ToStartOf(rest, bound_));
        return best;
    }
    std::size_t word = 0;
    for (const char* at = name; *at != '\0' && best > 0; ++at) {
        if (at != name && IsWordSeparator(at[-1])) {
            word = std::min(word + 1, kWordMeasures - 1);
            best = std::min(best, to_words_[word].ToStartOf(at, bound_));
        }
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
        if (kept.name[0] == record.name[0] && std::strcmp(kept.name, record.name) == 0) {
            AddCommunityOf(kept.communities, record);
            return;
        }
    }
    const int distance = NameDistance(record.name);
    // With every place taken, only a name nearer than the farthest kept one
    // gets in; a tie stays out, since it comes later.
    const int farthest_kept = kept_.size() < kMostNames ? bound_ : kept_.back().distance - 1;
    if (distance > farthest_kept)
        return;
    const auto after_ties = std::upper_bound(kept_.begin(), kept_.end(), distance,
                                             [](int d, const StreetSuggestion& kept) { return d < kept.distance; });
    kept_.insert(after_ties, StreetSuggestion{record.name, distance, {record.community}});
    if (kept_.size() > kMostNames)
        kept_.pop_back();
}

std::vector<StreetSuggestion> SuggestStreets(const StreetRecord* index, const StreetRequest& request)
{
    StreetSuggester suggester(request.query, request.anywhere ? NamePart::any_word : NamePart::start);
    if (!suggester.Active())
        return {};
    // The filters as the search applies them, before the distance.
    ForEachFilteredRecord(index, request, [&suggester](const StreetRecord& record) { suggester.Consider(record); });
    return suggester.Suggestions();
}
