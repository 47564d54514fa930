// The search triggers, driven with real key presses and clicks through the X
// server. Each search for 'HIGH' prints 33 lines, so the lines printed tell
// how many searches a key press started.
#include <gtest/gtest.h>

#include <functional>

#include "gui_support.h"

using namespace gui;

namespace {

constexpr size_t kHighMatches = 33;

// Counts the searches that an action started. The action returns once the
// toolkit has delivered the release of its key or button, which comes after
// the press; anything the action queued for later has run once a marker
// queued behind it has.
size_t SearchesDuring(const std::function<void()>& action)
{
    StdoutCapture capture;
    action();
    WaitForQueuedEvents(Frame());
    const size_t lines = Lines(capture.Finish()).size();
    EXPECT_EQ(lines % kHighMatches, 0u) << lines << " lines are not whole searches";
    return lines / kHighMatches;
}

class Triggers : public ::testing::Test {
protected:
    void SetUp() override
    {
        PointerOverWindow();
        SetCriteria("HIGH");
        ResultGrid().ClearGrid();
    }
};

}  // namespace

TEST_F(Triggers, ReturnRunsExactlyOneSearchWhereverTheFocusIs)
{
    struct {
        const char* where;
        wxWindow* control;
    } places[] = {{"street name", &StreetField()}, {"type list", &TypeList()},
                  {"direction list", &DirList()},  {"community list", &CommunityList()},
                  {"results grid", &ResultGrid()}, {"Search button", &SearchButtonControl()}};
    for (const auto& place : places) {
        FocusOn(*place.control);
        EXPECT_EQ(SearchesDuring([] { PressKey(WXK_RETURN); }), 1u) << place.where;
    }
    // The key went no further: the field kept its text.
    EXPECT_EQ(StreetField().GetValue(), "HIGH");
    EXPECT_EQ(ResultGrid().GetNumberRows(), int(kHighMatches));
}

TEST_F(Triggers, LetterReachesTheFieldAndRunsNoSearch)
{
    FocusOn(StreetField());
    StreetField().SetInsertionPointEnd();
    EXPECT_EQ(SearchesDuring([] { PressKey('x'); }), 0u);
    EXPECT_EQ(StreetField().GetValue(), "HIGHx");
}

TEST_F(Triggers, SearchButtonClickRunsOneSearch)
{
    EXPECT_EQ(SearchesDuring([] { ClickSearch(); }), 1u);
    EXPECT_EQ(ResultGrid().GetNumberRows(), int(kHighMatches));
}

TEST_F(Triggers, KeypadEnterGoesToTheFocusedControl)
{
    struct {
        const char* where;
        wxWindow* control;
        size_t searches;
    } places[] = {{"street name", &StreetField(), 1},
                  {"type list", &TypeList(), 1},
                  {"direction list", &DirList(), 1},
                  {"community list", &CommunityList(), 1},
                  {"Search button", &SearchButtonControl(), 1},
                  {"results grid", &ResultGrid(), 0}};
    for (const auto& place : places) {
        FocusOn(*place.control);
        EXPECT_EQ(SearchesDuring([] { PressKey(WXK_NUMPAD_ENTER); }), place.searches) << place.where;
    }
}
