// What the standard streams of Windows are like.
#pragma once

#include <cstddef>
#include <string_view>

// How a result line ends on standard output: as text files end their lines.
inline constexpr std::string_view kResultLineEnd = "\r\n";

// A pipe takes a write of this size whole.
inline constexpr std::size_t kWholeWriteSize = 4096;
