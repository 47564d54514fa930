// Lines pasted into the one-line street field, kept on every platform: a
// Windows one-line edit control keeps only the first line of a paste, GTK's
// field keeps them all. Each line end of the paste is put in as the line
// separator (U+2028), which both keep and which the query's rule reads as
// the line end it is, so that an address block or a round of lines reaches
// the search whole, the same on both.
#pragma once

#include <wx/string.h>
#include <wx/textctrl.h>

// `pasted` with each line end (CR LF as one) made a line separator.
wxString WithLineSeparators(const wxString& pasted);

// A paste of text with a line end into `field` goes in with line
// separators; any other paste is the control's own.
void KeepPastedLines(wxTextCtrl& field);
