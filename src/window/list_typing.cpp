#include "list_typing.h"

#include <string>
#include <utility>

#include "text8.h"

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

// clang-format off
wxBEGIN_EVENT_TABLE(ListTyping, wxEvtHandler)
    EVT_CHAR(ListTyping::OnChar)
wxEND_EVENT_TABLE()
// clang-format on

ListTyping::ListTyping(wxComboBox& list, const TypingClock& clock, ItemForTypedWord item_for_word)
    : list_(list), clock_(clock), item_for_word_(std::move(item_for_word))
{
}

void ListTyping::OnChar(wxKeyEvent& event)
{
    const wxChar typed = event.GetUnicodeKey();
    // Ctrl or Alt alone make a shortcut; both together are AltGr on Windows.
    const bool shortcut = event.ControlDown() != event.AltDown();
    // Delete and Backspace clear the choice: the blank item, any.
    const int key = event.GetKeyCode();
    if (!shortcut && (key == WXK_DELETE || key == WXK_BACK || key == WXK_NUMPAD_DELETE)) {
        word_.Forget();
        if (list_.GetCurrentSelection() != 0 && list_.GetCount() > 0) {
            list_.SetSelection(0);
            list_.SendSelectionChangedEvent(wxEVT_COMBOBOX);
        }
        chosen_ = list_.GetCurrentSelection();
        return;
    }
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
    // A word the code page cannot hold is in no item.
    std::string word;
    const int item = TryToText8(word_.Add(typed, now), word) ? item_for_word_(word) : wxNOT_FOUND;
    if (item != wxNOT_FOUND && item != list_.GetCurrentSelection()) {
        // Chosen as the arrow keys choose: the list's own change reaches a
        // screen reader, and the window gets the same selection event.
        list_.SetSelection(item);
        list_.SendSelectionChangedEvent(wxEVT_COMBOBOX);
    }
    chosen_ = list_.GetCurrentSelection();
}
