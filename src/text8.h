// The program's one 8-bit converter. The index is Windows-1252 text, so all
// 8-bit text to and from the controls goes through that code page, whatever
// the process locale.
#pragma once

#include <string>

#include <wx/string.h>
#include <wx/strconv.h>

wxMBConv& Text8Conv();

// 8-bit table text for a control; a text the code page cannot decode gives "".
wxString FromText8(const char* text);

// A control's text as 8-bit; a text the code page cannot hold gives "".
std::string ToText8(const wxString& text);

// A control's text as 8-bit in bytes; false, and bytes empty, when the code
// page cannot hold it.
bool TryToText8(const wxString& text, std::string& bytes);
