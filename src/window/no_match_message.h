// What the window says when a search found nothing, over the results grid's
// empty cells, which stay as they are: what was looked for, which chosen
// filters hid the name and where it is, and the nearest names, each one
// click or key away from a search of its own. The words are the core's, the
// same as the terminal tool's; the next search takes the message away.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include <wx/event.h>
#include <wx/grid.h>
#include <wx/hyperlink.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/string.h>

#include "street_request.h"

class NoMatchMessage : public wxPanel {
public:
    // Hidden until a search finds nothing. A child of the grid's parent that
    // takes no place in the layout; while shown, it comes just before the
    // grid in the order of Tab, so that Tab from the control before the
    // grid comes to its links, not to the cells hidden under it. `choose` is given the name a person chose,
    // once the event that chose it is over.
    NoMatchMessage(wxGrid& grid, std::function<void(const wxString& street)> choose);

    // Shows why `request` found nothing, over the grid's visible cells.
    void Explain(const StreetRequest& request);
    // Takes the message away.
    void Dismiss();

    // Its lines of text, then one link's text per nearest name, in order.
    std::vector<wxString> Lines() const;
    const std::vector<wxHyperlinkCtrl*>& NameLinks() const { return names_; }
    // The whole message as a screen reader is told it.
    wxString SpokenText() const;

private:
    void Choose(std::size_t which);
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
    std::function<void(const wxString&)> choose_;
    StreetRequest request_;  // what the message explains
    std::vector<wxStaticText*> lines_;
    std::vector<wxString> texts_;  // their texts, before they were wrapped to the width
    std::vector<wxHyperlinkCtrl*> names_;
    std::vector<wxString> streets_;     // the name each link searches for
    wxWindow* focused_link_ = nullptr;  // the link the focus mark is drawn around
};
