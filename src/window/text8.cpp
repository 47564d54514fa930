#include "text8.h"

#include "cp1252.h"
#include "street_rules.h"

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

// The text in the code page's bytes; a character it cannot hold becomes
// `stand_in`, or, when that is NUL, ends the conversion with false.
bool ConvertToText8(const wxString& text, std::string& bytes, char stand_in)
{
    bytes.clear();
    bytes.reserve(text.length());
    // Where wchar_t is UTF-16, a character beyond the first plane comes as
    // two surrogates, neither of which the code page holds.
    for (const wxUniChar character : text) {
        unsigned char byte = 0;
        // A Unicode blank the code page lacks stands as a blank, which the
        // query's rule reads as the blank it is.
        if (!QueryByte(static_cast<char32_t>(character.GetValue()), byte)) {
            if (stand_in == '\0') {
                bytes.clear();
                return false;
            }
            byte = static_cast<unsigned char>(stand_in);
        }
        bytes += static_cast<char>(byte);
    }
    return true;
}

}  // namespace

bool TryToText8(const wxString& text, std::string& bytes) { return ConvertToText8(text, bytes, '\0'); }

std::string ToText8(const wxString& text)
{
    std::string bytes;
    TryToText8(text, bytes);
    return bytes;
}

std::string ToText8Marked(const wxString& text)
{
    std::string bytes;
    ConvertToText8(text, bytes, '?');
    return bytes;
}
