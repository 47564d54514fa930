#include "no_match_message.h"

#include <algorithm>
#include <string>
#include <utility>

#include <wx/dcclient.h>
#include <wx/pen.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/wrapsizer.h>

#include "no_match.h"
#include "street_data.h"
#include "text8.h"
#include "window_platform.h"

namespace {
// Around the message inside the grid's cells, and between the names, in
// device-independent pixels.
constexpr int kMargin = 6;
constexpr int kNameGap = 14;
// The focused link's mark: a frame this thick, this far outside the link,
// with room for it around every link.
constexpr int kFocusMarkWidth = 2;
constexpr int kFocusMarkGap = 1;
constexpr int kFocusMarkRoom = kFocusMarkWidth + kFocusMarkGap;
}  // namespace

NoMatchMessage::NoMatchMessage(wxGrid& grid, std::function<void(const wxString& street)> choose)
    : grid_(grid), choose_(std::move(choose))
{
    // Made hidden: nothing shows before the first search that finds nothing.
    Hide();
    Create(grid.GetParent(), wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "noMatchMessage");
    UseSystemColours();
    SetSizer(new wxBoxSizer(wxVERTICAL));
    Bind(wxEVT_CHAR_HOOK, &NoMatchMessage::OnCharHook, this);
    Bind(wxEVT_SYS_COLOUR_CHANGED, &NoMatchMessage::OnSysColourChanged, this);
    Bind(wxEVT_DPI_CHANGED, &NoMatchMessage::OnDpiChanged, this);
    Bind(wxEVT_PAINT, &NoMatchMessage::OnPaint, this);
}

void NoMatchMessage::Explain(const StreetRequest& request)
{
    request_ = request;
    const NoMatch why = ExplainNoMatch(streets, request);
    const NoMatchWords words = WordNoMatch(request, why);

    DestroyChildren();
    focused_link_ = nullptr;
    lines_.clear();
    texts_.clear();
    names_.clear();
    streets_.clear();
    const wxRect area = CellsArea();
    const int margin = FromDIP(kMargin);
    const int text_width = area.width - 2 * margin;
    wxSizer& sizer = *GetSizer();
    for (const std::string& line : words.lines) {
        texts_.push_back(FromText8(line.c_str()));
        auto* text = new wxStaticText(this, wxID_ANY, texts_.back());
        text->Wrap(text_width);
        sizer.Add(text, 0, wxLEFT | wxRIGHT | wxTOP, margin);
        lines_.push_back(text);
    }
    auto* names = new wxWrapSizer(wxHORIZONTAL);
    for (std::size_t i = 0; i < words.nearest.size(); ++i) {
        auto* link = new wxHyperlinkCtrl(this, wxID_ANY, FromText8(words.nearest[i].c_str()), wxEmptyString,
                                         wxDefaultPosition, wxDefaultSize, wxNO_BORDER | wxHL_ALIGN_LEFT);
        link->Bind(wxEVT_HYPERLINK, &NoMatchMessage::OnNameClicked, this);
        names->Add(link, 0, wxALL, FromDIP(kFocusMarkRoom));
        names->AddSpacer(FromDIP(kNameGap - kFocusMarkRoom));
        names_.push_back(link);
        streets_.push_back(FromText8(why.nearest[i].name));
    }
    sizer.Add(names, 0, wxEXPAND | wxLEFT | wxRIGHT, margin - FromDIP(kFocusMarkRoom));
    // Every link of the message, whatever it leads to, shows where the focus
    // is with a mark of the message's own.
    for (wxWindow* child : GetChildren()) {
        if (dynamic_cast<wxHyperlinkCtrl*>(child) != nullptr) {
            child->Bind(wxEVT_SET_FOCUS, &NoMatchMessage::OnLinkFocus, this);
            child->Bind(wxEVT_KILL_FOCUS, &NoMatchMessage::OnLinkFocus, this);
        }
    }

    // Over the visible cells, as tall as its lines, at most as tall as they.
    SetSize(area);
    Layout();
    int bottom = 0;
    for (wxWindow* child : GetChildren())
        bottom = std::max(bottom, child->GetRect().GetBottom() + 1);
    SetSize(area.x, area.y, area.width, std::min(bottom + margin, area.height));
    Show();
    // Its place just before the grid made again, so that the toolkit's
    // order of Tab stops, made without it while it was hidden, takes it in:
    // the links come after the control before the grid and before the grid's
    // cells, which the message covers. And on top of the grid.
    MoveBeforeInTabOrder(&grid_);
    Raise();

    AnnounceMessage(*this, SpokenText());
}

void NoMatchMessage::Dismiss()
{
    if (IsShown())
        Hide();
}

std::vector<wxString> NoMatchMessage::Lines() const
{
    std::vector<wxString> lines = texts_;
    for (const wxHyperlinkCtrl* link : names_)
        lines.push_back(link->GetLabel());
    return lines;
}

wxString NoMatchMessage::SpokenText() const
{
    wxString text;
    for (const wxString& line : texts_)
        text += (text.empty() ? "" : " ") + line;
    for (std::size_t i = 0; i < names_.size(); ++i)
        text += (i == 0 ? " " : ", ") + names_[i]->GetLabel();
    return text;
}

wxRect NoMatchMessage::CellsArea() const
{
    const wxWindow* cells = grid_.GetGridWindow();
    const int margin = FromDIP(kMargin);
    wxRect area(GetParent()->ScreenToClient(cells->GetScreenPosition()), cells->GetClientSize());
    return area.Deflate(margin, margin);
}

void NoMatchMessage::Choose(std::size_t which)
{
    // After the event: the search that follows takes this message's
    // controls away.
    CallAfter([this, street = streets_[which]] { choose_(street); });
}

void NoMatchMessage::OnCharHook(wxKeyEvent& event)
{
    // Enter or Space on a name chooses it; Enter goes no further, where it
    // would run a search of the street field as it is.
    const int key = event.GetKeyCode();
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_SPACE || key == WXK_NUMPAD_SPACE) {
        const wxWindow* focus = FindFocus();
        for (std::size_t i = 0; i < names_.size(); ++i) {
            if (focus == names_[i] || names_[i]->IsDescendant(const_cast<wxWindow*>(focus))) {
                Choose(i);
                return;
            }
        }
    }
    event.Skip();
}

void NoMatchMessage::OnNameClicked(wxHyperlinkEvent& event)
{
    // Not skipped: the names are searches, not addresses for a browser.
    const auto chosen = std::find(names_.begin(), names_.end(), event.GetEventObject());
    if (chosen != names_.end())
        Choose(static_cast<std::size_t>(chosen - names_.begin()));
}

void NoMatchMessage::OnSysColourChanged(wxSysColourChangedEvent& event)
{
    UseSystemColours();
    Refresh();
    event.Skip();
}

void NoMatchMessage::OnDpiChanged(wxDPIChangedEvent& event)
{
    // Laid out again once the window has taken its new scale.
    if (IsShown())
        CallAfter([this] { Explain(request_); });
    event.Skip();
}

void NoMatchMessage::OnLinkFocus(wxFocusEvent& event)
{
    auto* link = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (event.GetEventType() == wxEVT_SET_FOCUS)
        focused_link_ = link;
    else if (focused_link_ == link)
        focused_link_ = nullptr;
    Refresh();
    event.Skip();
}

void NoMatchMessage::OnPaint(wxPaintEvent& /*event*/)
{
    // The toolkit's own focus mark on a link is faint in some themes: a
    // frame in the message's text colour, which stands out from its
    // background in every theme as its text does.
    wxPaintDC dc(this);
    if (focused_link_ == nullptr || !focused_link_->IsShown())
        return;
    const int width = FromDIP(kFocusMarkWidth);
    const wxRect mark = focused_link_->GetRect().Inflate(FromDIP(kFocusMarkGap) + width / 2);
    dc.SetPen(wxPen(GetForegroundColour(), width));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(mark);
}

void NoMatchMessage::UseSystemColours()
{
    // The grid's own colours in every theme, dark and high-contrast ones
    // too; the names keep the toolkit's colours for links.
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    for (wxStaticText* line : lines_)
        line->SetForegroundColour(GetForegroundColour());
}
