// Cuts through the window: the pieces on disk, the refusal of incomplete input and a
// failed load.

#include "GuiDriver.h"
#include "SlicerTest.h"

namespace {

using Cut = SlicerTest;

// The cut is started from its button here, so the focus is expected on Button1 afterwards. The
// folder is filled in without a closing backslash, which the cut itself adds to the field.
TEST_F(Cut, CutButtonSavesThePiecesOfTheTopBandAndEndsTheFolderWithABackslash)
{
    ASSERT_EQ(gui::displayDepth(), 32) << "the expected pieces are those of a 32-bit display";
    const CutInputs inputs = validInputs();
    fill(inputs);
    clickOn(Control::Button1);
    expectPiecesOfTheSource(32, Control::Button1);
    EXPECT_EQ(text(Control::Edit2), inputs.folder + "\\");
}

TEST_F(Cut, EachMissingInputIsRefusedWithOneBoxAndNothingElse)
{
    struct Case {
        const char* name;
        CutInputs change;  // the one empty text, or the size "0"
    };
    // Each case repeats the valid inputs with one changed, so a refusal can only come from that
    // one. Since fill takes the whole set, the value spoilt by one case is put right by the next.
    const CutInputs valid = validInputs();
    const Case cases[] = {
        {"no input file", {"", valid.folder, valid.prefix, valid.pieceWidth, valid.pieceHeight}},
        {"no folder", {valid.inputFile, "", valid.prefix, valid.pieceWidth, valid.pieceHeight}},
        {"no prefix", {valid.inputFile, valid.folder, "", valid.pieceWidth, valid.pieceHeight}},
        {"X is 0", {valid.inputFile, valid.folder, valid.prefix, "0", valid.pieceHeight}},
        {"Y is 0", {valid.inputFile, valid.folder, valid.prefix, valid.pieceWidth, "0"}},
    };
    // Enter in a field starts the cut, so the loop needs the focus in Edit3 at the start of each
    // round.
    clickOn(Control::Edit3);
    ASSERT_TRUE(waitForFocus(Control::Edit3));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill(c.change);
        gui::pressKey(VK_RETURN);
        ASSERT_TRUE(closeErrorBox(invalidInputCaption, invalidInputText));
        // The focus is back, and no second box holds it.
        ASSERT_TRUE(waitForFocus(Control::Edit3));
        ASSERT_TRUE(confirmInputHandled(Control::Edit3));
        EXPECT_FALSE(anyPieceWritten());
        // An accepted cut adds a backslash to the folder, so the unchanged text shows that the
        // refusal came first. In the "no folder" case the field must still be empty.
        EXPECT_EQ(text(Control::Edit2), c.change.folder) << "a refused cut changed the folder";
        // confirmInputHandled has moved the focus one control on; Shift+Tab brings it back for the
        // next case.
        gui::pressKey(VK_TAB, gui::shift);
        ASSERT_TRUE(waitForFocus(Control::Edit3));
    }
}

TEST_F(Cut, FailedLoadIsShownAndTheWindowStaysUsable)
{
    CutInputs inputs = validInputs();
    const std::string missing = dir_.file("missing.bmp");
    fill({missing, inputs.folder, inputs.prefix, inputs.pieceWidth, inputs.pieceHeight});
    clickOn(Control::Edit3);
    ASSERT_TRUE(waitForFocus(Control::Edit3));
    gui::pressKey(VK_RETURN);

    ASSERT_TRUE(closeErrorBox(applicationTitle, "Cannot open file " + missing + "."));
    ASSERT_TRUE(waitForFocus(Control::Edit3));
    // Unlike a refused cut, this one passes the input check, so the folder is changed before the
    // load fails.
    EXPECT_EQ(text(Control::Edit2), inputs.folder + "\\") << "the backslash stays after a failed load";
    EXPECT_FALSE(anyPieceWritten());

    // Only the input file is corrected. The second cut therefore starts from a folder that already
    // ends with a backslash, and Enter still goes to Edit3.
    setText(Control::Edit1, inputs.inputFile);
    gui::pressKey(VK_RETURN);
    expectPiecesOfTheSource(32, Control::Edit3);
}

}  // namespace
