// Focus, Tab, Enter and Esc in the main window.

#include "SlicerTest.h"

namespace {

using Keyboard = SlicerTest;

TEST_F(Keyboard, TabVisitsTheFieldsAndButtonsInOrderPassingOverTheArrows)
{
    ASSERT_TRUE(waitForFocus(Control::Edit1));
    // The list ends with Edit1 to show that Tab wraps round after the exit button.
    for (Control next : {Control::Edit2, Control::Edit3, Control::Edit4, Control::Edit5, Control::Button1,
                         Control::Button2, Control::Edit1}) {
        SCOPED_TRACE(placeOf(next).name);
        gui::pressKey(VK_TAB);
        // Each step starts from the focus the last one reached, so the first miss ends the test.
        ASSERT_TRUE(waitForFocus(next));
    }
}

TEST_F(Keyboard, ShiftTabGoesBackFromTheFirstFieldToTheExitButton)
{
    ASSERT_TRUE(waitForFocus(Control::Edit1));
    // The first step back from Edit1 wraps to the exit button, the last stop of the cycle.
    for (Control previous : {Control::Button2, Control::Button1, Control::Edit5}) {
        SCOPED_TRACE(placeOf(previous).name);
        gui::pressKey(VK_TAB, gui::shift);
        ASSERT_TRUE(waitForFocus(previous));
    }
}

TEST_F(Keyboard, TabIntoAFieldSelectsAllItsTextButAClickDoesNot)
{
    const std::string folder = "C:\\pieces of a picture";
    setText(Control::Edit2, folder);
    setText(Control::Edit3, "prefix");
    ASSERT_TRUE(waitForFocus(Control::Edit1));

    gui::pressKey(VK_TAB);
    ASSERT_TRUE(waitForFocus(Control::Edit2));
    gui::Selection byTab = gui::selection(control(Control::Edit2));
    EXPECT_EQ(byTab.start, 0);
    // The selection must run from 0 to the text's length, here 22 characters.
    EXPECT_EQ(byTab.end, int(folder.size()));

    // Edit3 was given text beforehand; in an empty field start and end would be equal whatever the
    // click did.
    clickOn(Control::Edit3);
    ASSERT_TRUE(waitForFocus(Control::Edit3));
    gui::Selection byClick = gui::selection(control(Control::Edit3));
    EXPECT_EQ(byClick.start, byClick.end) << "a click selected text";
}

TEST_F(Keyboard, ClickOnALabelLeavesTheFocusWhereItWas)
{
    ASSERT_TRUE(waitForFocus(Control::Edit1));
    gui::click(onScreen({8 + 24, 54 + 6}));  // "Префикс:", the label of Edit3
    // The focus is expected not to move, so waiting for it could succeed before the click is
    // handled. confirmInputHandled checks it once the click has gone through.
    EXPECT_TRUE(confirmInputHandled(Control::Edit1));
}

// Enter presses the cut button from a field or from the cut button itself, and the exit
// button while that has the focus. One program walks the cycle with Tab.
TEST_F(Keyboard, EnterPressesTheCutButtonUnlessTheExitButtonHasTheFocus)
{
    fill(validInputs());
    ASSERT_TRUE(waitForFocus(Control::Edit1));
    // These controls stand in Tab order, so each is reached by going forward from the one before.
    for (Control focused : {Control::Edit3, Control::Edit5, Control::Button1}) {
        SCOPED_TRACE(placeOf(focused).name);
        for (int presses = 0; focus() != control(focused); ++presses) {
            // The cycle has seven stops, so a control not reached after seven presses is not in
            // it. From Edit1 to Edit3 it takes two.
            ASSERT_LT(presses, 7) << "Tab does not reach it";
            HWND before = focus();
            gui::pressKey(VK_TAB);
            // The program handles the key in its own time. Without this wait the loop could read
            // the old focus and press Tab once too often.
            ASSERT_TRUE(gui::waitUntil([&] { return focus() != before; }));
        }
        gui::pressKey(VK_RETURN);
        expectPiecesOfTheSource(32, focused);
        // confirmInputHandled moved the focus on by one.
        removePieces();
        gui::pressKey(VK_TAB, gui::shift);
        // The next round, or the step to the exit button after the last one, counts on the focus
        // being exactly here.
        ASSERT_TRUE(waitForFocus(focused));
    }
    gui::pressKey(VK_TAB);
    ASSERT_TRUE(waitForFocus(Control::Button2));
    gui::pressKey(VK_RETURN);
    EXPECT_EQ(program_->waitForExit(), std::optional<DWORD>(0));
    // The pieces of the earlier rounds were removed, so a piece found now would come from the
    // Enter on the exit button.
    EXPECT_FALSE(anyPieceWritten());
}

// With every input valid, a key that pressed a button would cut or close.
TEST_F(Keyboard, EscAndShiftEnterPressNoButton)
{
    struct Case {
        const char* name;
        WORD key;
        unsigned modifiers;
    };
    const Case cases[] = {
        {"Esc", VK_ESCAPE, gui::none},
        {"Shift+Enter", VK_RETURN, gui::shift},
    };
    // The inputs are complete so that a cut started by mistake would leave traces: pieces on disk
    // and a backslash after the folder.
    const CutInputs inputs = validInputs();
    fill(inputs);
    clickOn(Control::Edit3);
    ASSERT_TRUE(waitForFocus(Control::Edit3));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gui::pressKey(c.key, c.modifiers);
        // The checks below are for things that must not happen, so they mean something only after
        // the key has been handled.
        ASSERT_TRUE(confirmInputHandled(Control::Edit3));
        EXPECT_TRUE(program_->running());
        // An error box would also show that a button had been pressed, even if no piece was
        // written.
        EXPECT_TRUE(boxreader::visibleDialogs(boxreader::ofProcess(program_->processId())).empty());
        EXPECT_FALSE(anyPieceWritten());
        EXPECT_EQ(text(Control::Edit2), inputs.folder) << "a cut would have added the backslash";
        // confirmInputHandled moved the focus one control on, and the next key has to be tried
        // from Edit3 again.
        gui::pressKey(VK_TAB, gui::shift);
        ASSERT_TRUE(waitForFocus(Control::Edit3));
    }
}

}  // namespace
