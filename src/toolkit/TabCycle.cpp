/*
 * Finds the next control for the keyboard by sorting indices into tab order and walking round that
 * ring from the current one.
 */
#include "toolkit/TabCycle.h"

#include <algorithm>
#include <numeric>

int nextTabPlace(const std::vector<TabPlace>& controls, int current, bool forward)
{
    std::vector<int> cycle(controls.size());
    std::iota(cycle.begin(), cycle.end(), 0);
    std::stable_sort(cycle.begin(), cycle.end(),
                     [&](int a, int b) { return controls[a].tabOrder < controls[b].tabOrder; });

    const int count = int(cycle.size());
    const auto found = std::find(cycle.begin(), cycle.end(), current);
    // From no control, forward starts before the first and backward after the last.
    int at = found != cycle.end() ? int(found - cycle.begin()) : (forward ? -1 : count);
    // The last of count steps lands on the current control again, so a lone focusable control
    // yields itself; an empty list never reaches the remainder by zero.
    for (int step = 0; step < count; ++step) {
        // Adding count keeps the backward remainder from going negative: from place 0 of 3, (0 - 1
        // + 3) % 3 is 2.
        at = forward ? (at + 1) % count : (at - 1 + count) % count;
        if (controls[cycle[at]].takesFocus)
            return cycle[at];
    }
    return -1;
}
