// The results' columns against their one table, kResultColumns: every place
// that shows them follows it, so that a new column is a row there. The
// window's grid (its columns, labels and widths, its cells, what a screen
// reader hears on a row, the labels through the translations) in the real
// frame under Xvfb, and the terminal tool's tsv, table and JSON from the
// built program. Each failure names the place that does not follow.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <wx/translation.h>

#include "cp1252.h"
#include "gui_support.h"
#include "result_columns.h"
#include "street_data.h"
#include "text8.h"

using namespace gui;

namespace {

// The cells a record makes, as the window holds them.
std::vector<wxString> CellsOf(const StreetRecord& record)
{
    std::vector<wxString> cells;
    for (const ResultColumn& column : kResultColumns)
        cells.push_back(FromText8(ColumnText(column, record)));
    return cells;
}

TEST(ColumnTable, TheGridHasTheTablesColumnsLabelsAndWidths)
{
    VellarinFrame& frame = Frame();
    wxGrid& grid = ResultGrid();
    ASSERT_EQ(grid.GetNumberCols(), kResultColumnCount) << "the layout's grid (Vellarin_wdr.cpp) has another count";
    // Moved and renamed by hand, then laid out again by the next search.
    for (int col = 0; col < kResultColumnCount; ++col) {
        grid.SetColSize(col, 20);
        grid.SetColLabelValue(col, "x");
    }
    frame.ClearResults();
    for (int col = 0; col < kResultColumnCount; ++col) {
        const ResultColumn& column = kResultColumns[col];
        // The test display is at 100 %.
        EXPECT_EQ(grid.GetColSize(col), column.window_width) << "ClearResults' width of " << column.label;
        EXPECT_EQ(grid.GetColLabelValue(col), column.label) << "ClearResults' label of column " << col;
    }
}

TEST(ColumnTable, TheGridsCellsAreTheColumnsTexts)
{
    VellarinFrame& frame = Frame();
    wxGrid& grid = ResultGrid();
    frame.ClearResults();
    // A community the table has, and one it has not, which shows as it is.
    const StreetRecord records[] = {{"ABBEY AVE.", "BU", "28", "N-17"}, {"BR\xF3L\x83 MS.", "xx", "1", "A-1"}};
    StdoutCapture capture;
    for (const StreetRecord& r : records)
        frame.AppendResult(r.name, r.page, r.grid, r.community);
    capture.Finish();
    for (int row = 0; row < 2; ++row) {
        const std::vector<wxString> cells = CellsOf(records[row]);
        for (int col = 0; col < kResultColumnCount; ++col)
            EXPECT_EQ(grid.GetCellValue(row, col), cells[col])
                << "AppendResult's cell of " << kResultColumns[col].label << " in row " << row;
    }
}

#ifdef __WXGTK3__

// Runs an all-blank search, moves the grid's cursor to its second row and
// returns what a screen reader then hears.
wxString SpokenSecondRow()
{
    SetCriteria("");
    {
        StdoutCapture capture;
        ClickSearch();
        capture.Finish();
    }
    ResultGrid().SetGridCursor(1, 0);
    return ResultsSpokenName();
}

// What the grid must say for the second row of the whole index, from the
// table's spoken forms, after the translations in force.
wxString ExpectedSpokenSecondRow()
{
    wxString expected;
    const std::vector<wxString> cells = CellsOf(streets[1]);
    for (int col = 0; col < kResultColumnCount; ++col)
        expected += wxString::Format(wxGetTranslation(kResultColumns[col].spoken), cells[col]) + ", ";
    int rows = 0;
    while (streets[rows].name != nullptr)
        ++rows;
    return expected + wxString::Format(wxGetTranslation("row %d of %d"), 2, rows);
}

TEST(ColumnTable, AScreenReaderHearsEachColumnOfTheCursorsRow)
{
    EXPECT_EQ(SpokenSecondRow(), ExpectedSpokenSecondRow()) << "the grid's spoken row (OnResultCursor)";
}

// A message catalogue built in memory (the .mo format: a header, the
// original strings' table, the translations' table, then the strings),
// handed to the toolkit's translations by a loader of its own.
class CatalogueInMemory : public wxTranslationsLoader {
public:
    explicit CatalogueInMemory(const std::map<std::string, std::string>& translations)
    {
        std::map<std::string, std::string> entries = translations;
        entries[""] = "Content-Type: text/plain; charset=UTF-8\n";
        const auto count = static_cast<std::uint32_t>(entries.size());
        const std::uint32_t originals = 28;
        const std::uint32_t translated = originals + 8 * count;
        std::uint32_t text_at = translated + 8 * count;
        std::string originals_table, translations_table, texts;
        auto add = [&](std::string& table, const std::string& text) {
            Put(table, static_cast<std::uint32_t>(text.size()));
            Put(table, text_at + static_cast<std::uint32_t>(texts.size()));
            texts += text;
            texts += '\0';
        };
        for (const auto& [original, translation] : entries)
            add(originals_table, original);
        for (const auto& [original, translation] : entries)
            add(translations_table, translation);
        for (std::uint32_t word : {0x950412deu, 0u, count, originals, translated, 0u, text_at})
            Put(data_, word);
        data_ += originals_table + translations_table + texts;
    }

    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString& /*lang*/) override
    {
        return wxMsgCatalog::CreateFromData(wxScopedCharBuffer::CreateNonOwned(data_.data(), data_.size()), domain);
    }
    wxArrayString GetAvailableTranslations(const wxString& /*domain*/) const override
    {
        wxArrayString languages;
        languages.Add("fr");
        return languages;
    }

private:
    static void Put(std::string& out, std::uint32_t word)
    {
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>((word >> (8 * i)) & 0xFF);
    }
    std::string data_;
};

TEST(ColumnTable, LabelsAndSpokenFormsGoThroughTheTranslations)
{
    std::map<std::string, std::string> french;
    for (const ResultColumn& column : kResultColumns) {
        french[column.label] = std::string("«") + column.label + "»";
        french[column.spoken] = std::string("(") + column.spoken + ")";
    }
    french["row %d of %d"] = "ligne %d sur %d";
    auto* translations = new wxTranslations;
    translations->SetLoader(new CatalogueInMemory(french));
    translations->SetLanguage("fr");
    wxTranslations::Set(translations);
    ASSERT_TRUE(translations->AddCatalog("vellarin")) << "the catalogue in memory was not taken";
    ASSERT_EQ(wxGetTranslation("row %d of %d"), "ligne %d sur %d");

    Frame().ClearResults();
    for (int col = 0; col < kResultColumnCount; ++col)
        EXPECT_EQ(ResultGrid().GetColLabelValue(col), wxString::FromUTF8(french[kResultColumns[col].label]))
            << "ClearResults' label of column " << col << " is not looked up in the translations";
    const wxString spoken = SpokenSecondRow();
    const wxString expected = ExpectedSpokenSecondRow();
    wxTranslations::Set(nullptr);
    EXPECT_EQ(spoken, expected) << "the grid's spoken row (OnResultCursor) is not looked up in the translations";
    Frame().ClearResults();
    EXPECT_EQ(ResultGrid().GetColLabelValue(0), kResultColumns[0].label);
}

#endif  // __WXGTK3__

// ---- The terminal tool ----------------------------------------------------

// The tool's output for the first record's name in a format, in UTF-8.
std::vector<std::string> ToolLines(const char* format)
{
    std::string name;
    cp1252::AppendUtf8(name, streets[0].name, cp1252::kReplacementUtf8);
    std::vector<std::string> environment{program_run::PathEntry(), "LC_ALL=C.UTF-8"};
    const program_run::Ran ran = program_run::RunToEnd({{VELLARIN_LOOKUP, "-f", format, "--", name}, environment});
    EXPECT_EQ(ran.exit_status, 0) << ran.err;
    return program_run::Lines(ran.out);
}

// The first record's cells in UTF-8, column by column.
std::vector<std::string> FirstRecordCells()
{
    std::vector<std::string> cells;
    for (const ResultColumn& column : kResultColumns) {
        cells.emplace_back();
        cp1252::AppendUtf8(cells.back(), ColumnText(column, streets[0]), cp1252::kReplacementUtf8);
    }
    return cells;
}

std::vector<std::string> Split(const std::string& line, const std::regex& separator)
{
    return {std::sregex_token_iterator(line.begin(), line.end(), separator, -1), std::sregex_token_iterator()};
}

TEST(ColumnTable, TheToolsTsvAndTableShowTheTablesColumns)
{
    std::vector<std::string> labels;
    for (const ResultColumn& column : kResultColumns)
        labels.push_back(column.label);
    // The search for the first record's name lists it first.
    const std::vector<std::string> cells = FirstRecordCells();

    const std::vector<std::string> tsv = ToolLines("tsv");
    ASSERT_GE(tsv.size(), 2u);
    const std::regex tab("\t");
    EXPECT_EQ(Split(tsv[0], tab), labels) << "the tool's tsv header (TsvHeader)";
    EXPECT_EQ(Split(tsv[1], tab), cells) << "the tool's tsv line (TsvLines)";

    // The table's cells are padded with blanks, and two blanks part them.
    const std::vector<std::string> table = ToolLines("table");
    ASSERT_GE(table.size(), 2u);
    const std::regex gap("  +");
    EXPECT_EQ(Split(table[0], gap), labels) << "the tool's table header (FormatTable)";
    EXPECT_EQ(Split(table[1], gap), cells) << "the tool's table row (FormatTable)";
}

TEST(ColumnTable, TheToolsJsonHasEachColumnsKey)
{
    // Each column's text under its key, then its field where it shows
    // something else.
    std::vector<std::pair<std::string, std::string>> expected;
    const std::vector<std::string> cells = FirstRecordCells();
    for (int col = 0; col < kResultColumnCount; ++col) {
        const ResultColumn& column = kResultColumns[col];
        expected.emplace_back(column.json_key, cells[col]);
        if (column.json_field_key != nullptr) {
            std::string field;
            cp1252::AppendUtf8(field, streets[0].*column.field, cp1252::kReplacementUtf8);
            expected.emplace_back(column.json_field_key, field);
        }
    }
    const std::vector<std::string> json = ToolLines("json");
    ASSERT_GE(json.size(), 1u);
    // The index's text holds no quote or backslash that JSON would escape.
    std::vector<std::pair<std::string, std::string>> fields;
    const std::regex field("[{,]\"([^\"]*)\":\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(json[0].begin(), json[0].end(), field); it != std::sregex_iterator(); ++it)
        fields.emplace_back((*it)[1], (*it)[2]);
    EXPECT_EQ(fields, expected) << "the tool's JSON (JsonLines): " << json[0];
}

}  // namespace
