#include "result_cells.h"

#include <wx/dcclient.h>

namespace {

// The grid draws a cell's text inside its one-pixel border, with a margin of
// one more pixel on each side.
constexpr int kTextInset = 2;

const wxString& Ellipsis()
{
    static const wxString kEllipsis(wxUniChar(0x2026));
    return kEllipsis;
}

}  // namespace

wxString CutTextRenderer::TextAsShown(wxDC& dc, const wxString& value, int cell_width)
{
    const int room = cell_width - 2 * kTextInset;
    if (dc.GetTextExtent(value).x <= room)
        return value;
    // widths[i] is the width of the first i + 1 characters.
    wxArrayInt widths;
    dc.GetPartialTextExtents(value, widths);
    const int ellipsis = dc.GetTextExtent(Ellipsis()).x;
    size_t kept = 0;
    while (kept < widths.size() && widths[kept] + ellipsis <= room)
        ++kept;
    // Measured whole, the text may come out a pixel wider than its parts.
    wxString shown = value.Left(kept) + Ellipsis();
    while (kept > 0 && dc.GetTextExtent(shown).x > room) {
        --kept;
        shown = value.Left(kept) + Ellipsis();
    }
    return shown;
}

void CutTextRenderer::Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
                           bool is_selected)
{
    // The background alone (the string renderer's own Draw would draw the
    // text whole), then the text in the cell's colours and font.
    wxGridCellRenderer::Draw(grid, attr, dc, rect, row, col, is_selected);  // NOLINT(bugprone-parent-virtual-call)
    SetTextColoursAndFont(grid, attr, dc, is_selected);
    int horizontal = wxALIGN_LEFT;
    int vertical = wxALIGN_CENTRE;
    attr.GetAlignment(&horizontal, &vertical);
    wxRect inside = rect;
    inside.Deflate(1);
    grid.DrawTextRectangle(dc, TextAsShown(dc, grid.GetCellValue(row, col), rect.GetWidth()), inside, horizontal,
                           vertical);
}

void CellTextEditor::Show(bool show, wxGridCellAttr* attr)
{
    wxGridCellTextEditor::Show(show, attr);
    if (show)
        return;
    // To the grid itself, whose own window never scrolls.
    wxWindow* control = GetWindow();
    for (wxWindow* holder = control->GetParent(); holder != nullptr; holder = holder->GetParent()) {
        if (dynamic_cast<wxGrid*>(holder) != nullptr) {
            if (control->GetParent() != holder)
                control->Reparent(holder);
            return;
        }
    }
}

wxString CellTextAsShown(wxGrid& grid, int row, int col)
{
    wxClientDC dc(grid.GetGridWindow());
    dc.SetFont(grid.GetCellFont(row, col));
    // The width the grid hands the renderer: the column's less its grid line.
    return CutTextRenderer::TextAsShown(dc, grid.GetCellValue(row, col), grid.CellToRect(row, col).GetWidth());
}

// clang-format off
wxBEGIN_EVENT_TABLE(CutCellTips, wxEvtHandler)
    EVT_MOTION(CutCellTips::OnMotion)
    EVT_LEAVE_WINDOW(CutCellTips::OnLeave)
wxEND_EVENT_TABLE()
// clang-format on

void CutCellTips::Forget()
{
    shown_for_ = wxGridNoCellCoords;
    grid_.GetGridWindow()->UnsetToolTip();
}

void CutCellTips::OnMotion(wxMouseEvent& event)
{
    ShowFor(grid_.XYToCell(grid_.CalcUnscrolledPosition(event.GetPosition())));
    event.Skip();
}

void CutCellTips::OnLeave(wxMouseEvent& event)
{
    ShowFor(wxGridNoCellCoords);
    event.Skip();
}

void CutCellTips::ShowFor(const wxGridCellCoords& cell)
{
    if (cell == shown_for_)
        return;
    shown_for_ = cell;
    wxWindow& cells = *grid_.GetGridWindow();
    if (cell != wxGridNoCellCoords) {
        const wxString value = grid_.GetCellValue(cell.GetRow(), cell.GetCol());
        if (CellTextAsShown(grid_, cell.GetRow(), cell.GetCol()) != value) {
            cells.SetToolTip(value);
            return;
        }
    }
    cells.UnsetToolTip();
}
