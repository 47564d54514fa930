// Runs the window tests inside a real toolkit application: VellarinApp's own
// OnInit builds and shows the frame, and the tests drive it through the X
// server (run them under Xvfb).
#include <gtest/gtest.h>

#include "gui_support.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return gui::RunWithFrame(argv[0], [] {
        gui::CaptureStartupState();
        return RUN_ALL_TESTS();
    });
}
