#include "street_count.h"

#include <wx/intl.h>

namespace {

// Room the corner keeps clear on each side of its text: its one-pixel
// border and a pixel of air.
constexpr int kCornerInset = 2;

// The digits of a count of 0 or more in groups of three, as the program's
// English words write them: 11,978.
wxString GroupedDigits(int number)
{
    wxString digits = wxString::Format("%d", number);
    for (int at = int(digits.length()) - 3; at > 0; at -= 3)
        digits.insert(size_t(at), ',');
    return digits;
}

}  // namespace

wxString StreetCountText(int found)
{
    if (found == 0)
        return wxGetTranslation("no streets");
    return wxString::Format(wxPLURAL("%s street", "%s streets", found), GroupedDigits(found));
}

void ShowStreetCount(wxGrid& grid, int found)
{
    wxString shown = found < 0 ? wxString() : StreetCountText(found);
    const wxFont font = grid.GetLabelFont();
    int width = 0;
    grid.GetTextExtent(shown, &width, nullptr, nullptr, nullptr, &font);
    const size_t space = shown.rfind(' ');
    if (width > grid.GetRowLabelSize() - 2 * kCornerInset && space != wxString::npos)
        shown[space] = '\n';
    if (shown != grid.GetCornerLabelValue())
        grid.SetCornerLabelValue(shown);
}
