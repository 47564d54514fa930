// How many streets a search found, shown where the eye meets the results:
// the results grid's corner above the row numbers, and the grid's name that
// a screen reader speaks. Searches typed with real keys in the real window.
#include <gtest/gtest.h>

#include "gui_support.h"
#include "street_count.h"

using namespace gui;

namespace {

// The count as the corner shows it, its lines joined by a blank.
wxString CornerText()
{
    wxString shown = ResultGrid().GetCornerLabelValue();
    shown.Replace("\n", " ");
    return shown;
}

}  // namespace

TEST(StreetCount, CountsInWords)
{
    const struct {
        int found;
        const char* words;
    } cases[] = {{0, "no streets"},
                 {1, "1 street"},
                 {2, "2 streets"},
                 {33, "33 streets"},
                 {999, "999 streets"},
                 {1000, "1,000 streets"},
                 {11978, "11,978 streets"},
                 {100000, "100,000 streets"},
                 {1234567, "1,234,567 streets"}};
    for (const auto& c : cases)
        EXPECT_EQ(StreetCountText(c.found), c.words) << c.found;
}

// As the window came up, before any test searched.
TEST(StreetCount, NothingBeforeTheFirstSearch)
{
    EXPECT_EQ(Startup().corner_label, "");
#ifdef __WXGTK3__
    EXPECT_EQ(Startup().results_spoken_name, "Results");
#endif
}

// A full, a short, a single and an empty search, each after the one before:
// the corner and the spoken name say the new count, the number of the rows
// the search filled.
TEST(StreetCount, StandInEverySearchShowsHowManyStreetsItFound)
{
    const struct {
        const char* typed;
        const char* shown;
        bool one_line;  // fits above the row numbers as it is
    } cases[] = {
        {"", "11,978 streets", false}, {"high", "33 streets", true}, {"cypress bowl", "1 street", true},
        {"zzzz", "no streets", true},  {"high", "33 streets", true},
    };
    PointerOverWindow();
    wxGrid& grid = ResultGrid();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        StdoutCapture capture;
        SearchByKeys(c.typed);
        const size_t found = Lines(capture.Finish()).size();
        EXPECT_EQ(CornerText(), c.shown);
        EXPECT_EQ(CornerText(), StreetCountText(int(found)));
        EXPECT_EQ(grid.GetCornerLabelValue().Find('\n') == wxNOT_FOUND, c.one_line) << grid.GetCornerLabelValue();
#ifdef __WXGTK3__
        EXPECT_EQ(ResultsSpokenName(), wxString("Results, ") + c.shown);
#endif
    }
}

// The count's lines fit the corner in the column labels' font, which the
// corner draws it in.
TEST(StreetCount, FitsTheCornerAboveTheRowNumbers)
{
    wxGrid& grid = ResultGrid();
    const wxFont font = grid.GetLabelFont();
    wxWindow& corner = *grid.GetGridCornerLabelWindow();
    EXPECT_EQ(corner.GetSize(), wxSize(grid.GetRowLabelSize(), grid.GetColLabelSize()));
    for (const char* typed : {"", "high", "zzzz"}) {
        SCOPED_TRACE(typed);
        SearchByKeys(typed);
        const wxArrayString lines = wxSplit(grid.GetCornerLabelValue(), '\n', '\0');
        ASSERT_FALSE(lines.empty());
        int height = 0;
        for (const wxString& line : lines) {
            int width = 0;
            int line_height = 0;
            corner.GetTextExtent(line, &width, &line_height, nullptr, nullptr, &font);
            EXPECT_LE(width, corner.GetSize().x - 4) << line;
            height += line_height;
        }
        EXPECT_LE(height, corner.GetSize().y - 2);
    }
    // The layout is as it was: the columns keep their widths.
    const int widths[] = {180, 70, 100, 150};
    for (int col = 0; col < 4; ++col)
        EXPECT_EQ(grid.GetColSize(col), widths[col]);
}
