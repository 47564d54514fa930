// What the window says when a search found nothing, over the results grid's
// empty cells, which stay as they are: what was looked for, which chosen
// filters hid the name and where it is, and the nearest names, each one
// click or key away from a search of its own. The words are the core's, the
// same as the terminal tool's; the next search takes the message away.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include <wx/event.h>
#include <wx/grid.h>
#include <wx/hyperlink.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/string.h>

#include "street_request.h"
#include "street_suggest.h"

// What one of the message's links asks for: a search with these changes to
// the criteria.
struct NoMatchChoice {
    wxString street;         // put in the street field, unless empty
    int community_row = -1;  // the community list set to this row of the table, unless -1
    bool any_type = false;   // the type list set to its blank item
    bool any_direction = false;
    bool any_community = false;
};

class NoMatchMessage : public wxPanel {
public:
    // Hidden until a search finds nothing. A child of the grid's parent that
    // takes no place in the layout; while shown, it comes just before the
    // grid in the order of Tab, so that Tab from the control before the
    // grid comes to its links, not to the cells hidden under it. `choose` is
    // given what a person chose, once the event that chose it is over.
    NoMatchMessage(wxGrid& grid, std::function<void(const NoMatchChoice& choice)> choose);
    // Shows why `request` found nothing, over the grid's visible cells.
    void Explain(const StreetRequest& request);
    // Takes the message away.
    void Dismiss();

    // Its lines of text and its links' texts, in the order they stand: what
    // was looked for and why, the nearest names, the links that clear a
    // filter that hid the name, then how the text reads as an address and
    // the streets that reading finds.
    std::vector<wxString> Lines() const;
    const std::vector<wxHyperlinkCtrl*>& NameLinks() const { return names_; }
    // "Any type", "Any direction", "Search all communities": one for each
    // filter that hid the name.
    const std::vector<wxHyperlinkCtrl*>& FilterLinks() const { return filter_links_; }
    // The streets the text finds read as an address, at most five; for two
    // streets that cross, those that meet, each with where.
    const std::vector<wxHyperlinkCtrl*>& AddressLinks() const { return address_links_; }
    // The whole message as a screen reader is told it.
    wxString SpokenText() const;

private:
    void Choose(std::size_t which);
    void AddText(const wxString& text, int width);
    wxHyperlinkCtrl* AddLink(wxSizer& sizer, const wxString& text, NoMatchChoice choice);
    void AddFilterLinks(const StreetRequest& request, bool type_hid, bool direction_hid, bool communities_hid);
    void AddAddressReading(const StreetRequest& request, const std::vector<StreetSuggestion>& nearest, int width);
    void OnCharHook(wxKeyEvent& event);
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
    std::vector<wxStaticText*> lines_;
    // Every line's and link's text, in order (a line's before it was wrapped
    // to the width), and whether it is a link's.
    std::vector<std::pair<wxString, bool>> parts_;
    std::vector<wxHyperlinkCtrl*> names_;
    std::vector<wxHyperlinkCtrl*> filter_links_;
    std::vector<wxHyperlinkCtrl*> address_links_;
    std::vector<wxHyperlinkCtrl*> links_;  // all of them
    std::vector<NoMatchChoice> choices_;   // what each of links_ asks for
    wxWindow* focused_link_ = nullptr;     // the link the focus mark is drawn around
};
