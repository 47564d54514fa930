// The results grid's cells keep their columns' widths: a text longer than its
// cell is drawn cut, ending in an ellipsis, so that "50,51,52,5" is never
// read as a whole page list; the cell's value stays whole (for editing,
// copying and screen readers), and the pointer over a cut cell shows it
// whole in a tooltip.
#pragma once

#include <wx/dc.h>
#include <wx/event.h>
#include <wx/grid.h>
#include <wx/string.h>

// Draws a cell's text on one line, cut to the cell's width with an ellipsis
// where it does not fit; otherwise as the grid's own string renderer does.
class CutTextRenderer : public wxGridCellStringRenderer {
public:
    void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
              bool is_selected) override;
    wxGridCellRenderer* Clone() const override { return new CutTextRenderer; }

    // The text drawn for value in a cell cell_width pixels wide, measured in
    // the dc's font: the value itself when it fits, else its longest start
    // that fits with an ellipsis after it.
    static wxString TextAsShown(wxDC& dc, const wxString& value, int cell_width);
};

// The grid's text editor, kept outside the cells' window between edits. The
// toolkit hides the editor in the cells' window when an edit ends, and on GTK
// a scroll of that window moves every control in it, a hidden one too, which
// GTK refuses with a critical warning (gtk_widget_set_allocation). The grid
// puts the editor back in the cells' window when the next edit starts.
class CellTextEditor : public wxGridCellTextEditor {
public:
    void Show(bool show, wxGridCellAttr* attr = nullptr) override;
    wxGridCellEditor* Clone() const override { return new CellTextEditor; }
};

// The text a cell of the grid shows, as CutTextRenderer draws it.
wxString CellTextAsShown(wxGrid& grid, int row, int col);

// Shows the whole text of the cell under the pointer in a tooltip while that
// cell shows it cut. Handed to the grid's cell window with PushEventHandler;
// the grid's owner pops it before the grid goes.
class CutCellTips : public wxEvtHandler {
public:
    explicit CutCellTips(wxGrid& grid) : grid_(grid) {}

    // The cells' texts changed under the pointer (a new search): the tooltip
    // is worked out again at the next move.
    void Forget();

private:
    void OnMotion(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void ShowFor(const wxGridCellCoords& cell);

    wxGrid& grid_;
    wxGridCellCoords shown_for_;

    wxDECLARE_EVENT_TABLE();
};
