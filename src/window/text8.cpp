#include "text8.h"

#include <utility>

#include "cp1252.h"
#include "text_fold.h"

void AssignFromText8(wxString& out, const char* text)
{
    // One wide buffer for every cell; wxString copies from it into storage
    // it already has where the text fits.
    static std::wstring wide;
    wide.clear();
    for (const char* p = text; *p != '\0'; ++p) {
        const char32_t character = cp1252::ToCharacter(static_cast<unsigned char>(*p));
        if (character == cp1252::kNoCharacter) {
            out.clear();
            return;
        }
        // Every character of the code page fits one wchar_t, UTF-16 or not.
        wide += static_cast<wchar_t>(character);
    }
    out.assign(wide.data(), wide.size());
}

wxString FromText8(const char* text)
{
    wxString out;
    AssignFromText8(out, text);
    return out;
}

namespace {

// A control's text folded as web text is (FoldForIndex), through UTF-8
// whatever wxString holds inside (UTF-16 on Windows).
std::string Utf8Of(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.ToUTF8();
    return std::string(utf8.data(), utf8.length());
}

}  // namespace

bool TryToText8(const wxString& text, std::string& bytes)
{
    FoldedText folded = FoldForIndex(Utf8Of(text));
    if (!folded.Whole()) {
        bytes.clear();
        return false;
    }
    bytes = std::move(folded.text);
    return true;
}

std::string ToText8(const wxString& text)
{
    std::string bytes;
    TryToText8(text, bytes);
    return bytes;
}

std::string ToText8Marked(const wxString& text) { return FoldMarked(Utf8Of(text)); }
