// What the user sees when the program starts.

#include "SlicerTest.h"

namespace {

using FirstShow = SlicerTest;

TEST_F(FirstShow, FieldsStartEmptyWithSizesZeroAndFocusInTheInputFileField)
{
    EXPECT_EQ(text(Control::Edit1), "");
    EXPECT_EQ(text(Control::Edit2), "");
    EXPECT_EQ(text(Control::Edit3), "");
    EXPECT_EQ(text(Control::Edit4), "0");
    EXPECT_EQ(text(Control::Edit5), "0");
    // The focus is waited for, not read once, because it may settle only after the window appears.
    EXPECT_TRUE(waitForFocus(Control::Edit1));
}

// The place is measured on the outer window in screen coordinates, the size on the client area, so
// the thickness of the frame and caption does not enter into 407 by 168.
TEST_F(FirstShow, WindowStandsAtItsDesignedPlaceAndSize)
{
    RECT outer = gui::windowRect(form_);
    EXPECT_EQ(outer.left, 192);
    EXPECT_EQ(outer.top, 105);
    RECT client{};
    GetClientRect(form_, &client);
    EXPECT_EQ(gui::width(client), 407);
    EXPECT_EQ(gui::height(client), 168);
    EXPECT_EQ(GetWindow(form_, GW_OWNER), application_) << "the main window is owned by the application's window";
    RECT application = gui::windowRect(application_);
    EXPECT_EQ(gui::width(application), 0);
    EXPECT_EQ(gui::height(application), 0);
}

TEST_F(FirstShow, WindowCanNeitherBeMaximisedNorResized)
{
    // The style bits are read from the live window. Minimising, the system menu and the caption
    // must stay while the maximise box and the sizing frame are absent.
    LONG style = GetWindowLongA(form_, GWL_STYLE);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_CAPTION);
}

// Each windowed control at its bounds; an edit's text area two pixels inside them, within
// its flat frame.
TEST_F(FirstShow, ControlsStandWhereTheLayoutPutsThem)
{
    for (const ControlPlace& place : controlPlaces()) {
        SCOPED_TRACE(place.name);
        const int inset = isEdit(place) ? 2 : 0;
        // An edit is compared by its client area, which leaves out its frame; another control by
        // its whole window.
        RECT shown = isEdit(place) ? gui::clientRectOnScreen(control(place.control)) : gui::windowRect(control(place.control));
        // The layout's bounds are relative to the form, so they are turned into screen coordinates
        // to match the measured rectangle.
        POINT topLeft = onScreen({place.bounds.left + inset, place.bounds.top + inset});
        EXPECT_EQ(shown.left, topLeft.x);
        EXPECT_EQ(shown.top, topLeft.y);
        // The inset counts on both sides: an edit with bounds 20 pixels high must show a text area
        // of 16.
        EXPECT_EQ(gui::width(shown), gui::width(place.bounds) - 2 * inset);
        EXPECT_EQ(gui::height(shown), gui::height(place.bounds) - 2 * inset);
    }
}

}  // namespace
