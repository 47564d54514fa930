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
    NamedControl(wxWindow* control, const wxString& name) : wxAccessible(control), name_(name) {}

    wxAccStatus GetName(int child, wxString* name) override
    {
        if (child != wxACC_SELF)
            return wxACC_NOT_IMPLEMENTED;
        *name = name_;
        return wxACC_OK;
    }

private:
    wxString name_;
};

// The results grid as a screen reader on Windows sees it: a table whose
// children are its cells, row by row (child 1 is the first row's first
// cell). A cell's name carries its column, which Active Accessibility cannot
// link to a header: "Page: 50,51,52,53". The grid cursor's cell has the focus
// while the grid has it. Set on the grid's window of cells, the one that
// takes the keyboard focus.
class ResultsTable : public wxAccessible {
public:
    ResultsTable(wxGrid& grid, const wxString& name) : wxAccessible(grid.GetGridWindow()), grid_(grid), name_(name) {}

    void SetName(const wxString& name) { name_ = name; }

    // Whether a telling of the focus is on its way, to go once the grid has
    // finished what it is doing.
    bool FocusTellingQueued() const { return focus_telling_queued_; }
    void SetFocusTellingQueued(bool queued) { focus_telling_queued_ = queued; }

    // The child that stands for the grid cursor's cell, or self when there
    // is no cursor.
    int CursorChild() const
    {
        const int row = grid_.GetGridCursorRow();
        const int col = grid_.GetGridCursorCol();
        return IsCell(row, col) ? row * grid_.GetNumberCols() + col + 1 : wxACC_SELF;
    }

    // The keyboard focus is on the grid's cells, not on a cell editor or
    // elsewhere.
    bool GridHasFocus() const
    {
        const wxWindow* focus = wxWindow::FindFocus();
        return focus == grid_.GetGridWindow() || focus == &grid_;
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
            *name = name_;
            return wxACC_OK;
        }
        int row = 0;
        int col = 0;
        if (!Cell(child, &row, &col))
            return wxACC_INVALID_ARG;
        const wxString text = grid_.GetCellValue(row, col);
        // The rows that top the grid up after a short search are empty.
        *name = grid_.GetColLabelValue(col) + ": " + (text.empty() ? wxGetTranslation("empty") : text);
        return wxACC_OK;
    }

    wxAccStatus GetValue(int child, wxString* value) override
    {
        int row = 0;
        int col = 0;
        if (child == wxACC_SELF || !Cell(child, &row, &col))
            return wxACC_NOT_IMPLEMENTED;
        *value = grid_.GetCellValue(row, col);
        return wxACC_OK;
    }

    wxAccStatus GetChildCount(int* count) override
    {
        *count = grid_.GetNumberRows() * grid_.GetNumberCols();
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
        if (grid_.IsInSelection(row, col))
            *state |= wxACC_STATE_SYSTEM_SELECTED;
        if (!grid_.IsVisible(row, col, false))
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
        const wxRect cell = grid_.CellToRect(row, col);
        const wxPoint in_window = grid_.CalcScrolledPosition(cell.GetPosition());
        rect = wxRect(grid_.GetGridWindow()->ClientToScreen(in_window), cell.GetSize());
        return wxACC_OK;
    }

    wxAccStatus HitTest(const wxPoint& point, int* child, wxAccessible** object) override
    {
        wxWindow* cells = grid_.GetGridWindow();
        const wxPoint in_window = cells->ScreenToClient(point);
        *object = nullptr;
        *child = wxACC_SELF;
        if (!cells->GetClientRect().Contains(in_window))
            return wxACC_FALSE;
        const wxGridCellCoords cell = grid_.XYToCell(grid_.CalcUnscrolledPosition(in_window));
        if (IsCell(cell.GetRow(), cell.GetCol()))
            *child = cell.GetRow() * grid_.GetNumberCols() + cell.GetCol() + 1;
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
        return row >= 0 && col >= 0 && row < grid_.GetNumberRows() && col < grid_.GetNumberCols();
    }

    // The row and column of a child, if it is a cell of the grid as it is.
    bool Cell(int child, int* row, int* col) const
    {
        const int cols = grid_.GetNumberCols();
        if (child <= 0 || cols == 0 || child > grid_.GetNumberRows() * cols)
            return false;
        if (row != nullptr)
            *row = (child - 1) / cols;
        if (col != nullptr)
            *col = (child - 1) % cols;
        return true;
    }

    wxGrid& grid_;
    wxString name_;
    bool focus_telling_queued_ = false;
};

// A message in the window: an alert with its text as its name; its children
// are its windows, as the system finds them.
class MessageAlert : public wxAccessible {
public:
    MessageAlert(wxWindow* message, const wxString& text) : wxAccessible(message), text_(text) {}

    void SetText(const wxString& text) { text_ = text; }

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
        *name = text_;
        return wxACC_OK;
    }

private:
    wxString text_;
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
        *name = whole_.empty() ? GetWindow()->GetLabel() : whole_;
        name->Replace("\n", " ");
        return wxACC_OK;
    }

    // The text the part stands for, where it shows it shortened.
    void SetWhole(const wxString& whole) { whole_ = whole; }

private:
    wxAccRole role_;
    wxString whole_;
};

ResultsTable* TableOf(wxGrid& grid) { return dynamic_cast<ResultsTable*>(grid.GetGridWindow()->GetAccessible()); }

// Tells a screen reader where the focus is in the grid, once the grid has
// finished what it is doing: the cursor's cell, or the table without one.
// Asked again before then, it still tells it once: a search moves the cursor
// twice (the first row appended to an empty grid, then the cursor put back
// on it) and refills the grid, and is one move.
void AnnounceFocus(wxGrid& grid)
{
    ResultsTable* table = TableOf(grid);
    if (table == nullptr || table->FocusTellingQueued())
        return;
    table->SetFocusTellingQueued(true);
    grid.CallAfter([&grid] {
        ResultsTable* told = TableOf(grid);
        if (told == nullptr)
            return;
        told->SetFocusTellingQueued(false);
        if (told->GridHasFocus())
            wxAccessible::NotifyEvent(wxACC_EVENT_OBJECT_FOCUS, grid.GetGridWindow(), wxOBJID_CLIENT,
                                      told->CursorChild());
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

void NameMessagePart(wxWindow& part, const wxString& whole)
{
    auto* named = dynamic_cast<MessagePart*>(part.GetAccessible());
    if (named == nullptr) {
        named = new MessagePart(&part, dynamic_cast<wxHyperlinkCtrl*>(&part) != nullptr ? wxROLE_SYSTEM_LINK
                                                                                        : wxROLE_SYSTEM_STATICTEXT);
        part.SetAccessible(named);
    }
    named->SetWhole(whole);
}
