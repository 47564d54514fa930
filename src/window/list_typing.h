// Typing on a closed read-only list chooses an item, as list boxes do in
// browsers and file managers: the letters typed within a moment of each other
// make a word, and the first item that begins with the word is chosen. The
// same on every toolkit: the lists' characters come here before the control.
#pragma once

#include <chrono>
#include <functional>

#include <wx/arrstr.h>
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

// The item a typed word chooses: the first that begins with the word, case
// ignored. A word that is one letter typed again and again, which no item
// begins with ("sss"), steps through the items that begin with that letter,
// going round: the n-th press chooses the n-th such item. wxNOT_FOUND when
// no item fits.
int ItemForTypedWord(const wxArrayString& items, const wxString& word);

// Takes the typed characters of one list, handed to it with
// PushEventHandler; the list's owner pops it before the list goes.
class ListTyping : public wxEvtHandler {
public:
    // The clock tells the time of each key; it outlives this handler.
    ListTyping(wxComboBox& list, const TypingClock& clock);

private:
    void OnChar(wxKeyEvent& event);

    wxComboBox& list_;
    const TypingClock& clock_;
    TypedWord word_;
    int chosen_ = wxNOT_FOUND;  // what the word chose last

    wxDECLARE_EVENT_TABLE();
};
