// What the standard streams of a POSIX system are like.
#pragma once

#include <climits>
#include <cstddef>
#include <string_view>

// How a result line ends on standard output.
inline constexpr std::string_view kResultLineEnd = "\n";

// A write of at most PIPE_BUF bytes to a pipe is all or nothing, so the
// count of lines not written stays exact when the process ends during one.
inline constexpr std::size_t kWholeWriteSize = PIPE_BUF;
