// vellarin-lookup --pages: in place of the streets, the pages of the atlas
// to take for a round, the fewest that between them hold every query that
// found a street (PlanPages), each with every query it holds.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "atlas_pages.h"
#include "lookup_args.h"
#include "lookup_output.h"
#include "lookup_search.h"

namespace lookup {

// The plan's columns in tsv and the table, and its JSON keys.
inline constexpr const char* kPlanPageLabel = "Page";
inline constexpr const char* kPlanQueriesLabel = "Queries";
// Between the queries of a page in tsv and the table.
inline constexpr const char* kPlanQuerySeparator = "; ";

class PagePlanPrinter {
public:
    PagePlanPrinter(const LookupRequest& request, const std::string& charset, StdoutWriter& out);

    // What a query added to the round found.
    struct Found {
        bool streets = false;  // it found a street
        // The page fields of its streets that read to no page ("?"), each
        // once, when no street of it is on a page the plan can take.
        std::vector<std::string> no_page;

        bool OnAPage() const { return streets && no_page.empty(); }
    };

    // Looks `query` (index text) up with the request's other criteria and
    // keeps the pages of the streets it finds. A query given again is the
    // same query: the round holds it once.
    Found Add(const std::string& query);

    // The same for streets found another way: for_each_street(on_street)
    // calls on_street(const StreetRecord&) for each of them; `query` is what
    // the plan lists them by. A street's pages are its page field's, or
    // with pages_of, pages_of(record)'s (a crossing's: where it meets the
    // other street).
    template <class ForEachStreet>
    Found AddFound(const std::string& query, ForEachStreet&& for_each_street)
    {
        return AddFound(query, for_each_street,
                        [](const StreetRecord& record) { return ReadPages(record.page).pages; });
    }
    template <class ForEachStreet, class PagesOf>
    Found AddFound(const std::string& query, ForEachStreet&& for_each_street, PagesOf&& pages_of)
    {
        const auto known = known_.find(query);
        if (known != known_.end())
            return found_[known->second];
        Found found;
        std::vector<AtlasPage> pages;
        for_each_street([&](const StreetRecord& record) {
            found.streets = true;
            const std::vector<AtlasPage> read = pages_of(record);
            if (read.empty())
                KeepOnce(found.no_page, record.page);
            pages.insert(pages.end(), read.begin(), read.end());
        });
        if (!pages.empty())
            found.no_page.clear();
        return Keep(query, std::move(found), std::move(pages));
    }

    // Writes the plan: the chosen pages in atlas order in the chosen format,
    // after the tsv's header.
    void Write();

private:
    static void KeepOnce(std::vector<std::string>& list, const char* text);
    Found Keep(const std::string& query, Found found, std::vector<AtlasPage> pages);

    const LookupRequest& request_;
    const OutputFormat format_;
    const IndexTextDecoder terminal_text_;
    const IndexTextDecoder utf8_;
    StdoutWriter& out_;
    // The round: each query once, in the order first given, with what it
    // found and its pages in atlas order.
    std::vector<std::string> queries_;
    std::vector<Found> found_;
    std::vector<std::vector<AtlasPage>> pages_;
    std::unordered_map<std::string, std::size_t> known_;
};

// The words of a query no page holds, for a message: "'KOERNER RD.' is on
// no page the index names ('?'); left out of the plan", in the decoder's
// character set, without a line end.
std::string OnNoPageMessage(const std::string& query, const PagePlanPrinter::Found& found,
                            const IndexTextDecoder& decoder);

}  // namespace lookup
