#pragma once

#include <vector>

// A windowed control's place in the keyboard cycle.
struct TabPlace {
    int tabOrder;
    bool takesFocus;  // a tab stop that is visible and enabled
};

// The control that Tab (forward) or Shift+Tab reaches from `current` (an index into
// `controls`, or -1 when none has the focus), going round by tab order; -1 when no
// control takes the focus. Controls of the same order keep their list order.
int nextTabPlace(const std::vector<TabPlace>& controls, int current, bool forward);
