#include "no_match_message.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include <wx/dcclient.h>
#include <wx/tooltip.h>
#include <wx/intl.h>
#include <wx/pen.h>
#include <wx/settings.h>

#include "address_reader.h"
#include "no_match.h"
#include "street_data.h"
#include "street_rules.h"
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
// The message scrolls in steps of this many pixels: three of them a turn
// of the wheel.
constexpr int kScrollStep = 8;
// The most streets offered for one reading.
constexpr std::size_t kMostStreets = 5;
// What a shortened link ends in.
const wchar_t kEllipsis[] = L"\u2026";

const AddressReader& Reader()
{
    static const AddressReader kReader(streets);
    return kReader;
}

// "KINGSWAY (Burnaby, page 48, E-81,K-89,90)"; a crossing's street with
// where it meets the other.
wxString StreetLabel(const AddressReading& reading, const StreetRecord& record)
{
    const Meeting* where = reading.WhereMet(record);
    const std::string place =
        where != nullptr ? DescribeMeeting(*where) : std::string("page ") + record.page + ", " + record.grid;
    return FromText8(
        (std::string(record.name) + " (" + CommunityDisplayName(record.community) + ", " + place + ")").c_str());
}

NoMatchChoice StreetChoice(const StreetRecord& record)
{
    // A search of its own, in its community, whatever type or direction
    // was chosen: the reading has decided them.
    NoMatchChoice choice;
    choice.street = FromText8(record.name);
    choice.community_row = CommunityRowOf(record.community);
    choice.any_type = choice.any_direction = true;
    return choice;
}

// The names the reading offers, those it found or else those nearest its
// street, are all among `nearest`.
bool OffersOnly(const AddressReading& reading, const std::vector<StreetSuggestion>& nearest)
{
    const auto offered = [&nearest](const char* name) {
        return std::any_of(nearest.begin(), nearest.end(),
                           [name](const StreetSuggestion& near) { return std::strcmp(near.name, name) == 0; });
    };
    if (!reading.names.empty())
        return std::all_of(reading.names.begin(), reading.names.end(), offered);
    return std::all_of(reading.nearest.begin(), reading.nearest.end(),
                       [&offered](const StreetSuggestion& near) { return offered(near.name); });
}

// `shown` shown, if any, and `hidden` hidden, each only if it is not
// already: the toolkit lays out again for every change.
void ShowOnly(wxWindow* shown, wxWindow* hidden, wxWindow* also_hidden = nullptr)
{
    for (wxWindow* window : {hidden, also_hidden}) {
        if (window != nullptr && window->IsShown())
            window->Hide();
    }
    if (shown != nullptr && !shown->IsShown())
        shown->Show();
}

// A part moved or sized only when its place changed.
void PlaceWindow(wxWindow& window, const wxRect& place)
{
    if (window.GetRect() != place)
        window.SetSize(place);
}

bool InCommunities(const std::vector<const CommunityEntry*>& rows, const char* code)
{
    return std::any_of(rows.begin(), rows.end(),
                       [code](const CommunityEntry* row) { return std::strcmp(row->code, code) == 0; });
}
}  // namespace

NoMatchMessage::NoMatchMessage(wxGrid& grid, std::function<void(const NoMatchChoice& choice)> choose)
    : grid_(grid), choose_(std::move(choose))
{
    // Made hidden: nothing shows before the first search that finds nothing.
    Hide();
    Create(grid.GetParent(), wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxVSCROLL, "noMatchMessage");
    UseSystemColours();
    SetScrollRate(0, FromDIP(kScrollStep));
    Bind(wxEVT_CHAR_HOOK, &NoMatchMessage::OnCharHook, this);
    Bind(wxEVT_SYS_COLOUR_CHANGED, &NoMatchMessage::OnSysColourChanged, this);
    Bind(wxEVT_DPI_CHANGED, &NoMatchMessage::OnDpiChanged, this);
    Bind(wxEVT_PAINT, &NoMatchMessage::OnPaint, this);
}

bool NoMatchMessage::ShouldScrollToChildOnFocus(wxWindow* /*child*/) { return false; }

// ---- The parts ----------------------------------------------------------------

void NoMatchMessage::AddText(const wxString& text)
{
    Part part;
    part.text = text;
    parts_.push_back(std::move(part));
}

void NoMatchMessage::AddLink(const wxString& text, NoMatchChoice choice, LinkKind kind)
{
    Part part;
    part.text = text;
    part.is_link = true;
    part.choice = std::move(choice);
    part.kind = kind;
    parts_.push_back(std::move(part));
}

void NoMatchMessage::AddWhy(const StreetRequest& request, const NoMatch& why)
{
    const NoMatchWords words = WordNoMatch(request, why);
    for (const std::string& line : words.lines)
        AddText(FromText8(line.c_str()));
    for (std::size_t i = 0; i < words.nearest.size(); ++i) {
        NoMatchChoice choice;
        choice.street = FromText8(why.nearest[i].name);
        AddLink(FromText8(words.nearest[i].c_str()), choice, &NoMatchMessage::names_);
    }
}

void NoMatchMessage::AddFilterLinks(const StreetRequest& request, bool type_hid, bool direction_hid,
                                    bool communities_hid)
{
    // The way out where a filter hid the name: the filter back on its blank
    // item and the same name searched again.
    const wxString street = FromText8(request.query.c_str());
    if (communities_hid) {
        NoMatchChoice all;
        all.street = street;
        all.any_community = true;
        AddLink(_("Search all communities"), all, &NoMatchMessage::filter_links_);
    }
    if (type_hid) {
        NoMatchChoice any;
        any.street = street;
        any.any_type = true;
        AddLink(_("Any type"), any, &NoMatchMessage::filter_links_);
    }
    if (direction_hid) {
        NoMatchChoice any;
        any.street = street;
        any.any_direction = true;
        AddLink(_("Any direction"), any, &NoMatchMessage::filter_links_);
    }
}

void NoMatchMessage::AddStreetLinks(const RoundLine& line)
{
    const AddressReading& reading = line.reading;
    for (std::size_t i = 0; i < line.streets.size() && i < kMostStreets; ++i)
        AddLink(StreetLabel(reading, *line.streets[i]), StreetChoice(*line.streets[i]),
                &NoMatchMessage::address_links_);
    // Names the named community does not hold, or the streets of a crossing
    // that never meet: each searched for in every community.
    for (std::size_t i = 0; line.streets.empty() && i < reading.names.size() && i < kMostStreets; ++i) {
        NoMatchChoice choice;
        choice.street = FromText8(reading.names[i]);
        choice.any_type = choice.any_direction = choice.any_community = true;
        AddLink(choice.street, choice, &NoMatchMessage::address_links_);
    }
    if (reading.names.empty())
        AddNearestOfReading(reading);
}

void NoMatchMessage::AddNearestOfReading(const AddressReading& reading)
{
    // The names nearest a street the reading did not find, each street of
    // them in the named communities (any, when none is named) a link.
    std::size_t offered = 0;
    for (const StreetSuggestion& near : reading.nearest) {
        for (const StreetRecord* record = streets; record->name != nullptr && offered < kMostStreets; ++record) {
            if (std::strcmp(record->name, near.name) != 0)
                continue;
            if (!reading.communities.empty() && !InCommunities(reading.communities, record->community))
                continue;
            AddLink(StreetLabel(reading, *record), StreetChoice(*record), &NoMatchMessage::address_links_);
            ++offered;
        }
    }
}

void NoMatchMessage::AddReading(const RoundLine& line, const std::vector<StreetSuggestion>& nearest,
                                const wxString& lead, bool always)
{
    const AddressReading& reading = line.reading;
    if (!reading.Read())
        return;
    if (reading.names.empty() && reading.nearest.empty())
        return;
    // Said only where it tells more than the nearest names of the search:
    // parts of an address taken out, streets they do not offer, a slip.
    if (!always && !reading.IsCrossing() && LeftOutParts(reading).empty() && reading.community.empty() &&
        OffersOnly(reading, nearest))
        return;
    AddText(lead + FromText8(DescribeReading(reading).c_str()));
    AddStreetLinks(line);
}

void NoMatchMessage::AddRound(const AddressRound& round)
{
    AddText(FromText8((DescribeRound(round) + ":").c_str()));
    for (std::size_t i = 0; i < round.lines.size(); ++i) {
        const RoundLine& line = round.lines[i];
        AddText(FromText8((std::to_string(i + 1) + ". " + line.text + ": " + DescribeRoundLine(line)).c_str()));
        AddStreetLinks(line);
    }
    AddText(FromText8(DescribePlan(round).c_str()));
}

void NoMatchMessage::Explain(const StreetRequest& request, const std::string& typed)
{
    request_ = request;
    typed_ = typed;
    parts_.clear();

    // Several lines: a round, or an address block read as one line.
    const AddressRound round = TextLines(typed).size() > 1 ? ReadAddressRound(Reader(), typed) : AddressRound{};
    if (round.IsRound()) {
        AddRound(round);
    } else if (round.kind == AddressRound::Kind::block) {
        AddReading(round.lines.front(), {}, FromText8((DescribeRound(round) + ": ").c_str()), true);
    } else {
        const NoMatch why = ExplainNoMatch(streets, request);
        AddWhy(request, why);
        if (why.FiltersHid())
            AddFilterLinks(request, why.type_hid, why.direction_hid, why.communities_hid);
        else
            AddReading(ReadRoundLine(Reader(), request.query), why.nearest, _("Read as an address: "), false);
    }
    ShowParts();
    AnnounceMessage(*this, SpokenText());
}

// ---- On the screen --------------------------------------------------------------

NoMatchMessage::Slot& NoMatchMessage::SlotAt(std::size_t index)
{
    while (slots_.size() <= index) {
        Slot slot;
        slot.line = new wxStaticText(this, wxID_ANY, wxEmptyString);
        slot.line->Hide();
        slot.link = new wxHyperlinkCtrl(this, wxID_ANY, " ", wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                        wxNO_BORDER | wxHL_ALIGN_LEFT);
        slot.link->Hide();
        // The first slot's fonts are every slot's, held by each control: one
        // without a font of its own asks the theme for it at every measure.
        if (!line_measure_.Font().IsOk()) {
            line_measure_.SetFont(slot.line->GetFont());
            link_measure_.SetFont(slot.link->GetFont());
        }
        slot.line->SetFont(line_measure_.Font());
        slot.link->SetFont(link_measure_.Font());
        slot.line->SetForegroundColour(GetForegroundColour());
        slot.line->SetBackgroundColour(GetBackgroundColour());
        slot.link->SetBackgroundColour(GetBackgroundColour());
        slot.link->Bind(wxEVT_HYPERLINK, &NoMatchMessage::OnNameClicked, this);
        // Every link of the message, whatever it leads to, shows where the
        // focus is with a mark of the message's own.
        slot.link->Bind(wxEVT_SET_FOCUS, &NoMatchMessage::OnLinkFocus, this);
        slot.link->Bind(wxEVT_KILL_FOCUS, &NoMatchMessage::OnLinkFocus, this);
        // The wheel over a part scrolls the message.
        slot.line->Bind(wxEVT_MOUSEWHEEL, &NoMatchMessage::OnPartWheel, this);
        slot.link->Bind(wxEVT_MOUSEWHEEL, &NoMatchMessage::OnPartWheel, this);
        slots_.push_back(slot);
    }
    return slots_[index];
}

int NoMatchMessage::LinkChrome()
{
    // What a link adds around its text, measured once on the first link.
    if (link_chrome_ < 0) {
        wxHyperlinkCtrl& link = *SlotAt(0).link;
        link_chrome_ = std::max(0, link.GetBestSize().x - link.GetTextExtent(link.GetLabel()).x);
    }
    return link_chrome_;
}

wxSize NoMatchMessage::LineChrome(wxDC& dc)
{
    // What a line of text adds around its text (a pixel or two on some
    // platforms), measured once on the first line, so that no line is cut.
    if (line_chrome_.x < 0) {
        wxStaticText& line = *SlotAt(0).line;
        const wxString label = line.GetLabel();
        line.SetLabel("Xg");
        const wxSize best = line.GetBestSize();
        line_chrome_ = wxSize(std::max(0, best.x - line_measure_.Width(dc, "Xg")),
                              std::max(0, best.y - line_measure_.LineHeight(dc)));
        line.SetLabel(label);
    }
    return line_chrome_;
}

wxString NoMatchMessage::FittedLinkText(wxDC& dc, const wxString& whole, int width)
{
    // Whole where it fits; otherwise as much as fits and "…". Measured as
    // text: the link adds nothing around it but its chrome.
    const int room = width - LinkChrome();
    if (link_measure_.Width(dc, whole) <= room)
        return whole;
    std::size_t fits = 0;
    std::size_t too_long = whole.length();
    while (fits + 1 < too_long) {
        const std::size_t middle = (fits + too_long) / 2;
        if (link_measure_.Width(dc, whole.Left(middle) + kEllipsis) <= room)
            fits = middle;
        else
            too_long = middle;
    }
    wxString shown = whole.Left(fits);
    shown.Trim();
    while (!shown.empty() && (shown.Last() == ',' || shown.Last() == '('))
        shown.RemoveLast();
    return shown + kEllipsis;
}

void NoMatchMessage::ShowLink(Slot& slot, wxDC& dc, const wxString& whole, int width)
{
    // The whole text in a shortened link's tooltip and, for a screen reader,
    // its name. Each told the toolkit only when it changed.
    wxHyperlinkCtrl& link = *slot.link;
    if (slot.link_text == whole && slot.link_width == width)
        return;
    const wxString shown = FittedLinkText(dc, whole, width);
    if (shown != whole) {
        if (link.GetToolTip() == nullptr || link.GetToolTipText() != whole)
            link.SetToolTip(whole);
    } else if (link.GetToolTip() != nullptr) {
        link.UnsetToolTip();
    }
    const wxString label = LinkLabel(shown);
    if (link.GetLabel() != label)
        link.SetLabel(label);
    // As tall as its text: the toolkit's button padding would space the
    // rows of links wider than the lines of text.
    link.SetSize(link_measure_.Width(dc, shown) + LinkChrome(), link_measure_.LineHeight(dc) + FromDIP(1));
    NameMessagePart(link, whole);
    slot.link_text = whole;
    slot.link_width = width;
}

void NoMatchMessage::ShowLine(Slot& slot, wxDC& dc, const wxString& text, int width)
{
    // Wrapped at blanks to the width, each row measured once; the text as it
    // stands: an "&" of a query or a name is no mnemonic.
    if (slot.line_text == text && slot.line_width == width)
        return;
    const std::vector<wxString> rows = line_measure_.Wrap(dc, text, width);
    wxString label;
    int widest = 0;
    for (const wxString& row : rows) {
        label += (label.empty() ? "" : "\n") + wxControl::EscapeMnemonics(row);
        widest = std::max(widest, line_measure_.Width(dc, row));
    }
    if (slot.line->GetLabel() != label)
        slot.line->SetLabel(label);
    slot.line_size = wxSize(widest, line_measure_.LineHeight(dc) * static_cast<int>(rows.size())) + LineChrome(dc);
    slot.line_text = text;
    slot.line_width = width;
}

int NoMatchMessage::PlaceParts(wxDC& dc, int width)
{
    // Each line of text on a row of its own, wrapped to the width; the
    // links after it side by side, as many as fit on a row, each with room
    // for its focus mark.
    const int margin = FromDIP(kMargin);
    const int room = FromDIP(kFocusMarkRoom);
    const int gap = FromDIP(kNameGap);
    int y = 0;
    int row_x = -1;  // where the next link of the row goes; -1: no row of links open
    int row_height = 0;
    links_.clear();
    choices_.clear();
    link_texts_.clear();
    names_.clear();
    filter_links_.clear();
    address_links_.clear();
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        const Part& part = parts_[i];
        Slot& slot = SlotAt(i);
        if (!part.is_link) {
            ShowOnly(slot.line, slot.link);
            y += row_height + margin;
            row_x = -1;
            row_height = 0;
            ShowLine(slot, dc, part.text, width);
            PlaceWindow(*slot.line, wxRect(wxPoint(margin, y), slot.line_size));
            y += slot.line_size.y;
            continue;
        }
        ShowOnly(slot.link, slot.line);
        wxHyperlinkCtrl& link = *slot.link;
        ShowLink(slot, dc, part.text, width);
        const wxSize size = link.GetSize();
        if (row_x < 0 || row_x + size.x + room > margin + width) {
            y += row_height;
            row_x = margin - room;
            row_height = 0;
        }
        PlaceWindow(link, wxRect(wxPoint(row_x + room, y + room), size));
        row_x += size.x + room + gap;
        row_height = std::max(row_height, size.y + 2 * room);
        links_.push_back(&link);
        choices_.push_back(part.choice);
        link_texts_.push_back(part.text);
        (this->*part.kind).push_back(&link);
    }
    return y + row_height + margin;
}

void NoMatchMessage::ShowParts()
{
    Freeze();
    Scroll(0, 0);
    const wxRect area = CellsArea();
    const int margin = FromDIP(kMargin);
    // One context measures every part.
    wxClientDC dc(this);
    int height = PlaceParts(dc, area.width - 2 * margin);
    // More than the cells show: room for the scroll bar beside the parts.
    if (height > area.height)
        height = PlaceParts(dc, area.width - 2 * margin - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this));
    for (std::size_t i = parts_.size(); i < slots_.size(); ++i)
        ShowOnly(nullptr, slots_[i].line, slots_[i].link);
    focused_link_ = nullptr;

    // Over the visible cells, as tall as its parts, at most as tall as they;
    // the rest a scroll away.
    const int step = FromDIP(kScrollStep);
    SetSize(area.x, area.y, area.width, std::min(height, area.height));
    SetVirtualSize(area.width, height <= area.height ? height : (height + step - 1) / step * step);
    Thaw();
    Show();
    // Its place just before the grid made again, so that the toolkit's
    // order of Tab stops, made without it while it was hidden, takes it in:
    // the links come after the control before the grid and before the grid's
    // cells, which the message covers. And on top of the grid.
    MoveBeforeInTabOrder(&grid_);
    Raise();
    Refresh();
}

void NoMatchMessage::Dismiss()
{
    if (IsShown())
        Hide();
}

std::vector<wxString> NoMatchMessage::Lines() const
{
    std::vector<wxString> lines;
    for (const Part& part : parts_)
        lines.push_back(part.text);
    return lines;
}

wxString NoMatchMessage::WholeText(const wxHyperlinkCtrl& link) const
{
    for (std::size_t i = 0; i < links_.size(); ++i) {
        if (links_[i] == &link)
            return link_texts_[i];
    }
    return link.GetLabelText();
}

wxString NoMatchMessage::SpokenText() const
{
    // Lines as sentences, the links after a line as a list.
    wxString text;
    bool after_link = false;
    for (const Part& part : parts_) {
        if (!text.empty())
            text += part.is_link && after_link ? ", " : " ";
        text += part.text;
        after_link = part.is_link;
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

void NoMatchMessage::ScrollIntoView(const wxRect& area)
{
    // `area` in the message's client coordinates; scrolled by whole steps,
    // enough to show it all where it fits.
    const int step = FromDIP(kScrollStep);
    const int view = GetClientSize().y;
    const int top = GetViewStart().y * step;
    const int area_top = area.GetTop() + top;
    const int area_bottom = area.GetBottom() + 1 + top;
    int start = top;
    if (area_bottom > top + view)
        start = (area_bottom - view + step - 1) / step * step;
    if (area_top < start)
        start = area_top / step * step;
    if (start != top)
        Scroll(0, std::max(0, start / step));
}

void NoMatchMessage::Choose(std::size_t which)
{
    // After the event: the search that follows takes this message's
    // controls away.
    CallAfter([this, choice = choices_[which]] { choose_(choice); });
}

void NoMatchMessage::OnCharHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const wxWindow* focus = FindFocus();
    const auto focused = std::find(links_.begin(), links_.end(), focus);
    if (focused == links_.end()) {
        event.Skip();
        return;
    }
    // Enter or Space on a link chooses it; Enter goes no further, where it
    // would run a search of the street field as it is.
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_SPACE || key == WXK_NUMPAD_SPACE) {
        Choose(static_cast<std::size_t>(focused - links_.begin()));
        return;
    }
    // The arrows, Page Up and Page Down, Home and End scroll the message.
    const int step = FromDIP(kScrollStep);
    const int line = std::max(1, (GetCharHeight() + step - 1) / step);
    const int page = std::max(1, GetClientSize().y / step - line);
    const int at = GetViewStart().y;
    switch (key) {
    case WXK_UP: Scroll(0, std::max(0, at - line)); return;
    case WXK_DOWN: Scroll(0, at + line); return;
    case WXK_PAGEUP: Scroll(0, std::max(0, at - page)); return;
    case WXK_PAGEDOWN: Scroll(0, at + page); return;
    case WXK_HOME: Scroll(0, 0); return;
    case WXK_END: Scroll(0, GetVirtualSize().y / step); return;
    default: break;
    }
    event.Skip();
}

void NoMatchMessage::OnPartWheel(wxMouseEvent& event)
{
    // Handed to the message, which scrolls for it.
    wxMouseEvent wheel(event);
    wheel.SetEventObject(this);
    GetEventHandler()->ProcessEvent(wheel);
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
    if (IsShown()) {
        CallAfter([this] {
            SetScrollRate(0, FromDIP(kScrollStep));
            // Every part measured again in the new scale's fonts.
            for (Slot& slot : slots_)
                slot.line_width = slot.link_width = -1;
            line_measure_.SetFont(line_measure_.Font());
            link_measure_.SetFont(link_measure_.Font());
            link_chrome_ = -1;
            Explain(request_, typed_);
        });
    }
    event.Skip();
}

void NoMatchMessage::OnLinkFocus(wxFocusEvent& event)
{
    auto* link = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (event.GetEventType() == wxEVT_SET_FOCUS) {
        focused_link_ = link;
        // The link and its mark in view.
        const int mark = FromDIP(kFocusMarkRoom);
        ScrollIntoView(link->GetRect().Inflate(mark));
    } else if (focused_link_ == link) {
        focused_link_ = nullptr;
    }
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
    for (const Slot& slot : slots_) {
        slot.line->SetForegroundColour(GetForegroundColour());
        slot.line->SetBackgroundColour(GetBackgroundColour());
        slot.link->SetBackgroundColour(GetBackgroundColour());
    }
}
