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
        const std::string where = name + ":" + std::to_string(line_number) + ": ";

        std::string filled;
        bool drop_line = false;
        std::size_t done = 0;
        for (std::size_t at = line.find('@'); at != std::string_view::npos; at = line.find('@', at)) {
            const std::string_view placeholder = PlaceholderAt(line, at + 1);
            if (placeholder.empty()) {
                ++at;
                continue;
            }
            const Filling* filling = nullptr;
            for (const Filling& f : fillings) {
                if (f.name == placeholder)
                    filling = &f;
            }
            if (filling == nullptr) {
                problem = where + "unknown placeholder @" + std::string(placeholder) + "@";
                return std::string();
            }
            used.insert(filling->name);
            filled += line.substr(done, at - done);
            const std::size_t after = at + placeholder.size() + 2;
            if (filling->layout == Filling::Layout::lines) {
                if (!IsBlank(line.substr(0, at)) || !IsBlank(line.substr(after))) {
                    problem = where + "@" + filling->name + "@ must stand alone on its line";
                    return std::string();
                }
                const std::string_view indent = Indentation(line);
                for (std::size_t i = 0; i < filling->items.size(); ++i)
                    filled += (i == 0 ? "" : "\n" + std::string(indent)) + filling->items[i];
                drop_line = filling->items.empty();
            } else {
                const std::size_t column = filled.size() - (filled.rfind('\n') + 1);
                filled += Words(*filling, column, Indentation(line));
            }
            done = after;
            at = after;
        }
        filled += line.substr(done);
        if (!drop_line)
            out += filled + (end == std::string_view::npos ? "" : "\n");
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
