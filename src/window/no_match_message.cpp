#include "no_match_message.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/pen.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/wrapsizer.h>

#include "address_reader.h"
#include "no_match.h"
#include "street_rules.h"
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

NoMatchMessage::NoMatchMessage(wxGrid& grid, std::function<void(const NoMatchChoice& choice)> choose)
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

void NoMatchMessage::AddText(const wxString& text, int width)
{
    parts_.emplace_back(text, false);
    // The text as it stands: an "&" of a query or a name is no mnemonic.
    auto* line = new wxStaticText(this, wxID_ANY, wxControl::EscapeMnemonics(text));
    line->SetForegroundColour(GetForegroundColour());
    line->Wrap(width);
    GetSizer()->Add(line, 0, wxLEFT | wxRIGHT | wxTOP, FromDIP(kMargin));
    lines_.push_back(line);
}

wxHyperlinkCtrl* NoMatchMessage::AddLink(wxSizer& sizer, const wxString& text, NoMatchChoice choice)
{
    parts_.emplace_back(text, true);
    auto* link = new wxHyperlinkCtrl(this, wxID_ANY, LinkLabel(text), wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                     wxNO_BORDER | wxHL_ALIGN_LEFT);
    link->Bind(wxEVT_HYPERLINK, &NoMatchMessage::OnNameClicked, this);
    // Room around each link for the focus mark.
    sizer.Add(link, 0, wxALL, FromDIP(kFocusMarkRoom));
    sizer.AddSpacer(FromDIP(kNameGap - kFocusMarkRoom));
    links_.push_back(link);
    choices_.push_back(std::move(choice));
    return link;
}

void NoMatchMessage::AddFilterLinks(const StreetRequest& request, bool type_hid, bool direction_hid,
                                    bool communities_hid)
{
    // The way out where a filter hid the name: the filter back on its blank
    // item and the same name searched again.
    auto* links = new wxWrapSizer(wxHORIZONTAL);
    const wxString street = FromText8(request.query.c_str());
    if (communities_hid) {
        NoMatchChoice all;
        all.street = street;
        all.any_community = true;
        filter_links_.push_back(AddLink(*links, _("Search all communities"), all));
    }
    if (type_hid) {
        NoMatchChoice any;
        any.street = street;
        any.any_type = true;
        filter_links_.push_back(AddLink(*links, _("Any type"), any));
    }
    if (direction_hid) {
        NoMatchChoice any;
        any.street = street;
        any.any_direction = true;
        filter_links_.push_back(AddLink(*links, _("Any direction"), any));
    }
    GetSizer()->Add(links, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(kMargin - kFocusMarkRoom));
}

void NoMatchMessage::AddAddressReading(const StreetRequest& request, const std::vector<StreetSuggestion>& nearest,
                                       int width)
{
    static const AddressReader kReader(streets);
    const AddressReading reading = kReader.Read(request.query);
    if (reading.names.empty())
        return;
    // Said only where it tells more than the nearest names: parts of an
    // address taken out, or streets they do not offer.
    const bool parts_taken = !reading.unit.empty() || !reading.number.empty() || !reading.community.empty() ||
                             !reading.province.empty() || !reading.country.empty() || !reading.postal_code.empty();
    const bool streets_offered = std::all_of(reading.names.begin(), reading.names.end(), [&](const char* name) {
        return std::any_of(nearest.begin(), nearest.end(),
                           [name](const StreetSuggestion& offered) { return std::strcmp(offered.name, name) == 0; });
    });
    if (!parts_taken && streets_offered && !reading.IsCrossing())
        return;
    AddText(_("Read as an address: ") + FromText8(DescribeReading(reading).c_str()), width);
    // Each street a search of its own, in its community, whatever type or
    // direction was chosen: the reading has decided them. A crossing's
    // streets say where they meet instead of all their pages and squares.
    constexpr std::size_t kMostStreets = 5;
    auto* links = new wxWrapSizer(wxHORIZONTAL);
    for (std::size_t i = 0; i < reading.records.size() && i < kMostStreets; ++i) {
        const StreetRecord& record = *reading.records[i];
        NoMatchChoice choice;
        choice.street = FromText8(record.name);
        choice.community_row = CommunityRowOf(record.community);
        choice.any_type = choice.any_direction = true;
        const Meeting* where = reading.WhereMet(record);
        const std::string place =
            where != nullptr ? DescribeMeeting(*where) : std::string("page ") + record.page + ", " + record.grid;
        const std::string label =
            std::string(record.name) + " (" + CommunityDisplayName(record.community) + ", " + place + ")";
        address_links_.push_back(AddLink(*links, FromText8(label.c_str()), choice));
    }
    // Names the named community does not hold, or the streets of a crossing
    // that never meet: each searched for in every community.
    for (std::size_t i = 0; reading.records.empty() && i < reading.names.size() && i < kMostStreets; ++i) {
        NoMatchChoice choice;
        choice.street = FromText8(reading.names[i]);
        choice.any_type = choice.any_direction = choice.any_community = true;
        address_links_.push_back(AddLink(*links, choice.street, choice));
    }
    GetSizer()->Add(links, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(kMargin - kFocusMarkRoom));
}

void NoMatchMessage::Explain(const StreetRequest& request)
{
    request_ = request;
    const NoMatch why = ExplainNoMatch(streets, request);
    const NoMatchWords words = WordNoMatch(request, why);

    DestroyChildren();
    focused_link_ = nullptr;
    lines_.clear();
    parts_.clear();
    names_.clear();
    filter_links_.clear();
    address_links_.clear();
    links_.clear();
    choices_.clear();
    const wxRect area = CellsArea();
    const int margin = FromDIP(kMargin);
    const int text_width = area.width - 2 * margin;
    wxSizer& sizer = *GetSizer();
    for (const std::string& line : words.lines)
        AddText(FromText8(line.c_str()), text_width);
    auto* names = new wxWrapSizer(wxHORIZONTAL);
    for (std::size_t i = 0; i < words.nearest.size(); ++i) {
        NoMatchChoice choice;
        choice.street = FromText8(why.nearest[i].name);
        names_.push_back(AddLink(*names, FromText8(words.nearest[i].c_str()), choice));
    }
    sizer.Add(names, 0, wxEXPAND | wxLEFT | wxRIGHT, margin - FromDIP(kFocusMarkRoom));
    if (why.FiltersHid())
        AddFilterLinks(request, why.type_hid, why.direction_hid, why.communities_hid);
    else
        AddAddressReading(request, why.nearest, text_width);
    // Every link of the message, whatever it leads to, shows where the focus
    // is with a mark of the message's own.
    for (wxHyperlinkCtrl* link : links_) {
        link->Bind(wxEVT_SET_FOCUS, &NoMatchMessage::OnLinkFocus, this);
        link->Bind(wxEVT_KILL_FOCUS, &NoMatchMessage::OnLinkFocus, this);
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
    std::vector<wxString> lines;
    for (const auto& part : parts_)
        lines.push_back(part.first);
    return lines;
}

wxString NoMatchMessage::SpokenText() const
{
    // Lines as sentences, the links after a line as a list.
    wxString text;
    bool after_link = false;
    for (const auto& [part, is_link] : parts_) {
        if (!text.empty())
            text += is_link && after_link ? ", " : " ";
        text += part;
        after_link = is_link;
    }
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
    CallAfter([this, choice = choices_[which]] { choose_(choice); });
}

void NoMatchMessage::OnCharHook(wxKeyEvent& event)
{
    // Enter or Space on a name chooses it; Enter goes no further, where it
    // would run a search of the street field as it is.
    const int key = event.GetKeyCode();
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_SPACE || key == WXK_NUMPAD_SPACE) {
        const wxWindow* focus = FindFocus();
        for (std::size_t i = 0; i < links_.size(); ++i) {
            if (focus == links_[i] || links_[i]->IsDescendant(const_cast<wxWindow*>(focus))) {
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
    const auto chosen = std::find(links_.begin(), links_.end(), event.GetEventObject());
    if (chosen != links_.end())
        Choose(static_cast<std::size_t>(chosen - links_.begin()));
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
