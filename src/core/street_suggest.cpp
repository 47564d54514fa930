#include "street_suggest.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "street_rules.h"
#include "street_words.h"
#include "strnicmp.h"

namespace {

unsigned char Folded(char c) { return compat::FoldCp1252(static_cast<unsigned char>(c)); }

// The lowest and the highest set bit of a word that is not 0.
int LowestBit(std::uint64_t bits)
{
#if defined(__GNUC__) || defined(__clang__)
    return __builtin_ctzll(bits);
#else
    int at = 0;
    while (((bits >> at) & 1) == 0)
        ++at;
    return at;
#endif
}
int HighestBit(std::uint64_t bits)
{
#if defined(__GNUC__) || defined(__clang__)
    return 63 - __builtin_clzll(bits);
#else
    int at = 63;
    while (((bits >> at) & 1) == 0)
        --at;
    return at;
#endif
}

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
    least_ = 0;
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
    least_ = least;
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

int QueryDistance::Descend(std::size_t depth, unsigned char folded, int bound)
{
    if (bound != bound_)
        StartOver(bound);
    text_.resize(depth);
    bottom_.resize(depth + 1);
    nearest_.resize(depth + 1);
    text_.push_back(static_cast<char>(folded));
    AddColumn();
    return nearest_.back();
}

bool QueryDistance::SettledGoingOnWith(std::uint64_t later) const
{
    const int nearest = nearest_.back();
    if (least_ >= nearest)
        return true;
    // A path on from cell (i, j) still has to account for each query byte
    // after i + 1 that no later text byte has (a swap from the column before
    // can pass cell (i, j) by, but then costs what that cell holds, and
    // takes query byte i + 1 with it). Cell o of the column stands for
    // i = j - bound_ + o.
    const long m = static_cast<long>(folded_.size());
    const long j = static_cast<long>(text_.size());
    const int width = 2 * bound_ + 1;
    const int* const column = cells_.data() + static_cast<std::size_t>(j) * (static_cast<std::size_t>(width) + 2) + 1;
    int missing = 0;  // query bytes from i + 2 on that no later byte has
    for (long i = m; i > j + bound_ + 2; --i)
        missing += static_cast<int>(((later >> (static_cast<unsigned char>(folded_[i - 1]) & 63)) & 1) == 0);
    for (int o = width - 1; o >= 0; --o) {
        const long i = j - bound_ + o;
        if (i + 1 >= 0 && i + 2 <= m)
            missing += static_cast<int>(((later >> (static_cast<unsigned char>(folded_[i + 1]) & 63)) & 1) == 0);
        if (i >= 0 && i <= m && column[o] + missing < nearest)
            return false;
    }
    return true;
}

QueryDistanceBits::QueryDistanceBits(std::string_view query)
    : length_(query.size()), rows_((std::uint64_t{2} << query.size()) - 1)
{
    at_.fill(0);
    class_at_.fill(0);
    for (std::size_t i = 0; i < query.size(); ++i) {
        const unsigned char folded = Folded(query[i]);
        at_[folded] |= std::uint64_t{2} << i;
        class_at_[folded & 63] |= std::uint64_t{2} << i;
        classes_ |= std::uint64_t{1} << (folded & 63);
    }
}

// Column j from columns j - 1 and j - 2, for each d from 0 up: a start of
// the query is within d edits of the text's first j bytes when its last
// byte is kept (the same start one byte shorter within d of j - 1 bytes),
// changed, dropped or added (one edit on a start within d - 1), or when its
// last two bytes are the text's last two swapped (one edit on a start two
// bytes shorter within d - 1 of j - 2 bytes). The empty start is j edits
// away.
int QueryDistanceBits::Descend(std::size_t depth, unsigned char folded, int bound)
{
    if (bound != bound_ || columns_.empty()) {
        bound_ = bound;
        columns_.assign(kFirstColumns, Column{});
        top_ = 0;
        Column& first = columns_[0];
        for (int d = 0; d <= bound; ++d)
            first.within[d] = ((std::uint64_t{2} << d) - 1) & rows_;
        first.nearest = length_ <= static_cast<std::size_t>(bound) ? static_cast<int>(length_) : bound + 1;
    }
    const std::size_t j = depth + 1;
    if (columns_.size() <= j)
        columns_.resize(2 * j);
    top_ = j;
    Column& column = columns_[j];
    const Column& before = columns_[j - 1];
    column.byte = folded;
    const std::uint64_t swapped =
        j >= 2 ? at_[columns_[j - 1].byte] & (at_[folded] << 1) : 0;  // bytes i - 1, i are the text's last two swapped
    int bottom = bound + 1;
    for (int d = 0; d <= bound; ++d) {
        std::uint64_t within = (before.within[d] << 1) & at_[folded];
        if (d > 0) {
            const std::uint64_t one_less = before.within[d - 1];
            within |= (one_less << 1) | one_less | (column.within[d - 1] << 1);
            if (j >= 2)
                within |= (columns_[j - 2].within[d - 1] << 2) & swapped;
        }
        if (j <= static_cast<std::size_t>(d))
            within |= 1;
        within &= rows_;
        column.within[d] = within;
        if (bottom > bound && ((within >> length_) & 1) != 0)
            bottom = d;
    }
    column.nearest = std::min(before.nearest, bottom);
    return column.nearest;
}

// As QueryDistance's: no start within d edits of the column may need at
// most nearest - 1 - d edits more. A start i needs one for each query byte
// from i + 2 on that no later text byte has (a swap may take byte i + 1),
// and one for each query byte after it beyond the `height` text bytes
// still below.
bool QueryDistanceBits::SettledGoingOnWith(std::uint64_t later, std::size_t height) const
{
    const Column& column = columns_[top_];
    const int nearest = column.nearest;
    if (nearest == 0 || column.within[nearest - 1] == 0)
        return true;
    std::uint64_t missing = 0;  // bit p: query byte p - 1 has no later text byte
    for (std::uint64_t absent = classes_ & ~later; absent != 0; absent &= absent - 1)
        missing |= class_at_[static_cast<std::size_t>(LowestBit(absent))];
    for (int d = 0; d < nearest; ++d) {
        const int left = nearest - 1 - d;
        // Start i may go on when at most `left` of the missing bytes lie at
        // i + 2 or after: past the highest of the rest, less 1.
        std::uint64_t rest = missing;
        for (int dropped = 0; dropped < left && rest != 0; ++dropped)
            rest &= ~(std::uint64_t{1} << HighestBit(rest));
        std::uint64_t may_go_on = rest == 0 ? ~std::uint64_t{0} : ~((std::uint64_t{1} << (HighestBit(rest) - 1)) - 1);
        // And when at most `left` query bytes after it lie past the height.
        const long first = static_cast<long>(length_) - static_cast<long>(height) - left;
        if (first > 0)
            may_go_on &= ~((std::uint64_t{1} << first) - 1);
        if ((column.within[d] & may_go_on) != 0)
            return false;
    }
    return true;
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

namespace {

// A word start of a name, as the tree holds it: its folded bytes from the
// start on, in the buffer of them all.
struct WordStart {
    std::uint32_t at;
    std::uint32_t length;
    std::uint32_t entry;  // the name's number times two, plus one for a start NamePart::start measures
};

// Every start that NameDistance measures, for either part: the name, the
// rest after a leading article, and each byte after a word separator.
void AddWordStarts(const char* name, std::uint32_t number, std::string& folded, std::vector<WordStart>& starts)
{
    const auto name_at = static_cast<std::uint32_t>(folded.size());
    const auto length = static_cast<std::uint32_t>(std::strlen(name));
    for (std::uint32_t i = 0; i < length; ++i)
        folded += static_cast<char>(Folded(name[i]));
    const char* rest = AfterLeadingArticle(name);
    for (std::uint32_t i = 0; i < length; ++i) {
        if (i == 0 || IsWordSeparator(name[i - 1]))
            starts.push_back({name_at + i, length - i, number * 2 + ((i == 0 || name + i == rest) ? 1u : 0u)});
    }
}

template <class T>
std::size_t VectorBytes(const std::vector<T>& v)
{
    return v.capacity() * sizeof(T);
}

// Names by their bytes, numbered in the order of their first records; the
// records of name n are records[begin[n]] to records[begin[n + 1] - 1], in
// index order. Returns the names.
std::vector<const char*> FileRecordsByName(const StreetRecord* index, std::vector<std::uint32_t>& begin,
                                           std::vector<std::uint32_t>& records)
{
    std::unordered_map<std::string_view, std::uint32_t> numbers;
    std::vector<std::uint32_t> name_of_record;
    std::vector<const char*> names;
    for (const StreetRecord* record = index; record->name != nullptr; ++record) {
        const auto placed = numbers.emplace(record->name, static_cast<std::uint32_t>(names.size()));
        if (placed.second)
            names.push_back(record->name);
        name_of_record.push_back(placed.first->second);
    }
    begin.assign(names.size() + 1, 0);
    for (const std::uint32_t name : name_of_record)
        ++begin[name + 1];
    for (std::size_t n = 1; n < begin.size(); ++n)
        begin[n] += begin[n - 1];
    records.resize(name_of_record.size());
    std::vector<std::uint32_t> next(begin.begin(), begin.end() - 1);
    for (std::uint32_t record = 0; record < name_of_record.size(); ++record)
        records[next[name_of_record[record]]++] = record;
    return names;
}

}  // namespace

SuggestionIndex::SuggestionIndex(const StreetRecord* index) : index_(index), first_record_(index[0])
{
    const std::vector<const char*> names = FileRecordsByName(index, name_records_begin_, name_records_);

    std::string folded_names;
    std::vector<WordStart> starts;
    for (std::uint32_t number = 0; number < names.size(); ++number)
        AddWordStarts(names[number], number, folded_names, starts);
    const auto text = [&folded_names](const WordStart& start) {
        return std::string_view(folded_names).substr(start.at, start.length);
    };
    std::sort(starts.begin(), starts.end(), [&](const WordStart& a, const WordStart& b) {
        const int order = text(a).compare(text(b));
        return order != 0 ? order < 0 : a.entry < b.entry;
    });

    // The tree from the sorted starts: each start shares the nodes of its
    // common beginning with the one before and adds one node a byte after
    // it; a node's subtree ends when a start leaves its branch.
    nodes_.emplace_back();
    node_entry_.push_back(0);
    std::vector<std::uint32_t> path{0};  // the nodes of the last start, by depth
    std::string_view before;
    for (std::uint32_t e = 0; e < starts.size(); ++e) {
        const std::string_view folded = text(starts[e]);
        std::size_t shared = 0;
        while (shared < before.size() && shared < folded.size() && before[shared] == folded[shared])
            ++shared;
        for (std::size_t depth = path.size() - 1; depth > shared; --depth)
            nodes_[path[depth]].end = static_cast<std::uint32_t>(nodes_.size());
        path.resize(shared + 1);
        for (std::size_t depth = shared; depth < folded.size(); ++depth) {
            path.push_back(static_cast<std::uint32_t>(nodes_.size()));
            nodes_.emplace_back();
            nodes_.back().byte = static_cast<unsigned char>(folded[depth]);
            node_entry_.push_back(e);
        }
        if ((starts[e].entry & 1) != 0) {
            for (const std::uint32_t node : path)
                nodes_[node].holds_start = 1;
        }
        entries_.push_back(starts[e].entry);
        before = folded;
    }
    for (const std::uint32_t node : path)
        nodes_[node].end = static_cast<std::uint32_t>(nodes_.size());
    node_entry_.push_back(static_cast<std::uint32_t>(entries_.size()));
    nodes_.shrink_to_fit();
    node_entry_.shrink_to_fit();
    entries_.shrink_to_fit();
    // The bytes below each node and their most, from the last node back: a
    // node's children come after it.
    for (std::uint32_t node = static_cast<std::uint32_t>(nodes_.size()); node-- > 0;) {
        Node& above = nodes_[node];
        for (std::uint32_t child = node + 1; child < above.end; child = nodes_[child].end) {
            const Node& below = nodes_[child];
            above.later |= below.later | (std::uint64_t{1} << (below.byte & 63));
            above.height = std::max(above.height, static_cast<unsigned char>(std::min(below.height + 1, UCHAR_MAX)));
        }
    }
}

const SuggestionIndex& SuggestionIndex::Of(const StreetRecord* index)
{
    static std::mutex guard;
    static std::vector<std::unique_ptr<SuggestionIndex>> built;
    const std::lock_guard<std::mutex> lock(guard);
    for (const std::unique_ptr<SuggestionIndex>& made : built) {
        const StreetRecord& first = made->first_record_;
        if (made->index_ == index && first.name == index[0].name && first.community == index[0].community &&
            first.page == index[0].page && first.grid == index[0].grid)
            return *made;
    }
    // A table at the place of one that has gone replaces it.
    built.erase(std::remove_if(built.begin(), built.end(),
                               [index](const std::unique_ptr<SuggestionIndex>& made) { return made->index_ == index; }),
                built.end());
    built.push_back(std::make_unique<SuggestionIndex>(index));
    return *built.back();
}

std::size_t SuggestionIndex::Bytes() const
{
    return sizeof(*this) + VectorBytes(name_records_begin_) + VectorBytes(name_records_) + VectorBytes(nodes_) +
           VectorBytes(node_entry_) + VectorBytes(entries_);
}

void SuggestionIndex::Report(std::uint32_t first_entry, std::uint32_t end_entry, NamePart part, int distance,
                             std::vector<Near>& near) const
{
    for (std::uint32_t e = first_entry; e < end_entry; ++e) {
        const std::uint32_t entry = entries_[e];
        if (part == NamePart::any_word || (entry & 1) != 0)
            near.push_back({entry >> 1, distance});
    }
}

// Each child of `node` (at `depth`) that the part measures: its nearest
// start so far, the starts that end there, and then either its whole
// subtree at once, when nothing below comes nearer, or each child in turn.
template <class Measure>
void SuggestionIndex::Walk(std::uint32_t node, std::size_t depth, NamePart part, int bound, Measure& distance,
                           std::vector<Near>& near) const
{
    const std::uint32_t end = nodes_[node].end;
    for (std::uint32_t child = node + 1; child < end; child = nodes_[child].end) {
        const Node& below = nodes_[child];
        if (part == NamePart::start && below.holds_start == 0)
            continue;
        const int nearest = distance.Descend(depth, below.byte, bound);
        if (SettledBelow(distance, child)) {
            if (nearest <= bound)
                Report(node_entry_[child], node_entry_[below.end], part, nearest, near);
            continue;
        }
        if (nearest <= bound)
            Report(node_entry_[child], node_entry_[child + 1], part, nearest, near);
        Walk(child, depth + 1, part, bound, distance, near);
    }
}

bool SuggestionIndex::SettledBelow(const QueryDistance& distance, std::uint32_t node) const
{
    return distance.SettledGoingOnWith(nodes_[node].later);
}

bool SuggestionIndex::SettledBelow(const QueryDistanceBits& distance, std::uint32_t node) const
{
    return distance.SettledGoingOnWith(nodes_[node].later, nodes_[node].height);
}

// A walk with a small bound sees far less of the tree: the next bound is
// walked only while fewer names than are offered lie within this one.
template <class Measure>
std::vector<StreetSuggestion> SuggestionIndex::WalkBounds(const StreetRequest& request, Measure& distance) const
{
    const int bound = SuggestionBound(request.query.size());
    const NamePart part = request.anywhere ? NamePart::any_word : NamePart::start;
    std::vector<Near> near;
    std::vector<StreetSuggestion> offered;
    for (int within = 1; within <= bound; ++within) {
        near.clear();
        Walk(0, 0, part, within, distance, near);
        offered = Offer(request, near, within);
        if (offered.size() == StreetSuggester::kMostNames)
            break;
    }
    return offered;
}

std::vector<StreetSuggestion> SuggestionIndex::Suggest(const StreetRequest& request) const
{
    // A query of a machine word's bytes (all but the rarest) is measured a
    // word at a time.
    if (request.query.size() <= QueryDistanceBits::kMostBytes) {
        QueryDistanceBits distance(request.query);
        return WalkBounds(request, distance);
    }
    QueryDistance distance(request.query);
    return WalkBounds(request, distance);
}

// The names found within `bound` that the request's filters let through,
// nearest first; among names as near, the one whose first record the
// filters let through comes first in the index.
std::vector<StreetSuggestion> SuggestionIndex::Offer(const StreetRequest& request, std::vector<Near>& near,
                                                     int bound) const
{
    // Each name once, at its nearest start.
    std::sort(near.begin(), near.end(), [](const Near& a, const Near& b) {
        return a.name != b.name ? a.name < b.name : a.distance < b.distance;
    });
    near.erase(std::unique(near.begin(), near.end(), [](const Near& a, const Near& b) { return a.name == b.name; }),
               near.end());

    const auto passes = [&](std::uint32_t record) { return PassesRequestFilters(request, index_[record]); };
    std::vector<StreetSuggestion> offered;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> level;  // first record let through, name
    for (int d = 0; d <= bound && offered.size() < StreetSuggester::kMostNames; ++d) {
        level.clear();
        for (const Near& n : near) {
            if (n.distance != d)
                continue;
            const std::uint32_t* const first = name_records_.data() + name_records_begin_[n.name];
            const std::uint32_t* const end = name_records_.data() + name_records_begin_[n.name + 1];
            const std::uint32_t* const shown = std::find_if(first, end, passes);
            if (shown != end)
                level.emplace_back(*shown, n.name);
        }
        std::sort(level.begin(), level.end());
        for (const auto& [first_shown, name] : level) {
            if (offered.size() == StreetSuggester::kMostNames)
                break;
            StreetSuggestion suggestion{index_[first_shown].name, d, {}};
            const std::uint32_t* const end = name_records_.data() + name_records_begin_[name + 1];
            for (const std::uint32_t* at =
                     std::find(name_records_.data() + name_records_begin_[name], end, first_shown);
                 at != end; ++at) {
                const StreetRecord& record = index_[*at];
                std::vector<const char*>& codes = suggestion.communities;
                if (passes(*at) && std::none_of(codes.begin(), codes.end(), [&](const char* code) {
                        return std::strcmp(code, record.community) == 0;
                    }))
                    codes.push_back(record.community);
            }
            offered.push_back(std::move(suggestion));
        }
    }
    return offered;
}

std::vector<StreetSuggestion> SuggestStreets(const StreetRecord* index, const StreetRequest& request)
{
    if (SuggestionBound(request.query.size()) == 0)
        return {};
    return SuggestionIndex::Of(index).Suggest(request);
}
