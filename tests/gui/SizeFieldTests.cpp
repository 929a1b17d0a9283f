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

// What a typed size gives a cut: pieces of that size, or the refusal of size 0 when the
// text is no whole number from 0 to 100 and no size was accepted before.
TEST_F(SizeField, TypedSizeIsTakenWhenTheCutReadsIt)
{
    struct Case {
        const char* name;
        Control field;   // Edit4 (X) or Edit5 (Y); the other size is 10
        int arrowSteps;  // Up presses before typing
        const char* typed;
        int expectedSize;  // 0: the cut is refused
    };
    const Case cases[] = {
        {"Y 50", Control::Edit5, 0, "50", 50},
        {"Y 100", Control::Edit5, 0, "100", 100},
        {"Y 101", Control::Edit5, 0, "101", 0},
        {"Y -3", Control::Edit5, 0, "-3", 0},
        {"Y letters", Control::Edit5, 0, "abc", 0},
        {"Y empty", Control::Edit5, 0, "", 0},
        {"Y 0 after 7", Control::Edit5, 7, "0", 0},
        {"Y 101 after 7", Control::Edit5, 7, "101", 7},
        {"Y letters after 7", Control::Edit5, 7, "abc", 7},
        {"Y empty after 7", Control::Edit5, 7, "", 7},
        {"X empty", Control::Edit4, 0, "", 0},
        {"X empty after 7", Control::Edit4, 7, "", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool typingX = c.field == Control::Edit4;
        const Control before = typingX ? Control::Edit3 : Control::Edit4;
        startProgram();
        ASSERT_FALSE(HasFatalFailure());
        removePieces();
        CutInputs inputs = validInputs();
        (typingX ? inputs.pieceWidth : inputs.pieceHeight) = "0";
        fill(inputs);

        clickOn(c.field);
        ASSERT_TRUE(waitForFocus(c.field));
        pressRepeatedly(VK_UP, c.arrowSteps);
        ASSERT_TRUE(waitForText(c.field, std::to_string(c.arrowSteps)));
        // Entering by Tab selects the whole text, so typing replaces it.
        gui::pressKey(VK_TAB, gui::shift);
        ASSERT_TRUE(waitForFocus(before));
        gui::pressKey(VK_TAB);
        ASSERT_TRUE(waitForFocus(c.field));
        if (*c.typed)
            gui::typeText(c.typed);
        else
            gui::pressKey(VK_DELETE);
        ASSERT_TRUE(waitForText(c.field, c.typed));

        gui::pressKey(VK_RETURN);
        if (c.expectedSize == 0) {
            EXPECT_TRUE(closeErrorBox(invalidInputCaption, invalidInputText));
            EXPECT_FALSE(anyPieceWritten());
        } else {
            const int width = typingX ? c.expectedSize : 10, height = typingX ? 10 : c.expectedSize;
            const int count = (sourceWidth + width - 1) / width;
            const Bytes expected = expectedPiece(0, width, height, 32);
            auto pieces = waitForPieces(count, expected.size());
            ASSERT_TRUE(pieces) << "no " << count << " pieces of " << width << " by " << height;
            EXPECT_EQ(pieceSize(pieces->front()).width, width);
            EXPECT_EQ(pieceSize(pieces->front()).height, height);
            EXPECT_EQ(pieces->front(), expected);
        }
        EXPECT_EQ(text(c.field), c.typed) << "the field keeps what was typed";
    }
}

}  // namespace
