/*
 * Polls a condition while pumping the toolkit's events by hand. The throwing wait and the marker
 * wait both rest on that one loop, so they need a running wxTheApp.
 */
#include "gui_wait.h"

#include <memory>

#include <wx/app.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

namespace gui {

bool WaitUntil(const std::function<bool()>& condition, int timeout_ms)
{
    wxStopWatch watch;
    while (!condition()) {
        if (watch.Time() >= timeout_ms)
            return condition();
        wxYield();
        wxTheApp->ProcessIdle();
        // The short sleep keeps the loop from using a whole processor while nothing happens.
        wxMilliSleep(2);
    }
    return true;
}

void WaitUntilOrThrow(const std::string& what, const std::function<bool()>& condition, int timeout_ms)
{
    if (!WaitUntil(condition, timeout_ms))
        throw WaitTimeout("waited " + std::to_string(timeout_ms / 1000) + " s in vain: " + what);
}

void WaitForQueuedEvents(wxEvtHandler& handler)
{
    // Shared, so that a marker that runs after a timeout finds its flag alive.
    auto marker_ran = std::make_shared<bool>(false);
    handler.CallAfter([marker_ran] { *marker_ran = true; });
    WaitUntilOrThrow("the events queued before a marker", [marker_ran] { return *marker_ran; });
}

}  // namespace gui
