// Runs the window tests inside a real toolkit application: VellarinApp's own
// OnInit builds and shows the frame, and the tests drive it through the X
// server (run them under Xvfb).
#include <gtest/gtest.h>

#include <wx/evtloop.h>
#include <wx/init.h>

#include "Vellarin.h"
#include "gui_support.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);

    wxApp::SetInstance(new VellarinApp());
    int wx_argc = 1;
    char* wx_argv[] = {argv[0], nullptr};
    if (!wxEntryStart(wx_argc, wx_argv)) {
        std::fprintf(stderr, "cannot start the toolkit (is DISPLAY set?)\n");
        return 2;
    }
    int result = 1;
    {
        wxEventLoop loop;
        wxEventLoopActivator activate(&loop);
        if (wxTheApp->CallOnInit()) {
            gui::Pump(300);  // let the frame be mapped and placed
            gui::CaptureStartupState();
            result = RUN_ALL_TESTS();
        }
        if (wxTheApp->GetTopWindow() != nullptr)
            wxTheApp->GetTopWindow()->Destroy();
        gui::Pump(20);
        wxTheApp->OnExit();
    }
    wxEntryCleanup();
    return result;
}
