// The ways the program ends, each with exit code 0.

#include <functional>

#include "GuiOptions.h"
#include "SlicerTest.h"

namespace {

using Shutdown = SlicerTest;

TEST_F(Shutdown, EachWayOfClosingTheWindowEndsTheProgramWithExitCodeZero)
{
    // Each closure only starts the closing; the loop below waits for the end of the process. A
    // failed ASSERT inside a closure leaves just that closure, so the wait still runs afterwards.
    struct Case {
        const char* name;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"exit button", [this] { clickOn(Control::Button2); }},
        {"close command", [this] { PostMessageA(form_, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"Alt+F4", [] { gui::pressKey(VK_F4, gui::alt); }},
        {"Close on the taskbar entry", [this] { PostMessageA(application_, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"Close on the minimised entry", [this] {
             PostMessageA(application_, WM_SYSCOMMAND, SC_MINIMIZE, 0);
             // Minimising is posted, not sent, so the state has to be seen before SC_CLOSE
             // follows; otherwise the case could close an entry that is not yet minimised.
             ASSERT_TRUE(gui::waitUntil([&] { return IsIconic(application_) != FALSE; })) << "the entry was not minimised";
             PostMessageA(application_, WM_SYSCOMMAND, SC_CLOSE, 0);
         }},
        {"close box", [this] {
             std::optional<POINT> closeBox = gui::framePoint(form_, HTCLOSE);
             ASSERT_TRUE(closeBox) << "the window has no close box";
             gui::click(*closeBox);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case ends its program, so each one needs a new start; the first replaces the
        // program that SetUp launched.
        startProgram();
        ASSERT_FALSE(HasFatalFailure());
        // Alt+F4 goes to whichever window has the keyboard, so the form must hold the focus first.
        ASSERT_TRUE(waitForFocus(Control::Edit1));
        c.close();
        // An empty optional differs from one holding 0, so a missing exit code fails as well as a
        // nonzero one.
        EXPECT_EQ(program_->waitForExit(), std::optional<DWORD>(0));
    }
}

TEST(ShutdownWithoutLayout, MissingLayoutIsShownOnceAndTheProgramEndsWithExitCodeZero)
{
    gui::Program program = gui::Program::start(guiOptions().slicerWithoutLayout);
    HWND box = boxreader::waitForBoxOfProcess(program.processId(), {}, gui::Milliseconds(30000));
    ASSERT_NE(box, nullptr) << "no message box";
    EXPECT_TRUE(isErrorBox(box, program.findWindow("TApplication", std::string(applicationTitle)), applicationTitle,
                           "Resource TMainForm not found."));
    HWND form = program.findWindow("TMainForm");
    // Both outcomes pass: no form at all, or a form that was created but stayed hidden.
    EXPECT_TRUE(!form || !IsWindowVisible(form)) << "the main window was shown";

    boxreader::pressOk(box);
    EXPECT_EQ(program.waitForExit(), std::optional<DWORD>(0));
    // Looked at after the exit, so that a second box following the first would be noticed.
    EXPECT_TRUE(boxreader::visibleDialogs(boxreader::ofProcess(program.processId())).empty());
}

}  // namespace
