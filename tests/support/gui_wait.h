// Waits on the toolkit's event loop, for the window tests on every platform:
// they need only the toolkit, no X server.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include <wx/event.h>

namespace gui {

// Delivers events until condition() holds or timeout_ms pass; returns the
// condition's last value. Tests wait with this rather than for a fixed time.
bool WaitUntil(const std::function<bool()>& condition, int timeout_ms = 10000);

// What the waits below throw when the event they wait for never comes.
class WaitTimeout : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// WaitUntil, throwing WaitTimeout that names what did not happen.
void WaitUntilOrThrow(const std::string& what, const std::function<bool()>& condition, int timeout_ms = 10000);

// Waits until the events queued on handler before this call (QueueEvent,
// CallAfter) have been handled: a marker queued behind them has run.
void WaitForQueuedEvents(wxEvtHandler& handler);

}  // namespace gui
