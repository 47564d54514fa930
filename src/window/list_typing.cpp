#include "list_typing.h"

#include <vector>

namespace {

bool BeginsWith(const wxString& item, const wxString& start)
{
    return item.length() >= start.length() && item.Left(start.length()).CmpNoCase(start) == 0;
}

}  // namespace

const wxString& TypedWord::Add(wxUniChar character, std::chrono::steady_clock::time_point now)
{
    if (!GoesOn(now))
        word_.clear();
    word_ += character;
    last_ = now;
    return word_;
}

bool TypedWord::GoesOn(std::chrono::steady_clock::time_point now) const
{
    return !word_.empty() && now - last_ < kPause;
}

int ItemForTypedWord(const wxArrayString& items, const wxString& word)
{
    if (word.empty())
        return wxNOT_FOUND;
    for (size_t i = 0; i < items.size(); ++i) {
        if (BeginsWith(items[i], word))
            return static_cast<int>(i);
    }
    const wxString lower = word.Lower();
    if (lower.find_first_not_of(lower[0]) != wxString::npos)
        return wxNOT_FOUND;
    std::vector<int> starting;
    for (size_t i = 0; i < items.size(); ++i) {
        if (BeginsWith(items[i], lower.Left(1)))
            starting.push_back(static_cast<int>(i));
    }
    if (starting.empty())
        return wxNOT_FOUND;
    return starting[(word.length() - 1) % starting.size()];
}

// clang-format off
wxBEGIN_EVENT_TABLE(ListTyping, wxEvtHandler)
    EVT_CHAR(ListTyping::OnChar)
wxEND_EVENT_TABLE()
// clang-format on

ListTyping::ListTyping(wxComboBox& list, const TypingClock& clock) : list_(list), clock_(clock) {}

void ListTyping::OnChar(wxKeyEvent& event)
{
    const wxChar typed = event.GetUnicodeKey();
    // Ctrl or Alt alone make a shortcut; both together are AltGr on Windows.
    const bool shortcut = event.ControlDown() != event.AltDown();
    if (typed == WXK_NONE || typed < ' ' || typed == WXK_DELETE || shortcut) {
        event.Skip();
        return;
    }
    const auto now = clock_();
    // A choice made since by other keys or the mouse starts a new word.
    if (list_.GetCurrentSelection() != chosen_)
        word_.Forget();
    // A space carries on a word ("N. Vancouver"); on its own it opens the list.
    if (typed == ' ' && !word_.GoesOn(now)) {
        list_.Popup();
        return;
    }
    const int item = ItemForTypedWord(list_.GetStrings(), word_.Add(typed, now));
    if (item != wxNOT_FOUND && item != list_.GetCurrentSelection()) {
        // Chosen as the arrow keys choose: the list's own change reaches a
        // screen reader, and the window gets the same selection event.
        list_.SetSelection(item);
        list_.SendSelectionChangedEvent(wxEVT_COMBOBOX);
    }
    chosen_ = list_.GetCurrentSelection();
}
