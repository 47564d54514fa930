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

std::string ToText8(const wxString& text)
{
    const wxWCharBuffer wide(text.wc_str());
    const size_t wide_length = wide.length();
    const size_t needed = Text8Conv().FromWChar(nullptr, 0, wide.data(), wide_length);
    if (needed == wxCONV_FAILED)
        return std::string();
    std::string bytes(needed, '\0');
    if (Text8Conv().FromWChar(&bytes[0], needed, wide.data(), wide_length) == wxCONV_FAILED)
        return std::string();
    return bytes;
}
