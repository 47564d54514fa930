// Runs the window tests inside a real toolkit application: VellarinApp's own
// OnInit builds and shows the frame, and the tests drive it through the X
// server (run them under Xvfb).
//
// Listing the tests needs no display and starts no toolkit, so that ctest can
// learn every case when the build ends. A test started by ctest finds the
// shared test display in the file VELLARIN_TEST_DISPLAY_FILE names, which
// exists only once the display has started.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "gui_support.h"

namespace {

// False, with a message, when the display file is named but unreadable.
bool UseSharedDisplay()
{
    const char* file = std::getenv("VELLARIN_TEST_DISPLAY_FILE");
    if (file == nullptr || std::getenv("DISPLAY") != nullptr)
        return true;
    std::ifstream in(file);
    std::string display;
    if (!(in >> display) || display.empty()) {
        std::fprintf(stderr, "%s: no test display recorded; run the tests through ctest, which starts it\n", file);
        return false;
    }
    return setenv("DISPLAY", display.c_str(), 1) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    if (!UseSharedDisplay())
        return 2;
    return gui::RunWithFrame(argv[0], [] {
        gui::CaptureStartupState();
        return RUN_ALL_TESTS();
    });
}
