/*
 * Keeps the line ends of text pasted into a text field by turning them into U+2028 characters. A
 * handler bound to the field's paste event reads the clipboard itself and looks for a line end.
 * Text without one is left to the control's own paste; other text is converted and inserted here.
 */
#include "field_paste.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include "street_rules.h"

namespace {

constexpr wchar_t kLineSeparator = 0x2028;

// The clipboard's text, or "" when it holds none.
wxString ClipboardText()
{
    wxString text;
    // If the clipboard can't be opened the result is empty, so the paste handler finds no line end
    // and falls back to the control's own paste.
    if (wxTheClipboard->Open()) {
        if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT)) {
            wxTextDataObject data;
            if (wxTheClipboard->GetData(data))
                text = data.GetText();
        }
        wxTheClipboard->Close();
    }
    return text;
}

bool HasLineEnd(const wxString& text)
{
    for (const wxUniChar character : text) {
        if (IsQueryLineEnd(static_cast<char32_t>(character.GetValue())))
            return true;
    }
    return false;
}

}  // namespace

wxString WithLineSeparators(const wxString& pasted)
{
    wxString kept;
    kept.reserve(pasted.length());
    wxUniChar before = 0;
    for (const wxUniChar character : pasted) {
        const bool line_end = IsQueryLineEnd(static_cast<char32_t>(character.GetValue()));
        if (character == '\n' && before == '\r') {
            // The second half of CR LF: one line end.
        } else {
            kept += line_end ? wxUniChar(kLineSeparator) : character;
        }
        // Holds the character as pasted, not as written, so in CR LF LF only the first LF is
        // dropped and the second still counts as a line end.
        before = character;
    }
    return kept;
}

void KeepPastedLines(wxTextCtrl& field)
{
    // The captured reference stays valid because the handler is bound to the field itself and goes
    // with it.
    field.Bind(wxEVT_TEXT_PASTE, [&field](wxClipboardTextEvent& event) {
        const wxString pasted = ClipboardText();
        if (!HasLineEnd(pasted)) {
            event.Skip();
            return;
        }
        // Without Skip() the control's own paste doesn't run, so the text goes in once, replacing
        // any selection.
        field.WriteText(WithLineSeparators(pasted));
    });
}
