#pragma once

#include <cstdint>

#include "images/Rect.h"

struct DialogPlace {
    std::int32_t left, top;
};

// Where a dialog of this size goes on the monitor: centred across it, with a third of the
// free height above it and two thirds below, both divisions truncating toward zero.
DialogPlace dialogPlace(const Rect& monitor, std::int32_t width, std::int32_t height);
