// The piece size fields: their arrows, the Up and Down keys, and typed sizes as a cut
// takes them.

#include <windows.h>
#include <commctrl.h>

#include "PieceFiles.h"
#include "SlicerTest.h"

namespace {

class SizeField : public SlicerTest {
protected:
    // A single click, spaced from the one before so that the two make no double click.
    void clickArrow(Control upDown, bool upper) const
    {
        gui::sleepFor(gui::Milliseconds(GetDoubleClickTime() + 100));
        gui::click(arrowPoint(upDown, upper));
    }

    POINT arrowPoint(Control upDown, bool upper) const
    {
        RECT arrows = gui::windowRect(control(upDown));
        return {gui::centre(arrows).x, upper ? arrows.top + 5 : arrows.bottom - 5};
    }

    void pressRepeatedly(WORD key, int times) const
    {
        for (int i = 0; i < times; ++i)
            gui::pressKey(key);
    }

    int position(Control upDown) const
    {
        DWORD_PTR answer = 0;
        SendMessageTimeoutA(control(upDown), UDM_GETPOS, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer);
        return short(LOWORD(answer));
    }
};

TEST_F(SizeField, ArrowsStepByOneAndStopAtZero)
{
    clickArrow(Control::UpDown1, true);
    ASSERT_TRUE(waitForText(Control::Edit4, "1"));
    clickArrow(Control::UpDown1, false);
    ASSERT_TRUE(waitForText(Control::Edit4, "0"));
    clickArrow(Control::UpDown1, false);
    // Had the lowering at 0 wrapped round to 100, this raise would leave 100.
    clickArrow(Control::UpDown1, true);
    EXPECT_TRUE(waitForText(Control::Edit4, "1"));
    EXPECT_EQ(position(Control::UpDown1), 1);
    EXPECT_EQ(text(Control::Edit5), "0") << "the X arrows moved Y";
}

TEST_F(SizeField, UpAndDownKeysStepTheFocusedFieldAndStopAtTheLimits)
{
    clickOn(Control::Edit5);
    ASSERT_TRUE(waitForFocus(Control::Edit5));
    gui::pressKey(VK_UP);
    ASSERT_TRUE(waitForText(Control::Edit5, "1"));
    gui::pressKey(VK_DOWN);
    ASSERT_TRUE(waitForText(Control::Edit5, "0"));
    gui::pressKey(VK_DOWN);
    gui::pressKey(VK_UP);
    ASSERT_TRUE(waitForText(Control::Edit5, "1")) << "Down at 0 changed the position";

    pressRepeatedly(VK_UP, 105);
    ASSERT_TRUE(waitForText(Control::Edit5, "100"));
    gui::pressKey(VK_DOWN);
    ASSERT_TRUE(waitForText(Control::Edit5, "99")) << "Up at 100 changed the position";
    EXPECT_EQ(position(Control::UpDown2), 99);
    EXPECT_EQ(text(Control::Edit4), "0") << "the Y keys moved X";
}

TEST_F(SizeField, UpperArrowAtOneHundredChangesNothing)
{
    clickOn(Control::Edit4);
    ASSERT_TRUE(waitForFocus(Control::Edit4));
    pressRepeatedly(VK_UP, 100);
    ASSERT_TRUE(waitForText(Control::Edit4, "100"));
    clickArrow(Control::UpDown1, true);
    clickArrow(Control::UpDown1, false);
    EXPECT_TRUE(waitForText(Control::Edit4, "99"));
}

TEST_F(SizeField, DoubleClickOnAnArrowMovesTwice)
{
    gui::doubleClick(arrowPoint(Control::UpDown2, true));
    EXPECT_TRUE(waitForText(Control::Edit5, "2"));
}

// What a typed Y gives a cut: pieces of that height, or the refusal of size 0 when the
// text is no whole number from 0 to 100 and no size was accepted before.
TEST_F(SizeField, TypedHeightIsTakenWhenTheCutReadsIt)
{
    struct Case {
        const char* name;
        int arrowSteps;  // Up presses before typing
        const char* typed;
        int expectedHeight;  // 0: the cut is refused
    };
    const Case cases[] = {
        {"50", 0, "50", 50},
        {"100", 0, "100", 100},
        {"101", 0, "101", 0},
        {"-3", 0, "-3", 0},
        {"letters", 0, "abc", 0},
        {"empty", 0, "", 0},
        {"0 after 7", 7, "0", 0},
        {"101 after 7", 7, "101", 7},
        {"letters after 7", 7, "abc", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startProgram();
        ASSERT_FALSE(HasFatalFailure());
        removePieces();
        CutInputs inputs = validInputs();
        fill({inputs.inputFile, inputs.folder, inputs.prefix, inputs.pieceWidth, "0"});

        clickOn(Control::Edit5);
        ASSERT_TRUE(waitForFocus(Control::Edit5));
        pressRepeatedly(VK_UP, c.arrowSteps);
        ASSERT_TRUE(waitForText(Control::Edit5, std::to_string(c.arrowSteps)));
        // Entering by Tab selects the whole text, so typing replaces it.
        gui::pressKey(VK_TAB, gui::shift);
        ASSERT_TRUE(waitForFocus(Control::Edit4));
        gui::pressKey(VK_TAB);
        ASSERT_TRUE(waitForFocus(Control::Edit5));
        if (*c.typed)
            gui::typeText(c.typed);
        else
            gui::pressKey(VK_DELETE);
        ASSERT_TRUE(waitForText(Control::Edit5, c.typed));

        gui::pressKey(VK_RETURN);
        if (c.expectedHeight == 0) {
            EXPECT_TRUE(closeErrorBox(invalidInputCaption, invalidInputText));
            EXPECT_FALSE(anyPieceWritten());
        } else {
            const Bytes expected = expectedPiece(0, 10, c.expectedHeight, 32);
            auto pieces = waitForPieces(3, expected.size());
            ASSERT_TRUE(pieces) << "no 3 pieces of 10 by " << c.expectedHeight;
            EXPECT_EQ(pieceSize(pieces->front()).height, c.expectedHeight);
            EXPECT_EQ(pieces->front(), expected);
        }
        EXPECT_EQ(text(Control::Edit5), c.typed) << "the field keeps what was typed";
    }
}

}  // namespace
