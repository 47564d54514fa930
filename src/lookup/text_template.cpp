#include "text_template.h"

#include <set>

namespace lookup {

namespace {

constexpr std::size_t kWordsWidth = 100;

bool IsNameCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

// The placeholder name at `at` (just after an '@'), up to its closing '@';
// empty when there is none.
std::string_view PlaceholderAt(std::string_view line, std::size_t at)
{
    std::size_t end = at;
    while (end < line.size() && IsNameCharacter(line[end]))
        ++end;
    if (end == at || end >= line.size() || line[end] != '@')
        return {};
    return line.substr(at, end - at);
}

std::string_view Indentation(std::string_view line)
{
    std::size_t end = 0;
    while (end < line.size() && (line[end] == ' ' || line[end] == '\t'))
        ++end;
    return line.substr(0, end);
}

bool IsBlank(std::string_view text) { return Indentation(text).size() == text.size(); }

// The words from `column` on, wrapped before kWordsWidth.
std::string Words(const Filling& filling, std::size_t column, std::string_view line_indent)
{
    const std::string indent = std::string(line_indent) + "    ";
    std::string out;
    for (const std::string& item : filling.items) {
        if (!out.empty() && column + 1 + item.size() + filling.break_mark.size() > kWordsWidth) {
            out += filling.break_mark + '\n' + indent;
            column = indent.size();
        } else if (!out.empty()) {
            out += ' ';
            ++column;
        }
        out += item;
        column += item.size();
    }
    return out;
}

const Filling* FillingNamed(const std::vector<Filling>& fillings, std::string_view name)
{
    const Filling* named = nullptr;
    for (const Filling& filling : fillings) {
        if (filling.name == name)
            named = &filling;
    }
    return named;
}

// One line of a template filled: its text, and whether it is left out (a
// list of lines with no items in it); or the problem with the line.
struct FilledLine {
    std::string text;
    bool left_out = false;
    std::string problem;
};

// Puts `filling`, whose placeholder stands in `line` from `at` to `after`,
// at the end of `filled`: a list of lines in place of the whole line, or
// words wrapped from the column where it stands. The problem, if the line
// cannot take it.
std::string Place(const Filling& filling, std::string_view line, std::size_t at, std::size_t after, FilledLine& filled)
{
    if (filling.layout != Filling::Layout::lines) {
        const std::size_t column = filled.text.size() - (filled.text.rfind('\n') + 1);
        filled.text += Words(filling, column, Indentation(line));
        return std::string();
    }
    if (!IsBlank(line.substr(0, at)) || !IsBlank(line.substr(after)))
        return "@" + filling.name + "@ must stand alone on its line";
    const std::string_view indent = Indentation(line);
    for (std::size_t i = 0; i < filling.items.size(); ++i)
        filled.text += (i == 0 ? "" : "\n" + std::string(indent)) + filling.items[i];
    filled.left_out = filling.items.empty();
    return std::string();
}

// A line of the template with each placeholder filled; the names of the
// fillings it used go into `used`.
FilledLine FillLine(std::string_view line, const std::vector<Filling>& fillings, std::set<std::string>& used)
{
    FilledLine filled;
    std::size_t done = 0;
    for (std::size_t at = line.find('@'); at != std::string_view::npos; at = line.find('@', at)) {
        const std::string_view placeholder = PlaceholderAt(line, at + 1);
        if (placeholder.empty()) {
            ++at;
            continue;
        }
        const Filling* filling = FillingNamed(fillings, placeholder);
        if (filling == nullptr) {
            filled.problem = "unknown placeholder @" + std::string(placeholder) + "@";
            return filled;
        }
        used.insert(filling->name);
        filled.text += line.substr(done, at - done);
        const std::size_t after = at + placeholder.size() + 2;
        filled.problem = Place(*filling, line, at, after, filled);
        if (!filled.problem.empty())
            return filled;
        done = after;
        at = after;
    }
    filled.text += line.substr(done);
    return filled;
}

}  // namespace

std::string FillTemplate(std::string_view text, const std::string& name, const std::vector<Filling>& fillings,
                         std::string& problem)
{
    problem.clear();
    std::set<std::string> used;
    std::string out;
    int line_number = 0;
    while (!text.empty()) {
        ++line_number;
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const FilledLine filled = FillLine(line, fillings, used);
        if (!filled.problem.empty()) {
            problem = name + ":" + std::to_string(line_number) + ": " + filled.problem;
            return std::string();
        }
        if (!filled.left_out)
            out += filled.text + (end == std::string_view::npos ? "" : "\n");
    }
    for (const Filling& f : fillings) {
        if (used.count(f.name) == 0) {
            problem = name + ": has no @" + f.name + "@";
            return std::string();
        }
    }
    return out;
}

}  // namespace lookup
