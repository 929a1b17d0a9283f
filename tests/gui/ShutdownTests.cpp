// The ways the program ends, each with exit code 0.

#include <functional>

#include "GuiOptions.h"
#include "SlicerTest.h"

namespace {

using Shutdown = SlicerTest;

// The close box, found where the window's own hit test puts it.
std::optional<POINT> closeBoxPoint(HWND window)
{
    // Only the rows above the client area and the 79 rightmost columns are probed, from the right
    // edge leftwards, in screen coordinates as WM_NCHITTEST expects.
    RECT outer = gui::windowRect(window);
    RECT client = gui::clientRectOnScreen(window);
    for (LONG y = outer.top; y < client.top; ++y) {
        for (LONG x = outer.right - 1; x > outer.right - 80; --x) {
            DWORD_PTR hit = 0;
            // A call that times out leaves `hit` at 0, which is not HTCLOSE, so the scan goes on
            // to the next point.
            SendMessageTimeoutA(window, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_ABORTIFHUNG, 5000, &hit);
            if (hit == HTCLOSE)
                return POINT{x, y};
        }
    }
    return std::nullopt;
}

TEST_F(Shutdown, EachWayOfClosingTheWindowEndsTheProgramWithExitCodeZero)
{
    struct Case {
        const char* name;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"exit button", [this] { clickOn(Control::Button2); }},
        {"close command", [this] { PostMessageA(form_, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"Alt+F4", [] { gui::pressKey(VK_F4, gui::alt); }},
        {"close box", [this] {
             // ASSERT_TRUE leaves only this lambda: after a failure the loop still goes on to wait
             // for the exit.
             std::optional<POINT> closeBox = closeBoxPoint(form_);
             ASSERT_TRUE(closeBox) << "the window has no close box";
             gui::click(*closeBox);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case ends its program, so the next needs a new one; a fatal failure inside
        // startProgram returns only from there and is looked up here.
        startProgram();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(waitForFocus(Control::Edit1));
        c.close();
        EXPECT_EQ(program_->waitForExit(), std::optional<DWORD>(0));
    }
}

TEST(ShutdownWithoutLayout, MissingLayoutIsShownOnceAndTheProgramEndsWithExitCodeZero)
{
    // Outside the fixture, whose SetUp would fail for want of a visible main window.
    gui::Program program = gui::Program::start(guiOptions().slicerWithoutLayout);
    HWND box = boxreader::waitForBoxOfProcess(program.processId(), {}, gui::Milliseconds(30000));
    ASSERT_NE(box, nullptr) << "no message box";
    EXPECT_TRUE(isErrorBox(box, program.findWindow("TApplication", std::string(applicationTitle)), applicationTitle,
                           "Resource TMainForm not found."));
    // The form may have been created and stay hidden; only a visible one fails.
    HWND form = program.findWindow("TMainForm");
    EXPECT_TRUE(!form || !IsWindowVisible(form)) << "the main window was shown";

    boxreader::pressOk(box);
    EXPECT_EQ(program.waitForExit(), std::optional<DWORD>(0));
    EXPECT_TRUE(boxreader::visibleDialogs(boxreader::ofProcess(program.processId())).empty());
}

}  // namespace
