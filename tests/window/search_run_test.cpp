// Searches run in the real window: criteria set in the controls, the Search
// button clicked through the X server, the grid and standard output read back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <wx/clipbrd.h>
#include <wx/dcclient.h>
#include <wx/dataobj.h>
#include <wx/dcsvg.h>
#include <wx/uiaction.h>

#include "field_paste.h"
#include "gui_support.h"
#include "line_writer.h"
#include "street_search.h"
#include "table_helpers.h"
#include "text8.h"

using namespace gui;
using tables::IndexSize;

namespace {

constexpr int kBurnabyItem = 4;   // row 3 of the community table
constexpr int kLangleyItem = 13;  // row 12
constexpr int kNorthVanDistItem = 19;

int TypeItem(const char* type_name)
{
    const int row = tables::TypeIndex(type_name);
    EXPECT_GE(row, 0) << "no street type " << type_name;
    return row + 1;
}

// Runs a search with a click on the Search button; returns its output lines.
std::vector<std::string> Search(const wxString& street, int type_item = -1, int dir_item = -1, int community_item = -1)
{
    SetCriteria(street, type_item, dir_item, community_item);
    StdoutCapture capture;
    ClickSearch();
    return Lines(capture.Finish());
}

int CountNonEmpty(const std::vector<std::string>& rows)
{
    int n = 0;
    for (const std::string& row : rows)
        n += !row.empty();
    return n;
}

}  // namespace

TEST(SearchRun, AllBlankListsTheWholeIndexInOrder)
{
    const std::vector<std::string> lines = Search("");
    const std::vector<std::string> rows = GridRows();
    const int size = IndexSize();
    ASSERT_EQ(int(rows.size()), size) << "no blank rows are added to a full grid";
    ASSERT_EQ(int(lines.size()), size);
    for (int i = 0; i < size; ++i) {
        const StreetRecord& r = streets[i];
        ASSERT_EQ(rows[i], tables::ExpectedGridRow(r)) << "row " << i;
        ASSERT_EQ(lines[i], tables::ExpectedOutputLine(r)) << i;
    }
}

TEST(SearchRun, StandInOneWordQueryListsTheArticleNameLast)
{
    Search("HIGH");
    const std::vector<std::string> rows = GridRows();
    ASSERT_EQ(rows.size(), 33u);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(rows[i].rfind("HIGH", 0), 0u) << rows[i];
    EXPECT_EQ(rows[32].substr(0, rows[32].find('|')), "THE HIGH ST.");
}

TEST(SearchRun, StandInCommunityAloneListsThatCommunity)
{
    struct {
        int item;
        const char* name;
        int count;
    } cases[] = {{kBurnabyItem, "Burnaby", 1002}, {kLangleyItem, "Langley", 137}};
    for (const auto& c : cases) {
        const std::vector<std::string> lines = Search("", -1, -1, c.item);
        const std::vector<std::string> rows = GridRows();
        ASSERT_EQ(int(rows.size()), c.count) << c.name;
        EXPECT_EQ(int(lines.size()), c.count);
        for (int row = 0; row < c.count; ++row)
            ASSERT_EQ(CellText8(row, 3), c.name) << rows[row];
    }
}

TEST(SearchRun, StandInBlankItemAndNoSelectionDoNotFilter)
{
    const int size = IndexSize();
    Search("", -1, 1 /* N */);
    EXPECT_EQ(ResultGrid().GetNumberRows(), 45);
    Search("", 0, 0, 0);
    EXPECT_EQ(int(ResultGrid().GetNumberRows()), size);
    Search("", -1, 1 /* N */);
    Search("", -1, -1, -1);
    EXPECT_EQ(DirList().GetCurrentSelection(), wxNOT_FOUND);
    EXPECT_EQ(DirList().GetValue(), "");
    EXPECT_EQ(int(ResultGrid().GetNumberRows()), size);
}

TEST(SearchRun, LineAndLaneBothFindTheLnNames)
{
    auto ln_rows = [](int type_item) {
        Search("", type_item);
        std::set<std::string> found;
        for (const std::string& row : GridRows()) {
            const std::string name = row.substr(0, row.find('|'));
            if (name.size() >= 3 && name.compare(name.size() - 3, 3, "LN.") == 0)
                found.insert(row);
        }
        return found;
    };
    const std::set<std::string> line = ln_rows(TypeItem("LINE"));
    const std::set<std::string> lane = ln_rows(TypeItem("LANE"));
    EXPECT_FALSE(line.empty());
    EXPECT_EQ(line, lane);
}

TEST(SearchRun, FewMatchesAreToppedUpToTenRows)
{
    Search("NO SUCH STREET ANYWHERE");
    EXPECT_EQ(GridRows(), std::vector<std::string>(10, ""));

    // Any name that the index lists exactly three times as a query.
    std::string three;
    std::map<std::string, int> counts;
    for (const StreetRecord* r = streets; r->name != nullptr; ++r)
        ++counts[r->name];
    for (const auto& [name, count] : counts) {
        int matches = 0;
        ForEachMatch(streets, SearchCriteria{name.c_str(), -1, "", ""}, [&](const StreetRecord&) { ++matches; });
        if (matches == 3) {
            three = name;
            break;
        }
    }
    ASSERT_FALSE(three.empty());
    Search(FromText8(three.c_str()));
    const std::vector<std::string> rows = GridRows();
    ASSERT_EQ(rows.size(), 10u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rows[i].substr(0, three.size()), three);
    EXPECT_EQ(CountNonEmpty(rows), 3);
}

TEST(SearchRun, StandInDuplicateRecordsAreListedTwice)
{
    Search("AINTREE DR.", -1, -1, kNorthVanDistItem);
    int copies = 0;
    for (int row = 0; row < ResultGrid().GetNumberRows(); ++row) {
        copies += CellText8(row, 0) == "AINTREE DR." && CellText8(row, 1) == "6" && CellText8(row, 2) == "D-11" &&
                  CellText8(row, 3) == "N. Vancouver Dist.";
    }
    EXPECT_EQ(copies, 2);
}

TEST(SearchRun, StandInOutputLinesCarryNamePageAndCode)
{
    const std::vector<std::string> lines = Search("ABBEY AVE.", -1, -1, kBurnabyItem);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "[ABBEY AVE.] [28] [BU]");
    EXPECT_EQ(GridRows().front().substr(0, 14), "ABBEY AVE.|28|");
    EXPECT_EQ(CellText8(0, 3), "Burnaby");
}

TEST(SearchRun, StandInHighBytesAreShownAndFound)
{
    // The one name with bytes above 127, found by typing its accented letter.
    Search(wxString::FromUTF8("BR\xC3\xB3"));
    ASSERT_EQ(CountNonEmpty(GridRows()), 1);
    EXPECT_EQ(ResultGrid().GetCellValue(0, 0), wxString::FromUTF8("BR\xC3\xB3L\xC6\x92 MS."));

    // The yen sign in West Vancouver's page-3 grid references.
    Search("", -1, -1, 30);  // West Vancouver
    int yen = 0;
    for (int r = 0; r < ResultGrid().GetNumberRows(); ++r)
        yen += ResultGrid().GetCellValue(r, 2) == wxString::FromUTF8(
                                                      "AA-1\xC2\xA5"
                                                      "1");
    EXPECT_EQ(yen, 11);
}

TEST(SearchRun, StandInQueryTheCodePageCannotHoldMatchesNothing)
{
    // No index name can begin with a character Windows-1252 lacks.
    const struct {
        const char* what;
        const char* utf8;
    } cases[] = {
        {"Cyrillic letter", "\xD0\x96"},         // Ж
        {"word then Cyrillic", "HIGH\xD0\x96"},  // HIGHЖ
        {"dotless i", "h\xC4\xB1gh"},            // hıgh
        {"emoji", "\xF0\x9F\x9A\x97"},           // outside the BMP
        {"two CJK ideographs", "\xE6\xBC\xA2\xE5\xAD\x97"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Search("HIGH");  // a grid full of results first, to be cleared
        ASSERT_EQ(CountNonEmpty(GridRows()), 33);
        const std::vector<std::string> lines = Search(wxString::FromUTF8(c.utf8));
        EXPECT_TRUE(lines.empty()) << lines.size() << " lines";
        EXPECT_EQ(GridRows(), std::vector<std::string>(10, ""));
        EXPECT_EQ(StreetField().GetValue(), wxString::FromUTF8(c.utf8)) << "the field keeps the text";
    }
}

TEST(SearchRun, AccentedLettersOfTheCodePageStillMatch)
{
    // The one name with bytes above 127; the accented letter is typed in
    // either case, as the street name test ignores case.
    const StreetRecord* accented = nullptr;
    for (const StreetRecord* r = streets; r->name != nullptr; ++r) {
        if (std::string(r->name).rfind("BR\xF3", 0) == 0)
            accented = r;
    }
    ASSERT_NE(accented, nullptr);
    for (const char* utf8 : {"BR\xC3\xB3", "br\xC3\x93"}) {  // BRó, brÓ
        SCOPED_TRACE(utf8);
        const std::vector<std::string> lines = Search(wxString::FromUTF8(utf8));
        EXPECT_EQ(lines, std::vector<std::string>{tables::ExpectedOutputLine(*accented)});
        EXPECT_EQ(GridRows().front(), tables::ExpectedGridRow(*accented));
        EXPECT_EQ(CountNonEmpty(GridRows()), 1);
    }
}

TEST(SearchRun, NextSearchUndoesAColumnTheUserWidened)
{
    Search("HIGH");
    wxGrid& grid = ResultGrid();
    // Drag the right edge of the first column label 60 pixels to the right.
    const wxPoint label_origin = grid.GetGridColLabelWindow()->GetScreenPosition();
    const int edge = label_origin.x + grid.GetColSize(0) - 1;
    const int y = label_origin.y + grid.GetColLabelSize() / 2;
    // Each step waits until the grid has been told of it.
    const auto move_to = [y](int x) {
        SendAndWait("the pointer's move to x " + std::to_string(x), wxEVT_MOTION,
                    [x, y] { MovePointerTo(wxPoint(x, y)); });
    };
    move_to(edge);
    SendAndWait("the press on the label's edge", wxEVT_LEFT_DOWN, [] { wxUIActionSimulator().MouseDown(); });
    move_to(edge + 30);
    move_to(edge + 60);
    SendAndWait("the release of the drag", wxEVT_LEFT_UP, [] { wxUIActionSimulator().MouseUp(); });
    ASSERT_GT(grid.GetColSize(0), 180) << "the drag did not widen the column";

    Search("HIGH");
    EXPECT_EQ(grid.GetColSize(0), 180);
    EXPECT_EQ(grid.GetColLabelValue(2), "Grid Reference");
}

TEST(ResultGrid, ClearingAnEmptyGridStillLaysOutTheColumns)
{
    VellarinFrame& frame = Frame();
    wxGrid& grid = ResultGrid();
    frame.ClearResults();
    ASSERT_EQ(grid.GetNumberRows(), 0);
    grid.SetColSize(1, 20);
    grid.SetColLabelValue(1, "x");
    frame.ClearResults();
    EXPECT_EQ(grid.GetNumberRows(), 0);
    EXPECT_EQ(grid.GetColSize(1), 70);
    EXPECT_EQ(grid.GetColLabelValue(1), "Page");
}

TEST(ResultGrid, CommunityNameIsLookedUpByExactCode)
{
    VellarinFrame& frame = Frame();
    frame.ClearResults();
    struct {
        const char* code;
        const char* shown;
    } cases[] = {{"BU", "Burnaby"}, {"P.Me", "Pitt Meadows"}, {"NVD", "N. Vancouver Dist."},
                 {"bu", "bu"},      {"P.ME", "P.ME"},         {"XYZ", "XYZ"}};
    StdoutCapture capture;
    for (const auto& c : cases)
        frame.AppendResult("SOME ST.", "1", "A-1", c.code);
    const std::vector<std::string> lines = Lines(capture.Finish());
    ASSERT_EQ(ResultGrid().GetNumberRows(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(CellText8(i, 3), cases[i].shown);
        EXPECT_EQ(lines[i], std::string("[SOME ST.] [1] [") + cases[i].code + "]");
    }
    EXPECT_EQ(CellText8(0, 0), "SOME ST.");
    EXPECT_EQ(CellText8(0, 2), "A-1");
}

TEST(SearchRun, DirectionIsTheTableLetterWhateverTheListShows)
{
    // A translation catalogue may show the directions in other words; the
    // search still matches the letter the item stands for.
    const std::vector<std::string> by_letter = Search("", -1, 1 /* N */);
    ASSERT_FALSE(by_letter.empty());
    wxComboBox& list = DirList();
    // Finnish: no word begins with the letter it stands for.
    const wxString shown[] = {"Pohjoinen", wxString::FromUTF8("Etel\xC3\xA4"), wxString::FromUTF8("It\xC3\xA4"),
                              wxString::FromUTF8("L\xC3\xA4nsi")};
    std::vector<wxString> saved;
    for (unsigned i = 0; i < 4; ++i) {
        saved.push_back(list.GetString(i + 1));
        list.SetString(i + 1, shown[i]);
    }
    const std::vector<std::string> translated = Search("", -1, 1);
    const std::vector<std::string> west = Search("", -1, 4);
    for (unsigned i = 0; i < 4; ++i)
        list.SetString(i + 1, saved[i]);
    EXPECT_EQ(translated, by_letter);
    EXPECT_EQ(west, Search("", -1, 4));
    EXPECT_FALSE(west.empty());
}

TEST(SearchRun, CommunityItemPastTheTableStandsForAny)
{
    const std::vector<std::string> any = Search("A");
    wxComboBox& list = CommunityList();
    const int extra = list.Append("Somewhere Else");
    const std::vector<std::string> past_the_table = Search("A", -1, -1, extra);
    list.Delete(extra);
    ASSERT_FALSE(any.empty());
    EXPECT_EQ(past_the_table, any);
}

TEST(StdoutCaptureTest, ReportsResultLinesThatMissedTheirTime)
{
    // Standard output a pipe that no one reads yet, holding more than the
    // pipe takes: a capture must say it timed out, not return a wrong line.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    dup2(ends[1], STDOUT_FILENO);
    close(ends[1]);
    const std::string line(1024, 'x');
    constexpr std::size_t kLines = 256;  // 256 KiB, four times a pipe's buffer
    for (std::size_t i = 0; i < kLines; ++i)
        stdout_lines::AppendLine(line + '\n');
    stdout_lines::EndSearch();

    EXPECT_THROW(StdoutCapture(200), WaitTimeout);

    // Drain the pipe so that the lines leave, then put standard output back.
    std::size_t got = 0;
    std::thread reader([&] {
        char buffer[65536];
        for (ssize_t n; got < kLines * (line.size() + 1) && (n = read(ends[0], buffer, sizeof buffer)) > 0;)
            got += static_cast<std::size_t>(n);
    });
    const bool drained = stdout_lines::Flush(30000);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    reader.join();
    close(ends[0]);
    EXPECT_TRUE(drained);
    EXPECT_EQ(got, kLines * (line.size() + 1));
}

// ---- Long cells, the first row, stray whitespace ------------------------------

namespace {

// The rows a search listed that carry this text in this column.
int RowWithCell(int col, const std::string& text)
{
    for (int row = 0; row < ResultGrid().GetNumberRows(); ++row) {
        if (CellText8(row, col) == text)
            return row;
    }
    return -1;
}

std::string Unquoted(std::string text)
{
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& entity : entities) {
        for (std::size_t at = text.find(entity.first); at != std::string::npos; at = text.find(entity.first, at + 1))
            text.replace(at, std::strlen(entity.first), entity.second);
    }
    return text;
}

// The text the grid's renderer draws in a cell, in UTF-8: the cell is drawn
// into an SVG file, whose text elements hold what the drawing wrote.
std::string DrawnText(int row, int col)
{
    wxGrid& grid = ResultGrid();
    char path[] = "/tmp/vellarin-cell-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        throw std::runtime_error("mkstemp failed");
    close(fd);
    {
        // The cell's own attributes, which fall back on the grid's defaults.
        const wxGridCellAttrPtr attr = grid.GetOrCreateCellAttrPtr(row, col);
        const wxGridCellRendererPtr renderer(grid.GetCellRenderer(row, col));
        // The size the grid hands the renderer.
        const wxRect cell(wxPoint(0, 0), grid.CellToRect(row, col).GetSize());
        wxSVGFileDC dc(path, cell.width, cell.height);
        renderer->Draw(grid, *attr, dc, cell, row, col, false);
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream svg;
    svg << in.rdbuf();
    std::remove(path);
    std::string drawn;
    static const std::regex text_element("<text[^>]*>([^<]*)</text>");
    const std::string file = svg.str();
    for (std::sregex_iterator it(file.begin(), file.end(), text_element), end; it != end; ++it)
        drawn += Unquoted((*it)[1].str());
    return drawn;
}

std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }

const std::string kEllipsis = "\xE2\x80\xA6";

struct LongCell {
    const char* query;
    int col;
    const char* value;
};

// Cells of the shipped index longer than their columns' widths.
const LongCell kLongCells[] = {
    {"THE HIGH", 1, "50,51,52,53"},
    {"ALTA WY", 1, "45,46,47,48"},
    {"O'BRIEN", 2, "K,L-78,79,P,Q,R-81"},
    {"TRANS-CANADA", 1, "154,155,174,175,176,192"},
    {"TRANS-CANADA", 2, "J,K,L,M,N,P,Q,R,S,T,U-1,2,3,4,5,6,7,8,9,10,V-10,W-11,X-12,Y-13,Z-14"},
    {"CYPRESS BOWL", 0, "CYPRESS BOWL RECREATION RD."},
    {"ABBOTSFORD-MISSION", 0, "ABBOTSFORD-MISSION HWY."},
};

}  // namespace

TEST(ResultGrid, StandInCellsTooLongForTheirColumnsEndInAnEllipsisAndKeepTheirValue)
{
    for (const LongCell& c : kLongCells) {
        SCOPED_TRACE(c.value);
        Search(c.query);
        const int row = RowWithCell(c.col, c.value);
        ASSERT_GE(row, 0);
        const std::string drawn = DrawnText(row, c.col);
        const std::string value = Utf8(ResultGrid().GetCellValue(row, c.col));
        // Drawn: the value's start and the ellipsis, never a start alone.
        ASSERT_GT(drawn.size(), kEllipsis.size());
        EXPECT_EQ(drawn.substr(drawn.size() - kEllipsis.size()), kEllipsis) << drawn;
        const std::string start = drawn.substr(0, drawn.size() - kEllipsis.size());
        EXPECT_EQ(value.compare(0, start.size(), start), 0) << drawn;
        EXPECT_LT(start.size(), value.size());
        // The cell holds the whole text.
        EXPECT_EQ(CellText8(row, c.col), c.value);
    }
    // The columns keep their widths.
    for (int col = 0; col < kResultColumnCount; ++col)
        EXPECT_EQ(ResultGrid().GetColSize(col), kResultColumns[col].window_width) << kResultColumns[col].label;
}

TEST(ResultGrid, StandInCellsThatFitAreDrawnWhole)
{
    Search("THE HIGH");
    const int row = RowWithCell(0, "THE HIGH ST.");
    ASSERT_GE(row, 0);
    for (int col : {0, 2, 3})
        EXPECT_EQ(DrawnText(row, col), Utf8(ResultGrid().GetCellValue(row, col))) << col;
}

TEST(ResultGrid, StandInPointerOverACutCellShowsItsWholeTextInATooltip)
{
    Search("THE HIGH");
    wxGrid& grid = ResultGrid();
    const int row = RowWithCell(0, "THE HIGH ST.");
    ASSERT_GE(row, 0);
    wxWindow& cells = *grid.GetGridWindow();
    const auto point_at = [&](int col) {
        const wxRect rect = grid.BlockToDeviceRect(wxGridCellCoords(row, col), wxGridCellCoords(row, col));
        const wxPoint at = cells.ClientToScreen(rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2));
        SendAndWait("the pointer over a cell", wxEVT_MOTION, [&] { MovePointerTo(at); });
    };
    point_at(1);
    EXPECT_EQ(cells.GetToolTipText(), "50,51,52,53");
    point_at(2);  // "N-11" fits
    EXPECT_EQ(cells.GetToolTipText(), "");
    point_at(1);
    EXPECT_EQ(cells.GetToolTipText(), "50,51,52,53");
    PointerOverWindow();
    EXPECT_EQ(cells.GetToolTipText(), "");
}

namespace {

// The program's renderer, noting the text it drew last and the width it was
// given, as the grid paints the cell on the screen.
class DrawnTextSpy : public CutTextRenderer {
public:
    void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
              bool isSelected) override
    {
        CutTextRenderer::Draw(grid, attr, dc, rect, row, col, isSelected);
        width = rect.GetWidth();
        shown = TextAsShown(dc, grid.GetCellValue(row, col), rect.GetWidth());
    }
    wxGridCellRenderer* Clone() const override { return new DrawnTextSpy; }

    int width = -1;
    wxString shown;
};

}  // namespace

// A column just too narrow for its text cuts it by a pixel or two; the
// tooltip comes with every cut the screen shows, and with no whole text.
TEST(ResultGrid, StandInTooltipGoesWithTheCutTheScreenShowsAtEveryWidthAroundTheEdge)
{
    Search("THE HIGH");
    wxGrid& grid = ResultGrid();
    const int row = RowWithCell(1, "50,51,52,53");
    ASSERT_GE(row, 0);
    const wxString value = grid.GetCellValue(row, 1);
    auto* spy = new DrawnTextSpy;
    spy->IncRef();  // kept past the cell's attribute
    const wxGridCellRendererPtr keep(spy);
    grid.SetCellRenderer(row, 1, spy);
    int text_width = 0;
    {
        wxClientDC dc(grid.GetGridWindow());
        dc.SetFont(grid.GetCellFont(row, 1));
        text_width = dc.GetTextExtent(value).x;
    }
    wxWindow& cells = *grid.GetGridWindow();
    const auto point_at = [&](int col) {
        const wxRect rect = grid.BlockToDeviceRect(wxGridCellCoords(row, col), wxGridCellCoords(row, col));
        const wxPoint at = cells.ClientToScreen(rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2));
        SendAndWait("the pointer over a cell", wxEVT_MOTION, [&] { MovePointerTo(at); });
    };
    // The column's width past the text's, from well cut to whole.
    std::vector<bool> cut;
    for (int extra = 1; extra <= 8; ++extra) {
        SCOPED_TRACE(testing::Message() << "column " << text_width + extra << " pixels, the text " << text_width);
        grid.SetColSize(1, text_width + extra);
        grid.ForceRefresh();
        WaitUntilOrThrow("the cell drawn at its new width",
                         [&] { return spy->width == grid.CellToRect(row, 1).GetWidth(); });
        cut.push_back(spy->shown != value);
        point_at(2);
        point_at(1);
        EXPECT_EQ(cells.GetToolTipText(), cut.back() ? value : wxString()) << "drawn as " << Utf8(spy->shown);
    }
    // The widths reach from a cut text to a whole one, the first whole one a
    // pixel past the last cut.
    EXPECT_TRUE(cut.front());
    EXPECT_FALSE(cut.back());
    EXPECT_TRUE(std::is_sorted(cut.begin(), cut.end(), std::greater<bool>()));
}

TEST(SearchRun, StandInEverySearchShowsItsFirstRowWithTheCursorOnIt)
{
    Search("HIGH");
    wxGrid& grid = ResultGrid();
    FocusOn(grid);
    // Down to the last cell and a selection of rows, with the keys.
    PressKey(WXK_END, wxMOD_CONTROL);
    PressKey(WXK_UP, wxMOD_SHIFT);
    PressKey(WXK_UP, wxMOD_SHIFT);
    ASSERT_EQ(grid.GetGridCursorRow(), grid.GetNumberRows() - 1);
    ASSERT_EQ(grid.GetGridCursorCol(), grid.GetNumberCols() - 1);
    ASSERT_GT(grid.GetFirstFullyVisibleRow(), 0);
    ASSERT_TRUE(grid.IsSelection());

    SetCriteria("TRANS-CANADA");
    FocusOn(StreetField());
    StdoutCapture capture;
    PressKey(WXK_RETURN);
    const std::vector<std::string> lines = Lines(capture.Finish());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(grid.GetFirstFullyVisibleRow(), 0);
    EXPECT_EQ(grid.GetViewStart(), wxPoint(0, 0));
    EXPECT_EQ(grid.GetGridCursorRow(), 0);
    EXPECT_EQ(grid.GetGridCursorCol(), 0);
    EXPECT_FALSE(grid.IsSelection());
    EXPECT_EQ(CellText8(0, 0), "TRANS-CANADA HWY.");
}

TEST(SearchRun, StandInStrayWhitespaceInTheQueryIsIgnored)
{
    wxTextCtrl& field = StreetField();
    const auto paste = [&field](const wxString& text) {
        ASSERT_TRUE(wxTheClipboard->Open());
        wxTheClipboard->SetData(new wxTextDataObject(text));
        wxTheClipboard->Close();
        PressKey('v', wxMOD_CONTROL);
        // A pasted line end is held as a line separator.
        WaitUntilOrThrow("the paste", [&] { return field.GetValue() == WithLineSeparators(text); });
    };
    const struct {
        const char* what;
        std::function<void()> enter;
        const char* clean;
    } cases[] = {
        {"pasted with its line end", [&] { paste("HIGH ST.\n"); }, "HIGH ST."},
        {"pasted with a CR LF", [&] { paste("THE HIGH ST.\r\n"); }, "THE HIGH ST."},
        {"pasted with a line end and blanks", [&] { paste("HIGH\r\n "); }, "HIGH"},
        {"typed after spaces", [] { TypeText("  high"); }, "high"},
        {"pasted with a tab inside", [&] { paste("high\tst"); }, "high st"},
        // Text from elsewhere brings Unicode blanks: the no-break space,
        // which the code page has, and others, which it lacks.
        {"pasted after a no-break space", [&] { paste(L"\u00A0KINGSWAY"); }, "KINGSWAY"},
        {"pasted after an em space", [&] { paste(L"\u2003KINGSWAY"); }, "KINGSWAY"},
        {"pasted with an ideographic space inside", [&] { paste(L"THE\u3000HIGH"); }, "THE HIGH"},
        {"pasted with a no-break space inside", [&] { paste(L"THE\u00A0HIGH ST."); }, "THE HIGH ST."},
        {"pasted with a line separator", [&] { paste(L"\u202FHIGH ST.\u2028"); }, "HIGH ST."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> clean = Search(c.clean);
        ASSERT_FALSE(clean.empty());
        SetCriteria("");
        FocusOn(field);
        c.enter();
        StdoutCapture capture;
        PressKey(WXK_RETURN);
        EXPECT_EQ(Lines(capture.Finish()), clean);
    }
    // A space typed at the end asks for the whole word.
    SetCriteria("");
    FocusOn(field);
    TypeText("HIGH ");
    StdoutCapture capture;
    PressKey(WXK_RETURN);
    const std::vector<std::string> word = Lines(capture.Finish());
    const std::vector<std::string> start = Search("HIGH");
    ASSERT_FALSE(word.empty());
    EXPECT_LT(word.size(), start.size());
    for (const std::string& line : word)
        EXPECT_EQ(line.find("HIGHBURY"), std::string::npos) << line;
}
