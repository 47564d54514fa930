#include "query_lines.h"

#include <cstring>
#include <utility>

namespace lookup {

namespace {

// Reads go in pieces this large; the longest line that is kept fits many
// times, so a line is seldom split between two reads.
constexpr std::size_t kChunk = 64 * 1024;
static_assert(kChunk > 2 * kLongestQueryLine, "a kept line and a read must fit in the buffer");

}  // namespace

QueryLines::QueryLines(Read read) : read_(std::move(read)), buffer_(kChunk) {}

bool QueryLines::Next(QueryLine& line)
{
    bool too_long = false;
    for (;;) {
        const char* start = buffer_.data() + begin_;
        const void* feed = std::memchr(start, '\n', end_ - begin_);
        if (feed != nullptr) {
            const auto length = static_cast<std::size_t>(static_cast<const char*>(feed) - start);
            begin_ += length + 1;
            Hand(line, std::string_view(start, length), too_long);
            return true;
        }
        // A line already too long is dropped as it comes, never held whole.
        if (end_ - begin_ > kLongestQueryLine) {
            too_long = true;
            begin_ = end_;
        }
        if (!Refill()) {
            if (error_ || (begin_ == end_ && !too_long))
                return false;
            // The last line, without a line feed.
            const std::string_view rest(buffer_.data() + begin_, end_ - begin_);
            begin_ = end_;
            Hand(line, rest, too_long);
            return true;
        }
    }
}

bool QueryLines::Refill()
{
    if (at_end_ || error_)
        return false;
    if (begin_ != 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    std::size_t got = 0;
    error_ = read_(buffer_.data() + end_, buffer_.size() - end_, got);
    if (error_)
        return false;
    if (got == 0) {
        at_end_ = true;
        return false;
    }
    end_ += got;
    return true;
}

void QueryLines::Hand(QueryLine& line, std::string_view text, bool too_long)
{
    line.number = ++number_;
    line.text = std::string_view();
    if (too_long || text.size() > kLongestQueryLine)
        line.problem = QueryLine::Problem::too_long;
    else if (std::memchr(text.data(), '\0', text.size()) != nullptr)
        line.problem = QueryLine::Problem::nul;
    else {
        line.problem = QueryLine::Problem::none;
        line.text = text;
    }
}

}  // namespace lookup
