// Near misses: the street names closest to a query that found nothing, for
// a "did you mean". A slip is a letter dropped, added or changed, or two
// neighbours swapped, with case ignored as the normal search folds
// Windows-1252; a name is as near as its start that is nearest the query.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "street_data.h"
#include "street_request.h"

// The edit distance from one query to texts: optimal string alignment (a
// letter dropped, added or changed, or two neighbours swapped, each one
// edit; a swapped pair is not edited again), bytes folded by FoldCp1252.
// Each measure takes a bound and stops as soon as the answer is sure to
// exceed it, returning bound + 1. It works text byte by text byte, looking
// only at the cells within `bound` of the diagonal, so a byte costs at most
// 2 * bound + 1 cells, and most texts are left after a few bytes. The work
// for the start a text shares with the one measured before it (with the
// same bound) is not done again: texts in sorted order, such as the index's
// names, share most of it. `bound` is 0 or more.
class QueryDistance {
public:
    explicit QueryDistance(std::string_view query);

    // To the nearest start (prefix) of the NUL-terminated `text`: the fewest
    // edits that make the query a start of it. Reads no byte past the NUL.
    int ToStartOf(const char* text, int bound);

    // To the whole of `text` (up to a NUL, if it holds one).
    int ToWhole(std::string_view text, int bound);

    // A walk down a tree of texts, one byte a step: the text measured last
    // keeps its first `depth` bytes and gains the byte `folded` (folded by
    // FoldCp1252 already). Returns the edits to its nearest start, as
    // ToStartOf would.
    int Descend(std::size_t depth, unsigned char folded, int bound);

    // No longer text that starts with the one measured last comes nearer
    // than it: the least cell of its last column is as far as its nearest
    // start, and no later column's least is less.
    bool Settled() const { return least_ >= nearest_.back(); }

    // The same for texts that go on only with bytes whose low six bits are
    // among `later` (bit b for b): a query byte none of them has costs an
    // edit of its own, whatever the text's rest.
    bool SettledGoingOnWith(std::uint64_t later) const;

private:
    int Measure(const char* text, std::size_t limit, int bound, bool to_start);
    void StartOver(int bound);
    bool MayBeWithin(const char* text, std::size_t limit) const;
    void AddColumn();

    std::string folded_;
    // For each folded byte, where it first stands in the query (255 for
    // there or later, or nowhere).
    std::array<unsigned char, 256> first_at_;

    // The table for the text measured last, one column per text byte:
    // column j holds D[i][j] for i from j - bound to j + bound, the distance
    // between the query's first i bytes and the text's first j, with a cell
    // on each side that is always too far.
    int bound_ = -1;            // the bound the columns were made with
    std::string text_;          // the folded bytes of their text
    std::vector<int> cells_;    // column j from j * (2 * bound_ + 3)
    std::vector<int> bottom_;   // D[query length][j]
    std::vector<int> nearest_;  // the least of bottom_[0] to bottom_[j]
    bool past_bound_ = false;   // the last column is too far, and so is every later one
    int least_ = 0;             // the least cell of the last column
};

// QueryDistance's walk down a tree (Descend and SettledGoingOnWith) for a
// query of at most kMostBytes bytes, with the same answers, a column a few
// machine words: for each d up to the bound, the set of the query's starts
// (bit i for its first i bytes) within d edits of the text so far.
class QueryDistanceBits {
public:
    static constexpr std::size_t kMostBytes = 63;
    static constexpr int kMostBound = 3;

    // `query` of at most kMostBytes bytes.
    explicit QueryDistanceBits(std::string_view query);

    // As QueryDistance::Descend; `bound` at most kMostBound.
    int Descend(std::size_t depth, unsigned char folded, int bound);

    // As QueryDistance::SettledGoingOnWith, and knowing too that the texts
    // go on by at most `height` bytes.
    bool SettledGoingOnWith(std::uint64_t later, std::size_t height) const;

private:
    struct Column {
        std::uint64_t within[kMostBound + 1];  // bit i: the first i query bytes within d edits
        unsigned char byte;                    // the text byte that made it
        int nearest;                           // the nearest start so far, bound + 1 when none within
    };

    std::size_t length_;
    std::uint64_t rows_;  // bits 0 to length_
    // For each folded byte, the query bytes it equals (bit i + 1 for byte i).
    std::array<std::uint64_t, 256> at_;
    // For each six-bit class of a byte, the query bytes in it, and the
    // classes the query has.
    std::array<std::uint64_t, 64> class_at_;
    std::uint64_t classes_ = 0;
    int bound_ = -1;
    // Column j for the text's first j bytes, up to the last one made.
    static constexpr std::size_t kFirstColumns = 64;
    std::vector<Column> columns_;
    std::size_t top_ = 0;
};

// Which part of a name a query is measured against: its start (and the rest
// after a leading "THE ", as the normal search takes it), or the start of
// any of its words (as NameHasWordStarting takes it).
enum class NamePart { start, any_word };

// The most edits between a query of `length` bytes and a name offered for
// it: 0, meaning none is offered, below three bytes (too few to tell a slip
// from another name); one for three or four; two from five; three from
// twelve.
int SuggestionBound(std::size_t length);

// The most edits between a typed word of `length` bytes and a table's word
// (a street type, a community) taken for a slip of it: one in three bytes,
// at least one.
int LikelyTypoBound(std::size_t length);

// A name offered, with the communities of the records that carry it.
struct StreetSuggestion {
    const char* name;                      // the index's text
    int distance;                          // edits from the query to the name's nearest start
    std::vector<const char*> communities;  // codes, in index order, each once
};

// Keeps the nearest few names among the records it is shown, nearest first,
// ties in the order shown. The caller walks the index and shows it only the
// records that pass its filters.
class StreetSuggester {
public:
    static constexpr std::size_t kMostNames = 5;

    StreetSuggester(std::string_view query, NamePart part);

    // False when the query is too short for suggestions: Consider does nothing.
    bool Active() const { return bound_ > 0; }

    void Consider(const StreetRecord& record);

    const std::vector<StreetSuggestion>& Suggestions() const { return kept_; }

private:
    // Edits from the query to the name's nearest start (see NamePart), or
    // bound_ + 1 when more than bound_.
    int NameDistance(const char* name);

    // Names in index order share their starts, and the second words of
    // names that share a first word share theirs: each word of a name has
    // its own measure (the last one for every later word), and so does the
    // rest after an article.
    static constexpr std::size_t kWordMeasures = 4;
    std::vector<QueryDistance> to_words_;
    NamePart part_;
    int bound_;
    std::vector<StreetSuggestion> kept_;
};

// The names of an index as a tree of their folded word starts, so that the
// names within a bound of a query are found by walking down the branches
// that can still come within it (most of the tree is never seen) instead of
// measuring every record. Built once per index, on its first use: an index
// is a constant table that stays as it is while the program runs, as the
// compiled-in one and the tests' stand-ins are.
class SuggestionIndex {
public:
    explicit SuggestionIndex(const StreetRecord* index);

    // The index built for `index`, made on its first call for that table.
    static const SuggestionIndex& Of(const StreetRecord* index);

    // What SuggestStreets offers for `request` over the table this was
    // built from.
    std::vector<StreetSuggestion> Suggest(const StreetRequest& request) const;

    // The memory it holds, in bytes.
    std::size_t Bytes() const;

private:
    struct Near {
        std::uint32_t name;  // a name's number, in the order of its first record
        int distance;
    };

    template <class Measure>
    void Walk(std::uint32_t node, std::size_t depth, NamePart part, int bound, Measure& distance,
              std::vector<Near>& near) const;
    bool SettledBelow(const QueryDistance& distance, std::uint32_t node) const;
    bool SettledBelow(const QueryDistanceBits& distance, std::uint32_t node) const;
    template <class Measure>
    std::vector<StreetSuggestion> WalkBounds(const StreetRequest& request, Measure& distance) const;
    std::vector<StreetSuggestion> Offer(const StreetRequest& request, std::vector<Near>& near, int bound) const;
    void Report(std::uint32_t first_entry, std::uint32_t end_entry, NamePart part, int distance,
                std::vector<Near>& near) const;

    const StreetRecord* index_;
    StreetRecord first_record_;  // to tell this table from another later at the same place

    // The records of each name, in index order: those of name n from
    // name_records_begin_[n] to name_records_begin_[n + 1].
    std::vector<std::uint32_t> name_records_begin_;
    std::vector<std::uint32_t> name_records_;

    // The tree of every word start of every name (the whole name, the rest
    // after a leading "THE ", each later word), folded, in preorder, the
    // children of a node in byte order. Node 0 is the empty start. What a
    // walk reads of a node lies together.
    struct Node {
        std::uint64_t later = 0;  // the bytes below it, each as bit (byte & 63)
        std::uint32_t end = 0;    // the node after its subtree
        unsigned char byte = 0;
        unsigned char height = 0;  // the most bytes below it (255 for that many or more)
        // Whether its subtree holds the start of a name or the rest after an
        // article, as NamePart::start measures them.
        unsigned char holds_start = 0;
    };
    std::vector<Node> nodes_;
    // The entries of the starts that end at or below a node, in preorder:
    // node n's own from node_entry_[n] to node_entry_[n + 1], its subtree's
    // to node_entry_[nodes_[n].end].
    std::vector<std::uint32_t> node_entry_;
    // An entry: its name's number times two, plus one for a start that
    // NamePart::start measures.
    std::vector<std::uint32_t> entries_;
};

// The near misses of a search that found nothing: the names nearest the
// request's query (its start, or with `anywhere` the start of any of its
// words, measured) among the records its type, direction and communities
// let through, exactly as the search filters them; at most kMostNames of
// them, nearest first, ties in index order. None when the query is shorter
// than three bytes or nothing is within SuggestionBound.
std::vector<StreetSuggestion> SuggestStreets(const StreetRecord* index, const StreetRequest& request);
