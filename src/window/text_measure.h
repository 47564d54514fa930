// Text measured for placing it: widths in one font, each text measured
// once and remembered, and text wrapped at blanks to a width. The toolkit's
// own measuring asks the theme for the font and makes a layout every time,
// which costs more than placing the text; the no-match message measures
// every line and link of every message through one of these.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/string.h>

class TextMeasure {
public:
    // Forgets every width: for a new font or scale.
    void SetFont(const wxFont& font);
    const wxFont& Font() const { return font_; }

    // The width of `text` on one line, measured on `dc` (with this font) the
    // first time.
    int Width(wxDC& dc, const wxString& text);
    // The height of one line.
    int LineHeight(wxDC& dc);
    // `text` broken at blanks into lines no wider than `width`; a word wider
    // than that on a line of its own, broken where it must be.
    std::vector<wxString> Wrap(wxDC& dc, const wxString& text, int width);

private:
    wxString LongestStart(wxDC& dc, const wxString& word, int width);

    wxFont font_;
    std::unordered_map<std::wstring, int> widths_;
    int line_height_ = -1;
};
