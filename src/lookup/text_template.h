// Templates of the files made at build time (the completion scripts, the
// manual page): text as it will be, with @NAME@ where a list made from the
// tool's tables goes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lookup {

// What one @NAME@ stands for: its items, either as words (joined by blanks
// and wrapped before column 100, continuation lines indented four more than
// the placeholder's line) or as lines (the placeholder alone on its line,
// each item on a line of its own with that line's indentation; none removes
// the line).
struct Filling {
    enum class Layout { words, lines };
    std::string name;
    std::vector<std::string> items;
    Layout layout = Layout::words;
    std::string break_mark;  // words: ends a line that continues (" \\" where a line end ends a command)
};

// `text` with every @NAME@ replaced by its filling. A placeholder without a
// filling, a filling that the template does not use, and a lines filling
// that does not stand alone are problems: `problem` then names the template
// `name` (and the line) and what is wrong, and the result is empty. An @
// not followed by capitals, digits or '_' and another @ is text.
std::string FillTemplate(std::string_view text, const std::string& name, const std::vector<Filling>& fillings,
                         std::string& problem);

}  // namespace lookup
