#include "Vellarin.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include <wx/bmpbuttn.h>
#include <wx/icon.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/panel.h>

#include "Vellarin_wdr.h"
#include "line_writer.h"
#include "panel_fit.h"
#include "row_pick.h"
#include "result_columns.h"
#include "street_count.h"
#include "street_data.h"
#include "street_rules.h"
#include "street_search.h"
#include "text8.h"
#include "window_platform.h"
#include "word_tables.h"

namespace {
// The window's size in device-independent pixels (as the results columns'
// widths): at 150 % the window is 975 x 780.
constexpr int kWidth = 650;
constexpr int kHeight = 520;

// A blank item standing for "any", then each row's name in table order, so
// that item k is row k - 1. Leaves nothing selected.
template <class Row>
void FillFromTable(wxComboBox& list, const Row* table)
{
    wxArrayString items;
    items.Add(wxEmptyString);
    for (const Row* row = table; row->name != nullptr; ++row)
        items.Add(FromText8(row->name));
    ReplaceListItems(list, items);
}

// The control with this ID, which the layout must have made as a Control. A
// layout that lacks it, or made another kind of control, is a programming
// error: say which ID and stop, rather than run on with a bad pointer.
template <class Control>
Control& FindControl(wxWindow& window, int id)
{
    auto* control = dynamic_cast<Control*>(window.FindWindow(id));
    if (control == nullptr) {
        std::fprintf(stderr, "Vellarin: the layout has no control of the expected kind with ID %d\n", id);
        std::abort();
    }
    return *control;
}

// The table row that item `item` of a list stands for, in a list of a blank
// item and then one item per row of a table of `rows` rows; -1 for the blank
// item, no item, or an item past the table.
int RowOfItem(int item, int rows) { return item >= 1 && item <= rows ? item - 1 : -1; }

// The item of such a list that stands for table row `row`; wxNOT_FOUND for
// no row (-1).
int ItemOfRow(int row) { return row >= 0 ? row + 1 : wxNOT_FOUND; }

// Typing on the list chooses the item of the row that the core's rule reads
// from the typed word, in the table of the words its rows are known by.
void ChooseByTypedWords(wxComboBox& list, const TypingClock& clock, WordTable table)
{
    list.PushEventHandler(new ListTyping(list, clock, [table = std::move(table)](std::string_view word) {
        return ItemOfRow(RowForTypedWord(table, word));
    }));
}

// The direction list's rows: each letter as the list shows it, which a
// translation may change, and the letter itself, as vellarin-lookup -d
// takes it.
WordTable DirectionWordTable(const wxComboBox& list)
{
    WordTable table;
    for (int row = 0; row < kDirectionCount; ++row)
        table.push_back({ToText8(list.GetString(ItemOfRow(row))), {std::string(1, kDirectionLetters[row])}});
    return table;
}

// What a screen reader says for the results grid: its caption and how many
// streets the last search found.
wxString ResultsSpokenName(int found)
{
    const wxString results = wxGetTranslation("Results");
    if (found < 0)
        return results;
    return results + ", " + StreetCountText(found);
}
}  // namespace

// The application ID is the name the desktop knows the windows by: the
// toolkit gives it to each window as its class (WM_CLASS). Set here, before
// the toolkit starts the windowing system, which takes the program's name
// when it starts.
VellarinApp::VellarinApp()
{
    SetAppName(VELLARIN_APP_ID);
    SetClassName(VELLARIN_APP_ID);
    UseApplicationId(VELLARIN_APP_ID);
}

bool VellarinApp::Initialize(int& argc, wxChar** argv)
{
    // The toolkit is given the program's name alone: it would take options
    // of its own (--display, --class, ...) from the arguments, which the
    // program ignores, all of them.
    int toolkit_argc = argc > 0 ? 1 : 0;
    {
        // The toolkit's own message names its internals and the variable
        // to set; the line below says what the user can do instead.
        const wxLogNull quiet;
        if (wxApp::Initialize(toolkit_argc, argv))
            return true;
    }
    std::fputs("vellarin: cannot open a display; vellarin-lookup looks streets up from a terminal\n", stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

bool VellarinApp::OnInit()
{
    // The base OnInit is not called: the program takes no command-line options.
    // Sized for the screen it opens on, the one with the point (20, 20).
    auto* frame = new VellarinFrame(nullptr, wxID_ANY, "Vellarin", wxPoint(20, 20),
                                    wxWindow::FromDIP(wxSize(kWidth, kHeight), nullptr), wxDEFAULT_FRAME_STYLE);
    frame->Show(true);
    return true;
}

int VellarinApp::OnExit()
{
    // Pending result lines get a short while to reach a slow reader.
    stdout_lines::Finish();
    return 0;
}

// clang-format off
wxBEGIN_EVENT_TABLE(VellarinFrame, wxFrame)
    EVT_CHAR_HOOK(VellarinFrame::OnChar)
    EVT_TEXT_ENTER(ID_STREET_ENTRY, VellarinFrame::OnClick)
    EVT_TEXT_ENTER(ID_TYPE_ENTRY, VellarinFrame::OnClick)
    EVT_TEXT_ENTER(ID_DIR_ENTRY, VellarinFrame::OnClick)
    EVT_TEXT_ENTER(ID_COMMUNITY_ENTRY, VellarinFrame::OnClick)
    EVT_BUTTON(ID_SEARCH, VellarinFrame::OnClick)
    EVT_GRID_CMD_SELECT_CELL(ID_RESULT_GRID, VellarinFrame::OnResultCursor)
    EVT_DPI_CHANGED(VellarinFrame::OnDpiChanged)
    EVT_CHILD_FOCUS(VellarinFrame::OnChildFocus)
    EVT_CLOSE(VellarinFrame::OnCloseWindow)
wxEND_EVENT_TABLE()
// clang-format on

VellarinFrame::VellarinFrame(wxWindow* parent, int id, const wxString& title, const wxPoint& pos, const wxSize& size,
                             long style)
{
    Create(parent, id, title, pos, size, style);

    auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(kWidth, kHeight)), wxTAB_TRAVERSAL,
                              wxGetTranslation("toppanel"));
    SetIcons(VellarinIcons());
    Vellarin(panel, true, true);

    m_headerBitmap = &FindControl<wxStaticBitmap>(*this, ID_STATICBITMAP);
    m_streetEntry = &FindControl<wxTextCtrl>(*this, ID_STREET_ENTRY);
    m_typeEntry = &FindControl<wxComboBox>(*this, ID_TYPE_ENTRY);
    m_dirEntry = &FindControl<wxComboBox>(*this, ID_DIR_ENTRY);
    m_communityEntry = &FindControl<wxComboBox>(*this, ID_COMMUNITY_ENTRY);
    m_resultGrid = &FindControl<wxGrid>(*this, ID_RESULT_GRID);

    m_headerBitmap->SetBitmap(VellarinHeader(ID_BITMAP_VAN));

    // Keep the fixed sizes, but let the chosen direction and the Search face
    // be seen in them.
    CompactDirectionList(*m_dirEntry);
    auto& search = FindControl<wxBitmapButton>(*this, ID_SEARCH);
    FitSearchFace(search);
    FrameResultsBox(*m_resultGrid);

    // The lists and the results grid are filled here, once the controls are
    // found and before the size is pinned.
    LoadStreetTypes();
    LoadCommunities();
    {
        // The grid works out its sizes once, for all of its set-up.
        const wxGridUpdateLocker batch(m_resultGrid);
        // A text longer than its column ends in an ellipsis and does not
        // run into the next cell.
        m_resultGrid->SetDefaultRenderer(new CutTextRenderer);
        m_resultGrid->SetDefaultCellFitMode(wxGridFitMode::Ellipsize());
        m_resultGrid->SetDefaultEditor(new CellTextEditor);
        ClearResults();
        m_resultGrid->AppendRows(kMinimumResultRows);
        FitColumnLabels(*m_resultGrid);
    }
    ShowFirstRow();
    cell_tips_ = new CutCellTips(*m_resultGrid);
    m_resultGrid->GetGridWindow()->PushEventHandler(cell_tips_);
    // Typing on a closed list chooses an item by the words its table's rows
    // are known by, as vellarin-lookup reads -t and -c.
    ChooseByTypedWords(*m_typeEntry, typing_clock_, StreetTypeWordTable());
    ChooseByTypedWords(*m_dirEntry, typing_clock_, DirectionWordTable(*m_dirEntry));
    ChooseByTypedWords(*m_communityEntry, typing_clock_, CommunityWordTable());
    // The four captions in the order they stand, each over its field.
    PanelControls accessible;
    accessible.panel = panel;
    for (wxWindow* child : panel->GetChildren()) {
        if (child->GetId() == ID_TEXT)
            accessible.captions.push_back(child);
    }
    accessible.fields = {m_streetEntry, m_typeEntry, m_dirEntry, m_communityEntry};
    accessible.lists = {m_typeEntry, m_dirEntry, m_communityEntry};
    accessible.search = &search;
    accessible.results = m_resultGrid;
    // The grid keeps Tab for walking a row's cells, then lets it move on to
    // the next control instead of holding the keyboard.
    m_resultGrid->SetTabBehaviour(wxGrid::Tab_Leave);
    MakePanelAccessible(accessible, ResultsSpokenName(streets_found_));

    // Over the grid's cells when a search finds nothing; it puts its links
    // before the grid in the order Tab takes.
    no_match_message_ =
        new NoMatchMessage(*m_resultGrid, [this](const NoMatchChoice& choice) { SearchForChoice(choice); });

    PinSize();

    // The first key typed goes to the street field. Left to itself, the
    // toolkit hands the focus, as the window maps, to the control whose
    // middle stands highest on the screen, the Search button, two pixels
    // above the field's; given here, before the window is shown, the
    // focus stays where it is put, with or without a window manager.
    m_streetEntry->SetFocus();
}

void VellarinFrame::PinSize()
{
    // Both at once: after a move to another screen, the old maximum may be
    // below the new minimum.
    const wxSize size = FromDIP(wxSize(kWidth, kHeight));
    SetSizeHints(size, size);
}

void VellarinFrame::SetColumnWidths()
{
    for (int col = 0; col < kResultColumnCount; ++col)
        m_resultGrid->SetColSize(col, FromDIP(kResultColumns[col].window_width));
}

VellarinFrame::~VellarinFrame()
{
    // The handlers pushed onto the controls go before the controls do.
    for (wxComboBox* list : {m_typeEntry, m_dirEntry, m_communityEntry})
        list->PopEventHandler(true);
    m_resultGrid->GetGridWindow()->PopEventHandler(true);
}

void VellarinFrame::LoadStreetTypes() { FillFromTable(*m_typeEntry, street_types); }

void VellarinFrame::LoadCommunities() { FillFromTable(*m_communityEntry, communities); }

void VellarinFrame::ClearResults()
{
    // Set on every call, so a column the user resized returns to its width.
    SetColumnWidths();
    for (int col = 0; col < kResultColumnCount; ++col)
        m_resultGrid->SetColLabelValue(col, wxGetTranslation(kResultColumns[col].label));
    const int rows = m_resultGrid->GetNumberRows();
    if (rows != 0)
        m_resultGrid->DeleteRows(0, rows);
}

void VellarinFrame::AppendResult(const char* name, const char* page, const char* grid, const char* community)
{
    result_line_.clear();
    AppendResultLine(result_line_, name, page, community);
    stdout_lines::AppendLine(result_line_);

    m_resultGrid->AppendRows(1);
    const int row = m_resultGrid->GetNumberRows() - 1;
    const StreetRecord record{name, community, page, grid};
    for (int col = 0; col < kResultColumnCount; ++col) {
        AssignFromText8(result_cell_, ColumnText(kResultColumns[col], record));
        m_resultGrid->SetCellValue(row, col, result_cell_);
    }
}

void VellarinFrame::RunSearch()
{
    // Private copies of the criteria, released when the run ends.
    std::string query;
    // No index name can begin with a character the code page lacks.
    const bool query_fits = TryToText8(m_streetEntry->GetValue(), query);
    query = QueryWithoutStrayWhitespace(query);
    // Each list's item is read as the row of its table; an item the table
    // has no row for stands for any. The direction letter is the table's,
    // whatever the list shows for it.
    static const int kTypeRows = TableRowCount(street_types);
    static const int kCommunityRows = TableRowCount(communities);
    const int type_index = RowOfItem(m_typeEntry->GetCurrentSelection(), kTypeRows);
    const int direction_row = RowOfItem(m_dirEntry->GetCurrentSelection(), kDirectionCount);
    const std::string direction = direction_row >= 0 ? std::string(1, kDirectionLetters[direction_row]) : "";
    const int community_row = RowOfItem(m_communityEntry->GetCurrentSelection(), kCommunityRows);
    const std::string community = community_row >= 0 ? communities[community_row].code : "";

    refilling_results_ = true;
    no_match_message_->Dismiss();
    {
        // The grid redraws and recalculates its scrollbars once, when the run
        // is over, instead of after every row.
        const wxGridUpdateLocker batch(m_resultGrid);
        ClearResults();

        const SearchCriteria criteria{query.c_str(), type_index, direction.c_str(), community.c_str()};
        if (query_fits) {
            ForEachMatch(streets, criteria, [this](const StreetRecord& record) {
                AppendResult(record.name, record.page, record.grid, record.community);
            });
        }

        const int rows = m_resultGrid->GetNumberRows();
        streets_found_ = rows;
        if (rows < kMinimumResultRows)
            m_resultGrid->AppendRows(kMinimumResultRows - rows);
    }
    ShowFirstRow();
    refilling_results_ = false;
    ShowStreetCount(*m_resultGrid, streets_found_);
    AnnounceRefilledResults(*m_resultGrid, ResultsSpokenName(streets_found_));
    if (streets_found_ == 0) {
        // Why, over the empty cells; a character the code page lacks is
        // shown as '?'.
        StreetRequest asked{query_fits ? query : QueryWithoutStrayWhitespace(ToText8Marked(m_streetEntry->GetValue())),
                            false,
                            type_index,
                            direction,
                            {}};
        if (!community.empty())
            asked.communities.push_back(community);
        no_match_message_->Explain(asked);
    }

    // A reader of the result lines gets a whole search as soon as it is over.
    stdout_lines::EndSearch();
}

void VellarinFrame::SearchForChoice(const NoMatchChoice& choice)
{
    if (choice.any_type)
        m_typeEntry->SetSelection(0);
    if (choice.any_direction)
        m_dirEntry->SetSelection(0);
    if (choice.any_community)
        m_communityEntry->SetSelection(0);
    if (choice.community_row >= 0)
        m_communityEntry->SetSelection(ItemOfRow(choice.community_row));
    if (!choice.street.empty())
        m_streetEntry->ChangeValue(choice.street);
    RunSearch();
    m_resultGrid->SetFocus();
}

void VellarinFrame::ShowFirstRow()
{
    // Whatever was scrolled to or selected before, a new list of results is
    // seen from its first row, with the cursor on it.
    m_resultGrid->ClearSelection();
    m_resultGrid->Scroll(0, 0);
    m_resultGrid->SetGridCursor(0, 0);
    if (cell_tips_ != nullptr)
        cell_tips_->Forget();
}

void VellarinFrame::OnClick(wxCommandEvent& /*event*/) { RunSearch(); }

void VellarinFrame::OnChar(wxKeyEvent& event)
{
    // Enter, the main one or the keypad's, anywhere in the window runs one
    // search and goes no further; Ctrl+Q and Ctrl+W close the window as its
    // close box does, also where no window manager draws one; every other
    // key goes on to its control.
    const int key = event.GetKeyCode();
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
        RunSearch();
        return;
    }
    if (event.GetModifiers() == wxMOD_CONTROL && (key == 'Q' || key == 'W')) {
        Close();
        return;
    }
    event.Skip();
}

void VellarinFrame::OnResultCursor(wxGridEvent& event)
{
    // A result row is read out as the cursor reaches it; a blank row says
    // only what the grid holds.
    event.Skip();
    if (refilling_results_)
        return;
    const int row = event.GetRow();
    if (row < 0 || row >= streets_found_ || row >= m_resultGrid->GetNumberRows()) {
        SetResultsSpokenName(*m_resultGrid, ResultsSpokenName(streets_found_));
    } else {
        wxString text;
        for (int col = 0; col < kResultColumnCount; ++col) {
            text +=
                wxString::Format(wxGetTranslation(kResultColumns[col].spoken), m_resultGrid->GetCellValue(row, col));
            text += ", ";
        }
        text += wxString::Format(wxGetTranslation("row %d of %d"), row + 1, streets_found_);
        SetResultsSpokenName(*m_resultGrid, text);
    }
}

void VellarinFrame::OnDpiChanged(wxDPIChangedEvent& event)
{
    // Moved to a screen of another scale. The toolkit has scaled what it
    // knows of by the ratio of the two scales, rounding at every move; the
    // window is laid out again from its own device-independent sizes, as if
    // it had opened on this screen.
    RescaleLayout(*m_headerBitmap->GetParent());
    SetColumnWidths();
    ShowStreetCount(*m_resultGrid, streets_found_);
    PinSize();
    SetSize(GetMinSize());
    Layout();
    m_headerBitmap->GetParent()->Layout();
    // The toolkit then moves the window where the system asks.
    event.Skip();
}

void VellarinFrame::OnChildFocus(wxChildFocusEvent& event)
{
    // The grid draws its cursor cell and its selection as focused only while
    // it has the focus, but repaints them on focus changes of its cell window
    // alone: the focus also comes to the grid itself (from Tab) and leaves it
    // from there.
    event.Skip();
    if (m_resultGrid == nullptr)
        return;
    wxWindow& cells = *m_resultGrid->GetGridWindow();
    if (m_resultGrid->IsSelection()) {
        cells.Refresh();
        return;
    }
    const wxGridCellCoords cursor(m_resultGrid->GetGridCursorRow(), m_resultGrid->GetGridCursorCol());
    const wxRect area = m_resultGrid->BlockToDeviceRect(cursor, cursor);
    if (area != wxGridNoCellRect)
        cells.Refresh(true, &area);
}

void VellarinFrame::OnCloseWindow(wxCloseEvent& /*event*/) { Destroy(); }
