// The form's mouse, handed to the graphic controls that want it: hot while hovered,
// pressed while held (the form holds the capture), clicked on a release inside.

#include "toolkit/Form.h"

#include "toolkit/Control.h"

TGraphicControl* TForm::mouseControlAt(POINT point) const
{
    for (TGraphicControl* control : controls<TGraphicControl>()) {
        if (control->wantsMouse() && control->contains(point))
            return control;
    }
    return nullptr;
}

void TForm::setHot(TGraphicControl* control)
{
    if (control == hot_)
        return;
    if (hot_)
        hot_->mouseLeave();
    hot_ = control;
    if (hot_)
        hot_->mouseEnter();
}

void TForm::onMouseMove(POINT point)
{
    if (pressed_) {
        pressed_->mouseMove(pressed_->contains(point));
        return;
    }
    setHot(mouseControlAt(point));
    if (hot_ && !trackingLeave_) {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, handle_, 0};
        trackingLeave_ = ::TrackMouseEvent(&track) != FALSE;
    }
}

void TForm::onMouseLeave()
{
    trackingLeave_ = false;
    if (!pressed_)
        setHot(nullptr);
}

void TForm::onLeftButtonDown(POINT point)
{
    TGraphicControl* control = mouseControlAt(point);
    if (!control)
        return;
    setHot(control);
    pressed_ = control;
    ::SetCapture(handle_);
    control->mouseDown();
}

void TForm::onLeftButtonUp(POINT point)
{
    if (!pressed_)
        return;
    TGraphicControl* control = pressed_;
    pressed_ = nullptr;  // before the release, whose WM_CAPTURECHANGED then finds nothing held
    ::ReleaseCapture();
    const bool inside = control->contains(point);
    control->mouseUp();
    if (inside)
        control->click();
    // The click may have run a dialog meanwhile; the pointer is wherever it is now.
    refreshHot();
}

void TForm::onCancelMode()
{
    // Giving the capture up ends the press through WM_CAPTURECHANGED.
    if (pressed_ && ::GetCapture() == handle_)
        ::ReleaseCapture();
    if (pressed_)
        endPress();
}

void TForm::onCaptureChanged(HWND gaining)
{
    if (pressed_ && gaining != handle_)
        endPress();
}

// A press that ends without a release of the button: no click.
void TForm::endPress()
{
    TGraphicControl* control = pressed_;
    pressed_ = nullptr;
    control->mouseUp();
    refreshHot();
}

void TForm::refreshHot()
{
    POINT point;
    if (!handle_ || !::GetCursorPos(&point) || ::WindowFromPoint(point) != handle_) {
        setHot(nullptr);
        return;
    }
    ::ScreenToClient(handle_, &point);
    setHot(mouseControlAt(point));
}
