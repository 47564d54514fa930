// Text measured and wrapped for the no-match message, on the real frame's
// own drawing context: the rows a text wraps into and the widths remembered.
#include <gtest/gtest.h>

#include <wx/dcclient.h>

#include "gui_support.h"
#include "text_measure.h"

using namespace gui;

namespace {

wxString Joined(const std::vector<wxString>& rows, const char* between)
{
    wxString text;
    for (const wxString& row : rows)
        text += (text.empty() ? "" : between) + row;
    return text;
}

}  // namespace

TEST(TextMeasure, WrapsAtBlanksWithinTheWidth)
{
    wxClientDC dc(&Frame());
    TextMeasure measure;
    measure.SetFont(Frame().GetFont());
    const int letter = measure.Width(dc, "M");
    const struct {
        const char* what;
        wxString text;
        int width;
        std::size_t rows;  // 0: any number above one
    } cases[] = {
        {"a line that fits", "no street name starts with 'zzzz'", 100 * letter, 1},
        {"one word a row", "AB CD EF", measure.Width(dc, "AB C"), 3},
        {"two words a row", "AB CD EF GH", measure.Width(dc, "AB CD"), 2},
        {"a word too long for the width broken", "KINGSWAYKINGSWAY", measure.Width(dc, "KINGSWAY"), 2},
        {"two blanks kept inside a row", "'A  B'", 100 * letter, 1},
        {"a long reading", "Read as an address: KINGSWAY in Burnaby; the unit, the number and the postal code left out",
         20 * letter, 0},
        {"nothing", "", 10 * letter, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<wxString> rows = measure.Wrap(dc, c.text, c.width);
        if (c.rows != 0)
            EXPECT_EQ(rows.size(), c.rows) << Joined(rows, "|");
        else
            EXPECT_GT(rows.size(), 1u);
        for (const wxString& row : rows) {
            // Every row within the width, as the toolkit measures it.
            dc.SetFont(Frame().GetFont());
            EXPECT_LE(dc.GetTextExtent(row).x, c.width) << row;
        }
        // Nothing lost: the rows are the text, broken at its blanks or
        // inside a word too long for a row.
        wxString text = c.text;
        if (rows.size() > 1 && text.Find(' ') == wxNOT_FOUND)
            EXPECT_EQ(Joined(rows, ""), text);
        else
            EXPECT_EQ(Joined(rows, " "), text);
    }
}

TEST(TextMeasure, WidthsAreTheToolkitsAndFollowTheFont)
{
    wxClientDC dc(&Frame());
    TextMeasure measure;
    const wxFont normal = Frame().GetFont();
    measure.SetFont(normal);
    const wxString text = "KINGSWAY (Burnaby, page 48, E-81,K-89,90)";
    dc.SetFont(normal);
    EXPECT_EQ(measure.Width(dc, text), dc.GetTextExtent(text).x);
    EXPECT_EQ(measure.LineHeight(dc), dc.GetTextExtent("Ag").y);
    // In its own font, whatever font the context holds: a text measured
    // the first time and one remembered alike.
    const wxString other = "ABBEY AVE. (Burnaby, page 28, A-1)";
    dc.SetFont(normal);
    const int other_width = dc.GetTextExtent(other).x;
    const wxFont larger = normal.Scaled(2.0F);
    dc.SetFont(larger);
    ASSERT_GT(dc.GetTextExtent(other).x, other_width);
    EXPECT_EQ(measure.Width(dc, other), other_width);
    // A new font forgets the widths of the old.
    const int normal_width = measure.Width(dc, text);
    measure.SetFont(larger);
    dc.SetFont(larger);
    EXPECT_EQ(measure.Width(dc, text), dc.GetTextExtent(text).x);
    EXPECT_GT(measure.Width(dc, text), normal_width);
    EXPECT_EQ(measure.LineHeight(dc), dc.GetTextExtent("Ag").y);
}
