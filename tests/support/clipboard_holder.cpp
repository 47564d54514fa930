/*
 * Ties a helper process that holds a text on the clipboard to the life of an object. The
 * constructor returns only after the helper's first line of output, and the destructor ends the
 * helper.
 */
#include <signal.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "gui_support.h"

namespace gui {

ClipboardHolder::ClipboardHolder(const std::string& helper, const std::string& text)
{
    program_run::ProgramStart start;
    start.args = {helper, text};
    start.environment = program_run::CurrentEnvironment();
    start.err = program_run::StreamTo::Inherited();
    owner_ = program_run::Spawn(start);
    // "ready" once it owns the clipboard.
    std::string said;
    char buffer[16];
    // The line may arrive in pieces, so reads are gathered until a newline shows.
    while (said.find('\n') == std::string::npos) {
        const ssize_t got = read(owner_.out, buffer, sizeof buffer);
        if (got <= 0)
            throw std::runtime_error("clipboard_owner ended before it held the clipboard");
        said.append(buffer, static_cast<std::size_t>(got));
    }
}

ClipboardHolder::~ClipboardHolder()
{
    if (owner_.pid > 0) {
        // The signal comes first: left alone, the helper keeps serving requests and its output
        // never ends.
        kill(owner_.pid, SIGTERM);
        program_run::ReadToEndAndWait(owner_);
    }
}

}  // namespace gui
