#pragma once

#include <cstdint>

#include "toolkit/WinControl.h"

// Up-down arrows ("msctls_updown32") attached to the right edge of an edit, whose text they
// set to their position. Tab passes over them.
class TUpDown : public TWinControl {
public:
    explicit TUpDown(TForm& parent);
    const char* className() const override { return "TUpDown"; }

    // The control's position: it first takes over a whole number in range that was typed
    // into its edit, else keeps its last one. Before the window exists, the stored copy.
    std::int16_t position();

    void scrolled(int code, int position) override;

    // Takes Associate, Min, Max, Position, Increment and Wrap.
    bool setProperty(const LayoutProperty& property, LayoutBinding& binding) override;

protected:
    WindowClass windowClass() const override;
    void setUpWindow() override;
    LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void attachAssociate();

    TWinControl* associate_ = nullptr;
    std::int16_t min_ = 0, max_ = 100;
    std::int16_t position_ = 0;  // updated by every read and every step
    int increment_ = 1;
    bool wrap_ = false;
};
