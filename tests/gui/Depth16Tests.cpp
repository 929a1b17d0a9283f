// A cut on a 16-bit display: the pieces are 16-bit files. Run in a session of its own,
// on a 16-bit screen.

#include "SlicerTest.h"

namespace {

using Depth16 = SlicerTest;

TEST_F(Depth16, PiecesAreSavedAsSixteenBitFiles)
{
    if (gui::displayDepth() != 16)
        GTEST_SKIP() << "the display has " << gui::displayDepth() << " bits per pixel; this test needs 16";
    fill(validInputs());
    clickOn(Control::Button1);
    expectPiecesOfTheSource(16, Control::Button1);
}

}  // namespace
