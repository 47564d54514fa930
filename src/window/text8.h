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

// A control's text as 8-bit, folded as the terminal tool folds its names
// (FoldForIndex: a zero-width space dropped, a Unicode hyphen a hyphen,
// fullwidth digits digits); a text the code page cannot hold even folded
// gives "".
std::string ToText8(const wxString& text);

// A control's text as 8-bit in bytes, folded the same way; false, and bytes
// empty, when the code page cannot hold it even folded.
bool TryToText8(const wxString& text, std::string& bytes);

// A control's text as 8-bit for saying it back in a message, folded the
// same way: each character the code page cannot hold even folded becomes
// '?'.
std::string ToText8Marked(const wxString& text);
