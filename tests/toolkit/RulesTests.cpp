// The class library's small rules: the tab cycle, the dialog's place, the filter's form.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/DialogPlacement.h"
#include "toolkit/FileFilter.h"
#include "toolkit/TabCycle.h"

namespace {

TEST(TabCycle, GoesRoundByTabOrderPassingOverWhatTakesNoFocus)
{
    // The main window's windowed controls in the order they are made: the arrows hold
    // places 4 and 6 but are no tab stops.
    const std::vector<TabPlace> controls = {
        {0, true},  // 0 Edit1
        {1, true},  // 1 Edit2
        {2, true},  // 2 Edit3
        {3, true},  // 3 Edit4
        {4, false}, // 4 UpDown1
        {5, true},  // 5 Edit5
        {6, false}, // 6 UpDown2
        {7, true},  // 7 Button1
        {8, true},  // 8 Button2
    };
    // Both current and expected are positions in the list, not tab orders, and -1 stands for no
    // control.
    struct Case {
        const char* name;
        int current;
        bool forward;
        int expected;
    };
    // From position 3 forward, position 4 is no stop, so the answer is 5. The starting control
    // need not be a stop itself: from the arrow at 4 the search still goes on to 5.
    const Case cases[] = {
        {"Edit1 to Edit2", 0, true, 1},
        {"Edit4 over the arrows to Edit5", 3, true, 5},
        {"Edit5 over the arrows to Button1", 5, true, 7},
        {"Button2 round to Edit1", 8, true, 0},
        {"back from Edit1 round to Button2", 0, false, 8},
        {"back from Button1 to Edit5", 7, false, 5},
        {"back from Edit5 to Edit4", 5, false, 3},
        {"from an arrow on to the next stop", 4, true, 5},
        {"from no control forward to the first", -1, true, 0},
        {"from no control back to the last", -1, false, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nextTabPlace(controls, c.current, c.forward), c.expected);
    }
}

TEST(TabCycle, OrdersByTabOrderNotByListAndKeepsListOrderOnTies)
{
    // By tab order the positions run 1, 2, 3, 0. Positions 2 and 3 share order 1 and keep their
    // list order, so the cycle reaches each of them once instead of jumping between or past them.
    const std::vector<TabPlace> controls = {{2, true}, {0, true}, {1, true}, {1, true}};
    EXPECT_EQ(nextTabPlace(controls, 1, true), 2);
    EXPECT_EQ(nextTabPlace(controls, 2, true), 3);
    EXPECT_EQ(nextTabPlace(controls, 3, true), 0);
    EXPECT_EQ(nextTabPlace(controls, 0, true), 1);
}

TEST(TabCycle, NoControlTakingFocusGivesNone)
{
    // An empty list and a list without stops both give -1, so a caller must check before using the
    // result as an index.
    EXPECT_EQ(nextTabPlace({}, -1, true), -1);
    EXPECT_EQ(nextTabPlace({{0, false}, {1, false}}, 0, true), -1);
    // The one stop is reached again from itself.
    EXPECT_EQ(nextTabPlace({{0, false}, {1, true}}, 1, false), 1);
}

TEST(DialogPlacement, CentredAcrossWithAThirdOfTheFreeHeightAbove)
{
    struct Case {
        const char* name;
        Rect monitor;
        std::int32_t width, height;
        std::int32_t left, top;
    };
    // For the first case, left is (1280 - 600) / 2 = 340 and top is (1024 - 400) / 3 = 208. The
    // monitor's own corner is added afterwards: -1920 + 1420 / 2 = -1210. In the last case -3 / 2
    // and -5 / 3 both give -1, where rounding down would give -2.
    const Case cases[] = {
        {"primary monitor", {0, 0, 1280, 1024}, 600, 400, 340, 208},
        {"odd free space truncated", {0, 0, 1280, 1024}, 601, 401, 339, 207},
        {"monitor left of the primary", {-1920, 0, 0, 1080}, 500, 300, -1210, 260},
        {"monitor above the primary", {0, -768, 1024, 0}, 400, 300, 312, -612},
        // Negative free space truncates toward zero, not down.
        {"dialog larger than the monitor", {0, 0, 800, 600}, 803, 605, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DialogPlace place = dialogPlace(c.monitor, c.width, c.height);
        EXPECT_EQ(place.left, c.left);
        EXPECT_EQ(place.top, c.top);
    }
}

TEST(FileFilter, BarsBecomeZeroBytesWithOneMoreAtTheEnd)
{
    // The length is passed because the text holds zero bytes: 11 for the name, 1 zero, 5 for the
    // pattern and 2 zeros make 19.
    EXPECT_EQ(systemFilter("BMP (*.bmp)|*.bmp"), std::string("BMP (*.bmp)\0*.bmp\0\0", 19));
    EXPECT_EQ(systemFilter("A|*.a|B|*.b;*.c"), std::string("A\0*.a\0B\0*.b;*.c\0\0", 17));
    // An empty filter stays empty and does not get the closing zeros.
    EXPECT_EQ(systemFilter(""), "");
}

}  // namespace
