// The main window's picture, saved for the project's documentation.

#include <set>

#include "GuiOptions.h"
#include "PieceFiles.h"
#include "SlicerTest.h"

namespace {

using Screenshot = SlicerTest;

TEST_F(Screenshot, SavesThePictureOfTheMainWindow)
{
    ASSERT_TRUE(waitForFocus(Control::Edit1));
    // The window paints after it has been shown; give it the time.
    gui::sleepFor(gui::Milliseconds(500));
    std::optional<gui::ScreenPicture> picture = gui::screenPicture(gui::windowRect(form_));
    ASSERT_TRUE(picture) << "the screen could not be read";
    // At least the face, the fields' white and the texts.
    std::set<Colour> colours(picture->pixels.begin(), picture->pixels.end());
    EXPECT_GE(colours.size(), 3u) << "the picture is blank";

    const std::string path = gui::windowsPath(guiOptions().screenshot);
    const Bytes file = bmpFile(picture->width, picture->height, 24, [&](int x, int y) { return picture->at(x, y); });
    writeFile(path, file);
    EXPECT_EQ(readFile(path), file) << "the picture was not saved at " << path;
}

}  // namespace
