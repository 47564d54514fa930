#include "window_platform.h"

#include <wx/access.h>
#include <wx/app.h>
#include <wx/hyperlink.h>
#include <wx/stattext.h>
#include <wx/intl.h>

#if !wxUSE_ACCESSIBILITY
#error "Screen readers reach the window through wxWidgets built with --enable-accessibility"
#endif

namespace {

// A control whose name the system would take from the caption created just
// before it ("Community" for the street field), or that shows only a
// picture. Everything but the name comes from the system's own object.
class NamedControl : public wxAccessible {
public:
    NamedControl(wxWindow* control, const wxString& name) : wxAccessible(control), m_name(name) {}

    wxAccStatus GetName(int child, wxString* name) override
    {
        if (child != wxACC_SELF)
            return wxACC_NOT_IMPLEMENTED;
        *name = m_name;
        return wxACC_OK;
    }

private:
    wxString m_name;
};

// The results grid as a screen reader on Windows sees it: a table whose
// children are its cells, row by row (child 1 is the first row's first
// cell). A cell's name carries its column, which Active Accessibility cannot
// link to a header: "Page: 50,51,52,53". The grid cursor's cell has the focus
// while the grid has it. Set on the grid's window of cells, the one that
// takes the keyboard focus.
class ResultsTable : public wxAccessible {
public:
    ResultsTable(wxGrid& grid, const wxString& name) : wxAccessible(grid.GetGridWindow()), m_grid(grid), m_name(name) {}

    void SetName(const wxString& name) { m_name = name; }

    // The child that stands for the grid cursor's cell, or self when there
    // is no cursor.
    int CursorChild() const
    {
        const int row = m_grid.GetGridCursorRow();
        const int col = m_grid.GetGridCursorCol();
        return IsCell(row, col) ? row * m_grid.GetNumberCols() + col + 1 : wxACC_SELF;
    }

    // The keyboard focus is on the grid's cells, not on a cell editor or
    // elsewhere.
    bool GridHasFocus() const
    {
        const wxWindow* focus = wxWindow::FindFocus();
        return focus == m_grid.GetGridWindow() || focus == &m_grid;
    }

    wxAccStatus GetRole(int child, wxAccRole* role) override
    {
        if (child == wxACC_SELF)
            *role = wxROLE_SYSTEM_TABLE;
        else if (Cell(child, nullptr, nullptr))
            *role = wxROLE_SYSTEM_CELL;
        else
            return wxACC_INVALID_ARG;
        return wxACC_OK;
    }

    wxAccStatus GetName(int child, wxString* name) override
    {
        if (child == wxACC_SELF) {
            *name = m_name;
            return wxACC_OK;
        }
        int row = 0;
        int col = 0;
        if (!Cell(child, &row, &col))
            return wxACC_INVALID_ARG;
        const wxString text = m_grid.GetCellValue(row, col);
        // The rows that top the grid up after a short search are empty.
        *name = m_grid.GetColLabelValue(col) + ": " + (text.empty() ? wxGetTranslation("empty") : text);
        return wxACC_OK;
    }

    wxAccStatus GetValue(int child, wxString* value) override
    {
        int row = 0;
        int col = 0;
        if (child == wxACC_SELF || !Cell(child, &row, &col))
            return wxACC_NOT_IMPLEMENTED;
        *value = m_grid.GetCellValue(row, col);
        return wxACC_OK;
    }

    wxAccStatus GetChildCount(int* count) override
    {
        *count = m_grid.GetNumberRows() * m_grid.GetNumberCols();
        return wxACC_OK;
    }

    wxAccStatus GetChild(int child, wxAccessible** object) override
    {
        if (child == wxACC_SELF)
            *object = this;
        else if (Cell(child, nullptr, nullptr))
            *object = nullptr;  // a simple element, known by its number
        else
            return wxACC_INVALID_ARG;
        return wxACC_OK;
    }

    wxAccStatus GetState(int child, long* state) override
    {
        int row = 0;
        int col = 0;
        if (child == wxACC_SELF)
            return wxACC_NOT_IMPLEMENTED;  // the window's own state
        if (!Cell(child, &row, &col))
            return wxACC_INVALID_ARG;
        *state = wxACC_STATE_SYSTEM_FOCUSABLE | wxACC_STATE_SYSTEM_SELECTABLE;
        if (child == CursorChild() && GridHasFocus())
            *state |= wxACC_STATE_SYSTEM_FOCUSED;
        if (m_grid.IsInSelection(row, col))
            *state |= wxACC_STATE_SYSTEM_SELECTED;
        if (!m_grid.IsVisible(row, col, false))
            *state |= wxACC_STATE_SYSTEM_OFFSCREEN;
        return wxACC_OK;
    }

    // A cell's rectangle on the screen, where the grid shows it now; a
    // magnifier follows the focus there.
    wxAccStatus GetLocation(wxRect& rect, int child) override
    {
        int row = 0;
        int col = 0;
        if (child == wxACC_SELF)
            return wxACC_NOT_IMPLEMENTED;  // the window's rectangle
        if (!Cell(child, &row, &col))
            return wxACC_INVALID_ARG;
        const wxRect cell = m_grid.CellToRect(row, col);
        const wxPoint in_window = m_grid.CalcScrolledPosition(cell.GetPosition());
        rect = wxRect(m_grid.GetGridWindow()->ClientToScreen(in_window), cell.GetSize());
        return wxACC_OK;
    }

    wxAccStatus HitTest(const wxPoint& point, int* child, wxAccessible** object) override
    {
        wxWindow* cells = m_grid.GetGridWindow();
        const wxPoint in_window = cells->ScreenToClient(point);
        *object = nullptr;
        *child = wxACC_SELF;
        if (!cells->GetClientRect().Contains(in_window))
            return wxACC_FALSE;
        const wxGridCellCoords cell = m_grid.XYToCell(m_grid.CalcUnscrolledPosition(in_window));
        if (IsCell(cell.GetRow(), cell.GetCol()))
            *child = cell.GetRow() * m_grid.GetNumberCols() + cell.GetCol() + 1;
        else
            *object = this;
        return wxACC_OK;
    }

    wxAccStatus GetFocus(int* child, wxAccessible** object) override
    {
        *object = nullptr;
        *child = wxACC_SELF;
        if (!GridHasFocus())
            return wxACC_OK;  // neither the table nor a cell has it
        *child = CursorChild();
        if (*child == wxACC_SELF)
            *object = this;
        return wxACC_OK;
    }

private:
    bool IsCell(int row, int col) const
    {
        return row >= 0 && col >= 0 && row < m_grid.GetNumberRows() && col < m_grid.GetNumberCols();
    }

    // The row and column of a child, if it is a cell of the grid as it is.
    bool Cell(int child, int* row, int* col) const
    {
        const int cols = m_grid.GetNumberCols();
        if (child <= 0 || cols == 0 || child > m_grid.GetNumberRows() * cols)
            return false;
        if (row != nullptr)
            *row = (child - 1) / cols;
        if (col != nullptr)
            *col = (child - 1) % cols;
        return true;
    }

    wxGrid& m_grid;
    wxString m_name;
};

// A message in the window: an alert with its text as its name; its children
// are its windows, as the system finds them.
class MessageAlert : public wxAccessible {
public:
    MessageAlert(wxWindow* message, const wxString& text) : wxAccessible(message), m_text(text) {}

    void SetText(const wxString& text) { m_text = text; }

    wxAccStatus GetRole(int child, wxAccRole* role) override
    {
        if (child != wxACC_SELF)
            return wxACC_NOT_IMPLEMENTED;
        *role = wxROLE_SYSTEM_ALERT;
        return wxACC_OK;
    }

    wxAccStatus GetName(int child, wxString* name) override
    {
        if (child != wxACC_SELF)
            return wxACC_NOT_IMPLEMENTED;
        *name = m_text;
        return wxACC_OK;
    }

private:
    wxString m_text;
};

// A line or a link of a message: its role, whatever the system would make
// of its window, and its text as its name (a wrapped line read as one).
class MessagePart : public wxAccessible {
public:
    MessagePart(wxWindow* part, wxAccRole role) : wxAccessible(part), role_(role) {}

    wxAccStatus GetRole(int child, wxAccRole* role) override
    {
        if (child != wxACC_SELF)
            return wxACC_NOT_IMPLEMENTED;
        *role = role_;
        return wxACC_OK;
    }

    wxAccStatus GetName(int child, wxString* name) override
    {
        if (child != wxACC_SELF)
            return wxACC_NOT_IMPLEMENTED;
        *name = GetWindow()->GetLabel();
        name->Replace("\n", " ");
        return wxACC_OK;
    }

private:
    wxAccRole role_;
};

ResultsTable* TableOf(wxGrid& grid) { return dynamic_cast<ResultsTable*>(grid.GetGridWindow()->GetAccessible()); }

// Tells a screen reader where the focus is in the grid, once the grid has
// finished what it is doing: the cursor's cell, or the table without one.
void AnnounceFocus(wxGrid& grid)
{
    grid.CallAfter([&grid] {
        const ResultsTable* table = TableOf(grid);
        if (table == nullptr || !table->GridHasFocus())
            return;
        wxAccessible::NotifyEvent(wxACC_EVENT_OBJECT_FOCUS, grid.GetGridWindow(), wxOBJID_CLIENT, table->CursorChild());
    });
}

}  // namespace

// Screen readers on Windows reach the window through Microsoft Active
// Accessibility: the search fields and the picture button named by their
// captions, and the results grid a table whose children are its cells, with
// the grid cursor's cell as the focus.
void MakePanelAccessible(const PanelControls& controls, const wxString& results_name)
{
    for (size_t i = 0; i < controls.captions.size() && i < controls.fields.size(); ++i)
        controls.fields[i]->SetAccessible(new NamedControl(controls.fields[i], controls.captions[i]->GetLabel()));
    if (controls.search != nullptr)
        controls.search->SetAccessible(new NamedControl(controls.search, wxGetTranslation("Search")));
    if (controls.results == nullptr)
        return;
    wxGrid& grid = *controls.results;
    grid.GetGridWindow()->SetAccessible(new ResultsTable(grid, results_name));
    // The cursor's cell is the focus: when the cursor moves, and when the
    // grid takes the keyboard focus (after the system has told of the window).
    grid.Bind(wxEVT_GRID_SELECT_CELL, [&grid](wxGridEvent& event) {
        AnnounceFocus(grid);
        event.Skip();
    });
    grid.GetGridWindow()->Bind(wxEVT_SET_FOCUS, [&grid](wxFocusEvent& event) {
        AnnounceFocus(grid);
        event.Skip();
    });
}

// The table's cells carry their own names, and the cursor's cell is told as
// the focus when it moves.
void SetResultsSpokenName(wxGrid& /*grid*/, const wxString& /*name*/) {}

void AnnounceRefilledResults(wxGrid& grid, const wxString& results_name)
{
    ResultsTable* table = TableOf(grid);
    if (table == nullptr)
        return;
    table->SetName(results_name);
    wxAccessible::NotifyEvent(wxACC_EVENT_OBJECT_NAMECHANGE, grid.GetGridWindow(), wxOBJID_CLIENT, wxACC_SELF);
    // Its children are others now.
    wxAccessible::NotifyEvent(wxACC_EVENT_OBJECT_REORDER, grid.GetGridWindow(), wxOBJID_CLIENT, wxACC_SELF);
    AnnounceFocus(grid);
}

void AnnounceMessage(wxWindow& message, const wxString& text)
{
    for (wxWindow* part : message.GetChildren()) {
        if (part->GetAccessible() != nullptr)
            continue;
        if (dynamic_cast<wxHyperlinkCtrl*>(part) != nullptr)
            part->SetAccessible(new MessagePart(part, wxROLE_SYSTEM_LINK));
        else if (dynamic_cast<wxStaticText*>(part) != nullptr)
            part->SetAccessible(new MessagePart(part, wxROLE_SYSTEM_STATICTEXT));
    }
    if (auto* alert = dynamic_cast<MessageAlert*>(message.GetAccessible()))
        alert->SetText(text);
    else
        message.SetAccessible(new MessageAlert(&message, text));
    wxAccessible::NotifyEvent(wxACC_EVENT_SYSTEM_ALERT, &message, wxOBJID_CLIENT, wxACC_SELF);
}
