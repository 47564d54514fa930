// The window's side of the index's code page: 8-bit text to and from the
// toolkit's strings, through the core's Windows-1252 table, whatever the
// process locale.
#pragma once

#include <string>

#include <wx/string.h>

// 8-bit table text for a control; a text with a byte the code page leaves
// undefined gives "".
wxString FromText8(const char* text);

// The same into an existing string, reusing its storage: the results grid
// converts four cells per row.
void AssignFromText8(wxString& out, const char* text);

// A control's text as 8-bit; a text the code page cannot hold gives "".
std::string ToText8(const wxString& text);

// A control's text as 8-bit in bytes; false, and bytes empty, when the code
// page cannot hold it.
bool TryToText8(const wxString& text, std::string& bytes);

// A control's text as 8-bit for saying it back in a message: each character
// the code page cannot hold becomes '?'.
std::string ToText8Marked(const wxString& text);
