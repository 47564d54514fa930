// A build-time tool's output, written whole or not at all: the text goes to
// a fresh temporary file beside the output and is renamed over it only once
// every byte is written, so that the build never sees half a file.
#pragma once

#include <string>

// Writes text to path through a temporary file in path's folder. On any
// failure the temporary file is removed, path is left as it was, and problem
// says what went wrong, naming the file, for the tool to report in its own
// form.
bool WriteFileAtomically(const std::string& path, const std::string& text, std::string& problem);
