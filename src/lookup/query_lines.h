// The lines of a file of street names (vellarin-lookup --file), read a
// chunk at a time into one buffer of a fixed size, so that a file of any
// size, or a line of any length, takes the same memory.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <system_error>
#include <vector>

namespace lookup {

// Longer than any street name and any query that could find one, with room
// for the blanks around it.
inline constexpr std::size_t kLongestQueryLine = 4096;

struct QueryLine {
    // What is wrong with the line, when something is: its text is then empty.
    enum class Problem {
        none,
        too_long,  // longer than kLongestQueryLine bytes, read past and dropped
        nul,       // holds a NUL byte, which no text has
    };
    std::size_t number = 0;  // from 1
    std::string_view text;   // without its line feed; valid until the next Next()
    Problem problem = Problem::none;
};

class QueryLines {
public:
    // Reads at most `size` bytes into `buffer`, setting `got` (0 at the end):
    // nothing, or the error of the read.
    using Read = std::function<std::error_code(char* buffer, std::size_t size, std::size_t& got)>;

    explicit QueryLines(Read read);

    // The next line, true; false at the end of the file or when a read failed
    // (ReadError() says which). A last line needs no line feed.
    bool Next(QueryLine& line);

    // Nothing, or the error of the read that ended the lines.
    std::error_code ReadError() const { return error_; }

    // How many lines were handed out.
    std::size_t LinesRead() const { return number_; }

private:
    // Reads more after the unused bytes, moved to the front; false at the end
    // or on an error.
    bool Refill();
    // Numbers the line and says what is wrong with it, if anything.
    void Hand(QueryLine& line, std::string_view text, bool too_long);

    Read read_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;  // the unused bytes are [begin_, end_)
    std::size_t end_ = 0;
    std::size_t number_ = 0;
    bool at_end_ = false;
    std::error_code error_;
};

}  // namespace lookup
