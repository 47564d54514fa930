/*
 * Collects the atlas pages of the streets that queries find, then writes the plan PlanPages makes
 * of them as JSON, a table or tsv. Add chooses how the streets are found; AddFound gathers their
 * pages and hands them to Keep. Keep stores the query, its result and its pages at one shared
 * index, by which the plan later names its queries. Write covers only what has been added before
 * it.
 */
#include "lookup_pages.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "address_round.h"
#include "page_plan.h"

namespace lookup {

PagePlanPrinter::PagePlanPrinter(const LookupRequest& request, const std::string& charset, StdoutWriter& out)
    : request_(request), format_(ChosenFormat(request.format)), terminal_text_(charset), utf8_("UTF-8"), out_(out)
{
}

PagePlanPrinter::Found PagePlanPrinter::Add(const std::string& query)
{
    if (request_.address) {
        // Read as a line of a round pasted into the window is: the same
        // streets, and a crossing's pages where its streets meet.
        const RoundLine line = ReadRoundLine(IndexAddressReader(), query, [this](const StreetRecord& record) {
            return PassesFilters(request_, record);
        });
        // Presents the list already read as the kind of callback loop AddFound expects. Both
        // lambdas refer to `line`, which is sound because AddFound runs them before it returns.
        const auto streets = [&](auto&& on_street) {
            for (const StreetRecord* record : line.streets)
                on_street(*record);
        };
        return AddFound(query, streets,
                        [&](const StreetRecord& record) { return PagesOfStreet(line.reading, record); });
    }
    return AddFound(query, [&](auto&& on_street) { ForEachRequestedMatch(request_, query.c_str(), on_street); });
}

void PagePlanPrinter::KeepOnce(std::vector<std::string>& list, const char* text)
{
    // Compares the text, not the pointer, and keeps the order in which the fields first came.
    if (std::find(list.begin(), list.end(), text) == list.end())
        list.emplace_back(text);
}

PagePlanPrinter::Found PagePlanPrinter::Keep(const std::string& query, Found found, std::vector<AtlasPage> pages)
{
    // A miss is not part of the round; a file of them takes no memory.
    if (!found.streets)
        return found;
    // unique drops only equal neighbours, so the sort must come first. Two streets on the same
    // page then count it once.
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    // The size before the push is the index the query is about to get, so this must precede the
    // push_back. A query whose streets have no page is stored too, and gives the same answer when
    // repeated.
    known_.emplace(query, queries_.size());
    queries_.push_back(query);
    found_.push_back(found);
    pages_.push_back(std::move(pages));
    return found;
}

void PagePlanPrinter::Write()
{
    // Each planned page lists its queries as indexes into pages_, which are valid for queries_ as
    // well.
    const std::vector<PlannedPage> plan = PlanPages(pages_);
    const bool header = !request_.no_header;
    if (format_ == OutputFormat::json) {
        std::string line;
        for (const PlannedPage& page : plan) {
            // One object to a line, with the queries as an array rather than one joined string. No
            // header applies here.
            line = "{\"page\":\"" + PageName(page.page) + "\",\"queries\":[";
            for (std::size_t i = 0; i < page.queries.size(); ++i) {
                line += i == 0 ? "\"" : ",\"";
                AppendJsonString(line, queries_[page.queries[i]].c_str(), utf8_);
                line += '"';
            }
            line += "]}\n";
            out_.Append(line);
            out_.FlushIfLarge();
        }
        return;
    }
    // The queries of each page in one cell, index text.
    std::vector<std::string> names;
    std::vector<std::string> queries;
    for (const PlannedPage& page : plan) {
        names.push_back(PageName(page.page));
        queries.emplace_back();
        // The separator goes in only once the cell has text: A and B become "A; B".
        for (const std::size_t query : page.queries)
            queries.back() += (queries.back().empty() ? "" : kPlanQuerySeparator) + queries_[query];
    }
    if (format_ == OutputFormat::table) {
        // The rows point into names and queries, so they are made only when both vectors are
        // complete; growing either could move its strings.
        std::vector<std::vector<const char*>> rows;
        for (std::size_t i = 0; i < plan.size(); ++i)
            rows.push_back({names[i].c_str(), queries[i].c_str()});
        out_.Append(FormatCellTable({kPlanPageLabel, kPlanQueriesLabel}, rows, terminal_text_,
                                    header ? Header::shown : Header::left_out));
        return;
    }
    if (header)
        out_.Append(std::string(kPlanPageLabel) + "\t" + kPlanQueriesLabel + "\n");
    std::string line;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        line = names[i] + "\t";
        // Only the queries need converting from index text; the table above does it with the
        // terminal's decoder instead.
        utf8_.Append(line, queries[i]);
        line += '\n';
        out_.Append(line);
        out_.FlushIfLarge();
    }
}

// Puts the message together in index text and decodes it once at the end, so the query and the
// page fields are converted alike. Several fields are listed with commas, as ('?', 'X').
std::string OnNoPageMessage(const std::string& query, const PagePlanPrinter::Found& found,
                            const IndexTextDecoder& decoder)
{
    std::string text = "'" + query + "' is on no page the index names (";
    for (std::size_t i = 0; i < found.no_page.size(); ++i)
        text += (i == 0 ? "'" : ", '") + found.no_page[i] + "'";
    return decoder.Decode(text + "); left out of the plan");
}

}  // namespace lookup
