#include "panel_fit.h"

#include <wx/font.h>

#include "window_platform.h"

void ReplaceListItems(wxComboBox& list, const wxArrayString& items)
{
    // A sizer takes the list's width from its minimum, which the layout fixes,
    // and its height from its best size, which GTK gives whatever the items.
    // Changing the items forgets the best size, and working it out again would
    // measure the text of every item: keep the one known before.
    const wxSize best = list.GetBestSize();
    list.Clear();
    list.SetValue(wxEmptyString);
    AppendListItems(list, items);
    if (list.GetMinWidth() != wxDefaultCoord)
        list.CacheBestSize(wxSize(list.GetMinWidth(), best.y));
}

void FitColumnLabels(wxGrid& grid)
{
    constexpr int kMargin = 8;  // the label's own padding, both sides together
    constexpr int kSmallestPoints = 7;
    wxFont font = grid.GetLabelFont();
    font.SetWeight(wxFONTWEIGHT_NORMAL);
    auto fits = [&]() {
        for (int col = 0; col < grid.GetNumberCols(); ++col) {
            int width = 0;
            grid.GetTextExtent(grid.GetColLabelValue(col), &width, nullptr, nullptr, nullptr, &font);
            if (width + kMargin > grid.GetColSize(col))
                return false;
        }
        return true;
    };
    while (!fits() && font.GetPointSize() > kSmallestPoints)
        font.SetPointSize(font.GetPointSize() - 1);
    grid.SetLabelFont(font);
}
