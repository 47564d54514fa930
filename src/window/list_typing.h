// Typing on a closed read-only list chooses an item, as list boxes do in
// browsers and file managers: the letters typed within a moment of each other
// make a word, and the list's owner says which item the word chooses (the
// core's rule for the list's table, row_pick.h). The same on every toolkit:
// the lists' characters come here before the control.
#pragma once

#include <chrono>
#include <functional>
#include <string_view>

#include <wx/combobox.h>
#include <wx/event.h>
#include <wx/string.h>

using TypingClock = std::function<std::chrono::steady_clock::time_point()>;

// The letters typed so far: a letter typed kPause or more after the one
// before it starts a new word.
class TypedWord {
public:
    static constexpr std::chrono::milliseconds kPause{1000};

    // The word with this character added, at this time.
    const wxString& Add(wxUniChar character, std::chrono::steady_clock::time_point now);
    // Whether a character typed now would carry on the word.
    bool GoesOn(std::chrono::steady_clock::time_point now) const;
    void Forget() { word_.clear(); }

private:
    wxString word_;
    std::chrono::steady_clock::time_point last_{};
};

// The item of a list that a typed word, in the index's 8-bit text, chooses;
// wxNOT_FOUND for none.
using ItemForTypedWord = std::function<int(std::string_view word)>;

// Takes the typed characters of one list, handed to it with
// PushEventHandler; the list's owner pops it before the list goes. Delete
// and Backspace set the list back to its blank first item, any.
class ListTyping : public wxEvtHandler {
public:
    // The clock tells the time of each key; it outlives this handler.
    ListTyping(wxComboBox& list, const TypingClock& clock, ItemForTypedWord item_for_word);

private:
    void OnChar(wxKeyEvent& event);

    wxComboBox& list_;
    const TypingClock& clock_;
    ItemForTypedWord item_for_word_;
    TypedWord word_;
    int chosen_ = wxNOT_FOUND;  // what the word chose last

    wxDECLARE_EVENT_TABLE();
};
