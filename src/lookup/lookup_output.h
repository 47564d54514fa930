// What vellarin-lookup writes to standard output: the matches of a query in
// the chosen format, or their count, through one writer that makes large
// writes.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "address_reader.h"
#include "lookup_args.h"
#include "lookup_formats.h"
#include "lookup_text.h"
#include "terminal.h"

namespace lookup {

// Everything goes to standard output through here, in large writes. The
// first write that fails is kept and everything after it dropped, so that
// the output ends at the failure; Finish says what it was.
class StdoutWriter {
public:
    // At least n bytes to write into at the end of what is pending; Commit
    // says how far they were written.
    char* Room(std::size_t n);
    void Commit(const char* end) { used_ = static_cast<std::size_t>(end - storage_.get()); }

    void Append(std::string_view text);

    void FlushIfLarge()
    {
        if (used_ >= kChunk)
            Flush();
    }

    // Writes what is pending now: before a message on standard error, so
    // that where both reach the same screen or file they come in order.
    void Flush();

    // What the bytes appended from now on are, for a console (terminal.h).
    void SetText(OutputText text);

    // A write failed: nothing more will be written.
    bool Failed() const { return static_cast<bool>(error_); }

    // Writes what is left and closes standard output: nothing when all of it
    // was written, or the error of the first write (or of the close) that
    // failed.
    [[nodiscard]] std::error_code Finish();

private:
    // Well under a pipe's usual 64 KiB, so that a write seldom waits: the
    // reader takes one chunk while the next is made. The buffer is then a
    // few pages, each of which costs a fault the first time it is written.
    static constexpr std::size_t kChunk = 16 * 1024;

    void Grow(std::size_t size);

    // The pending bytes are the first used_ of size_.
    std::unique_ptr<char[]> storage_;
    std::size_t size_ = 0;
    std::size_t used_ = 0;
    OutputText text_ = OutputText::terminal;
    std::error_code error_;
    bool wrote_ = false;
};

// The format the request asked for, or the default for where standard
// output goes: the table on a terminal, tsv otherwise.
OutputFormat ChosenFormat(OutputFormat asked);

// Whether each result carries its query: a look-up of the lines of a file
// does, one of the command line's street name does not.
enum class QueryTag { none, each_result };

// Looks queries up with the request's other criteria and writes what each
// found, or with --count how many, in the chosen format.
class MatchPrinter {
public:
    MatchPrinter(const LookupRequest& request, const std::string& charset, QueryTag tag, StdoutWriter& out);

    // Writes what comes once before all the queries' results: the tsv header.
    void Start();

    // Looks up `query` (index text; with --address, `foreign_words` of its
    // line left out) and writes its results; true when a street matched. With QueryTag::each_result, each of the
    // table's and tsv's rows starts with the query, each JSON object with its key, and each count with the query and a
    // tab; the lines format stays the window's own. Each query's rows are a table of their own, its columns as wide as
    // its cells, after a blank line when it has a header.
    bool Print(const std::string& query, std::size_t foreign_words = 0);

    // Whether a query that found nothing has a row of its own: with
    // QueryTag::each_result in tsv, table and JSON (not the window's lines,
    // nor a count, which says 0).
    bool KeepsMisses() const;
    // That row: the query, empty result cells and `reason` (index text), a
    // table of its own in the table format.
    void PrintMiss(const std::string& query, const std::string& reason);
    // The row of a line that was not looked up (empty, or not read): as a
    // miss's, with --address its reading the reason.
    void PrintUnread(const std::string& query, const std::string& reason);
    // With --address, how the query last printed was read.
    const AddressReading& LastReading() const { return reading_; }

private:
    // on_match(record) for each record `query` finds: the search's, or with
    // --address the reading's that pass the request's filters.
    template <class OnMatch>
    void ForEachRow(const std::string& query, OnMatch&& on_match);
    Row RowOf(const StreetRecord& record, const std::string& query) const
    {
        const Meeting* where = reading_.WhereMet(record);
        return {&record, query.c_str(), nullptr, reading_text_.c_str(),
                where != nullptr ? where_texts_[static_cast<std::size_t>(where - reading_.where.data())].c_str()
                                 : nullptr};
    }

    // With --address: the reading of the query being printed.
    void TakeReading(AddressReading reading);
    void PrintCount(const std::string& query);
    bool PrintTable(const std::string& query);
    bool PrintTsv(const std::string& query);
    bool PrintLinesOrJson(const std::string& query);
    void PrintTableRows(const std::vector<Row>& rows);

    const LookupRequest& request_;
    const OutputFormat format_;
    const Header header_;
    const bool tagged_;
    const Columns columns_;  // the results', led by QueryColumn() when tagged and ReadingColumn() with --address,
                             // ReasonColumn() after them when tagged
    TsvLines tsv_;
    const JsonLines json_;
    const IndexTextDecoder terminal_text_;
    const IndexTextDecoder utf8_;
    StdoutWriter& out_;
    AddressReading reading_;    // the query being printed as an address, with --address
    std::string reading_text_;  // the reading in words
    std::string reading_json_;  // the reading as JSON members
    // A crossing's: where each of its records meets the other street, in
    // words, one for each of reading_.where.
    std::vector<std::string> where_texts_;
    std::size_t count_ = 0;   // matches of the query being printed
    bool any_table_ = false;  // a table has been written
    std::string line_;
    std::string members_;  // a crossing's row: the reading's JSON members and where
};

}  // namespace lookup
