#include "lookup_output.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "line_writer.h"
#include "lookup_search.h"
#include "street_data.h"
#include "street_rules.h"

namespace lookup {

char* StdoutWriter::Room(std::size_t n)
{
    if (size_ - used_ < n) {
        Flush();
        if (size_ < n)
            Grow(std::max(n, 2 * kChunk));
    }
    return storage_.get() + used_;
}

void StdoutWriter::Append(std::string_view text)
{
    if (text.empty())
        return;
    char* at = Room(text.size());
    std::memcpy(at, text.data(), text.size());
    Commit(at + text.size());
}

void StdoutWriter::Flush()
{
    if (used_ != 0 && !error_) {
        error_ = WriteStdout(std::string_view(storage_.get(), used_), text_);
        wrote_ = true;
    }
    used_ = 0;
}

void StdoutWriter::SetText(OutputText text)
{
    Flush();
    text_ = text;
}

std::error_code StdoutWriter::Finish()
{
    Flush();
    // A file system may report a failed write only now.
    if (!error_ && wrote_)
        error_ = CloseStdout();
    return error_;
}

// Left uninitialised: a large block comes from the system untouched, and
// only the pages written ever cost anything.
void StdoutWriter::Grow(std::size_t size)
{
    std::unique_ptr<char[]> larger(new char[size]);
    if (used_ != 0)  // the first buffer has nothing to keep, nor a pointer to keep it from
        std::memcpy(larger.get(), storage_.get(), used_);
    storage_ = std::move(larger);
    size_ = size;
}

OutputFormat ChosenFormat(OutputFormat asked)
{
    if (asked != OutputFormat::automatic)
        return asked;
    return StdoutIsTerminal() ? OutputFormat::table : OutputFormat::tsv;
}

MatchPrinter::MatchPrinter(const LookupRequest& request, const std::string& charset, QueryTag tag, StdoutWriter& out)
    : request_(request), format_(ChosenFormat(request.format)),
      header_(request.no_header ? Header::left_out : Header::shown), tagged_(tag == QueryTag::each_result),
      columns_(OutputColumns(tagged_, request.address, format_ == OutputFormat::json)), tsv_(columns_), json_(columns_),
      terminal_text_(charset), utf8_("UTF-8"), out_(out)
{
}

void MatchPrinter::Start()
{
    if (request_.count_only)
        return;
    if (format_ == OutputFormat::tsv && header_ == Header::shown)
        out_.Append(TsvHeader(columns_));
    if (format_ == OutputFormat::lines)
        out_.SetText(OutputText::index);
}

template <class OnMatch>
void MatchPrinter::ForEachRow(const std::string& query, OnMatch&& on_match)
{
    if (!request_.address) {
        ForEachRequestedMatch(request_, query.c_str(), on_match);
        return;
    }
    ForEachAddressMatch(request_, reading_, on_match);
}

void MatchPrinter::TakeReading(AddressReading reading)
{
    reading_ = std::move(reading);
    reading_text_ = DescribeReading(reading_);
    where_texts_.clear();
    for (const Meeting& where : reading_.where)
        where_texts_.push_back(DescribeMeeting(where));
    if (format_ == OutputFormat::json)
        reading_json_ = AddressJsonMembers(reading_, utf8_);
}

bool MatchPrinter::Print(const std::string& query, std::size_t foreign_words)
{
    if (request_.address)
        TakeReading(ReadAddress(query, foreign_words));
    if (request_.count_only) {
        PrintCount(query);
        return count_ != 0;
    }
    switch (format_) {
    case OutputFormat::table: return PrintTable(query);
    case OutputFormat::tsv: return PrintTsv(query);
    case OutputFormat::automatic:  // chosen by now
    case OutputFormat::json:
    case OutputFormat::lines: break;
    }
    return PrintLinesOrJson(query);
}

void MatchPrinter::PrintCount(const std::string& query)
{
    count_ = 0;
    ForEachRow(query, [this](const StreetRecord&) { ++count_; });
    line_.clear();
    // The query in the character set of the format's text.
    if (tagged_) {
        (format_ == OutputFormat::table ? terminal_text_ : utf8_).Append(line_, query);
        line_ += '\t';
    }
    line_ += std::to_string(count_);
    line_ += '\n';
    out_.Append(line_);
    out_.FlushIfLarge();
}

bool MatchPrinter::PrintTable(const std::string& query)
{
    // Needs every row for its widths: written after the scan. A row is made
    // as its record comes (where a crossing meets goes by the record's
    // address) and then points at a copy, since a scan of the index's rows
    // makes each record for its call only.
    std::vector<Row> rows;
    std::vector<StreetRecord> found;
    ForEachRow(query, [&](const StreetRecord& record) {
        rows.push_back(RowOf(record, query));
        found.push_back(record);
    });
    if (rows.empty())
        return false;
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].record = &found[i];
    PrintTableRows(rows);
    return true;
}

void MatchPrinter::PrintTableRows(const std::vector<Row>& rows)
{
    if (tagged_ && any_table_ && header_ == Header::shown)
        out_.Append("\n");
    out_.Append(FormatTable(columns_, rows, terminal_text_, header_));
    out_.FlushIfLarge();
    any_table_ = true;
}

bool MatchPrinter::KeepsMisses() const { return tagged_ && !request_.count_only && format_ != OutputFormat::lines; }

void MatchPrinter::PrintMiss(const std::string& query, const std::string& reason)
{
    if (!KeepsMisses())
        return;
    const Row row{nullptr, query.c_str(), reason.c_str(), reading_text_.c_str()};
    switch (format_) {
    case OutputFormat::table: PrintTableRows({row}); return;
    case OutputFormat::tsv: out_.Commit(tsv_.Write(out_.Room(tsv_.Measure(row)))); break;
    case OutputFormat::json:
        line_.clear();
        json_.Append(line_, row, utf8_, reading_json_);
        out_.Append(line_);
        break;
    case OutputFormat::automatic:  // chosen by now
    case OutputFormat::lines: return;
    }
    out_.FlushIfLarge();
}

void MatchPrinter::PrintUnread(const std::string& query, const std::string& reason)
{
    if (!KeepsMisses())
        return;
    if (request_.address) {
        AddressReading unread;
        unread.problem = reason;
        TakeReading(std::move(unread));
    }
    PrintMiss(query, reason);
}

bool MatchPrinter::PrintTsv(const std::string& query)
{
    // The whole index may come through here: each line is written in place,
    // in a loop of its own that the compiler can see whole.
    bool matched = false;
    ForEachRow(query, [&](const StreetRecord& record) {
        matched = true;
        const std::size_t room = tsv_.Measure(RowOf(record, query));
        out_.Commit(tsv_.Write(out_.Room(room)));
        out_.FlushIfLarge();
    });
    return matched;
}

bool MatchPrinter::PrintLinesOrJson(const std::string& query)
{
    bool matched = false;
    ForEachRow(query, [&](const StreetRecord& record) {
        matched = true;
        line_.clear();
        if (format_ == OutputFormat::json) {
            const Meeting* where = reading_.WhereMet(record);
            if (where == nullptr) {
                json_.Append(line_, RowOf(record, query), utf8_, reading_json_);
            } else {
                members_ = reading_json_ + ',' + WhereJsonMember(*where);
                json_.Append(line_, RowOf(record, query), utf8_, members_);
            }
        } else {
            AppendResultLine(line_, record.name, record.page, record.community);
            // The window's own bytes, line end included.
            if constexpr (kResultLineEnd != "\n")
                line_.replace(line_.size() - 1, 1, kResultLineEnd);
        }
        out_.Append(line_);
        out_.FlushIfLarge();
    });
    return matched;
}

}  // namespace lookup
