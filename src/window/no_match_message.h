// What the window says when a search found nothing, over the results grid's
// empty cells, which stay as they are: what was looked for, which chosen
// filters hid the name and where it is, and the nearest names, each one
// click or key away from a search of its own; text that reads as an
// address, how it reads and its streets; several lines pasted at once, each
// line's reading and streets and the pages to take for them all. The words
// are the core's, the same as the terminal tool's; the next search takes
// the message away.
//
// All of it can be reached: the message scrolls, with the wheel and the
// keyboard, when it holds more than the cells show; a link that gets the
// focus is scrolled into view and framed; a link too wide for the message
// ends in "…", its whole text in its tooltip and its accessible name.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <wx/event.h>
#include <wx/grid.h>
#include <wx/hyperlink.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>
#include <wx/string.h>

#include "address_round.h"
#include "no_match.h"
#include "street_request.h"
#include "street_suggest.h"
#include "text_measure.h"

// What one of the message's links asks for: a search with these changes to
// the criteria.
struct NoMatchChoice {
    wxString street;         // put in the street field, unless empty
    int community_row = -1;  // the community list set to this row of the table, unless -1
    bool any_type = false;   // the type list set to its blank item
    bool any_direction = false;
    bool any_community = false;
};

class NoMatchMessage : public wxScrolled<wxPanel> {
public:
    // Hidden until a search finds nothing. A child of the grid's parent that
    // takes no place in the layout; while shown, it comes just before the
    // grid in the order of Tab, so that Tab from the control before the
    // grid comes to its links, not to the cells hidden under it. `choose` is
    // given what a person chose, once the event that chose it is over.
    NoMatchMessage(wxGrid& grid, std::function<void(const NoMatchChoice& choice)> choose);
    // Shows why `request` found nothing, over the grid's visible cells.
    // `typed` is the street field's text as the index's text with its line
    // ends: several lines are an address block or a round.
    void Explain(const StreetRequest& request, const std::string& typed);
    // Takes the message away.
    void Dismiss();

    // Its lines of text and its links' whole texts, in the order they
    // stand: what was looked for and why, the nearest names, the links that
    // clear a filter that hid the name, then how the text reads as an
    // address and the streets that reading finds; for several lines, each
    // line's reading and streets, then the pages to take.
    std::vector<wxString> Lines() const;
    const std::vector<wxHyperlinkCtrl*>& NameLinks() const { return names_; }
    // "Any type", "Any direction", "Search all communities": one for each
    // filter that hid the name.
    const std::vector<wxHyperlinkCtrl*>& FilterLinks() const { return filter_links_; }
    // The streets the text finds read as an address, at most five; for two
    // streets that cross, those that meet, each with where; when the
    // reading finds none, the names nearest its street; for a round, every
    // line's streets in turn.
    const std::vector<wxHyperlinkCtrl*>& AddressLinks() const { return address_links_; }
    // Every link shown, in order.
    const std::vector<wxHyperlinkCtrl*>& Links() const { return links_; }
    // A link's whole text: its label, or what its "…" stands for.
    wxString WholeText(const wxHyperlinkCtrl& link) const;
    // The whole message as a screen reader is told it.
    wxString SpokenText() const;

protected:
    // The message scrolls a focused link into view itself, its mark and all.
    bool ShouldScrollToChildOnFocus(wxWindow* child) override;

private:
    // The list of links a link is one of.
    using LinkKind = std::vector<wxHyperlinkCtrl*> NoMatchMessage::*;
    // One line of text or one link of the message, before it is shown.
    struct Part {
        wxString text;
        bool is_link = false;
        NoMatchChoice choice;
        LinkKind kind = nullptr;
    };
    // A place in the message, made once and reused by every message after:
    // a line or a link, whichever its part is, the other hidden. Made in
    // pairs, so that the shown ones stand in order for Tab and screen
    // readers.
    struct Slot {
        wxStaticText* line = nullptr;
        wxHyperlinkCtrl* link = nullptr;
        // What each shows now and for what width, so that a part shown again
        // as it was is not measured again; the link's width beside its text.
        wxString line_text;
        int line_width = -1;
        wxSize line_size;
        wxString link_text;
        int link_width = -1;
    };

    // The parts, step by step.
    void AddText(const wxString& text);
    void AddLink(const wxString& text, NoMatchChoice choice, LinkKind kind);
    void AddWhy(const StreetRequest& request, const NoMatch& why);
    void AddFilterLinks(const StreetRequest& request, bool type_hid, bool direction_hid, bool communities_hid);
    // How `line` reads, after `lead`, and its streets; unless `always`, only
    // where it tells more than the search's `nearest` names.
    void AddReading(const RoundLine& line, const std::vector<StreetSuggestion>& nearest, const wxString& lead,
                    bool always);
    void AddStreetLinks(const RoundLine& line);
    void AddNearestOfReading(const AddressReading& reading);
    void AddRound(const AddressRound& round);
    // The parts onto the slots, placed, and the message sized over the cells.
    void ShowParts();
    // Places the parts in `width`, each link's text fitted to it, all
    // measured on `dc`; the height they take.
    int PlaceParts(wxDC& dc, int width);
    Slot& SlotAt(std::size_t index);
    void ShowLine(Slot& slot, wxDC& dc, const wxString& text, int width);
    void ShowLink(Slot& slot, wxDC& dc, const wxString& whole, int width);
    // `whole`, or as much of it as fits in `width` and "…".
    wxString FittedLinkText(wxDC& dc, const wxString& whole, int width);
    int LinkChrome();
    wxSize LineChrome(wxDC& dc);

    void Choose(std::size_t which);
    void ScrollIntoView(const wxRect& area);
    void OnCharHook(wxKeyEvent& event);
    void OnPartWheel(wxMouseEvent& event);
    void OnNameClicked(wxHyperlinkEvent& event);
    void OnSysColourChanged(wxSysColourChangedEvent& event);
    void OnDpiChanged(wxDPIChangedEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnLinkFocus(wxFocusEvent& event);
    void UseSystemColours();
    // The grid's visible cells, less a margin, in the parent's coordinates.
    wxRect CellsArea() const;

    wxGrid& grid_;
    std::function<void(const NoMatchChoice&)> choose_;
    StreetRequest request_;  // what the message explains
    std::string typed_;
    std::vector<Part> parts_;
    std::vector<Slot> slots_;  // every slot made, the first parts_.size() in use
    std::vector<wxHyperlinkCtrl*> names_;
    std::vector<wxHyperlinkCtrl*> filter_links_;
    std::vector<wxHyperlinkCtrl*> address_links_;
    std::vector<wxHyperlinkCtrl*> links_;  // all of them
    std::vector<NoMatchChoice> choices_;   // what each of links_ asks for
    std::vector<wxString> link_texts_;     // each of links_'s whole text
    wxWindow* focused_link_ = nullptr;     // the link the focus mark is drawn around
    TextMeasure line_measure_;             // the lines' font
    TextMeasure link_measure_;             // the links'
    int link_chrome_ = -1;                 // LinkChrome(), once measured
    wxSize line_chrome_{-1, -1};           // LineChrome(), once measured
};
