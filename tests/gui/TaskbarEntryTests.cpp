// The program's one taskbar entry, the application's window, which names it by the title:
// what the shell lists, minimising and restoring, and the start by a show command.

#include <functional>

#include "GuiOptions.h"
#include "SlicerTest.h"

namespace {

// What a taskbar lists: the visible top-level windows that are unowned and no tool windows,
// or that ask for an entry of their own.
std::vector<HWND> listedByTheShell(const gui::Program& program)
{
    std::vector<HWND> listed;
    for (HWND window : program.windows()) {
        const LONG exStyle = GetWindowLongA(window, GWL_EXSTYLE);
        const bool unowned = !GetWindow(window, GW_OWNER) && !(exStyle & WS_EX_TOOLWINDOW);
        if (IsWindowVisible(window) && (unowned || (exStyle & WS_EX_APPWINDOW)))
            listed.push_back(window);
    }
    return listed;
}

::testing::AssertionResult onlyTheEntryIsListed(const gui::Program& program, HWND entry)
{
    const std::vector<HWND> listed = listedByTheShell(program);
    if (listed == std::vector<HWND>{entry} && gui::windowText(entry) == applicationTitle)
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << "the shell lists " << listed.size() << " windows:";
    for (HWND window : listed)
        failure << " " << gui::className(window) << " \"" << gui::utf8(gui::windowText(window)) << "\"";
    return failure;
}

// Minimised: the entry is, and the main window is not to be seen.
bool programMinimized(HWND entry, HWND form)
{
    return IsIconic(entry) && (IsIconic(form) || !IsWindowVisible(form));
}

// Back: the entry and the main window at its place, active.
bool programRestored(HWND entry, HWND form)
{
    const RECT outer = gui::windowRect(form);
    return !IsIconic(entry) && IsWindowVisible(entry) && IsWindowVisible(form) && !IsIconic(form) &&
           outer.left == 192 && outer.top == 105 && gui::threadFocus(form).active == form;
}

using TaskbarEntry = SlicerTest;

TEST_F(TaskbarEntry, TheShellListsOnlyTheApplicationWindowCaptionedWithTheTitle)
{
    EXPECT_TRUE(onlyTheEntryIsListed(*program_, application_));
    EXPECT_EQ(GetWindow(form_, GW_OWNER), application_);
}

// The focus was in a field, and is there again: the keyboard reaches it.
TEST_F(TaskbarEntry, MinimisedAndRestoredTheProgramComesBackWithTheFocusInItsField)
{
    struct Case {
        const char* name;
        Control focused;  // a field of its own per case, so that no two clicks make a double click
        std::function<void()> minimize, restore;
    };
    auto command = [](HWND window, WPARAM which) { return [=] { PostMessageA(window, WM_SYSCOMMAND, which, 0); }; };
    const Case cases[] = {
        {"the main window's minimise box, the entry restored", Control::Edit3, [this] {
             std::optional<POINT> box = gui::framePoint(form_, HTREDUCE);
             ASSERT_TRUE(box) << "the main window has no minimise box";
             gui::click(*box);
         }, command(application_, SC_RESTORE)},
        {"the entry minimised and restored", Control::Edit5, command(application_, SC_MINIMIZE),
         command(application_, SC_RESTORE)},
        // Without a taskbar the minimised main window is an icon of its own.
        {"the entry minimised, the main window restored", Control::Edit2, command(application_, SC_MINIMIZE),
         command(form_, SC_RESTORE)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clickOn(c.focused);
        ASSERT_TRUE(waitForFocus(c.focused));

        c.minimize();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(gui::waitUntil([&] { return programMinimized(application_, form_); })) << "the program was not minimised";
        EXPECT_TRUE(onlyTheEntryIsListed(*program_, application_));

        c.restore();
        ASSERT_TRUE(gui::waitUntil([&] { return programRestored(application_, form_); })) << "the program did not come back";
        EXPECT_TRUE(onlyTheEntryIsListed(*program_, application_));
        ASSERT_TRUE(waitForFocus(c.focused));
        ASSERT_TRUE(confirmInputHandled(c.focused));
    }
}

// The main window and the entry of a program started with a show command.
class StartShowCommand : public ::testing::Test {
protected:
    void start(WORD showCommand)
    {
        program_.emplace(gui::Program::start(guiOptions().slicer, showCommand));
        ASSERT_TRUE(gui::waitUntil([&] {
            entry_ = program_->findWindow("TApplication", std::string(applicationTitle));
            form_ = program_->findWindow("TMainForm");
            return entry_ && form_ && IsWindowVisible(entry_);
        }, gui::Milliseconds(30000))) << "the program showed no entry";
    }

    // The first focus of the window is the input-file field's.
    ::testing::AssertionResult focusInTheInputFileField() const
    {
        const HWND inputFile = gui::childWithClientAreaAt(form_, "Edit", {90, 6});
        if (gui::waitUntil([&] { return inputFile && gui::threadFocus(form_).focus == inputFile; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the focus is not in the input-file field";
    }

    std::optional<gui::Program> program_;
    HWND entry_ = nullptr;
    HWND form_ = nullptr;
};

TEST_F(StartShowCommand, MaximisedStartShowsTheMainWindowMaximised)
{
    start(SW_SHOWMAXIMIZED);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(gui::waitUntil([&] { return IsWindowVisible(form_) && IsZoomed(form_); })) << "the main window is not maximised";
    EXPECT_FALSE(IsIconic(entry_));
    EXPECT_TRUE(onlyTheEntryIsListed(*program_, entry_));
    EXPECT_TRUE(focusInTheInputFileField());
}

TEST_F(StartShowCommand, MinimisedStartShowsOnlyTheEntryUntilItIsRestored)
{
    start(SW_SHOWMINNOACTIVE);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(programMinimized(entry_, form_));
    EXPECT_TRUE(onlyTheEntryIsListed(*program_, entry_));

    PostMessageA(entry_, WM_SYSCOMMAND, SC_RESTORE, 0);
    ASSERT_TRUE(gui::waitUntil([&] { return programRestored(entry_, form_); })) << "the program did not come back";
    EXPECT_FALSE(IsZoomed(form_));
    EXPECT_TRUE(focusInTheInputFileField());
}

}  // namespace
