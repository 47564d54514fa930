/*
 * Converts between Windows-1252 bytes and wxString through one shared converter, made on first
 * use; ToText8 is TryToText8 with the success flag dropped.
 */
#include "text8.h"

#include <wx/fontenc.h>

wxMBConv& Text8Conv()
{
    static wxCSConv conv(wxFONTENCODING_CP1252);
    return conv;
}

wxString FromText8(const char* text)
{
    // wxString yields an empty string when the conversion fails.
    return wxString(text, Text8Conv());
}

bool TryToText8(const wxString& text, std::string& bytes)
{
    bytes.clear();
    const wxWCharBuffer wide(text.wc_str());
    const size_t wide_length = wide.length();
    // With no destination this only measures; giving the source length keeps a closing NUL out of
    // the count.
    const size_t needed = Text8Conv().FromWChar(nullptr, 0, wide.data(), wide_length);
    if (needed == wxCONV_FAILED)
        return false;
    bytes.assign(needed, '\0');
    if (needed != 0 && Text8Conv().FromWChar(&bytes[0], needed, wide.data(), wide_length) == wxCONV_FAILED) {
        bytes.clear();
        return false;
    }
    return true;
}

std::string ToText8(const wxString& text)
{
    std::string bytes;
    TryToText8(text, bytes);
    return bytes;
}
