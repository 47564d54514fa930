/*
 * Measures text through the toolkit once per string and answers repeats from a map keyed by the
 * text. Setting the font empties the widths and the line height together, since both hold for one
 * font. A first measuring sets that font on the caller's dc and leaves it there.
 */
#include "text_measure.h"

#include <wx/tokenzr.h>

void TextMeasure::SetFont(const wxFont& font)
{
    font_ = font;
    widths_.clear();
    line_height_ = -1;
}

int TextMeasure::Width(wxDC& dc, const wxString& text)
{
    const auto [at, added] = widths_.try_emplace(text.ToStdWstring(), 0);
    if (added) {
        dc.SetFont(font_);
        at->second = dc.GetTextExtent(text).x;
    }
    return at->second;
}

int TextMeasure::LineHeight(wxDC& dc)
{
    if (line_height_ < 0) {
        dc.SetFont(font_);
        line_height_ = dc.GetTextExtent("Ag").y;
    }
    return line_height_;
}

wxString TextMeasure::LongestStart(wxDC& dc, const wxString& word, int width)
{
    // At least one character, however narrow the width.
    std::size_t fits = 1;
    while (fits < word.length() && Width(dc, word.Left(fits + 1)) <= width)
        ++fits;
    return word.Left(fits);
}

std::vector<wxString> TextMeasure::Wrap(wxDC& dc, const wxString& text, int width)
{
    std::vector<wxString> lines;
    wxString line;
    // Blanks in a row come back as empty words, so a double blank inside a line keeps its width.
    wxStringTokenizer words(text, " ", wxTOKEN_RET_EMPTY_ALL);
    while (words.HasMoreTokens()) {
        wxString word = words.GetNextToken();
        const wxString longer = line.empty() ? word : line + " " + word;
        if (Width(dc, longer) <= width) {
            line = longer;
            continue;
        }
        if (!line.empty())
            lines.push_back(line);
        // At least one character goes each time, so a width narrower than a letter gives one
        // letter a line.
        while (Width(dc, word) > width) {
            const wxString start = LongestStart(dc, word, width);
            lines.push_back(start);
            word.erase(0, start.length());
        }
        line = word;
    }
    // An empty text still gives one empty line.
    if (!line.empty() || lines.empty())
        lines.push_back(line);
    return lines;
}
