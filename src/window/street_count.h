// How many streets the last search found, in words, and where the window
// shows it: the results grid's corner, above the row numbers, the first
// place the eye meets in the results.
#pragma once

#include <wx/grid.h>
#include <wx/string.h>

// A count of streets in words: "no streets", "1 street", "33 streets",
// "11,978 streets". The one wording of the count, for the eye and for
// screen readers.
wxString StreetCountText(int found);

// Shows StreetCountText(found) in the grid's corner, in the column labels'
// font: on one line where it fits above the row numbers, else its number
// above its noun. Nothing for a negative count (no search yet).
void ShowStreetCount(wxGrid& grid, int found);
